/*
 * Finds one named stream in a compound file held in memory and copies its bytes out. Open has to
 * succeed first: it checks the header, gathers the allocation table and reads the directory
 * through it; Find then walks the directory entries. ReadChain collects a stream of at least the
 * cutoff length from full sectors, ReadMini a shorter one from 64-byte pieces, whose table and
 * container it loads on first use. The file's bytes are borrowed and must outlive the object.
 */
#include "plugins/gridfilter/compound_file.h"

#include "platform/text/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gridfilter {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kLastSector = 0xFFFFFFFA; // numbers above it mark free and special sectors

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

class CompoundFile {
public:
    CompoundFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Open() {
        static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (size_ < 512 || std::memcmp(data_, kSignature, 8) != 0 || U16(data_ + 28) != 0xFFFE)
            return false;
        unsigned shift = U16(data_ + 30);
        if ((shift != 9 && shift != 12) || U16(data_ + 32) != 6)
            return false;
        sectorSize_ = size_t(1) << shift;
        // The header takes the room of one sector and is not counted: 1636 bytes in 512-byte
        // sectors give 3 - 1 + 1 = 3, the last holding 100 bytes.
        sectors_ = size_ / sectorSize_ - 1 + (size_ % sectorSize_ ? 1 : 0); // the last may be short
        miniCutoff_ = U32(data_ + 56);
        // The allocation table's sectors: 109 in the header, the rest in a chain of their own.
        std::vector<uint32_t> tableSectors;
        uint32_t count = U32(data_ + 44);
        // The count comes from the file; this bound limits the loops and the memory used below.
        if (count > sectors_)
            return false;
        for (size_t i = 0; i < 109 && tableSectors.size() < count; ++i)
            tableSectors.push_back(U32(data_ + 76 + 4 * i));
        uint32_t next = U32(data_ + 68);
        // The last number in a chain sector links to the next one: 512 bytes hold 128 numbers, 127
        // table sectors and the link.
        size_t perSector = sectorSize_ / 4 - 1;
        for (size_t steps = 0; tableSectors.size() < count; ++steps) {
            const uint8_t* sector = Sector(next);
            if (!sector || steps > sectors_)
                return false;
            for (size_t i = 0; i < perSector && tableSectors.size() < count; ++i)
                tableSectors.push_back(U32(sector + 4 * i));
            next = U32(sector + 4 * perSector);
        }
        for (uint32_t number : tableSectors) {
            const uint8_t* sector = Sector(number);
            if (!sector)
                return false;
            for (size_t i = 0; i < sectorSize_ / 4; ++i)
                table_.push_back(U32(sector + 4 * i));
        }
        // The directory's length is not known beforehand, so SIZE_MAX asks for the whole chain.
        // One full entry must exist, because ReadMini reads the root entry without checking the
        // size again.
        return ReadChain(table_, U32(data_ + 48), SIZE_MAX, directory_) && directory_.size() >= 128;
    }

    bool Find(std::string_view name, std::string_view otherName, std::string& stream) {
        for (size_t at = 0; at + 128 <= directory_.size(); at += 128) {
            const uint8_t* entry = reinterpret_cast<const uint8_t*>(directory_.data()) + at;
            // Type 2 marks a stream, so a storage with the same name is passed over.
            if (entry[66] != 2 || !(NameIs(entry, name) || NameIs(entry, otherName)))
                continue;
            uint64_t length = U32(entry + 120);
            if (sectorSize_ == 4096)
                length |= uint64_t(U32(entry + 124)) << 32;
            // Checked before reading, so that the casts to size_t lose nothing and the result
            // cannot outgrow the file.
            if (length > size_)
                return false;
            if (length >= miniCutoff_)
                return ReadChain(table_, U32(entry + 116), size_t(length), stream);
            return ReadMini(U32(entry + 116), size_t(length), stream);
        }
        return false;
    }

private:
    // Null unless the whole sector lies in the file, because callers read it full of table
    // numbers; ReadChain, by contrast, accepts a short last sector. Sector 0 starts behind the
    // header, hence the added one.
    const uint8_t* Sector(uint32_t number) const {
        if (number > kLastSector || number >= sectors_)
            return nullptr;
        size_t at = (size_t(number) + 1) * sectorSize_;
        return at + sectorSize_ <= size_ ? data_ + at : nullptr;
    }

