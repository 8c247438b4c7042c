/*
 * Runs each output dialog modally on a job that the caller owns, and answers whether it was
 * accepted. Engraving and label printing link the dialog's measuring-point event to the caller's
 * function before the job is set and the dialog runs. Measuring on a printer passes its data in
 * and fetches it back, while direct measuring is handed on to the general window dialogs.
 */
#include "windows/drawings/vector_output_dialogs.h"

#include "dialogs/forms/dlg_measure_printer.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_print_qp770.h"
#include "windows/common/window_dialogs.h"

bool TDVectorOutputDialogs::Engrave(QWidget* owner, const UnitContext& units, EngraveJob& job,
                                    const TDMeasuredPoints& measured) {
    TdlgEngraver dialog(owner);
    // Capturing by reference is enough, as the dialog is gone before this call returns.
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

bool TDVectorOutputDialogs::MeasureOnPrinter(QWidget* owner, PrinterBackEnd* printers,
                                             const UnitContext& units, MeasureJobData& data) {
    TdlgMeasure dialog(owner, printers);
    dialog.SetHelp(help_);
    dialog.SetUnitContext(&units);
    dialog.SetData(data);
    const bool ok = dialog.ShowModal() == kModalOk;
    // Fetched after Cancel too, because the caller frees whatever blocks data names.
    dialog.GetData(&data); // the blocks it holds now, perhaps of another printer
    return ok;
}

bool TDVectorOutputDialogs::MeasureDirect(QWidget* owner, PrinterBackEnd* printers,
                                          const UnitContext& units, MeasureDirectJob& job) {
    // The marking window's dialog with its printer choice and help; a drawing shows no point
    // of its own when the dialog steps to one.
    return TDWindowDialogs(help_).MeasureDirect(owner, printers, units, job, {});
}
