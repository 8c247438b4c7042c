/*
 * Holds one settings file as a tree of keys and values and converts it from and to text. Change
 * alters the tree at once and records both the change and how to undo it. Flush then locks, reads
 * the file again if its stamp differs, replays the pending changes over it and replaces the whole
 * file; if that fails, the undo records bring the tree back. changes_ and undo_ run in parallel,
 * one undo for each change. An unreadable file sets refused_, which stops changes and saving,
 * while single unreadable lines set damaged_, which has the old file kept aside before it is
 * replaced.
 */
#include "platform/settings/registry_hive.h"

#include "platform/files/atomic_file.h"
#include "platform/files/file_lock.h"
#include "platform/files/last_error.h"
#include "platform/files/safe_file_writer.h"
#include "platform/process/debugger_output.h"
#include "platform/text/ascii_case.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The map is keyed by the folded name, so "Software" and "SOFTWARE" find the same node; the node
// keeps the spelling for the file.
RegistryNode* RegistryNode::FindKey(std::string_view name) const {
    auto found = keys.find(AsciiLower(name));
    return found == keys.end() ? nullptr : found->second.get();
}

// An existing key keeps the spelling it was first given.
RegistryNode* RegistryNode::AddKey(std::string_view name) {
    auto& slot = keys[AsciiLower(name)];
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

// Answers whether anything changed, which lets Change skip recording a value that is already
// there.
bool RegistryNode::SetValue(std::string_view name, DWORD type, std::vector<uint8_t> data) {
    auto [found, added] = values.try_emplace(AsciiLower(name));
    RegistryValue& value = found->second;
    // The spelling of the name is not compared, so writing an equal value under another letter
    // case leaves the old spelling.
    if (!added && value.type == type && value.data == data)
        return false;
    value.name = std::string(name);
    value.type = type;
    value.data = std::move(data);
    return true;
}

// Low byte first whatever the machine's byte order: 0x12345678 becomes 78 56 34 12.
std::vector<uint8_t> DwordData(DWORD value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// The vector must hold at least four bytes; callers check its size first.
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

// These bytes would end the quoted text or break the line. Bytes from 0x80 up pass unchanged, so
// UTF-8 goes into the file as it is.
bool NeedsEscape(unsigned char c) {
    return c == '\\' || c == '"' || c < 0x20 || c == 0x7f;
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (size_t at = 0; at < text.size();) {
        // Plain characters go over in runs.
        size_t plain = at;
        while (plain < text.size() && !NeedsEscape(static_cast<unsigned char>(text[plain])))
            ++plain;
        out.append(text, at, plain - at);
        if (plain == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[plain]);
        // Continues behind the escaped character.
        at = plain + 1;
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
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
            // Other control characters take the numeric form, so byte 0x01 is written as \x01.
            out += "\\x";
            AppendHexByte(out, c);
        }
    }
    out += '"';
}

// Two hexadecimal digits at the start of text; false when they are not.
bool HexByte(std::string_view text, uint8_t& byte) {
    if (text.size() < 2)
        return false;
    // The end is checked as well, because from_chars accepts "1g" after reading just one digit.
    auto [end, ec] = std::from_chars(text.data(), text.data() + 2, byte, 16);
    return ec == std::errc() && end == text.data() + 2;
}

// Reads a quoted text at the start of line; returns the rest after the closing quote.
bool ParseQuoted(std::string_view& line, std::string& text) {
    // On failure line is not moved, but text may already hold the part read so far.
    if (line.empty() || line[0] != '"')
        return false;
    text.clear();
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            line.remove_prefix(i + 1);
            return true;
        }
        if (c != '\\') {
            // Copies everything up to the next quote or backslash in one go.
            const size_t end = line.find_first_of("\"\\", i);
            const size_t stop = end == std::string_view::npos ? line.size() : end;
            text.append(line.substr(i, stop - i));
            // One short of the stop, since the loop's ++i then lands on it.
            i = stop - 1;
            continue;
        }
        // A backslash at the end of the line has nothing to escape.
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
            // Skips the first digit and stops on the second; the loop's ++i steps past it.
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    // The line ended without a closing quote.
    return false;
}

