/*
 * Supplies services that offer nothing, as one shared object made on first use, and turns a
 * services object's help into a callable that holds only a reference to it.
 */
#include "windows/common/window_services.h"

namespace {

class TDNoWindowServices final : public TDWindowServices {
public:
    QWidget* DialogOwner() override { return nullptr; }
    PrinterBackEnd* Printers() override { return nullptr; }
    TDPrintRoutines* PrintRoutines() override { return nullptr; }
    TDQp770Port* LabelPrinterPort() override { return nullptr; }
    void ShowHelp(int) override {}
};

} // namespace

TDWindowServices& NoWindowServices() {
    static TDNoWindowServices none;
    return none;
}

TDHelp HelpOf(TDWindowServices& services) {
    return [&services](int context) { services.ShowHelp(context); };
}
