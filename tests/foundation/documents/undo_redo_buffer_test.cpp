#include "../persistence/persistence_fixtures.h"

#include "foundation/documents/undo_redo_buffer.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>

using fixtures::TestDocument;

namespace {

// A document whose state is one number: the title "state N".
std::unique_ptr<TestDocument> State(int n) {
    auto document = std::make_unique<TestDocument>();
    document->SetTitle(("state " + std::to_string(n)).c_str());
    document->AddRecord(n, n * 0.5, "r");
    return document;
}

std::string TitleOf(const std::unique_ptr<TestDocument>& document) {
    return document ? document->Title : "(none)";
}

TEST(UndoRedoBuffer, ANewBufferHasNothingToUndoOrRedo) {
    TDPtlUndoRedoBuffer buffer(20);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(buffer.Undo<TestDocument>(TestDocument::kTag, State(0).get()), nullptr);
    EXPECT_EQ(buffer.Redo<TestDocument>(TestDocument::kTag), nullptr);
}

TEST(UndoRedoBuffer, UndoThenRedoReturnsToThePresentState) {
    TDPtlUndoRedoBuffer buffer(20);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(buffer.Push(State(i).get()));
    auto present = State(3);
    EXPECT_EQ(TitleOf(buffer.Undo<TestDocument>(TestDocument::kTag, present.get())), "state 2");
    EXPECT_TRUE(buffer.CanRedo());
    EXPECT_EQ(buffer.GetSnapshotCount(), 4);
    std::unique_ptr<TestDocument> document = buffer.Redo<TestDocument>(TestDocument::kTag);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->Title, "state 3");
    ASSERT_EQ(document->Items->GetCount(), 1);
    EXPECT_EQ(*document->Items->Get(0), *present->Items->Get(0));
    EXPECT_FALSE(buffer.CanRedo());
}

TEST(UndoRedoBuffer, AtDepthTwentyTheOldestSnapshotIsDropped) {
    TDPtlUndoRedoBuffer buffer(20);
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(buffer.Push(State(i).get()));
    EXPECT_TRUE(buffer.CanUndo());
    EXPECT_EQ(buffer.GetIndex(), 20);
    auto present = State(21);
    std::vector<std::string> undone;
    while (buffer.CanUndo())
        undone.push_back(TitleOf(buffer.Undo<TestDocument>(TestDocument::kTag, present.get())));
    ASSERT_EQ(undone.size(), 20u);
    EXPECT_EQ(undone.front(), "state 20");
    EXPECT_EQ(undone.back(), "state 1"); // state 0 was dropped by the 21st push
    // All the way forward again, ending at the present state.
    std::string last;
    int redos = 0;
    while (buffer.CanRedo()) {
        last = TitleOf(buffer.Redo<TestDocument>(TestDocument::kTag));
        ++redos;
    }
    EXPECT_EQ(redos, 20);
    EXPECT_EQ(last, "state 21");
}

TEST(UndoRedoBuffer, APushAfterUndoDropsTheRedoStates) {
    TDPtlUndoRedoBuffer buffer(20);
    buffer.Push(State(0).get());
    buffer.Push(State(1).get());
    auto present = State(2);
    buffer.Undo<TestDocument>(TestDocument::kTag, present.get()).reset();
    buffer.Undo<TestDocument>(TestDocument::kTag, present.get()).reset();
    EXPECT_EQ(buffer.GetIndex(), 0);
    ASSERT_TRUE(buffer.Push(State(5).get()));
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(buffer.GetSnapshotCount(), 1);
    EXPECT_EQ(TitleOf(buffer.Undo<TestDocument>(TestDocument::kTag, State(6).get())), "state 5");
}

TEST(UndoRedoBuffer, APushWhileSuspendedIsRefused) {
    TDPtlUndoRedoBuffer buffer(20);
    buffer.Push(State(0).get());
    buffer.Suspend();
    buffer.Suspend();
    EXPECT_FALSE(buffer.Push(State(1).get()));
    buffer.Resume();
    EXPECT_FALSE(buffer.Push(State(1).get()));
    buffer.Resume();
    EXPECT_EQ(buffer.GetSnapshotCount(), 1);
    EXPECT_EQ(buffer.GetIndex(), 1);
    EXPECT_TRUE(buffer.Push(State(1).get()));
}

