#include "child_process.h"
#include "foundation/containers/memory.h"
#include "foundation/modules/import_filters.h"
#include "foundation/modules/import_host_services.h"
#include "platform/loading/code_file_check.h"
#include "scoped_locale.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

// The export as filters define it: (int32 request, void** out) -> int32.
static_assert(std::is_same_v<decltype(&rm_module_library), int32_t (*)(int32_t, void**)>);
static_assert(std::is_same_v<ModuleEntryFunction, int32_t (*)(int32_t, void**)>);

namespace {

const std::string kPlugins = PTL_TEST_PLUGINS;

std::string PluginPath(const char* name) {
    return kPlugins + "/" + name;
}

bool IsLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

uint8_t OpenResult(const std::string& path) {
    ModuleLibrary lib;
    ModuleLibrary::InitFile(&lib, path.c_str());
    uint8_t result = ModuleLibrary::Open(&lib);
    ModuleLibrary::Close(&lib);
    return result;
}

// Keeps a fixture loaded across a test so that its call counters survive the host's closing.
struct Counters {
    int getInfo = 0, finish = 0;
    int32_t language = 0;
};

class PinnedPlugin {
public:
    explicit PinnedPlugin(const char* name) : handle_(dlopen(PluginPath(name).c_str(), RTLD_NOW)) {}
    ~PinnedPlugin() {
        if (handle_)
            dlclose(handle_);
    }
    Counters Read() const {
        Counters c;
        using Fn = void (*)(int*, int*, int32_t*);
        if (auto fn = reinterpret_cast<Fn>(dlsym(handle_, "fixture_counters")))
            fn(&c.getInfo, &c.finish, &c.language);
        return c;
    }

private:
    void* handle_;
};

struct Listed {
    std::string name;
    std::string entryName;
    std::string path;
    uint16_t version;
};

bool CollectFilter(const ImportFilterInfo* info, ModuleEntryRef* entry, void* userData) {
    static_cast<std::vector<Listed>*>(userData)->push_back(
        {info->name, entry->name, entry->library.path, info->version});
    return true;
}

std::vector<Listed> DiscoverFilters(const std::string& folder, int32_t language = 2000) {
    std::vector<Listed> listed;
    ImportFilterRequest request{};
    std::strcpy(request.folder, folder.c_str());
    request.callback = CollectFilter;
    request.userData = &listed;
    request.language = language;
    EnumImportFilters(&request);
    return listed;
}

} // namespace

TEST(ModuleLibrary, OpenResultsOfFileLibraries) {
    EXPECT_EQ(OpenResult(PluginPath("ImpFilter.so")), kModuleOpenOk);
    EXPECT_EQ(OpenResult(PluginPath("impnoentry.so")), kModuleOpenNoEntry);
    EXPECT_EQ(OpenResult(PluginPath("impwrong.so")), kModuleOpenRefused);
    EXPECT_EQ(OpenResult(PluginPath("impbroken.so")), kModuleOpenLoadFailed);
    EXPECT_EQ(OpenResult(PluginPath("missing.so")), kModuleOpenLoadFailed);
    // A relative path would be searched for; it is never loaded.
    EXPECT_EQ(OpenResult("ImpFilter.so"), kModuleOpenLoadFailed);
    EXPECT_EQ(ModuleLibrary::Open(nullptr), kModuleOpenNoRecord);
    ModuleLibrary blank;
    ModuleLibrary::Init(&blank);
    EXPECT_EQ(ModuleLibrary::Open(&blank), kModuleOpenNoRecord);
    // Refused libraries are released again.
    EXPECT_FALSE(IsLoaded(PluginPath("impnoentry.so")));
    EXPECT_FALSE(IsLoaded(PluginPath("impwrong.so")));
}

TEST(ModuleLibrary, PathsThatDoNotFitAreRefusedNotShortened) {
    ModuleLibrary lib;
    std::string longPath = "/" + std::string(kModulePathSize, 'a');
    EXPECT_FALSE(ModuleLibrary::InitFile(&lib, longPath.c_str()));
    EXPECT_FALSE(ModuleLibrary::InitFile(&lib, nullptr));
    EXPECT_EQ(ModuleEntryRef::CreateForFile(longPath.c_str(), 0), nullptr);
}

