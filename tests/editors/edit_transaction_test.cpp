// One user action = one undo step = one notification, in every document editor, through what
// the window calls: an action that changes the document takes exactly one undo step and tells
// the window once; an action that changes nothing takes no step and tells nobody.

#include "import/import_fakes.h"
#include "marking_fixture.h"
#include "pointer_form.h"
#include "strip_fixture.h"

#include "../marking/sample_marking.h"
#include "editors/core/edit_transaction.h"
#include "editors/core/shared_editor_resources.h"
#include "editors/frames/frame_editor.h"
#include "editors/markings/marking_import_target.h"
#include "editors/stencils/stencil_editor.h"
#include "foundation/documents/meta_information.h"
#include "marking/contents/content.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "platform/input/input_codes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

using namespace editors_test;

namespace {

// What an editor's undo history and window saw between two moments.
struct Seen {
    // The number of snapshots in the undo history. The frame, stencil and import cases use the
    // same pair; editors without a history leave it at 0.
    int steps;
    int notices;
    bool operator==(const Seen&) const = default;
};

// What changed over the action.
Seen Over(const std::function<Seen()>& now, const std::function<void()>& action) {
    // Only the differences are returned, so steps and notices caused by setting up a test do not
    // count.
    const Seen before = now();
    action();
    const Seen after = now();
    return {after.steps - before.steps, after.notices - before.notices};
}

// The marking editor on two pages of one stencil of three elements.
struct MarkingEdits : OpenedMarking {
    MarkingEdits() : OpenedMarking(*test_support::MarkingOf({{3}}, 2)) {}
    Seen Now() { return {editor.GetUndoBuffer().GetSnapshotCount(), form.stateUpdates}; }
    Seen After(const std::function<void()>& action) {
        return Over([this] { return Now(); }, action);
    }
    void MarkFirst() {
        // Drops the current content first, so that the commands act on the marked element and not
        // on one left current.
        editor.SetCurrentContent(-1, -1, -1);
        const TDRect r = Marking().GetElementFrameRect([] {
            TDMarkingDescriptor d;
            d.Set(0, 0, 0, 0);
            return d;
        }());
        // One unit in from the element's corner and one unit in size: the rectangle touches this
        // element and none of its neighbours.
        const TDRect inside(r.X + 1, r.Y + 1, 1, 1);
        editor.SelectElements(TDPtlMarkingEditor::kSelectInRect | TDPtlMarkingEditor::kSelectMark,
                              &inside);
    }
};

} // namespace

TEST(EditTransactions, EveryMarkingCommandIsOneStepAndOneNotice) {
    MarkingEdits f;
    f.MarkFirst();
    // The cases run in this order on one and the same document, each on what the one before left.
    // Deleting a page comes last and still has two pages to choose from.
    struct Case {
        const char* name;
        std::function<void(TDPtlMarkingEditor&)> action;
    };
    const Case cases[] = {
        {"text", [](TDPtlMarkingEditor& e) { e.SetSelectionText(u"a"); }},
        {"rotate", [](TDPtlMarkingEditor& e) { e.RotateSelection(); }},
        {"delete", [](TDPtlMarkingEditor& e) { e.DeleteSelection(); }},
        {"insert text", [](TDPtlMarkingEditor& e) { e.InsertText(u"b"); }},
        {"page name", [](TDPtlMarkingEditor& e) { e.SetPageName(0, "first"); }},
        {"delete page", [](TDPtlMarkingEditor& e) { e.DeleteCurrentPage(); }},
    };
    for (const Case& c : cases) {
        // Resets the modified flag, so that the check after the action speaks of this action
        // alone.
        f.editor.GetEditJournal().Saved();
        EXPECT_EQ(f.After([&] { c.action(f.editor); }), (Seen{1, 1})) << c.name;
        EXPECT_TRUE(f.editor.IsModified()) << c.name;
    }
}

TEST(EditTransactions, AKeyThatWritesTypedTextBackAndMovesOnIsOneStepAndOneNotice) {
    MarkingEdits f;
    f.editor.SetCurrentContent(0, 0, 0);
    // Text edit mode makes the next character go into the content's text. Typing happens before
    // the measured action, so only the Tab is counted.
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    bool handled = false, popup = false;
    f.editor.KeyChar(u'x', handled);
    // The key does two things, writing the text back and moving to the next content, and both must
    // be covered by a single notice.
    EXPECT_EQ(f.After([&] { f.editor.KeyDown(platform::VK_TAB, 0, popup); }), (Seen{1, 1}));
    EXPECT_EQ(f.editor.GetCurrent().ElementIndex, 1);
    // The next content is left as it was: Tab again writes nothing back but still moves.
    EXPECT_EQ(f.After([&] { f.editor.KeyDown(platform::VK_TAB, 0, popup); }), (Seen{0, 1}));
}

