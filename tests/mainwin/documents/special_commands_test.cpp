/*
 * Drives the commands that make a new document from a dialog, a printer's replies or a companion
 * module, and checks the windows, messages and remembered values they leave. A test first prepares
 * the data folder, the preferences and the scripted answers, then calls a command on special. A
 * modal dialog does not wait for a user: runs.script receives the form, works its controls and
 * returns the modal result. What happened is then read from the recorders runs, messages,
 * fileDialogs and host. Two further fixtures add a recognition table with its files and a
 * companion module with a scripted answer.
 */
#include "documents_test_support.h"
#include "named_file_message.h"

#include "dialogs/forms/dlg_automatic_recognition.h"
#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "dialogs/forms/dlg_new_label_strip.h"
#include "foundation/program/preferences.h"
#include "mainwin/documents/companion_module.h"
#include "mainwin/documents/document_windows.h"
#include "mainwin/documents/special_commands.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/strip_block.h"
#include "marking/template/marking_stencil.h"
#include "platform/files/program_folder.h"
#include "platform/files/safe_file_writer.h"
#include "qp770_port_recorder.h"
#include "shared_program_folder.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <QComboBox>
#include <QLineEdit>

#include <dlfcn.h>

#include <cerrno>
#include <filesystem>

using namespace documents_test;

namespace {

// Common ground of the tests in this program: the inherited recorders plus one command object.
// ActiveStrip and ActiveMarking give null when the active window is of another type, which is why
// tests assert on the pointer before they use it.
class SpecialCommandsTest : public DocumentsTest {
protected:
    // Copies the series table under the name the strip dialog needs. copy_file without options
    // throws when the target exists, so call this once per test and outside loops.
    void WriteSeriesTable() {
        std::filesystem::copy_file(std::string(PTL_TEST_DATA) + "/dialogs/010_en.dat",
                                   data.path() + "/010_en.dat");
    }
    TfrmStripEdit* ActiveStrip() { return dynamic_cast<TfrmStripEdit*>(Active()); }
    TfrmBesEdit* ActiveMarking() { return dynamic_cast<TfrmBesEdit*>(Active()); }
    // Dereferences the window at once, so callers check it for null first. The index counts from
    // zero.
    static const TDStripBlock* BlockOf(TfrmStripEdit* window, int index) {
        return window->GetEditor()->GetStrip()->GetBlock(index);
    }

