/*
 * Loads and stores the program's preferences as named values in keys below PREF_PROGRAM_KEY. Each
 * function makes a short-lived PrefReader or PrefWriter for one key and chains calls on it; the
 * first failure clears ok_, and the rest of the chain then does nothing. A number or flag that
 * cannot be read leaves its target as it was, which is how the single-value functions get their
 * defaults. Each group record has one template listing its values, run with the reader or the
 * writer, so both directions use the same names and order. Failed writes are not reported to the
 * caller.
 */
#include "foundation/program/preferences.h"

#include "platform/settings/registry.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "binary preference records are stored in memory order, which must be little-endian");

namespace {

std::string KeyPath(const char* subKey) {
    return std::string(PREF_PROGRAM_KEY) + "\\" + subKey;
}

// Reads the values of one key in order; the first registry error ends the reading.
class PrefReader {
public:
    // opened_ keeps the result of the opening, while ok_ starts from it and may drop later.
    // ReadPrefAutoNum needs both, to tell a key that cannot be opened from a value that cannot be
    // read.
    PrefReader(HKEY root, const std::string& path) {
        opened_ = RegOpenKey(root, path.c_str(), KEY_READ, key_.out()) == ERROR_SUCCESS;
        ok_ = opened_;
    }
    bool Opened() const { return opened_; }
    bool Ok() const { return ok_; }

    // Any result but success ends the chain, with no exception for a missing value as in Text and
    // Binary. The stored bits are taken as signed, so 0xFFFFFFFF reads as -1, the reverse of
    // PrefWriter::Int.
    PrefReader& Int(const char* name, int32_t& value) {
        DWORD stored = 0;
        if (ok_ && Check(RegReadDword(key_.get(), name, &stored)))
            value = int32_t(stored);
        return *this;
    }
    PrefReader& Flag(const char* name, bool& value) {
        DWORD stored = 0;
        if (ok_ && Check(RegReadDword(key_.get(), name, &stored)))
            value = stored != 0;
        return *this;
    }
    // A missing text is empty text, not an error.
    PrefReader& Text(const char* name, std::u16string& value) {
        if (!ok_)
            return *this;
        LONG result = platform::RegReadText(key_.get(), name, value);
        if (result == ERROR_FILE_NOT_FOUND)
            value.clear();
        else
            Check(result);
        return *this;
    }
    // units counts char16_t, not bytes, and must be at least 1: a field of 64 takes 63 units and
    // the terminator. A missing value empties the field, while any other error leaves it as it
    // was, which is why ok_ is tested after Text.
    PrefReader& WideField(const char* name, char16_t* field, size_t units) {
        std::u16string text;
        Text(name, text);
        if (ok_) {
            size_t n = std::min(text.size(), units - 1);
            std::memcpy(field, text.data(), n * sizeof(char16_t));
            field[n] = 0;
        }
        return *this;
    }
    // The cut comes after the conversion, because the ANSI text can have another length than the
    // wide one. bytes includes the terminator and must be at least 1.
    PrefReader& NarrowField(const char* name, char* field, size_t bytes) {
        std::u16string text;
        Text(name, text);
        if (ok_) {
            std::string ansi = platform::WideToAnsi(text);
            size_t n = std::min(ansi.size(), bytes - 1);
            std::memcpy(field, ansi.data(), n);
            field[n] = 0;
        }
        return *this;
    }
    // A missing binary value leaves the default; a longer one than the space is an error.
    PrefReader& Binary(const char* name, void* data, size_t size) {
        if (!ok_)
            return *this;
        std::vector<uint8_t> stored;
        LONG result = platform::RegReadBytes(key_.get(), name, stored);
        if (result == ERROR_FILE_NOT_FOUND)
            return *this;
        // A value that is too long fails before anything is copied. A shorter one replaces only
        // the leading bytes: 20 stored bytes for a 60-byte record leave the last 40 at their
        // defaults. Empty data is skipped, as its pointer may be null.
        if (Check(result) && Check(stored.size() <= size ? ERROR_SUCCESS : ERROR_MORE_DATA) &&
            !stored.empty())
            std::memcpy(data, stored.data(), stored.size());
        return *this;
    }

private:
    // ok_ is only ever cleared here, never set again, so the first error holds for the rest of the
    // reader's life.
    bool Check(LONG result) {
        if (result != ERROR_SUCCESS)
            ok_ = false;
        return ok_;
    }

