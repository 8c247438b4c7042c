// The decoder of the command language: the mnemonic of a line, its command code and its
// arguments in the forms each command reads.

#include "penwork/interpreter/interpreter.h"
#include "platform/text/ascii_case.h"
#include "platform/text/hex_digit.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace penwork {

namespace {

constexpr int kBadHeight = -5; // TH out of range: 261
constexpr int kMaxUnknownInRow = 100;
constexpr size_t kMaxLineSearch = 400;

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Rounds halves down: ceil(v - 0.5).
inline int64_t RoundArgument(double v) {
    double r = std::ceil(v - 0.5);
    if (!(r == r))
        return 0;
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483648.0)
        return -2147483648LL;
    return static_cast<int64_t>(r);
}

struct Reader {
    Interpreter& in;
    const char* p;
    const char* end;
    CommandArgs& a;
    uint32_t flags; // of the running context

    char At(size_t k = 0) const { return p + k < end ? p[k] : '\0'; }
    bool LineEnd() const { return p >= end || *p == '\r' || *p == '\0'; }
    void SkipBlanks() {
        while (At() == ' ')
            ++p;
    }
    int Real(double& v, bool& present) {
        v = 0;
        present = false;
        if (LineEnd())
            return 0;
        if (platform::IsAsciiUpper(At()))
            return kParseSyntax;
        int r = in.EvaluateNumber(p, end, v);
        if (r == kParseEmpty) {
            v = 0;
            return 0;
        }
        if (r < 0)
            return r;
        present = true;
        return 0;
    }
    int Real(double& v) {
        bool present;
        return Real(v, present);
    }
    int Integer(int64_t& v, bool& present) {
        double d;
        int r = Real(d, present);
        if (r == 0 && present)
            v = RoundArgument(d);
        return r;
    }
    int Unsigned(uint16_t& v) {
        int64_t n = 0;
        bool present;
        int r = Integer(n, present);
        if (r == 0 && present)
            v = static_cast<uint16_t>(n);
        return r;
    }
    int Signed(int16_t& v) {
        int64_t n = 0;
        bool present;
        int r = Integer(n, present);
        if (r == 0 && present)
            v = static_cast<int16_t>(n);
        return r;
    }
    int Boolean(uint16_t& v) {
        int64_t n = 0;
        bool present;
        int r = Integer(n, present);
        v = (r == 0 && present && n != 0) ? 1 : 0;
        return r;
    }
    int End() {
        SkipBlanks();
        return LineEnd() ? 0 : kParseSyntax;
    }
    int XY() {
        if (At() == 'X') {
            ++p;
            if (int r = Real(a.x, a.hasX))
                return r;
        }
        if (At() == 'Y') {
            ++p;
            if (int r = Real(a.y, a.hasY))
                return r;
        }
        return End();
    }
    // Up to maxDigits hexadecimal digits; the count read.
    int Hex(uint32_t& v, int maxDigits) {
        v = 0;
        int n = 0;
        while (n < maxDigits && platform::HexDigitValue(At()) >= 0)
            v = v * 16 + platform::HexDigitValue(At()), ++p, ++n;
        return n;
    }
    void RestOfLine() {
        a.text = p;
        const void* cr = std::memchr(p, '\r', end - p);
        const char* e = cr ? static_cast<const char*>(cr) : end;
        a.textLength = e - p;
        p = e;
    }
    // Signed digits only.
    bool Digits(int16_t& v) {
        bool negative = false;
        if (At() == '-' || At() == '+')
            negative = At() == '-', ++p;
        if (!IsDigit(At()))
            return false;
        int n = 0;
        while (IsDigit(At()))
            n = std::min(n * 10 + (At() - '0'), 99999), ++p;
        v = static_cast<int16_t>(negative ? -n : n);
        return true;
    }
};

bool Word(const char* line, const char* end, std::string_view word) {
    return size_t(end - line) >= word.size() && std::memcmp(line, word.data(), word.size()) == 0;
}

// The arguments of a two-letter mnemonic, read from after it: a parse status. The command's code
// is the row's; commands that share a form tell themselves apart by it.
using ArgumentDecoder = int (*)(Reader& r, uint16_t code);

// Forms several commands share.