TEST(UndoRedoBuffer, SnapshotsAreTheBinaryBodyAndAMissingBlockRebuildsNothing) {
    TDPtlUndoRedoBuffer buffer(20);
    auto document = State(7);
    TDPtlUndoRedoBuffer::TDUndoEntry entry = buffer.TakeSnapshot(document.get());
    const auto body =
        fixtures::Serialise([&](TDBinaryWriter& w) { w.WriteObject(document.get()); });
    ASSERT_EQ(entry.size, int(body.size()));
    EXPECT_EQ(std::memcmp(entry.buffer, body.data(), body.size()), 0);
    EXPECT_EQ(
        TitleOf(TDPtlUndoRedoBuffer::RestoreSnapshot<TestDocument>(entry, TestDocument::kTag)),
        "state 7");
    TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
    EXPECT_EQ(TDPtlUndoRedoBuffer::RestoreSnapshot<TestDocument>(entry, TestDocument::kTag),
              nullptr);
    // A snapshot cut short is refused rather than half-read.
    entry = buffer.TakeSnapshot(document.get());
    entry.size -= 3;
    EXPECT_EQ(TDPtlUndoRedoBuffer::RestoreSnapshot<TestDocument>(entry, TestDocument::kTag),
              nullptr);
    TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
}

// A document that cannot be written, as when the memory runs short while it writes.
class UnwritableDocument : public TestDocument {
public:
    int WriteBinary(TDBinaryWriter&) const override { throw std::bad_alloc(); }
};

