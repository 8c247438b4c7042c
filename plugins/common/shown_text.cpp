#include "plugins/common/shown_text.h"

namespace plugin {

QString ShownText(std::string_view utf8) {
    // A text of no more bytes than that holds no more characters; otherwise count lead bytes.
    size_t end = utf8.size();
    if (end > kShownCharacters) {
        size_t characters = 0;
        for (end = 0; end < utf8.size(); ++end) {
            if ((uint8_t(utf8[end]) & 0xC0) != 0x80 && characters++ == kShownCharacters)
                break;
        }
    }
    return QString::fromUtf8(utf8.data(), qsizetype(end));
}

} // namespace plugin
