/*
 * Keeps a guarded pointer to the main form and a separate hidden flag, so the calls stay valid
 * before a form is set and after it is destroyed.
 */
#include "platform/ui/application_window.h"

namespace platform {

ApplicationWindow& ApplicationWindow::Instance() {
    static ApplicationWindow window;
    return window;
}

void ApplicationWindow::SetMainForm(QWidget* form) {
    mainForm_ = form;
}

void ApplicationWindow::Hide() {
    hidden_ = true;
    if (mainForm_)
        mainForm_->hide();
}

void ApplicationWindow::Show() {
    if (!hidden_)
        return;
    hidden_ = false;
    if (mainForm_)
        mainForm_->show();
}

void ApplicationWindow::BringToFront() {
    if (!mainForm_)
        return;
    // Raising alone would leave a minimised form minimised.
    if (mainForm_->isMinimized())
        mainForm_->showNormal();
    mainForm_->raise();
    mainForm_->activateWindow();
}

} // namespace platform