TEST(ModuleEntryRef, OpenCopiesTheEntryAndCloseUnloads) {
    std::string path = PluginPath("ImpFilter.so");
    ModuleEntryRef* ref = ModuleEntryRef::CreateForFile(path.c_str(), 0);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ModuleEntryRef::GetInterface(ref), nullptr);
    uint8_t result = 99;
    ASSERT_TRUE(ModuleEntryRef::Open(ref, &result));
    EXPECT_EQ(result, kModuleOpenOk);
    EXPECT_STREQ(ref->identity, "ZO.RUVADIVIZU.RORURARIVARA");
    EXPECT_STREQ(ref->name, "fixture_filter");
    EXPECT_EQ(ref->version, 1);
    ASSERT_NE(ModuleEntryRef::GetInterface(ref), nullptr);
    EXPECT_TRUE(IsLoaded(path));

    ModuleEntryRef* copy = ModuleEntryRef::Clone(ref);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "fixture_filter");
    EXPECT_EQ(ModuleEntryRef::GetInterface(copy), nullptr);
    EXPECT_FALSE(ModuleLibrary::IsOpen(&copy->library));

    ModuleEntryRef::Free(&ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(IsLoaded(path));

    ASSERT_TRUE(ModuleEntryRef::Open(copy, nullptr)); // the clone opens on its own
    EXPECT_NE(ModuleEntryRef::GetInterface(copy), nullptr);
    ModuleEntryRef::Free(&copy);
    EXPECT_FALSE(IsLoaded(path));
}

TEST(ModuleEntryRef, EntryIndexOutsideTheTableFailsAndReleases) {
    std::string path = PluginPath("ImpFilter.so");
    for (int32_t index : {1, -1}) {
        ModuleEntryRef* ref = ModuleEntryRef::CreateForFile(path.c_str(), index);
        uint8_t result = 0;
        EXPECT_FALSE(ModuleEntryRef::Open(ref, &result));
        EXPECT_EQ(result, kModuleOpenLoadFailed);
        EXPECT_FALSE(IsLoaded(path));
        ModuleEntryRef::Free(&ref);
    }
    uint8_t result = 0;
    EXPECT_FALSE(ModuleEntryRef::Open(nullptr, &result));
    EXPECT_EQ(result, kModuleOpenNoRecord);
}

TEST(ImportFilters, DiscoveryListsOnlyValidFiltersByPattern) {
    PinnedPlugin other("impother.so");
    std::vector<Listed> listed = DiscoverFilters(kPlugins, 1000);
    // ImpFilter.so matches imp*.so ignoring case and its upper-case identity is accepted;
    // filtercopy.so holds the same filter under a name outside the pattern.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Fixture Import");
    EXPECT_EQ(listed[0].entryName, "fixture_filter");
    EXPECT_EQ(listed[0].path, PluginPath("ImpFilter.so"));
    EXPECT_EQ(listed[0].version, 0x0102);
    // The other-kind entry was asked and finished; the other identity never asked.
    Counters c = other.Read();
    EXPECT_EQ(c.getInfo, 1);
    EXPECT_EQ(c.finish, 1);
    // Nothing stays loaded after the walk.
    for (const char* name : {"ImpFilter.so", "impnoentry.so", "impwrong.so", "filtercopy.so"})
        EXPECT_FALSE(IsLoaded(PluginPath(name))) << name;
}

TEST(ImportFilters, DiscoveryAndIdentitiesDoNotDependOnTheLocale) {
    // In a Turkish locale "I" and "i" are no case pair: the pattern imp*.so must still match
    // ImpFilter.so and the identity written in capitals must still be the import-filter one.
    ScopedLocale turkish("tr_TR.UTF-8");
    if (!turkish.available())
        GTEST_SKIP() << "no Turkish locale on this machine";
    std::vector<Listed> listed = DiscoverFilters(kPlugins, 1000);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, PluginPath("ImpFilter.so"));
    EXPECT_TRUE(StrEqualNoCaseChecked("ZO.RUVADIVIZU.RORURARIVARA", "zo.ruvadivizu.rorurarivara"));
    EXPECT_FALSE(StrEqualNoCaseChecked("I", "\xc4\xb1")); // dotless i
}