// A document matches the snapshot it wrote, also past the writer's pieces of a megabyte, and
// differs once a byte anywhere in it or its length differs; without a block, or with a document
// that cannot be written, nothing is compared.
TEST(UndoRedoBuffer, ADocumentMatchesOnlyTheSnapshotOfItsOwnBytes) {
    const auto large = [] {
        auto document = State(4);
        document->Block.assign(size_t(3) << 20, 0x3C);
        return document;
    };
    TDPtlUndoRedoBuffer buffer(20);
    auto document = large();
    TDPtlUndoRedoBuffer::TDUndoEntry entry = buffer.TakeSnapshot(document.get());
    ASSERT_NE(entry.buffer, nullptr);
    EXPECT_TRUE(TDPtlUndoRedoBuffer::Matches(document.get(), entry));
    const struct {
        const char* what;
        std::function<void(TestDocument&)> change;
    } cases[] = {
        {"the title at the start", [](TestDocument& d) { d.SetTitle("state 5"); }},
        {"a byte past the first megabyte", [](TestDocument& d) { d.Block[(size_t(3) << 19)] = 1; }},
        {"the last byte", [](TestDocument& d) { d.Block.back() = 1; }},
        {"one byte more", [](TestDocument& d) { d.Block.push_back(0x3C); }},
        {"one byte less", [](TestDocument& d) { d.Block.pop_back(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto changed = large();
        c.change(*changed);
        EXPECT_FALSE(TDPtlUndoRedoBuffer::Matches(changed.get(), entry));
        EXPECT_EQ(TDPtlUndoRedoBuffer::Compare(changed.get(), entry),
                  TDPtlUndoRedoBuffer::Comparison::Differs);
    }
    UnwritableDocument unwritable;
    EXPECT_EQ(TDPtlUndoRedoBuffer::Compare(&unwritable, entry),
              TDPtlUndoRedoBuffer::Comparison::NotCompared);
    TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
    EXPECT_EQ(TDPtlUndoRedoBuffer::Compare(document.get(), entry),
              TDPtlUndoRedoBuffer::Comparison::NotCompared);
}

// A snapshot given back (dropped, or freed with its history) leaves its block for the next one,
// of any history, so that a large snapshot is written into memory in use rather than into fresh
// pages. What the next snapshot holds is its own document's body all the same, whether it is
// smaller than the block or grows out of it.
TEST(UndoRedoBuffer, ASnapshotWrittenIntoABlockGivenBackHoldsItsOwnDocument) {
    // Whatever block an earlier test gave back is taken out of the way first.
    TDPtlUndoRedoBuffer earlier(1);
    auto small = State(1);
    TDPtlUndoRedoBuffer::TDUndoEntry held = earlier.TakeSnapshot(small.get());

    auto large = State(2);
    large->Block.assign(size_t(1) << 20, 0xA5);
    TDPtlUndoRedoBuffer first(20);
    TDPtlUndoRedoBuffer::TDUndoEntry dropped = first.TakeSnapshot(large.get());
    ASSERT_NE(dropped.buffer, nullptr);
    first.DropSnapshot(dropped);
    EXPECT_EQ(dropped.buffer, nullptr);

    TDPtlUndoRedoBuffer second(20);
    auto next = State(3);
    next->Block.assign(size_t(1) << 19, 0x5A);
    const auto expectBodyOf = [](const TDPtlUndoRedoBuffer::TDUndoEntry& entry,
                                 const TestDocument& document) {
        const auto body = fixtures::Serialise([&](TDBinaryWriter& w) { w.WriteObject(&document); });
        ASSERT_EQ(entry.size, int(body.size()));
        EXPECT_EQ(std::memcmp(entry.buffer, body.data(), body.size()), 0);
    };
    TDPtlUndoRedoBuffer::TDUndoEntry entry = second.TakeSnapshot(next.get());
    expectBodyOf(entry, *next);
    TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
    // A larger document than the block given back grows out of it.
    entry = second.TakeSnapshot(large.get());
    expectBodyOf(entry, *large);
    TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
    EXPECT_EQ(TitleOf(TDPtlUndoRedoBuffer::RestoreSnapshot<TestDocument>(held, TestDocument::kTag)),
              "state 1");
    TDPtlUndoRedoBuffer::ReleaseBlock(held.buffer);
}

// The caller names the type it takes: a snapshot that rebuilds a document of another type is
// handed to nobody, and the buffer stays where it was for the next step.
TEST(UndoRedoBuffer, ASnapshotOfAnotherTypeThanAskedIsRefusedAndTheBufferStays) {
    TDPtlUndoRedoBuffer buffer(20);
    ASSERT_TRUE(buffer.Push(State(1).get()));
    auto present = State(2);
    EXPECT_EQ(buffer.Undo<fixtures::OtherRecord>(TestDocument::kTag, present.get()), nullptr);
    EXPECT_EQ(buffer.GetIndex(), 1);
    EXPECT_EQ(buffer.GetSnapshotCount(), 1);
    EXPECT_EQ(TitleOf(buffer.Undo<TestDocument>(TestDocument::kTag, present.get())), "state 1");
    EXPECT_EQ(buffer.Redo<fixtures::OtherRecord>(TestDocument::kTag), nullptr);
    EXPECT_EQ(buffer.GetIndex(), 0);
    EXPECT_EQ(TitleOf(buffer.Redo<TestDocument>(TestDocument::kTag)), "state 2");
}

} // namespace

TEST(UndoRedoBuffer, ASnapshotWhoseClassRaisesUndoesNothingAndKeepsTheHistory) {
    // A record of this number raises while it is read back, as a class whose reader throws.
    auto raising = State(7);
    raising->AddRecord(fixtures::TestRecord::kRaisesOnRead, 0, "raises");

    TDPtlUndoRedoBuffer undo(20);
    ASSERT_TRUE(undo.Push(State(1).get()));
    ASSERT_TRUE(undo.Push(raising.get()));
    auto present = State(3);
    std::unique_ptr<TestDocument> none;
    EXPECT_NO_THROW(none = undo.Undo<TestDocument>(TestDocument::kTag, present.get()));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(undo.GetIndex(), 2);
    EXPECT_EQ(undo.GetSnapshotCount(), 2); // the present state's snapshot is not kept
    EXPECT_FALSE(undo.CanRedo());

    // A redo whose snapshot raises keeps the index; the states around it still rebuild.
    TDPtlUndoRedoBuffer redo(20);
    ASSERT_TRUE(redo.Push(State(1).get()));
    ASSERT_TRUE(redo.Push(State(2).get()));
    EXPECT_EQ(TitleOf(redo.Undo<TestDocument>(TestDocument::kTag, raising.get())), "state 2");
    EXPECT_EQ(TitleOf(redo.Undo<TestDocument>(TestDocument::kTag, raising.get())), "state 1");
    EXPECT_EQ(TitleOf(redo.Redo<TestDocument>(TestDocument::kTag)), "state 2");
    EXPECT_NO_THROW(none = redo.Redo<TestDocument>(TestDocument::kTag));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(redo.GetIndex(), 1);
    EXPECT_TRUE(redo.CanRedo());
    EXPECT_EQ(TitleOf(redo.Undo<TestDocument>(TestDocument::kTag, raising.get())), "state 1");
}
