/*
 * Runs the preference functions against registry files in two temporary folders, one for the user
 * and one for the machine. Values travel both ways: some tests store raw values under the program
 * key and read them with the preference functions, others write with these functions and inspect
 * what was stored. Together they fix the defaults, the limits on stored sizes and types, the point
 * where a read of several values stops, and which source wins when more than one has a value. The
 * folders are process-wide state, so the fixture sets them before each test and clears them after
 * it.
 */
#include "foundation/program/preferences.h"

#include "counted_saves.h"
#include "platform/files/safe_file_writer.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class Preferences : public ::testing::Test {
protected:
    // With two folders given, the settings shipped with the program still apply below them. The
    // test of the empty store passes a third path to be without them.
    void SetUp() override { platform::SetRegistryFolders(user.path(), machine.path()); }
    void TearDown() override {
        // Clears a write function that a test may have left installed, so that it does not reach
        // the next test.
        platform::SetFileWriteFunction(nullptr);
        platform::SetRegistryFolders("", "");
    }

    // Opens (creating) a subkey of the program key for writing values the functions do not.
    platform::RegistryKey& Key(const char* subKey) {
        std::string path = std::string(PREF_PROGRAM_KEY) + "\\" + subKey;
        // The assignment destroys the object of the previous call, so a reference or handle taken
        // from it must not be used any more. Tests use key->get() for the subkey opened last.
        key = std::make_unique<platform::RegistryKey>();
        // EXPECT, because an ASSERT can only be used in a function that returns void. RegCreateKey
        // also opens a key that exists already.
        EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.c_str(), key->out()), ERROR_SUCCESS);
        return *key;
    }

    // Members are destroyed in reverse order, so the open key goes before the folders.
    TempFolder user;
    TempFolder machine;
    std::unique_ptr<platform::RegistryKey> key;
};

TEST_F(Preferences, AnEmptyStoreGivesEveryDefault) {
    // Without the settings a new installation starts with.
    platform::SetRegistryFolders(user.path(), machine.path(), user.path() + "/none.txt");
    EXPECT_EQ(ReadPrefMetric(), -1);
    EXPECT_EQ(ReadPrefLanguage(), 0);
    EXPECT_EQ(ReadPrefLanguageMachine(), 0);
    // Neither the user nor the machine has a language, so both answer 0, and the startup language
    // becomes 2000, which the language table maps to "en".
    EXPECT_EQ(ReadStartupLanguage(), 2000);
    EXPECT_EQ(ReadPrefDistance(), 0);
    EXPECT_EQ(ReadPrefCorrection(), 1000);
    EXPECT_EQ(ReadPrefDeviceCorrection(), 1000);
    EXPECT_EQ(ReadPrefVectorFontLineWidth(), 200);
    EXPECT_FALSE(ReadPrefPrintSelectedOnly());
    EXPECT_FALSE(ReadPrefPrintDrawBorder());
    EXPECT_FALSE(ReadPrefPrintDrawContent());
    EXPECT_FALSE(ReadPrefPrintMirrorX());
    EXPECT_FALSE(ReadPrefPrintEmulateTrueType());
    EXPECT_EQ(ReadPrefWorkDir(), "");
    EXPECT_EQ(ReadPrefSysTemplateDir(), "");
    EXPECT_EQ(ReadPrefUsrTemplateDir(), "");
    EXPECT_EQ(ReadPrefImportFileName(), "");
    // Starts as true so that a false written by mistake would show: the result says that there is
    // no value, and the variable keeps its own.
    bool warn = true;
    EXPECT_FALSE(ReadPrefWarnProps(warn));
    EXPECT_TRUE(warn);

    TDPrefWindowPlacement placement;
    // The byte pattern shows which fields are written: showState gets a value, while left still
    // holds 0x11111111.
    std::memset(&placement, 0x11, sizeof placement);
    ReadPrefMainWindow(placement);
    EXPECT_EQ(placement.showState, PREF_SHOW_NONE);
    EXPECT_EQ(placement.left, 0x11111111);

    TDPrefExplorer explorer{true, 5, 6, 7};
    EXPECT_FALSE(ReadPrefExplorer(explorer));
    EXPECT_EQ(explorer.Width, 5);
    TDPrefAutoNum autoNum;
    // Unlike the explorer record above, this one does not keep its fill when nothing is stored:
    // From and Step come back as 0.
    std::memset(&autoNum, 0x22, sizeof autoNum);
    EXPECT_FALSE(ReadPrefAutoNum(autoNum));
    EXPECT_EQ(autoNum.From[0], 0);
    EXPECT_EQ(autoNum.Step, 0);
    TDPrefDeviceSettings device;
    std::memset(&device, 0x33, sizeof device);
    EXPECT_FALSE(ReadPrefDeviceSettings("ISEL_EP_1090", device));
    EXPECT_EQ(device.SpeedXY, 0x33333333); // untouched
}

