/*
 * Decides whether an installed desktop entry already starts this program. The data folders are
 * tried in order, and the first one with both the MIME package and a matching entry settles the
 * answer. For each entry the text passes through two decodings, first the string escapes of the
 * file format, then the quoting of the command, before the program found is compared with the
 * running one. Whatever can't be read or parsed counts as no match.
 */
#include "foundation/program/system_registration.h"

#include "platform/files/regular_file_read.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDesktopEntry = "/applications/ptl.desktop";
constexpr const char* kMimePackage = "/mime/packages/ptl-marqwell.xml";
// Entries and packages are a few kB; anything larger is no file of ours.
constexpr size_t kMostRead = 1 << 20;

// An unset or empty value takes the fallback. Empty and relative pieces are dropped and trailing
// slashes cut: "/usr/share/:share::/opt" gives "/usr/share" and "/opt".
std::vector<std::string> SplitPath(const char* value, const char* fallback) {
    std::string text = value && *value ? value : fallback;
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        std::string folder = text.substr(start, end - start);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

// The value of the "Exec=" line of the entry's group "[Desktop Entry]" with the string escapes
// undone.
std::string ExecValue(const std::string& entry) {
    const std::string header = "[Desktop Entry]\n";
    // The header counts only at the start of a line: at offset 0, or after a newline, in which
    // case group is the offset of that newline.
    size_t group = entry.compare(0, header.size(), header) == 0 ? 0 : entry.find("\n" + header);
    if (group == std::string::npos)
        return {};
    const size_t groupEnd = entry.find("\n[", group + 1);
    size_t at = entry.find("\nExec=", group == 0 ? 0 : group + 1);
    // An Exec line beyond the next group header belongs to another group. Without a next group
    // groupEnd is npos, the largest value, so the test passes.
    if (at == std::string::npos || at > groupEnd)
        return {};
    at += 6;
    const size_t end = entry.find('\n', at);
    const std::string_view raw(entry.data() + at,
                               (end == std::string::npos ? entry.size() : end) - at);
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        // An unlisted escape gives the character itself, so two backslashes become one; a lone
        // backslash at the end of the value is kept.
        const char next = raw[++i];
        value += next == 's'   ? ' '
                 : next == 't' ? '\t'
                 : next == 'n' ? '\n'
                 : next == 'r' ? '\r'
                               : next;
    }
    return value;
}

// The program an Exec value starts: its first word, unquoted.
std::string ExecProgram(const std::string& exec) {
    // For "/opt/my app/ptl" %F with the quotes, the result is /opt/my app/ptl; unquoted, the word
    // would end at the first space.
    std::string program;
    if (!exec.empty() && exec[0] == '"') {
        for (size_t i = 1; i < exec.size(); ++i) {
            if (exec[i] == '"')
                return program;
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            program += exec[i];
        }
        return {}; // never closed
    }
    return exec.substr(0, exec.find_first_of(" \t"));
}

bool SameFile(const std::string& a, const std::string& b) {
    // Compares the files themselves, not the spelling, so a symbolic link to the program matches.
    // A path that doesn't exist gives an error and so false.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Whether the entry file starts this program.
bool EntryStarts(const std::string& entryFile, const std::string& programPath) {
    std::string entry;
    platform::FileStamp stamp;
    if (platform::ReadRegularFile(entryFile, kMostRead, entry, stamp) != 0)
        return false;
    const std::string program = ExecProgram(ExecValue(entry));
    if (program.empty())
        return false;
    if (program.find('/') != std::string::npos)
        return program[0] == '/' && SameFile(program, programPath);
    for (const std::string& folder :
         SplitPath(std::getenv("PATH"), "/usr/local/bin:/usr/bin:/bin")) {
        const std::string candidate = folder + "/" + program;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            access(candidate.c_str(), X_OK) == 0)
            return SameFile(candidate, programPath);
    }
    return false;
}

} // namespace

bool SystemRegistersProgram(const std::string& programPath) {
    if (programPath.empty())
        return false;
    for (const std::string& folder :
         SplitPath(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder + kMimePackage, error) &&
            EntryStarts(folder + kDesktopEntry, programPath))
            return true;
    }
    return false;
}
