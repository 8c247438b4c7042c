#pragma once

// The message texts of the interpreter's result codes, German and English; the German texts are
// in code page 437 as the plotters' displays show them.

#include <cstdint>
#include <string>
#include <string_view>

namespace penwork {

enum class MessageLanguage : uint8_t { German = 0, English = 1 };

class MessageTexts {
public:
    // Argument text 1 to 3 for the "%s" places of the next message.
    void SetArgument(int index, std::string_view text);
    // Builds the text of a code: codes with bit 0x1000 (other than 0x7FFF) from the cassette
    // messages, all others from the main table; a code not held takes its table's last row.
    // Every "%s" place takes the next argument text; the argument texts are empty afterwards.
    const std::string& BuildMessage(uint16_t code);

    MessageLanguage language = MessageLanguage::German;

private:
    std::string arguments_[3];
    std::string text_;
};

} // namespace penwork
