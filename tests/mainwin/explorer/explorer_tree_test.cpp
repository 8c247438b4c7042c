// The explorer's trees and lists: filling, images, folder commands, pop-up menus, double clicks
// and drags, through the explorer's controls.

#include "explorer_test_support.h"

#include "dialogs/conventions/file_dialogs.h"
#include "foundation/program/preferences.h"
#include "mainwin/explorer/editor_drop_target.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace explorer_test {
namespace {

using ExplorerTrees = ExplorerTest;

// Files and folders are made before Open, because Open sets the roots and that fills the trees and
// lists from the disk. What is written later shows up once its folder is selected or refreshed.
TEST_F(ExplorerTrees, ListsFilesWithTheImagesOfTheirKindsAndFoldersByExactName) {
    // The expected image per extension. "b.LQCX" expects the same 7 as "a.lqc", so neither the
    // case of the extension nor the "x" of the XML form changes the kind. An unknown extension and
    // a name without one both expect 0.
    const struct {
        const char* name;
        int image;
    } files[] = {{"a.lqc", 7},  {"b.LQCX", 7}, {"c.lqs", 8},  {"d.lqfx", 9}, {"e.lqt", 10},
                 {"f.lqm", 11}, {"g.lqd", 16}, {"h.lqi", 17}, {"i.txt", 0},  {"j", 0}};
    for (const auto& file : files)
        WriteAll(Prj() + "/" + file.name, "x");
    // Names are case-sensitive: two folders that differ in case are two nodes.
    fs::create_directory(Prj() + "/Sub");
    // On a file system that ignores case this call would find "Sub" and create nothing, so the
    // root would show two nodes instead of three.
    fs::create_directory(Prj() + "/sub");
    fs::create_directory(Prj() + "/other");
    // A link to a folder is never entered; a link to a file lists as the file.
    fs::create_directory_symlink(Prj() + "/other", Prj() + "/linked");
    // This link adds one row to the list, which is the "+ 1" in the count below.
    fs::create_symlink(Prj() + "/a.lqc", Prj() + "/k.lqc");
    Open();

    QTreeWidgetItem* root = explorer->PrjRoot();
    // The order is by character code, with upper case first: "Sub", "other", "sub". "linked" is
    // absent because a link to a folder gets no node at all.
    EXPECT_EQ(Children(root), (QStringList{"Sub", "other", "sub"}));
    for (int i = 0; i < root->childCount(); ++i) {
        EXPECT_EQ(root->child(i)->data(0, kExplorerImageRole).toInt(), kImageFolder);
        EXPECT_EQ(root->child(i)->data(0, kExplorerSelectedImageRole).toInt(),
                  kImageFolderSelected);
    }
    EXPECT_EQ(root->data(0, kExplorerImageRole).toInt(), kImageProjectRoot);
    EXPECT_EQ(explorer->SysLibRoot()->data(0, kExplorerImageRole).toInt(), kImageSystemLibraryRoot);
    EXPECT_EQ(explorer->UsrLibRoot()->data(0, kExplorerImageRole).toInt(), kImageUserLibraryRoot);
    // Ten files of the table and the link "k.lqc" make 11. The folders are nodes of the tree and
    // take no row here.
    ASSERT_EQ(explorer->lstPrjFiles->count(), int(std::size(files)) + 1);
    for (const auto& file : files) {
        QListWidgetItem* item = Item(explorer->lstPrjFiles, file.name);
        ASSERT_NE(item, nullptr) << file.name;
        EXPECT_EQ(item->data(kExplorerImageRole).toInt(), file.image) << file.name;
    }
    EXPECT_NE(Item(explorer->lstPrjFiles, "k.lqc"), nullptr);
    // Filling the list leaves its first row current, so the commands for files have an item to
    // work on at once.
    EXPECT_EQ(explorer->lstPrjFiles->currentRow(), 0);

    // Choosing a folder lists its files and shows its path.
    WriteAll(Prj() + "/sub/low.lqc", "x");
    // "low.lqc" was written after Open and is still expected, so a folder's files are read when
    // the folder is selected and not once at the start.
    explorer->trePrj->setCurrentItem(Child(root, "sub"));
    EXPECT_EQ(Items(explorer->lstPrjFiles), (QStringList{"low.lqc"}));
    EXPECT_EQ(status.toStdString(), Prj() + "/sub");
    // "Sub" is empty on the disk. If the two names were mixed up anywhere on the way to the path,
    // "low.lqc" would still be listed here.
    explorer->trePrj->setCurrentItem(Child(root, "Sub"));
    EXPECT_TRUE(Items(explorer->lstPrjFiles).isEmpty());
}

// The application's style, counting what it is asked for icons; the style before comes back.
class CountingStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override {
        // The count goes up on a const call, which is why the field is mutable. The icon itself
        // comes unchanged from the base style, so the nodes look as they would without the
        // counting.
        ++asked;
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
    mutable int asked = 0;
};

TEST_F(ExplorerTrees, EachKindsIconIsTakenFromTheStyleOnceForAllItsNodes) {
    // The name is kept instead of the style object, because setStyle deletes the style it
    // replaces. At the end a new style is created from the name.
    const QString previous = QApplication::style()->name();
    auto* style = new CountingStyle;
    QApplication::setStyle(style); // the application owns it
    for (int i = 0; i < 40; ++i) {
        fs::create_directory(Prj() + "/folder" + std::to_string(i));
        WriteAll(Prj() + "/file" + std::to_string(i) + ".lqc", "x");
        WriteAll(Prj() + "/note" + std::to_string(i) + ".txt", "x");
    }
    // The counting style has to be in place before the explorer is made, or the icons taken while
    // it is first filled would not be counted.
    Open();
    // 40 folders and 80 files give 120 nodes besides the roots, so one ask per node would go far
    // beyond the limit of 8 below.
    ASSERT_EQ(explorer->PrjRoot()->childCount(), 40);
    ASSERT_EQ(explorer->lstPrjFiles->count(), 80);
    // The second fill goes into the same count. Icons asked for again on a refresh would therefore
    // show up as well.
    explorer->RefreshExplorer();
    // Roots, folder, marking and other files: a handful of kinds, not one ask a node.
    EXPECT_LE(style->asked, 8);
    EXPECT_FALSE(explorer->PrjRoot()->child(0)->icon(0).isNull());
    // This deletes the counting style, so the pointer to it must not be used after this line.
    QApplication::setStyle(QStyleFactory::create(previous));
}

// A folder can be found gone in two ways. Filling its parent again drops the node, while
// refreshing the node itself keeps it, marked with the images for a missing folder. Both are
// tried, with the folder made anew in between.
TEST_F(ExplorerTrees, AFolderThatDisappearedIsMarkedAndLosesItsChildren) {
    fs::create_directories(Prj() + "/gone/inner");
    WriteAll(Prj() + "/top.lqc", "x");
    Open();
    QTreeWidgetItem* gone = Child(explorer->PrjRoot(), "gone");
    ASSERT_NE(gone, nullptr);
    // Selecting the node fills it, so "inner" is in the tree before the folder is removed from the
    // disk.
    explorer->trePrj->setCurrentItem(gone);
    ASSERT_EQ(Children(gone), (QStringList{"inner"}));
    WriteAll(Prj() + "/gone/file.lqc", "x");
    fs::remove_all(Prj() + "/gone");

    // Selecting the root fills it again. The node behind "gone" leaves the tree here, so the
    // pointer is stale until it is looked up again below.
    explorer->trePrj->setCurrentItem(explorer->PrjRoot());
    // The root no longer shows the missing folder once it is filled again.
    EXPECT_TRUE(Children(explorer->PrjRoot()).isEmpty());

    fs::create_directories(Prj() + "/gone/inner");
    // The folder made again on the disk has no node until the tree is refreshed.
    explorer->RefreshExplorer();
    gone = Child(explorer->PrjRoot(), "gone");
    ASSERT_NE(gone, nullptr);
    explorer->trePrj->setCurrentItem(gone);
    fs::remove_all(Prj() + "/gone");
    QMenu* menu = PopupOf(explorer->trePrj);
    ASSERT_NE(menu, nullptr);
    // The refresh runs on the current node, whose folder was removed just before. Its parent is
    // not filled again, so the node survives and can be checked.
    explorer->popPrjRefresh->trigger();
    CloseMenu(menu);
    EXPECT_EQ(gone->data(0, kExplorerImageRole).toInt(), kImageMissingFolder);
    EXPECT_EQ(gone->data(0, kExplorerSelectedImageRole).toInt(), kImageMissingFolderSelected);
    EXPECT_EQ(gone->childCount(), 0);
    // The root still holds "top.lqc", so an empty list shows that it belongs to the vanished
    // folder and has not fallen back to the root.
    EXPECT_EQ(explorer->lstPrjFiles->count(), 0);
    // A folder that vanished is shown by its image alone, without a message box.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ExplorerTrees, ANewFolderTakesTheFirstFreeNumberedName) {
    // The base name comes from the program's texts, so the test holds in whatever language they
    // are.
    const std::string base = Utf8(GetUiText("IDS_NEWNAME_PROJECT"));
    // The plain name and (1) to (3) are taken by folders and (4) by a file below, so the first
    // free name is the one with (5).
    for (const std::string& taken : {base, base + "(1)", base + "(2)", base + "(3)"})
        fs::create_directory(Prj() + "/" + taken);
    // A file of the next name does not count as a folder, but the name is not free either.
    WriteAll(Prj() + "/" + base + "(4)", "x");
    Open();
    QMenu* menu = PopupOf(explorer->trePrj);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(explorer->popPrjNew->isEnabled());
    explorer->popPrjNew->trigger();
    CloseMenu(menu);
    EXPECT_TRUE(fs::is_directory(Prj() + "/" + base + "(5)"));
    QTreeWidgetItem* added = Child(explorer->PrjRoot(), QString::fromStdString(base + "(5)"));
    ASSERT_NE(added, nullptr);
    // The new folder becomes the current node, which lets the user type its name straight away.
    EXPECT_EQ(explorer->trePrj->currentItem(), added);
    EXPECT_EQ(added->data(0, kExplorerImageRole).toInt(), kImageFolder);
    // Its name is open for editing.
    EXPECT_NE(explorer->trePrj->viewport()->findChild<QLineEdit*>(), nullptr);
}

// A refused name must leave both the node's text and the folder on the disk as they were. The
// cases run from names refused before the disk is touched, over one the system refuses, to one
// that is accepted.
TEST_F(ExplorerTrees, RenamingAFolderChecksTheNameAndNeverReplacesAnotherFolder) {
    fs::create_directory(Prj() + "/old");
    fs::create_directory(Prj() + "/taken");
    WriteAll(Prj() + "/old/in.lqc", "kept");
    Open();
    QTreeWidgetItem* node = Child(explorer->PrjRoot(), "old");
    ASSERT_NE(node, nullptr);

    // A forbidden character gives a beep and a message. An empty or blank name counts as giving up
    // the edit, so the old name comes back silently.
    const struct {
        const char* typed;
        bool beep;
        const char* message;
    } refused[] = {{"a:b", true, "IDS_PrjNameFalsch"},
                   {"a\\b", true, "IDS_PrjNameFalsch"},
                   {"", false, nullptr},
                   {"   ", false, nullptr}};
    for (const auto& edit : refused) {
        // Both the beeps and the messages add up over the test, so they are reset for each row and
        // the counts below belong to one edit.
        beeps = 0;
        messages.shown.clear();
        EditInPlace(explorer->trePrj, node, edit.typed);
        EXPECT_EQ(node->text(0), "old") << edit.typed;
        EXPECT_EQ(beeps, edit.beep ? 1 : 0) << edit.typed;
        if (edit.message) {
            ASSERT_EQ(messages.shown.size(), 1u) << edit.typed;
            EXPECT_EQ(Utf8(messages.shown[0].text), Text(edit.message));
            EXPECT_EQ(messages.shown[0].type, MB_OK | MB_ICONINFORMATION);
        } else {
            EXPECT_TRUE(messages.shown.empty()) << edit.typed;
        }
        EXPECT_TRUE(fs::exists(Prj() + "/old/in.lqc"));
    }

    // An existing (empty) folder of the new name is never replaced: the system's error shows.
    messages.shown.clear();
    // A plain POSIX rename would succeed here, since it silently replaces an empty folder. The
    // target is left empty so that the test catches exactly this.
    EditInPlace(explorer->trePrj, node, "taken");
    EXPECT_EQ(node->text(0), "old");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(EEXIST));
    EXPECT_TRUE(fs::exists(Prj() + "/old/in.lqc"));
    EXPECT_TRUE(fs::is_directory(Prj() + "/taken"));