void AppendValue(std::string& out, const RegistryValue& value) {
    if (value.name.empty())
        out += '@';
    else
        AppendQuoted(out, value.name);
    out += '=';
    // A DWORD of any other size falls through to the hex form with its type number, so its bytes
    // are kept. The value 10 is written as dword:0000000a.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", unsigned(DwordValue(value.data)));
        out += "dword:";
        out += digits;
    } else if (value.type == REG_SZ) {
        AppendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                           value.data.size()));
    } else {
        // The longest prefix, "hex(" with eight digits and "):", takes 15 characters with its
        // terminator.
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

// Every key below root in depth-first order, each with its full path; without recursion, and
// with the path grown and cut in place rather than built again for every key.
void AppendTree(std::string& out, const RegistryNode& root) {
    using Position = std::map<std::string, std::unique_ptr<RegistryNode>>::const_iterator;
    // Stands in for a recursive call: the keys of one parent still to be written.
    struct Level {
        Position next, end;
        size_t pathLength; // of the path to this level's parent key
    };
    std::string path;
    std::vector<Level> levels{{root.keys.begin(), root.keys.end(), 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.end) {
            levels.pop_back();
            continue;
        }
        // The iterator moves on before the push_back below, which may reallocate the vector and
        // leave level dangling.
        const RegistryNode& node = *(level.next++)->second;
        // Cuts the path back to the parent. After "Software\App" the next key below Software
        // starts again from the first 8 characters.
        path.resize(level.pathLength);
        if (!path.empty())
            path += '\\';
        path += node.name;
        out += "\n[";
        out += path;
        out += "]\n";
        for (const auto& [folded, value] : node.values)
            AppendValue(out, value);
        // The key's own children go on top, so they are written before its next sibling.
        levels.push_back({node.keys.begin(), node.keys.end(), path.size()});
    }
}

// Reads pairs of digits parted by commas: "0a,ff" gives two bytes, and an empty text gives an
// empty value.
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
        line.remove_prefix(1);
    } else if (!ParseQuoted(line, name) || name.empty()) {
        // A quoted empty name is refused, as the unnamed value is written only as "@".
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
        // Exactly eight digits are wanted, as AppendValue writes them; "dword:1" is refused.
        if (ec != std::errc() || end != line.data() + line.size() || line.size() != 8)
            return false;
        node.SetValue(name, REG_DWORD, DwordData(v));
        return true;
    }
    if (line.starts_with("hex:")) {
        if (!ParseBytes(line.substr(4), data))
            return false;
        node.SetValue(name, REG_BINARY, std::move(data));
        return true;
    }
    if (line.starts_with("hex(")) {
        // The number in the brackets is the type in hexadecimal. It is kept as it is, so a type
        // this code has no form for survives reading and writing.
        size_t close = line.find("):");
        if (close == std::string_view::npos)
            return false;
        DWORD type = 0;
        auto [end, ec] = std::from_chars(line.data() + 4, line.data() + close, type, 16);
        if (ec != std::errc() || end != line.data() + close ||
            !ParseBytes(line.substr(close + 2), data))
            return false;
        node.SetValue(name, type, std::move(data));
        return true;
    }
    std::string text;
    // Anything after the closing quote makes the line invalid.
    if (!ParseQuoted(line, text) || !line.empty())
        return false;
    node.SetValue(name, REG_SZ, std::vector<uint8_t>(text.begin(), text.end()));
    return true;
}

// The key of a "[path]" line, made when missing; null for an empty name or a path deeper than
// the hive holds.
RegistryNode* AddPath(RegistryNode& root, std::string_view path) {
    // One more than the number of separators, so "A\B" has depth 2. Counting comes first, so a
    // path that is too deep adds no key.
    size_t depth = 1;
    for (char c : path)
        depth += c == '\\';
    if (depth > kMaxRegistryKeyDepth)
        return nullptr;
    RegistryNode* node = &root;
    while (!path.empty()) {
        size_t cut = path.find('\\');
        std::string_view part = path.substr(0, cut);
        if (part.empty())
            return nullptr;
        node = node->AddKey(part);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    // Still at the root means the brackets were empty.
    return node == &root ? nullptr : node;
}

struct ParseResult {
    bool clean = true;     // no line was skipped
    size_t understood = 0; // key and value lines read
    size_t meaningful = 0; // lines that are neither blank nor comments
};

// Reads a hive text line by line into root: no recursion, and each line costs its length.
ParseResult ParseText(std::string_view text, RegistryNode& root) {
    ParseResult result;
    RegistryNode* current = nullptr;
    while (!text.empty()) {
        size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        // Lines ending in CR LF are accepted too.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        ++result.meaningful;
        bool understood;
        if (line[0] == '[') {
            // A lone "[" fails the test for "]", which keeps size() - 2 from wrapping around.
            // After a bad key line current is null, so the values below it are skipped instead of
            // landing in the key before.
            current = line.back() == ']' ? AddPath(root, line.substr(1, line.size() - 2)) : nullptr;
            understood = current != nullptr;
        } else {
            understood = current && ParseValueLine(line, *current);
        }
        if (understood)
            ++result.understood;
        else
            result.clean = false;
    }
    return result;
}

} // namespace

