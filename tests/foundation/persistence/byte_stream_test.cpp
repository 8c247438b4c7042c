/*
 * Exercises the byte stream functions directly: a position moves through a caller's buffer, or
 * through none when the stream only measures. One sample sequence is measured, written and read
 * back, and the remaining tests push against the capacity, missing terminators, null arguments and
 * the int range. A call that does not fit leaves the position alone and records an error, yet
 * later calls that do fit still work. The buffer stays the caller's, so it has to outlive the
 * stream.
 */
#include "foundation/persistence/byte_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Owns a stream for one test.
struct Stream {
    ByteStream* s;
    Stream(void* buffer, int capacity) : s(ByteStreamCreate(buffer, capacity)) {}
    // ByteStreamFree takes the address of the pointer because it also sets it to null.
    ~Stream() { ByteStreamFree(&s); }
    // Lets a Stream be passed straight to the ByteStream functions.
    operator ByteStream*() const { return s; }
    ByteStream* operator->() const { return s; }
};

// Writes one value of every kind.
void WriteSample(ByteStream* s) {
    // The size sum, the expected bytes and the read-back test all follow this order and must
    // change along with it.
    ByteStreamPutChar(s, 'A');
    ByteStreamPutByte(s, 0xFE);
    ByteStreamPutShort(s, -2);
    ByteStreamPutUShort(s, 0xBEEF);
    ByteStreamPutInt(s, -123456789);
    ByteStreamPutULong(s, 0xDEADBEEF);
    ByteStreamPutDouble(s, -0.5);
    ByteStreamPutString(s, "abc");
    ByteStreamPutWideString(s, u"\u00e4z");
    const unsigned char raw[3] = {9, 8, 7};
    ByteStreamPutBytes(s, raw, 3);
    ByteStreamPutBytes(s, raw, 0);
}

} // namespace

TEST(ByteStream, MeasuringPassCountsWithoutStoring) {
    Stream m(nullptr, -1);
    ASSERT_NE(m.s, nullptr);
    // Puts on a measuring stream return false because nothing is stored. Only the error field
    // tells that apart from a real failure.
    EXPECT_FALSE(ByteStreamPutInt(m, 1));
    EXPECT_FALSE(ByteStreamPutString(m, "abc"));
    EXPECT_FALSE(ByteStreamPutDouble(m, 2.0));
    EXPECT_EQ(ByteStreamGetPos(m), 16);
    EXPECT_EQ(m->error, kByteStreamOk);
    EXPECT_FALSE(ByteStreamPutString(m, nullptr)); // nothing counted for a null text
    EXPECT_FALSE(ByteStreamPutWideString(m, nullptr));
    EXPECT_EQ(ByteStreamGetPos(m), 16);
}

TEST(ByteStream, WritesLittleEndianBytesOfTheMeasuredSize) {
    Stream m(nullptr, -1);
    WriteSample(m);
    const int size = ByteStreamGetPos(m);
    // One term for each value of WriteSample, in order, 35 in total. Texts include their
    // terminator: "abc" takes 4 bytes, and two wide units plus the zero unit take 6.
    EXPECT_EQ(size, 1 + 1 + 2 + 2 + 4 + 4 + 8 + 4 + 6 + 3);

    // Filled with 0xCC so that a byte the stream skips would show in the comparison.
    std::vector<unsigned char> buffer(size_t(size), 0xCC);
    Stream w(buffer.data(), size);
    WriteSample(w);
    EXPECT_EQ(ByteStreamGetPos(w), size);
    EXPECT_EQ(w->error, kByteStreamOk);
    const std::vector<unsigned char> expected = {
        'A',  0xFE, 0xFE, 0xFF, 0xEF, 0xBE, 0xEB, 0x32, 0xA4, 0xF8, 0xEF, 0xBE,
        0xAD, 0xDE, 0,    0,    0,    0,    0,    0,    0xE0, 0xBF, 'a',  'b',
        'c',  0,    0xE4, 0,    'z',  0,    0,    0,    9,    8,    7};
    EXPECT_EQ(buffer, expected);
    EXPECT_TRUE(ByteStreamPutBytes(w, "", 0)); // size 0 fits even at the end
    EXPECT_FALSE(ByteStreamPutByte(w, 1));
    EXPECT_EQ(w->error, kByteStreamOverflow);
}