int BooleanArgument(Reader& r, uint16_t) {
    int s = r.Boolean(r.a.value);
    return s ? s : r.End();
}

int UnsignedArgument(Reader& r, uint16_t) {
    int s = r.Unsigned(r.a.value);
    return s ? s : r.End();
}

int RealArgument(Reader& r, uint16_t) {
    int s = r.Real(r.a.x);
    return s ? s : r.End();
}

int XyArguments(Reader& r, uint16_t) {
    return r.XY();
}

int LineArgument(Reader& r, uint16_t) {
    r.RestOfLine();
    return 0;
}

int NoArgument(Reader& r, uint16_t) {
    return r.End();
}

// Moves and arcs.

int NewPosition(Reader& r, uint16_t) {
    if (r.At() == '0' || r.At() == '1')
        ++r.p;
    return r.XY();
}

int ArcArguments(Reader& r, uint16_t) {
    r.SkipBlanks();
    if (r.At() == 'A') {
        ++r.p;
        r.a.letter = 'A';
        int s = r.Real(r.a.x, r.a.hasX);
        return s ? s : r.End();
    }
    return r.XY();
}

int PenSpeed(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    a.value = 0;
    int s = r.Unsigned(a.value);
    if (a.value == 0)
        a.value = 2;
    if (a.value > 8)
        a.value = 8;
    return s ? s : r.End();
}

// A real argument, fallback when none is given.
int RealOr(Reader& r, double fallback) {
    bool present = false;
    int s = r.Real(r.a.x, present);
    if (!present)
        r.a.x = fallback;
    return s ? s : r.End();
}

// An unsigned argument from lo to hi; the value already in a.value stands when none is given.
int UnsignedWithin(Reader& r, uint16_t lo, uint16_t hi) {
    int s = r.Unsigned(r.a.value);
    if (s == 0)
        s = r.End();
    if (s == 0 && (r.a.value < lo || r.a.value > hi))
        s = kParseBadValue;
    return s;
}

// A factor from 0.01 to 9.99; 0 stands for 1 where zeroIsOne.
int Factor(Reader& r, bool zeroIsOne) {
    CommandArgs& a = r.a;
    int s = r.Real(a.x);
    if (s == 0 && zeroIsOne && a.x == 0)
        a.x = 1;
    if (s == 0 && (a.x < 0.01 || a.x > 9.99))
        s = kParseBadValue;
    return s ? s : r.End();
}

int Velocity(Reader& r, uint16_t) {
    return RealOr(r, 4.0);
}

// The coordinate and line-type records.

int ScaleArgument(Reader& r, uint16_t) {
    return Factor(r, true);
}

int FactorArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    int s = r.XY();
    if (!a.hasX)
        a.x = 1.0;
    if (!a.hasY)
        a.y = 1.0;
    return s;
}

int LineTypeArgument(Reader& r, uint16_t) {
    r.a.value = 1;
    int s = r.Unsigned(r.a.value);
    return s ? s : r.End();
}

int LineFactorArgument(Reader& r, uint16_t) {
    return Factor(r, false);
}

// The text record.

int TextHeightArgument(Reader& r, uint16_t) {
    int s = r.Real(r.a.x);
    if (s == 0)
        s = r.End();
    if (s == 0) {
        double angle = r.in.Coordinate().angle;
        double limit = (std::fabs(angle - 90) < 1e-9 || std::fabs(angle - 180) < 1e-9) ? 99.9 : 30;
        if (r.a.x < 0.2 || r.a.x > limit)
            s = kBadHeight;
    }
    return s;
}

int TextWidthArgument(Reader& r, uint16_t) {
    return RealOr(r, 1.0);
}

int SlantArgument(Reader& r, uint16_t) {
    r.a.value = 90;
    return UnsignedWithin(r, 45, 135);
}

int DistanceArgument(Reader& r, uint16_t) {
    int s = r.Signed(r.a.signed1);
    if (s == 0)
        s = r.End();
    if (s == 0 && (r.a.signed1 < -99 || r.a.signed1 > 99))
        s = kParseBadValue;
    return s;
}

int DigitsArgument(Reader& r, uint16_t) {
    if (!r.LineEnd() && !r.Digits(r.a.signed1))
        return kParseSyntax;
    return r.End();
}

int TabArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    a.value = 3;
    if (r.At() == '-' && r.At(1) == '-')
        a.value = 4, r.p += 2;
    else if (r.At() == '-')
        a.value = 2, ++r.p;
    else if (r.At() == '+')
        a.value = 1, ++r.p;
    bool present = false;
    int s = r.Real(a.x, present);
    if (!present)
        a.x = -1.0;
    if (s == 0 && a.x < 0 && present)
        s = kParseBadValue;
    return s ? s : r.End();
}

int ParagraphArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    int s = 0;
    char l = r.At();
    if (l == 'A' || l == 'B' || l == 'C' || l == 'S') {
        ++r.p;
        a.letter = l;
        s = r.Real(a.x);
        if (s == 0 && (l == 'A' || l == 'C') && std::fabs(a.x) < 2)
            s = kParseBadValue;
        if (s == 0 && (l == 'B' || l == 'S') && (a.x < 1 || a.x > 200))
            s = kParseBadValue;
    } else if (l == 'L' || l == 'M' || l == 'R') {
        ++r.p;
        a.letter = l;
    } else if (l == '0') {
        ++r.p;
    }
    return s ? s : r.End();
}

int TextTypeArguments(Reader& r, uint16_t) {
    if (r.LineEnd())
        return kParseSyntax;
    r.a.letter = r.At();
    ++r.p;
    if (r.a.letter == '1') {
        for (int part = 0; part < 2; ++part) {
            if (r.At() == '-')
                ++r.p;
            for (int k = 0; k < 2 && IsDigit(r.At()); ++k)
                ++r.p;
        }
    }
    return r.End();
}

int BlockNumberArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    a.value = 1;
    int s = r.Unsigned(a.value);
    if (s == 0 && r.At() == ':') {
        ++r.p;
        if (r.At() == 'X') {
            ++r.p;
            s = r.Signed(a.signed1);
        }
        if (s == 0 && r.At() == 'Y') {
            ++r.p;
            s = r.Signed(a.signed2);
        }
    }
    if (s == 0)
        s = r.End();
    if (s == 0 &&
        (a.value > 99 || a.signed1 < -99 || a.signed1 > 99 || a.signed2 < -99 || a.signed2 > 99))
        s = kParseBadValue;
    return s;
}

int CharacterPlotArgument(Reader& r, uint16_t) {
    int s = r.Boolean(r.a.value);
    if (s == 0)
        s = r.End();
    if (s != 0) { // a malformed argument makes the line a no-op
        r.RestOfLine();
        return kParseIgnore;
    }
    return 0;
}

int LineDistanceArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    char l = r.At();
    if (l != 'A' && l != 'R')
        return kParseSyntax;
    ++r.p;
    a.letter = l;
    int s = r.Real(a.x, a.hasX);
    if (s == 0 && a.hasX && l == 'A' && (a.x < -96 || a.x > 96))
        s = kParseBadValue;
    if (s == 0 && a.hasX && l == 'R' && (a.x < 0.01 || a.x > 9.99))
        s = kParseBadValue;
    return s ? s : r.End();
}

int FrameArgument(Reader& r, uint16_t) {
    char l = r.At();
    if (l == 'B' || l == 'C' || l == 'M' || l == 'R')
        r.a.letter = l, ++r.p;
    else if (l == '0')
        ++r.p;
    return r.End();
}

int FontArgument(Reader& r, uint16_t) {
    r.a.value = 1000;
    return UnsignedWithin(r, 1, UINT16_MAX);
}

// The font image's block headers and tables.

int BlockHeaderArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    uint32_t digit = 0;
    if (r.Hex(digit, 1) != 1 || r.At() != '\r')
        return kParseSyntax;
    ++r.p;
    if (!IsDigit(r.At()) || !IsDigit(r.At(1)))
        return kParseSyntax;
    a.value = static_cast<uint16_t>(digit);
    a.value2 = static_cast<uint16_t>((r.At() - '0') * 10 + (r.At(1) - '0'));
    r.p += 2;
    if (r.LineEnd() || (++r.p, r.LineEnd()))
        return kParseBadValue;
    ++r.p;
    r.RestOfLine();
    if (a.textLength != 11 || (a.value2 != 0 && a.value2 != 10))
        return kParseBadValue;
    return 0;
}