    messages.shown.clear();
    // Spaces around the typed name are cut off, so the folder is called "new" both in the tree and
    // on the disk, and its content moves along.
    EditInPlace(explorer->trePrj, node, "  new  ");
    EXPECT_EQ(node->text(0), "new");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadAll(Prj() + "/new/in.lqc"), "kept");
    EXPECT_FALSE(fs::exists(Prj() + "/old"));
}

TEST_F(ExplorerTrees, EditingARootChangesTheFolderOnlyToAnExistingOne) {
    // A sibling of the project folder. The path keeps its ".." because the checks below compare it
    // as it was typed.
    const std::string other = Prj() + "/../elsewhere";
    fs::create_directory(other);
    WriteAll(other + "/there.lqc", "x");
    Open();
    QTreeWidgetItem* root = explorer->PrjRoot();
    // A folder that does not exist is refused without a message. The root keeps its path, and the
    // stored setting stays empty because nothing is written for a refused edit.
    EditInPlace(explorer->trePrj, root, QString::fromStdString(Prj() + "/missing"));
    EXPECT_EQ(root->text(0), "prj");
    EXPECT_EQ(explorer->GetNodePath(root), Prj());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadPrefWorkDir(), "");

    // The slash at the end is typed on purpose. The node's path loses it, so that names can be
    // appended with one slash, while the setting keeps the text as typed.
    EditInPlace(explorer->trePrj, root, QString::fromStdString(other + "/"));
    EXPECT_EQ(explorer->GetNodePath(root), other);
    EXPECT_EQ(ReadPrefWorkDir(), other + "/");
    EXPECT_EQ(Items(explorer->lstPrjFiles), (QStringList{"there.lqc"}));

    explorer->treLib->setCurrentItem(explorer->UsrLibRoot());
    EditInPlace(explorer->treLib, explorer->UsrLibRoot(), QString::fromStdString(other));
    EXPECT_EQ(ReadPrefUsrTemplateDir(), other);
    // The two library roots have settings of their own, and changing the user's must not write the
    // system's.
    EXPECT_EQ(ReadPrefSysTemplateDir(), "");
    EXPECT_EQ(Items(explorer->lstLibFiles), (QStringList{"there.lqc"}));
}

