/*
 * Gives callers a real object whose getters all return null, so they test each pointer, not the
 * reference.
 */
#include "windows/window_services.h"

namespace {

class TDNoWindowServices final : public TDWindowServices {
public:
    QWidget* DialogOwner() override { return nullptr; }
    PrinterBackEnd* Printers() override { return nullptr; }
    TDPrintRoutines* PrintRoutines() override { return nullptr; }
    TDQp770Port* LabelPrinterPort() override { return nullptr; }
};

} // namespace

TDWindowServices& NoWindowServices() {
    // Static, so the returned reference stays valid after the call.
    static TDNoWindowServices none;
    return none;
}