int InitialisationArgument(Reader& r, uint16_t) {
    return UnsignedWithin(r, 0, 999);
}

int TableAddresses(Reader& r, uint16_t) {
    uint32_t first = 0, second = 0;
    if (r.Hex(first, 4) != 4)
        return kParseSyntax;
    if (r.At() == ':') {
        ++r.p;
        if (r.Hex(second, 4) != 4)
            return kParseSyntax;
    }
    r.a.address = first;
    r.a.value = static_cast<uint16_t>(second);
    return r.End();
}

int OptionalTableAddress(Reader& r, uint16_t) {
    int n = r.Hex(r.a.address, 4);
    if (n != 0 && n != 4)
        return kParseSyntax;
    r.a.value = n == 4;
    return r.End();
}

int LongTableAddress(Reader& r, uint16_t code) {
    CommandArgs& a = r.a;
    int n = r.Hex(a.address, 5);
    if (n == 0)
        return kParseSyntax;
    a.value = n == 5;
    a.value2 = 100;
    int s = 0;
    if (code == kCodeIW && r.At() == ',') {
        ++r.p;
        s = r.Unsigned(a.value2);
    }
    return s ? s : r.End();
}

int SignedDigits(Reader& r, uint16_t) {
    if (!r.Digits(r.a.signed1))
        return kParseSyntax;
    return r.End();
}

int AccessArgument(Reader& r, uint16_t) {
    if (!r.Digits(r.a.signed1))
        return kParseSyntax;
    int16_t x = r.a.signed1;
    int s = r.End();
    if (s == 0 && x != 0 && x != 1 && x != 10 && x != 20 && x != 21 && x != 22)
        s = kParseBadValue;
    return s;
}

int DirectoryArguments(Reader& r, uint16_t) {
    char l = r.At();
    if (l == 'I' || l == 'T') {
        r.a.letter = l;
        ++r.p;
        return r.End();
    }
    uint32_t first = 0;
    if (r.Hex(first, 1) != 1 || r.Hex(r.a.address, 4) != 4)
        return kParseSyntax;
    r.a.value = static_cast<uint16_t>(first);
    return r.End();
}

int DirectoryEntries(Reader& r, uint16_t) {
    uint32_t n = 0;
    if (r.Hex(n, 4) != 4)
        return kParseSyntax;
    size_t skip = size_t(n) * 12 + 13;
    r.p = size_t(r.end - r.p) < skip ? r.end : r.p + skip;
    return 0;
}

int DisplayLineArguments(Reader& r, uint16_t) {
    int16_t first = 0, second = 1;
    if (!r.Digits(first))
        return kParseSyntax;
    if (r.At() == '.') {
        ++r.p;
        if (!r.Digits(second))
            return kParseSyntax;
    }
    int s = r.End();
    if (s == 0 && (first >= 9 || second < 1 || second > 99))
        s = kParseBadValue;
    return s;
}

int MachineCommandArguments(Reader& r, uint16_t) {
    char l = r.At();
    if (l != 'P' && l != 'R' && l != 'U' && l != 'V' && l != 'W')
        return kParseSyntax;
    ++r.p;
    if (r.At() != ':' && r.At() != '.' && r.At() != ' ')
        return kParseSyntax;
    ++r.p;
    return UnsignedWithin(r, 1, UINT16_MAX);
}

int IgnoredAddress(Reader& r, uint16_t) {
    uint32_t ignored;
    r.Hex(ignored, 5);
    return r.End();
}

// One-letter forms, tried before the words and mnemonics when what follows the letter fits.

bool FitsMove(char next, bool lineEnds) {
    return next == 'X' || next == 'Y' || next == '\r' || lineEnds;
}
bool FitsNoCapital(char next, bool) {
    return !platform::IsAsciiUpper(next);
}
bool FitsLineEnd(char next, bool) {
    return next == '\r';
}
bool FitsAnything(char, bool) {
    return true;
}
bool FitsAddress(char next, bool) {
    return IsDigit(next) || (next >= 'A' && next <= 'F') || next == '\r';
}

int NoArgumentRead(Reader&, uint16_t) {
    return 0;
}