// A root shows its folder's name, with the whole path as its tip; its edit (F2) starts from the
// whole path.
TEST_F(ExplorerTrees, ARootShowsItsFoldersNameAndThePathAsItsTip) {
    Open();
    const struct {
        QTreeWidget* tree;
        QTreeWidgetItem* root;
        std::string path;
        const char* name;
    } roots[] = {{explorer->trePrj, explorer->PrjRoot(), Prj(), "prj"},
                 {explorer->treLib, explorer->SysLibRoot(), Sys(), "sys"},
                 {explorer->treLib, explorer->UsrLibRoot(), Usr(), "usr"}};
    for (const auto& r : roots) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.root->text(0), r.name);
        EXPECT_EQ(r.root->toolTip(0).toStdString(), r.path);
        // F2 edits the current item, so the root has to be made current first.
        r.tree->setCurrentItem(r.root);
        r.tree->setFocus();
        QTest::keyClick(r.tree, Qt::Key_F2);
        auto* editor = r.tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The editor holds the whole path although the node shows just the name, for example
        // "prj". Otherwise the user would have to type the full path to change a part of it.
        EXPECT_EQ(editor->text().toStdString(), r.path);
        // Escape gives up the edit. The node must then show the short name again and not the path
        // that stood in the editor.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Deletes the closed editor now. The two library roots share one tree, so an editor left
        // over from the system root could be found in place of the user root's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(r.root->text(0), r.name);
    }
    // Giving up an edit stores nothing.
    EXPECT_EQ(ReadPrefWorkDir(), "");
}

