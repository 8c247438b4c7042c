#pragma once

// What the dialog tests share: the application, the program's language tables, and the
// message boxes and help requests answered in place of the user and recorded.

#include "dialogs/conventions/help_service.h"
#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"
#include "platform/files/program_folder.h"

#include "qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

// Records every message box and answers it with the next scripted button (IDOK when none).
class ScriptedMessages {
public:
    ScriptedMessages() {
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            shown.push_back(request);
            if (answers.empty())
                return IDOK;
            int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedMessages() { SetMessageBoxHook(nullptr); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    std::vector<MessageBoxRequest> shown;
    std::deque<int> answers;
};

// Records the help contexts asked for through the help it hands out.
struct RecordedHelp {
    TDHelp Handler() {
        return [this](int context) { contexts.push_back(context); };
    }

    std::vector<int> contexts;
};

// The English table of the program, beside the test program as beside the program.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        EnsureQApplication();
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
    }
    ~DialogTest() override { FreeLanguageTable(); }

    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
    }
    static void Click(QAbstractButton* button) { button->click(); }

    ScriptedMessages messages;
    RecordedHelp help;
};

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}
