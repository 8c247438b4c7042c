#pragma once

// What the explorer tests share: an explorer over a project folder and two library folders in
// the test's own temporary folder, with the settings store there too, a host that records what
// the explorer hands to the main window, the message boxes answered in place of the user, the
// beeps counted, and the program's documents written in either form.

#include "../../dialogs/dialog_test_support.h"
#include "temp_folder.h"

#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_views.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/page_format.h"
#include "platform/input/system_beep.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"
#include "vector/model/vec_document.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace explorer_test {

namespace fs = std::filesystem;

inline int beeps = 0;
inline void CountBeep(uint32_t) {
    ++beeps;
}

// A message as the program shows it, in UTF-8.
template <typename... Args> std::string Text(const char* key, const Args&... args) {
    return Utf8(GetUiTextChecked(key, args...));
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteAll(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline TDMetaRecord Meta(const char* description, const char* auditor = "",
                         const char* customer = "") {
    TDMetaRecord record;
    std::memset(&record, 0, sizeof(record));
    std::strcpy(record.Description, description);
    std::strcpy(record.Auditor, auditor);
    std::strcpy(record.CustomerName, customer);
    record.CreationTime = {2024, 3, 0, 5, 10, 30, 0, 0};
    return record;
}

// Documents of three kinds with the meta texts given, written by the program's own writers in
// the form the extension names ("x" at the end: XML).
inline void WriteMarking(const std::string& path, const TDMetaRecord& meta) {
    TDPageFormat format;
    std::strcpy(format.Name, "A4");
    format.Width = 210000;
    format.Height = 297000;
    TDMarking marking(format);
    marking.SetMetaRecord(meta);
    const bool xml = path.back() == 'x';
    ASSERT_TRUE(xml ? SaveDocumentXml(path.c_str(), &marking)
                    : SaveDocumentBinary(path.c_str(), &marking));
}

inline void WriteStencil(const std::string& path, const TDMetaRecord& meta) {
    TDMarkingStencil stencil;
    stencil.SetMetaRecord(meta);
    const bool xml = path.back() == 'x';
    ASSERT_TRUE(xml ? SaveDocumentXml(path.c_str(), &stencil)
                    : SaveDocumentBinary(path.c_str(), &stencil));
}

inline void WriteDrawing(const std::string& path, const TDMetaRecord& meta) {
    TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(100000, 100000));
    drawing.SetMetaRecord(meta);
    const bool xml = path.back() == 'x';
    ASSERT_TRUE(xml ? SaveDocumentXml(path.c_str(), &drawing)
                    : SaveDocumentBinary(path.c_str(), &drawing));
}

class ExplorerTest : public DialogTest {
protected:
    ExplorerTest() {
        platform::SetRegistryFolders(settings_.path(), settings_.path());
        previousBeep_ = platform::SetBeepHook(CountBeep);
        beeps = 0;
        for (const char* folder : {"prj", "sys", "usr"})
            fs::create_directory(fs::path(folders_.path()) / folder);
        host_.openDocument = [this](const std::string& path) { opened.push_back(path); };
        host_.newFromTemplate = [this](const std::string& path) { created.push_back(path); };
        host_.insertStencilFile = [this](const std::string& path, int how) {
            inserted.emplace_back(path, how);
        };
        host_.activeWindowKind = [this] { return activeKind; };
        host_.showStatusText = [this](const QString& text) { status = text; };
        host_.help = help.Handler();
    }
    ~ExplorerTest() override {
        delete explorer;
        platform::SetBeepHook(previousBeep_);
        platform::SetRegistryFolders("", "");
    }

    std::string Prj() const { return folders_.path() + "/prj"; }
    std::string Sys() const { return folders_.path() + "/sys"; }
    std::string Usr() const { return folders_.path() + "/usr"; }

    // The explorer over the three folders, shown.
    void Open() {
        explorer = new TDExplorer(nullptr, host_);
        explorer->SetRoots(Prj(), Sys(), Usr());
        explorer->resize(300, 600);
        explorer->show();
    }

    static QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& name) {
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(0) == name)
                return node->child(i);
        return nullptr;
    }
    static QStringList Children(QTreeWidgetItem* node) {
        QStringList names;
        for (int i = 0; i < node->childCount(); ++i)
            names << node->child(i)->text(0);
        return names;
    }
    static QStringList Items(QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    static QListWidgetItem* Item(QListWidget* list, const QString& name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    void SelectFile(QListWidget* list, const QString& name) {
        QListWidgetItem* item = Item(list, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        list->setCurrentItem(item);
    }

    // Edits the item's text in place as the user does: the editor, the text, Return.
    template <typename View, typename Item>
    static void EditInPlace(View* view, Item* item, const QString& text) {
        view->setCurrentItem(item);
        view->editItem(item);
        auto* editor = view->viewport()->template findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the text and closes its editor from the event queue.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the view's pop-up menu by a right click, as the user does; the menu stays open
    // until CloseMenu.
    static QMenu* PopupOf(QAbstractItemView* view) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                view->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static void CloseMenu(QMenu* menu) {
        if (menu)
            menu->close();
    }

    // The drag data that starting a drag of the view's selection gives.
    static QMimeData* DragOf(QAbstractItemView* view) {
        return view->model()->mimeData(view->selectionModel()->selectedIndexes().isEmpty()
                                           ? QModelIndexList{view->currentIndex()}
                                           : view->selectionModel()->selectedIndexes());
    }

    // Drops the data onto the tree's node as a drag that enters, moves over it and is dropped.
    static bool DropOnto(QTreeWidget* tree, QTreeWidgetItem* node, QMimeData* data) {
        tree->scrollToItem(node);
        const QPoint at = tree->visualItemRect(node).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
        return drop.isAccepted();
    }

    TDExplorer* explorer = nullptr;
    std::vector<std::string> opened, created;
    std::vector<std::pair<std::string, int>> inserted;
    TDExplorerWindowKind activeKind = TDExplorerWindowKind::None;
    QString status;
    // What the explorer is made with (set before Open).
    TDExplorerHost host_;

private:
    TempFolder settings_;
    TempFolder folders_;
    platform::BeepHook previousBeep_ = nullptr;
};

} // namespace explorer_test