TEST(EditTransactions, AClickThatWritesTypedTextBackIsOneStepAndOneNotice) {
    MarkingEdits f;
    f.editor.SetCurrentContent(0, 0, 0);
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    bool handled = false;
    f.editor.KeyChar(u'x', handled);
    // The click lands on another element of the same page, which ends the edit of the first: the
    // written text and the new current content share one step and one notice.
    EXPECT_EQ(f.After([&] { f.Click(f.AtElement(0, 0, 2)); }), (Seen{1, 1}));
    EXPECT_TRUE(f.IsCurrent(0, 0, 2));
}

TEST(EditTransactions, AMarkingCommandThatChangesNothingTakesNoStepAndTellsNobody) {
    MarkingEdits f;
    // Each command below acts on marked elements or the current content, and here it finds
    // neither.
    f.editor.SetCurrentContent(-1, -1, -1); // nothing marked, nothing current
    EXPECT_EQ(f.After([&] { f.editor.SetSelectionText(u"a"); }), (Seen{0, 0}));
    EXPECT_EQ(f.After([&] { f.editor.RotateSelection(); }), (Seen{0, 0}));
    EXPECT_EQ(f.After([&] { f.editor.AdjustSelectionFonts(); }), (Seen{0, 0}));
    EXPECT_EQ(f.After([&] { f.editor.InsertText(u"b"); }), (Seen{0, 0}));
    EXPECT_FALSE(f.editor.IsModified());
    // The counts compare snapshots before and after; this shows in addition that the history
    // offers nothing to take back.
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

TEST(EditTransactions, NumberingOverNewPagesIsOneStep) {
    MarkingEdits f;
    f.editor.SetCurrentContent(0, 0, 0);
    const int pages = f.editor.GetPageCount();
    // The run stops as soon as the sink refuses a text. Two pages of three elements hold six
    // texts, so eight of them, started at the first element, need at least one page more.
    const TDMarkingTextRun run = [](const TDMarkingTextSink& put) {
        for (int i = 1; i <= 8; ++i)
            if (!put(i, u"n"))
                return;
    };
    EXPECT_EQ(f.After([&] { f.editor.DistributeText(run, true, TDFontSelection()); }),
              (Seen{1, 1}));
    EXPECT_GT(f.editor.GetPageCount(), pages);
    // Undo returns to the marking before the run, pages and all.
    EXPECT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.editor.GetPageCount(), pages);
}

TEST(EditTransactions, AnImportIsOneStepAndOneNoticeHoweverManyRecordsAndPages) {
    MarkingEdits f;
    f.editor.SetCurrentContent(0, 0, 0);
    const int pages = f.editor.GetPageCount();
    EXPECT_EQ(f.After([&] {
        // The target is built and destroyed inside the measured action, so whatever it does at
        // either end is counted too. Seven records against six elements force a new page.
        TDMarkingImportTarget target(f.editor);
        const RecordList list = RecordList::Texts({"r1", "r2", "r3", "r4", "r5", "r6", "r7"});
        FeedMarking(&target, TDImportFeedOptions{true, true}, list.get());
    }),
              (Seen{1, 1}));
    // Without this the test would not show that adding pages is covered by the same step.
    EXPECT_GT(f.editor.GetPageCount(), pages);
}

// The strip editor on blocks of three and two cells and of three.
struct StripEdits : StripFixture {
    Seen Now() { return {editor.GetUndoBuffer().GetSnapshotCount(), form.stateUpdates}; }
    Seen After(const std::function<void()>& action) {
        return Over([this] { return Now(); }, action);
    }
};

