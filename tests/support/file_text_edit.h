#pragma once

// Changes the first occurrence of a text in a file, for tests that give a reader a value its
// writer never writes.

#include <fstream>
#include <iterator>
#include <string>

// False when the file cannot be read or written or holds no such text.
inline bool ReplaceFirstInFile(const std::string& path, const std::string& from,
                               const std::string& to) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}
