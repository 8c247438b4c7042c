/*
 * Tests the behaviour the program's dialogs share: captions from the language table, message
 * boxes, the wait cursor, file filters, file dialogs and the modal form. The tests build on
 * DialogTest, whose messages and help members stand in for the user's answers and the help viewer
 * and record what was asked. Where a call blocks in its own event loop, the test queues the user's
 * action with a zero timer before making the call. Hooks, folders and tables are global state, so
 * the tests that set a hook or the registry folders put them back at their end.
 */
#include "dialogs/conventions/caption_binder.h"
#include "dialogs/conventions/field_checks.h"
#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/conventions/hour_glass.h"
#include "dialogs/conventions/modal_form.h"

#include "dialog_test_support.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fstream>
#include <stdexcept>

namespace {

const std::string kCaptions = std::string(PTL_TEST_DATA) + "/languages/dialog_captions.lng";

class Conventions : public DialogTest {};

// The converted wildcard is anchored, so a mask must cover the whole name, and it is matched
// case-sensitively. Upper-case names therefore pass only if the mask itself allows both cases.
bool Matches(const QStringList& masks, const QString& name) {
    for (const QString& mask : masks)
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask))
                .match(name)
                .hasMatch())
            return true;
    return false;
}

// The masks of a Qt name filter "name (m1 m2)".
QStringList MasksOf(const QString& filter) {
    // The last parenthesis is taken because the label may hold one of its own: in "All files (*.*)
    // (*)" it is at 16 of 19 characters, which leaves 19 - 16 - 2 = 1 character, "*".
    const qsizetype open = filter.lastIndexOf(u'(');
    return filter.mid(open + 1, filter.size() - open - 2).split(u' ');
}

} // namespace

TEST_F(Conventions, BinderShowsMnemonicsWhereQtDoesAndMissingKeysAsMarked) {
    ASSERT_TRUE(LoadLanguageTable(kCaptions));
    QWidget window;
    QPushButton button;
    QCheckBox box;
    QLabel withBuddy;
    QLabel alone;
    QLineEdit edit;
    // A QLabel treats "&" as a mnemonic only when it has a buddy. The two labels share one key
    // below to show that the binder drops the "&" for the label without one.
    withBuddy.setBuddy(&edit);
    QGroupBox group;
    QTabWidget tabs;
    tabs.addTab(new QWidget, "x");
    QComboBox list;

    TDCaptionBinder binder;
    binder.WindowTitle(&window, "IDS_T_Title");
    binder.Text(&button, "IDS_T_Button");
    binder.Text(&box, "IDS_T_Missing");
    binder.Text(&withBuddy, "IDS_T_Label");
    binder.Text(&alone, "IDS_T_Label");
    binder.Title(&group, "IDS_T_Group");
    binder.Tab(&tabs, 0, "IDS_T_Tab");
    // The list is still empty here, so binding entry 1 has to create entry 0 as well; the count of
    // 2 below checks that.
    binder.Item(&list, 1, "IDS_T_Item");

    EXPECT_EQ(window.windowTitle(), "Window title");
    EXPECT_EQ(button.text(), "&Apply");
    EXPECT_EQ(box.text(), "##IDS_T_Missing##");
    EXPECT_EQ(withBuddy.text(), "&Width:");
    EXPECT_EQ(alone.text(), "Width:");
    EXPECT_EQ(group.title(), "&Position");
    EXPECT_EQ(tabs.tabText(0), "&Options");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(1), "Second");

    // UpdateLanguage after the table changed: every caption again, deleted controls skipped.
    auto* late = new QPushButton;
    // Bound and then deleted, so Apply would touch freed memory if the binder kept a plain pointer
    // without noticing the deletion.
    binder.Text(late, "IDS_T_Button");
    delete late;
    // With the table gone every key is missing, so the marked captions prove that Apply looks the
    // texts up again rather than repeating the ones it had.
    FreeLanguageTable();
    binder.Apply();
    EXPECT_EQ(button.text(), "##IDS_T_Button##");
    EXPECT_EQ(window.windowTitle(), "##IDS_T_Title##");
}