TEST_F(ExplorerTrees, OnlyAnEmptyFolderIsDeletedAndNeverARoot) {
    fs::create_directory(Prj() + "/full");
    WriteAll(Prj() + "/full/in.lqc", "x");
    fs::create_directory(Prj() + "/empty");
    Open();
    explorer->trePrj->setCurrentItem(Child(explorer->PrjRoot(), "full"));
    QMenu* menu = PopupOf(explorer->trePrj);
    ASSERT_NE(menu, nullptr);
    // The command is offered for a folder with content too. It is the system that refuses, and its
    // ENOTEMPTY text is what the user sees.
    EXPECT_TRUE(explorer->popPrjDelete->isEnabled());
    explorer->popPrjDelete->trigger();
    CloseMenu(menu);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(ENOTEMPTY));
    EXPECT_NE(Child(explorer->PrjRoot(), "full"), nullptr);
    EXPECT_TRUE(fs::exists(Prj() + "/full/in.lqc"));

    messages.shown.clear();
    explorer->trePrj->setCurrentItem(Child(explorer->PrjRoot(), "empty"));
    // An empty folder goes without a question or a message, both from the disk and from the tree.
    explorer->popPrjDelete->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Child(explorer->PrjRoot(), "empty"), nullptr);
    EXPECT_FALSE(fs::exists(Prj() + "/empty"));

    explorer->trePrj->setCurrentItem(explorer->PrjRoot());
    menu = PopupOf(explorer->trePrj);
    EXPECT_FALSE(explorer->popPrjDelete->isEnabled());
    EXPECT_TRUE(explorer->popPrjChangeWorkSpace->isEnabled());
    CloseMenu(menu);
    // Triggering a disabled action does nothing, so the project folder must still be there
    // afterwards.
    explorer->popPrjDelete->trigger();
    EXPECT_TRUE(fs::is_directory(Prj()));
}