TEST(ImportFilters, FilterIsAskedWithTheLanguageAndFinished) {
    PinnedPlugin filter("ImpFilter.so");
    DiscoverFilters(kPlugins, 1000);
    Counters c = filter.Read();
    EXPECT_EQ(c.getInfo, 1);
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(c.language, 1000);
}

TEST(ImportFilters, AcceptNeedsEntryRequestAndCallback) {
    std::string path = PluginPath("ImpFilter.so");
    ModuleEntryRef* ref = ModuleEntryRef::CreateForFile(path.c_str(), 0);
    ASSERT_TRUE(ModuleEntryRef::Open(ref, nullptr));
    ImportFilterRequest request{};
    EXPECT_FALSE(AcceptImportFilterEntry(ref, &request)); // no callback
    std::vector<Listed> listed;
    request.callback = CollectFilter;
    request.userData = &listed;
    EXPECT_FALSE(AcceptImportFilterEntry(nullptr, &request));
    EXPECT_FALSE(AcceptImportFilterEntry(ref, nullptr));
    EXPECT_TRUE(AcceptImportFilterEntry(ref, &request));
    EXPECT_EQ(listed.size(), 1u);
    ModuleEntryRef::Free(&ref);
}

TEST(ImportFilters, DiscoveryInAFolderWithoutPluginsListsNothing) {
    EXPECT_TRUE(DiscoverFilters(PTL_TEST_DATA).empty());
    EXPECT_TRUE(DiscoverFilters("/nonexistent/folder").empty());
    EXPECT_TRUE(DiscoverFilters("relative/folder").empty());
}

namespace {

struct Discovery {
    size_t found = 0;
    std::vector<std::string> refused;
};

// The number of filters found in the folder, and the libraries refused for their rights.
Discovery DiscoverWithRefusals(const std::string& folder) {
    Discovery discovery;
    ImportFilterRequest request{};
    std::strcpy(request.folder, folder.c_str());
    request.callback = [](const ImportFilterInfo*, ModuleEntryRef*, void* into) {
        ++static_cast<Discovery*>(into)->found;
        return true;
    };
    request.refused = [](const char* path, void* into) {
        static_cast<Discovery*>(into)->refused.emplace_back(path);
    };
    request.userData = &discovery;
    EnumImportFilters(&request);
    return discovery;
}

} // namespace

