/*
 * Runs the strip window's block dialogs modally and converts a new-block record into the block
 * record the editor works with. Each dialog is a local object, filled before it is run and
 * destroyed on return.
 */
#include "windows/strips/strip_window_dialogs.h"

#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "editors/strips/strip_editor.h"
#include "editors/ui/dlg_duplicate_block.h"
#include "editors/ui/dlg_paste_data.h"

void TDStripWindowDialogs::AddBlocks(QWidget* owner, const UnitContext* units,
                                     const NewBlockData& data, const std::string& tablePath,
                                     const std::function<void(const NewBlockData&)>& apply) {
    TdlgNewBlock dialog(owner);
    // The lambda may hold apply by reference because the dialog, being local, is destroyed before
    // the caller's function object.
    dialog.OnCreateBlock = [&apply](TdlgNewBlock*, NewBlockData* record) { apply(*record); };
    dialog.SetUnitContext(units);
    dialog.SetFixedStripWidth(true);
    dialog.SetData(&data, tablePath.c_str());
    dialog.ShowModal();
}

void TDStripWindowDialogs::DuplicateBlocks(
    QWidget* owner, int32_t count, int32_t currentBlock, int32_t addMode,
    const std::function<void(int32_t count, int32_t position)>& apply) {
    TdlgDuplicateBlock dialog(owner);
    dialog.OnApply = apply;
    dialog.SetParams(count, currentBlock, addMode);
    dialog.exec();
}

uint32_t TDStripWindowDialogs::ChoosePasteKind(QWidget* owner, uint32_t kinds) {
    TdlgPasteData dialog(owner);
    dialog.SetFormats({kinds, 0});
    // Escape and the close button also end without Accepted, so they give 0 as Cancel does.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.GetFormats().Chosen;
}

TDStripWindowDialogs& StandardStripWindowDialogs() {
    static TDStripWindowDialogs dialogs;
    return dialogs;
}

TDStripBlockRecord StripBlockRecordOf(const NewBlockData& data) {
    TDStripBlockRecord record;
    // The strip's width across is the block's height, hence the change of name.
    record.Height = data.StripWidth;
    record.EmptyFlag = data.CreateEmpty;
    record.Trailing = data.IgnoreTrailing ? 0 : data.Trailing;
    record.Terminals = data.Terminals;
    record.TerminalWidth = data.TerminalWidth;
    record.RowCells[0] = data.CellCount1;
    record.RowCells[1] = data.Lines >= 2 ? data.CellCount2 : 0;
    record.RowCells[2] = data.Lines >= 3 ? data.CellCount3 : 0;
    record.Position = data.InsertPosition;
    return record;
}