TEST(ByteStream, ReadsBackWhatWasWritten) {
    std::vector<unsigned char> buffer(64);
    {
        // The writer is gone before the reader opens the same buffer; freeing it leaves the bytes
        // in place.
        Stream w(buffer.data(), 64);
        WriteSample(w);
    }
    // The capacity is the 35 bytes written, not the 64 of the buffer, so the last read ends
    // exactly at the limit.
    Stream r(buffer.data(), 35);
    EXPECT_EQ(ByteStreamGetChar(r), 'A');
    EXPECT_EQ(ByteStreamGetByte(r), 0xFE);
    EXPECT_EQ(ByteStreamGetShort(r), -2);
    EXPECT_EQ(ByteStreamGetUShort(r), 0xBEEF);
    EXPECT_EQ(ByteStreamGetInt(r), -123456789);
    EXPECT_EQ(ByteStreamGetULong(r), 0xDEADBEEFu);
    EXPECT_EQ(ByteStreamGetDouble(r), -0.5);
    const char* text = ByteStreamGetString(r);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    // The numbers before the text take 1+1+2+2+4+4+8 = 22 bytes. The returned pointer lies inside
    // the buffer and is not to be freed.
    EXPECT_EQ(static_cast<const void*>(text), buffer.data() + 22); // read in place
    const int before = ByteStreamGetPos(r);
    const char16_t* wide = ByteStreamGetWideString(r);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(ByteStreamGetPos(r) - before, 6);
    char16_t units[3];
    // Copied bytewise because a text in the stream may start at any offset, while char16_t access
    // needs alignment.
    std::memcpy(units, wide, sizeof units);
    EXPECT_EQ(std::u16string(units, 2), u"\u00e4z");
    unsigned char raw[3] = {};
    EXPECT_TRUE(ByteStreamGetBytes(r, raw, 0));
    EXPECT_TRUE(ByteStreamGetBytes(r, raw, 3));
    EXPECT_EQ(raw[2], 7);
    EXPECT_EQ(ByteStreamGetPos(r), 35);
    EXPECT_EQ(r->error, kByteStreamOk);
}

TEST(ByteStream, ReadingPastTheEndGivesZerosAndKeepsThePosition) {
    unsigned char buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Stream r(buffer, 8);
    // Reserving moves the position, here to 5 of 8, without reading a value.
    ASSERT_NE(ByteStreamReserve(r, 5, false), nullptr);
    EXPECT_EQ(ByteStreamGetInt(r), 0); // 3 bytes left
    EXPECT_EQ(r->error, kByteStreamOverflow);
    EXPECT_EQ(ByteStreamGetPos(r), 5);
    EXPECT_EQ(ByteStreamGetDouble(r), 0.0);
    EXPECT_EQ(ByteStreamGetULong(r), 0u);
    unsigned char out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_FALSE(ByteStreamGetBytes(r, out, 4));
    EXPECT_EQ(out[0], 0xAA); // nothing copied
    EXPECT_EQ(ByteStreamGetPos(r), 5);
    // The earlier overflow does not block the stream: byte 5 holds 6, then 7 and 8 form the short
    // 0x0807, and the end is reached.
    EXPECT_EQ(ByteStreamGetByte(r), 6); // what is there still reads
    EXPECT_EQ(ByteStreamGetShort(r), 0x0807);
    EXPECT_EQ(ByteStreamGetChar(r), 0);
}

