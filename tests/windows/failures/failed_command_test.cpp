// A command that fails half-way (the memory runs out) leaves no trace but its failure: the
// marking is byte for byte as it was, no undo step, the modified flag as it was.

#include "failing_allocations.h"

#include "../marking_window_fixture.h"

#include "foundation/documents/document_file.h"
#include "marking/contents/content.h"

#include <fstream>
#include <iterator>
#include <new>
#include <string>

namespace {

using namespace windows_test;

class FailedCommandTest : public MarkingWindowTest {
protected:
    // The marking as its binary file holds it.
    std::string Bytes() {
        const std::string path = folder.path() + "/state.mrk";
        EXPECT_TRUE(SaveDocumentBinary(path.c_str(), Editor()->GetMarking()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The steps an undo can take back.
    int Steps() { return Editor()->GetUndoBuffer().GetIndex(); }
};

TEST_F(FailedCommandTest, ANumberingThatRunsOutOfMemoryLeavesTheMarkingAsItWas) {
    OpenPlanned(1);
    Show(window);
    // Decimal numbers from 1 into the selected contents.
    fonts.numbering = [](AutoNumRequest& request) {
        std::u16string(u"1").copy(request.Settings.From, 1);
        std::u16string(u"9").copy(request.Settings.To, 1);
        request.Settings.Type = kAutoNumDecimal;
        request.Settings.AppendPage = false;
        request.Settings.FromClass = ClassifyCharacters(request.Settings.From);
        request.Settings.ToClass = ClassifyCharacters(request.Settings.To);
        return true;
    };
    // What the numbering makes when it runs through, and the marking before it.
    window->SelectAll();
    const std::string before = Bytes();
    window->AutoNumber();
    const std::string done = Bytes();
    ASSERT_NE(done, before);
    ASSERT_TRUE(Editor()->Undo());
    Editor()->GetEditJournal().Saved();
    ASSERT_EQ(Bytes(), before);
    const int steps = Steps();

    int failures = 0;
    // Every allocation of the numbering in turn, until one runs through without a failure: a
    // failure leaves the marking as it was, or (when it came after the edit, in the window's
    // refresh) as the whole numbering left it; never half-numbered.
    for (long n = 1; n < 20000; ++n) {
        // The document put back is the one its snapshot holds, which keeps no selection.
        window->SelectAll();
        const bool threw = FailsAt(n, [this] { window->AutoNumber(); });
        if (!AllocationFailed())
            break;
        SCOPED_TRACE(n);
        const std::string now = Bytes();
        if (now == done) {
            EXPECT_EQ(Steps(), steps + 1);
            ASSERT_TRUE(Editor()->Undo());
            Editor()->GetEditJournal().Saved();
            continue;
        }
        EXPECT_EQ(now, before);
        EXPECT_EQ(Steps(), steps);
        EXPECT_FALSE(Editor()->IsModified());
        failures += threw ? 1 : 0;
    }
    EXPECT_GT(failures, 0);
    // The window goes on: the numbering runs when the memory suffices.
    window->SelectAll();
    window->AutoNumber();
    EXPECT_EQ(Bytes(), done);
}

} // namespace
