/*
 * Runs the modal output dialogs for engraving, label printing and measuring, each created on the
 * stack for one call. The caller's job goes in with its units, and the return value tells whether
 * the user accepted. Engraving and label printing work through a pointer to the job, while the two
 * measuring dialogs are given data and asked for it again afterwards.
 */
#include "windows/vector_output_dialogs.h"

#include "dialogs/forms/dlg_measure_printer.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"

bool TDVectorOutputDialogs::Engrave(QWidget* owner, const UnitContext& units, EngraveJob& job,
                                    const TDMeasuredPoints& measured) {
    TdlgEngraver dialog(owner);
    // The callback is captured by reference, which holds because the dialog is modal and destroyed
    // before this method returns.
    dialog.OnApplyMeasuringPoints = [&measured](TdlgEngraver*, TDArray<TDMeasure>* points) {
        measured(points);
    };
    dialog.SetUnitContext(units);
    dialog.SetJob(&job);
    return dialog.exec() == QDialog::Accepted;
}

bool TDVectorOutputDialogs::PrintLabels(QWidget* owner, const UnitContext& units, Qp770Job& job,
                                        const TDMeasuredPoints& measured) {
    TdlgPrintQp770 dialog(owner);
    dialog.OnApplyMeasuringPoints = [&measured](TdlgPrintQp770*, TDArray<TDMeasure>* points) {
        measured(points);
    };
    dialog.SetUnitContext(units);
    dialog.SetJob(&job);
    return dialog.exec() == QDialog::Accepted;
}

bool TDVectorOutputDialogs::MeasureOnPrinter(QWidget* owner, const UnitContext& units,
                                             MeasureJobData& data) {
    TdlgMeasure dialog(owner);
    dialog.SetUnitContext(&units);
    dialog.SetData(data);
    const bool ok = dialog.ShowModal() == kModalOk;
    dialog.GetData(&data); // the blocks it holds now, perhaps of another printer
    return ok;
}

bool TDVectorOutputDialogs::MeasureDirect(QWidget* owner, const UnitContext& units,
                                          MeasureDirectJob& job) {
    TdlgMeasureDirect dialog(owner);
    dialog.SetUnitContext(units);
    dialog.SetData(job);
    // Unlike MeasureOnPrinter(), a cancelled dialog leaves the caller's job untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetData(job);
    return true;
}

TDVectorOutputDialogs& StandardVectorOutputDialogs() {
    // Built on the first call and shared by every caller until the program ends.
    static TDVectorOutputDialogs dialogs;
    return dialogs;
}