    // Built after the base class, so the commands object it is given already exists.
    TDSpecialDocumentCommands special{commands};
};

TEST_F(SpecialCommandsTest, ThreeCreatesInOneBlockDialogMakeOneStripWithThreeBlocks) {
    WriteSeriesTable();
    // The values begin with strip width, trailing length, ignore trailing, terminals, terminal
    // width and lines. Lengths are stored as thousandths of what the dialog shows: 9000 appears as
    // 9.00.
    WritePrefContinuousStrip({9000, 3000, false, 2, 6000, 1, 2, 5, 7, 0, 0});
    std::vector<std::string> states;
    // Runs while NewContinuousStrip is still inside the modal call, so it may capture locals by
    // reference; the checks on them follow after the command returns.
    runs.script = [&](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgNewBlock&>(form);
        EXPECT_FALSE(dialog.cmdCreateEmpty->isHidden());
        EXPECT_TRUE(dialog.edtStripWidth->isEnabled());
        EXPECT_EQ(dialog.edtStripWidth->text().toStdString(), "9.00");
        // OK creates a block and leaves the dialog open, so it can be clicked again. From the
        // first click on a strip exists: its width can no longer be changed and the button for an
        // empty document disappears, hence "hidden fixed" three times.
        for (int i = 0; i < 3; ++i) {
            dialog.cmdOK->click();
            states.push_back(std::string(dialog.cmdCreateEmpty->isHidden() ? "hidden" : "shown") +
                             (dialog.edtStripWidth->isEnabled() ? " free" : " fixed"));
        }
        return kNewBlockClosed;
    };
    special.NewContinuousStrip();
    EXPECT_EQ(runs.shown, std::vector<std::string>{"dlgNewBlock"});
    EXPECT_EQ(states, (std::vector<std::string>{"hidden fixed", "hidden fixed", "hidden fixed"}));
    ASSERT_EQ(Windows(), 1);
    TfrmStripEdit* window = ActiveStrip();
    ASSERT_NE(window, nullptr);
    // One hook call for three creates shows that the second and third block went into the first
    // window rather than opening their own.
    EXPECT_EQ(host.stripHooks, 1);
    EXPECT_EQ(Caption(window), "Untitled");
    EXPECT_TRUE(area.subWindowList()[0]->isMaximized());
    EXPECT_EQ(window->GetEditor()->GetStrip()->GetBlockCount(), 3);
    EXPECT_EQ(window->GetEditor()->GetStrip()->GetHeight(), 9000);
    // Lines 1: the cells of lines 2 and 3 are not passed on.
    EXPECT_EQ(BlockOf(window, 0)->GetRowCount(), 1);
    EXPECT_EQ(BlockOf(window, 0)->GetTrailing(), 3000);
}

TEST_F(SpecialCommandsTest, TheDialogStartsFromTheRememberedValuesInsertingNowhere) {
    WriteSeriesTable();
    WritePrefContinuousStrip({12000, 4000, true, 5, 7000, 3, 4, 6, 2, 1, 1});
    NewBlockData shown{};
    runs.script = [&](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgNewBlock&>(form);
        // A copy of the handler, captured by value below. The wrapper replaces the member, so
        // reading the member again from inside it would make the wrapper call itself.
        const auto create = dialog.OnCreateBlock;
        dialog.OnCreateBlock = [&shown, create](TdlgNewBlock* sender, NewBlockData* data) {
            // The data is copied before it is passed on, so the checks see what the dialog sent.
            // Passing it on is still needed, because the command's own handler makes the strip
            // that is examined below.
            shown = *data;
            create(sender, data);
        };
        dialog.cmdOK->click();
        return kNewBlockClosed;
    };
    special.NewContinuousStrip();
    EXPECT_EQ(shown.StripWidth, 12000);
    EXPECT_EQ(shown.Trailing, 4000);
    EXPECT_EQ(shown.IgnoreTrailing, 1);
    EXPECT_EQ(shown.Terminals, 5);
    EXPECT_EQ(shown.TerminalWidth, 7000);
    EXPECT_EQ(shown.Lines, 3);
    // -1 stands for no insert position. It does not come from the preferences: the same value
    // appears below when nothing is remembered.
    EXPECT_EQ(shown.InsertPosition, -1);
    TfrmStripEdit* window = ActiveStrip();
    ASSERT_NE(window, nullptr);
    // Ignore trailing: the block has none; three lines of cells.
    EXPECT_EQ(BlockOf(window, 0)->GetTrailing(), 0);
    EXPECT_EQ(BlockOf(window, 0)->GetRowCount(), 3);

    // Asked again after a block was created, to show that creating one does not leave an insert
    // position behind for the next dialog.
    const NewBlockData none = RememberedNewBlockData();
    EXPECT_EQ(none.InsertPosition, -1);
}

// Zeros are the starting point for lengths, counts and the series index; the insert position is
// the exception and must be -1, since 0 would be a valid index.
TEST_F(SpecialCommandsTest, WithoutRememberedValuesTheDialogStartsFromZeros) {
    const NewBlockData data = RememberedNewBlockData();
    EXPECT_EQ(data.StripWidth, 0);
    EXPECT_EQ(data.Terminals, 0);
    EXPECT_EQ(data.Lines, 0);
    EXPECT_EQ(data.SeriesIndex, 0);
    EXPECT_EQ(data.InsertPosition, -1);
}

TEST_F(SpecialCommandsTest, TheEmptyDocumentButtonGivesAnEmptyStripOfTheWidth) {
    WriteSeriesTable();
    WritePrefContinuousStrip({15000, 3000, false, 2, 6000, 1, 2, 0, 0, 0, 0});
    int result = 0;
    runs.script = [&](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgNewBlock&>(form);
        dialog.cmdCreateEmpty->click();
        // The button closes the dialog by itself. Its result is read back and returned, so the
        // command receives what the form set and not a value chosen by the script.
        result = dialog.result();
        return result;
    };
    special.NewContinuousStrip();
    EXPECT_EQ(result, kNewBlockClosed);
    TfrmStripEdit* window = ActiveStrip();
    ASSERT_NE(window, nullptr);
    // No block exists, yet the strip has the remembered width 15000 as its height: the width
    // travels without a block to carry it.
    EXPECT_EQ(window->GetEditor()->GetStrip()->GetBlockCount(), 0);
    EXPECT_EQ(window->GetEditor()->GetStrip()->GetHeight(), 15000);
}

// The table is needed before the dialog can be shown. When it is absent the command stops early,
// so neither a form nor a window appears, and the message carries the full path.
TEST_F(SpecialCommandsTest, WithoutTheSeriesTableOnlyAMessageNamesIt) {
    special.NewContinuousStrip();
    EXPECT_TRUE(runs.shown.empty());
    EXPECT_EQ(Windows(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              MessageFor("IDS_DocExistiertNicht", data.path() + "/010_en.dat"));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONINFORMATION));
}

