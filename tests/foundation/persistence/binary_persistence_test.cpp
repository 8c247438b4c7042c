/*
 * Checks that values, objects and owning lists become exact little-endian bytes and read back
 * equal, and that short or malformed data marks the reader or writer as failed. Bytes come from
 * Serialise, which hands a writer to a lambda, or are spelled out by hand; a ReaderOver then walks
 * them from the front. Reads must follow the order of the writes, since plain values carry no type
 * mark and only tagged objects name their class. Failure is state kept in the reader or writer, so
 * the tests ask Failed() as well as checking returned values.
 */
#include "persistence_fixtures.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"

#include <gtest/gtest.h>

#include <malloc.h>

using fixtures::Bytes;
using fixtures::Serialise;

namespace {

// A reader over bytes with the program's factory and the current version.
struct ReaderOver {
    // Members are initialised in the order they are declared, not the order written here: the
    // stream points into bytes, and the reader takes both the stream and the context's address.
    // Moving a declaration would hand out something not built yet. Empty data becomes a null
    // buffer of capacity 0.
    explicit ReaderOver(std::vector<uint8_t> data, uint32_t version = kCurrentFormatVersion)
        : bytes(std::move(data)), context(version),
          stream(ByteStreamCreate(bytes.empty() ? nullptr : bytes.data(), int(bytes.size()))),
          reader(TDPtlObjectFactory::GetInstance(), stream, &context) {}
    // Runs before the members are destroyed, so bytes still exists while the stream is freed.
    ~ReaderOver() { ByteStreamFree(&stream); }
    std::vector<uint8_t> bytes;
    TDDataReaderContext context;
    ByteStream* stream;
    TDBinaryReader reader;
};

TEST(BinaryPersistence, EveryValueKindHasItsGoldenBytes) {
    // The first unit, 0x00E4, has two different bytes, so a swapped byte order would show.
    const char16_t wide[] = u"\u00e4z";
    const uint8_t block[] = {0xDE, 0xAD};
    auto bytes = Serialise([&](TDBinaryWriter& w) {
        w.WriteInt(-2);
        w.WriteULong(MakeClassTag("mark"));
        w.WriteShort(-3);
        w.WriteUShort(0xBEEF);
        w.WriteChar('A');
        w.WriteBool(true);
        w.WriteDouble(0.5);
        w.WriteString("ab");
        w.WriteString("");
        w.WriteWideString(wide);
        w.WriteBytes(block, 2);
        w.WriteBytes(block, 0);
    });
    // The block of size 0 adds nothing, so the data ends with the two raw bytes. The double 0.5 is
    // 0x3FE0000000000000, which puts its only non-zero bytes last.
    EXPECT_EQ(bytes, Bytes({0xFE, 0xFF, 0xFF, 0xFF,                         // int -2
                            0x6D, 0x61, 0x72, 0x6B,                         // "mark"
                            0xFD, 0xFF, 0xEF, 0xBE,                         // short, ushort
                            0x41, 0x01,                                     // char, bool
                            0,    0,    0,    0,    0,    0,    0xE0, 0x3F, // 0.5
                            'a',  'b',  0,    0,                            // "ab", ""
                            0xE4, 0x00, 'z',  0x00, 0x00, 0x00,             // UTF-16
                            0xDE, 0xAD}));                                  // raw block

    ReaderOver r(bytes);
    EXPECT_EQ(r.reader.ReadInt(), -2);
    EXPECT_EQ(r.reader.ReadULong(), MakeClassTag("mark"));
    EXPECT_EQ(r.reader.ReadShort(), -3);
    EXPECT_EQ(r.reader.ReadUShort(), 0xBEEF);
    EXPECT_EQ(r.reader.ReadChar(), 'A');
    EXPECT_TRUE(r.reader.ReadBool());
    EXPECT_EQ(r.reader.ReadDouble(), 0.5);
    char* ab = r.reader.ReadStringDup();
    ASSERT_NE(ab, nullptr);
    EXPECT_STREQ(ab, "ab");
    MemFreeT(ab);
    // Filled beforehand so that a read which leaves the buffer untouched cannot pass for an empty
    // text.
    char empty[4] = "xyz";
    EXPECT_TRUE(r.reader.ReadString(empty, sizeof(empty)));
    EXPECT_STREQ(empty, "");                    // an empty text, not a missing one
    char16_t* w = r.reader.ReadWideStringDup(); // starts at an odd offset
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::u16string(w), std::u16string(wide));
    MemFreeT(w);
    void* raw = r.reader.ReadBytesAlloc(2);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::memcmp(raw, block, 2), 0);
    MemFree(&raw);
    EXPECT_FALSE(r.reader.Failed());
    // Nothing left over proves that each read took as many bytes as its write stored.
    EXPECT_EQ(r.reader.GetRemaining(), 0);
}

