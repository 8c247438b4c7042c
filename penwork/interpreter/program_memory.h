#pragma once

// The program memory of the command language: the loaded font image of 262144 bytes (four pages
// of 64 KB, sixteen blocks of 16 KB, each block starting with an NC header), the list of its
// blocks, the current character set with its tables and widths, and the subprogram and glyph
// files of fonts whose programs are separate files.
//
// Every address taken from the image or a program is checked against the image before use.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace penwork {

constexpr size_t kImageSize = 262144;
constexpr size_t kPageSize = 65536;
constexpr size_t kBlockSize = 16384;
constexpr uint32_t kNoTable = 0xFFFFFFFF;

struct MemoryEntry {
    std::string name;  // 11 characters
    int blockType = 0; // 0 character set, 10 user memory
    int block = 0;
    uint32_t program = kNoTable; // IK: image offset of the entry's program
    int kind = 1;
    uint32_t table1 = kNoTable; // IT in user-memory blocks
    uint32_t table2 = kNoTable;
};

struct CharacterSet {
    double unitX = 0.1;
    double unitY = 0.1;
    double spaceWidth = 0.0;
    double averageWidth = 0.0;
    uint32_t pageBase = 0; // image offsets, kNoTable for none
    uint32_t glyphTable = kNoTable;
    uint32_t highByteTable = kNoTable;
    uint32_t table1 = kNoTable;
    uint32_t table2 = kNoTable;
    uint32_t extra = kNoTable; // IU
    uint32_t widthTable = kNoTable;
    uint16_t widthUnit = 500;
    uint32_t kerning = kNoTable;
    int16_t setValue = 0;
    uint16_t block = 0;
    uint8_t setNumber = 0;
};

class ProgramMemory {
public:
    ProgramMemory() : image_(kImageSize + 2, 0) {}

    // Copies a font image (at most kImageSize bytes; the rest is zero).
    void Load(const std::vector<char>& bytes);
    bool Loaded() const { return loaded_; }
    // Counts the loads, so that what was read from an earlier image is not taken for this one.
    uint32_t Generation() const { return generation_; }
    const char* Base() const { return image_.data(); }
    const char* End() const { return image_.data() + kImageSize; }
    bool Contains(uint64_t offset, uint64_t size = 1) const {
        return offset <= kImageSize && size <= kImageSize - offset;
    }

    int format = 1;       // program format: 1 programs in the image, 2 files in the folder
    std::string folder;   // the font's folder (format 2)
    bool reorder = false; // the font is marked for reordering
    std::vector<MemoryEntry> entries;
    CharacterSet set;
    std::vector<uint16_t> widths = std::vector<uint16_t>(256, 0);

    // The big-endian 16-bit value at an image offset, false beyond the image.
    bool Read16(uint64_t offset, uint16_t& out) const;
    bool Read8(uint64_t offset, uint8_t& out) const;

    // Program files of format-2 fonts, each followed by two zero bytes.
    static constexpr int kSubprogramSlots = 36;
    std::array<std::string, kSubprogramSlots> subprograms;
    std::string glyphFile;

    // Reads a whole regular file of at most kMaxGlyphFile bytes with two zero bytes after it;
    // false when it cannot be read.
    static constexpr uint64_t kMaxGlyphFile = 1 << 24;
    static bool ReadFile(const std::string& path, std::string& out);
    // A name that stays a plain file name inside the font's folder.
    static bool SafeFileName(const std::string& name);

private:
    std::vector<char> image_;
    bool loaded_ = false;
    uint32_t generation_ = 0;
};

} // namespace penwork