TEST_F(SpecialCommandsTest, ACancelledLabelStripMakesNothingAndWritesNothing) {
    runs.script = [](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgNewLableStrip&>(form);
        LabelStripData shown{};
        // Set to -1 beforehand so that the 0 checked below must have been written by GetData.
        shown.CellsPerRow = -1;
        dialog.GetData(&shown);
        EXPECT_EQ(shown.CellsPerRow, 0); // no remembered values: zeros
        EXPECT_EQ(shown.CellWidth, 0);
        return kModalCancel;
    };
    special.NewLabelStripDocument();
    EXPECT_EQ(runs.shown, std::vector<std::string>{"dlgNewLableStrip"});
    EXPECT_EQ(Windows(), 0);
    // Reading the preference fails when nothing has been stored, which shows that a cancelled
    // dialog does not even write its zeros.
    TDPrefLabelStrip stored{};
    EXPECT_FALSE(ReadPrefLabelStrip(stored));
}

TEST_F(SpecialCommandsTest, ALabelStripIsBuiltFromTheDialogAndRemembered) {
    WritePrefLabelStrip({1000, 2000, 1000, 1500, 500, 1500, 3, 2, 20000, 8000});
    runs.script = [](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgNewLableStrip&>(form);
        // Only this field is changed by hand. After OK the stored record must hold the new 4
        // together with the untouched 2 rows per block and cell width 20000, so the dialog has to
        // load the remembered values and write all of them back.
        dialog.edits[TdlgNewLableStrip::kLengths]->setText("4"); // cells per row
        return PressOk(dialog);
    };
    special.NewLabelStripDocument();
    TfrmStripEdit* window = ActiveStrip();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.stripHooks, 1);
    EXPECT_EQ(Caption(window), "Untitled");
    TDPrefLabelStrip stored{};
    ASSERT_TRUE(ReadPrefLabelStrip(stored));
    EXPECT_EQ(stored.nCellsPerRow, 4);
    EXPECT_EQ(stored.nRowsPerBlock, 2);
    EXPECT_EQ(stored.nCellWidth, 20000);
    // The number of blocks is left open; at least one is needed before block 0 may be read.
    ASSERT_GE(window->GetEditor()->GetStrip()->GetBlockCount(), 1);
    EXPECT_EQ(BlockOf(window, 0)->GetRowCount(), 2);
}

// Takes the place of the system's write: it returns -1 and sets errno as a full disk does, so the
// error text can be predicted from ENOSPC.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(SpecialCommandsTest, AnInkjetMarkingAndItsInkjetCopy) {
    special.NewInkjetMarking();
    TfrmBesEdit* window = ActiveMarking();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsInkjet());
    EXPECT_EQ(Caption(window), "Untitled");
    EXPECT_EQ(host.markingHooks, 1);

    // The answer has no extension. The file is then looked for as jet.lqix, so the command must
    // add the extension itself.
    fileDialogs.Answer(Path("jet"));
    special.GenerateInkjet();
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].filters,
              ConvertFileFilter(u"Ink-jet markings (*.lqix)|*.lqix"));
    EXPECT_EQ(DetectDocumentKind(Path("jet.lqix").c_str()).tag, TDMarking::kClassTag);
    EXPECT_EQ(host.refreshes, 1);
    // Generating writes a copy. The window keeps its caption and is not tied to the new file,
    // unlike after a save under a name.
    EXPECT_EQ(Caption(window), "Untitled");

    // A write that fails shows the system's error; the marking stays.
    fileDialogs.Answer(Path("full"));
    // The replacement applies to the whole process, so it is removed straight after the command.
    // The ASSERT below leaves the test when it fails, and a reset placed after it would then be
    // skipped.
    platform::SetFileWriteFunction(DiskFull);
    special.GenerateInkjet();
    platform::SetFileWriteFunction(nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              NotSavedMessage(Path("full.lqix"), FormatSystemError(ENOSPC)));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONWARNING));
    // A failed write must not leave a partial file under the chosen name.
    EXPECT_FALSE(std::filesystem::exists(Path("full.lqix")));
    EXPECT_EQ(Windows(), 1);
}