TEST(BinaryPersistence, AnyNonZeroByteReadsAsTrueAndTextsAreCutToTheBuffer) {
    ReaderOver r(Bytes({0x7F, 0x00, 'a', 'b', 'c', 'd', 'e', 0}));
    EXPECT_TRUE(r.reader.ReadBool());
    EXPECT_FALSE(r.reader.ReadBool());
    char buffer[4];
    // Four chars hold three characters and the terminator. The read still moves past all six bytes
    // of "abcde" and its zero, so a following value would start in the right place.
    EXPECT_TRUE(r.reader.ReadString(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(r.reader.GetRemaining(), 0); // the whole text was consumed
}

TEST(BinaryPersistence, ATaggedObjectStandsAsItsFourCharactersThenItsFields) {
    const fixtures::OtherRecord other;
    auto bytes = Serialise([&](TDBinaryWriter& w) { w.WriteTaggedObject(&other); });
    EXPECT_EQ(bytes, Bytes({'t', 's', 'o', 't', 0, 0, 0, 0}));
    // The same object without its tag gives just the four field bytes; the tag is a plain prefix
    // and no length is stored.
    auto untagged = Serialise([&](TDBinaryWriter& w) { w.WriteObject(&other); });
    EXPECT_EQ(untagged, Bytes({0, 0, 0, 0}));
}

TEST(BinaryPersistence, NullTextsAndObjectsWriteNothing) {
    auto bytes = Serialise([](TDBinaryWriter& w) {
        EXPECT_FALSE(w.WriteString(nullptr));
        EXPECT_FALSE(w.WriteWideString(nullptr));
        EXPECT_FALSE(w.WriteObject(nullptr));
        EXPECT_EQ(w.WriteTaggedObject(nullptr), 0);
        EXPECT_FALSE(w.WriteBytes(nullptr, 3));
    });
    EXPECT_TRUE(bytes.empty());
}

TEST(BinaryPersistence, AWriteThatDoesNotFitStoresNothingAndMarksTheWriter) {
    // The first int fills bytes 0 to 3. The second needs four and only two are left, so it must be
    // refused whole: a partial store would put 8 into buffer[4].
    uint8_t buffer[6] = {};
    ByteStream* stream = ByteStreamCreate(buffer, 6);
    TDBinaryWriter writer(stream);
    EXPECT_TRUE(writer.WriteInt(7));
    EXPECT_FALSE(writer.Failed());
    EXPECT_FALSE(writer.WriteInt(8));
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(ByteStreamGetPos(stream), 4);
    EXPECT_EQ(buffer[4], 0);
    ByteStreamFree(&stream);

    // A null buffer with capacity -1 makes a stream that only counts.
    ByteStream* measuring = ByteStreamCreate(nullptr, -1);
    TDBinaryWriter counter(measuring);
    counter.WriteInt(1);
    counter.WriteString("abc");
    counter.WriteDouble(2.0);
    // 4 for the int, 4 for "abc" with its terminator and 8 for the double.
    EXPECT_EQ(ByteStreamGetPos(measuring), 16);
    EXPECT_FALSE(counter.Failed()); // measuring is no failure
    ByteStreamFree(&measuring);
}

TEST(BinaryPersistence, ReadsPastTheEndGiveZerosAndFailTheReader) {
    // An int needs four bytes and three are there. The position stays at 0, so the failed read
    // consumes nothing.
    ReaderOver r(Bytes({1, 2, 3}));
    EXPECT_EQ(r.reader.ReadInt(), 0);
    EXPECT_TRUE(r.reader.Failed());
    EXPECT_EQ(r.reader.GetPosition(), 0);
    EXPECT_EQ(r.stream->error, kByteStreamOverflow);

    ReaderOver text(Bytes({'a', 'b'})); // no terminator
    EXPECT_EQ(text.reader.ReadStringDup(), nullptr);
    EXPECT_TRUE(text.reader.Failed());
}

TEST(BinaryPersistence, CountsAndBlockSizesAreBoundedByTheBytesLeft) {
    struct Case {
        std::vector<uint8_t> data;
        // The least number of bytes one item can take. ReadCount refuses a count whose items could
        // not fit in what follows: with 8 bytes left, 2 items of 4 pass, while 3 would need 12.
        int minItemSize;
        int32_t expected;
        bool failed;
    } cases[] = {
        {Bytes({2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}), 4, 2, false},
        {Bytes({3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}), 4, 0, true},
        {Bytes({0xFF, 0xFF, 0xFF, 0x7F}), 4, 0, true},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0, 0, true}, // negative
        {Bytes({0, 0, 0, 0}), 4, 0, false},
    };
    // A refused count comes back as 0, just like a true empty list, so Failed() is what tells the
    // two apart. The 0x7FFFFFFF row would overflow 32 bits if count times size were computed in an
    // int.
    for (const Case& c : cases) {
        ReaderOver r(c.data);
        EXPECT_EQ(r.reader.ReadCount(c.minItemSize), c.expected);
        EXPECT_EQ(r.reader.Failed(), c.failed);
    }
    ReaderOver block(Bytes({1, 2, 3}));
    EXPECT_EQ(block.reader.ReadBytesAlloc(0x7FFFFFFF), nullptr); // never allocated
    EXPECT_TRUE(block.reader.Failed());
}

TEST(BinaryPersistence, AnObjectListReadsBackItsTaggedItems) {
    TDObjPtrArray<fixtures::TestRecord> list;
    list.Add(new fixtures::TestRecord(1, 1.5, "one"));
    list.Add(new fixtures::TestRecord(2, -2.25, "two"));
    auto bytes = Serialise([&](TDBinaryWriter& w) { list.WriteBinary(w); });
    // The list writes its count as an int, then each item with its tag in front.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              Bytes({2, 0, 0, 0, 't', 's', 'r', 'c'}));
    ReaderOver r(bytes);
    // Building the list from a reader is what reads it; the item classes come from the factory
    // that ReaderOver passed in.
    TDObjPtrArray<fixtures::TestRecord> read(r.reader);
    EXPECT_FALSE(r.reader.Failed());
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(*read.Get(0), *list.Get(0));
    EXPECT_EQ(*read.Get(1), *list.Get(1));

    // A null slot is left out of the data rather than counted without its item.
    list.Add(nullptr);
    list.Add(new fixtures::TestRecord(3, 0, "three"));
    ReaderOver withNull(Serialise([&](TDBinaryWriter& w) { list.WriteBinary(w); }));
    TDObjPtrArray<fixtures::TestRecord> packed(withNull.reader);
    EXPECT_FALSE(withNull.reader.Failed());
    // Four slots with one null are written as count 3, so record 3 moves from index 3 to index 2
    // when read back.
    ASSERT_EQ(packed.GetCount(), 3);
    EXPECT_EQ(packed.Get(2)->Number, 3);

    // Copying differs from writing: the null slot keeps its place, and each item is cloned, so the
    // two lists own separate objects with equal contents.
    TDObjPtrArray<fixtures::TestRecord> copy(list);
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(copy.Get(2), nullptr);
    EXPECT_NE(copy.Get(0), list.Get(0));
    EXPECT_EQ(*copy.Get(1), *list.Get(1));
}

// A record that counts the writes it was asked for.
class CountedRecord : public fixtures::TestRecord {
public:
    using TestRecord::TestRecord;
    // Counts the call before any byte is written, so an attempt that fails for lack of room is
    // counted too.
    int WriteBinary(TDBinaryWriter& writer) const override {
        ++Writes;
        return TestRecord::WriteBinary(writer);
    }
    // Shared by all instances, hence the reset before the list is written.
    static inline int Writes = 0;
};

TEST(BinaryPersistence, AnObjectListAsksNoItemToWriteOnceTheWriterHasFailed) {
    TDObjPtrArray<CountedRecord> list;
    for (int i = 0; i < 50; ++i)
        list.Add(new CountedRecord(i, 0, "x"));
    // Room for the count, the first tag and a part of the first record only.
    uint8_t buffer[12] = {};
    // Count and tag take 8 of the 12 bytes, which leaves 4 for the first record. It fails part
    // way, and the other 49 must not be asked at all.
    ByteStream* stream = ByteStreamCreate(buffer, int(sizeof buffer));
    TDBinaryWriter writer(stream);
    CountedRecord::Writes = 0;
    list.WriteBinary(writer);
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(CountedRecord::Writes, 1);
    ByteStreamFree(&stream);
}

TEST(BinaryPersistence, AnUnknownTagInAListFailsTheReadAndAForeignItemIsDropped) {
    // count 3: a record, an item of another class (deleted), an unknown tag (the read stops).
    const fixtures::TestRecord record(5, 0.0, "r");
    const fixtures::OtherRecord other;
    auto bytes = Serialise([&](TDBinaryWriter& w) {
        w.WriteInt(3);
        w.WriteTaggedObject(&record);
        w.WriteTaggedObject(&other);
        // Without a stored length, the reader cannot know where an unknown object ends, so it has
        // no way to skip it and go on.
        w.WriteULong(MakeClassTag("zzzz"));
        w.WriteInt(0);
    });
    ReaderOver r(bytes);
    TDObjPtrArray<fixtures::TestRecord> read(r.reader);
    EXPECT_TRUE(r.reader.Failed());
    // The record read before the failure stays in the list, and the dropped foreign item leaves no
    // empty slot.
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.Get(0)->Number, 5);

    // A foreign item alone is no error: the factory knows its class and reads its fields to the
    // end, so the reader stays in step and the list is merely empty.
    ReaderOver foreign(Serialise([&](TDBinaryWriter& w) {
        w.WriteInt(1);
        w.WriteTaggedObject(&other);
    }));
    TDObjPtrArray<fixtures::TestRecord> none(foreign.reader);
    EXPECT_FALSE(foreign.reader.Failed());
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(BinaryPersistence, AnItemThatRaisesLeavesNoItemOfTheListBehind) {
    // The leak checker fails this test when the items read before the raising one are lost.
    TDObjPtrArray<fixtures::TestRecord> list;
    list.Add(new fixtures::TestRecord(1, 0, "a"));
    list.Add(new fixtures::TestRecord(2, 0, "b"));
    list.Add(new fixtures::TestRecord(fixtures::TestRecord::kRaisesOnRead, 0, "c"));
    ReaderOver r(Serialise([&](TDBinaryWriter& w) { list.WriteBinary(w); }));
    // The exception leaves the constructor, so the caller gets no list to clean up. Items 1 and 2
    // have been read by then and must be released on the way out.
    EXPECT_THROW(TDObjPtrArray<fixtures::TestRecord> read(r.reader), std::runtime_error);
}

TEST(BinaryPersistence, OwningListOperations) {
    TDObjPtrArray<fixtures::TestRecord> list;
    for (int i = 0; i < 4; ++i)
        list.Add(new fixtures::TestRecord(i, 0, "x"));
    // Deletes the item but keeps its slot as null, so later indexes do not shift and Detach(2)
    // below still finds record 2. An index out of range returns false.
    EXPECT_TRUE(list.DeleteAt(1));
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_FALSE(list.DeleteAt(9));
    // Ownership passes to the caller, which is why the test deletes the record itself.
    fixtures::TestRecord* detached = list.Detach(2);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->Number, 2);
    delete detached;
    // Closes the gaps and keeps the order: records 0 and 3 remain, now at indexes 0 and 1.
    list.Pack();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(1)->Number, 3);
    // Also hands the item over, but takes its slot out as well, so the count falls from 2 to 1.
    fixtures::TestRecord* removed = list.Remove(0);
    EXPECT_EQ(removed->Number, 0);
    delete removed;
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetClassTag(), 0u);
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(BinaryPersistence, TheBufferWriterGivesTheBytesOfTwoPasses) {
    fixtures::TestDocument document;
    document.SetTitle("growing");
    // This block alone is far larger than the 16 bytes the buffer writer starts with, so growth is
    // certain.
    document.Block.assign(5000, 0x5A);
    for (int i = 0; i < 300; ++i)
        document.AddRecord(i, i * 0.25, "record");
    auto expected = Serialise([&](TDBinaryWriter& w) { w.WriteObject(&document); });
    TDBinaryBufferWriter writer(kCurrentFormatVersion, 16); // grows many times
    writer.WriteObject(&document);
    EXPECT_FALSE(writer.Failed());
    ASSERT_EQ(writer.GetSize(), int(expected.size()));
    // The block now belongs to the caller and is released with std::free. GetSize is asked
    // beforehand, as detaching empties the writer.
    void* block = writer.DetachExactBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, expected.data(), expected.size()), 0);
    std::free(block);
    EXPECT_EQ(writer.DetachExactBlock(), nullptr); // the writer is empty now

    // Written into a block of its own that is larger than the bytes: handed over whole.
    const size_t room = expected.size() * 4;
    // The writer takes over this malloc block and DetachBlock returns the same pointer, so it is
    // freed once, through whole. It has four times the needed room, so nothing has to grow.
    void* given = std::malloc(room);
    TDBinaryBufferWriter into(kCurrentFormatVersion, given, int(room));
    into.WriteObject(&document);
    ASSERT_EQ(into.GetSize(), int(expected.size()));
    void* whole = into.DetachBlock();
    EXPECT_EQ(whole, given);
    // The usable size still covers the full room, so the block was not trimmed to the bytes
    // written.
    EXPECT_GE(malloc_usable_size(whole), room);
    EXPECT_EQ(std::memcmp(whole, expected.data(), expected.size()), 0);
    EXPECT_EQ(into.DetachBlock(), nullptr);
    std::free(whole);
}

} // namespace
