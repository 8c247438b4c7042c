/*
 * Builds a fixed-size window from a picture on white and four centred labels, all stacked in the
 * form's body. Three labels and the title get their texts through the caption binder, the version
 * comes from a build-time macro, and the Cancel button is hidden so that OK is left.
 */
#include "dialogs/forms/dlg_about.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(const char* name, bool bold, bool wrap) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(wrap);
    // Without a fixed format the label guesses, and a caption that looks like markup would be
    // shown as rich text.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

QString ProgramVersionText() {
    return QStringLiteral(PTL_PROGRAM_VERSION);
}

TdlgAboutBox::TdlgAboutBox(QWidget* owner) : TDModalForm(owner, "dlgAboutBox", -1) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    pnlLogo = new QFrame;
    pnlLogo->setObjectName("pnlLogo");
    // The frame fills its background only with this set; otherwise the white palette below would
    // not show.
    pnlLogo->setAutoFillBackground(true);
    QPalette white = pnlLogo->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlLogo->setPalette(white);
    imgInfo = new QLabel;
    imgInfo->setObjectName("imgInfo");
    imgInfo->setAlignment(Qt::AlignCenter);
    imgInfo->setPixmap(QPixmap(":/bitmaps/101"));
    auto* logo = new QVBoxLayout(pnlLogo);
    logo->addWidget(imgInfo);
    lblProduct = NewLabel("lblProduct", true, false);
    lblVersion = NewLabel("lblVersion", true, false);
    lblVELK = NewLabel("lblVELK", false, true);
    lblCopyright = NewLabel("lblCopyright", false, true);
    for (QWidget* part :
         std::initializer_list<QWidget*>{pnlLogo, lblProduct, lblVersion, lblVELK, lblCopyright})
        Body()->addWidget(part);

    cmdCancel->hide();
    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_INFO_Title");
    c.Text(lblProduct, "IDS_INFO_Product");
    c.Text(lblVELK, "IDS_INFO_Address");
    c.Text(lblCopyright, "IDS_INFO_Notice"); // four lines, each ended by a line feed
    lblVersion->setText(ProgramVersionText());
    cmdOK->setFocus(Qt::OtherFocusReason);
    // The dialog follows the layout's size hint, so it fits the captions and cannot be resized by
    // the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
