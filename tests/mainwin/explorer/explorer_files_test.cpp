// The explorer's file operations: delete, rename, cut, copy and paste, properties and the search,
// on documents in both forms, through the explorer's menus and the dialogs they open.

#include "explorer_test_support.h"

#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_file_search.h"
#include "mainwin/explorer/document_meta.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

namespace explorer_test {
namespace {

using ExplorerFiles = ExplorerTest;

// Builds the expected name from the text of the current language. In English, 1 and a.lqc give
// "Copy of (1) a.lqc".
std::string CopyName(int n, const std::string& name) {
    return Utf8(GetUiText("IDS_NAME_COPYFROM")) + "(" + std::to_string(n) + ") " + name;
}

// Runs the action whose command opens a modal dialog of type T; act works on the dialog and
// closes it.
template <typename T> void WithDialog(QAction* action, const std::function<void(T&)>& act) {
    // The timer is queued before the action is triggered, because trigger does not return until
    // the modal dialog closes. The dialog's own event loop fires it. The captured locals stay
    // alive for the same reason.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        // If no dialog of type T is active, seen stays false and the check at the end fails. The
        // act must close the dialog, or trigger would not return.
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        act(*dialog);
    });
    action->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(ExplorerFiles, CopyPastedTwiceIntoItsOwnFolderGivesTwoNumberedCopies) {
    WriteAll(Prj() + "/a.lqc", "original");
    Open();
    SelectFile(explorer->lstPrjFiles, "a.lqc");
    explorer->popPrjFilesCopy->trigger();
    // The paste action is checked while the menu is open, then the menu is closed before the
    // action is triggered directly.
    QMenu* menu = PopupOf(explorer->lstPrjFiles);
    EXPECT_TRUE(explorer->popPrjFilesPaste->isEnabled());
    CloseMenu(menu);
    explorer->popPrjFilesPaste->trigger();
    // Copying leaves the clipboard filled, so a second paste works. Since (1) is taken by then, it
    // has to choose (2).
    explorer->popPrjFilesPaste->trigger();
    EXPECT_EQ(ReadAll(Prj() + "/a.lqc"), "original");
    EXPECT_EQ(ReadAll(Prj() + "/" + CopyName(1, "a.lqc")), "original");
    EXPECT_EQ(ReadAll(Prj() + "/" + CopyName(2, "a.lqc")), "original");
    // A literal name in addition to CopyName, which takes its prefix from the same text table as
    // the explorer and so could not notice a wrong prefix.
    EXPECT_TRUE(fs::exists(Prj() + "/Copy of (1) a.lqc"));
    EXPECT_EQ(explorer->lstPrjFiles->count(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ExplorerFiles, CutPastedIntoItsOwnFolderWritesNothingAndEmptiesTheClipboard) {
    WriteAll(Prj() + "/a.lqc", "original");
    Open();
    SelectFile(explorer->lstPrjFiles, "a.lqc");
    explorer->popPrjFilesCut->trigger();
    explorer->popPrjFilesPaste->trigger();
    EXPECT_EQ(ReadAll(Prj() + "/a.lqc"), "original");
    // Counting the folder's entries shows that no numbered copy appeared; the content of a.lqc
    // alone would not reveal one.
    EXPECT_EQ(std::distance(fs::directory_iterator(Prj()), fs::directory_iterator()), 1);
    // The clipboard serves two menus, the file list's and the folder tree's. After a cut has been
    // pasted, both must offer nothing more.
    QMenu* menu = PopupOf(explorer->lstPrjFiles);
    EXPECT_FALSE(explorer->popPrjFilesPaste->isEnabled());
    CloseMenu(menu);
    menu = PopupOf(explorer->trePrj);
    EXPECT_FALSE(explorer->popPrjPaste->isEnabled());
    CloseMenu(menu);
}

TEST_F(ExplorerFiles, CutMovesIntoAFolderWhoseNameDiffersOnlyInCase) {
    fs::create_directory(Prj() + "/Sub");
    // Needs a file system that tells Sub from sub. If the explorer compared the folders without
    // case, it would take this for a paste into the file's own folder, which writes nothing, and
    // a.lqc would stay where it was.
    fs::create_directory(Prj() + "/sub");
    WriteAll(Prj() + "/Sub/a.lqc", "moved");
    Open();
    explorer->trePrj->setCurrentItem(Child(explorer->PrjRoot(), "Sub"));
    SelectFile(explorer->lstPrjFiles, "a.lqc");
    explorer->popPrjFilesCut->trigger();
    explorer->trePrj->setCurrentItem(Child(explorer->PrjRoot(), "sub"));
    QMenu* menu = PopupOf(explorer->trePrj);
    EXPECT_TRUE(explorer->popPrjPaste->isEnabled());
    CloseMenu(menu);
    explorer->popPrjPaste->trigger();
    EXPECT_EQ(ReadAll(Prj() + "/sub/a.lqc"), "moved");
    EXPECT_FALSE(fs::exists(Prj() + "/Sub/a.lqc"));
    // The tree stands on the target folder, so the list must show the moved file without being
    // reopened.
    EXPECT_EQ(Items(explorer->lstPrjFiles), (QStringList{"a.lqc"}));
}

TEST_F(ExplorerFiles, CutThenDeletedFromTheDiskReportsTheSourceAndDisablesPaste) {
    WriteAll(Prj() + "/a.lqc", "x");
    fs::create_directory(Prj() + "/to");
    Open();
    SelectFile(explorer->lstPrjFiles, "a.lqc");
    explorer->popPrjFilesCut->trigger();
    // Removed behind the explorer's back, between cut and paste, so the clipboard now names a file
    // that is gone.
    fs::remove(Prj() + "/a.lqc");
    explorer->trePrj->setCurrentItem(Child(explorer->PrjRoot(), "to"));
    explorer->popPrjPaste->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message names the source path, not the target folder. The clipboard is given up as well,
    // so the same failing paste is not offered again.
    EXPECT_EQ(Utf8(messages.shown[0].text),
              Text("IDS_DocExistiertNicht", platform::Utf8ToWide(Prj() + "/a.lqc")));
    EXPECT_EQ(messages.shown[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(beeps, 1);
    QMenu* menu = PopupOf(explorer->trePrj);
    EXPECT_FALSE(explorer->popPrjPaste->isEnabled());
    CloseMenu(menu);
}

TEST_F(ExplorerFiles, RenamingAsksOnlyWhenADocumentChangesItsKind) {
    WriteAll(Prj() + "/m.lqc", "marking");
    WriteAll(Prj() + "/d.lqd", "drawing");
    WriteAll(Prj() + "/taken.lqc", "other");
    Open();
    QListWidget* list = explorer->lstPrjFiles;

    // Answers are queued before the edit, because the question appears and is answered while the
    // edit is being committed.
    messages.answers = {IDNO};
    EditInPlace(list, Item(list, "m.lqc"), "m.lqf");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Utf8(messages.shown[0].text), Text("IDS_DocExtGeaendertJaNein"));
    EXPECT_EQ(messages.shown[0].type, MB_YESNO | MB_ICONQUESTION);
    // After No the old name must be back in the list as well as on the disk.
    EXPECT_NE(Item(list, "m.lqc"), nullptr);
    EXPECT_TRUE(fs::exists(Prj() + "/m.lqc"));

    // The recorder keeps adding up. Clearing it between steps lets each step check its own count.
    messages.shown.clear();
    messages.answers = {IDYES};
    EditInPlace(list, Item(list, "m.lqc"), "m.lqf");
    EXPECT_EQ(ReadAll(Prj() + "/m.lqf"), "marking");
    ASSERT_NE(Item(list, "m.lqf"), nullptr);
    // The image is derived from the new extension: the content is still "marking", yet the entry
    // now shows a frame.
    EXPECT_EQ(Item(list, "m.lqf")->data(kExplorerImageRole).toInt(), kImageFrame);

    // A drawing changes its extension without a question; the image follows the name.
    messages.shown.clear();
    EditInPlace(list, Item(list, "d.lqd"), "d.lqc");
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_NE(Item(list, "d.lqc"), nullptr);
    EXPECT_EQ(Item(list, "d.lqc")->data(kExplorerImageRole).toInt(), kImageMarking);

    // Invalid names and a name in use are refused; nothing is overwritten.
    messages.shown.clear();
    EditInPlace(list, Item(list, "d.lqc"), "d?.lqc");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Utf8(messages.shown[0].text), Text("IDS_DocNameFalsch"));
    messages.shown.clear();
    EditInPlace(list, Item(list, "d.lqc"), "taken.lqc");
    ASSERT_EQ(messages.shown.size(), 1u);
    // The text is the system's own for EEXIST. Both files are then read to show that the rename
    // neither replaced the target nor lost the source.
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(EEXIST));
    EXPECT_EQ(ReadAll(Prj() + "/taken.lqc"), "other");
    EXPECT_EQ(ReadAll(Prj() + "/d.lqc"), "drawing");
    EXPECT_NE(Item(list, "d.lqc"), nullptr);
}

TEST_F(ExplorerFiles, DeletingAsksAndRefreshesTheLists) {
    WriteAll(Prj() + "/a.lqc", "x");
    Open();
    SelectFile(explorer->lstPrjFiles, "a.lqc");
    // No comes first on the same selection, so the file must survive the question and still be
    // selected for the second attempt.
    messages.answers = {IDNO};
    explorer->popPrjFilesDelete->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Utf8(messages.shown[0].text),
              Text("IDS_DocLoeschenJaNein", platform::Utf8ToWide(Prj() + "/a.lqc")));
    EXPECT_TRUE(fs::exists(Prj() + "/a.lqc"));
    messages.answers = {IDYES};
    explorer->popPrjFilesDelete->trigger();
    EXPECT_FALSE(fs::exists(Prj() + "/a.lqc"));
    // The list has to follow the disk without being opened again.
    EXPECT_EQ(explorer->lstPrjFiles->count(), 0);
}

// A project folder with documents of both forms; the search runs through the dialog.
class ExplorerSearch : public ExplorerTest {
protected:
    // Puts the same words into different fields: the auditor of both markings, the description of
    // sx.lqsx and another field of s.lqs. foreign.lqc has a fitting extension but no document
    // inside, and notes.txt has the words but is no document. All of it is written before Open, so
    // the explorer starts with these files.
    void SetUp() override {
        fs::create_directory(Prj() + "/deep");
        WriteMarking(Prj() + "/bin.lqc", Meta("first", "Quality Audit"));
        WriteMarking(Prj() + "/deep/xml.lqcx", Meta("second", "quality audit"));
        WriteStencil(Prj() + "/s.lqs", Meta("stencil", "", "quality audit"));
        WriteStencil(Prj() + "/sx.lqsx", Meta("Quality audit stencil"));
        WriteDrawing(Prj() + "/d.lqdx", Meta("drawing"));
        WriteAll(Prj() + "/foreign.lqc", "not a document");
        WriteAll(Prj() + "/notes.txt", "quality audit");
        Open();
    }