TEST_F(ExplorerTrees, TheFilesMenuOffersWhatTheKindAllows) {
    for (const char* name : {"m.lqc", "s.lqs", "f.lqf", "t.lqt", "r.lqm", "d.lqd", "o.txt"}) {
        WriteAll(Prj() + "/" + name, "x");
        WriteAll(Sys() + "/" + name, "x");
    }
    Open();
    // One row per kind: whether the four commands that depend on the kind are enabled, then the
    // text keys for the captions of the first two. Both captions change with the kind.
    struct Expected {
        const char* file;
        bool open, newDoc, insertStencil, properties;
        const char* openCaption;
        const char* newDocCaption;
    };
    // A template (.lqt) can only start a new document, while a frame (.lqf) can also be opened.
    // For a macro (.lqm) the command for a new document runs the macro and is named accordingly.
    const Expected project[] = {
        {"m.lqc", true, false, false, true, "IDS_MAIN_popOpen", "IDS_MAIN_popNewDoc"},
        {"s.lqs", true, false, true, true, "IDS_MAIN_popOpenStencil", "IDS_MAIN_popNewDoc"},
        {"f.lqf", true, true, false, true, "IDS_MAIN_popOpenFrame", "IDS_MAIN_popNewDoc"},
        {"t.lqt", false, true, false, true, "IDS_MAIN_popOpen", "IDS_MAIN_popNewDoc"},
        {"r.lqm", false, true, false, false, "IDS_MAIN_popOpen", "IDS_MAIN_popRunMacro"},
        {"d.lqd", true, false, false, true, "IDS_MAIN_popOpen", "IDS_MAIN_popNewDoc"},
        {"o.txt", false, false, false, false, "IDS_MAIN_popOpen", "IDS_MAIN_popNewDoc"},
    };
    // With a marking active, the insert command depends on the file's kind alone, so the "s.lqs"
    // row can expect true.
    activeKind = TDExplorerWindowKind::Marking;
    for (const Expected& row : project) {
        // PopupOf sends its click to the same point, (5, 5), whatever the row. The menu must
        // therefore go by the current item and not by what lies under the pointer.
        SelectFile(explorer->lstPrjFiles, row.file);
        QMenu* menu = PopupOf(explorer->lstPrjFiles);
        ASSERT_EQ(menu, explorer->popPrjFiles);
        EXPECT_EQ(explorer->popPrjFilesOpen->isEnabled(), row.open) << row.file;
        EXPECT_EQ(explorer->popPrjFilesNewDoc->isEnabled(), row.newDoc) << row.file;
        EXPECT_EQ(explorer->popPrjFilesInsStencil->isEnabled(), row.insertStencil) << row.file;
        EXPECT_EQ(explorer->popPrjFilesProp->isEnabled(), row.properties) << row.file;
        EXPECT_EQ(explorer->popPrjFilesOpen->text(), GetUiTextQ(row.openCaption)) << row.file;
        EXPECT_EQ(explorer->popPrjFilesNewDoc->text(), GetUiTextQ(row.newDocCaption)) << row.file;
        for (QAction* item : {explorer->popPrjFilesRename, explorer->popPrjFilesDelete,
                              explorer->popPrjFilesCut, explorer->popPrjFilesCopy})
            EXPECT_TRUE(item->isEnabled()) << row.file;
        // Nothing was cut or copied in this test, so there is nothing to paste.
        EXPECT_FALSE(explorer->popPrjFilesPaste->isEnabled());
        CloseMenu(menu);
    }
    // A drawing in the library list offers neither open nor properties.
    explorer->treLib->setCurrentItem(explorer->SysLibRoot());
    SelectFile(explorer->lstLibFiles, "d.lqd");
    QMenu* menu = PopupOf(explorer->lstLibFiles);
    ASSERT_EQ(menu, explorer->popLibFiles);
    EXPECT_FALSE(explorer->popLibFilesOpen->isEnabled());
    EXPECT_FALSE(explorer->popLibFilesProp->isEnabled());
    CloseMenu(menu);

    // Inserting a stencil needs an active marking or strip window.
    for (const auto& [kind, enabled] : {std::pair{TDExplorerWindowKind::None, false},
                                        {TDExplorerWindowKind::Other, false},
                                        {TDExplorerWindowKind::Strip, true},
                                        {TDExplorerWindowKind::Marking, true}}) {
        // The explorer asks for the window kind through the host's callback, so a change made
        // after Open counts from the next pop-up on.
        activeKind = kind;
        SelectFile(explorer->lstLibFiles, "s.lqs");
        menu = PopupOf(explorer->lstLibFiles);
        EXPECT_EQ(explorer->popLibFilesInsertStencil->isEnabled(), enabled);
        // Inserting stays the menu's default action even while it is disabled.
        EXPECT_EQ(explorer->popLibFiles->defaultAction(), explorer->popLibFilesInsertStencil);
        CloseMenu(menu);
    }
    // This relies on the last round of the loop, which left a marking active, the command enabled
    // and "s.lqs" selected. With another kind last, the trigger would do nothing.
    explorer->popLibFilesInsertStencil->trigger();
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0], std::pair(Sys() + "/s.lqs", kInsertStencilFromCommand));
}

