/*
 * Keeps a tree of named keys and typed values in memory and converts it to and from line-based
 * text. Load empties the tree and feeds the file to FromText, which adds each value under the key
 * of the latest header; Save writes the text of the whole tree over the file. The maps are indexed
 * by lower-cased names, so lookups ignore ASCII case while the stored names keep a spelling for
 * output. Lines that Load had to skip set damaged_, which makes the next Save put the old file
 * aside first.
 */
#include "platform/registry_hive.h"

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/debugger_output.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace platform {

RegistryNode* RegistryNode::FindKey(std::string_view name) const {
    auto found = keys.find(AsciiLower(name));
    return found == keys.end() ? nullptr : found->second.get();
}

RegistryNode* RegistryNode::AddKey(std::string_view name) {
    auto& slot = keys[AsciiLower(name)];
    // The spelling is set only on creation: adding "SOFTWARE" after "Software" returns the
    // existing key under its first name.
    if (!slot) {
        slot = std::make_unique<RegistryNode>();
        slot->name = std::string(name);
    }
    return slot.get();
}

const RegistryValue* RegistryNode::FindValue(std::string_view name) const {
    auto found = values.find(AsciiLower(name));
    return found == values.end() ? nullptr : &found->second;
}

bool RegistryNode::SetValue(std::string_view name, DWORD type, std::vector<uint8_t> data) {
    std::string folded = AsciiLower(name);
    auto found = values.find(folded);
    // The spelling is not compared: equal data under another spelling changes nothing, while
    // changed data also takes over the name as given in this call.
    if (found != values.end() && found->second.type == type && found->second.data == data)
        return false;
    RegistryValue& value = values[folded];
    value.name = std::string(name);
    value.type = type;
    value.data = std::move(data);
    return true;
}

std::vector<uint8_t> DwordData(DWORD value) {
    // 2000 (0x7d0) becomes d0 07 00 00, whatever the machine's own byte order.
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// Reads four bytes unchecked, so the caller must make sure of the size first, as AppendNode does.
DWORD DwordValue(const std::vector<uint8_t>& data) {
    return DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
}

namespace {

// Two lower-case hexadecimal digits, high half first.
void AppendHexByte(std::string& out, uint8_t byte) {
    static const char hex[] = "0123456789abcdef";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
    // control characters.
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        // Line breaks must be escaped because FromText cuts the text into lines before it looks at
        // quotes.
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                AppendHexByte(out, c);
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

// Two hexadecimal digits at the start of text; false when they are not.
bool HexByte(std::string_view text, uint8_t& byte) {
    if (text.size() < 2)
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + 2, byte, 16);
    // Both digits must be used: in "4," the conversion succeeds but stops after one, and is
    // refused here.
    return ec == std::errc() && end == text.data() + 2;
}

// Reads a quoted text at the start of line; returns the rest after the closing quote.
bool ParseQuoted(std::string_view& line, std::string& text) {
    if (line.empty() || line[0] != '"')
        return false;
    text.clear();
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            // Only success moves line, so the caller goes on right behind the closing quote; on
            // failure text may hold a part.
            line.remove_prefix(i + 1);
            return true;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i >= line.size())
            return false;
        switch (line[i]) {
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            uint8_t byte = 0;
            if (!HexByte(line.substr(i + 1), byte))
                return false;
            text += char(byte);
            // Skips the two digits; the loop's own step then passes to the character after them.
            // In "\x41B" the next one read is "B".
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

void AppendNode(std::string& out, const RegistryNode& node, const std::string& path) {
    // The root has no path and gets no block, which matches AddPath never returning it. Other keys
    // get a header even without values, so empty keys survive a save and load.
    if (!path.empty()) {
        out += "\n[" + path + "]\n";
        for (const auto& [folded, value] : node.values) {
            if (value.name.empty())
                out += '@';
            else
                AppendQuoted(out, value.name);
            out += '=';
            // A REG_DWORD of any other size falls through to the hex form with its type number, so
            // its bytes are kept as they are.
            if (value.type == REG_DWORD && value.data.size() == 4) {
                char digits[9];
                std::snprintf(digits, sizeof digits, "%08x", unsigned(DwordValue(value.data)));
                out += "dword:";
                out += digits;
            } else if (value.type == REG_SZ) {
                AppendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                                   value.data.size()));
            } else {
                char prefix[24];
                if (value.type == REG_BINARY)
                    std::snprintf(prefix, sizeof prefix, "hex:");
                else
                    std::snprintf(prefix, sizeof prefix, "hex(%x):", unsigned(value.type));
                out += prefix;
                for (size_t i = 0; i < value.data.size(); ++i) {
                    if (i)
                        out += ',';
                    AppendHexByte(out, value.data[i]);
                }
            }
            out += '\n';
        }
    }
    // The path uses the stored spellings, not the folded ones. Children follow their parent's
    // block, ordered by folded name.
    for (const auto& [folded, child] : node.keys)
        AppendNode(out, *child, path.empty() ? child->name : path + "\\" + child->name);
}

// Reads pairs of digits parted by commas: "01,00" gives two bytes. Empty text is valid and gives
// none, as AppendNode writes for a value without data.
bool ParseBytes(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    while (!text.empty()) {
        uint8_t byte = 0;
        if (!HexByte(text, byte))
            return false;
        bytes.push_back(byte);
        text.remove_prefix(2);
        if (!text.empty()) {
            if (text[0] != ',')
                return false;
            text.remove_prefix(1);
        }
    }
    return true;
}

bool ParseValueLine(std::string_view line, RegistryNode& node) {
    std::string name;
    if (!line.empty() && line[0] == '@') {
        // An empty name stands for the default value, which only "@" may write; a quoted empty
        // name is refused.
        line.remove_prefix(1);
    } else if (!ParseQuoted(line, name) || name.empty()) {
        return false;
    }
    if (line.empty() || line[0] != '=')
        return false;
    line.remove_prefix(1);
    std::vector<uint8_t> data;
    if (line.starts_with("dword:")) {
        line.remove_prefix(6);
        DWORD v = 0;
        auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v, 16);
        // Exactly eight digits are needed, as AppendNode writes them: "000007d0" is read as 2000,
        // "7d0" is refused.
        if (ec != std::errc() || end != line.data() + line.size() || line.size() != 8)
            return false;
        node.SetValue(name, REG_DWORD, DwordData(v));
        return true;
    }
    if (line.starts_with("hex:")) {
        // The node is touched only after the whole line has been parsed, so a bad line leaves an
        // earlier value of that name in place.
        if (!ParseBytes(line.substr(4), data))
            return false;
        node.SetValue(name, REG_BINARY, std::move(data));
        return true;
    }
    if (line.starts_with("hex(")) {
        size_t close = line.find("):");
        if (close == std::string_view::npos)
            return false;
        DWORD type = 0;
        // The type is hexadecimal too and must fill the parentheses; "hex():" fails because there
        // is no digit to convert.
        auto [end, ec] = std::from_chars(line.data() + 4, line.data() + close, type, 16);
        if (ec != std::errc() || end != line.data() + close ||
            !ParseBytes(line.substr(close + 2), data))
            return false;
        node.SetValue(name, type, std::move(data));
        return true;
    }
    std::string text;
    if (!ParseQuoted(line, text) || !line.empty())
        return false;
    node.SetValue(name, REG_SZ, std::vector<uint8_t>(text.begin(), text.end()));
    return true;
}

// Walks the path from the root and creates the keys that are missing. An empty part, as in
// "A\\\\B" with two separators, gives null, but the keys made before it stay. One trailing
// separator is ignored, and an empty path gives null.
RegistryNode* AddPath(RegistryNode& root, std::string_view path) {
    RegistryNode* node = &root;
    while (!path.empty()) {
        size_t cut = path.find('\\');
        std::string_view part = path.substr(0, cut);
        if (part.empty())
            return nullptr;
        node = node->AddKey(part);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    return node == &root ? nullptr : node;
}

} // namespace

RegistryHive::RegistryHive(std::string filePath, bool readOnly)
    : filePath_(std::move(filePath)), readOnly_(readOnly) {}

std::string RegistryHive::ToText() const {
    std::string out = "; Settings store: [key], then \"name\"=value lines (dword:, hex:, text)\n";
    AppendNode(out, root_, std::string());
    return out;
}

// Adds to the tree as it stands; Load is what empties it first. A later line for the same value
// replaces the earlier one.
bool RegistryHive::FromText(std::string_view text) {
    bool clean = true;
    RegistryNode* current = nullptr;
    while (!text.empty()) {
        size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        // Accepts files with CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // With "[" in front and "]" at the back the line has at least two characters, so the
            // length cannot wrap below zero.
            current =
                line.back() == ']' ? AddPath(root_, line.substr(1, line.size() - 2)) : nullptr;
            if (!current)
                clean = false;
            continue;
        }
        // After a bad header current is null, so the values below it are skipped up to the next
        // good header and do not land under the previous key.
        if (!current || !ParseValueLine(line, *current))
            clean = false;
    }
    return clean;
}

void RegistryHive::Load() {
    // Frees the old tree: pointers to keys and values below the root, taken before a Load, are
    // invalid after it.
    root_ = RegistryNode();
    damaged_ = false;
    std::string text;
    if (!ReadWholeFile(filePath_, text))
        return;
    if (!FromText(text)) {
        damaged_ = true;
        std::string line = "settings store: skipped lines that could not be read in " + filePath_;
        OutputDebugLine(line.c_str());
    }
}

bool RegistryHive::Save() {
    if (readOnly_) {
        errno = EACCES;
        return false;
    }
    if (damaged_) {
        // Keep what could not be read before the file is replaced.
        std::string aside = filePath_ + ".damaged";
        ::unlink(aside.c_str());
        // link fails if the name is taken, hence the unlink before it. A link, unlike a rename,
        // leaves the file in place under its own name until the new one replaces it. ENOENT means
        // there is no old file to keep.
        if (::link(filePath_.c_str(), aside.c_str()) != 0 && errno != ENOENT)
            return false;
        // Cleared once the old file is kept, so that a later Save does not replace the kept file
        // with a newer one.
        damaged_ = false;
    }
    return WriteFileAtomically(filePath_, ToText());
}

} // namespace platform
