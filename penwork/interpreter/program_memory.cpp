/*
 * Holds the font image in a fixed-size buffer and gives bounds-checked reads from it, so a caller
 * must test the returned flag before using the value. The file helpers are static and touch no
 * image state.
 */
#include "penwork/interpreter/program_memory.h"

#include "penwork/support/regular_file.h"

#include <cstring>

namespace penwork {

void ProgramMemory::Load(const std::vector<char>& bytes) {
    std::fill(image_.begin(), image_.end(), 0);
    if (!bytes.empty())
        std::memcpy(image_.data(), bytes.data(), std::min(bytes.size(), kImageSize));
    // The entries and the set hold offsets into the previous image, so they go with it.
    entries.clear();
    set = {};
    loaded_ = true;
    ++generation_;
}

bool ProgramMemory::Read16(uint64_t offset, uint16_t& out) const {
    if (!Contains(offset, 2))
        return false;
    // The casts stop a char above 0x7F from sign-extending into the other byte; the bytes 0x12
    // 0x34 give 0x1234.
    out = static_cast<uint16_t>((uint8_t(image_[offset]) << 8) | uint8_t(image_[offset + 1]));
    return true;
}

bool ProgramMemory::Read8(uint64_t offset, uint8_t& out) const {
    if (!Contains(offset, 1))
        return false;
    out = static_cast<uint8_t>(image_[offset]);
    return true;
}

bool ProgramMemory::ReadFile(const std::string& path, std::string& out) {
    if (!ReadRegularFile(path, kMaxGlyphFile, out))
        return false;
    out.push_back('\0');
    out.push_back('\0');
    return true;
}

bool ProgramMemory::SafeFileName(const std::string& name) {
    if (name.empty() || name[0] == '.')
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == '\r' || c == '\n')
            return false;
    return true;
}

} // namespace penwork