TEST_F(Preferences, DefaultFontsOfMarkingsAndStripsDiffer) {
    LOGFONTA font;
    // Both start values differ from the expected defaults, so a variable that was not written
    // would be noticed.
    COLORREF color = 5;
    bool plotter = false;
    ReadPrefDefFont(font, color, plotter);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 1);
    EXPECT_EQ(font.lfPitchAndFamily, 0x32);
    EXPECT_STREQ(font.lfFaceName, "markaFont");
    // A bitwise OR is 0 only if each operand is 0, so one check covers several fields.
    EXPECT_EQ(font.lfWidth | font.lfEscapement | font.lfOrientation, 0);
    EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut | font.lfQuality, 0);
    EXPECT_EQ(color, 0u);
    EXPECT_TRUE(plotter);
    ReadPrefDefFontStrip(font, color, plotter);
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(font.lfPitchAndFamily, 0x02);
    EXPECT_STREQ(font.lfFaceName, "markaFont");
    EXPECT_FALSE(plotter);

    // Round trip, byte for byte.
    LOGFONTA written = font;
    written.lfHeight = -20;
    written.lfWeight = 700;
    written.lfItalic = 1;
    // The shorter name leaves "ont" of "markaFont" behind its terminator. The comparison below
    // covers these bytes too, so the font must be stored as a whole block and not as separate
    // values.
    std::strcpy(written.lfFaceName, "Arial");
    WritePrefDefFont(written, RGB(1, 2, 3), false);
    ReadPrefDefFont(font, color, plotter);
    EXPECT_EQ(std::memcmp(&font, &written, sizeof font), 0);
    EXPECT_EQ(color, RGB(1, 2, 3));
    EXPECT_FALSE(plotter);
    std::vector<uint8_t> stored;
    EXPECT_EQ(platform::RegReadBytes(Key("Options").get(), "DefFont", stored), ERROR_SUCCESS);
    // Five numbers of 4 bytes, eight single bytes and a name field of 32 make 60.
    EXPECT_EQ(stored.size(), 60u);
}

TEST_F(Preferences, AnOverlongFontIsARegistryErrorThatStopsTheRead) {
    // One byte more than the 60 of a LOGFONTA.
    std::vector<uint8_t> tooLong(61, 0x41);
    RegWriteBinary(Key("Options").get(), "DefFont", tooLong.data(), 61);
    COLORREF red = RGB(255, 0, 0);
    RegWriteBinary(key->get(), "DefFontColor", &red, 4);
    RegWriteDword(key->get(), "DefFontPlotter", 0);
    LOGFONTA font;
    COLORREF color = 7;
    bool plotter = false;
    // Red and 0 are stored correctly, yet color goes from 7 to 0 and plotter from false to true:
    // the defaults are set first, and the font that fails ends the read before the other two.
    ReadPrefDefFont(font, color, plotter);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(color, 0u); // not read
    EXPECT_TRUE(plotter); // not read

    // A shorter value is read over the default; a flag of another type stops the read.
    RegWriteBinary(key->get(), "DefFont", "\xf0\xff\xff\xff", 4);
    // Font and color come before this flag in the read, so both are taken over and plotter alone
    // stays at its default.
    RegWriteTextA(key->get(), "DefFontPlotter", "0");
    ReadPrefDefFont(font, color, plotter);
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(color, red);
    EXPECT_TRUE(plotter);
}