int SubprogramArguments(Reader& r, uint16_t) {
    CommandArgs& a = r.a;
    if (r.in.memory.format == 2 && (r.flags & kRunFontMemory)) {
        r.RestOfLine();
        if (a.textLength == 0 || a.textLength > 12)
            return kParseSyntax;
        return 0;
    }
    int n = r.Hex(a.address, 5);
    if (n == 0)
        return kParseSyntax;
    a.value = n == 5;
    return r.End();
}

int JumpArguments(Reader& r, uint16_t) {
    int n = r.Hex(r.a.address, 5);
    r.a.value = n == 5;
    r.a.value2 = n > 0;
    return r.End();
}

struct LetterRow {
    char letter;
    uint16_t code;
    bool (*fits)(char next, bool lineEnds);
    ArgumentDecoder decode;
};
constexpr LetterRow kLetters[] = {
    {'B', kCodeB, FitsMove, XyArguments},
    {'S', kCodeS, FitsMove, XyArguments},
    {'P', kCodeP, FitsNoCapital, UnsignedArgument},
    {'E', kCodeE, FitsLineEnd, NoArgumentRead},
    {'W', kCodeW, FitsLineEnd, NoArgumentRead},
    {'%', kCodeLabel, FitsAnything, LineArgument},
    {'J', kCodeJ, FitsAnything, SubprogramArguments},
    {'G', kCodeG, FitsAddress, JumpArguments},
};

const LetterRow* FindLetterForm(char c0, char c1, bool lineEnds) {
    for (const LetterRow& row : kLetters)
        if (row.letter == c0)
            return row.fits(c1, lineEnds) ? &row : nullptr;
    return nullptr;
}

// Words of the program's structure, device dialogues and sets, each with the form it reads.
struct WordForm {
    std::string_view word;
    uint16_t code;
    enum Form : uint8_t { Bool, Line, Cr, Label, Unsigned, Keep } form;
};
constexpr WordForm kWords[] = {
    {"WHILE", kCodeWHILE, WordForm::Bool},   {"WEND", kCodeWEND, WordForm::Cr},
    {"WRITE", kCodeWRITE, WordForm::Line},   {"ELSE", kCodeELSE, WordForm::Cr},
    {"GOTO", kCodeGOTO, WordForm::Label},    {"LOCAL ", kCodeLOCAL, WordForm::Line},
    {"PERM ", kCodePERM, WordForm::Line},    {"DEL", kCodeDEL, WordForm::Line},
    {"RND", kCodeRND, WordForm::Unsigned},   {"CAPS", kCodeCAPS, WordForm::Bool},
    {"ESC ", kCodeESC, WordForm::Line},      {"ENC ", kCodeENC, WordForm::Line},
    {"PBLK", kCodePBLK, WordForm::Line},     {"DBLK", kCodeDBLK, WordForm::Line},
    {"VDIAG", kCodeVDIAG, WordForm::Cr},     {"CHOICE ", kCodeCHOICE, WordForm::Line},
    {"FKEY ", kCodeFKEY, WordForm::Keep},    {"ANCH ", kCodeANCH, WordForm::Keep},
    {"TABLE", kCodeTABLE, WordForm::Keep},   {"LVER", kCodeLVER, WordForm::Unsigned},
    {"MESSG", kCodeMESSG, WordForm::Line},   {"PAUSE", kCodePAUSE, WordForm::Line},
    {"POSIT", kCodePOSIT, WordForm::Line},   {"READ ", kCodeREAD, WordForm::Line},
    {"REMOTE", kCodeREMOTE, WordForm::Line}, {"SDIAG", kCodeSDIAG, WordForm::Line},
    {"SPARA", kCodeSPARA, WordForm::Line},   {"rr", kCodeRR, WordForm::Cr},
    {"ww", kCodeWW, WordForm::Cr},
};

const WordForm* FindWord(char first, const char* line, const char* end) {
    for (const WordForm& w : kWords)
        if (w.word[0] == first && Word(line, end, w.word))
            return &w;
    return nullptr;
}

