#include "foundation/containers/memory.h"
#include "foundation/modules/import_filters.h"
#include "foundation/modules/import_host_services.h"
#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kSettingsUser = std::string(PTL_TEST_PLUGINS) + "/settingsuser.so";

class HostServices : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFolders(settings.path(), settings.path()); }
    void TearDown() override { platform::SetRegistryFolders("", ""); }

    // One import run of the fixture as the host makes it: GetInfo with the full host data and
    // the open "Import" key, Run, Finish; the records are freed with the host's functions.
    int32_t RunFixture(HKEY key, std::string& text) {
        ModuleEntryRef* ref = ModuleEntryRef::CreateForFile(kSettingsUser.c_str(), 0);
        EXPECT_TRUE(ModuleEntryRef::Open(ref, nullptr));
        ModuleInterface* functions = ModuleEntryRef::GetInterface(ref);
        if (!functions) {
            ModuleEntryRef::Free(&ref);
            return -1;
        }
        ImportHostData host{2000, nullptr, nullptr, nullptr, key, GetImportHostServices()};
        ImportFilterInfo info{};
        EXPECT_TRUE(functions->GetInfo(&host, &info));
        ImportRecordList* list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));
        ImportSource source{};
        int32_t result = functions->Run(&source, list);
        functions->Finish();
        ModuleEntryRef::Free(&ref);
        text = list->count == 1 && list->records[0].text ? list->records[0].text : "";
        FreeImportRecordStrings(list);
        MemFreeT(list);
        return result;
    }

    TempFolder settings;
};

TEST_F(HostServices, TableHoldsTheHostsOwnFunctions) {
    const ImportHostServices* services = GetImportHostServices();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services, GetImportHostServices());
    // A block the plug-in side allocates is one of the host's heap: MemSize and MemFree know it.
    void* block = services->MemAlloc(24);
    EXPECT_EQ(MemSize(block), 24u);
    block = services->MemRealloc(block, 40);
    EXPECT_EQ(services->MemSize(block), 40u);
    MemFree(&block);
    EXPECT_EQ(block, nullptr);
}

TEST_F(HostServices, PluginReadsAndWritesThroughTheHostsKey) {
    HKEY key = OpenPrefImportKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(RegWriteTextA(key, "Greeting", "hello from the host"), ERROR_SUCCESS);

    std::string text;
    ASSERT_EQ(RunFixture(key, text), 1);
    EXPECT_EQ(text, "hello from the host");
    ASSERT_EQ(RunFixture(key, text), 1);

    // The plug-in's values are in the host's store, under the key it was handed.
    DWORD runs = 0;
    {
        platform::RegistryKey own;
        ASSERT_EQ(RegOpenKey(key, "settings_user", KEY_READ, own.out()), ERROR_SUCCESS);
        EXPECT_EQ(RegReadDword(own.get(), "Runs", &runs), ERROR_SUCCESS);
        EXPECT_EQ(runs, 2u);
    }
    ClosePrefKey(key);

    // A later write of the host keeps them, and they are in the file: a fresh load sees them.
    WritePrefImportFileName("/tmp/source.txt");
    platform::SetRegistryFolders(settings.path(), settings.path());
    std::string path = std::string(PREF_PROGRAM_KEY) + "\\Import\\settings_user";
    platform::RegistryKey own;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, own.out()), ERROR_SUCCESS);
    EXPECT_EQ(RegReadDword(own.get(), "Runs", &runs), ERROR_SUCCESS);
    EXPECT_EQ(runs, 2u);
    std::u16string reply;
    EXPECT_EQ(platform::RegReadText(own.get(), "Reply", reply), ERROR_SUCCESS);
    EXPECT_EQ(reply, u"fixture was here");
    EXPECT_EQ(ReadPrefImportFileName(), "/tmp/source.txt");
}

TEST_F(HostServices, PluginWithoutServicesOrKeyFailsCleanly) {
    // Discovery hands no services and no key; a run on such host data fails without writing.
    std::string text;
    EXPECT_EQ(RunFixture(nullptr, text), 2);
    EXPECT_EQ(text, "");
}

} // namespace