TEST_F(Conventions, MessagesCheckTheirTextAndAnswerTheScriptedButton) {
    ASSERT_TRUE(LoadLanguageTable(kCaptions));
    // Used up in order: the first message is answered No, the second Yes. The second answer shows
    // that a message whose text does not fit its arguments is still put to the user.
    messages.answers = {IDNO, IDYES};
    EXPECT_EQ(ShowUiMessageOwner(nullptr, "IDS_T_Count", MB_YESNO | MB_ICONQUESTION, u"Box", 3),
              IDNO);
    EXPECT_EQ(ShowUiMessageOwner(nullptr, "IDS_T_Broken", MB_YESNO, u"Box", 3), IDYES);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, u"Box holds 3 items");
    EXPECT_EQ(messages.shown[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(messages.shown[1].text, u"##IDS_T_Broken##"); // never run half-fitting
}

TEST_F(Conventions, HourGlassRestoresTheCursorOnEveryWayOut) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TDHourGlass outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { TDHourGlass nested; }
        // Override cursors form a stack in Qt, so the end of the nested guard must take away only
        // its own entry and leave the outer one in force.
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Leaving by an exception runs the guard's destructor during unwinding, which must restore the
    // cursor just as a normal end of scope does.
    try {
        TDHourGlass guard;
        throw std::runtime_error("command failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Conventions, FileFiltersBecomeCaseBlindQtFilters) {
    // Labels and masks alternate between the bars; "Dangling" has no mask after it and is dropped,
    // which leaves two filters of five pieces.
    const QStringList filters =
        ConvertFileFilter(u"Markings (*.lqc)|*.lqc;*.LQCX|All files (*.*)|*.*|Dangling");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0], "Markings (*.lqc) (*.[lL][qQ][cC] *.[lL][qQ][cC][xX])");
    EXPECT_EQ(filters[1], "All files (*.*) (*)");

    struct Case {
        const char* name;
        bool markings;
    };
    // "lqc" fails for want of the dot, "plate.lqc.bak" because the mask must reach the end of the
    // name.
    const Case cases[] = {{"plate.lqc", true},  {"PLATE.LQC", true}, {"Plate.LqCx", true},
                          {"plate.lqs", false}, {"lqc", false},      {"plate.lqc.bak", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Matches(MasksOf(filters[0]), c.name), c.markings) << c.name;
        EXPECT_TRUE(Matches(MasksOf(filters[1]), c.name)) << c.name;
    }
    EXPECT_TRUE(Matches(MasksOf(filters[1]), "README")); // "*.*" takes names without a dot
    // Letters inside the mask are doubled into sets, while a set already there, such as [0-9],
    // must be kept as it is.
    EXPECT_EQ(CaseBlindMask(u"imp[0-9]*.so"), "[iI][mM][pP][0-9]*.[sS][oO]");
    EXPECT_TRUE(ConvertFileFilter(u"").isEmpty());
}

TEST_F(Conventions, FileDialogsGoThroughTheHook) {
    std::vector<FileDialogRequest> asked;
    // Stands in for the dialogs: it records each request, cancels the folder choice with nullopt
    // and answers the others with a fixed path.
    SetFileDialogHook([&](const FileDialogRequest& request) -> std::optional<QString> {
        asked.push_back(request);
        if (request.kind == FileDialogKind::Folder)
            return std::nullopt;
        return QString("/tmp/chosen.lqc");
    });
    FileDialogRequest open;
    open.filters = ConvertFileFilter(u"Markings|*.lqc");
    EXPECT_EQ(RunFileDialog(open), QString("/tmp/chosen.lqc"));
    FileDialogRequest folder;
    folder.kind = FileDialogKind::Folder;
    EXPECT_EQ(RunFileDialog(folder), std::nullopt);
    // The hook refers to the local list, so it must be removed before this test returns.
    SetFileDialogHook(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].filters, QStringList{"Markings (*.[lL][qQ][cC])"});
}