// The recognition table and the files it names below the system library.
class RecognitionTest : public SpecialCommandsTest {
protected:
    RecognitionTest() {
        std::filesystem::create_directories(host.systemRoot);
        // Rows of key and file below a heading line. A4 occurs twice to give two choices, a4 tests
        // that keys are compared with case, and the numeric keys belong to fixtures. The file for
        // 384 is deliberately not created below.
        WriteAll(data.path() + "/020.dat", "Key;File\n"
                                           "A3;a.lqtx\n"
                                           "A4;b.lqtx\n"
                                           "A4;c.lqtx\n"
                                           "a4;lower.lqtx\n"
                                           "24;s24.lqsx\n"
                                           "260;s260.lqsx\n"
                                           "384;missing.lqsx\n");
        const auto marking = SampleMarking();
        for (const char* name : {"a.lqtx", "b.lqtx", "c.lqtx"})
            EXPECT_TRUE(
                SaveDocumentXml((host.systemRoot + "/" + name).c_str(), marking->GetTemplate()));
        // Stencil files are saved from a single stencil, template files from the whole template,
        // so that each extension holds the matching kind of document.
        for (const char* name : {"s24.lqsx", "s260.lqsx"})
            EXPECT_TRUE(
                SaveDocumentXml((host.systemRoot + "/" + name).c_str(), marking->GetStencil(0, 0)));
    }
    static std::vector<std::string> Items(QComboBox* box) {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back(box->itemText(i).toStdString());
        return items;
    }
};

TEST_F(RecognitionTest, DevelopmentModeTakesTheFixedRepliesAndAddsTheStencilsThatExist) {
    // No printer port is set here. Development mode is what lets the command go on without one,
    // using fixed replies.
    host.development = true;
    std::vector<std::string> types, places[4];
    std::string text;
    runs.script = [&](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgAutomaticRecognition&>(form);
        types = Items(dialog.cboType);
        text = dialog.cboType->currentText().toStdString();
        for (int i = 0; i < 4; ++i)
            places[i] = Items(dialog.cboPlace[i]);
        return PressOk(dialog);
    };
    special.NewFromAutomaticRecognition();
    // "1.12 A3": the A4 rows first, then the A3 row, which is the text; "a4" never matches.
    EXPECT_EQ(types, (std::vector<std::string>{"b.lqtx", "c.lqtx", "a.lqtx"}));
    EXPECT_EQ(text, "a.lqtx");
    EXPECT_EQ(places[0], std::vector<std::string>{"s24.lqsx"});
    EXPECT_TRUE(places[1].empty());
    EXPECT_EQ(places[2], std::vector<std::string>{"s260.lqsx"});
    // The list is filled from the table without looking at the disk, so the absent file is still
    // offered. Its absence matters later, when the stencils are added.
    EXPECT_EQ(places[3], std::vector<std::string>{"missing.lqsx"});
    TfrmBesEdit* window = ActiveMarking();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Caption(window), "Untitled");
    // The template's stencil and the two stencils found; the missing one is skipped silently.
    EXPECT_EQ(StencilsOf(window), 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RecognitionTest, ThePrinterIsAskedForItsFixturesAndFirmware) {
    Qp770PortRecorder recorder;
    // Reply 4 holds the fixture keys and reply 6 the firmware with its type. "260  24" puts
    // s260.lqsx in the first place; "2.0 A4" puts the A4 rows after the other row, giving a, b, c.
    recorder.info = {{4, "260  24"}, {6, "2.0 A4"}};
    host.port = &recorder.port;
    std::vector<std::string> types;
    std::string first;
    runs.script = [&](TDModalForm& form) {
        auto& dialog = dynamic_cast<TdlgAutomaticRecognition&>(form);
        types = Items(dialog.cboType);
        first = dialog.cboPlace[0]->currentText().toStdString();
        // The printer names two fixtures, so the third place has nothing to offer.
        EXPECT_EQ(dialog.cboPlace[2]->count(), 0);
        return kModalCancel;
    };
    special.NewFromAutomaticRecognition();
    // The order is part of the check: Abort comes before the two questions.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Abort", "GetInfo 4", "GetInfo 6"}));
    EXPECT_EQ(types, (std::vector<std::string>{"a.lqtx", "b.lqtx", "c.lqtx"}));
    EXPECT_EQ(first, "s260.lqsx");
    EXPECT_EQ(Windows(), 0); // cancelled
}