    platform::RegistryKey key_;
    bool opened_ = false;
    bool ok_ = false;
};

// Writes the values of one key in order; nothing when the key cannot be opened, and nothing
// more after the first value the store refuses. The values go to the settings file together,
// in one write when the writer ends.
class PrefWriter {
public:
    // The argument's type decides the meaning: a char pointer names a key below the program's key,
    // a std::string is the full path, as DevicePath returns it. Passing KeyPath(...).c_str() would
    // put the prefix in twice.
    explicit PrefWriter(const char* subKey) {
        ok_ = RegCreateKey(HKEY_CURRENT_USER, KeyPath(subKey).c_str(), key_.out()) == ERROR_SUCCESS;
    }
    explicit PrefWriter(const std::string& path) {
        ok_ = RegCreateKey(HKEY_CURRENT_USER, path.c_str(), key_.out()) == ERROR_SUCCESS;
    }

    PrefWriter& Int(const char* name, int32_t value) {
        if (ok_)
            ok_ = RegWriteDword(key_.get(), name, DWORD(value)) == ERROR_SUCCESS;
        return *this;
    }
    PrefWriter& Flag(const char* name, bool value) { return Int(name, value ? 1 : 0); }
    PrefWriter& Text(const char* name, std::u16string_view text) {
        // The copy supplies the terminator that a string_view need not have. Only a pointer is
        // passed on, so a zero inside the text ends the stored value there.
        std::u16string terminated(text);
        if (ok_)
            ok_ = RegWriteTextW(key_.get(), name, terminated.c_str()) == ERROR_SUCCESS;
        return *this;
    }
    // Record fields are read only up to their size, terminated or not.
    PrefWriter& WideField(const char* name, const char16_t* field, size_t units) {
        size_t n = 0;
        while (n < units && field[n])
            ++n;
        return Text(name, std::u16string_view(field, n));
    }
    PrefWriter& NarrowField(const char* name, const char* field, size_t bytes) {
        return Text(name, platform::AnsiToWide(std::string_view(field, strnlen(field, bytes))));
    }
    PrefWriter& Binary(const char* name, const void* data, size_t size) {
        if (ok_)
            ok_ = RegWriteBinary(key_.get(), name, data, DWORD(size)) == ERROR_SUCCESS;
        return *this;
    }

private:
    // Must stay the first member: members are destroyed in reverse order, so the key closes before
    // the batch ends.
    platform::RegistryBatch batch_; // ends after the key is closed
    platform::RegistryKey key_;
    bool ok_ = false;
};

PrefReader Read(const char* subKey) {
    return PrefReader(HKEY_CURRENT_USER, KeyPath(subKey));
}

// The fallback is the answer whenever the key or the value cannot be read, and a caller cannot
// tell it from an equal stored value.
int32_t ReadInt(const char* subKey, const char* name, int32_t fallback) {
    int32_t value = fallback;
    Read(subKey).Int(name, value);
    return value;
}

bool ReadFlag(const char* subKey, const char* name) {
    bool value = false;
    Read(subKey).Flag(name, value);
    return value;
}

// Paths are UTF-8 in the program and wide text in the store; WritePath converts the other way. A
// path that is not stored comes back empty.
std::string ReadPath(const char* subKey, const char* name) {
    std::u16string text;
    Read(subKey).Text(name, text);
    return platform::WideToUtf8(text);
}

void WritePath(const char* subKey, const char* name, const std::string& path) {
    PrefWriter(subKey).Text(name, platform::Utf8ToWide(path));
}

// A negative height asks for a character height rather than a cell height, as usual in a LOGFONT.
// The face name must fit lfFaceName with its terminator, since strcpy does not check.
LOGFONTA DefaultFont(LONG height, BYTE pitchAndFamily) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    std::strcpy(font.lfFaceName, kVectorFontFace);
    return font;
}