    // The sectors of a chain, cut to length; a chain that loops, leaves the file or ends short
    // is damage. A short last sector of the file is taken as far as it goes.
    bool ReadChain(const std::vector<uint32_t>& table, uint32_t first, size_t length,
                   std::string& out) const {
        out.clear();
        for (uint32_t number = first; number != kEndOfChain && out.size() < length;) {
            // Each round adds at least one byte, so a looping chain grows past the file's size and
            // fails here.
            if (number > kLastSector || number >= table.size() || out.size() > size_)
                return false;
            size_t at = (size_t(number) + 1) * sectorSize_;
            if (at >= size_)
                return false;
            out.append(reinterpret_cast<const char*>(data_ + at),
                       std::min(sectorSize_, size_ - at));
            number = table[number];
        }
        if (length == SIZE_MAX)
            return true;
        if (out.size() < length)
            return false;
        out.resize(length);
        return true;
    }

    bool ReadMini(uint32_t first, size_t length, std::string& out) {
        if (miniTable_.empty()) {
            std::string bytes;
            if (!ReadChain(table_, U32(data_ + 60), SIZE_MAX, bytes))
                return false;
            for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
                miniTable_.push_back(U32(reinterpret_cast<const uint8_t*>(bytes.data()) + i));
            // The first entry is the root, whose start and length describe the container of the
            // 64-byte pieces. That container is read from full sectors whatever its length, so the
            // cutoff plays no part.
            const uint8_t* root = reinterpret_cast<const uint8_t*>(directory_.data());
            if (root[66] != 5 || !ReadChain(table_, U32(root + 116), U32(root + 120), miniStream_))
                return false;
        }
        out.clear();
        for (uint32_t number = first; number != kEndOfChain && out.size() < length;) {
            // Piece 3 covers bytes 192 to 255 of miniStream_. A 100-byte stream takes two pieces,
            // 128 bytes, and is cut to 100 at the end.
            size_t at = size_t(number) * 64;
            if (number > kLastSector || number >= miniTable_.size() ||
                at + 64 > miniStream_.size() || out.size() > miniStream_.size())
                return false;
            out.append(miniStream_, at, 64);
            number = miniTable_[number];
        }
        if (out.size() < length)
            return false;
        out.resize(length);
        return true;
    }

    static bool NameIs(const uint8_t* entry, std::string_view name) {
        // The stored length counts bytes and includes the terminating zero: "Workbook" has 8
        // characters, so 2 * (8 + 1) = 18.
        size_t bytes = U16(entry + 64);
        if (bytes != 2 * (name.size() + 1))
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            unsigned unit = U16(entry + 2 * i); // a unit past 0xFF is no byte of the name
            if (unit > 0xFF ||
                platform::AsciiLowerChar(char(unit)) != platform::AsciiLowerChar(name[i]))
                return false;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t sectorSize_ = 512;
    size_t sectors_ = 0;
    uint32_t miniCutoff_ = 4096;
    // table_[n] is the number of the sector after n, or a special mark such as kEndOfChain.
    std::vector<uint32_t> table_;
    std::vector<uint32_t> miniTable_;
    std::string directory_;
    std::string miniStream_;
};

} // namespace

bool ReadCompoundStream(const uint8_t* data, size_t size, std::string_view name,
                        std::string_view otherName, std::string& stream) {
    CompoundFile file(data, size);
    return file.Open() && file.Find(name, otherName, stream);
}

} // namespace gridfilter
