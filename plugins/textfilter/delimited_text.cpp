#include "plugins/textfilter/delimited_text.h"

#include "platform/code_page.h"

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
        : p_(text.data()), n_(text.size()), separator_(separator) {}

    DelimitedResult Run(plugin::CellGrid& grid) {
        DelimitedResult result = DelimitedResult::kOk;
        while (i_ < n_) {
            if (!grid.AddRow())
                return DelimitedResult::kTooManyCells;
            size_t lineEnd = LineEnd(i_);
            for (;;) {
                size_t start = i_;
                size_t end;
                if (i_ < n_ && p_[i_] == '"') {
                    end = QuotedField();
                    lineEnd = LineEnd(i_);
                } else {
                    end = i_ = SeparatorIn(i_, lineEnd);
                }
                if (!grid.AddCell(start, end - start))
                    result = DelimitedResult::kTooManyCells;
                if (i_ >= lineEnd)
                    break;
                i_ += separator_.size(); // the field ended at a separator
            }
            if (i_ < n_ && p_[i_] == '\r')
                ++i_;
            if (i_ < n_ && p_[i_] == '\n')
                ++i_;
        }
        return result;
    }

private:
    // The first CR or LF at or after from, or the end; the positions found are kept, so every
    // byte is searched once for each.
    size_t LineEnd(size_t from) {
        if (nextLf_ < from || nextLf_ == kUnknown)
            nextLf_ = Find('\n', from);
        if (nextCr_ < from || nextCr_ == kUnknown)
            nextCr_ = Find('\r', from);
        return nextLf_ < nextCr_ ? nextLf_ : nextCr_;
    }
    size_t Find(char c, size_t from) const {
        const void* hit = from < n_ ? std::memchr(p_ + from, c, n_ - from) : nullptr;
        return hit ? size_t(static_cast<const char*>(hit) - p_) : n_;
    }

    // The first separator in [from, end), or end.
    size_t SeparatorIn(size_t from, size_t end) const {
        const char first = separator_[0];
        const size_t length = separator_.size();
        while (from < end) {
            const void* hit = std::memchr(p_ + from, first, end - from);
            if (!hit)
                return end;
            size_t at = size_t(static_cast<const char*>(hit) - p_);
            if (length == 1 || (end - at >= length && std::memcmp(p_ + at, separator_.data(), length) == 0))
                return at;
            from = at + 1;
        }
        return end;
    }

    bool AtSeparator() const {
        return n_ - i_ >= separator_.size() &&
               std::memcmp(p_ + i_, separator_.data(), separator_.size()) == 0;
    }
    bool AtFieldEnd() const {
        return i_ >= n_ || p_[i_] == '\r' || p_[i_] == '\n' || AtSeparator();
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

    static constexpr size_t kUnknown = SIZE_MAX;

    char* p_;
    size_t n_;
    size_t i_ = 0;
    size_t nextLf_ = kUnknown;
    size_t nextCr_ = kUnknown;
    const std::string& separator_;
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