TEST(ByteStream, WritingPastTheCapacityStoresNothingOfTheValue) {
    unsigned char buffer[6] = {};
    // The capacity is one less than the array, which leaves buffer[5] as a guard against writes
    // beyond it.
    Stream w(buffer, 5);
    EXPECT_TRUE(ByteStreamPutShort(w, 0x1111));
    EXPECT_FALSE(ByteStreamPutInt(w, 0x22222222));
    EXPECT_EQ(ByteStreamGetPos(w), 2);
    EXPECT_FALSE(ByteStreamPutString(w, "xyz")); // needs 4 bytes, 3 are left
    EXPECT_EQ(buffer[2], 0);
    // Two characters and the terminator take exactly the 3 bytes left, so this fits even after two
    // refused writes.
    EXPECT_TRUE(ByteStreamPutString(w, "xy"));
    EXPECT_EQ(ByteStreamGetPos(w), 5);
    EXPECT_EQ(buffer[5], 0);
}

TEST(ByteStream, ErrorsAreStickyAndNegativeSizesRefused) {
    unsigned char buffer[4] = {};
    Stream s(buffer, 4);
    EXPECT_EQ(ByteStreamReserve(s, -1, false), nullptr);
    EXPECT_EQ(s->error, kByteStreamNegativeSize);
    EXPECT_FALSE(ByteStreamPutBytes(s, buffer, -3));
    EXPECT_FALSE(ByteStreamGetBytes(s, buffer, -3));
    Stream t(buffer, 4);
    EXPECT_EQ(ByteStreamGetDouble(t), 0.0);
    EXPECT_EQ(t->error, kByteStreamOverflow);
    EXPECT_EQ(ByteStreamReserve(t, -1, false), nullptr);
    EXPECT_EQ(t->error, kByteStreamOverflow); // the first error stays
    // A null source with a size above 0 is refused, and so is a null stream; neither moves the
    // position.
    EXPECT_FALSE(ByteStreamPutBytes(t, nullptr, 1));
    EXPECT_FALSE(ByteStreamPutBytes(nullptr, buffer, 1));
    EXPECT_EQ(ByteStreamGetPos(t), 0);
}

