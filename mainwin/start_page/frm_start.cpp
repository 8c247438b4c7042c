#include "mainwin/start_page/frm_start.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/form_tag_bits.h"

#include <QDesktopServices>
#include <QLabel>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TDStartPageLink ClassifyStartPageLink(const QUrl& url) {
    if (!url.isValid())
        return TDStartPageLink::Refused;
    // QUrl keeps schemes in lower case.
    const QString scheme = url.scheme();
    if (scheme.isEmpty() || scheme == QLatin1String("file"))
        return TDStartPageLink::Page;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return TDStartPageLink::Desktop;
    return TDStartPageLink::Refused;
}

TfrmStart::TfrmStart(QWidget* parent, std::function<std::string()> startFolder)
    : QWidget(parent), Browser(new QTextBrowser(this)), StatusBar1(new QStatusBar(this)),
      startFolderOf_(std::move(startFolder)), statusPanel_(new QLabel(StatusBar1)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("frmStart");
    Browser->setObjectName("Browser");
    StatusBar1->setObjectName("StatusBar1");
    // The browser never follows a link on its own: every navigation passes the check below.
    Browser->setOpenLinks(false);
    statusPanel_->setMinimumWidth(50);
    StatusBar1->addWidget(statusPanel_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Browser, 1);
    layout->addWidget(StatusBar1);
    connect(Browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { BrowserBeforeNavigate(Browser->source().resolved(url)); });
    SetFormTagBits(this, kFormAliveTagBit);
    UpdateLanguage();
}

TfrmStart::~TfrmStart() {
    ClearFormTagBits(this, kFormAliveTagBit);
}

void TfrmStart::UpdateLanguage() {
    setWindowTitle(GetUiTextQ("IDS_START_Title"));
    startFolder_ = startFolderOf_ ? startFolderOf_() : std::string();
    // Without pages for the language there is nothing to show.
    if (startFolder_.empty()) {
        Browser->clear();
        statusPanel_->clear();
        return;
    }
    BrowserBeforeNavigate(QUrl::fromLocalFile(QString::fromStdString(startFolder_ + "/index.htm")),
                          true);
}

void TfrmStart::BrowserBeforeNavigate(const QUrl& url, bool reload) {
    statusPanel_->setText(url.toDisplayString(QUrl::PreferLocalFile));
    switch (ClassifyStartPageLink(url)) {
    case TDStartPageLink::Page:
        // The browser loads a page only when it is another one than it shows; a missing page
        // shows as an empty one.
        if (reload && url == Browser->source())
            Browser->reload();
        else
            Browser->setSource(url);
        break;
    case TDStartPageLink::Desktop:
        QDesktopServices::openUrl(url);
        break;
    case TDStartPageLink::Refused:
        break;
    }
}
