/*
 * Drives a registry kept in text files through its public calls and checks both the results and
 * the files on disk. The fixture points the store at two temporary folders, one for the user's
 * hive and one for the machine's, and hands it empty paths again when a test ends. Hives are
 * loaded on opening a key, so a test that needs particular contents writes the file first, and one
 * that checks persistence reloads between writing and reading. Expected values are chosen so that
 * a wrong layer, type or size gives a different number.
 */
#include "platform/settings/registry.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string, not an error, so a missing file reads the
// same as an empty one.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, because an ofstream does not. An existing file is replaced,
// and the unnamed stream closes at the end of its statement, so the text is on disk before the
// next registry call.
void WriteWhole(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFolders(user.path(), machine.path()); }
    // Empty paths return the store to the locations taken from the environment, before the
    // temporary folders below are destroyed.
    void TearDown() override { platform::SetRegistryFolders("", ""); }
    // Forgets the loaded hives, so the next open reads the files again.
    void Reload() { platform::SetRegistryFolders(user.path(), machine.path()); }

    // Built before SetUp and destroyed after TearDown, so both paths hold for as long as the store
    // uses them.
    TempFolder user;
    TempFolder machine;
};

TEST_F(Registry, ValuesSurviveTheFileWithTheirTypes) {
    // The zero byte shows that the length comes from the size and not from a terminator; 0xff and
    // 0x80 would show a sign-extended byte in the hex text.
    const uint8_t record[5] = {1, 0, 0xff, 0x80, 7};
    {
        // The block ends this key's life before Reload, so the reads below go through a fresh
        // handle and the file.
        platform::RegistryKey key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test\\Options", key.out()),
                  ERROR_SUCCESS);
        // Too large for a signed 32-bit number, so it must be stored and parsed as unsigned.
        EXPECT_EQ(RegWriteDword(key.get(), "Count", 0xfffffffe), ERROR_SUCCESS);
        EXPECT_EQ(RegWriteBinary(key.get(), "Record", record, sizeof record), ERROR_SUCCESS);
        // The quote, backslash and line break all have a meaning in the file's own syntax and must
        // be escaped there. The euro sign lies outside Latin-1, so it cannot pass through a
        // one-byte form.
        EXPECT_EQ(RegWriteTextW(key.get(), "Wide", u"Gr\u00f6\u00dfe \"q\" \\ line\nnext \u20ac"),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegWriteTextA(key.get(), "Narrow", "caf\xe9"), ERROR_SUCCESS);
        EXPECT_EQ(RegWriteTextA(key.get(), nullptr, "default"), ERROR_SUCCESS);
        EXPECT_EQ(RegWriteTextA(key.get(), "Control", "a\x01\x7f"), ERROR_SUCCESS);
    }
    Reload();
    platform::RegistryKey key;
    // Other letter case than at creation: key names are matched without regard to case, and so is
    // "count" below.
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "software\\TEST\\options", KEY_READ, key.out()),
              ERROR_SUCCESS);
    DWORD number = 0;
    EXPECT_EQ(RegReadDword(key.get(), "count", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0xfffffffeu);
    uint8_t bytes[8] = {};
    // The size goes in as the room in the buffer, here 8, and comes back as the bytes stored, here
    // 5.
    DWORD size = sizeof bytes;
    EXPECT_EQ(RegReadBinary(key.get(), "Record", bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::memcmp(bytes, record, 5), 0);
    std::u16string wide;
    EXPECT_EQ(platform::RegReadText(key.get(), "Wide", wide), ERROR_SUCCESS);
    EXPECT_EQ(wide, u"Gr\u00f6\u00dfe \"q\" \\ line\nnext \u20ac");
    char narrow[16];
    size = sizeof narrow;
    EXPECT_EQ(RegReadTextA(key.get(), "Narrow", narrow, &size), ERROR_SUCCESS);
    EXPECT_STREQ(narrow, "caf\xe9");
    // Text sizes count the terminator: four characters and the zero make 5.
    EXPECT_EQ(size, 5u);
    // An empty name and a null name both mean the key's default value, which was written with null
    // above. The size is set again in the argument because the previous call overwrote it with 5.
    EXPECT_EQ(RegReadTextA(key.get(), "", narrow, &(size = sizeof narrow)), ERROR_SUCCESS);
    EXPECT_STREQ(narrow, "default");
    EXPECT_EQ(RegReadTextA(key.get(), "Control", narrow, &(size = sizeof narrow)), ERROR_SUCCESS);
    EXPECT_STREQ(narrow, "a\x01\x7f");

    // The file is readable text that keeps the names' letter case.
    std::string file = ReadWhole(platform::UserRegistryFile());
    EXPECT_NE(file.find("[Software\\Test\\Options]"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Count\"=dword:fffffffe"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Record\"=hex:01,00,ff,80,07"), std::string::npos) << file;
    // The single byte e9 handed to the narrow call stands in the file as the UTF-8 pair c3 a9.
    EXPECT_NE(file.find("\"Narrow\"=\"caf\xc3\xa9\""), std::string::npos) << file;
    EXPECT_NE(file.find("@=\"default\""), std::string::npos) << file;
    // Control bytes are written as visible escapes, a backslash, an x and two hex digits, so the
    // file stays printable.
    EXPECT_NE(file.find("\"Control\"=\"a\\x01\\x7f\""), std::string::npos) << file;
}

TEST_F(Registry, MissingIsToldApartFromAnotherTypeAndFromTooSmall) {
    platform::RegistryKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test", key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteTextA(key.get(), "Text", "12"), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteDword(key.get(), "Number", 12), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteBinary(key.get(), "Bytes", "abcdef", 6), ERROR_SUCCESS);

    // The 7 is a marker: it must still be there after both failed reads.
    DWORD number = 7, type = 0, size = 0;
    EXPECT_EQ(RegReadDword(key.get(), "Absent", &number), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegReadDword(key.get(), "Text", &number), ERROR_DATATYPE_MISMATCH);
    EXPECT_EQ(number, 7u);
    std::u16string text;
    EXPECT_EQ(platform::RegReadText(key.get(), "Number", text), ERROR_DATATYPE_MISMATCH);
    char small[4] = {'x', 0};
    // Six bytes do not fit into four. The call reports the size needed and leaves the buffer as it
    // was, so a caller can allocate 6 and ask again.
    EXPECT_EQ(RegReadBinary(key.get(), "Bytes", small, &(size = sizeof small)), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(small[0], 'x');
    // "12" needs three bytes with its terminator, so room for two is refused and not filled with a
    // cut-off text.
    EXPECT_EQ(RegReadTextA(key.get(), "Text", small, &(size = 2)), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(RegQueryValueInfo(key.get(), "Bytes", &type, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(RegQueryValueInfo(key.get(), "Absent", &type, &size), ERROR_FILE_NOT_FOUND);

    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Absent", KEY_READ, &none),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Registry, MachineHiveIsReadOnlyAndClassesLiveInTheUserHive) {
    // Written before the first open, which is when the hive is loaded. The number is hexadecimal:
    // 3e8 is 1000.
    WriteWhole(platform::MachineRegistryFile(),
               "[Software\\Test\\Options]\n\"Language\"=dword:000003e8\n");
    platform::RegistryKey machineKey;
    ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Test\\Options", KEY_READ, machineKey.out()),
              ERROR_SUCCESS);
    DWORD language = 0;
    EXPECT_EQ(RegReadDword(machineKey.get(), "Language", &language), ERROR_SUCCESS);
    EXPECT_EQ(language, 1000u);
    EXPECT_EQ(RegWriteDword(machineKey.get(), "Language", 2000), ERROR_ACCESS_DENIED);
    HKEY denied = nullptr;
    EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Other", &denied), ERROR_ACCESS_DENIED);
    // Asking for write access is already refused at opening, not only at the first write.
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Test", KEY_ALL_ACCESS, &denied),
              ERROR_ACCESS_DENIED);

    // A key opened for reading only refuses writes too.
    {
        platform::RegistryKey created;
        ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, ".lqc", created.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegWriteTextA(created.get(), nullptr, "Kind.One"), ERROR_SUCCESS);
    }
    platform::RegistryKey readOnly;
    // The classes root is the user's Software\Classes under another name, so the key created above
    // is found by this path too.
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Classes\\.LQC", KEY_READ, readOnly.out()),
              ERROR_SUCCESS);
    // The refusal comes from the access this handle was opened with, since the same key took a
    // write through the other handle.
    EXPECT_EQ(RegWriteTextA(readOnly.get(), nullptr, "x"), ERROR_ACCESS_DENIED);
    char text[16];
    DWORD size = sizeof text;
    EXPECT_EQ(RegReadTextA(readOnly.get(), nullptr, text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "Kind.One");
}

// The user's settings and the machine's each lie over the defaults the program ships: a value
// is read from the first that holds it, a key is there when either holds it, a value of another
// type hides the one below, and writes go to the user's alone. A value neither holds is missing;
// the classes key reads the user's alone.
TEST_F(Registry, MissingValuesAreReadFromTheShippedDefaults) {
    const std::string defaults = machine.path() + "/shipped/registry_defaults.txt";
    platform::SetRegistryFolders(user.path(), machine.path(), defaults);
    EXPECT_EQ(platform::DefaultsRegistryFile(), defaults);
    WriteWhole(defaults, "[Software\\Test\\Options]\n\"Shipped\"=dword:00000001\n"
                         "\"Machine\"=dword:00000001\n\"User\"=dword:00000001\n"
                         "\"Typed\"=dword:00000001\n[Software\\Test\\Only]\n"
                         "\"Deep\"=\"shipped\"\n[Software\\Classes\\.lqc]\n@=\"Shipped\"\n");
    WriteWhole(platform::MachineRegistryFile(),
               "[Software\\Test\\Options]\n\"Machine\"=dword:00000002\n");
    WriteWhole(platform::UserRegistryFile(),
               "[Software\\Test\\Options]\n\"User\"=dword:00000003\n\"Typed\"=\"text\"\n");
    platform::RegistryKey key;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Test\\Options", KEY_ALL_ACCESS, key.out()),
              ERROR_SUCCESS);
    platform::RegistryKey machineKey;
    ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Test\\Options", KEY_READ, machineKey.out()),
              ERROR_SUCCESS);
    struct Case {
        HKEY key;
        const char* name;
        DWORD expected;
    };
    // The number names the layer that answered: 1 the defaults, 2 the machine's file, 3 the
    // user's. "Machine" is 1 through the user's key because the machine's file does not lie
    // beneath the user's, only the defaults do.
    for (const Case& c :
         {Case{key.get(), "Shipped", 1}, Case{key.get(), "Machine", 1}, Case{key.get(), "User", 3},
          Case{machineKey.get(), "Shipped", 1}, Case{machineKey.get(), "Machine", 2},
          Case{machineKey.get(), "User", 1}}) {
        SCOPED_TRACE(c.name);
        DWORD value = 0;
        EXPECT_EQ(RegReadDword(c.key, c.name, &value), ERROR_SUCCESS);
        EXPECT_EQ(value, c.expected);
    }
    DWORD value = 0;
    // The user's text under this name hides the shipped number, so the read reports the wrong type
    // and does not fall through to 1.
    EXPECT_EQ(RegReadDword(key.get(), "Typed", &value), ERROR_DATATYPE_MISMATCH);
    EXPECT_EQ(RegReadDword(key.get(), "Nowhere", &value), ERROR_FILE_NOT_FOUND);

    // A key only the defaults hold opens for reading and for writing; a write goes to the user.
    platform::RegistryKey only;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Test\\Only", KEY_ALL_ACCESS, only.out()),
              ERROR_SUCCESS);
    std::u16string text;
    EXPECT_EQ(platform::RegReadText(only.get(), "Deep", text), ERROR_SUCCESS);
    EXPECT_EQ(text, u"shipped");
    // Zero is a value like any other: once written it hides the shipped 1.
    EXPECT_EQ(RegWriteDword(key.get(), "Shipped", 0), ERROR_SUCCESS);
    EXPECT_EQ(RegReadDword(key.get(), "Shipped", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0u);
    EXPECT_NE(ReadWhole(platform::UserRegistryFile()).find("\"Shipped\"=dword:00000000"),
              std::string::npos);
    EXPECT_EQ(ReadWhole(defaults).find("dword:00000000"), std::string::npos);
    // The defaults do hold Software\Classes\.lqc, yet opening it through the classes root finds
    // nothing.
    HKEY classes = nullptr;
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, ".lqc", KEY_READ, &classes), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ClosedAndForeignHandlesAreRefused) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    DWORD value = 0;
    EXPECT_EQ(RegReadDword(key, "x", &value), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegWriteDword(key, "x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // A root serves as a parent for opening and creating keys but takes no values itself.
    EXPECT_EQ(RegWriteDword(HKEY_CURRENT_USER, "x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKey(nullptr, "Software", &key), ERROR_INVALID_HANDLE);
    // A key's name stands on a single bracketed line in the file, so a line break in it is
    // refused.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Bad\nName", &key), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, DamagedLinesAreSkippedAndTheFileKeptAside) {
    // One good line, then a number without hex digits, a line of no known form and a text without
    // its closing quote.
    const std::string damaged = "[Software\\Test]\n\"Good\"=dword:00000005\n\"Bad\"=dword:zz\n"
                                "garbage line\n\"Text\"=\"unterminated\n";
    WriteWhole(platform::UserRegistryFile(), damaged);
    platform::RegistryKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test", key.out()), ERROR_SUCCESS);
    DWORD value = 0;
    EXPECT_EQ(RegReadDword(key.get(), "Good", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(RegReadDword(key.get(), "Bad", &value), ERROR_FILE_NOT_FOUND);
    // The save replaces the user's file, so by now the text as it was found must stand in the
    // ".damaged" copy.
    ASSERT_EQ(RegWriteDword(key.get(), "New", 1), ERROR_SUCCESS);
    EXPECT_EQ(ReadWhole(platform::UserRegistryFile() + ".damaged"), damaged);
}

TEST_F(Registry, AFailedSaveKeepsTheStoreAsTheFileIs) {
    platform::RegistryKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test", key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteDword(key.get(), "Value", 1), ERROR_SUCCESS);
    // A plain file in place of the hive's folder makes every save fail.
    std::filesystem::path folder =
        std::filesystem::path(platform::UserRegistryFile()).parent_path();
    std::filesystem::remove_all(folder);
    WriteWhole(folder.string(), "not a folder");
    // One write changes a value and the next adds one; after both failures memory must still match
    // the last good save, with Value at 1 and Other missing.
    EXPECT_EQ(RegWriteDword(key.get(), "Value", 2), ERROR_WRITE_FAULT);
    EXPECT_EQ(RegWriteDword(key.get(), "Other", 3), ERROR_WRITE_FAULT);
    DWORD value = 0;
    EXPECT_EQ(RegReadDword(key.get(), "Value", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(RegReadDword(key.get(), "Other", &value), ERROR_FILE_NOT_FOUND);
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\New\\Deeper", &created),
              ERROR_WRITE_FAULT);
    // The failed call would have created two levels, and the upper one must not stay behind
    // either.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\New", KEY_READ, &created),
              ERROR_FILE_NOT_FOUND);
}

TEST(RegistryFolders, UserHiveFollowsXdgConfigHome) {
    TempFolder config;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    platform::SetRegistryFolders("", "");
    EXPECT_EQ(platform::UserRegistryFile(), config.path() + "/ptl/registry.txt");
    EXPECT_EQ(platform::MachineRegistryFile(), "/etc/xdg/ptl/registry.txt");
    // A relative path is not accepted, and the file falls back to .config.
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    // The suffix is 25 characters long, so finding it at size minus 25 means the path ends with
    // it.
    EXPECT_EQ(platform::UserRegistryFile().rfind("/.config/ptl/registry.txt"),
              platform::UserRegistryFile().size() - 25);
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
