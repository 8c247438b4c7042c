/*
 * Joins the UTF-8 paths with line feeds, none before the first, and shows them widened in a single
 * warning.
 */
#include "foundation/ui/refused_modules_message.h"

#include "foundation/ui/message_box.h"
#include "platform/text/code_page.h"

void ShowRefusedModulesMessage(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    std::string lines;
    for (const std::string& path : paths)
        lines += (lines.empty() ? "" : "\n") + path;
    ShowUiMessage("IDS_ERR_MODULE_UNSAFE", MB_ICONWARNING, platform::Utf8ToWide(lines));
}
