// The standard machine and measuring dialogs of the editor windows, and the label printer's port.

#include "windows/common/window_dialogs.h"

#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"
#include "platform/process/global_memory.h"
#include "vector/geometry/output_device.h"

#include <utility>
#include <vector>

namespace {

// The printer a device-mode block names; empty when it names none.
std::string PrinterOfDevMode(platform::HGLOBAL devMode) {
    devblocks::DeviceMode mode;
    const size_t size = platform::GlobalSize(devMode);
    const void* bytes = platform::GlobalLock(devMode);
    // The lock may give null, and then nothing is read. What is read lands in the local mode, so
    // the name can still be used after the unlock.
    const bool read = bytes && devblocks::ReadDevMode(bytes, size, &mode);
    platform::GlobalUnlock(devMode);
    return read ? mode.DeviceName : std::string();
}

// The program's printer choice, starting from the queue given; true with the queue chosen.
bool ChoosePrinterQueue(QWidget* owner, PrinterBackEnd* printers, std::string& queue) {
    // The dialog opens on the setup of the queue passed in and reports its choice through the same
    // two handles.
    PrinterSelection selection{GetPrinterDevMode(printers, queue), nullptr};
    const bool chosen = ShowPrinterSelectDialog(owner, printers, &selection);
    // The name has to be taken out before the blocks are freed. Freeing goes through selection,
    // after acceptance and cancel alike, so it covers the handles as the dialog left them.
    std::string name = chosen ? PrinterOfDevMode(selection.devMode) : std::string();
    platform::GlobalFree(selection.devMode);
    platform::GlobalFree(selection.devNames);
    // Cancel and a block without a readable name end the same way: false, with the caller's queue
    // unchanged.
    if (name.empty())
        return false;
    queue = std::move(name);
    return true;
}

// The dialogs number a measuring point (space, group, carrier); the window's face takes it as
// (space, carrier, group).
template <typename Dialog>
std::function<void(Dialog*, int, int, int)> ShowPointOf(const TDMeasuringPointCallbacks& points) {
    // Swaps the last two numbers: space 1, group 2, carrier 3 from the dialog reaches the window
    // as show(1, 3, 2). The callback is copied, so the handler does not depend on points, and an
    // empty one is skipped.
    return [show = points.Show](Dialog*, int space, int group, int carrier) {
        if (show)
            show(space, carrier, group);
    };
}

// One path for dialogs that share this interface. The dialog gets a pointer to the caller's job,
// so there is no copying back after exec, unlike in the measuring dialogs below.
template <typename Dialog, typename Job>
bool RunMachineDialog(QWidget* owner, const UnitContext& units, Job& job,
                      const TDMeasuringPointCallbacks& points) {
    Dialog dialog(owner);
    dialog.OnGotoMeasuringPoint = ShowPointOf<Dialog>(points);
    dialog.OnApplyMeasuringPoints = [apply = points.Apply](Dialog*, TDArray<TDMeasure>* list) {
        if (apply)
            apply(list);
    };
    dialog.SetUnitContext(units);
    dialog.SetJob(&job);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool TDWindowDialogs::RunEngraver(QWidget* owner, const UnitContext& units, EngraveJob& job,
                                  const TDMeasuringPointCallbacks& points) {
    return RunMachineDialog<TdlgEngraver>(owner, units, job, points);
}

bool TDWindowDialogs::RunLabelPrinter(QWidget* owner, const UnitContext& units, Qp770Job& job,
                                      const TDMeasuringPointCallbacks& points) {
    return RunMachineDialog<TdlgPrintQp770>(owner, units, job, points);
}

bool TDWindowDialogs::MeasureOnPrinter(QWidget* owner, PrinterBackEnd* printers,
                                       const UnitContext& units, MeasureJobData& job,
                                       const TDMeasuringPointCallbacks& points) {
    TdlgMeasure dialog(owner, printers);
    dialog.SetHelp(help_);
    // This dialog numbers a point (space, carrier, group).
    dialog.OnGotoPoint = [show = points.Show](TdlgMeasure*, int space, int carrier, int group) {
        if (show)
            show(space, carrier, group);
    };
    dialog.SetUnitContext(&units);
    dialog.SetData(job);
    const bool ok = dialog.ShowModal() == kModalOk;
    // The data is fetched after a cancel too, so job takes what the dialog holds in both cases;
    // only the return value tells whether it was accepted.
    dialog.GetData(&job);
    return ok;
}

bool TDWindowDialogs::MeasureDirect(QWidget* owner, PrinterBackEnd* printers,
                                    const UnitContext& units, MeasureDirectJob& job,
                                    const TDMeasuringPointCallbacks& points) {
    TdlgMeasureDirect dialog(owner);
    dialog.OnGotoMeasuringPoint = ShowPointOf<TdlgMeasureDirect>(points);
    // The dialog's queue string is the start value of the choice and is replaced only when a queue
    // was chosen. The sender becomes the owner of the printer dialog.
    dialog.SetPrinterChoice([printers](TdlgMeasureDirect* sender, std::string& queue) {
        return ChoosePrinterQueue(sender, printers, queue);
    });
    dialog.SetHelp(help_);
    dialog.SetUnitContext(units);
    dialog.SetData(job);
    // Here the result is fetched only after acceptance.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetData(job);
    return true;
}

void StorePrinterQueue(TDDevice& device, PrinterBackEnd* printers, const std::string& queue) {
    // The queue's own setup, as the printer choice gives it.
    platform::HGLOBAL devMode = GetPrinterDevMode(printers, queue);
    // Without a device mode for the queue, the device keeps the setup it has.
    if (!devMode)
        return;
    std::vector<uint8_t> names;
    // The device takes mode and names together. If no names block can be built its setup stays as
    // it was, and only the mode block is left to free.
    if (devblocks::BuildDevNames({printers->DriverName(), queue, printers->PortName(queue), false},
                                 &names)) {
        platform::HGLOBAL devNames = platform::GlobalAllocCopy(names.data(), names.size());
        device.SetPrinterSetup(devMode, devNames);
        platform::GlobalFree(devNames);
    }
    platform::GlobalFree(devMode);
}
