#pragma once

// The main window's side of the start page: at most one start page at a time in the main
// window's multiple-document area. Opening it again shows the same window and loads its index
// page afresh; once it is closed the next opening makes a new one.

#include <QPointer>

#include <functional>
#include <string>

class QMdiArea;
class TfrmStart;

// The pages of a language: <program folder>/pages/<language code>.
std::string StartPageFolder(const std::string& programFolder, int languageId);

class TDStartPageHost {
public:
    // startFolder answers the folder of the current language's pages.
    TDStartPageHost(QMdiArea* area, std::function<std::string()> startFolder);

    // The Help menu's start page command.
    TfrmStart* Open();
    // The open start page, null when there is none.
    TfrmStart* Current() const;
    // A new language: the open start page takes its caption and its index page.
    void UpdateLanguage();

private:
    QMdiArea* area_;
    std::function<std::string()> startFolder_;
    // Cleared when the page is deleted, which its closing does.
    QPointer<TfrmStart> page_;
};
