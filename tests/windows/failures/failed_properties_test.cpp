// OK in File > Properties, and the editors' own commands, with the program's allocations failing
// one by one: after every failure the document is byte for byte as it was, with no undo step and
// its modified flag as it was, in the marking, strip and drawing windows alike.

#include "failing_allocations.h"

#include "../../marking/sample_marking.h"
#include "../window_test_support.h"

#include "dialogs/forms/dlg_file_properties.h"
#include "editors/markings/marking_editor.h"
#include "editors/strips/strip_editor.h"
#include "editors/vector/vector_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/strips/strip.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/shapes/vec_line.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace windows_test;

// The Properties dialog's OK with seven texts changed.
class PropertiesDialogs : public ScriptedDialogs {
public:
    bool EditQuickInfo(QWidget*, TDDlgQuickInfoData& data) override {
        data.Description = u"Panel 4";
        data.CustomerName = u"Customer";
        data.OrderNumber = u"A-17";
        data.CustomerNumber = u"C-9";
        data.PlantNumber = u"Plant 3";
        data.Creator = u"me";
        data.Auditor = u"you";
        return true;
    }
};

// What a test watches of one window's document.
struct Watched {
    std::function<const TDBinaryWritable*()> document;
    TDPtlBaseEditor* editor;
    std::function<int()> steps;
    std::function<bool()> undo;
};

// The editor's document as `document` names it, its history and its undo.
template <class Editor>
Watched WatchedOf(Editor& editor, std::function<const TDBinaryWritable*()> document) {
    return {std::move(document), &editor, [&editor] { return editor.GetUndoBuffer().GetIndex(); },
            [&editor] { return editor.Undo(); }};
}

class FailedPropertiesTest : public WindowTest {
protected:
    FailedPropertiesTest() { platform::SetRegistryFolders(settings.path(), settings.path()); }
    ~FailedPropertiesTest() override { platform::SetRegistryFolders("", ""); }