TEST_F(ExplorerTrees, ADoubleClickActsOnTheFileByItsKind) {
    for (const char* name : {"m.lqcx", "s.lqsx", "f.lqfx", "t.lqtx", "d.lqdx", "o.txt"})
        WriteAll(Prj() + "/" + name, "x");
    Open();
    // The clicks go to the viewport, in whose coordinates visualItemRect gives the item's place.
    // An ASSERT in here ends the lambda and not the test.
    auto doubleClick = [this](const char* name) {
        QListWidgetItem* item = Item(explorer->lstPrjFiles, name);
        ASSERT_NE(item, nullptr);
        const QPoint at = explorer->lstPrjFiles->visualItemRect(item).center();
        // A click, then the second press of the double click on the same item.
        QTest::mouseClick(explorer->lstPrjFiles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(explorer->lstPrjFiles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    doubleClick("m.lqcx");
    doubleClick("d.lqdx");
    doubleClick("o.txt");
    // "o.txt" is handed to the main window as well, although the pop-up menu does not offer to
    // open a file of that kind.
    EXPECT_EQ(opened,
              (std::vector<std::string>{Prj() + "/m.lqcx", Prj() + "/d.lqdx", Prj() + "/o.txt"}));
    // A double click on a frame starts a new document from it. Opening the frame itself is left to
    // the menu.
    doubleClick("f.lqfx");
    doubleClick("t.lqtx");
    EXPECT_EQ(created, (std::vector<std::string>{Prj() + "/f.lqfx", Prj() + "/t.lqtx"}));
    // A stencil goes into the active window; without one it beeps.
    doubleClick("s.lqsx");
    EXPECT_TRUE(inserted.empty());
    EXPECT_EQ(beeps, 1);
    activeKind = TDExplorerWindowKind::Marking;
    doubleClick("s.lqsx");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0], std::pair(Prj() + "/s.lqsx", kInsertStencilFromCommand));
}

// The first three targets must change nothing and ask nothing: the folder itself, a folder inside
// it, which would make the path contain itself, and its parent, where it already is.
TEST_F(ExplorerTrees, AFolderDraggedOntoItselfOrBelowItOrItsParentStays) {
    fs::create_directories(Prj() + "/a/inner");
    fs::create_directory(Prj() + "/b");
    Open();
    QTreeWidgetItem* root = explorer->PrjRoot();
    QTreeWidgetItem* a = Child(root, "a");
    // Selecting "a" fills it. Without this, "inner" would have no node to be found below.
    explorer->trePrj->setCurrentItem(a);
    QTreeWidgetItem* inner = Child(a, "inner");
    ASSERT_NE(inner, nullptr);
    // "inner" needs a place on the screen to be dropped on, and it has one only while its parent
    // is expanded.
    a->setExpanded(true);
    for (QTreeWidgetItem* target : {a, inner, root}) {
        explorer->trePrj->setCurrentItem(a);
        std::unique_ptr<QMimeData> data(DragOf(explorer->trePrj));
        ASSERT_NE(data, nullptr);
        // Whether the drop counts as accepted is left open. What matters is that no question
        // appears and the folder stays in place.
        DropOnto(explorer->trePrj, target, data.get());
        EXPECT_TRUE(messages.shown.empty()) << target->text(0).toStdString();
        EXPECT_TRUE(fs::is_directory(Prj() + "/a/inner"));
    }
    // Onto another folder it moves after the question.
    explorer->trePrj->setCurrentItem(a);
    std::unique_ptr<QMimeData> data(DragOf(explorer->trePrj));
    // The answer is set before the drop, because the question comes up while the drop event is
    // being handled.
    messages.answers = {IDYES};
    EXPECT_TRUE(DropOnto(explorer->trePrj, Child(root, "b"), data.get()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Utf8(messages.shown[0].text),
              Text("IDS_DocPrjVeschiebenJaNein", u"a", platform::Utf8ToWide(Prj() + "/b")));
    EXPECT_TRUE(fs::is_directory(Prj() + "/b/a/inner"));
    EXPECT_EQ(Children(root), (QStringList{"b"}));
    // After the move the target folder is the current node.
    EXPECT_EQ(explorer->trePrj->currentItem(), Child(root, "b"));
}

TEST_F(ExplorerTrees, AFileDraggedOntoAFolderMovesAfterTheQuestion) {
    // Two targets that differ only in case: a file that landed in the wrong one would be noticed
    // below.
    fs::create_directory(Prj() + "/Target");
    fs::create_directory(Prj() + "/target");
    WriteAll(Prj() + "/m.lqc", "body");
    WriteAll(Sys() + "/s.lqs", "stencil");
    Open();
    SelectFile(explorer->lstPrjFiles, "m.lqc");
    // The model makes a new data object for the caller to own, so the test holds it in a
    // unique_ptr and can drop the same data several times.
    std::unique_ptr<QMimeData> data(DragOf(explorer->lstPrjFiles));
    ASSERT_NE(data, nullptr);
    // Nothing from the project is dropped onto the library.
    EXPECT_FALSE(DropOnto(explorer->treLib, explorer->SysLibRoot(), data.get()));
    // Onto its own folder nothing happens.
    DropOnto(explorer->trePrj, explorer->PrjRoot(), data.get());
    EXPECT_TRUE(messages.shown.empty());
    // "No" keeps it.
    messages.answers = {IDNO};
    // The same data is used for both answers. Refusing must leave the file and the data fit for
    // the second try.
    DropOnto(explorer->trePrj, Child(explorer->PrjRoot(), "target"), data.get());
    EXPECT_TRUE(fs::exists(Prj() + "/m.lqc"));
    messages.answers = {IDYES};
    EXPECT_TRUE(DropOnto(explorer->trePrj, Child(explorer->PrjRoot(), "target"), data.get()));
    EXPECT_EQ(ReadAll(Prj() + "/target/m.lqc"), "body");
    EXPECT_FALSE(fs::exists(Prj() + "/Target/m.lqc"));
    EXPECT_FALSE(fs::exists(Prj() + "/m.lqc"));
    // "m.lqc" was the root's only file, so the list is empty once it has been taken out.
    EXPECT_TRUE(Items(explorer->lstPrjFiles).isEmpty());

    // A library file moves inside the library tree.
    explorer->treLib->setCurrentItem(explorer->SysLibRoot());
    SelectFile(explorer->lstLibFiles, "s.lqs");
    std::unique_ptr<QMimeData> library(DragOf(explorer->lstLibFiles));
    // The ban works in this direction too: library files are not dropped onto the project tree. No
    // answer is set, since no question is expected.
    EXPECT_FALSE(DropOnto(explorer->trePrj, explorer->PrjRoot(), library.get()));
    messages.answers = {IDYES};
    // The two library roots are in one tree, so a file may move from the system library to the
    // user's.
    EXPECT_TRUE(DropOnto(explorer->treLib, explorer->UsrLibRoot(), library.get()));
    EXPECT_EQ(ReadAll(Usr() + "/s.lqs"), "stencil");
}

TEST_F(ExplorerTrees, AFileDroppedOntoAnOccupiedNameReplacesNothing) {
    fs::create_directory(Prj() + "/target");
    WriteAll(Prj() + "/m.lqc", "moving");
    WriteAll(Prj() + "/target/m.lqc", "staying");
    Open();
    SelectFile(explorer->lstPrjFiles, "m.lqc");
    std::unique_ptr<QMimeData> data(DragOf(explorer->lstPrjFiles));
    messages.answers = {IDYES};
    DropOnto(explorer->trePrj, Child(explorer->PrjRoot(), "target"), data.get());
    // The first message is the question, answered with yes, and the second is the system's error.
    // The name is thus found taken after the user has agreed, and both files keep their content.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, FormatSystemError(EEXIST));
    EXPECT_EQ(ReadAll(Prj() + "/target/m.lqc"), "staying");
    EXPECT_EQ(ReadAll(Prj() + "/m.lqc"), "moving");
}

TEST_F(ExplorerTrees, EditorWindowsTakeStencilsDraggedFromTheExplorerAndNothingElse) {
    WriteAll(Prj() + "/s.lqs", "x");
    WriteAll(Prj() + "/f.lqf", "x");
    Open();
    QWidget control;
    control.resize(200, 200);
    std::vector<std::pair<std::string, QPoint>> drops;
    new TDEditorDropTarget(&control, explorer, [&drops](const std::string& path, const QPoint& at) {
        drops.emplace_back(path, at);
    });
    // Sends the drag to the control itself and drops only if the entering was accepted, as a real
    // drag would. False therefore means that the control refused the data.
    auto dragOver = [&control](QMimeData* data, const QPoint& at) {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &drop);
        return drop.isAccepted();
    };
    SelectFile(explorer->lstPrjFiles, "f.lqf");
    std::unique_ptr<QMimeData> frame(DragOf(explorer->lstPrjFiles));
    EXPECT_FALSE(explorer->IsStencilDrag(frame.get()));
    EXPECT_FALSE(dragOver(frame.get(), QPoint(10, 20)));
    SelectFile(explorer->lstPrjFiles, "s.lqs");
    // The drag data is taken from the current selection, so the stencil must be selected before
    // this line.
    std::unique_ptr<QMimeData> stencil(DragOf(explorer->lstPrjFiles));
    EXPECT_TRUE(explorer->IsStencilDrag(stencil.get()));
    EXPECT_TRUE(dragOver(stencil.get(), QPoint(30, 40)));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, Prj() + "/s.lqs");
    // The drop's position arrives unchanged, in the control's own coordinates.
    EXPECT_EQ(drops[0].second, QPoint(30, 40));
    // Data from outside the explorer are left to the control.
    QMimeData text;
    // The text equals a stencil's file name on purpose: a matching name alone must not make it a
    // drag from the explorer.
    text.setText("s.lqs");
    EXPECT_FALSE(explorer->IsStencilDrag(&text));
}