// A plug-in runs inside the program: it is loaded only from a folder that only root or the user
// may change, when the file is also theirs alone, and neither is reached through a link; each
// folder above is theirs too, and only a sticky one (as /tmp) may others write. Any other (a
// shared folder such as /tmp, what other users may write or own) is refused, and the caller is
// told which library, to say so.
TEST(ImportFilters, PlugInsLoadOnlyWhereOnlyRootOrTheUserMayChangeThem) {
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        uid_t folderOwner; // as the test runs
        uid_t fileOwner;
        int link; // 0 none, 1 the file is a link to a library, 2 the folder is a link
        bool loaded;
        mode_t aboveMode = 0755; // the folder above the plug-ins' folder
        uid_t aboveOwner = 0;
    } cases[] = {
        {"the user's own folder and file", 0755, 0644, 0, 0, 0, true},
        {"a shared sticky folder, as /tmp", 01777, 0644, 0, 0, 0, false},
        {"a folder everybody may write", 0777, 0644, 0, 0, 0, false},
        {"a folder its group may write", 0775, 0644, 0, 0, 0, false},
        {"a file everybody may write", 0755, 0666, 0, 0, 0, false},
        {"a file its group may write", 0755, 0664, 0, 0, 0, false},
        {"a file of another user", 0755, 0644, 0, kUnprivilegedUser, 0, false},
        {"a folder of another user", 0755, 0644, kUnprivilegedUser, 0, 0, false},
        {"a link to a library", 0755, 0644, 0, 0, 1, false},
        {"a folder reached through a link", 0755, 0644, 0, 0, 2, false},
        {"a folder above everybody may write", 0755, 0644, 0, 0, 0, false, 0777},
        {"a folder above its group may write", 0755, 0644, 0, 0, 0, false, 0775},
        {"a sticky folder above, as /tmp", 0755, 0644, 0, 0, 0, true, 01777},
        {"a folder above of another user", 0755, 0644, 0, 0, 0, false, 0755, kUnprivilegedUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What a group may write is refused when the group is another than the user's own
        // private group: here the unprivileged user's.
        const bool groupWrites = ((c.folderMode | c.fileMode | c.aboveMode) & 022) == 020;
        if (!root && (c.folderOwner != 0 || c.fileOwner != 0 || c.aboveOwner != 0 || groupWrites))
            continue; // giving a file to another user or group needs root
        auto group = [&](uid_t owner) { return groupWrites ? kUnprivilegedGroup : owner; };
        TempFolder temp;
        const std::string real = temp.path() + "/plugins";
        const std::string folder = c.link == 2 ? temp.path() + "/linked" : real;
        const std::string library = folder + "/impcopy.so";
        ASSERT_TRUE(std::filesystem::create_directory(real));
        if (c.link == 2)
            std::filesystem::create_directory_symlink(real, folder);
        if (c.link == 1) {
            std::filesystem::copy_file(PluginPath("ImpFilter.so"), temp.path() + "/impcopy.so");
            std::filesystem::create_symlink(temp.path() + "/impcopy.so", library);
        } else {
            std::filesystem::copy_file(PluginPath("ImpFilter.so"), library);
            ASSERT_EQ(chmod(library.c_str(), c.fileMode), 0);
            if (root) {
                ASSERT_EQ(chown(library.c_str(), c.fileOwner, group(c.fileOwner)), 0);
            }
        }
        ASSERT_EQ(chmod(real.c_str(), c.folderMode), 0);
        ASSERT_EQ(chmod(temp.path().c_str(), c.aboveMode), 0);
        if (root) {
            ASSERT_EQ(chown(real.c_str(), c.folderOwner, group(c.folderOwner)), 0);
            ASSERT_EQ(chown(temp.path().c_str(), c.aboveOwner, group(c.aboveOwner)), 0);
        }

        const Discovery discovery = DiscoverWithRefusals(folder);
        EXPECT_EQ(discovery.found, c.loaded ? 1u : 0u);
        EXPECT_EQ(discovery.refused,
                  c.loaded ? std::vector<std::string>{} : std::vector<std::string>{library});
        EXPECT_EQ(OpenResult(library), c.loaded ? kModuleOpenOk : kModuleOpenUnsafe);
        EXPECT_FALSE(IsLoaded(library));
    }
}

