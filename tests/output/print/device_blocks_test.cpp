/*
 * Checks the conversion between plain structs and the raw byte blocks that Windows printing calls
 * DEVMODE and DEVNAMES. The tests build a block and compare fields at fixed byte offsets, then
 * read it back, so a layout error shared by writer and reader would still show. Wide-character
 * blocks are put together by hand, since they are only ever read here. The refusal cases start
 * from a valid block and spoil one thing each, or pass values that do not fit.
 */
#include "output/print/device_blocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace devblocks;

// Fields are little-endian: bytes 0x0F, 0x01 give 0x010F. There is no bounds check, so at + 1 must
// lie inside the block; the tests assert the block's size first where they read many fields.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t value) {
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(DeviceBlocks, DevModeIsLaidOutByteForByte) {
    DeviceMode mode;
    mode.DeviceName = "Office Laser";
    mode.Setup.PaperWidth = 210000;
    mode.Setup.PaperLength = 297049; // rounds to 2970 tenths
    mode.Setup.Landscape = true;
    mode.Setup.Copies = 3;
    std::vector<uint8_t> block;
    ASSERT_TRUE(BuildDevMode(mode, &block));
    ASSERT_EQ(block.size(), 156u);
    EXPECT_EQ(std::memcmp(block.data(), "Office Laser\0", 13), 0);
    for (size_t i = 12; i < 32; ++i)
        EXPECT_EQ(block[i], 0) << i;
    EXPECT_EQ(U16(block, 32), 0x0401); // spec version
    EXPECT_EQ(U16(block, 34), 0);      // driver version
    EXPECT_EQ(U16(block, 36), 156);    // size
    EXPECT_EQ(U16(block, 38), 0);      // driver bytes
    EXPECT_EQ(U16(block, 40), 0x010F); // orientation, paper size/length/width, copies
    EXPECT_EQ(U16(block, 42), 0);
    EXPECT_EQ(U16(block, 44), 2);    // landscape
    EXPECT_EQ(U16(block, 46), 256);  // user-defined paper
    EXPECT_EQ(U16(block, 48), 2970); // length, tenths of a millimetre
    EXPECT_EQ(U16(block, 50), 2100); // width
    EXPECT_EQ(U16(block, 54), 3);    // copies
    for (size_t i = 56; i < block.size(); ++i)
        EXPECT_EQ(block[i], 0) << i;

    DeviceMode back;
    ASSERT_TRUE(ReadDevMode(block.data(), block.size(), &back));
    EXPECT_EQ(back.DeviceName, "Office Laser");
    EXPECT_EQ(back.Setup.PaperWidth, 210000);
    // The block stores tenths of a millimetre, so the round trip drops the odd 49 micrometres:
    // 297049 is stored as 2970 and comes back as 2970 * 100.
    EXPECT_EQ(back.Setup.PaperLength, 297000);
    EXPECT_TRUE(back.Setup.Landscape);
    EXPECT_EQ(back.Setup.Copies, 3);
}

TEST(DeviceBlocks, WithoutPaperOnlyOrientationAndCopiesAreMarked) {
    DeviceMode mode;
    mode.DeviceName = "P";
    std::vector<uint8_t> block;
    ASSERT_TRUE(BuildDevMode(mode, &block));
    // Bit 0x0001 marks orientation and 0x0100 copies. The paper bits 0x0002, 0x0004 and 0x0008
    // stay clear, which tells a reader to ignore the paper fields.
    EXPECT_EQ(U16(block, 40), 0x0101);
    EXPECT_EQ(U16(block, 44), 1);
    EXPECT_EQ(U16(block, 46), 0);
    EXPECT_EQ(U16(block, 54), 1);
}

