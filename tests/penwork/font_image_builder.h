#pragma once

// Writes synthetic font images of the plotter font format for the tests: blocks of 16 KB that
// start with their NC header, header and initialisation programs, glyph offset tables, high-byte
// and width tables, and glyph programs anywhere in the image; and font folders whose programs are
// separate files.

#include "penwork/interpreter/program_memory.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

class FontImageBuilder {
public:
    FontImageBuilder() : image_(penwork::kImageSize, 0) {}

    // Program text with line feeds standing for carriage returns.
    static std::string Lines(std::string text) {
        for (char& c : text)
            if (c == '\n')
                c = '\r';
        return text;
    }
    // A block: the NC header naming the next block, the type (0 or 10) and an 11-character name,
    // then the body program.
    FontImageBuilder& Block(int block, int next, int type, std::string_view name,
                            std::string_view body) {
        char header[64];
        std::snprintf(header, sizeof header, "NC%X\r%02dAB%.*s\r", next, type, int(name.size()),
                      name.data());
        return Put(size_t(block) * penwork::kBlockSize,
                   std::string(header) + Lines(std::string(body)));
    }
    FontImageBuilder& Put(size_t offset, std::string_view bytes) {
        for (size_t i = 0; i < bytes.size() && offset + i < image_.size(); ++i)
            image_[offset + i] = bytes[i];
        return *this;
    }
    FontImageBuilder& Put16(size_t offset, uint16_t v) {
        char b[2] = {char(v >> 8), char(v & 0xFF)};
        return Put(offset, std::string_view(b, 2));
    }
    FontImageBuilder& Put8(size_t offset, uint8_t v) {
        char b = char(v);
        return Put(offset, std::string_view(&b, 1));
    }
    // A glyph program at an offset.
    FontImageBuilder& Program(size_t offset, std::string_view text) {
        return Put(offset, Lines(std::string(text)));
    }
    const std::vector<char>& Image() const { return image_; }

private:
    std::vector<char> image_;
};

// A temporary font folder with program files, removed at the end.
class FontFolder {
public:
    FontFolder() {
        char dir[] = "/tmp/penwork_font_XXXXXX";
        path_ = mkdtemp(dir) ? dir : "/tmp";
    }
    ~FontFolder() {
        for (const std::string& f : files_)
            std::remove(f.c_str());
        rmdir(path_.c_str());
    }
    void Write(const std::string& name, std::string_view text) {
        std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << FontImageBuilder::Lines(std::string(text));
        files_.push_back(file);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> files_;
};