    // Runs one search from start to close and returns what the results page lists. The list is
    // sorted, so tests do not depend on the order in which the files were found.
    QStringList Search(QAction* action, const QString& what) {
        WithDialog<TdlgFileSearch>(action, [&what](TdlgFileSearch& dialog) {
            dialog.edtWhat->setText(what);
            // The box for subfolders is ticked where the dialog allows it. A search for which it
            // is disabled keeps to its own folder.
            if (dialog.chkSubPrj->isEnabled())
                dialog.chkSubPrj->setChecked(true);
            dialog.cmdStart->click();
            dialog.cmdClose->click();
        });
        QStringList found = Items(explorer->lstSea);
        found.sort();
        return found;
    }
};

TEST_F(ExplorerSearch, FindsDocumentsOfBothFormsByTheirMetaTexts) {
    // Markings match by any text (here the auditor), stencils only by their description.
    EXPECT_EQ(Search(explorer->popPrjSearch, " audit "),
              (QStringList{"bin.lqc", "deep/xml.lqcx", "sx.lqsx"}));
    EXPECT_EQ(explorer->currentWidget(), explorer->tabSea);
    EXPECT_TRUE(explorer->isTabVisible(explorer->indexOf(explorer->tabSea)));
    // An empty text lists every readable document of the kinds with meta texts.
    EXPECT_EQ(Search(explorer->popPrjSearch, ""),
              (QStringList{"bin.lqc", "d.lqdx", "deep/xml.lqcx", "s.lqs", "sx.lqsx"}));
    // A search without results hides the results page again.
    EXPECT_TRUE(Search(explorer->popPrjSearch, "nowhere").isEmpty());
    EXPECT_EQ(explorer->currentWidget(), explorer->tabPrj);
    EXPECT_FALSE(explorer->isTabVisible(explorer->indexOf(explorer->tabSea)));
}

TEST_F(ExplorerSearch, ALibrarySearchStaysInItsFolderAndANewSearchKeepsIt) {
    // Both library files carry the same description, so the folder alone decides which is found.
    fs::create_directory(Sys() + "/deeper");
    WriteStencil(Sys() + "/top.lqsx", Meta("library stencil"));
    WriteStencil(Sys() + "/deeper/below.lqsx", Meta("library stencil"));
    explorer->treLib->setCurrentItem(explorer->SysLibRoot());
    EXPECT_EQ(Search(explorer->popLibSearch, "library"), (QStringList{"top.lqsx"}));
    // A new search from the results searches the same folder again.
    EXPECT_EQ(Search(explorer->popSeaSearch, "stencil"), (QStringList{"top.lqsx"}));
}

TEST_F(ExplorerSearch, AFoundFileOpensFromTheResults) {
    Search(explorer->popPrjSearch, "second");
    ASSERT_EQ(Items(explorer->lstSea), (QStringList{"deep/xml.lqcx"}));
    explorer->lstSea->setCurrentRow(0);
    QMenu* menu = PopupOf(explorer->lstSea);
    ASSERT_EQ(menu, explorer->popSea);
    EXPECT_TRUE(explorer->popSeaOpen->isEnabled());
    EXPECT_TRUE(explorer->popSeaProp->isEnabled());
    CloseMenu(menu);
    explorer->popSeaOpen->trigger();
    // The list shows deep/xml.lqcx relative to the project folder, while the host must receive the
    // full path.
    EXPECT_EQ(opened, (std::vector<std::string>{Prj() + "/deep/xml.lqcx"}));
}

// The properties dialog over a document of either form; act edits it and closes it.
void RunProperties(TDExplorer* explorer, const std::function<void(TdlgQuickInfo&)>& act) {
    WithDialog<TdlgQuickInfo>(explorer->popPrjFilesProp, act);
}

// The search and properties dialogs' Help asks the host's help for their contexts.
TEST_F(ExplorerSearch, TheSearchAndPropertiesDialogsShowTheHostsHelp) {
    // Each dialog is closed after its Help was clicked, so the recorded contexts follow the order
    // of the dialogs: the search first, then the properties.
    WithDialog<TdlgFileSearch>(explorer->popPrjSearch, [](TdlgFileSearch& dialog) {
        dialog.cmdHelp->click();
        dialog.cmdClose->click();
    });
    SelectFile(explorer->lstPrjFiles, "bin.lqc");
    RunProperties(explorer, [](TdlgQuickInfo& dialog) {
        dialog.cmdHelp->click();
        dialog.cmdCancel->click();
    });
    EXPECT_EQ(help.contexts, (std::vector<int>{2003, 4005}));
}

TEST_F(ExplorerSearch, PropertiesEditTheMetaTextsInTheFileOwnForm) {
    // The same steps run on a binary and an XML marking; what may change in the file differs and
    // is checked at the end.
    for (const char* name : {"bin.lqc", "deep/xml.lqcx"}) {
        SCOPED_TRACE(name);
        const fs::path path = Prj() + "/" + name;
        // The file list shows the folder selected in the tree, so the folder is chosen before the
        // file.
        explorer->trePrj->setCurrentItem(
            path.parent_path() == Prj() ? explorer->PrjRoot() : Child(explorer->PrjRoot(), "deep"));
        SelectFile(explorer->lstPrjFiles, QString::fromStdString(path.filename().string()));
        const std::string before = ReadAll(path);
        QString shownAuditor;
        RunProperties(explorer, [&shownAuditor](TdlgQuickInfo& dialog) {
            shownAuditor = dialog.edtAuditor->text();
            dialog.edtCust->setText("Customer ä");
            dialog.cmdOK->click();
        });
        // The two documents spell the auditor with different case, hence the lower-case
        // comparison.
        EXPECT_EQ(shownAuditor.toLower(), "quality audit");
        EXPECT_TRUE(messages.shown.empty());
        TDMetaRecord record;
        uint32_t form = 99;
        int code = -1;
        // Reads the file anew, so the checks below see what reached the disk and not what the
        // dialog held.
        ASSERT_TRUE(ReadExplorerDocumentMeta(path, &record, nullptr, &form, &code));
        // The record keeps text with one byte per character: the ä typed in the dialog must come
        // back as the byte E4 from both forms.
        EXPECT_STREQ(record.CustomerName, "Customer \xE4");
        // Changing one field must leave the others as they were; description and creation time
        // stand for them.
        EXPECT_STRNE(record.Description, "");
        EXPECT_EQ(record.CreationTime.wYear, 2024);
        const std::string after = ReadAll(path);
        if (path.extension() == ".lqc") {
            EXPECT_EQ(form, kDocumentFormBinary);
            // Only the job data of the header changed.
            ASSERT_EQ(after.size(), before.size());
            // Bytes 256 to 1023 may differ. What lies before and after them must be identical, and
            // an equal size means that nothing was shifted.
            EXPECT_EQ(after.substr(0, 256), before.substr(0, 256));
            EXPECT_EQ(after.substr(1024), before.substr(1024));
        } else {
            // The XML document stays an XML document: no binary header goes into it.
            EXPECT_EQ(form, kDocumentFormXml);
            EXPECT_EQ(after.find("RMLQ"), std::string::npos);
            EXPECT_EQ(DetectDocumentKind(path.c_str()).format, kDocumentFormXml);
            EXPECT_NE(after.find("Customer"), std::string::npos);
        }
    }
}

TEST_F(ExplorerSearch, PropertiesOfAReadOnlyDocumentWriteNothing) {
    const std::string path = Prj() + "/bin.lqc";
    // The mode is changed after the explorer was opened, so the dialog has to look at the file
    // when it is shown.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = ReadAll(path);
    SelectFile(explorer->lstPrjFiles, "bin.lqc");
    bool readOnly = false;
    RunProperties(explorer, [&readOnly](TdlgQuickInfo& dialog) {
        readOnly = dialog.edtDescr->isReadOnly();
        EXPECT_EQ(dialog.edtDescr->text(), "first");
        // OK is pressed on purpose: it must close the dialog without writing, even though the
        // fields could not be edited.
        dialog.cmdOK->click();
    });
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(ReadAll(path), before);
    chmod(path.c_str(), 0644);
}

TEST_F(ExplorerSearch, PropertiesOfAForeignFileShowTheReadersMessage) {
    SelectFile(explorer->lstPrjFiles, "foreign.lqc");
    const std::string before = ReadAll(Prj() + "/foreign.lqc");
    // Triggered directly, not through WithDialog, since that helper expects a dialog and here the
    // reader fails before one opens.
    explorer->popPrjFilesProp->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The path comes first, then a blank line and the reader's reason. The file's bytes are
    // compared afterwards, so a failed read must not alter it.
    EXPECT_EQ(Utf8(messages.shown[0].text),
              "File: " + Prj() + "/foreign.lqc\n\n" + Text("IDS_ERR_FILE_SIG"));
    EXPECT_EQ(ReadAll(Prj() + "/foreign.lqc"), before);
}

} // namespace
} // namespace explorer_test
