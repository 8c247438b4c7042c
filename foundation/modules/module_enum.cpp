/*
 * Visits built-in modules and then plug-in files, passing every entry that opens to the request's
 * callback. Both walks go through WalkEntries and differ only in how they make the reference for
 * an entry. A false from the callback travels back up through the walkers and stops everything
 * that would follow. File names are collected and sorted before the first library is loaded.
 */
#include "foundation/modules/module_enum.h"

#include "platform/ascii_case.h"
#include "platform/program_folder.h"
#include "platform/wildcard_match.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Opens the library for its entry count and hands each entry, through a reference of its own,
// to the callback; a library that cannot be opened is skipped. False when the callback ended
// the walk.
template <typename MakeRef>
bool WalkEntries(ModuleLibrary& lib, const ModuleEnumRequest& request, MakeRef makeRef) {
    if (const uint8_t result = ModuleLibrary::Open(&lib); result != kModuleOpenOk) {
        if (result == kModuleOpenUnsafe && request.refused)
            request.refused(lib.path, request.userData);
        return true;
    }
    bool goOn = true;
    // The library stays open for the whole loop as a record apart from the references, so freeing
    // a reference leaves lib.count intact.
    for (int32_t i = 0; goOn && i < lib.count; ++i) {
        ModuleEntryRef* ref = makeRef(i);
        if (!ref)
            continue;
        // An entry that fails to open is skipped without ending the walk, and its reference is
        // still freed below.
        if (ModuleEntryRef::Open(ref, nullptr))
            goOn = request.callback(ref, request.userData);
        ModuleEntryRef::Free(&ref);
    }
    ModuleLibrary::Close(&lib);
    return goOn;
}

bool WalkBuiltIns(const ModuleEnumRequest& request) {
    for (int32_t m = 0; m < BuiltInModuleCount(); ++m) {
        ModuleLibrary lib;
        ModuleLibrary::InitBuiltIn(&lib, m);
        if (!WalkEntries(lib, request,
                         [m](int32_t i) { return ModuleEntryRef::CreateForBuiltIn(m, i); }))
            return false;
    }
    return true;
}

// The regular files of the folder whose names match the pattern, sorted by name.
std::vector<std::string> MatchingFiles(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* item = readdir(dir)) {
        if (!platform::WildcardMatch(pattern, item->d_name, true))
            continue;
        struct stat info;
        std::string path = folder + "/" + item->d_name;
        // Directories and other special files can match the pattern too; stat follows links, so a
        // link to a regular file is listed.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.emplace_back(item->d_name);
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the walk repeatable. The order is by bytes, so
    // "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

void WalkFiles(const ModuleEnumRequest& request) {
    // The length is bounded by the array, so a text that fills it without a terminator is not read
    // past its end.
    std::string folder(request.folder, strnlen(request.folder, sizeof(request.folder)));
    std::string pattern(request.pattern, strnlen(request.pattern, sizeof(request.pattern)));
    if (folder.empty())
        folder = platform::ProgramLibraryFolder();
    if (folder.empty() || folder[0] != '/')
        return; // libraries are loaded from an absolute folder only
    // "/opt/plugins/" becomes "/opt/plugins", while "/" alone stays and gets its own case when the
    // path is joined.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    for (const std::string& name : MatchingFiles(folder, pattern.c_str())) {
        std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        ModuleLibrary lib;
        if (!ModuleLibrary::InitFile(&lib, path.c_str()))
            continue;
        if (!WalkEntries(lib, request, [&path](int32_t i) {
                return ModuleEntryRef::CreateForFile(path.c_str(), i);
            }))
            return;
    }
}

} // namespace

void EnumModules(const ModuleEnumRequest* request) {
    if (!request || !request->callback)
        return;
    // False means the callback ended the walk among the built-in modules, so the files are not
    // visited.
    if (!(request->flags & kEnumSkipBuiltIn) && !WalkBuiltIns(*request))
        return;
    if (!(request->flags & kEnumSkipFiles))
        WalkFiles(*request);
}

bool StrEqualNoCaseChecked(const char* a, const char* b) {
    return a && b && platform::AsciiEqualNoCase(a, b);
}