TEST(ByteStream, StringsNeedATerminatorInsideTheCapacity) {
    struct Case {
        std::vector<unsigned char> bytes;
        bool wide;
        // What the stream is told, which may be less than the bytes present. The row with capacity
        // 2 has its terminator just outside and must not find it.
        int capacity;
        bool found;
        // Bytes consumed, terminator included; 0 when no text is found.
        int moved;
    } cases[] = {
        {{'a', 'b', 0}, false, 3, true, 3},
        {{'a', 'b', 0}, false, 2, false, 0}, // terminator beyond the capacity
        {{0}, false, 1, true, 1},            // empty string
        {{'a', 0, 'b', 0, 0, 0}, true, 6, true, 6},
        {{'a', 0, 'b', 0, 0, 0}, true, 5, false, 0},
        {{0, 'a', 0, 0}, true, 4, true, 4}, // the zero pair must be a whole unit
        {{'a', 0, 0}, true, 3, false, 0},   // odd leftover byte
        {{}, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = c.bytes;
        // Gives even the empty row a real buffer, and puts a non-zero byte behind the data so that
        // a scan running too far finds no terminator there by accident.
        bytes.push_back(0xEE);
        Stream r(bytes.data(), c.capacity);
        const void* p = c.wide ? static_cast<const void*>(ByteStreamGetWideString(r))
                               : static_cast<const void*>(ByteStreamGetString(r));
        EXPECT_EQ(p != nullptr, c.found) << c.capacity << (c.wide ? " wide" : "");
        EXPECT_EQ(ByteStreamGetPos(r), c.moved);
        EXPECT_EQ(r->error, c.found ? kByteStreamOk : kByteStreamOverflow);
    }
    Stream m(nullptr, -1);
    EXPECT_EQ(ByteStreamGetString(m), nullptr); // no buffer to read from
    EXPECT_EQ(m->error, kByteStreamNoBuffer);
}

TEST(ByteStream, StringCopyIsCutAndTerminated) {
    unsigned char bytes[] = "abcdef\0gh";
    // The array's size counts the literal's own final zero, so "gh" is terminated too and the
    // stream has 10 bytes.
    Stream r(bytes, sizeof bytes);
    char out[4] = {'x', 'x', 'x', 'x'};
    ByteStreamGetStringCopy(r, out, 4);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(ByteStreamGetPos(r), 7); // the whole string is consumed
    char big[16];
    ByteStreamGetStringCopy(r, big, 16);
    EXPECT_STREQ(big, "gh");
    // The buffer still holds "gh" here, so the empty result shows that a failed read writes a
    // terminator as well.
    ByteStreamGetStringCopy(r, big, 16); // nothing left
    EXPECT_STREQ(big, "");
}

TEST(ByteStream, ContextAttachesOnce) {
    Stream s(nullptr, -1);
    int32_t context[2] = {0, 7};
    int32_t other[2] = {};
    EXPECT_TRUE(ByteStreamSetContext(s, context));
    // The first context stays attached; a second one is refused rather than swapped in.
    EXPECT_FALSE(ByteStreamSetContext(s, other));
    EXPECT_EQ(s->context, context);
    EXPECT_FALSE(ByteStreamSetContext(nullptr, context));
    // A null stream is tolerated: the position is -1, reads give zero or null, and writes return
    // false.
    EXPECT_EQ(ByteStreamGetPos(nullptr), -1);
    EXPECT_EQ(ByteStreamReserve(nullptr, 1, false), nullptr);
    EXPECT_EQ(ByteStreamGetInt(nullptr), 0);
    EXPECT_FALSE(ByteStreamPutInt(nullptr, 1));
}

TEST(ByteStream, ProgressIsReportedPerThousandBytesAndOnFree) {
    struct Report {
        int capacity, position;
    };
    std::vector<Report> reports;
    std::vector<unsigned char> buffer(2500);
    // Held as a bare pointer instead of a Stream, since the test frees it by hand and checks what
    // that does.
    ByteStream* s = ByteStreamCreate(buffer.data(), 2500);
    s->progress = [](int capacity, int position, void* user) {
        static_cast<std::vector<Report>*>(user)->push_back({capacity, position});
    };
    // The callback captures nothing and gets the list through this pointer, so reports must live
    // until the stream is freed, which reports once more.
    s->userData = &reports;
    for (int i = 0; i < 300; ++i)
        ByteStreamPutInt(s, i); // 1200 bytes: crosses 1000 once
    ASSERT_EQ(reports.size(), 1u);
    // The 250th int ends at byte 1000 and triggers the report; the next would come at 2000, beyond
    // the 1200 written.
    EXPECT_EQ(reports[0].position, 1000);
    EXPECT_EQ(ByteStreamGetPos(s), 1200);
    EXPECT_EQ(buffer[1196], 43); // 299 & 0xff: stored also on the reporting path
    ByteStreamFree(&s);
    EXPECT_EQ(s, nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].capacity, 2500);
    // Freeing reports the full capacity as the position, although writing stopped at 1200.
    EXPECT_EQ(reports[1].position, 2500);
    ByteStreamFree(&s); // null holder content: nothing
}

TEST(ByteStream, MeasuringPassRefusesToCountPastTheIntRange) {
    Stream m(nullptr, -1);
    // Set by hand to avoid counting up to it. Adding 4 would pass 0x7FFFFFFF, so the put is
    // refused and the position stays.
    m->position = 0x7ffffffe;
    EXPECT_FALSE(ByteStreamPutInt(m, 1));
    EXPECT_EQ(ByteStreamGetPos(m), 0x7ffffffe);
    EXPECT_EQ(m->error, kByteStreamOverflow);
}
