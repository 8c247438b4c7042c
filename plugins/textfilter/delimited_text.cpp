#include "plugins/textfilter/delimited_text.h"

#include "platform/text/code_page.h"
#include "plugins/textfilter/text_encoding.h"

#include <cstring>
#include <new>
#include <string>

namespace textfilter {

namespace {

class Splitter {
public:
    Splitter(std::string& text, const std::string& separator)
        : p_(text.data()), n_(text.size()), separator_(separator), first_(separator[0]),
          length_(separator.size()) {}

    DelimitedResult Run(plugin::CellGrid& grid) {
        DelimitedResult result = DelimitedResult::kOk;
        size_t i = 0;
        while (i < n_) {
            if (!grid.AddRow())
                return DelimitedResult::kTooManyCells;
            size_t lineEnd = LineEnd(i);
            for (;;) {
                size_t start = i;
                size_t end;
                if (i < n_ && p_[i] == '"') {
                    end = QuotedField(i);
                    lineEnd = LineEnd(i);
                } else {
                    end = i = SeparatorIn(i, lineEnd);
                }
                if (!grid.AddCell(start, end - start))
                    result = DelimitedResult::kTooManyCells;
                if (i >= lineEnd)
                    break;
                i += length_; // the field ended at a separator
            }
            if (i < n_ && p_[i] == '\r')
                ++i;
            if (i < n_ && p_[i] == '\n')
                ++i;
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

    // The first separator in [from, end), or end; a separator of more than one byte (UTF-8 of a
    // character past ASCII) holds no line end, so it never runs past end.
    size_t SeparatorIn(size_t from, size_t end) const {
        while (from < end) {
            const void* hit = std::memchr(p_ + from, first_, end - from);
            if (!hit)
                return end;
            size_t at = size_t(static_cast<const char*>(hit) - p_);
            if (length_ == 1 || SeparatorAt(at))
                return at;
            from = at + 1;
        }
        return end;
    }

    bool SeparatorAt(size_t at) const {
        return n_ - at >= length_ && std::memcmp(p_ + at, separator_.data(), length_) == 0;
    }
    bool FieldEndAt(size_t at) const {
        return at >= n_ || p_[at] == '\r' || p_[at] == '\n' || SeparatorAt(at);
    }

    // The quoted field at i, its text written over its own bytes without the quotes; i moves past
    // the field, and the end of its text is returned.
    size_t QuotedField(size_t& i) {
        size_t out = i;
        ++i;
        while (i < n_) {
            if (p_[i] == '"') {
                if (i + 1 < n_ && p_[i + 1] == '"') {
                    p_[out++] = '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            p_[out++] = p_[i++];
        }
        while (!FieldEndAt(i))
            p_[out++] = p_[i++];
        return out;
    }

    static constexpr size_t kUnknown = SIZE_MAX;

    char* const p_;
    const size_t n_;
    size_t nextLf_ = kUnknown;
    size_t nextCr_ = kUnknown;
    const std::string& separator_;
    const char first_;
    const size_t length_;
};

} // namespace

DelimitedResult ReadDelimitedText(const uint8_t* data, size_t size, uint8_t separator,
                                  plugin::CellGrid& grid) {
    grid.Clear();
    if (!data)
        size = 0;
    try {
        if (DecodeText(data, size, plugin::CellGrid::kMaxText, grid.Text())) {
            std::string utf8Separator = platform::AnsiToUtf8(std::string(1, char(separator)));
            return Splitter(grid.Text(), utf8Separator).Run(grid);
        }
    } catch (const std::bad_alloc&) {
    }
    // Too large for the sheet or for the memory left: the sheet is empty, its memory given back.
    grid = plugin::CellGrid();
    return DelimitedResult::kTooLarge;
}

} // namespace textfilter
