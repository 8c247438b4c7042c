// The expression evaluator of the command language: numbers, variables, arithmetic, comparisons,
// logic, functions, string functions and the system variables; and the string expressions of
// string assignments and WRITE.

#include "penwork/interpreter/interpreter.h"
#include "penwork/support/device_hooks.h"
#include "penwork/support/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace penwork {

namespace {

// Ceiling on finished arguments that may wait at once across nested function calls.
// MAX(1,MAX(2,MAX(3,MAX(4,5)))) fails at the 5, because 1, 2, 3 and 4 are already waiting.
constexpr int kMaxPending = 4;
// Limits two things in a string literal: the text of one quoted reference, where exceeding it is
// an error, and the expanded result, which is cut to fit.
constexpr size_t kMaxLiteral = 60;

// The order matters beyond naming. Each value indexes kKeywords, Comparison() treats kEQ to kGE as
// one block, Keyword() takes kSIN to kMIN as the arithmetic functions, and kFRXH to kFRYL index
// the frame box. A new entry must not split these ranges and needs its text at the same position
// in the table.
enum Keyword : int {
    kNOT,
    kAND,
    kOR,
    kSIN,
    kASIN,
    kCOS,
    kACOS,
    kTAN,
    kATAN,
    kSQRT,
    kLOG,
    kLOG10,
    kEXP,
    kPOW,
    kRND,
    kINT,
    kABS,
    kSIGN,
    kMAX,
    kMIN,
    kEQ,
    kNE,
    kLT,
    kLE,
    kGT,
    kGE,
    kBN,
    kBNX,
    kBNY,
    kBT,
    kCP,
    kCT,
    kLA,
    kLDA,
    kLDR,
    kLS,
    kLW,
    kMI,
    kPS,
    kRT,
    kSP,
    kTA,
    kTD,
    kTH,
    kTPB,
    kTPS,
    kTPA,
    kTPC,
    kTW,
    kUL,
    kBX,
    kBY,
    kBTX,
    kBTY,
    kSC,
    kTRX,
    kTRY,
    kFRXH,
    kFRYH,
    kFRXL,
    kFRYL,
    kTPLEN,
    kTPMAX,
    kPI,
    kBLEN,
    kCHARW,
    kESC,
    kLANG,
    kEXIST,
    kSTRW,
    kNCASS,
    kERR,
    kSN,
    kSYRES,
    kSYVER,
    kISMEM,
    kLMEM,
    kDMEM,
    kFMEM,
    kCMEM,
    kFNXT,
    kSCOMP,
    kFUNCT,
    kIPDAT,
    kSCMD,
    kSLEN,
    kSCUT,
    kSTON,
    kNTOS,
    kSRCH,
    kHUGE,
    kISPB,
    kISDB,
    kKeywordCount
};

// Spellings in capitals, in the exact order of the enum. Each entry must be non-empty and begin
// with A to Z, since the index below uses its first character to pick a list.
constexpr std::string_view kKeywords[kKeywordCount] = {
    "NOT",   "AND",  "OR",    "SIN",  "ASIN",  "COS",   "ACOS",  "TAN",   "ATAN",  "SQRT",  "LOG",
    "LOG10", "EXP",  "POW",   "RND",  "INT",   "ABS",   "SIGN",  "MAX",   "MIN",   "EQ",    "NE",
    "LT",    "LE",   "GT",    "GE",   "BN",    "BNX",   "BNY",   "BT",    "CP",    "CT",    "LA",
    "LDA",   "LDR",  "LS",    "LW",   "MI",    "PS",    "RT",    "SP",    "TA",    "TD",    "TH",
    "TPB",   "TPS",  "TPA",   "TPC",  "TW",    "UL",    "BX",    "BY",    "BTX",   "BTY",   "SC",
    "TRX",   "TRY",  "FRXH",  "FRYH", "FRXL",  "FRYL",  "TPLEN", "TPMAX", "PI",    "BLEN",  "CHARW",
    "ESC",   "LANG", "EXIST", "STRW", "NCASS", "ERR",   "SN",    "SYRES", "SYVER", "ISMEM", "LMEM",
    "DMEM",  "FMEM", "CMEM",  "FNXT", "SCOMP", "FUNCT", "IPDAT", "SCMD",  "SLEN",  "SCUT",  "STON",
    "NTOS",  "SRCH", "HUGE",  "ISPB", "ISDB"};

// The keywords by their first letter, each list in keyword order.
struct KeywordIndex {
    std::vector<int> byLetter[26];
    KeywordIndex() {
        for (int i = 0; i < kKeywordCount; ++i)
            byLetter[kKeywords[i][0] - 'A'].push_back(i);
    }
};

// Returns the Keyword value, or -1 for an ordinary name. The match is case-sensitive, so callers
// convert to capitals first. The index is built once, on the first call.
int FindKeyword(std::string_view name) {
    static const KeywordIndex index;
    if (name.empty() || name[0] < 'A' || name[0] > 'Z')
        return -1;
    for (int i : index.byLetter[name[0] - 'A'])
        if (kKeywords[i] == name)
            return i;
    return -1;
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Bytes from 0x80 up count as printable; the cast keeps them from comparing as negative where char
// is signed.
inline bool Printable(char c) {
    return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
}
// Rounds to two decimals with halves going upward: 2.346 gives floor(235.1) / 100 = 2.35, and
// -0.125 gives floor(-12) / 100 = -0.12.
inline double Hundredths(double v) {
    return std::floor(v * 100 + 0.5) / 100;
}

// Thrown from any depth of the parser and caught in EvaluateNumber() and EvaluateString(), which
// turn the status into their return value.
struct EvalError {
    int status;
};

enum class Tok : uint8_t { Number, Name, StringVar, StringLiteral, Punct, End };

// One lexical unit. Which fields mean something depends on kind: number for Number, punct for
// Punct, name for names, string variables and literals. keyword stays -1 unless a name matched the
// table.
struct Token {
    Tok kind = Tok::End;
    const char* start = nullptr;
    double number = 0;
    std::string name; // capitals for names; the raw literal text for literals
    char punct = 0;
    int keyword = -1;
};

// Recursive-descent evaluator that computes while it parses, without building a tree. token_ is
// the one token of lookahead: each parsing method expects its first token to be loaded already and
// leaves the first token it didn't use. Precedence runs from loosest to tightest through Or, And,
// Not, Comparison, Sum, Term and Factor. The object keeps raw pointers into the caller's text,
// which must outlive it.
class Evaluator {
public:
    Evaluator(Interpreter& in, const char* p, const char* end) : in_(in), p_(p), end_(end) {}

    // Loads the first token and evaluates one full expression. Text left over isn't an error here;
    // the caller examines Stop() to decide whether the expression ended where it should.
    double Number() {
        Next();
        double v = Or();
        return v;
    }
    // The position where the expression ended: the start of the token after it.
    const char* Stop() const { return token_.start; }
    const Token& Current() const { return token_; }
    void Next() { Lex(); }
    // Needs a loaded token, so call Next() first. allowCut admits SCUT and NTOS; function
    // arguments pass false, which makes SLEN(SCUT(...)) a syntax error.
    std::string StringPrimary(bool allowCut);

private:
    // Reading at or past end_ yields '\0', which Lex() takes as the end of the expression, so the
    // text needs no terminator of its own.
    char At(const char* q) const { return q < end_ ? *q : '\0'; }
    [[noreturn]] void Fail(int status = kParseSyntax) { throw EvalError{status}; }
    void Lex();
    double Or();
    double And();
    double Not();
    double Comparison();
    double Sum();
    double Term();
    double Factor();
    double Keyword(int k);
    double Function(int k);
    // A function of one number: the angle functions in degrees, logarithms, rounding, a random
    // number below x.
    double NumberFunction(int k, double x);
    double Variable(const std::string& name);
    // Checks the current token and then loads the next one, so the token after a closing
    // parenthesis is ready when the caller returns.
    void Expect(char c) {
        if (token_.kind != Tok::Punct || token_.punct != c)
            Fail();
        Next();
    }
    // The count rises only after the value is known, so it measures arguments waiting for their
    // siblings, not nesting depth: SIN(SIN(SIN(1))) starts every argument with a count of 0.
    // Function() resets the count when its call is complete.
    double Argument() {
        if (pending_ >= kMaxPending)
            Fail();
        double v = Or();
        ++pending_;
        return v;
    }
    std::string StringArgument() {
        if (pending_ >= kMaxPending)
            Fail();
        std::string s = StringPrimary(false);
        ++pending_;
        return s;
    }
    std::string Literal(const std::string& raw);

    Interpreter& in_;
    const char* p_;
    const char* end_;
    Token token_;
    // Number of evaluated arguments whose function call hasn't finished yet, shared by all nesting
    // levels of this evaluator.
    int pending_ = 0;
};

// Reads the next token into token_. Because the parser looks one token ahead, a character that
// fits no token fails the whole expression even when it directly follows a complete one.
void Evaluator::Lex() {
    while (At(p_) == ' ')
        ++p_;
    // A fresh token clears the old name and keyword, so a caller that still needs them must copy
    // them before calling Next().
    token_ = Token{};
    token_.start = p_;
    char c = At(p_);
    // These characters end an expression and are left unread, so Stop() points at the terminator
    // itself.
    if (c == '\r' || c == '\0' || c == ':' || c == '%' || c == '\n') {
        token_.kind = Tok::End;
        return;
    }
    // Up to nine digits are allowed on each side of the point, and one digit is required
    // somewhere, so ".5" and "5." are numbers but "." is not. Exponents aren't read: "2E3" gives
    // the number 2 and then the name E3.
    if (IsDigit(c) || c == '.') {
        const char* s = p_;
        int digits = 0;
        while (IsDigit(At(p_)))
            ++p_, ++digits;
        if (digits > 9)
            Fail();
        if (At(p_) == '.') {
            ++p_;
            int fraction = 0;
            while (IsDigit(At(p_)))
                ++p_, ++fraction;
            if (fraction > 9 || (digits == 0 && fraction == 0))
                Fail();
        }
        double v = 0;
        const char* last = p_;
        if (*(last - 1) == '.') // "5." reads as 5
            --last;
        if (s == last) {
            v = 0;
        } else if (std::from_chars(s, last, v).ec != std::errc()) {
            Fail();
        }
        token_.kind = Tok::Number;
        token_.number = v;
    } else if (IsLetter(c)) {
        while (IsLetter(At(p_)) || IsDigit(At(p_)))
            token_.name += static_cast<char>(At(p_) >= 'a' && At(p_) <= 'z' ? At(p_) - 32 : At(p_)),
                ++p_;
        // Five characters also fits the longest keywords, such as SYRES.
        if (token_.name.size() > 5)
            Fail();
        token_.kind = Tok::Name;
        token_.keyword = FindKeyword(token_.name);
    } else if (c == '&') {
        // The "&" is part of the stored name and counts toward the limit, which leaves one to four
        // characters after it.
        token_.name.assign(1, '&');
        ++p_;
        while (IsLetter(At(p_)) || IsDigit(At(p_)))
            token_.name += static_cast<char>(At(p_) >= 'a' && At(p_) <= 'z' ? At(p_) - 32 : At(p_)),
                ++p_;
        if (token_.name.size() > 5 || token_.name.size() < 2)
            Fail();
        token_.kind = Tok::StringVar;
    } else if (c == '"') {
        ++p_;
        while (true) {
            char d = At(p_);
            // The doubled quote has to be tested before the single one, or "a""b" would end after
            // a instead of giving a"b.
            if (d == '"' && At(p_ + 1) == '"') {
                token_.name += '"';
                p_ += 2;
            } else if (d == '"') {
                ++p_;
                // An unclosed literal can't loop forever: At() returns '\0' at the end of the
                // text, and that isn't printable, so the next branch fails.
                break;
            } else if (!Printable(d)) {
                Fail();
            } else {
                token_.name += d;
                ++p_;
            }
        }
        token_.kind = Tok::StringLiteral;
    } else if (std::strchr("()+-*/=,", c)) {
        token_.kind = Tok::Punct;
        token_.punct = c;
        ++p_;
    } else {
        Fail();
    }
    while (At(p_) == ' ')
        ++p_;
}

// Both sides are always evaluated, so an unknown variable on the right is an error even if the
// left side already decides the result. Without an OR the value passes through unchanged: "2"
// stays 2, while "2 OR 0" becomes 1.
double Evaluator::Or() {
    double a = And();
    if (token_.kind == Tok::Name && token_.keyword == kOR) {
        Next();
        double b = Or();
        return (a != 0 || b != 0) ? 1 : 0;
    }
    return a;
}

double Evaluator::And() {
    double a = Not();
    if (token_.kind == Tok::Name && token_.keyword == kAND) {
        Next();
        double b = And();
        return (a != 0 && b != 0) ? 1 : 0;
    }
    return a;
}

// NOT binds more loosely than a comparison: NOT A EQ B means NOT (A EQ B). Repetition is allowed,
// so NOT NOT 5 gives 1.
double Evaluator::Not() {
    if (token_.kind == Tok::Name && token_.keyword == kNOT) {
        Next();
        return Not() == 0 ? 1 : 0;
    }
    return Comparison();
}

// Takes at most one operator. In 1 LT 2 LT 3 the evaluation stops at the second LT, and inside
// parentheses that is a syntax error. Equality is exact, with no tolerance for rounding.
double Evaluator::Comparison() {
    double a = Sum();
    if (token_.kind == Tok::Name && token_.keyword >= kEQ && token_.keyword <= kGE) {
        int op = token_.keyword;
        Next();
        double b = Sum();
        switch (op) {
        case kEQ:
            return a == b;
        case kNE:
            return a != b;
        case kLT:
            return a < b;
        case kLE:
            return a <= b;
        case kGT:
            return a > b;
        default:
            return a >= b;
        }
    }
    return a;
}

// The loop groups from the left, so 10-4-3 is (10-4)-3 = 3; recursing to the right as Or() does
// would give 9.
double Evaluator::Sum() {
    double v = Term();
    while (token_.kind == Tok::Punct && (token_.punct == '+' || token_.punct == '-')) {
        char op = token_.punct;
        Next();
        double b = Term();
        v = op == '+' ? v + b : v - b;
    }
    return v;
}

// Groups from the left like Sum(): 8/4/2 is (8/4)/2 = 1.
double Evaluator::Term() {
    double v = Factor();
    while (token_.kind == Tok::Punct && (token_.punct == '*' || token_.punct == '/')) {
        char op = token_.punct;
        Next();
        double b = Factor();
        v = op == '*' ? v * b : v / b;
    }
    return v;
}

double Evaluator::Factor() {
    switch (token_.kind) {
    case Tok::Number: {
        double v = token_.number;
        Next();
        return v;
    }
    case Tok::Punct:
        if (token_.punct == '(') {
            Next();
            double v = Or();
            Expect(')');
            return v;
        }
        // A sign applies to the next factor only and may repeat, so 2*-3 gives -6 and --4 gives 4.
        if (token_.punct == '+' || token_.punct == '-') {
            char op = token_.punct;
            Next();
            double v = Factor();
            return op == '-' ? -v : v;
        }
        Fail();
    case Tok::Name:
        // Keywords are tested first, so a variable with a keyword's name can't be read in an
        // expression. The keyword or name is copied before Next() because that call replaces
        // token_.
        if (token_.keyword >= 0) {
            int k = token_.keyword;
            Next();
            return Keyword(k);
        } else {
            std::string name = token_.name;
            Next();
            return Variable(name);
        }
    default:
        Fail();
    }
}

double Evaluator::Variable(const std::string& name) {
    // Records that the expression used something beyond its own constants. It is set before the
    // lookup, so it holds even when the lookup fails.
    in_.argumentsRead = true;
    int slot = in_.variables.Find(name);
    if (slot < 0) {
        hooks::ReportUnknownVariable(0, name);
        Fail(kParseUnknownVar);
    }
    // Only variables of type 'F' have a numeric value here. Another type is a syntax error, not an
    // unknown variable.
    if (in_.variables.At(slot).type != 'F')
        Fail();
    return in_.variables.At(slot).number;
}

// Entered with the token after the keyword already loaded. System variables are answered directly;
// whatever isn't listed is passed on to Function(), which demands an opening parenthesis.
double Evaluator::Keyword(int k) {
    // Arithmetic functions and constants leave argumentsRead alone, though their arguments may
    // still set it. RND is excluded because its result comes from the interpreter's generator and
    // not from the argument alone.
    const bool pure = (k >= kSIN && k <= kMIN && k != kRND) || k == kPI || k == kHUGE;
    if (!pure)
        in_.argumentsRead = true;
    const TextRecord& t = in_.text;
    const CoordinateRecord& c = in_.Coordinate();
    switch (k) {
    case kBN:
        return t.blockNumber + 1;
    case kBNX:
        return t.blockX;
    case kBNY:
        return t.blockY;
    case kBT:
        return (t.flags & kTextBT) ? 1 : 0;
    case kCP:
        return (t.flags & kTextCP) ? 1 : 0;
    case kSP:
        return (t.flags & kTextSP) ? 1 : 0;
    case kUL:
        return (t.flags & kTextUL) ? 1 : 0;
    case kCT:
        return t.fontChanged;
    case kLA:
        return in_.lineType.type;
    case kLDA:
        return Hundredths(t.lineDistanceAbsolute);
    case kLDR:
        return Hundredths(t.lineDistanceRelative);
    case kLS:
        return Hundredths(in_.lineType.elementFactor);
    case kLW:
        return Hundredths(in_.lineType.patternFactor);
    case kMI:
        return c.mirror;
    case kPS:
        return in_.writer.Speed();
    case kRT:
        return std::floor(c.angle + 0.5);
    case kSC:
        return c.scale;
    case kTRX:
        return c.factorX;
    case kTRY:
        return c.factorY;
    case kTA:
        return (t.slant + 50) / 100;
    case kTD:
        return t.charDistance;
    case kTH:
        return Hundredths(t.height);
    case kTW:
        return Hundredths(t.widthFactor);
    case kBX:
        return in_.engine.GetPosition().x / kFinePerMm;
    case kBY:
        return in_.engine.GetPosition().y / kFinePerMm;
    case kBTX:
        return t.blockStart.x / kFinePerMm;
    case kBTY:
        return t.blockStart.y / kFinePerMm;
    case kFRXH:
    case kFRYH:
    case kFRXL:
    case kFRYL: {
        double box[4];
        in_.renderer->FrameBox(box[0], box[1], box[2], box[3]);
        // The box is filled in the order of the four enum values, so kFRXL, two after kFRXH, reads
        // box[2].
        return box[k - kFRXH];
    }
    case kCHARW: {
        const CharacterSet& set = in_.memory.set;
        // The fallback keeps the division below from having a zero divisor. With a unit of 0.1, a
        // charDistance of 20 adds 20 / 10 = 2 to the average width before scaling.
        double unit = t.glyphUnitX != 0 ? t.glyphUnitX : 0.1;
        return c.scale * t.height * t.widthFactor * set.unitX *
               (t.charDistance / (unit * 100) + set.averageWidth);
    }
    case kPI:
        return kPi;
    case kERR:
        return in_.lastError;
    case kHUGE:
        // STON returns the same value when its conversion fails, so a comparison of its result
        // with HUGE detects the failure.
        return std::numeric_limits<double>::infinity();
    case kLANG:
        return hooks::LanguageCode();
    case kESC:
        return hooks::EscapePressed() ? 1 : 0;
    case kNCASS:
    case kSYRES:
    case kSYVER:
    case kTPB:
    case kTPS:
    case kTPA:
    case kTPC:
        return 0;
    case kTPLEN:
    case kTPMAX:
        return hooks::TextBufferValue();
    case kBLEN:
    case kSN:
    case kFUNCT:
        return hooks::SystemValue();
    // None of these can begin a numeric value. The operators are consumed by the levels above, and
    // SCUT and NTOS yield strings, which StringPrimary() handles.
    case kSCUT:
    case kNTOS:
    case kNOT:
    case kAND:
    case kOR:
    case kEQ:
    case kNE:
    case kLT:
    case kLE:
    case kGT:
    case kGE:
        Fail();
    default:
        return Function(k);
    }
}

// Parses the parenthesised arguments and computes the result. It starts on the token after the
// function name and ends on the token after the closing parenthesis.
double Evaluator::Function(int k) {
    Expect('(');
    // Remembers how many arguments outer calls have waiting, so that only this call's own
    // arguments are released at the end.
    const int mark = pending_;
    double result = 0;
    auto comma = [this] { Expect(','); };
    switch (k) {
    // The name is looked up and not evaluated, since evaluating an unknown variable would throw
    // instead of answering 0. Keywords are rejected, while string variables are accepted.
    case kEXIST: {
        if (token_.kind != Tok::Name && token_.kind != Tok::StringVar)
            Fail();
        if (token_.kind == Tok::Name && token_.keyword >= 0)
            Fail();
        result = in_.variables.Find(token_.name) >= 0 ? 1 : 0;
        Next();
        break;
    }
    // Accepts only a string variable, not a literal.
    case kSTRW: {
        if (token_.kind != Tok::StringVar)
            Fail();
        int slot = in_.variables.Find(token_.name);
        if (slot < 0) {
            hooks::ReportUnknownVariable(1, token_.name);
            Fail(kParseUnknownVar);
        }
        result = in_.renderer->TextWidth(in_.variables.Text(slot));
        Next();
        break;
    }
    case kSCOMP: {
        std::string a = StringArgument();
        comma();
        std::string b = StringArgument();
        int r = a.compare(b);
        // compare() promises only the sign of its result, so it is reduced to -1, 0 or 1.
        result = r < 0 ? -1 : (r > 0 ? 1 : 0);
        break;
    }
    case kSLEN:
        result = static_cast<double>(StringArgument().size());
        break;
    case kSTON: {
        std::string s = StringArgument();
        comma();
        std::string f = StringArgument();
        std::optional<double> v = ScanConversion(s, f);
        result = v ? *v : std::numeric_limits<double>::infinity();
        break;
    }
    case kSRCH: {
        std::string s = StringArgument();
        comma();
        std::string pattern = StringArgument();
        // The position counts from 0, and -1 means not found. An empty pattern is found at 0.
        size_t at = s.find(pattern);
        result = at == std::string::npos ? -1 : static_cast<double>(at);
        break;
    }
    case kISPB:
    case kISDB: {
        double n = Argument();
        // The number is rounded to the nearest integer and 64 is stored as bit 0, so 63.6 becomes
        // 64 and tests bit 0. Numbers outside the set, such as 65 or -1, answer 0.
        int bit = static_cast<int>(std::floor(n + 0.5));
        if (bit == 64)
            bit = 0;
        const std::bitset<64>& set = k == kISPB ? in_.printBlocks : in_.dataBlocks;
        result = (bit >= 0 && bit < 64 && set.test(bit)) ? 1 : 0;
        break;
    }
    case kISMEM:
    case kLMEM:
        // The arguments are evaluated for syntax and errors, and their values are dropped. The
        // comma operator guarantees left-to-right order, which the parser depends on.
        Argument(), comma(), Argument();
        result = hooks::MemoryFunction();
        break;
    case kDMEM:
        Argument();
        result = hooks::MemoryFunction();
        break;
    case kFMEM:
    case kCMEM:
        Argument(), comma(), StringArgument();
        result = hooks::MemoryFunction();
        break;
    case kFNXT:
        // Four arguments use up the whole kMaxPending allowance, so FNXT fails if an enclosing
        // call already has an argument waiting.
        Argument(), comma(), Argument(), comma(), Argument(), comma(), StringArgument();
        result = hooks::MemoryFunction();
        break;
    case kSCMD:
        Argument(), comma(), Argument(), comma(), StringArgument();
        result = hooks::SystemValue();
        break;
    case kIPDAT:
        Argument(), comma(), Argument(), comma(), Argument();
        result = hooks::SystemValue();
        break;
    case kPOW:
    case kMAX:
    case kMIN: {
        double a = Argument();
        comma();
        double b = Argument();
        result = k == kPOW ? std::pow(a, b) : (k == kMAX ? std::max(a, b) : std::min(a, b));
        break;
    }
    default:
        result = NumberFunction(k, Argument());
        break;
    }
    Expect(')');
    pending_ = mark;
    return result;
}

double Evaluator::NumberFunction(int k, double x) {
    constexpr double toRad = kPi / 180.0;
    switch (k) {
    case kSIN:
        return std::sin(x * toRad);
    case kCOS:
        return std::cos(x * toRad);
    case kTAN:
        return std::tan(x * toRad);
    case kASIN:
        return std::asin(x) / toRad;
    case kACOS:
    case kATAN:
        return std::acos(x) / toRad; // ATAN answers the arc cosine
    case kSQRT:
        return std::sqrt(x);
    case kLOG:
        return std::log(x);
    case kLOG10:
        return std::log10(x);
    case kEXP:
        return std::exp(x);
    case kRND:
        return in_.random.Next() / double(RandomGenerator::kMax) * x;
    case kINT:
        // Rounds toward minus infinity, not toward zero: INT(-2.5) is -3.
        return std::floor(x);
    case kABS:
        return std::fabs(x);
    case kSIGN:
        // Zero counts as positive, so the result is never 0.
        return x >= 0 ? 1 : -1;
    default:
        Fail();
    }
    return 0;
}

// Expands the single-quoted parts of a literal. Two quotes in a row give one quote, '&NAME'
// inserts a string variable, and anything else is a numeric expression with an optional format
// after a colon: 'A+1:F' splits into the expression A+1 and the format F.
std::string Evaluator::Literal(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\'') {
            out += raw[i];
            continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == '\'') {
            out += '\'';
            ++i;
            continue;
        }
        size_t close = raw.find('\'', i + 1);
        if (close == std::string::npos)
            Fail();
        std::string reference = raw.substr(i + 1, close - i - 1);
        i = close;
        if (!reference.empty() && reference[0] == '&') {
            int slot = in_.variables.Find(reference);
            if (slot < 0 || in_.variables.At(slot).type != 'S') {
                hooks::ReportUnknownVariable(1, reference);
                Fail();
            }
            out += in_.variables.Text(slot);
            continue;
        }
        std::string format;
        // The split comes before evaluation because Lex() would take the colon as the end of the
        // expression.
        size_t colon = reference.find(':');
        if (colon != std::string::npos) {
            format = reference.substr(colon + 1);
            reference.resize(colon);
        }
        if (reference.size() > kMaxLiteral)
            Fail();
        // The added '\r' serves as the line end for EvaluateNumber() and for the check that the
        // whole reference was consumed. It must be appended before p is taken, since growing the
        // string can move its data.
        reference += '\r';
        const char* p = reference.data();
        double v = 0;
        int r = in_.EvaluateNumber(p, reference.data() + reference.size(), v);
        if (r != kParseOk || *p != '\r')
            Fail();
        std::string number;
        if (!FormatNumber(v, format, number))
            Fail();
        out += number;
    }
    if (out.size() > kMaxLiteral)
        out.resize(kMaxLiteral);
    return out;
}

