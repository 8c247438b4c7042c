/*
 * Checks the helpers that import filters share: texts, bounded strings, heap blocks, UTF-8
 * conversion, settings values, record lists and progress. The fixture first installs host data
 * with SetHostData, and the helpers take their language and heap services from there, so a test
 * changes their behaviour by installing other data. Tests of stored settings use a derived
 * fixture, which puts the registry into a temporary folder and hands its key to the host data.
 * Blocks come from the host's services, so a test frees them before it takes those services away.
 */
#include "foundation/modules/import_host_services.h"
#include "platform/registry.h"
#include "plugins/common/bounded_text.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/common/plugin_heap.h"
#include "plugins/common/plugin_settings.h"
#include "plugins/common/plugin_text.h"
#include "plugins/common/utf8_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace plugin;

namespace {

// The helpers as a filter sees them after a GetInfo of the host.
class PluginHelpers : public ::testing::Test {
protected:
    void SetUp() override { UseHost(2000); }
    // Installed host data outlasts the test that set it; the reset keeps a key or a progress
    // context of one test from reaching the next.
    void TearDown() override { SetHostData(ImportHostData{}); }

    // Replaces the whole host data, so a call without a key also drops the key set before. No
    // progress callback is installed here.
    void UseHost(int32_t language, ImportSettingsKey key = nullptr) {
        ImportHostData host{language, nullptr, nullptr, nullptr, key, GetImportHostServices()};
        SetHostData(host);
    }
};

// An id without a text yields a marker of language base plus id: id 77 under 1000 gives
// "##1077##".
TEST_F(PluginHelpers, TextsComeByLanguageBaseWithSuffixesAndMarks) {
    struct Case {
        int32_t language;
        int32_t id;
        int32_t flags;
        const char* text;
    };
    const Case cases[] = {
        {3000, kTextOk, kTextSuffixNone, "OK"},
        {3000, kTextCancel, kTextSuffixNone, "Interruption"},
        {1000, kTextCancel, kTextSuffixNone, "Abbrechen"},
        {2000, kTextCancel, kTextSuffixNone, "Cancel"},
        {4000, kTextCancel, kTextSuffixNone, "Cancel"}, // other languages speak English
        {1000, 77, kTextSuffixNone, "##1077##"},
        {2000, 99, kTextSuffixNone, "##2099##"},
        {2000, kTextSeparator, kTextSuffixColon, "Separator::"},
        {2000, kTextCancel, kTextSuffixEllipsis, "Cancel..."},
        {2000, kTextCancel, 0, "Cancel"},
    };
    for (const Case& c : cases) {
        // The language is no argument of LoadPluginText; it comes from the host data, which must
        // therefore be set before each load.
        UseHost(c.language);
        EXPECT_STREQ(LoadPluginText(c.id, nullptr, c.flags), c.text) << c.language << " " << c.id;
    }
    UseHost(2000);
    EXPECT_STREQ(FormatPluginText(kTextTooManyCells, 7, 8),
                 "The file holds more rows or columns than a sheet can show (7 rows, 8 "
                 "columns). The cells beyond are left out.");
    // A form caption that the French table lacks is shown in English.
    UseHost(3000);
    // The marker shows the id: 3046 is the French base 3000 plus 46. GetPluginText stops at the
    // marker, while GetFormText goes on to the English text.
    EXPECT_STREQ(GetPluginText(kTextIgnoreEmpty), "##3046##");
    EXPECT_STREQ(GetFormText(kTextIgnoreEmpty), "Ignore empty fields");
    EXPECT_STREQ(GetFormText(kTextCancel), "Interruption");

    // A doubled ampersand is not kept as one: all three marks go.
    char marked[] = "&File &&Edit";
    StripAmpersands(marked);
    EXPECT_STREQ(marked, "File Edit");
    StripAmpersands(nullptr);
}

// Sizes count the terminating zero, -1 means no limit and 0 means no room at all. Cut text still
// ends with a zero.
TEST_F(PluginHelpers, BoundedCopiesAppendsAndFormats) {
    char target[16];
    std::strcpy(target, "xyz");
    // A size of 1 has room for the zero alone, and cutting the text still counts as success.
    EXPECT_TRUE(StrCopyBounded(target, "abc", 1));
    EXPECT_STREQ(target, "");
    EXPECT_TRUE(StrCopyBounded(target, "abcdef", 4));
    EXPECT_STREQ(target, "abc");
    EXPECT_TRUE(StrCopyBounded(target, "abcdef", -1));
    EXPECT_STREQ(target, "abcdef");
    // A null source is copied as an empty text; only a null target is refused.
    EXPECT_TRUE(StrCopyBounded(target, nullptr, 8));
    EXPECT_STREQ(target, "");
    std::strcpy(target, "keep");
    EXPECT_TRUE(StrCopyBounded(target, "abc", 0)); // no room: nothing written
    EXPECT_STREQ(target, "keep");
    EXPECT_FALSE(StrCopyBounded(nullptr, "abc", 4));

    std::strcpy(target, "1234");
    // The size is that of the whole target, not of the addition: 6 less the four characters
    // present and the zero leaves room for one, the "a".
    StrAppendBounded(target, "abc", 6);
    EXPECT_STREQ(target, "1234a");
    StrAppendBounded(target, "b", 6); // already full
    EXPECT_STREQ(target, "1234a");
    StrAppendBounded(target, "bc", -1);
    EXPECT_STREQ(target, "1234abc");
    StrAppendBounded(target, "zz", 0);
    EXPECT_STREQ(target, "1234abc");
    EXPECT_EQ(StrLength(target), 7u);
    EXPECT_EQ(StrLength(nullptr), 0u);

    // "42-abcdefgh" is cut to seven characters and the zero.
    FormatBounded(target, 8, "%d-%s", 42, "abcdefgh");
    EXPECT_STREQ(target, "42-abcd");
    std::string big(5000, 'x');
    // Filled with ones rather than zeros, so that strlen can only stop at a zero the helper wrote.
    std::vector<char> wide(6000, '\1');
    FormatBounded(wide.data(), -1, "%s", big.c_str()); // the scratch bounds it
    EXPECT_EQ(std::strlen(wide.data()), 3071u);
}

TEST_F(PluginHelpers, HeapBlocksAreTheHostsAndNeedItsServices) {
    char* text = HeapStrDup("abc");
    ASSERT_NE(text, nullptr);
    // Three characters and the terminating zero.
    EXPECT_EQ(HeapSizeOf(text), 4u);
    void* block = HeapAllocZero(10);
    block = HeapReAllocZero(block, 20);
    EXPECT_EQ(HeapSizeOf(block), 20u);
    // Byte 19 is the last of the grown block and lies beyond the first 10, so the added part must
    // be zeroed too.
    EXPECT_EQ(static_cast<unsigned char*>(block)[19], 0);
    // A block of 0 bytes is null, but a text of length 0 is a real block of one byte for its zero.
    EXPECT_EQ(HeapAllocZero(0), nullptr);
    char* empty = HeapAllocText(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(HeapSizeOf(empty), 1u);
    HeapFreeRef(reinterpret_cast<void**>(&empty));
    // The host frees what the helpers allocated.
    GetImportHostServices()->MemFree(&block);
    // Takes the address of the pointer so that it can clear it after freeing; a null address is
    // accepted as well.
    HeapFreeRef(reinterpret_cast<void**>(&text));
    EXPECT_EQ(text, nullptr);
    HeapFreeRef(nullptr);

    SetHostData(ImportHostData{}); // as at discovery: no services
    EXPECT_EQ(HeapAllocZero(8), nullptr);
    EXPECT_EQ(HeapStrDup("abc"), nullptr);
    // The address of a local variable serves as a stand-alone pointer here: without services the
    // answer is 0.
    EXPECT_EQ(HeapSizeOf(&block), 0u);
}

TEST_F(PluginHelpers, WideTextBecomesUtf8) {
    char* dup = WideToUtf8Dup(u"\u00C4");
    ASSERT_NE(dup, nullptr);
    // U+00C4 takes two bytes in UTF-8, and the zero makes three.
    EXPECT_EQ(HeapSizeOf(dup), 3u);
    EXPECT_EQ(std::string(dup), "\xC3\x84");
    HeapFreeRef(reinterpret_cast<void**>(&dup));
    EXPECT_EQ(WideToUtf8Dup(nullptr), nullptr);

    // Without a target the bytes are only counted, less the zero: 1 for the letter, 3 for the euro
    // sign and 4 for the surrogate pair.
    EXPECT_EQ(WideToUtf8(u"a\u20AC\U0001F600", nullptr, 0), 8);
    EXPECT_EQ(WideToUtf8(nullptr, nullptr, 0), -1);
    char target[8];
    // After "a" and the zero, two of the four bytes are left, too few for the three of the euro
    // sign. Conversion stops there and never splits a character.
    EXPECT_EQ(WideToUtf8(u"a\u20ACb", target, 4), 1); // the euro sign does not fit whole
    EXPECT_STREQ(target, "a");
    EXPECT_EQ(WideToUtf8(u"a\u20ACb", target, sizeof target), 5);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_STREQ(target, "a\xE2\x82\xAC"
                         "b");
    // Half a surrogate pair becomes the replacement character U+FFFD, three bytes, instead of
    // failing the conversion.
    const char16_t lone[] = {u'x', char16_t(0xD800), 0};
    EXPECT_EQ(WideToUtf8(lone, target, sizeof target), 4);
    EXPECT_STREQ(target, "x\xEF\xBF\xBD");
}

// Adds a real settings key in a temporary registry to the host data.
class PluginSettings : public PluginHelpers {
protected:
    void SetUp() override {
        // The folders must be set before the key is created, or it would be made in whatever
        // registry was in use before.
        platform::SetRegistryFolders(settings.path(), settings.path());
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test\\Import", key.out()),
                  ERROR_SUCCESS);
        UseHost(2000, key.get());
    }
    void TearDown() override {
        // The key is closed while its registry is still set, and the handle cleared so that the
        // member holds no closed key when it is destroyed.
        RegCloseKey(*key.out());
        *key.out() = nullptr;
        platform::SetRegistryFolders("", "");
        PluginHelpers::TearDown();
    }

    // Declared before the key and so destroyed after it.
    TempFolder settings;
    platform::RegistryKey key;
};

// The part of a value name before the backslash is a subkey, which the write creates when it is
// absent.
TEST_F(PluginSettings, ValuePathsReachSubkeysOfTheHostsKey) {
    EXPECT_TRUE(WriteRegDword(key.get(), "velk_ascii2\\Separator", 0x13B)); // ';' in the low byte
    EXPECT_TRUE(WriteRegDword(key.get(), "Flag", 2));
    platform::RegistryKey sub;
    ASSERT_EQ(RegOpenKey(key.get(), "velk_ascii2", KEY_READ, sub.out()), ERROR_SUCCESS);
    DWORD stored = 0;
    // Reading through the subkey itself shows the whole DWORD stored; ReadRegByte below takes only
    // its low byte, 0x3B.
    EXPECT_EQ(RegReadDword(sub.get(), "Separator", &stored), ERROR_SUCCESS);
    EXPECT_EQ(stored, 0x13Bu);

    uint8_t byte = 0;
    EXPECT_TRUE(ReadRegByte(key.get(), "velk_ascii2\\Separator", &byte));
    EXPECT_EQ(byte, ';');
    bool flag = false;
    EXPECT_TRUE(ReadRegBool(key.get(), "Flag", &flag));
    // The stored 2 reads as true, so a flag need not be exactly 1.
    EXPECT_TRUE(flag);
    EXPECT_FALSE(ReadRegBool(key.get(), "velk_ascii2\\Missing", &flag));

    // A text of the same name is no DWORD: the reads fail and leave their targets.
    ASSERT_EQ(RegWriteTextA(key.get(), "Text", "abc"), ERROR_SUCCESS);
    // A value no read here would yield, to show that a failed read leaves the target alone.
    byte = 7;
    EXPECT_FALSE(ReadRegByte(key.get(), "Text", &byte));
    EXPECT_EQ(byte, 7);
    // Just large enough for "abc" and its zero.
    char text[4];
    EXPECT_TRUE(ReadRegValue(key.get(), "Text", IMPORT_REG_SZ, text, sizeof text));
    EXPECT_STREQ(text, "abc");
    EXPECT_FALSE(ReadRegValue(key.get(), "Text", IMPORT_REG_SZ, text, 3)); // no room for the zero
    // A binary value longer than 4 bytes is no byte either.
    EXPECT_TRUE(WriteRegValue(key.get(), "Bytes", IMPORT_REG_BINARY, "12345", 5));
    EXPECT_FALSE(ReadRegByte(key.get(), "Bytes", &byte));
    EXPECT_EQ(byte, 7);

    // Null data, a size of 0, a null key and a null target are refused with false.
    EXPECT_FALSE(WriteRegValue(key.get(), "Bytes", IMPORT_REG_BINARY, nullptr, 5));
    EXPECT_FALSE(WriteRegValue(key.get(), "Bytes", IMPORT_REG_BINARY, "1", 0));
    EXPECT_FALSE(WriteRegDword(nullptr, "Flag", 1));
    EXPECT_FALSE(ReadRegBool(key.get(), "Flag", nullptr));

    // The last argument decides whether an absent subkey is created or null is returned. The
    // caller closes what it gets.
    ImportSettingsKey opened = OpenRegSubkey(key.get(), "velk_ascii2", false);
    ASSERT_NE(opened, nullptr);
    CloseRegKey(opened);
    EXPECT_EQ(OpenRegSubkey(key.get(), "absent", false), nullptr);
    opened = OpenRegSubkey(key.get(), "absent", true);
    EXPECT_NE(opened, nullptr);
    CloseRegKey(opened);
}

// Room is added 50 records at a time: the first append makes a block for 50, and the 51st enlarges
// it to 100.
TEST_F(PluginHelpers, RecordListGrowsByFiftyAndKeepsItsRecords) {
    ImportRecordList list{};
    ImportRecord record{nullptr, nullptr, nullptr, nullptr, -1, -1, -1, 0};
    for (int i = 0; i < 51; ++i) {
        // Numbers the records, so that the first and last show whether growing kept the contents.
        record.reserved = i;
        ASSERT_TRUE(AppendImportRecord(&list, &record));
        EXPECT_EQ(HeapSizeOf(list.records), (i < 50 ? 50u : 100u) * sizeof(ImportRecord));
    }
    EXPECT_EQ(list.count, 51);
    EXPECT_EQ(list.records[0].reserved, 0);
    EXPECT_EQ(list.records[50].reserved, 50);
    EXPECT_FALSE(AppendImportRecord(nullptr, &record));
    EXPECT_FALSE(AppendImportRecord(&list, nullptr));
    HeapFreeRef(reinterpret_cast<void**>(&list.records));

    SetHostData(ImportHostData{}); // no heap: the list stays as it was
    // Freeing the block left the count at 51, so the list is zeroed before it is used again.
    list = {};
    EXPECT_FALSE(AppendImportRecord(&list, &record));
    EXPECT_EQ(list.records, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST_F(PluginHelpers, ModuleRequestIsAnsweredOnlyForLoad) {
    ModuleDescriptor descriptor{0, nullptr};
    // Differs from the address a load would store, so a wrong write would show. It is compared but
    // never dereferenced.
    void* out = &descriptor + 1;
    void* const untouched = out;
    EXPECT_EQ(AnswerModuleRequest(PTL_FOURCC('r', 'm', 'l', 'x'), &out, &descriptor), 0);
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(AnswerModuleRequest(MODULE_REQUEST_LOAD, nullptr, &descriptor), 0);
    EXPECT_EQ(AnswerModuleRequest(MODULE_REQUEST_LOAD, &out, &descriptor), MODULE_ANSWER_LOADED);
    EXPECT_EQ(out, &descriptor);
}

// Keeps the reports of a run and chooses the answers: stopAfter is the number of the call that
// asks to stop, and -1 matches none.
struct ProgressLog {
    std::vector<ImportProgress> calls;
    int32_t answer = 1;
    int stopAfter = -1;
};

int32_t LogProgress(const ImportProgress* progress, void* context) {
    auto* log = static_cast<ProgressLog*>(context);
    log->calls.push_back(*progress);
    // 0x100 is not zero as a whole, yet its low byte is, so it must be taken as a request to stop.
    return int(log->calls.size()) == log->stopAfter ? 0x100 : log->answer; // low byte counts
}

// Frees the four texts of the counted records before the array that holds their pointers. The
// host's heap services must still be installed.
void FreeList(ImportRecordList& list) {
    for (int32_t i = 0; i < list.count; ++i)
        for (char** text : {&list.records[i].text, &list.records[i].key1, &list.records[i].key2,
                            &list.records[i].key3})
            HeapFreeRef(reinterpret_cast<void**>(text));
    HeapFreeRef(reinterpret_cast<void**>(&list.records));
}

TEST_F(PluginHelpers, RecordsAreMadeWithProgress) {
    ProgressLog log;
    ImportHostData host{2000, nullptr, LogProgress, &log, nullptr, GetImportHostServices()};
    SetHostData(host);

    ImportRecordList list{};
    list.count = 99; // the host's fill is replaced
    // Without entries there is neither a block nor a progress call, but the list still gets its
    // version.
    EXPECT_EQ(MakeImportRecords({}, host, &list), kRunDone);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.records, nullptr);
    EXPECT_EQ(list.version, 1);
    EXPECT_TRUE(log.calls.empty());

    std::vector<std::u16string> entries{u"A\u00C4", u"", u"\u20AC"};
    EXPECT_EQ(MakeImportRecords(entries, host, &list), kRunDone);
    ASSERT_EQ(list.count, 3);
    EXPECT_STREQ(list.records[0].text, "A\xC3\x84");
    EXPECT_STREQ(list.records[1].text, "");
    EXPECT_STREQ(list.records[2].text, "\xE2\x82\xAC");
    for (int i = 0; i < 3; ++i) {
        const ImportRecord& r = list.records[i];
        EXPECT_STREQ(r.key1, "");
        EXPECT_STREQ(r.key2, "");
        EXPECT_STREQ(r.key3, "");
        // FreeList frees the keys one by one, so a shared block would be freed twice.
        EXPECT_NE(r.key1, r.key2); // each key its own block
        EXPECT_EQ(r.orientation, -1);
        EXPECT_EQ(r.horizontalAlign, -1);
        EXPECT_EQ(r.verticalAlign, -1);
        EXPECT_EQ(r.reserved, 0);
    }
    ASSERT_EQ(log.calls.size(), 3u);
    // Reports come after the record is made and count from 1: the second says 2 of 3, with 2
    // records in the list.
    EXPECT_EQ(log.calls[1].total, 3);
    EXPECT_EQ(log.calls[1].current, 2);
    EXPECT_EQ(log.calls[1].recordCount, 2);
    FreeList(list);

    // A callback whose answer has a low byte of 0 stops after that record.
    log = {};
    log.stopAfter = 1;
    EXPECT_EQ(MakeImportRecords(entries, host, &list), kRunStopped);
    // The record made before the stop stays in the list and must be freed.
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(log.calls.size(), 1u);
    FreeList(list);

    // 0 asks to stop and 1 to go on. A host without a callback lets the run continue, while a
    // missing host or report does not.
    EXPECT_EQ(ReportImportProgress(nullptr, &log.calls[0]), 0);
    ImportHostData silent{};
    EXPECT_EQ(ReportImportProgress(&silent, &log.calls[0]), 1);
    EXPECT_EQ(ReportImportProgress(&silent, nullptr), 0);
}

TEST_F(PluginHelpers, FilterInfoAndLanguageBase) {
    ImportHostData host{4000, nullptr, nullptr, nullptr, nullptr, nullptr};
    ImportFilterInfo info{};
    EXPECT_FALSE(GetFilterInfo(nullptr, &info, "x"));
    EXPECT_FALSE(GetFilterInfo(&host, nullptr, "x"));
    ASSERT_TRUE(GetFilterInfo(&host, &info, "VELK ASCII2 Import"));
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.version, 0x0102);
    EXPECT_STREQ(info.name, "VELK ASCII2 Import");
    EXPECT_STREQ(info.fileMask, "*.*");
    // No UseHost ran with 4000: GetFilterInfo itself installed the host data. The language is kept
    // as given, and only its base falls back to 2000.
    EXPECT_EQ(LanguageBase(), 2000);
    EXPECT_EQ(HostData().language, 4000);
    for (int32_t language : {1000, 2000, 3000})
        EXPECT_EQ(LanguageBaseOf(language), language);
    EXPECT_EQ(LanguageBaseOf(17000), 2000);
}

} // namespace
