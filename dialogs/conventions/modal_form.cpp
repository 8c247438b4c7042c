/*
 * Builds the common frame of modal dialogs: a body layout for the derived form above a
 * right-aligned button row. Clicks on OK go through the virtual cmdOKClick, so a form can check
 * its fields before closing; Cancel closes with its own result, and Help and F1 share one handler.
 */
#include "dialogs/conventions/modal_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TDModalForm::TDModalForm(QWidget* owner, const char* objectName, int helpContext)
    : QDialog(owner), body_(new QVBoxLayout), buttons_(new QHBoxLayout), helpContext_(helpContext) {
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_);
    layout->addLayout(buttons_);
    buttons_->addStretch(1);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    buttons_->addWidget(cmdOK);
    buttons_->addWidget(cmdCancel);
    captions_.Text(cmdOK, "IDS_OK");
    captions_.Text(cmdCancel, "IDS_Abbrechen");
    // With a negative context cmdHelp stays null, so test it before use.
    if (helpContext_ >= 0) {
        cmdHelp = new QPushButton(this);
        cmdHelp->setObjectName("cmdHelp");
        // Keeps Help from becoming the default button, and so taking Enter, when it has the focus.
        cmdHelp->setAutoDefault(false);
        buttons_->addWidget(cmdHelp);
        captions_.Text(cmdHelp, "IDS_Hilfe");
        connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TDModalForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && helpContext_ >= 0) {
        ShowHelp();
        return;
    }
    // Other keys, Escape among them, need QDialog's handling, which leads to the overridden
    // reject.
    QDialog::keyPressEvent(event);
}

void TDModalForm::ShowHelp() {
    if (help_)
        help_(helpContext_);
}
