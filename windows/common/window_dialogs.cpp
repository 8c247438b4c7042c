/*
 * Runs modal dialogs for the editor windows and hands their results back through the caller's
 * record. The record dialogs go through RunDialog, which edits a copy and stores it only after OK,
 * so a cancel leaves the record untouched; RunLengthDialog adds the unit context. The font, print,
 * print-progress and paste dialogs have interfaces of their own and are called directly. The help
 * given to the constructor goes to the forms run by RunDialog and to the paste dialog.
 */
#include "windows/common/window_dialogs.h"

#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_element_properties.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_font.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "dialogs/forms/dlg_part_sizes.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/forms/dlg_rename_page.h"

#include <cerrno>
#include <utility>

namespace {

// What a job without print routines leaves as its error: the errors of printing are the
// system's error numbers, and this one says the operation is not supported.
constexpr int32_t kPrintingNotSupported = EOPNOTSUPP;

// Runs a form on a copy of the record (the forms write into theirs as the user types and
// presses, or when asked for their data): `prepare` sets the form up, the record takes the copy
// only after OK.
template <typename Dialog, typename Record, typename Prepare>
bool RunDialog(QWidget* owner, const TDHelp& help, Record& record, Prepare&& prepare) {
    // Declared before the dialog and therefore destroyed after it, so the pointer given to SetData
    // stays valid for the form's whole life.
    Record edited = record;
    Dialog dialog(owner);
    dialog.SetHelp(help);
    // Runs before SetData, so that a unit context, for example, is already in place when the form
    // receives its values.
    prepare(dialog);
    dialog.SetData(&edited);
    if (dialog.ShowModal() != kModalOk)
        return false;
    // Settled at compile time: a form with a GetData for this record is asked for its data, while
    // one without it has to have written into the copy already.
    if constexpr (requires { dialog.GetData(&edited); })
        dialog.GetData(&edited);
    record = std::move(edited);
    return true;
}

template <typename Dialog, typename Record>
bool RunDialog(QWidget* owner, const TDHelp& help, Record& record) {
    return RunDialog<Dialog>(owner, help, record, [](Dialog&) {});
}

template <typename Dialog, typename Record>
bool RunLengthDialog(QWidget* owner, const TDHelp& help, const UnitContext* units, Record& record) {
    return RunDialog<Dialog>(owner, help, record,
                             [units](Dialog& dialog) { dialog.SetUnitContext(units); });
}

} // namespace

bool TDWindowDialogs::EditFrameSize(QWidget* owner, const UnitContext* units, TDSize& size) {
    return RunLengthDialog<TdlgFrameProp>(owner, help_, units, size);
}

bool TDWindowDialogs::EditStencilSize(QWidget* owner, const UnitContext* units, TDSize& size) {
    return RunLengthDialog<TdlgStencilProp>(owner, help_, units, size);
}

bool TDWindowDialogs::EditSpaceRect(QWidget* owner, const UnitContext* units, TDRect& rect) {
    return RunLengthDialog<TdlgSpaceProp>(owner, help_, units, rect);
}

bool TDWindowDialogs::EditElement(QWidget* owner, const UnitContext* units, ElementPropData& data) {
    return RunLengthDialog<TdlgElemProp>(owner, help_, units, data);
}

bool TDWindowDialogs::EditElementGrid(QWidget* owner, const UnitContext* units,
                                      ElementGridData& grid) {
    return RunLengthDialog<TdlgInsertElements>(owner, help_, units, grid);
}

bool TDWindowDialogs::EditMeasuringPoint(QWidget* owner, const UnitContext* units, TDPoint& point) {
    return RunLengthDialog<TdlgMeasurePoint>(owner, help_, units, point);
}

bool TDWindowDialogs::EditElementOrder(QWidget* owner, ElementOrderData& order) {
    return RunDialog<TdlgElemOrder>(owner, help_, order);
}

bool TDWindowDialogs::EditDrawingSize(QWidget* owner, DrawingSizeData& size) {
    return RunDialog<TdlgDrawingProps>(owner, help_, size);
}

bool TDWindowDialogs::EditObjectPlacement(QWidget* owner, ObjectPlacementData& placement) {
    return RunDialog<TdlgMoveScaleObject>(owner, help_, placement);
}

bool TDWindowDialogs::EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data) {
    return RunDialog<TdlgQuickInfo>(owner, help_, data);
}

bool TDWindowDialogs::EditFont(QWidget* owner, TDFontSelection& font) {
    return ChooseFontDialog(owner, &font);
}

bool TDWindowDialogs::EditNumbering(QWidget* owner, AutoNumRequest& request) {
    return RunDialog<TdlgAutoNum>(owner, help_, request, [this, owner](TdlgAutoNum& dialog) {
        // The font button goes through the virtual EditFont, so a derived set of dialogs also
        // supplies the font dialog here. Capturing this and owner is sound because the form lives
        // only during this call.
        dialog.chooseFont = [this, owner](TDFontSelection& font) { return EditFont(owner, font); };
    });
}

bool TDWindowDialogs::EditPrintOptions(QWidget* owner, PrinterBackEnd* printers,
                                       PrintDialogOptions& options) {
    return ShowPrintDialog(owner, printers, &options);
}

void TDWindowDialogs::PrintDocument(QWidget* owner, PrintRequest& request) {
    if (!request.routines) {
        request.errorCode = kPrintingNotSupported;
        return;
    }
    TdlgAbortPrint dialog(owner);
    // The job works on the caller's own request, not on a copy, because the error code is returned
    // through it.
    dialog.SetJob(&request);
    dialog.ShowModal();
}

bool TDWindowDialogs::ChoosePasteFormat(QWidget* owner, TdlgPasteData::Formats& formats) {
    TdlgPasteData dialog(owner);
    dialog.OnHelp = help_;
    dialog.SetFormats(formats);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // After OK the formats are replaced even when nothing was chosen; the answer is then false, so
    // callers must go by the result.
    formats = dialog.GetFormats();
    return formats.Chosen != 0;
}

bool TDWindowDialogs::EditPageName(QWidget* owner, TDDlgPageNameData& data) {
    return RunDialog<TdlgPageName>(owner, help_, data);
}

bool TDWindowDialogs::EditJobInfo(QWidget* owner, QuantityRequest& request) {
    return RunDialog<TdlgPrintJobInfo>(owner, help_, request);
}
