// Records of an import fed into a strip editor through what it offers the feeding.

#include "import/import_fakes.h"
#include "strip_fixture.h"

#include "editors/strips/strip_import_target.h"
#include "marking/contents/content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace editors_test;

namespace {

// Feeds records into an editor the way an import does: a target wrapped around the editor lives
// for one feeding with default options. The tests then read the strip back cell by cell and check
// how the records are placed, when the strip grows and what a feeding leaves in the undo buffer.
void Feed(TDPtlStripEditor& editor, const RecordList& list) {
    TDStripImportTarget target(editor);
    FeedStrip(&target, TDImportFeedOptions{}, list.get());
}

std::string TextAt(StripFixture& f, int b, int r, int c) {
    return Utf8(f.Cell(b, r, c)->GetContent()->GetText());
}

TEST(StripImportTarget, RecordsFillTheStripAndGrowItAsOneUndoStep) {
    StripFixture f; // blocks of 3 + 2 and of 3 cells
    const int snapshots = f.Snapshots();
    const size_t repaints = f.form.window.invalidated.size();
    // The strip has 3 + 2 + 3 = 8 cells, so r1 to r8 fill it in strip order and the ninth record
    // needs a third block. The umlaut and the sharp s check that text beyond ASCII survives.
    Feed(f.editor, RecordList::Texts({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "Grüße"}));
    ASSERT_EQ(f.Strip().GetBlockCount(), 3);
    EXPECT_EQ(TextAt(f, 0, 0, 0), "r1");
    EXPECT_EQ(TextAt(f, 0, 1, 1), "r5");
    EXPECT_EQ(TextAt(f, 1, 0, 2), "r8");
    EXPECT_EQ(TextAt(f, 2, 0, 0), "Grüße");
    EXPECT_EQ(TextAt(f, 2, 0, 1), "");
    EXPECT_TRUE(f.editor.IsModified());
    EXPECT_GT(f.form.window.invalidated.size(), repaints);
    EXPECT_EQ(f.Snapshots(), snapshots + 1);
    // One undo takes back both the texts and the added block.
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Strip().GetBlockCount(), 2);
    EXPECT_EQ(TextAt(f, 0, 0, 0), "");
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

TEST(StripImportTarget, SeveralMarkedCellsTakeTheFirstRecordsOnly) {
    StripFixture f;
    f.Mark({At(0, 0, 1), At(1, 0, 0)});
    Feed(f.editor, RecordList::Texts({"r1", "r2", "r3"}));
    // The two marked cells take r1 and r2; r3 is dropped instead of adding a block.
    EXPECT_EQ(f.Strip().GetBlockCount(), 2);
    EXPECT_EQ(TextAt(f, 0, 0, 0), "");
    EXPECT_EQ(TextAt(f, 0, 0, 1), "r1");
    EXPECT_EQ(TextAt(f, 1, 0, 0), "r2");
    EXPECT_EQ(TextAt(f, 1, 0, 1), "");
}

TEST(StripImportTarget, WithoutStripOrRecordsNothingChanges) {
    FakeForm form;
    TDPtlStripEditor empty(&form);
    // No document was set, so the target has to cope with an editor whose strip is null.
    Feed(empty, RecordList::Texts({"r1"}));
    EXPECT_EQ(empty.GetStrip(), nullptr);
    EXPECT_FALSE(empty.IsModified());
    StripFixture f;
    Feed(f.editor, RecordList({}));
    EXPECT_FALSE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

} // namespace