TEST(EditTransactions, EveryStripCommandIsOneStepAndOneNotice) {
    StripEdits f;
    using S = TDPtlStripEditor;
    struct Case {
        const char* name;
        std::function<void(S&)> action;
    };
    // The table below captures the block by reference, so it has to be declared before the table
    // and outlive it.
    TDStripBlockRecord block;
    block.Height = 8000;
    block.RowCells[0] = 2;
    const Case cases[] = {
        {"text", [](S& e) { e.SetSelectionText(u"a"); }},
        {"insert text", [](S& e) { e.InsertText(u"b"); }},
        {"cell width", [](S& e) { e.SetSelectionCellWidth(12000); }},
        {"cell count", [](S& e) { e.SetSelectionCellCount(4); }},
        {"add block", [&block](S& e) { e.AddBlock(block); }},
        {"duplicate block", [](S& e) { e.DuplicateBlock(2, -1); }},
        {"delete blocks", [](S& e) { e.DeleteSelectedBlocks(); }},
    };
    for (const Case& c : cases) {
        // Commands such as adding or deleting blocks can change what is marked, so the first cell
        // is marked again for each case, outside the measured action.
        f.Mark({At(0, 0, 0)});
        f.editor.GetEditJournal().Saved();
        EXPECT_EQ(f.After([&] { c.action(f.editor); }), (Seen{1, 1})) << c.name;
        EXPECT_TRUE(f.editor.IsModified()) << c.name;
    }
}