// The arguments of a word, read from after it.
int WordArguments(Reader& r, const WordForm& w) {
    CommandArgs& a = r.a;
    switch (w.form) {
    case WordForm::Bool: {
        int s = r.Boolean(a.value);
        return s ? s : r.End();
    }
    case WordForm::Line:
        r.RestOfLine();
        return 0;
    case WordForm::Cr:
        return r.End();
    case WordForm::Label:
        r.SkipBlanks();
        if (r.At() != '%')
            return kParseSyntax;
        ++r.p;
        r.RestOfLine();
        if (a.textLength > 10)
            a.textLength = 10;
        return 0;
    case WordForm::Unsigned: {
        a.value = w.code == kCodeLVER ? 1 : 0;
        int s = r.Unsigned(a.value);
        if (s == 0)
            s = r.End();
        if (s == 0 && w.code == kCodeLVER && (a.value < 1 || a.value > 8))
            s = kParseBadValue;
        return s;
    }
    case WordForm::Keep:
        return 0;
    }
    return 0;
}

struct MnemonicRow {
    char first, second;
    uint16_t code;
    ArgumentDecoder decode;
};

// The two-letter mnemonics by family.
constexpr MnemonicRow kMnemonics[] = {
    // blocks and flags of the program
    {'I', 'F', kCodeIF, BooleanArgument},
    {'F', 'I', kCodeFI, NoArgument},
    // moves, arcs and speed
    {'R', 'P', kCodeRP, XyArguments},
    {'C', 'C', kCodeCC, XyArguments},
    {'N', 'P', kCodeNP, NewPosition},
    {'C', 'L', kCodeCL, ArcArguments},
    {'C', 'R', kCodeCR, ArcArguments},
    {'P', 'S', kCodePS, PenSpeed},
    {'V', 'S', kCodeVS, Velocity},
    // coordinate and line-type records
    {'R', 'T', kCodeRT, RealArgument},
    {'S', 'C', kCodeSC, ScaleArgument},
    {'T', 'R', kCodeTR, FactorArguments},
    {'M', 'I', kCodeMI, BooleanArgument},
    {'L', 'A', kCodeLA, LineTypeArgument},
    {'L', 'S', kCodeLS, LineFactorArgument},
    {'L', 'W', kCodeLW, LineFactorArgument},
    // texts
    {'T', '/', kCodeText, LineArgument},
    {'D', '/', kCodeDSlash, LineArgument},
    {'D', '%', kCodeDPercent, LineArgument},
    {'W', '%', kCodeWPercent, LineArgument},
    // the text record
    {'T', 'H', kCodeTH, TextHeightArgument},
    {'T', 'W', kCodeTW, TextWidthArgument},
    {'T', 'A', kCodeTA, SlantArgument},
    {'T', 'D', kCodeTD, DistanceArgument},
    {'T', 'C', kCodeTC, DigitsArgument},
    {'T', 'B', kCodeTB, TabArguments},
    {'T', 'P', kCodeTP, ParagraphArguments},
    {'T', 'T', kCodeTT, TextTypeArguments},
    {'U', 'L', kCodeUL, BooleanArgument},
    {'U', 'D', kCodeUD, RealArgument},
    {'B', 'T', kCodeBT, BooleanArgument},
    {'B', 'N', kCodeBN, BlockNumberArguments},
    {'C', 'P', kCodeCP, CharacterPlotArgument},
    {'S', 'P', kCodeSP, BooleanArgument},
    {'P', 'R', kCodePR, BooleanArgument},
    {'L', 'D', kCodeLD, LineDistanceArguments},
    {'F', 'R', kCodeFR, FrameArgument},
    {'C', 'T', kCodeCT, FontArgument},
    // block headers and tables of the font image
    {'N', 'C', kCodeNC, BlockHeaderArguments},
    {'I', 'N', kCodeIN, InitialisationArgument},
    {'I', 'T', kCodeIT, TableAddresses},
    {'I', 'R', kCodeIR, TableAddresses},
    {'I', 'K', kCodeIK, OptionalTableAddress},
    {'I', 'U', kCodeIU, OptionalTableAddress},
    {'I', 'S', kCodeIS, OptionalTableAddress},
    {'I', 'W', kCodeIW, LongTableAddress},
    {'K', 'P', kCodeKP, LongTableAddress},
    {'I', 'C', kCodeIC, SignedDigits},
    {'I', 'A', kCodeIA, AccessArgument},
    {'D', 'I', kCodeDI, DirectoryArguments},
    {'D', 'C', kCodeDC, DirectoryEntries},
    // device settings and the rest, most of them read and passed over
    {'A', 'S', kCodeAS, LineArgument},
    {'D', 'L', kCodeDL, DisplayLineArguments},
    {'D', 'M', kCodeDM, BooleanArgument},
    {'I', 'H', kCodeIH, BooleanArgument},
    {'K', 'M', kCodeKM, BooleanArgument},
    {'M', 'O', kCodeMO, BooleanArgument},
    {'S', 'M', kCodeSM, BooleanArgument},
    {'S', 'N', kCodeSN, BooleanArgument},
    {'I', 'V', kCodeIV, LineArgument},
    {'P', 'N', kCodePN, LineArgument},
    {'S', 'I', kCodeSI, LineArgument},
    {'P', 'F', kCodePF, UnsignedArgument},
    {'P', 'P', kCodePP, LineArgument},
    {'M', 'S', kCodeMS, LineArgument},
    {'R', 'M', kCodeRM, LineArgument},
    {'R', 'S', kCodeRS, LineArgument},
    {'M', 'C', kCodeMC, MachineCommandArguments},
    {'X', 'C', kCodeXC, IgnoredAddress},
};

