/*
 * Decides whether an inserted text is spread over the selected contents and prepares it as pieces
 * or as one text.
 */
#include "editors/contents/inserted_text.h"

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\t';
}

} // namespace

bool IsDistributedText(std::u16string_view text, int selected) {
    // A tab distributes even with one content selected; "a", line feed, "b" does so only from two
    // upwards.
    return text.find(u'\t') != text.npos || (text.find(u'\n') != text.npos && selected > 1);
}

std::vector<std::u16string> DistributedPieces(std::u16string_view text) {
    std::vector<std::u16string> pieces;
    std::u16string piece;
    for (const char16_t c : text) {
        if (!IsSeparator(c)) {
            piece += c;
        } else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    // The last piece has no separator behind it to close it.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::u16string OneContentText(std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text) {
        if (c == u'\t')
            out += u' ';
        else if (c == u'\n' || c >= 32)
            out += c;
    }
    return out;
}
