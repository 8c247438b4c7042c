// The decoder of the command language: the mnemonic of a line, its command code and its
// arguments in the forms each command reads.

#include "penwork/interpreter.h"

#include <cmath>
#include <cstring>

namespace penwork {

namespace {

constexpr int kBadHeight = -5; // TH out of range: 261
constexpr int kMaxUnknownInRow = 100;
constexpr size_t kMaxLineSearch = 400;

inline bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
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
        if (IsCapital(At()))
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
        while (n < maxDigits && HexValue(At()) >= 0)
            v = v * 16 + HexValue(At()), ++p, ++n;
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

} // namespace

int Interpreter::Decode(ExecutionContext& c, const char* line, uint16_t& code, const char*& next) {
    const char* end = c.memoryEnd;
    CommandArgs& a = *c.args;
    a = CommandArgs{};
    a.text = line;
    Reader r{*this, line, end, a};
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
    switch (c0) {
    case 'B':
    case 'S':
        if (c1 == 'X' || c1 == 'Y' || c1 == '\r' || line + 1 >= end) {
            r.p = line + 1;
            return done(c0 == 'B' ? kCodeB : kCodeS, r.XY());
        }
        break;
    case 'P':
        if (!IsCapital(c1)) {
            r.p = line + 1;
            int s = r.Unsigned(a.value);
            return done(kCodeP, s ? s : r.End());
        }
        break;
    case 'E':
        if (c1 == '\r') {
            r.p = line + 1;
            return done(kCodeE, 0);
        }
        break;
    case 'W':
        if (c1 == '\r') {
            r.p = line + 1;
            return done(kCodeW, 0);
        }
        break;
    case '%':
        r.p = line + 1;
        r.RestOfLine();
        return done(kCodeLabel, 0);
    case 'J': {
        r.p = line + 1;
        if (memory.format == 2 && (c.flags & kRunFontMemory)) {
            r.RestOfLine();
            if (a.textLength == 0 || a.textLength > 12)
                return done(kCodeJ, kParseSyntax);
            return done(kCodeJ, 0);
        }
        int n = r.Hex(a.address, 5);
        if (n == 0)
            return done(kCodeJ, kParseSyntax);
        a.value = n == 5;
        return done(kCodeJ, r.End());
    }
    case 'G':
        if (IsDigit(c1) || (c1 >= 'A' && c1 <= 'F') || c1 == '\r') {
            r.p = line + 1;
            int n = r.Hex(a.address, 5);
            a.value = n == 5;
            a.value2 = n > 0;
            return done(kCodeG, r.End());
        }
        break;
    default:
        break;
    }

    // Words.
    struct WordForm {
        std::string_view word;
        uint16_t code;
        enum Form : uint8_t { Bool, Line, Cr, Label, Unsigned, Keep } form;
    };
    static const WordForm kWords[] = {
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
    for (const WordForm& w : kWords) {
        if (w.word[0] != c0 || !Word(line, end, w.word))
            continue;
        r.p = line + w.word.size();
        switch (w.form) {
        case WordForm::Bool: {
            int s = r.Boolean(a.value);
            return done(w.code, s ? s : r.End());
        }
        case WordForm::Line:
            r.RestOfLine();
            return done(w.code, 0);
        case WordForm::Cr:
            return done(w.code, r.End());
        case WordForm::Label:
            r.SkipBlanks();
            if (r.At() != '%')
                return done(w.code, kParseSyntax);
            ++r.p;
            r.RestOfLine();
            if (a.textLength > 10)
                a.textLength = 10;
            return done(w.code, 0);
        case WordForm::Unsigned: {
            a.value = w.code == kCodeLVER ? 1 : 0;
            int s = r.Unsigned(a.value);
            if (s == 0)
                s = r.End();
            if (s == 0 && w.code == kCodeLVER && (a.value < 1 || a.value > 8))
                s = kParseBadValue;
            return done(w.code, s);
        }
        case WordForm::Keep:
            return done(w.code, 0);
        }
    }

    // Two-letter mnemonics.
    r.p = line + 2;
    const uint16_t m = static_cast<uint16_t>((uint8_t(c0) << 8) | uint8_t(c1));
    auto two = [](char x, char y) { return static_cast<uint16_t>((uint8_t(x) << 8) | uint8_t(y)); };
    bool present = false;
    int s = 0;
    switch (m) {
    case two('I', 'F'): s = r.Boolean(a.value); return done(kCodeIF, s ? s : r.End());
    case two('F', 'I'): return done(kCodeFI, r.End());
    case two('R', 'P'): return done(kCodeRP, r.XY());
    case two('C', 'C'): return done(kCodeCC, r.XY());
    case two('N', 'P'):
        if (r.At() == '0' || r.At() == '1')
            ++r.p;
        return done(kCodeNP, r.XY());
    case two('C', 'L'):
    case two('C', 'R'): {
        const uint16_t cc = c1 == 'L' ? kCodeCL : kCodeCR;
        r.SkipBlanks();
        if (r.At() == 'A') {
            ++r.p;
            a.letter = 'A';
            s = r.Real(a.x, a.hasX);
            return done(cc, s ? s : r.End());
        }
        return done(cc, r.XY());
    }
    case two('P', 'S'):
        a.value = 0;
        s = r.Unsigned(a.value);
        if (a.value == 0)
            a.value = 2;
        if (a.value > 8)
            a.value = 8;
        return done(kCodePS, s ? s : r.End());
    case two('V', 'S'):
        s = r.Real(a.x, present);
        if (!present)
            a.x = 4.0;
        return done(kCodeVS, s ? s : r.End());
    case two('R', 'T'):
        s = r.Real(a.x);
        return done(kCodeRT, s ? s : r.End());
    case two('S', 'C'):
        s = r.Real(a.x);
        if (s == 0 && a.x == 0)
            a.x = 1;
        if (s == 0 && (a.x < 0.01 || a.x > 9.99))
            s = kParseBadValue;
        return done(kCodeSC, s ? s : r.End());
    case two('T', 'R'):
        s = r.XY();
        if (!a.hasX)
            a.x = 1.0;
        if (!a.hasY)
            a.y = 1.0;
        return done(kCodeTR, s);
    case two('M', 'I'): s = r.Boolean(a.value); return done(kCodeMI, s ? s : r.End());
    case two('L', 'A'):
        a.value = 1;
        s = r.Unsigned(a.value);
        return done(kCodeLA, s ? s : r.End());
    case two('L', 'S'):
    case two('L', 'W'):
        s = r.Real(a.x);
        if (s == 0 && (a.x < 0.01 || a.x > 9.99))
            s = kParseBadValue;
        return done(c1 == 'S' ? kCodeLS : kCodeLW, s ? s : r.End());
    case two('T', '/'): r.RestOfLine(); return done(kCodeText, 0);
    case two('D', '/'): r.RestOfLine(); return done(kCodeDSlash, 0);
    case two('D', '%'): r.RestOfLine(); return done(kCodeDPercent, 0);
    case two('W', '%'): r.RestOfLine(); return done(kCodeWPercent, 0);
    case two('T', 'H'): {
        s = r.Real(a.x);
        if (s == 0)
            s = r.End();
        if (s == 0) {
            double angle = Coordinate().angle;
            double limit = (std::fabs(angle - 90) < 1e-9 || std::fabs(angle - 180) < 1e-9) ? 99.9 : 30;
            if (a.x < 0.2 || a.x > limit)
                s = kBadHeight;
        }
        return done(kCodeTH, s);
    }
    case two('T', 'W'):
        s = r.Real(a.x, present);
        if (!present)
            a.x = 1.0;
        return done(kCodeTW, s ? s : r.End());
    case two('T', 'A'):
        a.value = 90;
        s = r.Unsigned(a.value);
        if (s == 0)
            s = r.End();
        if (s == 0 && (a.value < 45 || a.value > 135))
            s = kParseBadValue;
        return done(kCodeTA, s);
    case two('T', 'D'):
        s = r.Signed(a.signed1);
        if (s == 0)
            s = r.End();
        if (s == 0 && (a.signed1 < -99 || a.signed1 > 99))
            s = kParseBadValue;
        return done(kCodeTD, s);
    case two('T', 'C'):
        if (!r.LineEnd() && !r.Digits(a.signed1))
            return done(kCodeTC, kParseSyntax);
        return done(kCodeTC, r.End());
    case two('T', 'B'):
        a.value = 3;
        if (r.At() == '-' && r.At(1) == '-')
            a.value = 4, r.p += 2;
        else if (r.At() == '-')
            a.value = 2, ++r.p;
        else if (r.At() == '+')
            a.value = 1, ++r.p;
        s = r.Real(a.x, present);
        if (!present)
            a.x = -1.0;
        if (s == 0 && a.x < 0 && present)
            s = kParseBadValue;
        return done(kCodeTB, s ? s : r.End());
    case two('T', 'P'): {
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
        return done(kCodeTP, s ? s : r.End());
    }
    case two('T', 'T'): {
        if (r.LineEnd())
            return done(kCodeTT, kParseSyntax);
        a.letter = r.At();
        ++r.p;
        if (a.letter == '1') {
            for (int part = 0; part < 2; ++part) {
                if (r.At() == '-')
                    ++r.p;
                for (int k = 0; k < 2 && IsDigit(r.At()); ++k)
                    ++r.p;
            }
        }
        return done(kCodeTT, r.End());
    }
    case two('U', 'L'): s = r.Boolean(a.value); return done(kCodeUL, s ? s : r.End());
    case two('U', 'D'): s = r.Real(a.x); return done(kCodeUD, s ? s : r.End());
    case two('B', 'T'): s = r.Boolean(a.value); return done(kCodeBT, s ? s : r.End());
    case two('B', 'N'): {
        a.value = 1;
        s = r.Unsigned(a.value);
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
        if (s == 0 && (a.value > 99 || a.signed1 < -99 || a.signed1 > 99 || a.signed2 < -99 ||
                       a.signed2 > 99))
            s = kParseBadValue;
        return done(kCodeBN, s);
    }
    case two('C', 'P'):
        s = r.Boolean(a.value);
        if (s == 0)
            s = r.End();
        if (s != 0) { // a malformed argument makes the line a no-op
            r.RestOfLine();
            return done(kCodeCP, kParseIgnore);
        }
        return done(kCodeCP, 0);
    case two('S', 'P'): s = r.Boolean(a.value); return done(kCodeSP, s ? s : r.End());
    case two('P', 'R'): s = r.Boolean(a.value); return done(kCodePR, s ? s : r.End());
    case two('L', 'D'): {
        char l = r.At();
        if (l != 'A' && l != 'R')
            return done(kCodeLD, kParseSyntax);
        ++r.p;
        a.letter = l;
        s = r.Real(a.x, a.hasX);
        if (s == 0 && a.hasX && l == 'A' && (a.x < -96 || a.x > 96))
            s = kParseBadValue;
        if (s == 0 && a.hasX && l == 'R' && (a.x < 0.01 || a.x > 9.99))
            s = kParseBadValue;
        return done(kCodeLD, s ? s : r.End());
    }
    case two('F', 'R'): {
        char l = r.At();
        if (l == 'B' || l == 'C' || l == 'M' || l == 'R')
            a.letter = l, ++r.p;
        else if (l == '0')
            ++r.p;
        return done(kCodeFR, r.End());
    }
    case two('C', 'T'):
        a.value = 1000;
        s = r.Unsigned(a.value);
        if (s == 0)
            s = r.End();
        if (s == 0 && a.value == 0)
            s = kParseBadValue;
        return done(kCodeCT, s);
    case two('N', 'C'): {
        uint32_t digit = 0;
        if (r.Hex(digit, 1) != 1 || r.At() != '\r')
            return done(kCodeNC, kParseSyntax);
        ++r.p;
        if (!IsDigit(r.At()) || !IsDigit(r.At(1)))
            return done(kCodeNC, kParseSyntax);
        a.value = static_cast<uint16_t>(digit);
        a.value2 = static_cast<uint16_t>((r.At() - '0') * 10 + (r.At(1) - '0'));
        r.p += 2;
        if (r.LineEnd() || (++r.p, r.LineEnd()))
            return done(kCodeNC, kParseBadValue);
        ++r.p;
        r.RestOfLine();
        if (a.textLength != 11 || (a.value2 != 0 && a.value2 != 10))
            return done(kCodeNC, kParseBadValue);
        return done(kCodeNC, 0);
    }
    case two('I', 'N'):
        s = r.Unsigned(a.value);
        if (s == 0)
            s = r.End();
        if (s == 0 && a.value > 999)
            s = kParseBadValue;
        return done(kCodeIN, s);
    case two('I', 'T'):
    case two('I', 'R'): {
        uint32_t first = 0, second = 0;
        if (r.Hex(first, 4) != 4)
            return done(c1 == 'T' ? kCodeIT : kCodeIR, kParseSyntax);
        if (r.At() == ':') {
            ++r.p;
            if (r.Hex(second, 4) != 4)
                return done(c1 == 'T' ? kCodeIT : kCodeIR, kParseSyntax);
        }
        a.address = first;
        a.value = static_cast<uint16_t>(second);
        return done(c1 == 'T' ? kCodeIT : kCodeIR, r.End());
    }
    case two('I', 'K'):
    case two('I', 'U'):
    case two('I', 'S'): {
        const uint16_t cc = c1 == 'K' ? kCodeIK : (c1 == 'U' ? kCodeIU : kCodeIS);
        int n = r.Hex(a.address, 4);
        if (n != 0 && n != 4)
            return done(cc, kParseSyntax);
        a.value = n == 4;
        return done(cc, r.End());
    }
    case two('I', 'W'):
    case two('K', 'P'): {
        const uint16_t cc = c0 == 'I' ? kCodeIW : kCodeKP;
        int n = r.Hex(a.address, 5);
        if (n == 0)
            return done(cc, kParseSyntax);
        a.value = n == 5;
        a.value2 = 100;
        if (cc == kCodeIW && r.At() == ',') {
            ++r.p;
            s = r.Unsigned(a.value2);
        }
        return done(cc, s ? s : r.End());
    }
    case two('I', 'C'):
        if (!r.Digits(a.signed1))
            return done(kCodeIC, kParseSyntax);
        return done(kCodeIC, r.End());
    case two('I', 'A'): {
        if (!r.Digits(a.signed1))
            return done(kCodeIA, kParseSyntax);
        int16_t x = a.signed1;
        s = r.End();
        if (s == 0 && x != 0 && x != 1 && x != 10 && x != 20 && x != 21 && x != 22)
            s = kParseBadValue;
        return done(kCodeIA, s);
    }
    case two('D', 'I'): {
        char l = r.At();
        if (l == 'I' || l == 'T') {
            a.letter = l;
            ++r.p;
            return done(kCodeDI, r.End());
        }
        uint32_t first = 0;
        if (r.Hex(first, 1) != 1 || r.Hex(a.address, 4) != 4)
            return done(kCodeDI, kParseSyntax);
        a.value = static_cast<uint16_t>(first);
        return done(kCodeDI, r.End());
    }
    case two('D', 'C'): {
        uint32_t n = 0;
        if (r.Hex(n, 4) != 4)
            return done(kCodeDC, kParseSyntax);
        size_t skip = size_t(n) * 12 + 13;
        r.p = size_t(end - r.p) < skip ? end : r.p + skip;
        return done(kCodeDC, 0);
    }
    case two('A', 'S'): r.RestOfLine(); return done(kCodeAS, 0);
    case two('D', 'L'): {
        int16_t first = 0, second = 1;
        if (!r.Digits(first))
            return done(kCodeDL, kParseSyntax);
        if (r.At() == '.') {
            ++r.p;
            if (!r.Digits(second))
                return done(kCodeDL, kParseSyntax);
        }
        s = r.End();
        if (s == 0 && (first >= 9 || second < 1 || second > 99))
            s = kParseBadValue;
        return done(kCodeDL, s);
    }
    case two('D', 'M'): s = r.Boolean(a.value); return done(kCodeDM, s ? s : r.End());
    case two('I', 'H'): s = r.Boolean(a.value); return done(kCodeIH, s ? s : r.End());
    case two('K', 'M'): s = r.Boolean(a.value); return done(kCodeKM, s ? s : r.End());
    case two('M', 'O'): s = r.Boolean(a.value); return done(kCodeMO, s ? s : r.End());
    case two('S', 'M'): s = r.Boolean(a.value); return done(kCodeSM, s ? s : r.End());
    case two('S', 'N'): s = r.Boolean(a.value); return done(kCodeSN, s ? s : r.End());
    case two('I', 'V'): r.RestOfLine(); return done(kCodeIV, 0);
    case two('P', 'N'): r.RestOfLine(); return done(kCodePN, 0);
    case two('S', 'I'): r.RestOfLine(); return done(kCodeSI, 0);
    case two('P', 'F'): s = r.Unsigned(a.value); return done(kCodePF, s ? s : r.End());
    case two('P', 'P'): r.RestOfLine(); return done(kCodePP, 0);
    case two('M', 'S'): r.RestOfLine(); return done(kCodeMS, 0);
    case two('R', 'M'):
    case two('R', 'S'): r.RestOfLine(); return done(c1 == 'M' ? kCodeRM : kCodeRS, 0);
    case two('M', 'C'): {
        char l = r.At();
        if (l != 'P' && l != 'R' && l != 'U' && l != 'V' && l != 'W')
            return done(kCodeMC, kParseSyntax);
        ++r.p;
        if (r.At() != ':' && r.At() != '.' && r.At() != ' ')
            return done(kCodeMC, kParseSyntax);
        ++r.p;
        s = r.Unsigned(a.value);
        if (s == 0)
            s = r.End();
        if (s == 0 && a.value == 0)
            s = kParseBadValue;
        return done(kCodeMC, s);
    }
    case two('X', 'C'): {
        uint32_t ignored;
        r.Hex(ignored, 5);
        return done(kCodeXC, r.End());
    }
    default:
        break;
    }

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