TEST_F(Preferences, AnEmptyBinaryValueIsReadAsNoBytes) {
    // A value of length 0 exists but has nothing to copy. It must not count as an error, or the
    // flag stored after it would not be reached.
    RegWriteBinary(Key("Options").get(), "DefFont", nullptr, 0);
    RegWriteBinary(key->get(), "DefFontColor", nullptr, 0);
    RegWriteDword(key->get(), "DefFontPlotter", 0);
    // Comes after the writes to "Options", because opening this subkey replaces the one held in
    // key.
    RegWriteBinary(Key("Windows").get(), "MainWindow", nullptr, 0);
    LOGFONTA font;
    COLORREF color = 7;
    // The default is true as well, so a false afterwards can only come from the stored 0.
    bool plotter = true;
    ReadPrefDefFont(font, color, plotter);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_STREQ(font.lfFaceName, "markaFont");
    EXPECT_EQ(color, 0u);
    EXPECT_FALSE(plotter); // the read went on past the empty values
    TDPrefWindowPlacement placement{};
    ReadPrefMainWindow(placement);
    EXPECT_EQ(placement.showState, PREF_SHOW_NONE);
}

TEST_F(Preferences, AFaceNameThatFillsItsFieldIsTerminated) {
    LOGFONTA stored{};
    stored.lfHeight = -30;
    // Fills all 32 bytes of the name and leaves no room for a terminator.
    std::memset(stored.lfFaceName, 'F', sizeof stored.lfFaceName);
    static_assert(sizeof stored == 60);
    RegWriteBinary(Key("Options").get(), "DefFontStrip", &stored, sizeof stored);
    LOGFONTA font;
    COLORREF color = 0;
    bool plotter = false;
    ReadPrefDefFontStrip(font, color, plotter);
    EXPECT_EQ(font.lfHeight, -30);
    // The last byte is given up for the terminator, which leaves 31 letters.
    EXPECT_EQ(std::string(font.lfFaceName), std::string(sizeof font.lfFaceName - 1, 'F'));
}

TEST_F(Preferences, EachWriteFunctionSavesTheSettingsFileOnce) {
    // Held by a pointer so that the counting can end before the values are read back.
    auto saves = std::make_unique<CountedSaves>();
    // Several of these functions store a whole group of values. The group must reach the file in
    // one save, not in one save per value.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"AutoNum", [] { WritePrefAutoNum(TDPrefAutoNum{}); }},
        {"DefFont", [] { WritePrefDefFont(LOGFONTA{}, RGB(1, 2, 3), true); }},
        {"ContinuousStrip", [] { WritePrefContinuousStrip(TDPrefContinuousStrip{}); }},
        {"DeviceSettings", [] { WritePrefDeviceSettings("ISEL_EP_1090", TDPrefDeviceSettings{}); }},
        {"Language", [] { WritePrefLanguage(1031); }},
    };
    for (const auto& [name, write] : writes) {
        // Each count starts at zero, so it belongs to one function alone.
        saves->Reset();
        write();
        EXPECT_EQ(saves->count(), 1) << name;
    }
    saves.reset();
    TDPrefAutoNum record;
    std::memset(&record, 0x55, sizeof record);
    // A record of zeros is still a complete one: the read succeeds, where it fails on an empty
    // store, and the 0 in Step replaces the 0x55 fill.
    EXPECT_TRUE(ReadPrefAutoNum(record));
    EXPECT_EQ(record.Step, 0);
    EXPECT_EQ(ReadPrefLanguage(), 1031);
}

TEST_F(Preferences, ValuesOfAnotherTypeKeepTheDefault) {
    // Neither digits as text nor four bytes of binary data are converted, although both could be
    // read as a number.
    RegWriteTextA(Key("Options").get(), "Metric", "2");
    RegWriteBinary(key->get(), "Correction", "\x01\x00\x00\x00", 4);
    // 0xfffffc18 is 4294966296, which is 1000 short of 2 to the power of 32.
    RegWriteDword(key->get(), "Distance", 0xfffffc18); // signed: -1000
    EXPECT_EQ(ReadPrefMetric(), -1);
    EXPECT_EQ(ReadPrefCorrection(), 1000);
    EXPECT_EQ(ReadPrefDistance(), -1000);
    RegWriteDword(Key("Dialogs\\PrinterOptions").get(), "MirrorX", 7); // any non-zero is true
    EXPECT_TRUE(ReadPrefPrintMirrorX());
    RegWriteDword(Key("Path").get(), "WorkDir", 1);
    EXPECT_EQ(ReadPrefWorkDir(), "");

    TDPrefWindowPlacement placement{};
    // The record has 20 bytes. If any of the 21 were copied, left would become 0x01010101 instead
    // of staying 0.
    std::vector<uint8_t> overlong(21, 1);
    RegWriteBinary(Key("Windows").get(), "MainWindow", overlong.data(), 21);
    ReadPrefMainWindow(placement);
    EXPECT_EQ(placement.showState, PREF_SHOW_NONE);
    EXPECT_EQ(placement.left, 0);
}