// The defaults go in first because the chain may stop early or skip missing binaries. The prefix
// makes three value names: "DefFont" reads DefFont, DefFontColor and DefFontPlotter.
void ReadFont(const char* prefix, LOGFONTA defaults, bool plotterDefault, LOGFONTA& font,
              COLORREF& color, bool& plotter) {
    font = defaults;
    color = 0;
    plotter = plotterDefault;
    std::string name = prefix;
    Read("Options")
        .Binary(name.c_str(), &font, sizeof font)
        .Binary((name + "Color").c_str(), &color, sizeof color)
        .Flag((name + "Plotter").c_str(), plotter);
    // A stored face name may fill its whole field; the record keeps a terminator.
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
}

// The record is stored byte for byte, so the layout of LOGFONTA is part of the stored format. The
// value names must match those in ReadFont.
void WriteFont(const char* prefix, const LOGFONTA& font, COLORREF color, bool plotter) {
    std::string name = prefix;
    PrefWriter("Options")
        .Binary(name.c_str(), &font, sizeof font)
        .Binary((name + "Color").c_str(), &color, sizeof color)
        .Flag((name + "Plotter").c_str(), plotter);
}

// Returns a full path, so it must not go through Read or KeyPath again. A null driver name counts
// as an empty one. Reader and writer both take their path from here, so a long name is cut to the
// same key for both.
std::string DevicePath(const char* driverName) {
    // The path is bounded as in a 256-byte buffer.
    std::string path = KeyPath("Devices\\") + (driverName ? driverName : "");
    if (path.size() > 255)
        path.resize(255);
    return path;
}

} // namespace

void WritePrefMainWindow(const TDPrefWindowPlacement& placement) {
    PrefWriter("Windows").Binary("MainWindow", &placement, sizeof placement);
}

void ReadPrefMainWindow(TDPrefWindowPlacement& placement) {
    // Set before reading, since a missing value leaves the record alone: PREF_SHOW_NONE then tells
    // the caller that nothing was loaded. The other fields keep what the caller passed in.
    placement.showState = PREF_SHOW_NONE;
    Read("Windows").Binary("MainWindow", &placement, sizeof placement);
}

void WritePrefLanguage(int languageId) {
    PrefWriter("Options").Int("Language", languageId);
}

// 0 stands for no language chosen; ReadStartupLanguage relies on it to go on to the machine's
// setting.
int ReadPrefLanguage() {
    return ReadInt("Options", "Language", 0);
}

// Builds its reader directly because Read is bound to the current user's root.
int ReadPrefLanguageMachine() {
    int32_t value = 0;
    PrefReader(HKEY_LOCAL_MACHINE, KeyPath("Options")).Int("Language", value);
    return value;
}

// The user's choice comes first, then the machine's, then 2000 for English: user 0 and machine
// 1000 give 1000. Each value is cut to 16 bits before the test, so a stored 65536 also counts as
// not set.
uint16_t ReadStartupLanguage() {
    uint16_t language = uint16_t(ReadPrefLanguage());
    if (language == 0)
        language = uint16_t(ReadPrefLanguageMachine());
    return language == 0 ? 2000 : language;
}

void WritePrefMetric(int unit) {
    PrefWriter("Options").Int("Metric", unit);
}

// The answer is -1 when no unit can be read, which keeps that case apart from a stored 0.
int ReadPrefMetric() {
    return ReadInt("Options", "Metric", -1);
}

// With nothing stored the font has height -12, color 0 and the plotter flag set. The strip font
// below starts at -11 with the flag clear, and its longer prefix keeps the two sets of values
// apart.
void ReadPrefDefFont(LOGFONTA& font, COLORREF& color, bool& plotter) {
    ReadFont("DefFont", DefaultFont(-12, 0x32), true, font, color, plotter);
}

void WritePrefDefFont(const LOGFONTA& font, COLORREF color, bool plotter) {
    WriteFont("DefFont", font, color, plotter);
}

void ReadPrefDefFontStrip(LOGFONTA& font, COLORREF& color, bool& plotter) {
    ReadFont("DefFontStrip", DefaultFont(-11, 0x02), false, font, color, plotter);
}

