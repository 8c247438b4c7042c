/*
 * Caret calls go through one shared pointer, with a silent object behind it, so Caret() gives a
 * usable reference before any service is installed.
 */
#include "platform/input/caret_service.h"

namespace platform {

namespace {

class SilentCaret final : public CaretService {
public:
    bool CreateCaret(WindowHandle window, int, int) override { return window != 0; }
    bool SetCaretPos(int, int) override { return true; }
    bool ShowCaret(WindowHandle) override { return true; }
    bool HideCaret(WindowHandle) override { return true; }
    bool DestroyCaret() override { return true; }
};

SilentCaret silent;
CaretService* installed = nullptr;

} // namespace

CaretService& Caret() {
    return installed ? *installed : silent;
}

void InstallCaretService(CaretService* service) {
    // Ownership stays with the installer, which must replace the service before destroying it.
    installed = service;
}

} // namespace platform
