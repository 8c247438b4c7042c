/*
 * Runs each editing dialog modally on a record from the caller and reports whether the user
 * confirmed it. The dialogs differ in when they write to their record, so there are two ways of
 * running them: some are asked for their values after OK, others get a scratch copy that replaces
 * the caller's record after OK. Most calls reduce to one of two templates, and the rest follow the
 * same steps by hand or differ in what they return. The help handler held by the object is passed
 * on to most of the dialogs.
 */
#include "windows/window_dialogs.h"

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

namespace {

// What a job without print routines leaves as its error: the errors of printing are the
// system's error numbers, and this one says the operation is not supported.
constexpr int32_t kPrintingNotSupported = EOPNOTSUPP;

// For dialogs that give their values back through GetData(), which is called after OK and not
// otherwise. Callers name the dialog type and the record type is deduced: EditFrameSize() passes a
// TDSize, EditSpaceRect() a TDRect. Any modal result other than 1 counts as cancelled.
template <typename Dialog, typename Record>
bool RunLengthDialog(QWidget* owner, const TDHelp& help, const UnitContext* units, Record& record) {
    Dialog dialog(owner);
    dialog.SetHelp(help);
    dialog.SetUnitContext(units);
    dialog.SetData(&record);
    if (dialog.ShowModal() != 1)
        return false;
    dialog.GetData(&record);
    return true;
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
    // The dialog writes into the record it holds: a copy, taken over only after OK.
    ElementGridData edited = grid;
    // The copy is declared before the dialog, so it outlives the dialog that points to it. The
    // steps are those of RunCopyDialog() plus the unit context, which that template does not pass.
    TdlgInsertElements dialog(owner);
    dialog.SetHelp(help_);
    dialog.SetUnitContext(units);
    dialog.SetData(&edited);
    if (dialog.ShowModal() != 1)
        return false;
    grid = edited;
    return true;
}

bool TDWindowDialogs::EditMeasuringPoint(QWidget* owner, const UnitContext* units, TDPoint& point) {
    return RunLengthDialog<TdlgMeasurePoint>(owner, help_, units, point);
}

bool TDWindowDialogs::EditElementOrder(QWidget* owner, ElementOrderData& order) {
    // The dialog writes into the record it holds as the buttons are pressed: a copy, taken over
    // only after OK.
    ElementOrderData edited = order;
    TdlgElemOrder dialog(owner);
    dialog.SetHelp(help_);
    dialog.SetData(&edited);
    if (dialog.ShowModal() != 1)
        return false;
    order = edited;
    return true;
}

// The counterpart of RunLengthDialog() for dialogs without units that edit their record in place.
// The record type has to be copyable, since it is copied once on entry and once more after OK.
template <typename Dialog, typename Record>
static bool RunCopyDialog(QWidget* owner, const TDHelp& help, Record& record) {
    // The dialog stores each accepted value straight into its record: a copy, taken over only
    // after OK.
    Record edited = record;
    Dialog dialog(owner);
    dialog.SetHelp(help);
    dialog.SetData(&edited);
    if (dialog.ShowModal() != 1)
        return false;
    record = edited;
    return true;
}

bool TDWindowDialogs::EditDrawingSize(QWidget* owner, DrawingSizeData& size) {
    return RunCopyDialog<TdlgDrawingProps>(owner, help_, size);
}

bool TDWindowDialogs::EditObjectPlacement(QWidget* owner, ObjectPlacementData& placement) {
    return RunCopyDialog<TdlgMoveScaleObject>(owner, help_, placement);
}

bool TDWindowDialogs::EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data) {
    TdlgQuickInfo dialog(owner);
    dialog.SetHelp(help_);
    dialog.SetData(&data);
    if (dialog.ShowModal() != 1)
        return false;
    dialog.GetData(&data);
    return true;
}

bool TDWindowDialogs::EditFont(QWidget* owner, TDFontSelection& font) {
    return ChooseFontDialog(owner, &font);
}

bool TDWindowDialogs::EditNumbering(QWidget* owner, AutoNumRequest& request) {
    TdlgAutoNum dialog(owner);
    dialog.SetHelp(help_);
    // The font button goes through the virtual EditFont(), so a derived set of dialogs that
    // replaces it is used here as well. The captured this and owner are needed no longer than the
    // modal run below.
    dialog.chooseFont = [this, owner](TDFontSelection& font) { return EditFont(owner, font); };
    // The dialog gets the caller's request itself and nothing is copied back, so changes it makes
    // there are not undone here on cancel.
    dialog.SetData(&request);
    return dialog.ShowModal() == kModalOk;
}

bool TDWindowDialogs::EditPrintOptions(QWidget* owner, PrinterBackEnd* printers,
                                       PrintDialogOptions& options) {
    return ShowPrintDialog(owner, printers, &options);
}

// Has no return value; the outcome travels in the request's errorCode. Without routines that code
// is set and no dialog is opened, so callers have to check it even when nothing appeared on the
// screen.
void TDWindowDialogs::PrintDocument(QWidget* owner, PrintRequest& request) {
    if (!request.routines) {
        request.errorCode = kPrintingNotSupported;
        return;
    }
    TdlgAbortPrint dialog(owner);
    dialog.SetJob(&request);
    dialog.ShowModal();
}

bool TDWindowDialogs::ChoosePasteFormat(QWidget* owner, TdlgPasteData::Formats& formats) {
    TdlgPasteData dialog(owner);
    dialog.OnHelp = help_;
    dialog.SetFormats(formats);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    formats = dialog.GetFormats();
    // Accepting is not enough: the formats are taken over, but with Chosen at 0 the answer is
    // still false, so the caller does not paste without a format.
    return formats.Chosen != 0;
}

bool TDWindowDialogs::EditPageName(QWidget* owner, TDDlgPageNameData& data) {
    TdlgPageName dialog(owner);
    dialog.SetHelp(help_);
    dialog.SetData(&data);
    if (dialog.ShowModal() != 1)
        return false;
    dialog.GetData(&data);
    return true;
}

bool TDWindowDialogs::EditJobInfo(QWidget* owner, QuantityRequest& request) {
    return RunCopyDialog<TdlgPrintJobInfo>(owner, help_, request);
}