TEST(EditTransactions, AStripCommandThatChangesNothingTakesNoStepAndTellsNobody) {
    StripEdits f;
    // An empty list leaves no cell marked, so the commands for the selection have nothing to work
    // on.
    f.Mark({});
    using S = TDPtlStripEditor;
    const std::function<void(S&)> actions[] = {
        [](S& e) { e.SetSelectionText(u"a"); },
        [](S& e) { e.RotateSelection(); },
        [](S& e) { e.SetSelectionCellWidth(12000); },
        [](S& e) { e.DeleteSelectedBlocks(); },
        [](S& e) { e.AdjustAllFonts(); },
    };
    // All actions share one fixture, and the two checks after the loop cover them together: a
    // single false step would show there.
    for (const auto& action : actions)
        EXPECT_EQ(f.After([&] { action(f.editor); }), (Seen{0, 0}));
    EXPECT_FALSE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

// The frame and stencil editors keep no undo history: an action tells the window once and marks
// the document modified, an action that changed nothing does neither.
TEST(EditTransactions, EveryFrameCommandTellsTheMainWindowOnceAndANoOpNobody) {
    PointerForm form{400, 300};
    TDPtlFrameEditor editor{&form};
    ASSERT_TRUE(editor.NewFrame());
    // The steps are held at 0, as there is no history to read; the notices are counted at the main
    // window.
    const auto notices = [&] { return Seen{0, form.main.document}; };
    using F = TDPtlFrameEditor;
    const std::function<void(F&)> changes[] = {
        [](F& e) { e.SetFrameSize(300000, 200000); },
        [](F& e) {
            // The space carries only the new rectangle; it goes to the editor by reference and is
            // freed when the action ends.
            std::unique_ptr<TDMarkingSpace> space(TDMarkingSpace::New());
            space->SetRect(TDRect(1000, 1000, 2000, 2000));
            e.SetSelectedSpaceRect(*space);
        },
        [](F& e) { e.DeleteSelectedSpace(); }, // selects another space on the way
        [](F& e) { e.RotateFrame(); },
    };
    for (const auto& change : changes) {
        // Each change starts from a saved document, so the modified flag seen afterwards is its
        // own doing.
        editor.GetEditJournal().Saved();
        EXPECT_EQ(Over(notices, [&] { change(editor); }), (Seen{0, 1}));
        EXPECT_TRUE(editor.IsModified());
    }
    editor.GetEditJournal().Saved();
    int32_t width = 0, height = 0;
    // The frame's own size is read and set again, which makes the call a real no-op whatever the
    // changes above left behind.
    editor.GetFrameSize(width, height);
    EXPECT_EQ(Over(notices, [&] { editor.SetFrameSize(width, height); }), (Seen{0, 0}));
    const TDRect same = editor.GetCurrentObjectRect();
    std::unique_ptr<TDMarkingSpace> space(TDMarkingSpace::New());
    space->SetRect(same);
    EXPECT_EQ(Over(notices, [&] { editor.SetSelectedSpaceRect(*space); }), (Seen{0, 0}));
    // Nothing was saved since before the two no-ops, so this answers for both.
    EXPECT_FALSE(editor.IsModified());
}

TEST(EditTransactions, EveryStencilCommandTellsTheWindowOnceAndANoOpNobody) {
    // The resources are shared by stencil editors. The block that follows ends the editor's life
    // before they are released at the bottom.
    StencilEditorResources().Acquire();
    {
        PointerForm form{400, 300};
        TDPtlStencilEditor editor{&form};
        auto* stencil = new TDMarkingStencil();
        stencil->SetWidth(60000);
        stencil->SetHeight(40000);
        // Ownership passes to the editor here; the raw pointer is used only to set the size
        // beforehand.
        ASSERT_TRUE(editor.SetStencil(std::unique_ptr<TDMarkingStencil>(stencil), nullptr));
        const auto notices = [&] { return Seen{0, form.stateUpdates}; };
        using St = TDPtlStencilEditor;
        // The order carries the test: the element added first is the one that is then turned and
        // finally deleted.
        const std::function<void(St&)> changes[] = {
            [](St& e) {
                auto* element = TDMarkingElement::New();
                element->SetRect(TDRect(5000, 5000, 10000, 10000));
                element->SetType(kElementTypeNormal);
                EXPECT_TRUE(e.AddElement(std::unique_ptr<TDMarkingElement>(element)));
            },
            [](St& e) {
                // Selecting belongs to the measured action, so the selection and the turn together
                // may tell the window only once.
                e.SelectAllElements();
                e.SetElementOrientation(1);
            },
            [](St& e) { e.RotateStencil(); },
            [](St& e) { e.DeleteSelectedElements(); },
        };
        for (const auto& change : changes) {
            editor.GetEditJournal().Saved();
            EXPECT_EQ(Over(notices, [&] { change(editor); }), (Seen{0, 1}));
            EXPECT_TRUE(editor.IsModified());
        }
        // A grid of which no element fits adds nothing.
        editor.GetEditJournal().Saved();
        // The grid begins at 70000, beyond both 60000 and 40000, so it lies outside the stencil
        // whichever way the rotation above left it.
        const TDElementGrid outside{70000, 0, 10000, 10000, 0, 0, 2, 2};
        bool overlap = false;
        EXPECT_EQ(Over(notices, [&] { editor.AddElementGrid(&outside, overlap); }), (Seen{0, 0}));
        EXPECT_TRUE(overlap);
        EXPECT_FALSE(editor.IsModified());
    }
    StencilEditorResources().Release();
}

// The transaction itself, over a target that counts what it is told.
namespace {

// The history is a real one of ten entries and the document a real marking; only the notices go
// nowhere but into counters. The journal refers to its target, so the tests declare the target
// first.
struct CountingTarget : TDEditTarget {
    TDPtlUndoRedoBuffer history{10};
    std::unique_ptr<TDMarking> document;
    int modifiedNotices = 0, notices = 0, restores = 0;
    // Counts how often the document is asked for, which is what taking a snapshot needs. It is
    // mutable because the question comes through a const method.
    mutable int snapshots = 0;
    TDPtlUndoRedoBuffer* GetEditHistory() override { return &history; }
    const TDBinaryWritable* GetEditDocument() const override {
        ++snapshots;
        return document.get();
    }
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) override {
        // The marking is rebuilt completely before the old one is given up. If that fails, the
        // document stays and the count does not move.
        std::unique_ptr<TDMarking> rebuilt =
            TDPtlUndoRedoBuffer::RestoreSnapshot<TDMarking>(snapshot, TDMarking::kClassTag);
        if (!rebuilt)
            return false;
        // The old marking is destroyed here. A pointer into it does not survive an undo, which is
        // why the tests go through target.document each time.
        document = std::move(rebuilt);
        ++restores;
        return true;
    }
    void EditModifiedChanged() override { ++modifiedNotices; }
    void EditNotify() override { ++notices; }
    // An edit that changes the document's bytes: its description.
    void Rename(const char* text) {
        char* description = document->GetMetaInformation()->Description;
        const std::string copy(text); // the text may be the description itself
        // snprintf cuts a text that is too long and still ends it with a null, so the description
        // stays within its buffer.
        std::snprintf(description, TDMetaInformation::kTextSize, "%s", copy.c_str());
    }
};

std::string BytesOf(const TDMarking& marking) {
    // A buffer of its own takes the snapshot, so neither the target's history nor its counters
    // notice the comparison.
    TDPtlUndoRedoBuffer maker(1);
    TDPtlUndoRedoBuffer::TDUndoEntry entry = maker.TakeSnapshot(&marking);
    std::string bytes(static_cast<const char*>(entry.buffer), size_t(entry.size));
    // The entry's block belongs to the caller and is released once its bytes are in the string.
    TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
    return bytes;
}

} // namespace

