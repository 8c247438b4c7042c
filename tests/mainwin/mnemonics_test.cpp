// Alt and a marked letter reach one control of a window: no two controls a user sees at once in
// a dialog, a form or the main window share a marked letter, in either language; nor do two
// items of one menu.

#include "main_window_fixture.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "marking/strips/strip_params.h"
#include "program_forms.h"
#include "vector/model/vec_document.h"
#include "windows/common/window_dialogs.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/drawings/vector_output_dialogs.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include "../marking/sample_marking.h"
#include "../windows/given_window_services.h"
#include "foundation/documents/document_file.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The marked letter of a caption ("&&" is a plain "&"), or an empty sequence.
QKeySequence MarkedKey(const QString& text) {
    return QKeySequence::mnemonic(text);
}

// Each marked letter that more than one caption owns, with those captions, after the prefix.
std::vector<std::string> Shared(const std::map<QKeySequence, std::vector<QString>>& owners,
                                const QString& prefix) {
    std::vector<std::string> clashes;
    for (const auto& [key, texts] : owners)
        if (texts.size() > 1) {
            QStringList names;
            for (const QString& text : texts)
                names << '"' + text + '"';
            clashes.push_back((prefix + key.toString() + ": " + names.join(", ")).toStdString());
        }
    return clashes;
}

// Keeps the caption of a control under its marked letter.
void Note(std::map<QKeySequence, std::vector<QString>>& owners, const QString& text) {
    const QKeySequence key = MarkedKey(text);
    if (!key.isEmpty())
        owners[key].push_back(text);
}

// Every marked letter that more than one of the window's shown controls own: the buttons and
// boxes, the labels that lead to a control, the group boxes, the tabs and the menu bar's menus.
std::vector<std::string> ClashesOf(QWidget* window) {
    std::map<QKeySequence, std::vector<QString>> owners;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            Note(owners, button->text());
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            Note(owners, label->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            Note(owners, group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    Note(owners, tabs->tabText(i));
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : bar->actions())
                if (action->isVisible())
                    Note(owners, action->text());
        }
    }
    return Shared(owners, QString());
}

// The clashes of the window with each page of each of its tab widgets shown in turn.
std::set<std::string> ClashesOnEveryPage(QWidget* window) {
    std::set<std::string> clashes;
    for (const std::string& clash : ClashesOf(window))
        clashes.insert(clash);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window || !tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const std::string& clash : ClashesOf(window))
                clashes.insert(clash);
        }
        tabs->setCurrentIndex(shown);
    }
    return clashes;
}

// The items of a menu that share a marked letter (a menu takes the letter without Alt).
std::vector<std::string> MenuClashes(QMenu* menu) {
    std::map<QKeySequence, std::vector<QString>> owners;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            Note(owners, action->text());
    return Shared(owners, menu->title() + ' ');
}

using Mnemonics = MainWindowFixture;

} // namespace

TEST_F(Mnemonics, NoTwoControlsOfADialogOrFormShareAMarkedLetter) {
    program_forms::FormContext context;
    const std::vector<program_forms::ProgramForm> forms = program_forms::ProgramForms(context);
    for (const int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SetLanguageId(static_cast<uint16_t>(language));
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        for (const program_forms::ProgramForm& form : forms) {
            SCOPED_TRACE(std::string(form.name) +
                         (language == LANGUAGE_GERMAN ? " (de)" : " (en)"));
            std::unique_ptr<QWidget> window = form.make();
            window->show();
            QCoreApplication::processEvents();
            for (const std::string& clash : ClashesOnEveryPage(window.get()))
                ADD_FAILURE() << clash;
        }
    }
}

// The main window with its explorer, side window and tool bars and with each kind of document
// window active in it; each of their menus.
TEST_F(Mnemonics, NoTwoControlsOfTheMainWindowNorItemsOfAMenuShareAMarkedLetter) {
    TempFolder documents;
    const std::string markingPath = documents.path() + "/sample.lqcx";
    ASSERT_TRUE(SaveDocumentXml(markingPath.c_str(), test_support::MarkingOf({{2}}, 2).get()));
    TDWindowDialogs dialogs;
    TDVectorOutputDialogs outputDialogs;
    windows_test::GivenWindowServices services;
    for (const int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SCOPED_TRACE(language == LANGUAGE_GERMAN ? "de" : "en");
        WritePrefLanguage(language);
        window_.reset();
        TfrmMain& window = Window();
        window.show();
        const std::vector<std::pair<const char*, std::function<QWidget*()>>> documentWindows = {
            {"none", [] { return nullptr; }},
            {"marking",
             [&]() -> QWidget* {
                 auto* marking = new TfrmBesEdit(nullptr, &window, &dialogs, &services);
                 int result = 0;
                 EXPECT_TRUE(marking->OpenFile(markingPath, DetectDocumentKind(markingPath.c_str()),
                                               &result));
                 return marking;
             }},
            {"strip",
             [&]() -> QWidget* {
                 auto* strip = new TfrmStripEdit(nullptr, &window, &dialogs, nullptr, &services);
                 strip->NewContinuousStrip(ThreeTerminalBlock());
                 return strip;
             }},
            {"label strip",
             [&]() -> QWidget* {
                 auto* strip = new TfrmStripEdit(nullptr, &window, &dialogs, nullptr, &services);
                 TDLabelStripParams layout{};
                 layout.CellsPerRow = 3;
                 layout.RowsPerBlock = 2;
                 layout.CellWidth = 10000;
                 layout.RowHeight = 5000;
                 strip->NewLabelStrip(layout);
                 return strip;
             }},
            {"drawing",
             [&]() -> QWidget* {
                 auto* drawing =
                     new TfrmVecEdit(nullptr, &window, &dialogs, &outputDialogs, &services);
                 drawing->SetDocument(
                     std::make_unique<TDVecDocument>(TDMatPoint(0, 0), TDMatPoint(100000, 80000)));
                 return drawing;
             }},
            {"stencil",
             [&]() -> QWidget* {
                 auto* stencil = new TfrmSchEdit(nullptr, &window, &dialogs, &services);
                 EXPECT_TRUE(stencil->NewDocument());
                 return stencil;
             }},
            {"frame",
             [&]() -> QWidget* {
                 auto* frame = new TfrmUniEdit(nullptr, &window, &dialogs, &services);
                 EXPECT_TRUE(frame->NewDocument());
                 return frame;
             }},
        };
        for (const auto& [kind, make] : documentWindows) {
            SCOPED_TRACE(kind);
            QMdiSubWindow* sub = nullptr;
            if (QWidget* child = make())
                sub = AddChild(child);
            Settle();
            for (const std::string& clash : ClashesOnEveryPage(&window))
                ADD_FAILURE() << clash;
            for (QMenu* menu : window.findChildren<QMenu*>()) {
                // A sub-window's system menu is Qt's own, in Qt's translation.
                if (qobject_cast<QMdiSubWindow*>(menu->parentWidget()))
                    continue;
                Q_EMIT menu->aboutToShow();
                for (const std::string& clash : MenuClashes(menu))
                    ADD_FAILURE() << clash;
            }
            if (sub) {
                answer_ = IDNO; // a close question: do not save
                window.MdiClient()->removeSubWindow(sub);
                delete sub;
                Settle();
            }
        }
    }
}
