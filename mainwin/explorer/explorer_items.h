#pragma once

// The nodes of the explorer's folder trees and the items of its file lists: their images and
// the text the user last saw accepted on them.

#include <QString>

#include <string>

class QListWidgetItem;
class QTreeWidgetItem;

// A node's image and selected image (integers of the explorer's image list) and its icon.
void SetExplorerNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
// A node's text, accepted.
void SetExplorerNodeText(QTreeWidgetItem* node, const QString& text);
// A root node's folder: the node shows the folder's name (the whole path for a folder without
// one, such as "/") and keeps the path, which is also its tip.
void SetExplorerRootPath(QTreeWidgetItem* root, const std::string& path);
// Removes and deletes every child of the node.
void DeleteExplorerNodeChildren(QTreeWidgetItem* node);
// A file item's name, accepted, with the image and icon of its extension.
void SetExplorerFileName(QListWidgetItem* item, const QString& name);