void WritePrefDefFontStrip(const LOGFONTA& font, COLORREF color, bool plotter) {
    WriteFont("DefFontStrip", font, color, plotter);
}

// The fallbacks of these four (0, 1000, 1000 and 200) stand in only for a value that cannot be
// read. A stored 0 is returned as 0, so a Correction of 0 does not turn into 1000.
int ReadPrefDistance() {
    return ReadInt("Options", "Distance", 0);
}
int ReadPrefCorrection() {
    return ReadInt("Options", "Correction", 1000);
}
int ReadPrefDeviceCorrection() {
    return ReadInt("Options", "DeviceCorrection", 1000);
}
int ReadPrefVectorFontLineWidth() {
    return ReadInt("Options", "VectorFontLineWidth", 200);
}
void WritePrefDistance(int value) {
    PrefWriter("Options").Int("Distance", value);
}
void WritePrefCorrection(int value) {
    PrefWriter("Options").Int("Correction", value);
}
void WritePrefDeviceCorrection(int value) {
    PrefWriter("Options").Int("DeviceCorrection", value);
}
void WritePrefVectorFontLineWidth(int value) {
    PrefWriter("Options").Int("VectorFontLineWidth", value);
}

// The five print flags share this key. One that was never stored reads as false, DrawContent
// included, so a default of true would have to come from the caller.
constexpr const char* kPrinterOptions = "Dialogs\\PrinterOptions";
bool ReadPrefPrintSelectedOnly() {
    return ReadFlag(kPrinterOptions, "SelectedOnly");
}
bool ReadPrefPrintDrawBorder() {
    return ReadFlag(kPrinterOptions, "DrawBorder");
}
bool ReadPrefPrintDrawContent() {
    return ReadFlag(kPrinterOptions, "DrawContent");
}
bool ReadPrefPrintMirrorX() {
    return ReadFlag(kPrinterOptions, "MirrorX");
}
bool ReadPrefPrintEmulateTrueType() {
    return ReadFlag(kPrinterOptions, "EmulateTrueType");
}
void WritePrefPrintSelectedOnly(bool v) {
    PrefWriter(kPrinterOptions).Flag("SelectedOnly", v);
}
void WritePrefPrintDrawBorder(bool v) {
    PrefWriter(kPrinterOptions).Flag("DrawBorder", v);
}
void WritePrefPrintDrawContent(bool v) {
    PrefWriter(kPrinterOptions).Flag("DrawContent", v);
}
void WritePrefPrintMirrorX(bool v) {
    PrefWriter(kPrinterOptions).Flag("MirrorX", v);
}
void WritePrefPrintEmulateTrueType(bool v) {
    PrefWriter(kPrinterOptions).Flag("EmulateTrueType", v);
}

// An empty result can mean an empty stored path or none at all. Nothing here checks that a folder
// or file exists.
std::string ReadPrefWorkDir() {
    return ReadPath("Path", "WorkDir");
}
std::string ReadPrefSysTemplateDir() {
    return ReadPath("Path", "SysTemplateDir");
}
std::string ReadPrefUsrTemplateDir() {
    return ReadPath("Path", "UsrTemplateDir");
}
std::string ReadPrefImportFileName() {
    return ReadPath("Import", "FileName");
}
void WritePrefWorkDir(const std::string& path) {
    WritePath("Path", "WorkDir", path);
}
void WritePrefSysTemplateDir(const std::string& path) {
    WritePath("Path", "SysTemplateDir", path);
}
void WritePrefUsrTemplateDir(const std::string& path) {
    WritePath("Path", "UsrTemplateDir", path);
}
void WritePrefImportFileName(const std::string& path) {
    WritePath("Import", "FileName", path);
}

// Unlike ReadFlag this reports whether the value could be read, and on false the caller's flag is
// unchanged. The reader is a named variable because its state is asked after the read.
bool ReadPrefWarnProps(bool& flag) {
    PrefReader reader = Read("MiscPrefs");
    bool value = flag;
    reader.Flag("WarnProps", value);
    if (!reader.Ok())
        return false;
    flag = value;
    return true;
}