TEST_F(Preferences, SingleValuesRoundTrip) {
    // The empty braces zero the member between showState and left, which takes part in the byte
    // comparisons below.
    TDPrefWindowPlacement placement{PREF_SHOW_NORMAL, {}, 10, -20, 800, 600};
    WritePrefMainWindow(placement);
    TDPrefWindowPlacement read{};
    ReadPrefMainWindow(read);
    EXPECT_EQ(std::memcmp(&read, &placement, 20), 0);
    std::vector<uint8_t> bytes;
    platform::RegReadBytes(Key("Windows").get(), "MainWindow", bytes);
    // Little-endian fields of 4 bytes: -20 is 0xffffffec, 800 is 0x320 and 600 is 0x258. Settings
    // already stored depend on this layout, so a change to the struct must keep it.
    const std::vector<uint8_t> expected = {1,    0,    0,    0,    10, 0, 0,    0, 0xec, 0xff,
                                           0xff, 0xff, 0x20, 0x03, 0,  0, 0x58, 2, 0,    0};
    EXPECT_EQ(bytes, expected);

    // Each value differs from what an empty store gives, so a write that got lost would show.
    WritePrefMetric(2);
    WritePrefLanguage(1000);
    WritePrefDistance(-5);
    WritePrefCorrection(990);
    WritePrefDeviceCorrection(1010);
    WritePrefVectorFontLineWidth(350);
    WritePrefPrintDrawBorder(true);
    WritePrefPrintEmulateTrueType(true);
    WritePrefWorkDir("/home/u/Arbeitsbereich \xc3\xa4");
    WritePrefSysTemplateDir("/sys");
    WritePrefUsrTemplateDir("/usr lib");
    WritePrefImportFileName("/data/in.csv");
    WritePrefWarnProps(true);
    platform::SetRegistryFolders(user.path(), machine.path()); // read back from the file
    EXPECT_EQ(ReadPrefMetric(), 2);
    EXPECT_EQ(ReadPrefLanguage(), 1000);
    EXPECT_EQ(ReadStartupLanguage(), 1000);
    EXPECT_EQ(ReadPrefDistance(), -5);
    EXPECT_EQ(ReadPrefCorrection(), 990);
    EXPECT_EQ(ReadPrefDeviceCorrection(), 1010);
    EXPECT_EQ(ReadPrefVectorFontLineWidth(), 350);
    EXPECT_TRUE(ReadPrefPrintDrawBorder());
    EXPECT_FALSE(ReadPrefPrintSelectedOnly());
    EXPECT_TRUE(ReadPrefPrintEmulateTrueType());
    EXPECT_EQ(ReadPrefWorkDir(), "/home/u/Arbeitsbereich \xc3\xa4");
    EXPECT_EQ(ReadPrefSysTemplateDir(), "/sys");
    EXPECT_EQ(ReadPrefUsrTemplateDir(), "/usr lib");
    EXPECT_EQ(ReadPrefImportFileName(), "/data/in.csv");
    bool warn = false;
    EXPECT_TRUE(ReadPrefWarnProps(warn));
    EXPECT_TRUE(warn);
}

// A new installation starts with the settings the program ships below the user's and the
// machine's own: contents are printed, and nothing else is set. The user's choice stands over it.
TEST_F(Preferences, ANewInstallationPrintsContentsUntilTheUserChoosesOtherwise) {
    // The empty store without shipped settings answers false here, so this true comes from them.
    EXPECT_TRUE(ReadPrefPrintDrawContent());
    EXPECT_FALSE(ReadPrefPrintDrawBorder());
    EXPECT_FALSE(ReadPrefPrintSelectedOnly());
    EXPECT_FALSE(ReadPrefPrintMirrorX());
    EXPECT_FALSE(ReadPrefPrintEmulateTrueType());
    // The false has to be stored as a value. If it were left out as being the default, the shipped
    // true would show through again.
    WritePrefPrintDrawContent(false);
    EXPECT_FALSE(ReadPrefPrintDrawContent());
}

