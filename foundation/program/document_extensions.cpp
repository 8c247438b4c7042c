/*
 * Works on the text of names and paths alone, without touching the disk. The path functions share
 * ExtensionDot and so agree on where an extension starts, while the kind and image lookups share
 * one table.
 */
#include "foundation/program/document_extensions.h"

#include "platform/text/ascii_case.h"

#include <cstring>

namespace {

struct ExtensionRow {
    const char* extension;
    int kind;
    int image;
};

const ExtensionRow kExtensions[] = {
    {".lqc", 1, 7},  {".lqcx", 1, 7}, {".lqi", 1, 17},  {".lqix", 0, 17}, {".lqs", 2, 8},
    {".lqsx", 2, 8}, {".lqf", 3, 9},  {".lqfx", 3, 9},  {".lqt", 4, 10},  {".lqtx", 4, 10},
    {".lqm", 5, 11}, {".lqd", 6, 16}, {".lqdx", 6, 16},
};

const ExtensionRow* FindRow(const std::string& extension) {
    for (const ExtensionRow& row : kExtensions)
        if (platform::AsciiEqualNoCase(extension, row.extension))
            return &row;
    return nullptr;
}

// The position of the extension's dot, npos when the last path element has none.
size_t ExtensionDot(const std::string& path) {
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and its
    // separator at 3, so there is no extension.
    const size_t dot = path.find_last_of('.');
    const size_t separator = path.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

} // namespace

void RemoveTrailingBackslashes(std::string& path) {
    // The test for empty must come first, as a path of nothing but backslashes shrinks to nothing.
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
}

bool IsValidFileName(const std::string& name) {
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::string StripFileExt(const std::string& path) {
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

bool HasFileExt(const std::string& path, const char* extension) {
    if (!extension || !*extension)
        return false;
    std::string wanted = extension;
    if (wanted[0] != '.')
        wanted.insert(wanted.begin(), '.');
    const size_t dot = ExtensionDot(path);
    // Only the part from the last dot is compared, so "a.tar.gz" matches "gz" but not "tar.gz".
    return dot != std::string::npos && platform::AsciiEqualNoCase(path.substr(dot), wanted);
}

int GetDocumentKindOfExtension(const std::string& extension) {
    // The table's extensions include the dot, so "lqc" finds no row.
    const ExtensionRow* row = FindRow(extension);
    return row ? row->kind : 0;
}

int GetExplorerImageIndex(const std::string& extension) {
    const ExtensionRow* row = FindRow(extension);
    return row ? row->image : 0;
}
