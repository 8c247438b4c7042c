#pragma once

// The program's remembered settings in the current user's settings store, below the program
// key. This is the only code that knows key paths, value names, types and defaults. Nothing is
// cached: every call opens its key, reads or writes, and closes it.
//
// Reads: a missing key leaves the defaults (group reads then answer false). A missing integer
// or flag, a value of another type, or a binary value longer than its space stops the read at
// that value; what was read before stays, the rest keeps its default. A missing text reads as
// empty text, a missing binary value leaves its default. Writes create missing keys, write the
// values in order and stop quietly at the first value the store refuses; the values of one
// write function reach the settings file together, in one write.

#include "platform/settings/registry_types.h"
#include "platform/types/win_types.h"

#include <cstdint>
#include <string>

inline constexpr const char* PREF_PROGRAM_KEY = "Software\\Kelvarin Zuzevevuz\\Orvandel\\4.0";

// The main window's placement, stored as "Windows\MainWindow" (20 bytes, little-endian).
constexpr uint8_t PREF_SHOW_NORMAL = 1; // the four fields are valid
constexpr uint8_t PREF_SHOW_MAXIMIZED = 3;
constexpr uint8_t PREF_SHOW_NONE = 255; // the four fields are not valid
struct TDPrefWindowPlacement {
    uint8_t showState;
    uint8_t unused[3];
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(TDPrefWindowPlacement) == 20);

void WritePrefMainWindow(const TDPrefWindowPlacement& placement);
// Sets the show state to 255 first, then reads at most 20 bytes over the record.
void ReadPrefMainWindow(TDPrefWindowPlacement& placement);

// "Options\Language": 0 when absent; the machine's value is read only, from the same path.
void WritePrefLanguage(int languageId);
int ReadPrefLanguage();
int ReadPrefLanguageMachine();
// The language at start-up: the user's, else the machine's, else 2000 (English).
uint16_t ReadStartupLanguage();

// "Options\Metric": 1 millimetre, 2 inch; -1 when absent.
void WritePrefMetric(int unit);
int ReadPrefMetric();

// The face of the program's built-in vector font: with the plotter flag, a text in it is drawn
// as strokes on the screen, the printers, the engravers and the label printer. The default text
// attributes use it.
inline constexpr const char* kVectorFontFace = "markaFont";

// Default text attributes of markings ("DefFont", "DefFontColor", "DefFontPlotter") and of
// strips ("DefFontStrip..."). The reads fill the defaults first, then read the three values.
void ReadPrefDefFont(LOGFONTA& font, COLORREF& color, bool& plotter);
void WritePrefDefFont(const LOGFONTA& font, COLORREF color, bool plotter);
void ReadPrefDefFontStrip(LOGFONTA& font, COLORREF& color, bool& plotter);
void WritePrefDefFontStrip(const LOGFONTA& font, COLORREF color, bool plotter);

// The strip page of the options dialog; each read answers the value or its default.
int ReadPrefDistance();            // 0
int ReadPrefCorrection();          // 1000
int ReadPrefDeviceCorrection();    // 1000
int ReadPrefVectorFontLineWidth(); // 200
void WritePrefDistance(int value);
void WritePrefCorrection(int value);
void WritePrefDeviceCorrection(int value);
void WritePrefVectorFontLineWidth(int value);

// "Dialogs\PrinterOptions", each flag on its own; false when absent.
bool ReadPrefPrintSelectedOnly();
bool ReadPrefPrintDrawBorder();
bool ReadPrefPrintDrawContent();
bool ReadPrefPrintMirrorX();
bool ReadPrefPrintEmulateTrueType();
void WritePrefPrintSelectedOnly(bool value);
void WritePrefPrintDrawBorder(bool value);
void WritePrefPrintDrawContent(bool value);
void WritePrefPrintMirrorX(bool value);
void WritePrefPrintEmulateTrueType(bool value);