RegistryHive::RegistryHive(std::string filePath, bool readOnly)
    : filePath_(std::move(filePath)), readOnly_(readOnly) {}

std::string RegistryHive::ToText() const {
    // The first line starts with ";", so ParseText passes over it.
    std::string out = "; Settings store: [key], then \"name\"=value lines (dword:, hex:, text)\n";
    AppendTree(out, root_);
    return out;
}

bool RegistryHive::FromText(std::string_view text) {
    // Adds to the tree already there; root_ is not cleared first.
    return ParseText(text, root_).clean;
}

void RegistryHive::Report(const std::string& text) {
    // Said once for each hive, however often the file is read again.
    if (reported_)
        return;
    reported_ = true;
    // Said whether tracing is on or not: the user's settings are not being kept.
    std::fprintf(stderr, "settings store: %s %s\n", text.c_str(), filePath_.c_str());
}

// The reason for refusing a file that was read but holds no settings text.
constexpr int kNoSettingsText = -1;

// True when the tree now stands for the file, a missing file being an empty hive. False when the
// file is refused, and then root_ is left as it was.
bool RegistryHive::ReadFile() {
    std::string text;
    FileStamp stamp;
    int error = ReadRegularFile(filePath_, kMaxRegistryFileSize, text, stamp);
    loaded_ = true;
    if (error == ENOENT || error == ENOTDIR) {
        root_ = RegistryNode();
        stamp_ = FileStamp{};
        // A missing file is not a refused one, so the next Flush may create it.
        damaged_ = refused_ = false;
        return true;
    }
    // Parsed into a tree of its own, so that a file refused below cannot disturb root_.
    RegistryNode root;
    ParseResult parse;
    if (error == 0) {
        parse = ParseText(text, root);
        // Zero bytes, or lines of which not one can be read, mean this is some other kind of file.
        // An empty file, or one with comments only, passes as a hive without settings.
        if (text.find('\0') != std::string::npos || (parse.meaningful > 0 && parse.understood == 0))
            error = kNoSettingsText;
    }
    if (error != 0) {
        // Nothing of it is taken and nothing is written over it; the next change of the file
        // is read again.
        stamp_ = StampOfFile(filePath_);
        refused_ = true;
        Report(error == kNoSettingsText
                   ? "the file holds no settings; the defaults are used and nothing is written "
                     "over it:"
                   : "the file cannot be read (" + SystemErrorText(error) +
                         "); the defaults are used and nothing is written over it:");
        return false;
    }
    root_ = std::move(root);
    stamp_ = stamp;
    refused_ = false;
    // The lines that could be read are used; Flush keeps the old file before writing the rest out.
    damaged_ = !parse.clean;
    if (damaged_)
        OutputDebugLine(
            ("settings store: skipped lines that could not be read in " + filePath_).c_str());
    return true;
}

void RegistryHive::Load() {
    // Unlike Refresh, this forgets pending changes instead of replaying them.
    changes_.clear();
    undo_.clear();
    ReadFile();
}

void RegistryHive::Refresh() {
    // An equal stamp means the file is as last read or written here, so parsing is saved.
    if (loaded_ && StampOfFile(filePath_) == stamp_)
        return;
    if (!ReadFile())
        return; // the tree keeps what was read before, with this process's changes
    // The old records point at nodes of the tree just replaced, so replaying the changes builds
    // new ones.
    undo_.clear();
    for (const PendingChange& change : changes_) {
        Undo undo;
        Apply(change, undo);
        // Stored even when the change had no effect on the new tree, so that both lists stay the
        // same length.
        undo_.push_back(std::move(undo));
    }
}

RegistryNode* RegistryHive::Find(const std::vector<std::string>& path) {
    // An empty path answers the root itself.
    RegistryNode* node = &root_;
    for (const std::string& name : path)
        if (!(node = node->FindKey(name)))
            return nullptr;
    return node;
}

