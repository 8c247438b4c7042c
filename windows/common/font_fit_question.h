#pragma once

// Before an output: when contents of the editor overflow their places, the user is asked
// whether to fit their fonts first. Yes fits every font and runs adjusted, No outputs as is;
// false when the user cancelled the output.

#include "dialogs/conventions/hour_glass.h"
#include "foundation/ui/message_box.h"

#include <functional>

class QWidget;

template <typename Editor>
bool AskFontFit(QWidget* owner, Editor& editor, const std::function<void()>& adjusted) {
    bool needed = false;
    {
        TDHourGlass busy;
        needed = editor.NeedsFontAdjustment();
    }
    if (!needed)
        return true;
    const int answer =
        ShowUiMessageOwner(owner, "IDS_DOCU_SchriftAnpassen", MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        editor.AdjustAllFonts();
        adjusted();
    }
    return true;
}