TEST_F(RecognitionTest, WithoutAPrinterPortNothingHappensAndWithoutTheTableAMessage) {
    // Neither development mode nor a port is set, so the command returns without a dialog or a
    // message.
    special.NewFromAutomaticRecognition();
    EXPECT_TRUE(runs.shown.empty());
    EXPECT_TRUE(messages.shown.empty());

    // Gets past the check for a port, so that the missing table is what stops the command this
    // time.
    host.development = true;
    std::filesystem::remove(data.path() + "/020.dat");
    special.NewFromAutomaticRecognition();
    EXPECT_TRUE(runs.shown.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              MessageFor("IDS_DocExistiertNicht", data.path() + "/020.dat"));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONINFORMATION));
}

// The fixture companion beside the test program, loaded by the test too, so that its script
// holds while the commands load it.
class CompanionTest : public SpecialCommandsTest {
protected:
    using Script = void (*)(bool, uint8_t, const char*, const char*, const char*, const char*);
    using RunCount = int (*)(int32_t*, void**);

    // The loader counts references to a library. While this handle is open, a later load of the
    // same file by the command yields the same copy, with the script set here. A constructor
    // cannot use ASSERT, so a failed load is reported by EXPECT and the symbols are looked up only
    // with a handle.
    CompanionTest() {
        handle_ = dlopen((platform::ProgramFolder() + "/" + kCompanionModuleName).c_str(),
                         RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle_, nullptr) << dlerror();
        if (handle_) {
            script_ = reinterpret_cast<Script>(dlsym(handle_, "fixture_companion_script"));
            runs_ = reinterpret_cast<RunCount>(dlsym(handle_, "fixture_companion_runs"));
        }
    }
    ~CompanionTest() override {
        if (handle_)
            dlclose(handle_);
    }
    // Sets what the module will say the next time the command runs it, so it must come before
    // NewFromAssistant. Status 1 means a choice was made and 0 none; the last three texts are
    // lengths that matter for a strip result.
    void Answer(bool refuse, uint8_t status, const char* result, const char* terminal = "",
                const char* strip = "", const char* trailing = "") {
        ASSERT_NE(script_, nullptr);
        script_(refuse, status, result, terminal, strip, trailing);
    }
    // Returns how often the module ran and hands out the language it was given. Callers without
    // interest in the language get a local to receive it. If the symbol is missing the result is
    // -1, which matches neither 0 nor 1 in the tests.
    int Runs(int32_t* language = nullptr) {
        int32_t ignored = 0;
        void* parent = nullptr;
        return runs_ ? runs_(language ? language : &ignored, &parent) : -1;
    }

private:
    void* handle_ = nullptr;
    Script script_ = nullptr;
    RunCount runs_ = nullptr;
};

TEST_F(CompanionTest, AChosenTemplateOpensFromTheProgramsTemplatesFolder) {
    Answer(false, 1, "cabinet.lqtx");
    special.NewFromAssistant();
    int32_t language = 0;
    EXPECT_EQ(Runs(&language), 1);
    EXPECT_EQ(language, LANGUAGE_ENGLISH);
    // Only the program's own folder is asked; the file is not there.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0].text,
        MessageFor("IDS_DocExistiertNicht", platform::ProgramFolder() + "/templates/cabinet.lqtx"));
    // A chosen template that is missing is reported and that ends the command; it does not fall
    // back on the file dialog.
    EXPECT_TRUE(fileDialogs.requests.empty());
}

