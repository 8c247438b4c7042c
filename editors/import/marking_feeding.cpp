/*
 * Pours the records of a list into a marking, one Feed call per record in list order. Feed first
 * lets the record's key start or label a carrier, then converts the text and places it. The
 * carrier number seen at the previous record is kept between calls, which shows when the editor
 * has moved on by itself. The undo step begins at the first change and ends when the feeding
 * object is destroyed on return from FeedMarking.
 */
#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "editors/import/record_codes.h"

#include "foundation/containers/memory.h"
#include "foundation/text/code_page_helpers.h"

#include <cstring>
#include <string>

using namespace import_feeding;

namespace {

// The longest key, in bytes, without its terminator.
constexpr size_t kMaxKeyBytes = 63;

bool IsPresent(const char* key) {
    return key && *key;
}

// The three keys joined by single blanks, cut to kMaxKeyBytes at a character boundary so that
// the key stays valid UTF-8.
std::string JoinKeys(const ImportRecord& record) {
    std::string key = std::string(record.key1) + ' ' + record.key2 + ' ' + record.key3;
    if (key.size() > kMaxKeyBytes) {
        // key[end] is the first byte dropped. If a two-byte character fills bytes 62 and 63, byte
        // 63 is a continuation byte, so end steps back to 62 and the whole character goes.
        size_t end = kMaxKeyBytes;
        while (end > 0 && (static_cast<unsigned char>(key[end]) & 0xC0) == 0x80)
            --end;
        key.resize(end);
    }
    return key;
}

class MarkingFeeding {
public:
    MarkingFeeding(TDImportMarkingTarget& editor, const TDImportFeedOptions& options)
        : Editor(editor), Options(options), Step(editor) {}

    void Feed(const ImportRecord& record, bool first) {
        const int32_t carrier = Editor.GetCurrentCarrier();
        if (carrier != LastCarrier)
            PlacedInCarrier = false; // the editor moved on by itself when a carrier was full
        // JoinKeys needs all three pointers. A record lacking a key leaves CurrentKey as it was,
        // so the next full key is compared with the last full one.
        if (IsPresent(record.key1) && IsPresent(record.key2) && IsPresent(record.key3))
            TakeKey(JoinKeys(record), first);
        // Read after TakeKey, which may change carrier, but before PutRecord, so that a move made
        // by PutRecord shows as a difference at the next record.
        LastCarrier = Editor.GetCurrentCarrier();
        if (!record.text)
            return;
        char16_t* text = Utf8ToWideAlloc(record.text);
        if (!text)
            return;
        // Margins and ElementWidth keep their defaults: the margins are set to 0 and the element
        // keeps its width.
        TDImportPlacement placement;
        placement.Text = text;
        placement.HorizontalAlign = AlignCode(record.horizontalAlign);
        placement.VerticalAlign = AlignCode(record.verticalAlign);
        placement.Orientation = OrientationCode(record.orientation);
        Step.Begin();
        Editor.PutRecord(placement);
        PlacedInCarrier = true;
        MemFreeT(text);
    }

private:
    void TakeKey(std::string key, bool first) {
        const bool changed = key != CurrentKey;
        CurrentKey = std::move(key);
        // Without PlacedInCarrier, a key change just after a carrier filled up would skip the
        // fresh, still empty carrier.
        if (changed && !first && Options.NewCarrierPerKey && PlacedInCarrier) {
            Step.Begin();
            Editor.NextCarrier();
            PlacedInCarrier = false;
            LabelDue = true;
        }
        // LastCarrier still holds the previous record's carrier here, so a carrier entered by
        // overflow is labelled even when the key is unchanged.
        if (Editor.GetCurrentCarrier() != LastCarrier)
            LabelDue = true;
        if (LabelDue && Options.KeyLabel) {
            if (char16_t* label = Utf8ToWideAlloc(CurrentKey.c_str())) {
                Step.Begin();
                Editor.SetBorderText(label);
                MemFreeT(label);
            }
            LabelDue = false;
        }
    }

    TDImportMarkingTarget& Editor;
    const TDImportFeedOptions& Options;
    UndoStep Step;
    std::string CurrentKey;
    bool LabelDue = true;
    bool PlacedInCarrier = false;
    int32_t LastCarrier = -1;
};

} // namespace

void FeedMarking(TDImportMarkingTarget* editor, const TDImportFeedOptions& options,
                 const ImportRecordList* list) {
    if (!editor || !list)
        return;
    MarkingFeeding feeding(*editor, options);
    const int32_t count = ImportRecordCount(list);
    for (int32_t i = 0; i < count; ++i)
        feeding.Feed(list->records[i], i == 0);
}
