/*
 * Keeps hold of the one start page through a pointer that empties itself when the page is deleted.
 * Open uses it to decide between bringing back the living page and building a new one, and a
 * language change reaches the page only while it lives.
 */
#include "mainwin/start_page/start_page_host.h"

#include "foundation/program/language_table.h"
#include "mainwin/start_page/frm_start.h"

#include <QMdiArea>
#include <QMdiSubWindow>

std::string StartPageFolder(const std::string& programFolder, int languageId) {
    return programFolder + "/pages/" + GetLanguageCode(languageId);
}

TDStartPageHost::TDStartPageHost(QMdiArea* area, std::function<std::string()> startFolder)
    : area_(area), startFolder_(std::move(startFolder)) {}

TfrmStart* TDStartPageHost::Open() {
    if (page_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(page_->parentWidget())) {
            sub->show();
            area_->setActiveSubWindow(sub);
        }
        page_->UpdateLanguage();
        return page_;
    }
    auto* page = new TfrmStart(nullptr, startFolder_);
    page_ = page;
    QMdiSubWindow* sub = area_->addSubWindow(page);
    // Closing would otherwise just hide the subwindow; deleting it takes the page along.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    area_->setActiveSubWindow(sub);
    return page;
}

TfrmStart* TDStartPageHost::Current() const {
    return page_.data();
}

void TDStartPageHost::UpdateLanguage() {
    if (page_)
        page_->UpdateLanguage();
}
