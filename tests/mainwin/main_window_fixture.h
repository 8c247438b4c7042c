#pragma once

// A main window under the offscreen platform with settings and desktop files in folders of the
// test's own, and message boxes answered at once with their text kept.

#include "dialogs/forms/dlg_options.h"
#include "editors/strips/strip_editor.h"
#include "foundation/ui/message_box.h"
#include "foundation/units/length_units.h"
#include "isolated_settings.h"
#include "mainwin/window/frm_main.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"
#include "present_document_window.h"
#include "qt_app.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs the options command; the dialog, once open, is changed by the script and confirmed.
inline void RunOptions(TfrmMain& window, const std::function<void(TdlgOption&)>& script) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TdlgOption*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
        ran = true;
        ASSERT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdOK->click();
    });
    window.Command("mnuExtraOption")->trigger();
    EXPECT_TRUE(ran);
}

inline std::string LengthText(const UnitContext& units, int32_t micrometres) {
    char text[64];
    FormatLengthA(&units, micrometres, text, sizeof(text));
    return text;
}

// A continuous strip's block of three terminals, 5 mm wide, with one row of cells.
inline TDStripBlockRecord ThreeTerminalBlock() {
    TDStripBlockRecord record;
    record.Height = 12000;
    record.Terminals = 3;
    record.TerminalWidth = 5000;
    record.RowCells[0] = 3;
    return record;
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        isolated_.emplace();
        SetMessageBoxHook([this](const MessageBoxRequest& box) {
            boxes_.push_back(platform::WideToUtf8(box.text));
            return answer_;
        });
    }
    void TearDown() override {
        window_.reset();
        SetMessageBoxHook(nullptr);
        isolated_.reset();
    }

    TfrmMain& Window() {
        if (!window_)
            window_ = std::make_unique<TfrmMain>();
        return *window_;
    }
    QAction* Command(const char* name) { return Window().Command(name); }
    // Runs the posted events: the command-state update among them.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Runs the command; the modal dialog it opens goes to the script, which closes it.
    template <typename Dialog>
    bool RunWithDialog(const char* command, const std::function<void(Dialog&)>& script) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            script(*dialog);
        });
        Command(command)->trigger();
        return ran;
    }
    // Shows a child window in the main window's area as the active one.
    QMdiSubWindow* AddChild(QWidget* child) { return PresentDocumentWindow(Window(), child); }

    std::optional<IsolatedSettings> isolated_;
    std::vector<std::string> boxes_;
    int answer_ = IDOK; // the button every message box is answered with
    std::unique_ptr<TfrmMain> window_;
};