void WritePrefWarnProps(bool flag) {
    PrefWriter("MiscPrefs").Flag("WarnProps", flag);
}

namespace {

// The values of each group record in their stored order, for the reader and the writer alike
// (the writer sees a const record).
template <typename Io, typename R> void AutoNumValues(Io&& io, R& r) {
    // The 64 counts char16_t units; sizeof would give bytes, twice as many. A number or flag added
    // to such a list stops the reader on settings stored before it existed. At the end of the list
    // it costs only itself, though the read answers false until the record is written again.
    io.WideField("From", r.From, 64)
        .WideField("To", r.To, 64)
        .Int("Type", r.Type)
        .Int("Step", r.Step)
        .WideField("Prefix", r.Prefix, 64)
        .WideField("Suffix", r.Suffix, 64)
        .Int("EntryRepeat", r.EntryRepeat)
        .Int("CountRepeat", r.CountRepeat)
        .Flag("LeadingZeros", r.LeadingZeros)
        .Flag("AppendText", r.AppendText)
        .Flag("AppendPage", r.AppendPage);
}

// sizeof gives the capacity here because Port is a char array in the record; with a pointer it
// would give the pointer's size.
template <typename Io, typename R> void DeviceValues(Io&& io, R& r) {
    io.NarrowField("Port", r.Port, sizeof r.Port)
        .Int("SpeedXY", r.SpeedXY)
        .Int("SpeedZ", r.SpeedZ)
        .Int("UpZ", r.UpZ)
        .Int("DownZ", r.DownZ)
        .Int("ZeroZ", r.ZeroZ)
        .Int("MirrorY", r.MirrorY)
        .Int("Pitch", r.Pitch);
}

// Pitch is text in this record but a number in DeviceValues; the two lie under different keys, so
// the shared name does no harm.
template <typename Io, typename R> void Qp770Values(Io&& io, R& r) {
    io.NarrowField("Pitch", r.Pitch, sizeof r.Pitch)
        .NarrowField("ZSpeed", r.ZSpeed, sizeof r.ZSpeed)
        .NarrowField("XYSpeed", r.XYSpeed, sizeof r.XYSpeed)
        .Int("xOffset", r.xOffset)
        .Int("yOffset", r.yOffset);
}

// Order decides what a partial read leaves: with XCount missing, XPos to YGap are loaded, XCount
// and YCount keep the caller's values, and the read answers false.
template <typename Io, typename R> void MultiElemValues(Io&& io, R& r) {
    io.Int("XPos", r.XPos)
        .Int("YPos", r.YPos)
        .Int("Width", r.Width)
        .Int("Height", r.Height)
        .Int("XGap", r.XGap)
        .Int("YGap", r.YGap)
        .Int("XCount", r.XCount)
        .Int("YCount", r.YCount);
}

// The strings are the stored names. A field can be renamed freely, but with a changed string the
// reader no longer finds the earlier value and stops there.
template <typename Io, typename R> void LabelStripValues(Io&& io, R& r) {
    io.Int("nRowTopOffset", r.nRowTopOffset)
        .Int("nRowMiddleOffset", r.nRowMiddleOffset)
        .Int("nRowBottomOffset", r.nRowBottomOffset)
        .Int("nCellLeftOffset", r.nCellLeftOffset)
        .Int("nCellMiddleOffset", r.nCellMiddleOffset)
        .Int("nCellRightOffset", r.nCellRightOffset)
        .Int("nCellsPerRow", r.nCellsPerRow)
        .Int("nRowsPerBlock", r.nRowsPerBlock)
        .Int("nCellWidth", r.nCellWidth)
        .Int("nRowHeight", r.nRowHeight);
}

template <typename Io, typename R> void ContinuousStripValues(Io&& io, R& r) {
    io.Int("nStripWidth", r.nStripWidth)
        .Int("nTrailing", r.nTrailing)
        .Flag("bIgnoreTrailing", r.bIgnoreTrailing)
        .Int("nTerminals", r.nTerminals)
        .Int("nTerminalWidth", r.nTerminalWidth)
        .Int("nLines", r.nLines)
        .Int("nCellCount1", r.nCellCount1)
        .Int("nCellCount2", r.nCellCount2)
        .Int("nCellCount3", r.nCellCount3)
        .Int("nAddMode", r.nAddMode)
        .Int("sSeries", r.sSeries);
}

// This record is stored under the same key as the continuous strip's, and nAddMode is one value
// for both: writing either record changes what the other reads next. nCount belongs to this one
// alone.
template <typename Io, typename R> void DuplicateBlockValues(Io&& io, R& r) {
    io.Int("nCount", r.nCount).Int("nAddMode", r.nAddMode);
}

template <typename Io, typename R> void ExplorerValues(Io&& io, R& r) {
    io.Flag("Visible", r.Visible)
        .Int("Width", r.Width)
        .Int("Split1", r.Split1)
        .Int("Split2", r.Split2);
}

template <typename Io, typename R> void FileDialogValues(Io&& io, R& r) {
    io.Int("Width", r.Width).Int("Height", r.Height);
}

} // namespace

