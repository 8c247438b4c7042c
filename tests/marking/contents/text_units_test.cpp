#include "marking/contents/text_units.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

struct AsciiCase {
    std::string_view bytes;
    bool taken;
    std::u16string_view units; // the units after the assignment
};

// ASCII bytes are taken up to the first null byte, at the short size, at one past it and long;
// a byte above 0x7F anywhere refuses the text and leaves the units empty, whatever they held. The
// same bytes given as a text ending at its null byte give the same.
TEST(TextUnits, AssignAsciiWidensAsciiAndRefusesOtherBytes) {
    using namespace std::literals;
    const AsciiCase cases[] = {
        {""sv, true, u""},
        {"Klemme 12"sv, true, u"Klemme 12"},
        {"123456789012345"sv, true, u"123456789012345"},
        {"1234567890123456"sv, true, u"1234567890123456"},
        {"a label longer than the room in the object"sv, true,
         u"a label longer than the room in the object"},
        {"X1\0tail"sv, true, u"X1"},
        {"1234567890123456789\0tail"sv, true, u"1234567890123456789"},
        {"Kl\xC3\xA4mme"sv, false, u""},
        {"\xFF"sv, false, u""},
        {"a label longer than the room, \xC3\xA4 late"sv, false, u""},
        {"1234567890123456\xC3\xA4"sv, false, u""},
        {"\xC3\xA4\0after the null"sv, false, u""},
    };
    for (const AsciiCase& c : cases) {
        for (const std::u16string_view before :
             {u"short"sv, u"a text longer than fifteen units"sv}) {
            for (const bool terminated : {false, true}) {
                TDTextUnits units{before};
                const std::string copy(c.bytes);
                EXPECT_EQ(terminated ? units.AssignAscii(copy.c_str()) : units.AssignAscii(c.bytes),
                          c.taken)
                    << c.bytes;
                EXPECT_EQ(units.View(), c.units) << c.bytes;
                EXPECT_EQ(units.c_str()[units.size()], u'\0') << c.bytes;
                const TDTextUnits moved(std::move(units));
                EXPECT_EQ(moved.View(), c.units) << c.bytes;
            }
        }
    }
}

// Units given as a view end at the first null unit, at the short size, at one past it and long.
TEST(TextUnits, ViewEndsAtFirstNullUnit) {
    using namespace std::literals;
    const std::u16string_view cases[][2] = {
        {u""sv, u""sv},
        {u"X1\0tail"sv, u"X1"sv},
        {u"\0"sv, u""sv},
        {u"123456789012345"sv, u"123456789012345"sv},
        {u"123456789012345\0tail"sv, u"123456789012345"sv},
        {u"1234567890123456"sv, u"1234567890123456"sv},
        {u"12345678901234567890\0tail"sv, u"12345678901234567890"sv},
    };
    for (const auto& [given, kept] : cases) {
        const TDTextUnits units{given};
        EXPECT_EQ(units.View(), kept);
        EXPECT_EQ(units.c_str()[units.size()], u'\0');
    }
}

} // namespace
