#include "dialogs/search/file_walk.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name; // the file system's bytes
    bool file;        // a regular file, or a link to one
    bool folder;      // a folder that is no link
};

// A folder's entries in byte order of their names; none when it cannot be read. A read error
// part-way keeps what was read before it.
std::vector<Entry> ReadFolder(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        const bool link = entry.is_symlink(typeError);
        const bool folderEntry = !link && entry.is_directory(typeError);
        // Follows a link, to tell a link to a file from one to a folder or to nothing.
        const bool fileEntry = !folderEntry && entry.is_regular_file(typeError);
        if (fileEntry || folderEntry)
            entries.push_back({entry.path().filename().string(), fileEntry, folderEntry});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// One folder being listed: where it is, its entries and the next one to take.
struct Level {
    fs::path path;
    std::string relative; // empty at the root
    std::vector<Entry> entries;
    size_t next = 0;
};

std::string Join(const std::string& relative, const std::string& name) {
    return relative.empty() ? name : relative + '/' + name;
}

} // namespace

int64_t WalkFolderFiles(const fs::path& root, bool subFolders, const FileWalkVisitor& visit) {
    int64_t count = 0;
    std::vector<Level> levels;
    levels.push_back({root, std::string(), ReadFolder(root), 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.entries.size()) {
            levels.pop_back();
            continue;
        }
        const Entry& entry = level.entries[level.next++];
        std::string relative = Join(level.relative, entry.name);
        if (entry.file) {
            ++count;
            if (visit && !visit(relative))
                break;
        } else if (subFolders) {
            fs::path path = level.path / entry.name;
            std::vector<Entry> entries = ReadFolder(path);
            // level is not used past this point: the push may move it.
            levels.push_back({std::move(path), std::move(relative), std::move(entries), 0});
        }
    }
    return count;
}