// Folders and the last imported file (file-system paths, UTF-8); empty when absent.
std::string ReadPrefWorkDir();
std::string ReadPrefSysTemplateDir();
std::string ReadPrefUsrTemplateDir();
std::string ReadPrefImportFileName();
void WritePrefWorkDir(const std::string& path);
void WritePrefSysTemplateDir(const std::string& path);
void WritePrefUsrTemplateDir(const std::string& path);
void WritePrefImportFileName(const std::string& path);

// "MiscPrefs\WarnProps": the read stores the flag and answers true when it was read.
bool ReadPrefWarnProps(bool& flag);
void WritePrefWarnProps(bool flag);

// Group records. Group reads answer true when every value was read.
struct TDPrefAutoNum {
    char16_t From[64];
    char16_t To[64];
    int32_t Step;
    char16_t Prefix[64];
    char16_t Suffix[64];
    int32_t Type;
    int32_t EntryRepeat;
    int32_t CountRepeat;
    bool AppendText;
    bool LeadingZeros;
    bool AppendPage;
};
// A missing key zero-fills the whole record.
bool ReadPrefAutoNum(TDPrefAutoNum& record);
void WritePrefAutoNum(const TDPrefAutoNum& record);

struct TDPrefDeviceSettings {
    char Port[260];
    int32_t SpeedXY;
    int32_t SpeedZ;
    int32_t UpZ;
    int32_t DownZ;
    int32_t ZeroZ;
    int32_t MirrorY; // 0 or 1
    int32_t Pitch;
};
// One key a machine model: "Devices\<driver name>". A missing key leaves the record untouched.
bool ReadPrefDeviceSettings(const char* driverName, TDPrefDeviceSettings& record);
void WritePrefDeviceSettings(const char* driverName, const TDPrefDeviceSettings& record);

struct TDPrefQp770 {
    int32_t xOffset;
    int32_t yOffset;
    char Pitch[260];
    char ZSpeed[260];
    char XYSpeed[260];
};
bool ReadPrefQp770(TDPrefQp770& record);
void WritePrefQp770(const TDPrefQp770& record);

struct TDPrefMultiElem {
    int32_t XPos, YPos, Width, Height, XGap, YGap, XCount, YCount;
};
bool ReadPrefMultiElem(TDPrefMultiElem& record);
void WritePrefMultiElem(const TDPrefMultiElem& record);

struct TDPrefLabelStrip {
    int32_t nRowTopOffset, nRowMiddleOffset, nRowBottomOffset;
    int32_t nCellLeftOffset, nCellMiddleOffset, nCellRightOffset;
    int32_t nCellsPerRow, nRowsPerBlock, nCellWidth, nRowHeight;
};
bool ReadPrefLabelStrip(TDPrefLabelStrip& record);
void WritePrefLabelStrip(const TDPrefLabelStrip& record);

struct TDPrefContinuousStrip {
    int32_t nStripWidth;
    int32_t nTrailing;
    bool bIgnoreTrailing;
    int32_t nTerminals, nTerminalWidth, nLines;
    int32_t nCellCount1, nCellCount2, nCellCount3;
    int32_t nAddMode, sSeries;
};
bool ReadPrefContinuousStrip(TDPrefContinuousStrip& record);
void WritePrefContinuousStrip(const TDPrefContinuousStrip& record);

// Shares "nAddMode" with the strip block record.
struct TDPrefDuplicateBlock {
    int32_t nCount, nAddMode;
};
bool ReadPrefDuplicateBlock(TDPrefDuplicateBlock& record);
void WritePrefDuplicateBlock(const TDPrefDuplicateBlock& record);

struct TDPrefExplorer {
    bool Visible;
    int32_t Width, Split1, Split2;
};
bool ReadPrefExplorer(TDPrefExplorer& record);
void WritePrefExplorer(const TDPrefExplorer& record);

// The size the user last gave the file dialog.
struct TDPrefFileDialog {
    int32_t Width, Height;
};
bool ReadPrefFileDialog(TDPrefFileDialog& record);
void WritePrefFileDialog(const TDPrefFileDialog& record);

// The "Import" key for the import filters, opened for all access and created when missing;
// null on failure. Close it with ClosePrefKey.
HKEY OpenPrefImportKey();
void ClosePrefKey(HKEY key);