bool RegistryHive::Apply(const PendingChange& change, Undo& undo) {
    bool changed = false;
    RegistryNode* node = &root_;
    for (const std::string& name : change.path) {
        RegistryNode* next = node->FindKey(name);
        if (!next) {
            // Only the topmost new key is noted, since erasing it takes everything below along. If
            // just Software exists, writing to Software\App\Recent records the node Software and
            // the key "app".
            if (!undo.createdIn) {
                undo.createdIn = node;
                undo.createdKey = AsciiLower(name);
            }
            next = node->AddKey(name);
            changed = true;
        }
        node = next;
    }
    if (change.hasValue) {
        std::string folded = AsciiLower(change.value.name);
        auto found = node->values.find(folded);
        const bool had = found != node->values.end();
        // Copied before SetValue overwrites it, for TakeBack to restore.
        RegistryValue previous = had ? found->second : RegistryValue();
        if (node->SetValue(change.value.name, change.value.type, change.value.data)) {
            undo.valueNode = node;
            undo.valueKey = std::move(folded);
            undo.hadValue = had;
            undo.previous = std::move(previous);
            changed = true;
        }
    }
    return changed;
}

void RegistryHive::TakeBack() {
    // Newest first: if a value went from 1 to 2 and then to 3, the steps restore 2 and then 1. It
    // also means that a key made by an early change is erased only after later changes inside it
    // are undone.
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
        // The value comes before the key, because valueNode may lie inside the key erased next.
        if (undo->valueNode) {
            if (undo->hadValue)
                undo->valueNode->values[undo->valueKey] = std::move(undo->previous);
            else
                undo->valueNode->values.erase(undo->valueKey);
        }
        if (undo->createdIn)
            undo->createdIn->keys.erase(undo->createdKey);
    }
    undo_.clear();
    changes_.clear();
}

// A null value only makes sure that the key exists. The change is in memory alone until Flush, and
// a failing Flush takes it back.
LONG RegistryHive::Change(const std::vector<std::string>& path, const RegistryValue* value) {
    if (readOnly_ || refused_)
        return ERROR_ACCESS_DENIED;
    PendingChange change;
    change.path = path;
    if (value) {
        change.hasValue = true;
        change.value = *value;
    }
    Undo undo;
    // A change without effect is not recorded, so writing the same value again causes no save.
    if (Apply(change, undo)) {
        changes_.push_back(std::move(change));
        undo_.push_back(std::move(undo));
    }
    return ERROR_SUCCESS;
}

LONG RegistryHive::Flush() {
    // Returns before any folder or lock file is touched.
    if (changes_.empty())
        return ERROR_SUCCESS;
    auto fail = [this](LONG code) {
        // TakeBack may disturb errno, which the caller is to find as the failing call left it.
        const int error = errno;
        TakeBack();
        errno = error;
        return code;
    };
    if (readOnly_)
        return fail(ERROR_ACCESS_DENIED);
    // Declared here so that it covers both the reading and the replacing; another process using
    // the lock cannot save in between and lose its changes.
    FileLock lock;
    if (!MakeParentFolders(filePath_) || !lock.Acquire(filePath_ + ".lock", 10000))
        return fail(errno == EACCES || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
    // What other processes wrote since the last read, with this process's changes on top.
    Refresh();
    // The file may have become unreadable since the change was accepted, and it must not be
    // replaced then.
    if (refused_)
        return fail(ERROR_ACCESS_DENIED);
    if (damaged_) {
        // Keep what could not be read before the file is replaced.
        std::string aside = filePath_ + ".damaged";
        ::unlink(aside.c_str());
        // A second name for the old file is enough, as the save puts a new file in its place. An
        // earlier copy is unlinked above because link fails when the name exists. ENOENT means
        // there is no file to keep.
        if (::link(filePath_.c_str(), aside.c_str()) != 0 && errno != ENOENT)
            return fail(ERROR_WRITE_FAULT);
        ::chmod(aside.c_str(), 0600); // the old settings are as private as the new ones
        damaged_ = false;
    }
    // The whole tree is written, not just the changes, so it must first hold what other processes
    // saved.
    const std::string text = ToText();
    // Private whatever mode an older file had: it names the user's recent files and folders.
    if (!SaveFileSafely(filePath_, text.data(), text.size(), 0600, ExistingFileMode::Replaced)) {
        // The save reports through the thread's last error, while the test below and fail work
        // with errno.
        errno = GetLastError();
        return fail(errno == EACCES || errno == EPERM || errno == EROFS ? ERROR_ACCESS_DENIED
                                                                        : ERROR_WRITE_FAULT);
    }
    // Takes the stamp of the file just written, so the next Refresh does not read this process's
    // own save again.
    stamp_ = StampOfFile(filePath_);
    // The changes are in the file now, so they must be neither replayed nor undone.
    changes_.clear();
    undo_.clear();
    return ERROR_SUCCESS;
}

} // namespace platform
