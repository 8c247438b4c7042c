#pragma once

// What every modal dialog of the program shares: the owner, the result integers (1 OK,
// 2 Cancel; Escape and closing the window count as Cancel), the button row OK, Cancel, Help with
// their language texts, the help context for Help and F1, and the caption binder that its
// UpdateLanguage applies. Help and F1 go to the help the maker hands in (SetHelp); a form given
// none does nothing on them. A form adds its controls to Body() and its captions to Captions().

#include "dialogs/conventions/caption_binder.h"
#include "dialogs/conventions/help_service.h"

#include <QDialog>

#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

constexpr int kModalNone = 0;
constexpr int kModalOk = 1;
constexpr int kModalCancel = 2;

class TDModalForm : public QDialog {
public:
    // A negative helpContext: the form has no Help button (0 opens the help's contents).
    TDModalForm(QWidget* owner, const char* objectName, int helpContext);

    // Runs the form modally; the result integer.
    int ShowModal() { return exec(); }
    void reject() override { done(kModalCancel); }
    int HelpContext() const { return helpContext_; }
    void SetHelp(TDHelp help) { help_ = std::move(help); }

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    QVBoxLayout* Body() const { return body_; }
    QHBoxLayout* ButtonRow() const { return buttons_; }
    TDCaptionBinder& Captions() { return captions_; }
    // Sets every caption again from the language table.
    void UpdateLanguage() { captions_.Apply(); }

    // OK: the form's checks; the default closes with 1.
    virtual void cmdOKClick() { done(kModalOk); }

    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowHelp();

    QVBoxLayout* body_;
    QHBoxLayout* buttons_;
    TDCaptionBinder captions_;
    int helpContext_;
    TDHelp help_;
};