bool ReadPrefAutoNum(TDPrefAutoNum& r) {
    PrefReader reader = Read("Dialogs\\AutoNum");
    // Only this record is zeroed when its key cannot be opened. If the key opens but a value
    // fails, the fields read so far stay and the rest keep the caller's values, so false can come
    // with either kind of record.
    if (!reader.Opened()) {
        std::memset(&r, 0, sizeof r);
        return false;
    }
    AutoNumValues(reader, r);
    return reader.Ok();
}

void WritePrefAutoNum(const TDPrefAutoNum& r) {
    // The temporary writer lives to the end of the statement; its batch then puts all the values
    // into the file at once.
    AutoNumValues(PrefWriter("Dialogs\\AutoNum"), r);
}

bool ReadPrefDeviceSettings(const char* driverName, TDPrefDeviceSettings& r) {
    PrefReader reader(HKEY_CURRENT_USER, DevicePath(driverName));
    DeviceValues(reader, r);
    return reader.Ok();
}

void WritePrefDeviceSettings(const char* driverName, const TDPrefDeviceSettings& r) {
    DeviceValues(PrefWriter(DevicePath(driverName)), r);
}

// Name is pasted into three identifiers: Qp770 defines ReadPrefQp770 and WritePrefQp770 and needs
// a Qp770Values above. When the key cannot be opened the reader leaves the record untouched and
// answers false, so defaults set by the caller survive.
#define PTL_PREF_GROUP(Name, Record, SubKey)                                                       \
    bool ReadPref##Name(Record& r) {                                                               \
        PrefReader reader = Read(SubKey);                                                          \
        Name##Values(reader, r);                                                                   \
        return reader.Ok();                                                                        \
    }                                                                                              \
    void WritePref##Name(const Record& r) {                                                        \
        Name##Values(PrefWriter(SubKey), r);                                                       \
    }

PTL_PREF_GROUP(Qp770, TDPrefQp770, "Dialogs\\QP770")
PTL_PREF_GROUP(MultiElem, TDPrefMultiElem, "Dialogs\\MultiElem")
PTL_PREF_GROUP(LabelStrip, TDPrefLabelStrip, "Dialogs\\LabelStrip")
PTL_PREF_GROUP(ContinuousStrip, TDPrefContinuousStrip, "Dialogs\\ContinuousStrip")
PTL_PREF_GROUP(DuplicateBlock, TDPrefDuplicateBlock, "Dialogs\\ContinuousStrip")
PTL_PREF_GROUP(Explorer, TDPrefExplorer, "Explorer")
PTL_PREF_GROUP(FileDialog, TDPrefFileDialog, "Dialogs\\FileDialog")

#undef PTL_PREF_GROUP

HKEY OpenPrefImportKey() {
    // Creates the key if there is none. The caller owns the handle and gives it back through
    // ClosePrefKey; null means the key could not be opened. ReadPrefImportFileName uses the same
    // key.
    HKEY key = nullptr;
    if (RegCreateKey(HKEY_CURRENT_USER, KeyPath("Import").c_str(), &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Null is accepted, so the result of a failed OpenPrefImportKey can be passed on without a test.
void ClosePrefKey(HKEY key) {
    if (key)
        RegCloseKey(key);
}