// The rows by their two characters (7-bit), one more than the row's place; 0 for none.
struct MnemonicIndex {
    uint8_t rowOf[128][128] = {};
    constexpr MnemonicIndex() {
        for (size_t i = 0; i < std::size(kMnemonics); ++i)
            rowOf[uint8_t(kMnemonics[i].first)][uint8_t(kMnemonics[i].second)] = uint8_t(i + 1);
    }
};
constexpr MnemonicIndex kMnemonicIndex;
static_assert(std::size(kMnemonics) < 255);

const MnemonicRow* FindMnemonic(char c0, char c1) {
    const uint8_t x = uint8_t(c0), y = uint8_t(c1);
    if (x >= 128 || y >= 128 || kMnemonicIndex.rowOf[x][y] == 0)
        return nullptr;
    return &kMnemonics[kMnemonicIndex.rowOf[x][y] - 1];
}

} // namespace

int Interpreter::Decode(ExecutionContext& c, const char* line, uint16_t& code, const char*& next) {
    const char* end = c.memoryEnd;
    CommandArgs& a = *c.args;
    a = CommandArgs{};
    a.text = line;
    Reader r{*this, line, end, a, c.flags};
    code = 0;
    auto done = [&](uint16_t commandCode, int status) {
        code = commandCode;
        next = r.p;
        if (status >= 0)
            unknownInRow = 0;
        return status;
    };
    const char c0 = r.At(0), c1 = r.At(1);

    // One-letter forms first.
    if (const LetterRow* row = FindLetterForm(c0, c1, line + 1 >= end)) {
        r.p = line + 1;
        return done(row->code, row->decode(r, row->code));
    }

    // Words.
    if (c0 == 'E' && Word(line, end, "ERR")) {
        lastError = 0;
        r.p = line + 3;
        r.SkipBlanks();
        if (r.At() == '%') {
            ++r.p;
            r.RestOfLine();
            handlers.back().assign(a.text, std::min<size_t>(a.textLength, 10));
        } else {
            handlers.back().clear();
            r.RestOfLine();
        }
        return done(kCodeNone, kParseIgnore);
    }
    if (const WordForm* w = FindWord(c0, line, end)) {
        r.p = line + w->word.size();
        return done(w->code, WordArguments(r, *w));
    }

    // Two-letter mnemonics.
    r.p = line + 2;
    if (const MnemonicRow* row = FindMnemonic(c0, c1))
        return done(row->code, row->decode(r, row->code));

    // Unknown: skip the line.
    const void* cr = std::memchr(line, '\r', std::min<size_t>(end - line, kMaxLineSearch + 1));
    if (!cr)
        return done(kCodeNone, kParseUnknown), kParseUnknown;
    next = static_cast<const char*>(cr);
    code = 0;
    if (next == line + 1)
        return kParseIgnore; // one letter, not counted
    if (++unknownInRow >= kMaxUnknownInRow) {
        unknownInRow = 0;
        return kParseUnknown;
    }
    return kParseIgnore;
}

} // namespace penwork
