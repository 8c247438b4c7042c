#include "plugins/textfilter/delimited_text.h"

#include "platform/code_page.h"
#include "plugins/textfilter/text_encoding.h"

#include <cstring>
#include <new>
#include <string>

namespace textfilter {

namespace {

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
            if (length == 1 ||
                (end - at >= length && std::memcmp(p_ + at, separator_.data(), length) == 0))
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
