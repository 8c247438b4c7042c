#include "plugins/textfilter/delimited_text.h"

#include "platform/code_page.h"

#include <array>
#include <cstring>
#include <string>

namespace textfilter {

bool IsValidUtf8(const uint8_t* data, size_t size) {
    size_t i = 0;
    while (i < size) {
        // Runs of ASCII eight bytes at a time.
        if (i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        uint8_t c = data[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t lowest;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            lowest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            lowest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (size - i <= extra)
            return false;
        uint32_t code = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// Takes the bytes as UTF-8 text into the sheet's buffer; false when it would not fit.
bool DecodeText(const uint8_t* data, size_t size, std::string& text) {
    const auto* chars = reinterpret_cast<const char*>(data);
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 && IsValidUtf8(data + 3, size - 3)) {
        if (size - 3 > plugin::CellGrid::kMaxText)
            return false;
        text.assign(chars + 3, size - 3);
    } else if (IsValidUtf8(data, size)) {
        if (size > plugin::CellGrid::kMaxText)
            return false;
        text.assign(chars, size);
    } else {
        // Every Windows-1252 byte takes at most three bytes of UTF-8.
        if (size > plugin::CellGrid::kMaxText / 3)
            return false;
        text = platform::AnsiToUtf8(std::string_view(chars, size));
    }
    return true;
}

class Splitter {
public:
    Splitter(std::string& text, const std::string& separator)
        : p_(text.data()), n_(text.size()), separator_(separator) {
        stops_.fill(false);
        stops_[uint8_t('\r')] = stops_[uint8_t('\n')] = true;
        stops_[uint8_t(separator_[0])] = true;
    }

    DelimitedResult Run(plugin::CellGrid& grid) {
        DelimitedResult result = DelimitedResult::kOk;
        while (i_ < n_) {
            if (!grid.AddRow())
                return DelimitedResult::kTooManyCells;
            for (;;) {
                size_t start = i_;
                bool quoted = i_ < n_ && p_[i_] == '"';
                size_t end = quoted ? QuotedField() : PlainField();
                if (!grid.AddCell(start, end - start))
                    result = DelimitedResult::kTooManyCells;
                if (!AtSeparator())
                    break;
                i_ += separator_.size();
            }
            if (i_ < n_ && p_[i_] == '\r')
                ++i_;
            if (i_ < n_ && p_[i_] == '\n')
                ++i_;
        }
        return result;
    }

private:
    bool AtSeparator() const {
        return i_ < n_ && n_ - i_ >= separator_.size() &&
               std::memcmp(p_ + i_, separator_.data(), separator_.size()) == 0;
    }
    bool AtFieldEnd() const {
        return i_ >= n_ || p_[i_] == '\r' || p_[i_] == '\n' || AtSeparator();
    }

    // Up to the separator or line end; the end of the field.
    size_t PlainField() {
        while (i_ < n_) {
            while (i_ < n_ && !stops_[uint8_t(p_[i_])])
                ++i_;
            if (AtFieldEnd())
                break;
            ++i_; // the first byte of a longer separator, not followed by the rest
        }
        return i_;
    }

    // The field's text is written over its own bytes without the quotes; the end of that text.
    size_t QuotedField() {
        size_t out = i_;
        ++i_;
        while (i_ < n_) {
            if (p_[i_] == '"') {
                if (i_ + 1 < n_ && p_[i_ + 1] == '"') {
                    p_[out++] = '"';
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            p_[out++] = p_[i_++];
        }
        while (!AtFieldEnd())
            p_[out++] = p_[i_++];
        return out;
    }

    char* p_;
    size_t n_;
    size_t i_ = 0;
    const std::string& separator_;
    std::array<bool, 256> stops_;
};

} // namespace

DelimitedResult ReadDelimitedText(const uint8_t* data, size_t size, uint8_t separator,
                                  plugin::CellGrid& grid) {
    grid.Clear();
    if (!data)
        size = 0;
    if (!DecodeText(data, size, grid.Text())) {
        grid.Clear();
        return DelimitedResult::kTooLarge;
    }
    std::string utf8Separator = platform::AnsiToUtf8(std::string(1, char(separator)));
    return Splitter(grid.Text(), utf8Separator).Run(grid);
}

} // namespace textfilter