std::string Evaluator::StringPrimary(bool allowCut) {
    in_.argumentsRead = true;
    if (token_.kind == Tok::StringVar) {
        int slot = in_.variables.Find(token_.name);
        if (slot < 0 || in_.variables.At(slot).type != 'S') {
            hooks::ReportUnknownVariable(1, token_.name);
            Fail(kParseUnknownVar);
        }
        std::string s(in_.variables.Text(slot));
        Next();
        return s;
    }
    if (token_.kind == Tok::StringLiteral) {
        // Literal() runs before Next(), which would wipe the raw text held in token_.
        std::string s = Literal(token_.name);
        Next();
        return s;
    }
    if (allowCut && token_.kind == Tok::Name && token_.keyword == kSCUT) {
        Next();
        Expect('(');
        std::string s = StringPrimary(true);
        Expect(',');
        // Both positions are rounded, count from 0 and are inclusive. A non-negative first
        // position keeps a range: SCUT("ABCDEF",1,3) returns "BCD". A second position that is
        // negative or past the end keeps everything to the end.
        double a = std::floor(Or() + 0.5);
        Expect(',');
        double b = std::floor(Or() + 0.5);
        Expect(')');
        const double n = static_cast<double>(s.size());
        if (a >= 0) {
            if (a >= n)
                return {};
            size_t from = static_cast<size_t>(a);
            if (b < 0 || b >= n)
                return s.substr(from);
            if (b < a)
                return {};
            return s.substr(from, static_cast<size_t>(b) - from + 1);
        }
        // Two negative positions remove a range instead, with -1 meaning the first character, so
        // that position 0 can be expressed too. SCUT("ABCDEF",-2,-4) gives from = 1 and to = 3,
        // removes "BCD" and returns "AEF". The order of the two doesn't matter.
        double from = -a - 1, to = -b - 1;
        if (to < from)
            std::swap(from, to);
        if (from >= n)
            return s;
        size_t f = static_cast<size_t>(from);
        // Clamped to the last character so that t + 1 is at most s.size(), the highest start
        // position append() accepts without throwing.
        size_t t = to >= n ? s.size() - 1 : static_cast<size_t>(to);
        std::string kept = s.substr(0, f);
        kept.append(s, t + 1, std::string::npos);
        return kept;
    }
    if (allowCut && token_.kind == Tok::Name && token_.keyword == kNTOS) {
        Next();
        Expect('(');
        double x = Or();
        Expect(',');
        std::string format = StringPrimary(true);
        Expect(',');
        double n = std::floor(Or() + 0.5);
        Expect(')');
        std::string out;
        char conversion = 0;
        if (!FormatConversion(format, x, out, conversion))
            Fail();
        bool integer =
            conversion == 'd' || conversion == 'o' || conversion == 'x' || conversion == 'u';
        // For integer conversions n places a decimal point counted from the right: "1234" with n =
        // 2 becomes "12.34". If n reaches the length, the point goes in front; a negative n adds
        // none.
        if (integer && n >= 0) {
            size_t at = n >= double(out.size()) ? 0 : out.size() - static_cast<size_t>(n);
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), '.');
        }
        return out;
    }
    Fail();
}

} // namespace

