/*
 * Shows a choice between two clipboard formats, both disabled until SetFormats enables those whose
 * bit is set. Stored carries the record from SetFormats through Accept to GetFormats, so
 * SetFormats has to run before the user can choose anything.
 */
#include "editors/ui/dlg_paste_data.h"

#include "foundation/program/language_table.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TdlgPasteData::TdlgPasteData(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgPasteData");
    setWindowTitle(GetUiTextQ("IDS_PASTE_Title"));
    grpFormat = new QGroupBox(this);
    rdoBmp = new QRadioButton(GetUiTextQ("IDS_PASTE_rdoBild"), grpFormat);
    rdoWmf = new QRadioButton(GetUiTextQ("IDS_PASTE_rdoGrafik"), grpFormat);
    rdoBmp->setEnabled(false);
    rdoWmf->setEnabled(false);
    cmdOK = new QPushButton(GetUiTextQ("IDS_OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(GetUiTextQ("IDS_Abbrechen"), this);
    cmdHelp = new QPushButton(GetUiTextQ("IDS_Hilfe"), this);

    auto* choices = new QVBoxLayout(grpFormat);
    choices->addWidget(rdoBmp);
    choices->addWidget(rdoWmf);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grpFormat, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        // An empty std::function throws when called, so the help button does nothing until a
        // handler is set.
        if (OnHelp)
            OnHelp(kHelpContext);
    });
}

// Available 0x6 enables both buttons and checks the metafile, while 0x2 enables and checks the
// bitmap alone. With neither bit set, the check marks stay as they are.
void TdlgPasteData::SetFormats(const Formats& formats) {
    Stored = formats;
    const bool bitmap = (formats.Available & kBitmap) != 0;
    const bool metafile = (formats.Available & kMetafile) != 0;
    rdoBmp->setEnabled(bitmap);
    rdoWmf->setEnabled(metafile);
    if (metafile)
        rdoWmf->setChecked(true);
    else if (bitmap)
        rdoBmp->setChecked(true);
}

// With neither button checked, Chosen keeps the value SetFormats was given. Cancel goes straight
// to reject and leaves Stored alone.
void TdlgPasteData::Accept() {
    if (rdoBmp->isChecked())
        Stored.Chosen = kBitmap;
    else if (rdoWmf->isChecked())
        Stored.Chosen = kMetafile;
    accept();
}