TEST_F(CompanionTest, AStripResultInAnyCaseStartsTheBlockDialogWithTheModulesLengths) {
    WriteSeriesTable();
    struct Case {
        const char* result;
        const char *terminal, *strip, *trailing;
        int32_t terminalWidth, stripWidth, trailingLength;
    };
    // Texts are scaled by 1000: "6.5" becomes 6500 and "10.25" becomes 10250. Of "5.5|further
    // text" the part before the bar counts, giving 5500. In the second case "x" and "none" are no
    // numbers, so 7000 and 4000 come from the preference written in the loop.
    const Case cases[] = {
        {"_STRIP_", "6.5", "9", "5.5|further text", 6500, 9000, 5500},
        {"_strip_", "x", "10.25", "none", 7000, 10250, 4000}, // unreadable: remembered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The dialog remembers what it created; each case starts from the same values.
        WritePrefContinuousStrip({12000, 4000, false, 5, 7000, 1, 4, 0, 0, 0, 0});
        NewBlockData shown{};
        runs.script = [&](TDModalForm& form) {
            auto& dialog = dynamic_cast<TdlgNewBlock&>(form);
            // Replaces the handler without calling the former one: the data is caught and no strip
            // is built from it.
            dialog.OnCreateBlock = [&shown](TdlgNewBlock*, NewBlockData* data) { shown = *data; };
            dialog.cmdOK->click();
            return kNewBlockClosed;
        };
        Answer(false, 1, c.result, c.terminal, c.strip, c.trailing);
        special.NewFromAssistant();
        EXPECT_EQ(shown.TerminalWidth, c.terminalWidth);
        EXPECT_EQ(shown.StripWidth, c.stripWidth);
        EXPECT_EQ(shown.Trailing, c.trailingLength);
        EXPECT_EQ(shown.InsertPosition, -1);
    }
}

TEST_F(CompanionTest, NoChoiceCreatesNothing) {
    // The result text alone would start the strip dialog; status 0 must outweigh it.
    Answer(false, 0, "_STRIP_");
    special.NewFromAssistant();
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(runs.shown.empty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(fileDialogs.requests.empty());
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CompanionTest, AModuleThatCannotBeOpenedFallsBackOnTheTemplateDialog) {
    // The module refuses to open although a strip result is waiting. The run count stays 0, and
    // the template dialog opens without a message.
    Answer(true, 1, "_STRIP_");
    special.NewFromAssistant();
    EXPECT_EQ(Runs(), 0);
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].folder.toStdString(), host.systemRoot + "/Templates");
    EXPECT_TRUE(messages.shown.empty());
}

// A companion in a program folder that others may write is not loaded, in case another user
// put it there: the command says so and falls back on the template dialog.
TEST_F(CompanionTest, ACompanionInAFolderOthersMayWriteIsNotLoadedAndSaidSo) {
    // The test has two passes. In an ordinary folder it runs itself again in a copy of the program
    // in a shared folder, takes over that result and returns. In the copy this condition is false
    // and the checks below are carried out.
    if (!test_support::InSharedProgramFolder()) {
        std::string skip;
        const int result =
            test_support::RunInSharedProgramFolder({"languages", kCompanionModuleName}, skip);
        // A negative result means the copy could not be run at all, which is a skip with its
        // reason; other results are the outcome of the copied test.
        if (result < 0)
            GTEST_SKIP() << skip;
        EXPECT_EQ(result, 0) << "the test failed in the program's copy in a shared folder";
        return;
    }
    // The module would answer normally if it were loaded, so a run count of 0 shows that the
    // command stopped before running it.
    Answer(false, 1, "_STRIP_");
    special.NewFromAssistant();
    EXPECT_EQ(Runs(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              MessageFor("IDS_ERR_MODULE_UNSAFE",
                         platform::ProgramFolder() + "/" + kCompanionModuleName));
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].folder.toStdString(), host.systemRoot + "/Templates");
}

} // namespace