// The bytes alone decide: no edit tells the journal what it did.
TEST(EditTransactions, NestedOnesJoinAndAnExceptionLeavesTheDocumentAsItWas) {
    CountingTarget target;
    target.document = test_support::MarkingOf({{1}}, 1);
    TDEditJournal journal(target);
    {
        TDEditTransaction outer(journal);
        // Three inner transactions commit three different names, but their commits only join the
        // outer one. The history stays empty until that one commits, and then gets one step.
        for (const char* name : {"a", "b", "c"}) {
            TDEditTransaction inner(journal);
            target.Rename(name);
            inner.Commit();
        }
        EXPECT_EQ(target.history.GetSnapshotCount(), 0); // nothing before the outer commit
        outer.Commit();
    }
    EXPECT_EQ(target.history.GetSnapshotCount(), 1);
    EXPECT_EQ(target.notices, 1);
    EXPECT_EQ(target.modifiedNotices, 1);
    EXPECT_TRUE(journal.IsModified());

    // Sets the mark that the failed edit is measured against: afterwards the document must count
    // as unmodified again.
    journal.Saved();
    const std::string before = BytesOf(*target.document);
    // The exception passes the transaction before any commit. Its destructor then runs during
    // unwinding and has the target restore the marking from before the edit.
    EXPECT_THROW(
        {
            TDEditTransaction edit(journal);
            target.Rename("half-way");
            throw std::runtime_error("failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ(target.history.GetSnapshotCount(), 1);
    EXPECT_EQ(target.restores, 1);
    // The restored marking is a new object, so its bytes are compared and not its address.
    EXPECT_EQ(BytesOf(*target.document), before);
    EXPECT_FALSE(journal.IsModified());
    // A transaction ended by an exception must still close, or the next one would join it and
    // never make a step.
    EXPECT_FALSE(journal.IsOpen());
}

TEST(EditTransactions, AnEditThatLeavesTheBytesAsTheyWereIsNoChange) {
    CountingTarget target;
    target.document = test_support::MarkingOf({{1}}, 1);
    TDEditJournal journal(target);
    {
        TDEditTransaction edit(journal); // touched, and put back as it was
        // A string of its own is needed: a pointer to the description would show the new text
        // after the first renaming.
        const std::string was = target.document->GetMetaInformation()->Description;
        target.Rename("other");
        target.Rename(was.c_str());
        edit.Commit();
    }
    {
        TDEditTransaction edit(journal); // opened, changing nothing
        edit.Commit();
    }
    // Neither transaction may leave a trace, although both were committed and the first one did
    // write.
    EXPECT_EQ(target.history.GetSnapshotCount(), 0);
    EXPECT_EQ(target.notices, 0);
    EXPECT_EQ(target.modifiedNotices, 0);
    EXPECT_FALSE(journal.IsModified());
}

TEST(EditTransactions, ARecordedValueSurvivesUndoAndRedo) {
    CountingTarget target;
    target.document = test_support::MarkingOf({{1}}, 1);
    TDEditJournal journal(target);
    {
        TDEditTransaction edit(journal);
        target.Rename("edited");
        edit.Commit();
    }
    // Sets a value outside any transaction. The step before it was taken without this value, so
    // the journal has to put it back after each restore.
    journal.Record([&target] {
        target.document->GetMetaInformation()->PrintTime.wYear = 2031;
        return true;
    });
    EXPECT_EQ(target.history.GetSnapshotCount(), 1); // no step of its own
    // Reads through the target each time, since undo and redo replace the marking object.
    const auto year = [&target] { return target.document->GetMetaInformation()->PrintTime.wYear; };
    journal.Saved();
    EXPECT_TRUE(journal.Undo());
    // The restored snapshot is older than the recorded year, and yet the year is there, while the
    // description has gone back.
    EXPECT_EQ(year(), 2031);
    EXPECT_STRNE(target.document->GetMetaInformation()->Description, "edited");
    EXPECT_TRUE(journal.IsModified());
    EXPECT_TRUE(journal.Redo());
    EXPECT_EQ(year(), 2031);
    EXPECT_STREQ(target.document->GetMetaInformation()->Description, "edited");
    EXPECT_FALSE(journal.Redo()); // nothing more to redo: the document stays
    // One restore for the undo and one for the first redo; the refused redo did not touch the
    // document.
    EXPECT_EQ(target.restores, 2);
    // Another document has none of them.
    journal.Replaced();
    target.document = test_support::MarkingOf({{1}}, 1);
    {
        TDEditTransaction edit(journal);
        target.Rename("other");
        edit.Commit();
    }
    EXPECT_TRUE(journal.Undo());
    // The new marking's undo must not bring back 2031, which was recorded for the marking before
    // it.
    EXPECT_NE(year(), 2031);
}

// A document saved or replaced inside an action: the action's end compares with what was
// saved, and a new document takes no step back to the old one.
TEST(EditTransactions, ADocumentSavedOrReplacedInsideAnActionCountsFromThere) {
    CountingTarget target;
    target.document = test_support::MarkingOf({{1}}, 1);
    TDEditJournal journal(target);
    {
        TDEditTransaction edit(journal); // saved half-way, unchanged after
        target.Rename("saved");
        // Saving while the transaction is open moves the point of comparison. Nothing changes
        // after it, so the commit leaves the document unmodified, though the edit still becomes a
        // step.
        journal.Saved();
        edit.Commit();
    }
    EXPECT_FALSE(journal.IsModified());
    EXPECT_EQ(target.history.GetSnapshotCount(), 1); // the edit before the save is a step
    {
        TDEditTransaction edit(journal); // saved half-way, changed after
        target.Rename("saved again");
        journal.Saved();
        // Now the bytes differ from those just saved, so the end of the action has to report a
        // modified document.
        target.Rename("changed after");
        edit.Commit();
    }
    EXPECT_TRUE(journal.IsModified());
    EXPECT_EQ(target.history.GetSnapshotCount(), 2);
    {
        // The notice scope encloses the transaction, so the inner commit does not finish the
        // action. When the document is replaced, the edit of the old one must be dropped with it.
        TDEditNotices key(journal); // a new document in a handler, then a selection only
        {
            TDEditTransaction edit(journal);
            target.Rename("old one's last");
            edit.Commit();
        }
        // The new marking is put in place first and the journal told afterwards, so that it starts
        // from the new document.
        target.document = test_support::MarkingOf({{2}}, 1);
        journal.Replaced();
        key.Commit();
    }
    EXPECT_FALSE(journal.IsModified());
    EXPECT_EQ(target.history.GetSnapshotCount(), 2); // none back to the old document
}

TEST(EditTransactions, AHandlersNoticeScopeTakesASnapshotOnlyForAnEditInside) {
    CountingTarget target;
    target.document = test_support::MarkingOf({{1}}, 1);
    TDEditJournal journal(target);
    {
        TDEditNotices key(journal); // a key that only moves the caret
        key.ShownChanged();
        key.Commit();
    }
    // Not one request for the document: a caret move costs no serialising, however large the
    // marking is.
    EXPECT_EQ(target.snapshots, 0);
    EXPECT_EQ(target.notices, 1);
    {
        TDEditNotices key(journal); // a key that writes a text back and moves on
        {
            TDEditTransaction edit(journal);
            target.Rename("written back");
            edit.Commit();
        }
        // The edit and the changed display fall into the same scope, so the count rises from 1 to
        // 2 and not to 3.
        key.ShownChanged();
        key.Commit();
    }
    EXPECT_EQ(target.history.GetSnapshotCount(), 1);
    EXPECT_EQ(target.notices, 2);
}

// An action left by an early return after it wrote ends as a committed one: one step that undo
// takes back, and one notice.
TEST(EditTransactions, AnActionLeftByAnEarlyReturnAfterAWriteIsAStep) {
    CountingTarget target;
    target.document = test_support::MarkingOf({{1}}, 1);
    TDEditJournal journal(target);
    const std::string before = BytesOf(*target.document);
    const auto renameAndLeave = [&] {
        TDEditTransaction edit(journal);
        target.Rename("left early");
        // Holds here because a marking's bytes are not empty. The transaction is thus destroyed
        // without Commit and without an exception, unlike the thrown case above, which restores.
        if (!before.empty())
            return; // the early return, before Commit
        edit.Commit();
    };
    renameAndLeave();
    // The index stands behind the one step made by the destructor, which is what the undo below
    // takes back.
    EXPECT_EQ(target.history.GetIndex(), 1);
    EXPECT_EQ(target.notices, 1);
    EXPECT_TRUE(journal.IsModified());
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(BytesOf(*target.document), before);
}
