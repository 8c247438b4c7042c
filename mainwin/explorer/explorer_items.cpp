/*
 * Fills in the tree nodes and list items of the explorer, keeping in item data what the picture
 * and text alone do not tell. Text is stored twice, as shown and as accepted, so an edit on screen
 * can be compared with the last accepted name.
 */
#include "mainwin/explorer/explorer_items.h"

#include "mainwin/explorer/explorer_icons.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "foundation/program/document_extensions.h"

#include <QListWidgetItem>
#include <QTreeWidgetItem>

#include <filesystem>

void SetExplorerNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
    node->setData(0, kExplorerImageRole, image);
    node->setData(0, kExplorerSelectedImageRole, selectedImage);
    node->setIcon(0, ExplorerIcon(image));
}

void SetExplorerNodeText(QTreeWidgetItem* node, const QString& text) {
    node->setText(0, text);
    node->setData(0, kExplorerAcceptedTextRole, text);
}

void SetExplorerRootPath(QTreeWidgetItem* root, const std::string& path) {
    const QString whole = QString::fromStdString(path);
    // Trailing slashes go first, as filename() of "/a/lib/" would be empty: that path shows "lib",
    // while "/" has no name and shows whole.
    const std::string name = std::filesystem::path(ExplorerRootPath(path)).filename().string();
    SetExplorerNodeText(root, name.empty() ? whole : QString::fromStdString(name));
    root->setData(0, kExplorerRootPathRole, whole);
    root->setToolTip(0, whole);
}

void DeleteExplorerNodeChildren(QTreeWidgetItem* node) {
    // takeChildren() detaches the children first, so deleting them cannot disturb the list being
    // walked.
    for (QTreeWidgetItem* child : node->takeChildren())
        delete child;
}

void SetExplorerFileName(QListWidgetItem* item, const QString& name) {
    item->setText(name);
    item->setData(kExplorerAcceptedTextRole, name);
    const int image =
        GetExplorerImageIndex(std::filesystem::path(name.toStdString()).extension().string());
    item->setData(kExplorerImageRole, image);
    item->setIcon(ExplorerIcon(image));
}