TEST_F(Preferences, TheLanguageFallsBackToTheMachine) {
    std::filesystem::create_directories(machine.path() + "/ptl");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the first read. The dword is hexadecimal: 3e8 is 1000.
    std::ofstream(platform::MachineRegistryFile())
        << "[" << PREF_PROGRAM_KEY << "\\Options]\n\"Language\"=dword:000003e8\n";
    // The user's function does not look at the machine's value; ReadStartupLanguage joins the two,
    // with the user's first.
    EXPECT_EQ(ReadPrefLanguage(), 0);
    EXPECT_EQ(ReadPrefLanguageMachine(), 1000);
    EXPECT_EQ(ReadStartupLanguage(), 1000);
    WritePrefLanguage(3000);
    EXPECT_EQ(ReadStartupLanguage(), 3000);
    // Writing the language changes the user's store and leaves the machine's value alone.
    EXPECT_EQ(ReadPrefLanguageMachine(), 1000);
}

TEST_F(Preferences, GroupRecordsRoundTrip) {
    TDPrefAutoNum autoNum{};
    std::u16string from = u"A\u00e41";
    // copy() adds no terminator. The text ends properly because the record was zeroed before.
    from.copy(autoNum.From, from.size());
    std::u16string(u"Z9").copy(autoNum.To, 2);
    std::u16string(u"pre-").copy(autoNum.Prefix, 4);
    std::u16string(u"-suf").copy(autoNum.Suffix, 4);
    autoNum.Step = -2;
    autoNum.Type = 3;
    autoNum.EntryRepeat = 4;
    autoNum.CountRepeat = 5;
    autoNum.AppendText = true;
    autoNum.AppendPage = true;
    WritePrefAutoNum(autoNum);
    TDPrefAutoNum readNum;
    std::memset(&readNum, 0, sizeof readNum);
    EXPECT_TRUE(ReadPrefAutoNum(readNum));
    EXPECT_EQ(std::memcmp(&readNum, &autoNum, sizeof autoNum), 0);

    TDPrefDeviceSettings device{};
    std::strcpy(device.Port, "/dev/ttyUSB0 \x80");
    device.SpeedXY = 1;
    device.SpeedZ = 2;
    device.UpZ = -3;
    device.DownZ = 4;
    device.ZeroZ = 5;
    device.MirrorY = 1;
    device.Pitch = 7;
    WritePrefDeviceSettings("ISEL_CPM_2018", device);
    TDPrefDeviceSettings readDevice{};
    EXPECT_TRUE(ReadPrefDeviceSettings("ISEL_CPM_2018", readDevice));
    EXPECT_EQ(std::memcmp(&readDevice, &device, sizeof device), 0);
    // readDevice still holds the other model's values, so the result is what tells that this model
    // has none.
    EXPECT_FALSE(ReadPrefDeviceSettings("ISEL_EP_1090", readDevice)); // one key per model
    std::u16string port;
    platform::RegReadText(Key("Devices\\ISEL_CPM_2018").get(), "Port", port);
    EXPECT_EQ(port, u"/dev/ttyUSB0 \u20ac"); // stored as the text, read back as Windows-1252

    TDPrefQp770 qp{};
    qp.xOffset = -100;
    qp.yOffset = 200;
    std::strcpy(qp.Pitch, "0.5");
    std::strcpy(qp.ZSpeed, "12");
    std::strcpy(qp.XYSpeed, "30");
    WritePrefQp770(qp);
    TDPrefQp770 readQp{};
    EXPECT_TRUE(ReadPrefQp770(readQp));
    EXPECT_EQ(std::memcmp(&readQp, &qp, sizeof qp), 0);

    // Each field gets a number of its own, so two fields that shared one stored value by mistake
    // would fail the comparison.
    TDPrefMultiElem multi{1, 2, 3, 4, 5, 6, 7, 8};
    WritePrefMultiElem(multi);
    TDPrefMultiElem readMulti{};
    EXPECT_TRUE(ReadPrefMultiElem(readMulti));
    EXPECT_EQ(std::memcmp(&readMulti, &multi, sizeof multi), 0);

    TDPrefLabelStrip label{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    WritePrefLabelStrip(label);
    TDPrefLabelStrip readLabel{};
    EXPECT_TRUE(ReadPrefLabelStrip(readLabel));
    EXPECT_EQ(std::memcmp(&readLabel, &label, sizeof label), 0);

    TDPrefExplorer explorer{true, 250, 300, 200};
    WritePrefExplorer(explorer);
    TDPrefExplorer readExplorer{};
    EXPECT_TRUE(ReadPrefExplorer(readExplorer));
    EXPECT_TRUE(readExplorer.Visible);
    EXPECT_EQ(readExplorer.Width, 250);
    EXPECT_EQ(readExplorer.Split2, 200);
}

TEST_F(Preferences, DuplicateBlockSharesTheAddModeOfNewStripBlocks) {
    TDPrefContinuousStrip strip{6000, 100, true, 10, 5200, 2, 1, 2, 3, 1, 4};
    WritePrefContinuousStrip(strip);
    // The second member turns up below as nAddMode of the strip record. Both records keep it in
    // the same stored value, so the later write decides it for both.
    TDPrefDuplicateBlock duplicate{3, 2};
    WritePrefDuplicateBlock(duplicate);
    TDPrefContinuousStrip read{};
    EXPECT_TRUE(ReadPrefContinuousStrip(read));
    // The other strip values must come through the second write unchanged.
    EXPECT_EQ(read.nStripWidth, 6000);
    EXPECT_TRUE(read.bIgnoreTrailing);
    EXPECT_EQ(read.nCellCount3, 3);
    EXPECT_EQ(read.sSeries, 4);
    EXPECT_EQ(read.nAddMode, 2);
    TDPrefDuplicateBlock readDuplicate{};
    EXPECT_TRUE(ReadPrefDuplicateBlock(readDuplicate));
    EXPECT_EQ(readDuplicate.nCount, 3);
}

TEST_F(Preferences, AGroupReadStopsAtTheFirstMissingValue) {
    RegWriteTextW(Key("Dialogs\\AutoNum").get(), "From", u"1");
    // The field holds 63 characters and a terminator; a longer text is shortened and does not end
    // the read.
    RegWriteTextW(key->get(), "To", std::u16string(100, u'9').c_str()); // cut to 63
    RegWriteDword(key->get(), "Type", 2);
    RegWriteDword(key->get(), "EntryRepeat", 9);
    TDPrefAutoNum record;
    std::memset(&record, 0, sizeof record);
    // Marks the field as not reached: 9 is stored for it, but the read ends earlier. The surviving
    // -1 also shows that the record is not cleared first when the key exists.
    record.EntryRepeat = -1;
    EXPECT_FALSE(ReadPrefAutoNum(record));
    EXPECT_EQ(std::u16string(record.From), u"1");
    EXPECT_EQ(std::u16string(record.To), std::u16string(63, u'9'));
    EXPECT_EQ(record.Type, 2);
    EXPECT_EQ(record.EntryRepeat, -1); // after the missing "Step"

    // Missing texts read as empty and do not stop the read.
    RegWriteDword(Key("Dialogs\\QP770").get(), "xOffset", 11);
    RegWriteDword(key->get(), "yOffset", 12);
    TDPrefQp770 qp;
    // The fill contains no terminator, so an empty Pitch proves that a missing text is written as
    // an empty one.
    std::memset(&qp, 'x', sizeof qp);
    EXPECT_TRUE(ReadPrefQp770(qp));
    EXPECT_STREQ(qp.Pitch, "");
    EXPECT_EQ(qp.yOffset, 12);
    // Narrow texts are cut to 259 characters.
    RegWriteTextA(key->get(), "ZSpeed", std::string(400, 'z').c_str());
    EXPECT_TRUE(ReadPrefQp770(qp));
    EXPECT_EQ(std::string(qp.ZSpeed), std::string(259, 'z'));
}

TEST_F(Preferences, TheImportKeyIsHandedOutOpen) {
    // The caller owns this handle and gives it back with ClosePrefKey.
    HKEY import = OpenPrefImportKey();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(RegWriteTextA(import, "FilterValue", "kept by the filter"), ERROR_SUCCESS);
    // The write reaches the same key while another handle to it is open; neither may lose the
    // other's value.
    WritePrefImportFileName("/data/table.xlsx"); // while the filter's key is open
    ClosePrefKey(import);
    EXPECT_EQ(ReadPrefImportFileName(), "/data/table.xlsx");
    std::u16string text;
    // Read through a new handle after the first was closed, so the value must be in the store
    // itself.
    EXPECT_EQ(platform::RegReadText(Key("Import").get(), "FilterValue", text), ERROR_SUCCESS);
    EXPECT_EQ(text, u"kept by the filter");
}

} // namespace