TEST_F(ExplorerTrees, TheProjectMenuFollowsTheProjectPageAndShowsItFirst) {
    fs::create_directory(Prj() + "/sub");
    WriteAll(Prj() + "/m.lqc", "x");
    int shown = 0;
    // Set before Open, since the explorer is made with the host.
    host_.showExplorer = [&shown] { ++shown; };
    Open();
    // The main window's project menu, as it makes it.
    QMenu menu;
    QAction* items[9];
    for (QAction*& item : items)
        item = menu.addAction("item");
    auto [newFolder, rename, remove, search, copyFile, pasteFile, deleteFile, renameFile,
          fileProperties] = items;
    // The menu comes first and then the nine actions in this fixed order. Swapping two of them
    // would tie a menu item to the wrong command.
    explorer->AttachProjectMenu({&menu, newFolder, rename, remove, search, copyFile, pasteFile,
                                 deleteFile, renameFile, fileProperties});

    explorer->setCurrentWidget(explorer->tabLib);
    // The items are enabled or disabled when the menu is about to show, so after a change of page
    // or selection it has to be opened again.
    menu.popup(QPoint(0, 0));
    // The library page is shown: only a new folder is offered.
    EXPECT_TRUE(newFolder->isEnabled());
    for (QAction* item :
         {rename, remove, search, copyFile, pasteFile, deleteFile, renameFile, fileProperties})
        EXPECT_FALSE(item->isEnabled());
    menu.close();

    explorer->setCurrentWidget(explorer->tabPrj);
    SelectFile(explorer->lstPrjFiles, "m.lqc");
    menu.popup(QPoint(0, 0));
    for (QAction* item : {rename, search, copyFile, deleteFile, renameFile, fileProperties})
        EXPECT_TRUE(item->isEnabled());
    // The root is never deleted; nothing is in the clipboard yet.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(pasteFile->isEnabled());
    menu.close();

    // A command of the menu shows the explorer and its project page before it runs.
    explorer->setCurrentWidget(explorer->tabLib);
    // The menu is not opened after the change of page, so the action is still enabled from the
    // last pop-up. Opening it on the library page would disable it, and the trigger would do
    // nothing.
    copyFile->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(explorer->currentWidget(), explorer->tabPrj);
    menu.popup(QPoint(0, 0));
    EXPECT_TRUE(pasteFile->isEnabled());
    menu.close();
    // Pasting goes into the folder selected in the tree. After a copy the original stays where it
    // was, so both files exist at the end.
    explorer->trePrj->setCurrentItem(Child(explorer->PrjRoot(), "sub"));
    pasteFile->trigger();
    EXPECT_TRUE(fs::exists(Prj() + "/sub/m.lqc"));
    EXPECT_TRUE(fs::exists(Prj() + "/m.lqc"));
}