// Folders and a file made group-writable under umask 002, their group the user's own private
// group (no other user in it), are the user's own: the plug-in loads.
TEST(ImportFilters, PlugInsLoadWhereOnlyTheUsersPrivateGroupMayWriteToo) {
    if (!platform::IsUsersPrivateGroup(getegid()))
        GTEST_SKIP() << "the user's group has other members";
    TempFolder temp;
    const std::string folder = temp.path() + "/plugins";
    const std::string library = folder + "/impcopy.so";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::filesystem::copy_file(PluginPath("ImpFilter.so"), library);
    for (const auto& [path, mode] :
         {std::pair<std::string, mode_t>{temp.path(), 0775}, {folder, 0775}, {library, 0664}}) {
        ASSERT_EQ(chown(path.c_str(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    const Discovery discovery = DiscoverWithRefusals(folder);
    EXPECT_EQ(discovery.found, 1u);
    EXPECT_TRUE(discovery.refused.empty());
    EXPECT_EQ(OpenResult(library), kModuleOpenOk);
}

// Another user who may write the folder above the plug-ins' folder swaps it, again and again,
// with a folder of his own that holds his library under the same name: however the swaps fall
// between the check and the load, his library never runs.
TEST(ImportFilters, AFolderSwappedAboveThePlugInsNeverRunsTheOtherUsersLibrary) {
    if (geteuid() != 0)
        GTEST_SKIP() << "another user needs root";
    TempFolder temp;
    const std::string above = temp.path() + "/shared";
    const std::string plugins = above + "/plugins", planted = above + "/planted";
    ASSERT_TRUE(std::filesystem::create_directories(plugins));
    ASSERT_TRUE(std::filesystem::create_directory(planted));
    std::filesystem::copy_file(PluginPath("ImpFilter.so"), plugins + "/impcopy.so");
    // The planted library answers wrongly: a refusal tells that it ran.
    std::filesystem::copy_file(PluginPath("impwrong.so"), planted + "/impcopy.so");
    for (const std::string& path : {planted, planted + "/impcopy.so", above})
        ASSERT_EQ(chown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(plugins.c_str(), 0755), 0);

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop)
            renameat2(AT_FDCWD, plugins.c_str(), AT_FDCWD, planted.c_str(), RENAME_EXCHANGE);
    });
    int ran = 0, unsafe = 0;
    for (int start = 0; start < 400; ++start) {
        const uint8_t result = OpenResult(plugins + "/impcopy.so");
        ran += result == kModuleOpenRefused;
        unsafe += result == kModuleOpenUnsafe;
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(unsafe, 400);
}

TEST(ImportFilters, PlugInsOfRootAreLoadedForAnotherUser) {
    // What only root may change is as safe as the user's own: the installed plug-ins.
    TempFolder temp;
    const std::string folder = temp.path() + "/plugins";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::filesystem::copy_file(PluginPath("ImpFilter.so"), folder + "/impcopy.so");
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "another user needs root";
    EXPECT_EQ(RunInChild(
                  [&] {
                      const Discovery discovery = DiscoverWithRefusals(folder);
                      return discovery.found == 1 && discovery.refused.empty() ? 0 : 1;
                  },
                  true),
              0);
}

namespace {

int g_builtInCalls = 0;
ModuleInterface g_builtInInterface = {nullptr, nullptr, nullptr, nullptr};
ModuleEntry g_builtInEntries[2] = {{"built.in.one", "one", 1, &g_builtInInterface},
                                   {"built.in.two", "two", 2, &g_builtInInterface}};
ModuleDescriptor g_builtInDescriptor = {2, g_builtInEntries};

int32_t BuiltInEntry(int32_t request, void** out) {
    ++g_builtInCalls;
    if (request != MODULE_REQUEST_LOAD)
        return 0;
    *out = &g_builtInDescriptor;
    return MODULE_ANSWER_LOADED;
}

int32_t RefusingEntry(int32_t, void** out) {
    *out = nullptr;
    return MODULE_ANSWER_LOADED; // the right answer without a descriptor still refuses
}

struct Walk {
    std::vector<std::string> names;
    size_t stopAfter = 100;
};

bool CollectEntry(ModuleEntryRef* entry, void* userData) {
    auto* walk = static_cast<Walk*>(userData);
    walk->names.push_back(entry->name);
    return walk->names.size() < walk->stopAfter;
}

Walk WalkModules(uint32_t flags, size_t stopAfter = 100) {
    Walk walk;
    walk.stopAfter = stopAfter;
    ModuleEnumRequest request{};
    std::strcpy(request.folder, kPlugins.c_str());
    std::strcpy(request.pattern, "imp*.so");
    request.flags = flags;
    request.callback = CollectEntry;
    request.userData = &walk;
    EnumModules(&request);
    return walk;
}

class BuiltInModules : public ::testing::Test {
protected:
    void SetUp() override {
        ClearBuiltInModules();
        ASSERT_TRUE(RegisterBuiltInModules(&table_));
    }
    void TearDown() override { ClearBuiltInModules(); }

    BuiltInModuleRow rows_[3] = {{BuiltInEntry, 0}, {nullptr, 0}, {RefusingEntry, 0}};
    BuiltInModuleTable table_ = {3, rows_};
};

} // namespace

TEST_F(BuiltInModules, RegisteredOnceAndOpenedByIndex) {
    EXPECT_FALSE(RegisterBuiltInModules(&table_));
    uint8_t codes[4];
    for (int32_t i = 0; i < 4; ++i) {
        ModuleLibrary lib;
        ModuleLibrary::InitBuiltIn(&lib, i);
        codes[i] = ModuleLibrary::Open(&lib);
        ModuleLibrary::Close(&lib);
        EXPECT_FALSE(lib.loaded);
    }
    EXPECT_EQ(codes[0], kModuleOpenOk);
    EXPECT_EQ(codes[1], kModuleOpenNoEntry);
    EXPECT_EQ(codes[2], kModuleOpenRefused);
    EXPECT_EQ(codes[3], kModuleOpenLoadFailed);
}

TEST_F(BuiltInModules, WalkGoesBuiltInFirstThenFilesInNameOrder) {
    Walk all = WalkModules(0);
    std::vector<std::string> expected = {"one", "two", "fixture_filter", "companion", "other_kind"};
    EXPECT_EQ(all.names, expected);
    EXPECT_EQ(WalkModules(kEnumSkipFiles).names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(WalkModules(kEnumSkipBuiltIn).names,
              (std::vector<std::string>{"fixture_filter", "companion", "other_kind"}));
    // A callback that answers false ends the whole walk at once.
    EXPECT_EQ(WalkModules(0, 3).names, (std::vector<std::string>{"one", "two", "fixture_filter"}));
    EXPECT_FALSE(IsLoaded(PluginPath("ImpFilter.so")));
}

TEST(ImportRecords, HostFreesTheStringsAPluginAllocated) {
    std::string path = PluginPath("ImpFilter.so");
    ModuleEntryRef* ref = ModuleEntryRef::CreateForFile(path.c_str(), 0);
    ASSERT_TRUE(ModuleEntryRef::Open(ref, nullptr));
    ModuleInterface* functions = ModuleEntryRef::GetInterface(ref);
    ImportHostData host{2000, nullptr, nullptr, nullptr, nullptr, GetImportHostServices()};
    ImportFilterInfo info{};
    ASSERT_TRUE(functions->GetInfo(&host, &info));
    ImportRecordList list{};
    ASSERT_EQ(functions->Run(nullptr, &list), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(list.records[0].text, "first");
    EXPECT_STREQ(list.records[1].key2, "k2");
    EXPECT_EQ(list.records[1].orientation, 90);
    FreeImportRecordStrings(&list); // the sanitizers report any mismatch or leak
    EXPECT_EQ(list.records, nullptr);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.version, 1);
    ModuleEntryRef::Free(&ref);
    FreeImportRecordStrings(nullptr);
}

TEST(ImportRecords, ACountBeyondTheArrayReadsNoFurther) {
    ImportRecordList list{};
    list.records = static_cast<ImportRecord*>(MemAlloc(sizeof(ImportRecord)));
    list.records[0].text = static_cast<char*>(MemDup(2, "x"));
    list.count = 1000;
    FreeImportRecordStrings(&list);
    EXPECT_EQ(list.records, nullptr);
}

TEST(ImportFilters, IdentityComparisonIgnoresCaseAndNeedsBothTexts) {
    EXPECT_TRUE(StrEqualNoCaseChecked("Zo.RuvaDIVizu", "zo.ruvadivizu"));
    EXPECT_FALSE(StrEqualNoCaseChecked("zo.ruvadivizu", "zo.ruvadivizux"));
    EXPECT_FALSE(StrEqualNoCaseChecked("a@", "a`")); // only letters fold
    EXPECT_FALSE(StrEqualNoCaseChecked(nullptr, nullptr));
    EXPECT_FALSE(StrEqualNoCaseChecked("a", nullptr));
}