    // The document as its binary file holds it.
    std::string Bytes(const Watched& w) {
        const std::string path = folder.path() + "/state.bin";
        EXPECT_TRUE(SaveDocumentBinary(path.c_str(), w.document()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The command with each of its allocations failing in turn, until one runs through. A
    // failure leaves the document as it was, or (one after the edit, in a refresh) as the whole
    // command left it, with its one step; never half-changed. Each run that changed the document
    // is undone, so that every run starts from the same document. Answers the failures that
    // left the command.
    int FailEveryAllocation(const Watched& w, const std::function<void()>& command) {
        w.editor->GetEditJournal().Saved();
        const std::string before = Bytes(w);
        const int steps = w.steps();
        command();
        const std::string done = Bytes(w);
        EXPECT_NE(done, before);
        EXPECT_TRUE(w.editor->IsModified());
        int failures = 0;
        for (long n = 1; n < 20000; ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(w.undo());
            w.editor->GetEditJournal().Saved();
            if (Bytes(w) != before) {
                ADD_FAILURE() << "undo does not give the document back";
                break;
            }
            const bool threw = FailsAt(n, command);
            const std::string now = Bytes(w);
            if (now == done) {
                // It ran through, or failed after its edit: its one step.
                EXPECT_EQ(w.steps(), steps + 1);
                EXPECT_TRUE(w.editor->IsModified());
                if (!AllocationFailed())
                    break; // it runs when the memory suffices
                continue;
            }
            EXPECT_EQ(w.steps(), steps);
            EXPECT_FALSE(w.editor->IsModified());
            if (now != before) {
                ADD_FAILURE() << "the failure left the document half-changed";
                break;
            }
            failures += threw ? 1 : 0;
            // The window goes on: the command runs when the memory suffices.
            command();
            EXPECT_EQ(Bytes(w), done);
        }
        EXPECT_TRUE(w.undo());
        return failures;
    }

    TempFolder settings, folder;
    PropertiesDialogs properties;
};

TEST_F(FailedPropertiesTest, TheMarkingWindowsPropertiesAndCommandsLeaveNoTraceWhenTheyFail) {
    QPointer<TfrmBesEdit> window = new TfrmBesEdit(nullptr, &main, &properties);
    const std::string path = folder.path() + "/planned.mrk";
    ASSERT_TRUE(SaveDocumentBinary(path.c_str(), test_support::MarkingOf({{3}}, 2).get()));
    int code = 0;
    ASSERT_TRUE(window->OpenFile(path, {TDMarking::kClassTag, kDocumentFormBinary}, &code));
    Show(window);
    TDPtlMarkingEditor& editor = *window->GetEditor();
    const Watched w = WatchedOf(editor, [&editor] { return editor.GetMarking(); });
    EXPECT_GT(FailEveryAllocation(w, [&window] { window->ShowQuickInfo(); }), 0);
    const auto selectAll = [&editor] {
        editor.SelectElements(TDPtlMarkingEditor::kSelectAll | TDPtlMarkingEditor::kSelectMark,
                              nullptr);
    };
    const std::function<void()> commands[] = {
        [&] {
            selectAll();
            editor.SetSelectionText(u"first text\nof two lines");
        },
        [&] {
            selectAll();
            editor.RotateSelection();
        },
        [&editor] { editor.DeleteCurrentPage(); },
    };
    int failures = 0;
    for (const auto& command : commands)
        failures += FailEveryAllocation(w, command);
    EXPECT_GT(failures, 0);
}

TEST_F(FailedPropertiesTest, TheStripWindowsPropertiesAndCommandsLeaveNoTraceWhenTheyFail) {
    QPointer<TfrmStripEdit> window = new TfrmStripEdit(nullptr, &main, &properties);
    TDStripBlockRecord record; // a block of two rows of two cells
    record.Height = 10000;
    record.RowCells[0] = record.RowCells[1] = 2;
    window->NewContinuousStrip(record);
    Show(window);
    TDPtlStripEditor& editor = *window->GetEditor();
    const Watched w = WatchedOf(editor, [&editor] { return editor.GetStrip(); });
    EXPECT_GT(FailEveryAllocation(w, [&window] { window->ShowQuickInfo(); }), 0);
    int failures = 0;
    // The marks are the strip's own bytes: they are set before the commands, as a click sets
    // them before a command runs.
    editor.SelectAll(TDPtlStripEditor::kMark);
    const std::function<void()> commands[] = {
        [&editor] { editor.SetSelectionText(u"cell text"); },
        [&editor] {
            TDStripBlockRecord block;
            block.Height = 10000;
            block.RowCells[0] = 2;
            editor.AddBlock(block);
        },
    };
    for (const auto& command : commands)
        failures += FailEveryAllocation(w, command);
    EXPECT_GT(failures, 0);
}

TEST_F(FailedPropertiesTest, TheDrawingWindowsPropertiesAndCommandsLeaveNoTraceWhenTheyFail) {
    QPointer<TfrmVecEdit> window = new TfrmVecEdit(nullptr, &main, &properties);
    auto* drawing = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    for (int i = 0; i < 2; ++i) {
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(5000, 5000 + i * 20000), TDMatPoint(60000, 10000 + i * 20000));
        line->SetSelected(true);
        drawing->GetModel()->AddObject(line);
    }
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->resize(620, 440);
    sub->show();
    area.setActiveSubWindow(sub);
    window->SetDocument(std::unique_ptr<TDVecDocument>(drawing));
    QCoreApplication::processEvents();
    TDPtlVectorEditor& editor = *window->GetEditor();
    const Watched w = WatchedOf(editor, [&editor] { return editor.GetDocument(); });
    EXPECT_GT(FailEveryAllocation(w, [&window] { window->ShowQuickInfo(); }), 0);
    int failures = 0;
    const std::function<void()> commands[] = {
        [&editor] {
            editor.SelectAll();
            editor.RotateSelection(30);
        },
        [&editor] {
            editor.SelectAll();
            editor.GroupSelection();
        },
    };
    for (const auto& command : commands)
        failures += FailEveryAllocation(w, command);
    EXPECT_GT(failures, 0);
}

} // namespace
