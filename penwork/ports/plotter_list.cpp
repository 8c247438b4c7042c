/*
 * Parses the tab-separated device table, converts between plotter kinds and types, judges firmware
 * answers and serial numbers, and writes a filtered plotter list as text. ListPlotters ties the
 * conversions together: its filter arrives as a type and is compared as a kind, while the printed
 * lines carry types again.
 */
#include "penwork/ports/plotter_list.h"

#include "penwork/support/regular_file.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace penwork {

namespace {

constexpr uint64_t kMaxDeviceTable = 1 << 20;

// The two tables are not exact inverses. Kinds 0 and 1 both give type 3, which leads back to 1,
// and kind 3 gives type 5, which leads to 0.
constexpr int kTypeOfKind[] = {3, 3, 6, 5, 7, 8, 9, 0};
constexpr int kKindOfType[] = {0, 0, 0, 1, 0, 0, 2, 4, 5, 6, 0, 0};

std::vector<std::string> SplitTabs(std::string_view line) {
    // Empty fields are kept so that columns hold their positions, and even an empty line gives one
    // field, so f[0] exists.
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.emplace_back(
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return fields;
}

bool ToInt(const std::string& text, int& out, int base = 10) {
    // The whole text must be a number in range: "12x" fails, and so does "0x12" in base 16,
    // because from_chars takes no prefix.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

int PlotterTypeOfKind(int kind) {
    return kind >= 0 && kind < static_cast<int>(std::size(kTypeOfKind)) ? kTypeOfKind[kind] : -1;
}

int PlotterKindOfType(int type) {
    return type >= 0 && type < static_cast<int>(std::size(kKindOfType)) ? kKindOfType[type] : -1;
}

DeviceTables ParseDeviceTables(std::string_view text) {
    DeviceTables tables;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = SplitTabs(line);
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        // The field count is tested before the fields are read. A line that fails a test in its
        // branch is skipped without notice, and parsing goes on with the next.
        if (f[0] == "device" && f.size() == 8 && ToInt(f[1], a, 16) && ToInt(f[2], b, 16) &&
            ToInt(f[4], c) && ToInt(f[5], d) && ToInt(f[6], e) && a >= 0 && a <= 0xFFFF && b >= 0 &&
            b <= 0xFFFF) {
            tables.devices.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b), f[3],
                                      f[7], static_cast<int16_t>(c), static_cast<int16_t>(d),
                                      static_cast<int16_t>(e)});
        } else if (f[0] == "model" && f.size() == 5 && ToInt(f[2], a) && ToInt(f[3], b) &&
                   ToInt(f[4], c)) {
            tables.models.push_back(
                {f[1], static_cast<int16_t>(a), static_cast<int16_t>(b), c != 0});
        } else if (f[0] == "word" && f.size() == 3 && !f[1].empty() && ToInt(f[2], a)) {
            // An empty word is refused above, since KindOfFirmwareAnswer would find it in any
            // answer.
            tables.words.push_back({f[1], static_cast<int16_t>(a)});
        }
    }
    return tables;
}

DeviceTables LoadDeviceTables(const std::string& path) {
    std::string text;
    if (!ReadRegularFile(path, kMaxDeviceTable, text))
        return {};
    return ParseDeviceTables(text);
}

int KindOfFirmwareAnswer(std::string_view answer, const std::vector<ModelWord>& words) {
    // Leading digits and dots are skipped, so "1.20A3" is judged by "A3" and gives 1. A4 is tested
    // before A3 and both before the word list, where the first match wins.
    size_t i = 0;
    while (i < answer.size() && ((answer[i] >= '0' && answer[i] <= '9') || answer[i] == '.'))
        ++i;
    std::string_view format = answer.substr(i);
    if (format.find("A4") != std::string_view::npos)
        return 2;
    if (format.find("A3") != std::string_view::npos)
        return 1;
    for (const ModelWord& w : words)
        if (format.find(w.word) != std::string_view::npos)
            return w.kind;
    return -1;
}

bool IsValidSerialNumber(std::string_view serial) {
    if (serial.empty())
        return false;
    // Only the fifth to tenth characters count, and one that is neither zero nor blank is enough:
    // "ABCD000100" passes, while "ABCD000000" and "ABCD" do not.
    for (size_t i = 4; i < 10 && i < serial.size(); ++i)
        if (serial[i] != '0' && serial[i] != ' ')
            return true;
    return false;
}

int ListPlotters(const std::vector<PlotterListEntry>& list, int typeFilter, int toolFilter,
                 int makerFilter, char* buffer, int size) {
    if (buffer && size > 0)
        std::memset(buffer, 0, static_cast<size_t>(size));
    auto passesKind = [&](int kind) {
        switch (typeFilter) {
        case 30:
            return kind == 1 || kind == 6;
        case 60:
            return kind == 2 || kind == 4 || kind == 5;
        case -1:
            return true;
        default:
            return kind == PlotterKindOfType(typeFilter);
        }
    };
    // Types without a kind of their own stop here; otherwise type 5, which maps to 0, would list
    // the plotters of kind 0.
    if (typeFilter != 30 && typeFilter != 60 && typeFilter != -1 &&
        PlotterKindOfType(typeFilter) <= 0)
        return 0;
    int count = 0;
    size_t total = 0;
    bool tooSmall = false;
    for (size_t index = 0; index < list.size(); ++index) {
        const PlotterListEntry& e = list[index];
        if (!passesKind(e.kind) || (toolFilter != -1 && e.toolKey != toolFilter) ||
            (makerFilter != -1 && (e.makerBits & makerFilter) == 0))
            continue;
        char line[600];
        // The number printed first is the position in the full list, not among the entries that
        // pass the filters.
        int n = std::snprintf(line, sizeof line, "%d;%s;%s;%d;%d;%d\n", static_cast<int>(index),
                              e.name.c_str(), e.serialNumber.c_str(), PlotterTypeOfKind(e.kind),
                              e.toolKey, e.makerBits);
        if (n < 0)
            continue;
        // When a line is cut, snprintf still returns the full length, so the copy is limited to
        // the 599 characters that line holds.
        size_t length =
            static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
        // The strict comparison leaves one zero byte at the end. After the first line that does
        // not fit, nothing more is copied but the lengths still add up, so the negative result
        // gives the text length without its terminator. Two lines of 20 characters need a size of
        // 41; with 40 the buffer is cleared and the result is -40.
        if (!tooSmall && buffer && size > 0 && total + length < static_cast<size_t>(size)) {
            std::memcpy(buffer + total, line, length);
            ++count;
        } else {
            tooSmall = true;
        }
        total += length;
    }
    if (tooSmall) {
        if (buffer && size > 0)
            std::memset(buffer, 0, static_cast<size_t>(size));
        return -static_cast<int>(total);
    }
    return count;
}

} // namespace penwork
