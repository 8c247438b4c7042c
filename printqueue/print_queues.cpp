/*
 * Reads print queues out of the text of a CUPS configuration file and serial numbers out of USB
 * device URIs. CupsQueueDirectory loads the whole file and passes it to parsePrintersConf, which
 * walks it line by line and remembers only whether it is inside a printer section. Both parsers
 * cut string views from the caller's text and copy what they keep, so their results do not depend
 * on that text staying alive.
 */
#include "printqueue/print_queues.h"

#include "platform/text/ascii_case.h"
#include "platform/text/hex_digit.h"

#include <fstream>
#include <sstream>

namespace printqueue {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<PrintQueue> parsePrintersConf(std::string_view text) {
    std::vector<PrintQueue> queues;
    bool inQueue = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline; the text is then emptied, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with("<Printer ") || line.starts_with("<DefaultPrinter ")) {
            const std::size_t space = line.find(' ');
            const std::size_t close = line.rfind('>');
            if (close == std::string_view::npos || close <= space)
                continue;
            // For "<Printer Office>" the space is at 8 and the bracket at 15, so 6 characters from
            // 9 on give "Office". The URI and model stay empty until their lines come.
            queues.push_back(
                {std::string(trim(line.substr(space + 1, close - space - 1))), {}, {}});
            inQueue = true;
        } else if (line.starts_with("</Printer>") || line.starts_with("</DefaultPrinter>")) {
            // Settings after the closing tag must not reach the queue just finished, which is
            // still queues.back().
            inQueue = false;
        } else if (inQueue && line.starts_with("DeviceURI ")) {
            // 10 is the length of "DeviceURI " with its blank, and of "MakeModel " below.
            queues.back().deviceUri = std::string(trim(line.substr(10)));
        } else if (inQueue && line.starts_with("MakeModel ")) {
            queues.back().makeModel = std::string(trim(line.substr(10)));
        }
    }
    return queues;
}

std::vector<PrintQueue> CupsQueueDirectory::queues() {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parsePrintersConf(text.str());
}

// The scheme is compared in any letter case, the key "serial=" only as written; the first such
// pair decides, even with an empty value.
std::string usbUriSerial(std::string_view uri) {
    if (!platform::AsciiStartsWithNoCase(uri, "usb:"))
        return {};
    const std::size_t query = uri.find('?');
    if (query == std::string_view::npos)
        return {};
    std::string_view rest = uri.substr(query + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (!pair.starts_with("serial="))
            continue;
        std::string serial;
        const std::string_view value = pair.substr(7);
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Only a percent sign with two hex digits after it is decoded: "%41" gives 4 * 16 + 1
            // = 65, "A". A cut-off "%4" stays as it stands.
            if (value[i] == '%' && i + 2 < value.size() &&
                platform::HexDigitValue(value[i + 1]) >= 0 &&
                platform::HexDigitValue(value[i + 2]) >= 0) {
                serial += static_cast<char>(platform::HexDigitValue(value[i + 1]) * 16 +
                                            platform::HexDigitValue(value[i + 2]));
                i += 2;
            } else {
                serial += value[i];
            }
        }
        return serial;
    }
    return {};
}

} // namespace printqueue
