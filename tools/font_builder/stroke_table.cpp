/*
 * Turns table text into entries, stopping at the first fault with an exception, so the caller gets
 * the whole table or none of it. The parsers only return false; the reader adds the source and
 * line number. Each line's points gather in one current stroke, which is stored at every "|" and
 * once more at the line's end.
 */
#include "stroke_table.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace {

bool ParseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "1.5mm" stops at "m" and fails, as does empty text.
    return ec == std::errc() && ptr == end;
}

bool ParsePoint(const std::string& token, StrokePoint& point) {
    const size_t comma = token.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string_view text(token);
    // In "1,2,3" the y part is "2,3", which stops at its comma and is refused.
    return ParseNumber(text.substr(0, comma), point.x) &&
           ParseNumber(text.substr(comma + 1), point.y);
}

bool ParseCode(const std::string& token, char16_t& code) {
    // Four hexadecimal digits reach at most FFFF, so the cast to char16_t below loses nothing.
    if (token.size() != 4)
        return false;
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
    if (ec != std::errc() || ptr != token.data() + token.size())
        return false;
    code = char16_t(value);
    return true;
}

} // namespace

std::vector<StrokeTableEntry> ReadStrokeTable(std::istream& in, const std::set<char16_t>& known,
                                              const std::string& source) {
    std::vector<StrokeTableEntry> entries;
    std::set<char16_t> codes;
    std::set<std::string> names;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An indented "#" is not a comment; it is read as a code and refused.
        if (line.find_first_not_of(' ') == std::string::npos || line[0] == '#')
            continue;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(source + ":" + std::to_string(number) + ": " + what);
        };
        std::istringstream fields(line);
        std::string codeText, token;
        StrokeTableEntry entry;
        fields >> codeText >> entry.name;
        if (!ParseCode(codeText, entry.code) || !known.count(entry.code))
            fail("unknown code " + codeText);
        if (!codes.insert(entry.code).second)
            fail("code " + codeText + " twice");
        if (entry.name.empty() || !names.insert(entry.name).second)
            fail("name missing or used twice: " + entry.name);
        StrokePath stroke;
        // An empty stroke fails too, so a leading, doubled or trailing "|" is an error.
        auto close = [&] {
            if (stroke.size() < 2)
                fail("a stroke of fewer than two points");
            entry.strokes.push_back(stroke);
            stroke.clear();
        };
        while (fields >> token) {
            if (token == "|") {
                close();
                continue;
            }
            StrokePoint point{};
            if (!ParsePoint(token, point))
                fail("bad point " + token);
            stroke.push_back(point);
        }
        close();
        entries.push_back(std::move(entry));
    }
    // The loop also ends on a read error, which would otherwise pass for a shorter table.
    if (in.bad())
        throw std::runtime_error("cannot read " + source);
    return entries;
}
