#pragma once

// The toolkit's application window: the one top-level window of the program that owns all its
// forms. The single-instance hand-over hides it, shows it and brings it to the front; here those
// operations act on the program's main form once the program has created it.

#include <QPointer>
#include <QWidget>

#include <string>

namespace platform {

class ApplicationWindow {
public:
    // The one application window of the process.
    static ApplicationWindow& Instance();

    // The application's title, as the task bar shows the program.
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    // The form that stands for the application on screen (the first form the program creates).
    void SetMainForm(QWidget* form);
    QWidget* MainForm() const { return mainForm_.data(); }

    // Hides the main form.
    void Hide();
    bool IsHidden() const { return hidden_; }
    // Shows the main form again after Hide; nothing when it was not hidden.
    void Show();
    // Restores a minimised main form, raises it above the others and gives it the focus.
    void BringToFront();

private:
    ApplicationWindow() = default;
    std::string title_;
    QPointer<QWidget> mainForm_;
    bool hidden_ = false;
};

} // namespace platform
