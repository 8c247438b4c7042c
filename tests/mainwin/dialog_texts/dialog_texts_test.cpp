// Every dialog and form of the program and of both import filters shows its captions whole in
// English and in German: no label, button, check box, radio button or group box title is wider
// than the part of the control that shows it, on any page, in the program's style and fonts.

#include "cut_texts.h"
#include "main_window_fixture.h"
#include "program_forms.h"

#include "../plugins/host_filter_run.h"

#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/forms/dlg_folder.h"
#include "foundation/containers/memory.h"
#include "foundation/program/language_table.h"
#include "mainwin/documents/file_filters.h"
#include "mainwin/window/office_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Language {
    int id;
    const char* name;
};
constexpr Language kLanguages[] = {{LANGUAGE_ENGLISH, "en"}, {LANGUAGE_GERMAN, "de"}};

void ExpectWhole(QWidget* window, const std::string& where) {
    for (const CutText& cut : CutTextsOf(window))
        ADD_FAILURE() << where << ": " << cut.control << " \"" << cut.text.toStdString()
                      << "\" takes " << cut.needed << " px, shows " << cut.shown << " px";
}

// Runs the action, which opens a modal dialog and waits for it; the dialog is checked once it is
// shown and then cancelled. Message boxes on the way are noted as failures and closed.
void ExpectWholeWhileModal(const std::string& where, const std::function<void()>& action) {
    bool checked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ADD_FAILURE() << where << ": message \"" << box->text().toStdString() << '"';
            box->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal);
                   dialog && dialog->isVisible() && !checked) {
            checked = true;
            ExpectWhole(dialog, where);
            dialog->reject();
        }
    });
    poll.start();
    action();
    EXPECT_TRUE(checked) << where << ": no dialog opened";
}

std::string Fixture(const char* name) {
    std::ifstream in(std::string(PTL_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An import filter found beside the program and loaded as the host does, run on the bytes given
// in the language given: its column dialog opens.
void RunImportFilter(const char* entryName, const std::string& bytes, int32_t language) {
    FoundFilter found = DiscoverFilter(entryName, "", language);
    ASSERT_NE(found.entry, nullptr) << entryName;
    auto* list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));
    EXPECT_NE(RunFilterAsHost(found.entry, bytes, language, list), -1) << entryName << " not run";
    ModuleEntryRef::Free(&found.entry);
    FreeImportRecordStrings(list);
    MemFreeT(list);
}

// The dialogs that a function makes and runs, or that a plug-in shows.
struct ModalRun {
    const char* name;
    std::function<void(const Language&)> run;
};

// The file dialog of the documents' Open or Save command.
void ChooseDocumentFile(FileDialogKind kind) {
    FileDialogRequest request;
    request.kind = kind;
    request.filters = ConvertFileFilter(JoinFileFilters(
        {TDFileFilter::MarkingXml, TDFileFilter::MarkingBinary, TDFileFilter::All}));
    RunFileDialog(request);
}

const ModalRun kModalRuns[] = {
    {"file choice to open", [](const Language&) { ChooseDocumentFile(FileDialogKind::Open); }},
    {"file choice to save", [](const Language&) { ChooseDocumentFile(FileDialogKind::Save); }},
    {"folder choice",
     [](const Language&) {
         char folder[kFolderPathBuffer] = "";
         BrowseForFolderDialog(nullptr, folder);
     }},
    {"text import filter",
     [](const Language& language) {
         RunImportFilter("velk_ascii2", "Terminal,Wire\nX1,W1\n", language.id);
     }},
    {"workbook import filter",
     [](const Language& language) {
         RunImportFilter("velk_excel", Fixture("workbooks/two_sheets.xlsx"), language.id);
     }},
};

class DialogTexts : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ApplyOfficeStyle(*qApp); // the program's style, with the font the desktop gives it
    }
};

TEST_F(DialogTexts, EveryDialogShowsItsTextsWholeInBothLanguages) {
    program_forms::FormContext context;
    const std::vector<program_forms::ProgramForm> forms = program_forms::ProgramForms(context);
    SCOPED_TRACE("font " + QFontInfo(QApplication::font()).family().toStdString() + " " +
                 std::to_string(QFontInfo(QApplication::font()).pixelSize()) + " px");
    for (const Language& language : kLanguages) {
        SetLanguageId(static_cast<uint16_t>(language.id));
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language.id)));
        for (const program_forms::ProgramForm& form : forms) {
            std::unique_ptr<QWidget> window = form.make();
            window->show();
            ExpectWhole(window.get(), std::string(form.name) + " (" + language.name + ")");
        }
        for (const ModalRun& modal : kModalRuns)
            ExpectWholeWhileModal(std::string(modal.name) + " (" + language.name + ")",
                                  [&] { modal.run(language); });
    }
}

// The check itself, on a form of fixed places: each kind of control once too narrow for its
// text and once wide enough, and a wide label that its group box cuts.
TEST_F(DialogTexts, TheCheckNamesEveryControlTooNarrowForItsText) {
    QDialog form;
    form.resize(600, 400);
    const QString text = QStringLiteral("Leere Felder ignorieren");
    int y = 0;
    const auto place = [&form, &y](QWidget* control, const char* name, int width) {
        control->setParent(&form);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(0, y, width, 30);
        y += 32;
    };
    place(new QLabel(text), "lblNarrow", 60);
    place(new QLabel(text), "lblWide", 400);
    place(new QPushButton(text), "cmdNarrow", 75);
    place(new QPushButton(text), "cmdWide", 400);
    place(new QCheckBox(text), "chkNarrow", 90);
    place(new QCheckBox(text), "chkWide", 400);
    place(new QRadioButton(text), "rdoNarrow", 90);
    place(new QRadioButton(text), "rdoWide", 400);
    auto* group = new QGroupBox(text);
    place(group, "grpNarrow", 60);
    group->setFixedHeight(60);
    auto* inside = new QLabel(text, group);
    inside->setObjectName("lblInside");
    inside->setGeometry(4, 20, 400, 20);
    form.show();
    std::set<std::string> named;
    for (const CutText& cut : CutTextsOf(&form)) {
        named.insert(cut.control);
        EXPECT_GT(cut.needed, cut.shown) << cut.control;
        EXPECT_EQ(cut.text, text) << cut.control;
    }
    EXPECT_EQ(named, (std::set<std::string>{"QLabel lblNarrow", "QPushButton cmdNarrow",
                                            "QCheckBox chkNarrow", "QRadioButton rdoNarrow",
                                            "QGroupBox grpNarrow (title)", "QLabel lblInside"}));
}

} // namespace
