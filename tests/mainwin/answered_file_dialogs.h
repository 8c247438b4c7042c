#pragma once

// The file dialogs answered in place of the user while the object lives: each request is kept,
// and answered with the next of the given paths, or cancelled when none is left.

#include "dialogs/conventions/file_dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class AnsweredFileDialogs {
public:
    AnsweredFileDialogs() {
        SetFileDialogHook([this](const FileDialogRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            if (answers.empty())
                return std::nullopt;
            const QString answer = QString::fromStdString(answers.front());
            answers.pop_front();
            return answer;
        });
    }
    ~AnsweredFileDialogs() { SetFileDialogHook(nullptr); }
    AnsweredFileDialogs(const AnsweredFileDialogs&) = delete;
    AnsweredFileDialogs& operator=(const AnsweredFileDialogs&) = delete;

    std::deque<std::string> answers;
    std::vector<FileDialogRequest> requests;
};
