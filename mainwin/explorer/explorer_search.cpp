// The explorer's file search: the search dialog fills the search page with the documents
// below a folder whose texts hold what the user looks for.

#include "mainwin/explorer/document_meta.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_documents.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "dialogs/forms/dlg_file_search.h"
#include "foundation/program/document_extensions.h"

#include <QLocale>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The wanted text and the texts of a document both pass through here before they are compared, so
// a search ignores case and outer blanks: " Pump " and "PUMP" come out the same.
QString SearchForm(const QString& text) {
    return QLocale().toUpper(text).trimmed();
}

} // namespace

void TDExplorer::popPrjSearchClick() {
    SearchFiles(SideOfSender());
}

// From a tree, the selected node sets the folder and whether subfolders are left out (1 for the
// library, 0 otherwise), and without a node nothing opens. From the search page itself, the values
// kept in search_ by the last search are used again.
void TDExplorer::SearchFiles(Side side) {
    if (side != Side::Search) {
        QTreeWidgetItem* node = TreeOf(side)->currentItem();
        if (!node)
            return;
        search_.noSubFolders = side == Side::Library ? 1 : 0;
        search_.where = QString::fromStdString(GetNodePath(node));
    }
    TdlgFileSearch dialog(window());
    dialog.SetHelp(host_.help);
    dialog.OnSearchStart = [this](TdlgFileSearch&) { ShowSearchTab(); };
    dialog.OnFileFound = [this](TdlgFileSearch&, const QString& relativePath, const QString& what) {
        AddSearchHit(relativePath, what);
    };
    TDDlgFileSearch record{search_.noSubFolders, search_.what, search_.where};
    dialog.SetData(record);
    dialog.ShowModal();
    dialog.GetData(record);
    search_.what = record.What;
    search_.where = record.Where;
    // An empty list leaves nothing to show, so the project page comes to the front before the
    // search tab is hidden. A cancelled dialog leaves earlier hits and their tab alone, because
    // only a started search clears the list.
    if (lstSea->count() == 0) {
        setCurrentWidget(tabPrj);
        setTabVisible(indexOf(tabSea), false);
    }
}

void TDExplorer::ShowSearchTab() {
    setTabVisible(indexOf(tabSea), true);
    setCurrentWidget(tabSea);
    lstSea->clear();
}

// Runs for each file the dialog reports, while the dialog is still open. Files of a kind without
// texts and files that cannot be read are dropped silently.
void TDExplorer::AddSearchHit(const QString& relativeName, const QString& what) {
    const std::string name = relativeName.toStdString();
    const int kind = ExplorerDocumentKind(name);
    if (!HasExplorerMetaTexts(kind))
        return;
    TDMetaRecord record;
    int code = kDocumentOk;
    if (!ReadExplorerDocumentMeta(JoinExplorerPath(search_.where.toStdString(), name), &record,
                                  nullptr, nullptr, &code, ReadingDefaults()))
        return;
    const QString wanted = SearchForm(what);
    // With nothing typed, each readable document of a fitting kind becomes a hit.
    if (!wanted.isEmpty()) {
        // Markings and drawings match by any of their seven texts, the other kinds only by
        // their description.
        const char* candidates[] = {record.Description,    record.CustomerName, record.OrderNumber,
                                    record.CustomerNumber, record.PlantNumber,  record.Creator,
                                    record.Auditor};
        // Kinds 1 and 6 compare all seven candidates, the others just the first, so the
        // description must stay at the head of the array.
        const int count = kind == 1 || kind == 6 ? 7 : 1;
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = SearchForm(QString::fromStdU16String(ExplorerMetaText(candidates[i])))
                        .contains(wanted);
        if (!found)
            return;
    }
    auto* item = new QListWidgetItem(relativeName);
    const int image = GetExplorerImageIndex(fs::path(name).extension().string());
    item->setData(kExplorerImageRole, image);
    lstSea->addItem(item);
}
