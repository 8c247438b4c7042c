#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "editors/import/record_codes.h"

#include "marking/contents/text_units.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell_cursor.h"
#include "platform/text/code_page.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace import_feeding;

namespace {

// The record's alignments and orientation in the content; a keep code leaves the content's own.
void PlaceRecord(TDContent& content, const ImportRecord& record) {
    content.SetHorizontalAlign(AlignCode(record.horizontalAlign));
    content.SetVerticalAlign(AlignCode(record.verticalAlign));
    content.SetOrientation(OrientationCode(record.orientation));
}

// What make gives for the record's text as the units of a content. ASCII, as most labels are,
// widens byte by byte straight into them; any other text is converted in the room of units that
// every record of a feeding reuses, so that a short text takes no heap block on its way.
// The text is widened in the pass that finds its end; only another text is measured.
template <typename Make>
auto WithRecordText(const ImportRecord& record, std::u16string& units, Make make) {
    const char* text = record.text ? record.text : "";
    TDTextUnits ascii;
    if (ascii.AssignAscii(text))
        return make(std::move(ascii));
    platform::Utf8ToWide(std::string_view(text), units);
    return make(TDTextUnits(std::u16string_view(units)));
}

// The record's text, alignments and orientation in the cell's content; its text attributes stay.
void FillCell(TDStripCell& cell, const ImportRecord& record, std::u16string& units) {
    TDContent& content = *cell.GetContent();
    WithRecordText(record, units, [&](TDTextUnits&& text) { content.SetText(std::move(text)); });
    PlaceRecord(content, record);
}

// The table entries the texts of each cell of the copies take, by the cell's place in the block
// in reading order; a negative font where a cell's copy shares none with its source.
using SharedEntries = std::vector<TDContent::TextEntries>;

// The contents of a block the strip grows by: the next records' texts while records remain, in
// the cells' reading order, which is the walk's; empty copies after the last. Making each cell's
// text with the copy spares an empty content made only to be replaced. Each copy is the next
// one's source, so a cell's text takes the entries its place took in the first copy, found once.
class RecordTexts final : public TDCellContents {
public:
    RecordTexts(const ImportRecordList& list, int32_t next, int32_t count, std::u16string& units,
                SharedEntries& shared)
        : List(list), Units(units), Shared(shared), Next(next), Count(count) {}

    TDContent MakeContent(const TDContent& source, TDBaseDocument* owner) override {
        const size_t place = Place++;
        if (Next >= Count)
            return TDContent(source, owner, TDEmptyCopy{});
        if (place == Shared.size()) {
            TDContent::TextEntries found;
            if (!source.FindSharedEntries(owner, found))
                found.Font = -1;
            Shared.push_back(found);
        }
        const TDContent::TextEntries* entries =
            place < Shared.size() && Shared[place].Font >= 0 ? &Shared[place] : nullptr;
        ++Used;
        return WithRecordText(List.records[Next++], Units, [&](TDTextUnits&& text) {
            return entries ? TDContent(source, owner, std::move(text), *entries)
                           : TDContent(source, owner, std::move(text));
        });
    }

    int32_t GetUsed() const { return Used; }

private:
    const ImportRecordList& List;
    std::u16string& Units;
    SharedEntries& Shared;
    int32_t Next;
    const int32_t Count;
    int32_t Used = 0;
    size_t Place = 0;
};

// The records' alignments and orientation in the block's first cells, in reading order.
void PlaceRecords(TDStripBlock& block, const ImportRecord* records, int32_t count) {
    int32_t placed = 0;
    for (int r = 0; r < block.GetRowCount() && placed < count; ++r)
        if (TDStripRow* row = block.GetRow(r))
            for (int c = 0; c < row->GetCellCount() && placed < count; ++c)
                if (TDStripCell* cell = row->GetCell(c))
                    PlaceRecord(*cell->GetContent(), records[placed++]);
}

// The strip grows by copies of the block, each the last one made, holding the records from next
// on, until none remain or a copy takes none (a block without cells).
void GrowWithRecords(TDStrip& strip, const TDStripBlock* block, const ImportRecordList& list,
                     int32_t next, int32_t count, std::u16string& units) {
    SharedEntries shared;
    while (next < count) {
        RecordTexts texts(list, next, count, units, shared);
        // Its cells keep their marked flags.
        TDStripBlock* appended = strip.GetBlock(strip.AppendCopy(block, texts));
        if (!appended || texts.GetUsed() == 0)
            return;
        PlaceRecords(*appended, list.records + next, texts.GetUsed());
        block = appended;
        next += texts.GetUsed();
    }
}

} // namespace

void FeedStrip(TDImportStripTarget* editor, const TDImportFeedOptions& options,
               const ImportRecordList* list) {
    (void)options;
    TDStrip* strip = editor ? editor->GetStrip() : nullptr;
    if (!strip || !list)
        return;
    const int marked = strip->CountCells(kCellsMarked);
    TDStripCellCursor cells(strip, marked >= 2 ? kCellsMarked : kCellsAll);
    if (marked == 1)
        cells.SeekMarked();
    UndoStep step(*editor);
    const int32_t count = ImportRecordCount(list);
    std::u16string units;
    for (int32_t i = 0; i < count; ++i) {
        if (marked <= 1 && cells.IsLast()) {
            // Past the strip's last cell it grows by copies of that cell's block.
            if (const TDStripBlock* last = cells.Current().Block) {
                step.Begin();
                GrowWithRecords(*strip, last, *list, i, count, units);
            }
            break;
        }
        if (!cells.Next())
            break;
        if (TDStripCell* cell = cells.Current().Cell) {
            step.Begin();
            FillCell(*cell, list->records[i], units);
        }
    }
    if (step.HasBegun())
        editor->Invalidate();
}
