#pragma once

// The start page: a multiple-document child window that shows the program's own pages (local
// HTML files of the current language) in a text browser, with the address of each navigation in
// its status bar. Links to other local pages are followed in the window; http and https links
// are handed to the desktop's web browser; links of any other scheme go nowhere.

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QStatusBar;
class QTextBrowser;
class QUrl;

// Where a link of the start page leads.
enum class TDStartPageLink {
    Page,    // a local page, shown in the window
    Desktop, // a web address, opened by the desktop
    Refused, // anything else: not followed
};
// Relative links and local files are pages; http and https addresses (compared ASCII
// case-blind, as schemes are) go to the desktop.
TDStartPageLink ClassifyStartPageLink(const QUrl& url);

class TfrmStart : public QWidget {
public:
    // startFolder answers the folder of the current language's pages (asked at each
    // UpdateLanguage).
    TfrmStart(QWidget* parent, std::function<std::string()> startFolder);
    ~TfrmStart() override;
    TfrmStart(const TfrmStart&) = delete;
    TfrmStart& operator=(const TfrmStart&) = delete;

    // The caption from the language table, the start folder asked again, and the index page of
    // that folder shown (an empty page without a folder).
    void UpdateLanguage();
    const std::string& GetStartFolder() const { return startFolder_; }

    QTextBrowser* Browser;
    QStatusBar* StatusBar1;

private:
    // Every navigation: its address into the status bar, then where it leads; a reload loads a
    // page again that is already shown.
    void BrowserBeforeNavigate(const QUrl& url, bool reload = false);

    std::function<std::string()> startFolderOf_;
    std::string startFolder_;
    QLabel* statusPanel_;
};