// Accepts either case, converting to the capitals FindKeyword() requires.
bool Interpreter::IsKeyword(std::string_view name) {
    std::string upper(name);
    for (char& ch : upper)
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return FindKeyword(upper) >= 0;
}

// Evaluates the expression at p. On success p moves to the first unused token. For blank text it
// moves to the end and kParseEmpty is returned with out untouched. On an error both p and out keep
// their values.
int Interpreter::EvaluateNumber(const char*& p, const char* end, double& out) {
    const char* q = p;
    while (q < end && *q == ' ')
        ++q;
    if (q >= end || *q == '\r' || *q == '\0') {
        p = q;
        return kParseEmpty;
    }
    // Fast path: a signed number followed by the line end or ":".
    {
        const char* s = q;
        bool negative = false;
        if ((*s == '-' || *s == '+') && s + 1 < end && (IsDigit(s[1]) || s[1] == '.'))
            negative = *s++ == '-';
        const char* digits = s;
        int before = 0, after = 0;
        while (s < end && IsDigit(*s))
            ++s, ++before;
        bool point = s < end && *s == '.';
        if (point) {
            ++s;
            while (s < end && IsDigit(*s))
                ++s, ++after;
        }
        // The digit limits match those in Lex(), and a longer number falls through so that the
        // evaluator rejects it. The terminator must be present within the text; a number that runs
        // up to end, or is followed by a space, takes the full route with the same value.
        if (s > digits && before <= 9 && after <= 9 && (before + after) > 0 && s < end &&
            (*s == '\r' || *s == ':')) {
            double v = 0;
            // Leaves off a point with no digits after it, so "5." converts as "5".
            const char* last = (point && after == 0) ? s - 1 : s;
            if (last == digits || std::from_chars(digits, last, v).ec == std::errc()) {
                out = negative ? -v : v;
                p = s;
                return kParseOk;
            }
        }
    }
    try {
        Evaluator e(*this, q, end);
        double v = e.Number();
        out = v;
        p = e.Stop();
        return kParseOk;
    } catch (const EvalError& error) {
        return error.status;
    }
}

// Reads a single string value, not a sequence: p ends at the token after it, and the caller
// continues from there. On failure p and out stay unchanged, and the parser's status is translated
// into a kResult code.
int Interpreter::EvaluateString(const char*& p, const char* end, std::string& out) {
    try {
        Evaluator e(*this, p, end);
        // StringPrimary() expects its token to be loaded; Number() does this step for itself.
        e.Next();
        std::string s = e.StringPrimary(true);
        out = s;
        p = e.Stop();
        return kParseOk;
    } catch (const EvalError& error) {
        return error.status == kParseUnknownVar ? kResultUnknownVariable : kResultSyntax;
    }
}

} // namespace penwork
