#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "editors/import/record_codes.h"

#include "marking/strips/strip.h"
#include "marking/strips/strip_iterators.h"
#include "platform/code_page.h"

using namespace import_feeding;

namespace {

// The record's text, alignments and orientation in the cell's content; its text attributes
// stay, and a keep code leaves the content's own value.
void FillCell(TDStripCell& cell, const ImportRecord& record) {
    TDContent* content = cell.GetContent();
    if (!content)
        return;
    content->SetText(platform::Utf8ToWide(record.text ? record.text : ""));
    content->SetHorizontalAlign(AlignCode(record.horizontalAlign));
    content->SetVerticalAlign(AlignCode(record.verticalAlign));
    content->SetOrientation(OrientationCode(record.orientation));
}

} // namespace

void FeedStrip(TDImportStripTarget* editor, const TDImportFeedOptions& options,
               const ImportRecordList* list) {
    (void)options;
    TDStrip* strip = editor ? editor->GetStrip() : nullptr;
    if (!strip || !list)
        return;
    const int marked = strip->CountCells(kCellsMarked);
    TDStripCellIterator cells(strip, marked >= 2 ? kCellsMarked : kCellsAll);
    if (marked == 1)
        TDStripCellIterator::SeekMarkedCell(&cells);
    UndoStep step(*editor);
    const int32_t count = ImportRecordCount(list);
    for (int32_t i = 0; i < count; ++i) {
        if (marked <= 1 && cells.IsLast()) {
            const TDStripDescriptor last = cells.Current();
            if (last.Block) {
                step.Begin();
                strip->AppendEmptyCopy(last.Block); // its cells keep their marked flags
                cells.Refresh();
            }
        }
        if (!cells.Next())
            break;
        TDStripCell* cell = cells.Current().Cell;
        if (!cell)
            continue;
        step.Begin();
        FillCell(*cell, list->records[i]);
    }
    if (step.HasBegun())
        editor->Invalidate();
}