TEST(DeviceBlocks, TheDeviceNameIsBoundTo31BytesWithoutSplittingACharacter) {
    struct Case {
        std::string name;
        std::string stored;
    } cases[] = {
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(40, 'b'), std::string(31, 'b')},
        // A two-byte character would end at byte 32: it is left out whole.
        {std::string(30, 'c') + "\xC3\xA4" + "x", std::string(30, 'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceMode mode;
        mode.DeviceName = c.name;
        std::vector<uint8_t> block;
        ASSERT_TRUE(BuildDevMode(mode, &block));
        // The name field is 32 bytes long, and its last byte must stay zero as terminator even
        // when the name fills the other 31.
        EXPECT_EQ(block[31], 0);
        DeviceMode back;
        ASSERT_TRUE(ReadDevMode(block.data(), block.size(), &back));
        EXPECT_EQ(back.DeviceName, c.stored);
    }
}

TEST(DeviceBlocks, ValuesTheBlockCannotHoldAreRefused) {
    std::vector<uint8_t> block{1, 2, 3};
    // Copies and paper length are signed 16-bit fields with a maximum of 32767. Zero copies is
    // refused as well, 40000 copies is too many, and 3300000 micrometres would be 33000 tenths.
    for (const PrintSetup& setup : {PrintSetup{0, 0, false, 0}, PrintSetup{0, 0, false, 40000},
                                    PrintSetup{210000, 3300000, false, 1}}) {
        DeviceMode mode;
        mode.Setup = setup;
        EXPECT_FALSE(BuildDevMode(mode, &block));
        // A refused build leaves the caller's three bytes in place instead of a half-written
        // block.
        EXPECT_EQ(block.size(), 3u);
    }
}

TEST(DeviceBlocks, AWideDevModeIsReadToo) {
    // The name takes 64 bytes here instead of 32, so each later field sits 32 bytes further on.
    // ReadDevMode gets no width flag and has to tell the two forms apart from the block itself.
    std::vector<uint8_t> block(220 + 4, 0);
    const char16_t name[] = u"Etikett \u00C4rger";
    for (size_t i = 0; name[i]; ++i)
        Put16(block, 2 * i, name[i]);
    Put16(block, 64, 0x0401);
    Put16(block, 68, 220);
    Put16(block, 70, 4); // driver bytes
    // Same as 0x010F but without the paper size bit 0x0002: length and width must be taken even
    // when no paper code is marked.
    Put16(block, 72, 0x010D);
    Put16(block, 76, 2);
    Put16(block, 80, 1000);
    Put16(block, 82, 620);
    Put16(block, 86, 7);
    DeviceMode mode;
    ASSERT_TRUE(ReadDevMode(block.data(), block.size(), &mode));
    EXPECT_EQ(mode.DeviceName, "Etikett \xC3\x84rger");
    EXPECT_TRUE(mode.Setup.Landscape);
    EXPECT_EQ(mode.Setup.PaperLength, 100000);
    EXPECT_EQ(mode.Setup.PaperWidth, 62000);
    EXPECT_EQ(mode.Setup.Copies, 7);
}

TEST(DeviceBlocks, DamagedDevModesAreRefused) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(BuildDevMode(DeviceMode{"Laser", {}}, &good));
    std::vector<uint8_t> shortBlock(good.begin(), good.end() - 1);
    std::vector<uint8_t> badSize = good;
    Put16(badSize, 36, 148);
    std::vector<uint8_t> extraMissing = good;
    Put16(extraMissing, 38, 10);
    DeviceMode mode;
    mode.DeviceName = "kept";
    // One block is a byte short of its 156, one states a size of 148, and one promises 10 driver
    // bytes that would need 166. The name "kept" shows that a failed read does not touch the
    // output.
    for (const std::vector<uint8_t>* block : {&shortBlock, &badSize, &extraMissing}) {
        EXPECT_FALSE(ReadDevMode(block->data(), block->size(), &mode));
        EXPECT_EQ(mode.DeviceName, "kept");
    }
    EXPECT_FALSE(ReadDevMode(nullptr, 156, &mode));
}

TEST(DeviceBlocks, DevNamesAreLaidOutByteForByte) {
    DeviceNames names{"winspool", "Laser", "ipp://host/q", true};
    std::vector<uint8_t> block;
    ASSERT_TRUE(BuildDevNames(names, &block));
    const char tail[] = "winspool\0Laser\0ipp://host/q";
    ASSERT_EQ(block.size(), 8 + sizeof(tail));
    // Offsets count from the block's start, past the 8-byte header: 8 + 9 for "winspool" with its
    // terminator gives 17, and 17 + 6 for "Laser" gives 23.
    EXPECT_EQ(U16(block, 0), 8);
    EXPECT_EQ(U16(block, 2), 17);
    EXPECT_EQ(U16(block, 4), 23);
    EXPECT_EQ(U16(block, 6), 1);
    EXPECT_EQ(std::memcmp(block.data() + 8, tail, sizeof(tail)), 0);

    DeviceNames back;
    ASSERT_TRUE(ReadDevNames(block.data(), block.size(), false, &back));
    EXPECT_EQ(back.Driver, "winspool");
    EXPECT_EQ(back.Device, "Laser");
    EXPECT_EQ(back.Output, "ipp://host/q");
    EXPECT_TRUE(back.IsDefault);
}

TEST(DeviceBlocks, AWideDevNamesIsReadWithOffsetsInUnits) {
    std::vector<uint8_t> block(8 + 2 * 9, 0);
    // Offsets count 16-bit units, so the 8-byte header is 4 units. "d" and its terminator put the
    // next string at 6, and three letters with theirs put the last at 10.
    Put16(block, 0, 4);
    Put16(block, 2, 6);
    Put16(block, 4, 10);
    const char16_t text[] = u"d\0\u00DCbe\0p\0";
    for (size_t i = 0; i < 8; ++i)
        Put16(block, 8 + 2 * i, text[i]);
    DeviceNames names;
    ASSERT_TRUE(ReadDevNames(block.data(), block.size(), true, &names));
    EXPECT_EQ(names.Driver, "d");
    // The literal is split because a \x escape takes in every hex digit that follows, and "b" and
    // "e" are hex digits.
    EXPECT_EQ(names.Device, "\xC3\x9C"
                            "be");
    EXPECT_EQ(names.Output, "p");
    EXPECT_FALSE(names.IsDefault);
}

TEST(DeviceBlocks, DamagedDevNamesAreRefused) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(BuildDevNames(DeviceNames{"d", "n", "o", false}, &good));
    std::vector<uint8_t> intoHeader = good;
    Put16(intoHeader, 2, 4);
    std::vector<uint8_t> pastEnd = good;
    // The valid block is 14 bytes long, so offset 14 points just past its last byte.
    Put16(pastEnd, 4, static_cast<uint16_t>(good.size()));
    std::vector<uint8_t> unterminated(good.begin(), good.end() - 1);
    std::vector<uint8_t> header(good.begin(), good.begin() + 6);
    DeviceNames names;
    for (const std::vector<uint8_t>* block : {&intoHeader, &pastEnd, &unterminated, &header})
        EXPECT_FALSE(ReadDevNames(block->data(), block->size(), false, &names));
    // The explicit length 3 keeps the inner null in the string. Stored, such a name would end
    // after "a" when read back, so the build refuses it.
    EXPECT_FALSE(BuildDevNames(DeviceNames{"d", std::string("a\0b", 3), "o", false}, &good));
}

} // namespace