TEST_F(Conventions, ModalFormResultsHelpAndEscape) {
    TDModalForm form(nullptr, "dlgTest", 4711);
    EXPECT_EQ(form.objectName(), "dlgTest");
    EXPECT_EQ(form.cmdOK->text(), ToQString(GetUiTextMarked("IDS_OK")));
    EXPECT_EQ(form.cmdCancel->text(), ToQString(GetUiTextMarked("IDS_Abbrechen")));
    ASSERT_NE(form.cmdHelp, nullptr);
    form.SetHelp(help.Handler());
    form.cmdHelp->click();
    QTest::keyClick(&form, Qt::Key_F1);
    // The button and F1 must each report the form's own context, hence the same number twice.
    EXPECT_EQ(help.contexts, (std::vector<int>{4711, 4711}));
    // A form given no help does nothing on Help and F1.
    TDModalForm unhelped(nullptr, "dlgUnhelped", 4712);
    unhelped.cmdHelp->click();
    QTest::keyClick(&unhelped, Qt::Key_F1);
    // Unchanged from before: 4712 must not turn up in the list.
    EXPECT_EQ(help.contexts, (std::vector<int>{4711, 4711}));

    // ShowModal does not return until the form closes, so the click is queued first and runs
    // inside the form's event loop. The same form is shown three times, which also checks that an
    // earlier result does not stick.
    QTimer::singleShot(0, &form, [&] { form.cmdOK->click(); });
    EXPECT_EQ(form.ShowModal(), kModalOk);
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), kModalCancel);
    QTimer::singleShot(0, &form, [&] { form.cmdCancel->click(); });
    EXPECT_EQ(form.ShowModal(), kModalCancel);

    // A context of -1 leaves the Help button out altogether, unlike dlgUnhelped, which has the
    // button but no handler behind it.
    TDModalForm noHelp(nullptr, "dlgPlain", -1);
    EXPECT_EQ(noHelp.cmdHelp, nullptr);
}

// The dialog itself, answered once it shows its folder: the first opens at its own size with the
// detail view's columns as wide as their texts, and the next at the size the user gave the one
// before, however that one was closed.
TEST_F(Conventions, FileDialogsShowTheirColumnsAndOpenAtTheSizeTheUserGaveThem) {
    TempFolder settings, folder;
    // Keeps the remembered dialog size in a temporary folder, so the first dialog finds none
    // stored and the user's real settings stay untouched.
    platform::SetRegistryFolders(settings.path(), settings.path());
    // Qt keeps its own dialog state beside the user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path()));
    {
        std::ofstream file(folder.path() + "/A3 card plates 27 x 18 mm.lqtx");
        file << std::string(317000, 'x');
    }
    FileDialogRequest request;
    request.folder = QString::fromStdString(folder.path());
    request.filters = ConvertFileFilter(u"Templates (*.lqtx)|*.lqtx");
    std::vector<QSize> sizes;
    // Runs one dialog: the queued step notes the size it opened at, resizes it to the given size
    // and cancels it. The step is queued before RunFileDialog, which blocks until the dialog
    // closes.
    const auto answer = [&](const QSize& given) {
        QTimer::singleShot(0, [&, given] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The detail view, asked through the item view's interface for the width its texts
            // take.
            QAbstractItemView* view = dialog->findChild<QTreeView*>("treeView");
            ASSERT_NE(view, nullptr);
            // The cast back is needed for header(), which the item view's interface does not have.
            QHeaderView* header = static_cast<QTreeView*>(view)->header();
            // The file system model fills in the background, so the test waits until the one
            // template is listed and the size column has been widened before it measures anything.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return view->model()->rowCount(view->rootIndex()) == 1 &&
                       header->sectionSize(1) >= view->sizeHintForColumn(1);
            }));
            // Taken before the resize below, so the list holds opening sizes only.
            sizes.push_back(dialog->size());
            for (int column = 1; column < header->count(); ++column)
                EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column)) << column;
            dialog->resize(given);
            // Cancelled on purpose: the size must be remembered even when no file is chosen.
            dialog->reject();
        });
        EXPECT_EQ(RunFileDialog(request), std::nullopt);
    };
    // The second dialog must open at the 700 x 450 given to the first. Its own 720 x 480 would
    // show only in a third, so it does not appear in the expected list.
    answer(QSize(700, 450));
    answer(QSize(720, 480));
    platform::SetRegistryFolders("", "");
    // The first within the screen, which the offscreen platform makes smaller than the dialog.
    const QSize first =
        kFileDialogSize.boundedTo(QGuiApplication::primaryScreen()->availableSize());
    EXPECT_EQ(sizes, (std::vector<QSize>{first, QSize(700, 450)}));
}
