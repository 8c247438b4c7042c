/*
 * Holds one shared help handler: setting it returns the previous one, and showing a context does
 * nothing while it is empty.
 */
#include "dialogs/conventions/help_service.h"

#include <utility>

namespace {

HelpHandler& Installed() {
    static HelpHandler handler;
    return handler;
}

} // namespace

HelpHandler SetHelpHandler(HelpHandler handler) {
    return std::exchange(Installed(), std::move(handler));
}

void ShowHelpContext(int context) {
    if (Installed())
        Installed()(context);
}
