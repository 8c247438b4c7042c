#pragma once

// Fixed-size types and records of the Windows interfaces that documents, preferences and
// plug-in records carry. Defined here from their documented layouts; sizes are checked.

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t; // Windows long is 32-bit
using BOOL = int32_t;
using UINT = uint32_t;
using COLORREF = uint32_t; // 0x00bbggrr: red in the low byte

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xff);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xff);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xff);
}

constexpr int LF_FACESIZE = 32;

#pragma pack(push, 4)
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE]; // code page 1252, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes in files and preferences");

struct POINT {
    LONG x;
    LONG y;
};
static_assert(sizeof(POINT) == 8);

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
static_assert(sizeof(RECT) == 16);

struct SIZE {
    LONG cx;
    LONG cy;
};
static_assert(sizeof(SIZE) == 8);

// A calendar time as Windows keeps it; all fields zero means no time.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is 16 bytes in files");

constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