TEST_F(ExplorerTrees, F5RefreshesTheListOfThePageShown) {
    Open();
    // Written after Open, so both lists are out of date until they are refreshed.
    WriteAll(Prj() + "/late.lqc", "x");
    WriteAll(Sys() + "/late.lqs", "x");
    explorer->activateWindow();
    // Shortcuts work only in the active window, so the key is not sent before the window has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(explorer));
    explorer->lstPrjFiles->setFocus();
    QTest::keyClick(explorer->lstPrjFiles, Qt::Key_F5);
    EXPECT_EQ(Items(explorer->lstPrjFiles), (QStringList{"late.lqc"}));
    // "late.lqs" is on the disk by now, but its page is hidden and so its list stays as it was.
    EXPECT_TRUE(Items(explorer->lstLibFiles).isEmpty());
    explorer->setCurrentWidget(explorer->tabLib);
    explorer->treLib->setFocus();
    QTest::keyClick(explorer->treLib, Qt::Key_F5);
    EXPECT_EQ(Items(explorer->lstLibFiles), (QStringList{"late.lqs"}));
}

TEST_F(ExplorerTrees, TheFolderDialogChangesTheWorkSpaceAndTheSelectedLibraryRoot) {
    const std::string chosen = Prj() + "/../chosen";
    fs::create_directory(chosen);
    WriteAll(chosen + "/c.lqc", "x");
    std::vector<FileDialogKind> asked;
    std::vector<std::vector<std::string>> roots;
    // Like the other callbacks of the host, this is set before Open makes the explorer.
    host_.rootsChanged = [&roots](const std::string& project, const std::string& system,
                                  const std::string& user) {
        roots.push_back({project, system, user});
    };
    // Answers in place of the folder dialog with the same folder for both requests and notes which
    // kind of dialog was asked for. It refers to locals of the test, so it must be taken out
    // before the test ends.
    SetFileDialogHook([&](const FileDialogRequest& request) -> std::optional<QString> {
        asked.push_back(request.kind);
        return QString::fromStdString(chosen);
    });
    Open();
    explorer->popPrjChangeWorkSpace->trigger();
    EXPECT_EQ(explorer->GetNodePath(explorer->PrjRoot()), chosen);
    EXPECT_EQ(ReadPrefWorkDir(), chosen);
    EXPECT_EQ(Items(explorer->lstPrjFiles), (QStringList{"c.lqc"}));

    // Only a library root takes a folder.
    explorer->treLib->setCurrentItem(explorer->UsrLibRoot());
    QMenu* menu = PopupOf(explorer->treLib);
    EXPECT_TRUE(explorer->popLibChangeDir->isEnabled());
    EXPECT_FALSE(explorer->popLibDelete->isEnabled());
    CloseMenu(menu);
    // The command works on the selected root. Just the user library moves, and the system library
    // keeps its folder and its empty setting.
    explorer->popLibChangeDir->trigger();
    EXPECT_EQ(explorer->GetNodePath(explorer->UsrLibRoot()), chosen);
    EXPECT_EQ(explorer->GetNodePath(explorer->SysLibRoot()), Sys());
    EXPECT_EQ(ReadPrefUsrTemplateDir(), chosen);
    EXPECT_EQ(ReadPrefSysTemplateDir(), "");
    EXPECT_EQ(asked, (std::vector<FileDialogKind>{FileDialogKind::Folder, FileDialogKind::Folder}));
    // The main window is told the roots after each change.
    ASSERT_EQ(roots.size(), 2u);
    // The second call carries all three roots: the project folder from the first change, the
    // untouched system library and the user library just chosen.
    EXPECT_EQ(roots[1], (std::vector<std::string>{chosen, Sys(), chosen}));
    SetFileDialogHook(nullptr);
}

} // namespace
} // namespace explorer_test
