// The handlers of the command language's commands: moves and arcs through the geometry engine,
// the coordinate, text and line-type records, text through the renderer, key and block sets,
// random seeds and assignments.

#include "penwork/interpreter/interpreter.h"
#include "penwork/support/device_hooks.h"
#include "penwork/support/number_text.h"

#include <cmath>
#include <cstring>

namespace penwork {

namespace {

inline bool Near(double a, double b) {
    return std::fabs(a - b) < 0.001;
}

// A set list: an optional "+" or "-", then a comma list of numbers.
template <size_t N>
uint16_t ApplySetList(std::string_view list, std::bitset<N>* sets, size_t Sets, bool grouped) {
    while (!list.empty() && list.front() == ' ')
        list.remove_prefix(1);
    int sign = 0;
    if (!list.empty() && (list.front() == '+' || list.front() == '-')) {
        sign = list.front() == '+' ? 1 : -1;
        list.remove_prefix(1);
    }
    std::bitset<N> saved[3];
    for (size_t i = 0; i < Sets; ++i)
        saved[i] = sets[i];
    if (sign == 0)
        for (size_t i = 0; i < Sets; ++i)
            sets[i].reset();
    auto fail = [&](uint16_t code) {
        for (size_t i = 0; i < Sets; ++i)
            sets[i] = saved[i];
        return code;
    };
    size_t i = 0;
    while (i < list.size() && list[i] != '\r') {
        while (i < list.size() && list[i] == ' ')
            ++i;
        if (i >= list.size() || list[i] == '\r')
            break;
        if (list[i] < '0' || list[i] > '9')
            return fail(kResultSyntax);
        long n = 0;
        while (i < list.size() && list[i] >= '0' && list[i] <= '9')
            n = std::min<long>(n * 10 + (list[i++] - '0'), 1000000);
        while (i < list.size() && list[i] == ' ')
            ++i;
        if (i < list.size() && list[i] == ',')
            ++i;
        else if (i < list.size() && list[i] != '\r')
            return fail(kResultSyntax);
        size_t first = 0, last = Sets;
        long bit = n;
        if (grouped && n > 1000) {
            long set = n / 1000;
            if (set >= long(Sets) + 1)
                return fail(kResultSyntax);
            first = set - 1;
            last = set;
            bit = n % 1000;
        }
        if (bit < 1 || bit > long(N))
            return fail(kResultBadParameter);
        size_t index = bit == long(N) ? 0 : size_t(bit);
        for (size_t k = first; k < last; ++k) {
            if (sign < 0)
                sets[k].reset(index);
            else
                sets[k].set(index);
        }
    }
    return kResultOk;
}

} // namespace

uint16_t Interpreter::Assign(const char* line, const char* end) {
    const char* p = line;
    while (p < end && *p == ' ')
        ++p;
    std::string_view name = VariableStore::NameAt(std::string_view(p, end - p));
    if (name.empty() || name.size() > VariableStore::kNameLength)
        return kResultSyntax;
    if (name[0] != '&' && IsKeyword(name))
        return kResultSyntax;
    p += name.size();
    while (p < end && *p == ' ')
        ++p;
    if (p >= end || *p != '=')
        return kResultSyntax;
    ++p;
    int slot = variables.Find(name);
    bool created = false;
    if (slot < 0) {
        slot = variables.CreateGlobal(name);
        if (slot < 0)
            return kResultVariableSpace;
        created = true;
    }
    auto undo = [&](uint16_t code) {
        if (created)
            variables.Delete(slot);
        return code;
    };
    const char* tail = p;
    if (variables.At(slot).type == 'S') {
        std::string value;
        uint16_t r = static_cast<uint16_t>(EvaluateString(tail, end, value));
        if (r != 0)
            return undo(r);
        while (tail < end && *tail == ' ')
            ++tail;
        if (tail < end && *tail != '\r')
            return undo(kResultSyntax);
        if (uint16_t w = variables.SetText(slot, value))
            return undo(w);
        return kResultOk;
    }
    double value = 0;
    int r = EvaluateNumber(tail, end, value);
    if (r == kParseEmpty || r == kParseSyntax || (r == kParseOk && tail < end && *tail != '\r'))
        return undo(kResultSyntax);
    if (r == kParseUnknownVar)
        return undo(kResultUnknownVariable);
    // The slot may have moved while the expression looked names up.
    slot = variables.Find(name);
    if (slot >= 0)
        variables.At(slot).number = value;
    return kResultOk;
}

namespace {

// What a command's handler works on: the interpreter, the running context and its decoded
// arguments, and the records the command's moves and settings refer to.
struct CommandStep {
    Interpreter& in;
    ExecutionContext& c;
    const CommandArgs& a;
    bool fontContext;
    const TransformRecord* moveRecord;
    const CoordinateRecord* below;
    CoordinateRecord& coord;

    // An underlined run ends where the pen leaves the baseline.
    void EndUnderline() const {
        if (in.text.flags & kTextUL)
            in.renderer->CompleteUnderline();
    }
};

using CommandHandler = uint16_t (*)(CommandStep&);

// Moves and arcs through the geometry engine.

uint16_t Pen(CommandStep& s) {
    if (s.a.value != 0) {
        s.in.engine.SetPenMode(3);
    } else {
        s.in.engine.SetPenMode(0);
        s.in.engine.FlushPlot();
    }
    return 0;
}

uint16_t MoveAbsolute(CommandStep& s) {
    const PlotterKind& kind = PlotterKindRow(s.in.plotterKind);
    PlotPoint target;
    if (!TruncateFine(s.a.x * kind.x * kFinePerMm, target.x) ||
        !TruncateFine(s.a.y * kind.y * kFinePerMm, target.y))
        return kResultBadParameter;
    return s.in.engine.MoveAbsolute(target) == 0 ? 0 : kResultBadParameter;
}

uint16_t MoveRelative(CommandStep& s) {
    s.EndUnderline();
    return s.in.engine.MoveUser({s.a.x, s.a.y}, s.moveRecord) == 0 ? 0 : kResultBadParameter;
}

uint16_t ArcCenter(CommandStep& s) {
    s.in.engine.SetArcCenter({s.a.x, s.a.y});
    return 0;
}

uint16_t Arc(CommandStep& s) {
    s.EndUnderline();
    if (s.a.letter == 'A')
        s.in.engine.SetArcSweep(s.a.x);
    else
        s.in.engine.SetArcEnd({s.a.x, s.a.y});
    return s.in.engine.DrawArc(s.c.code == kCodeCL ? 1 : -1, s.moveRecord) == 0
               ? 0
               : kResultBadParameter;
}

uint16_t PenSpeed(CommandStep& s) {
    s.in.writer.SetSpeed(s.a.value);
    return 0;
}

uint16_t Velocity(CommandStep& s) {
    s.in.writer.SetSpeedFromVelocity(s.a.x);
    return 0;
}

// The coordinate record: rotation, scale, factors and mirroring, relative to the record below.

uint16_t Rotate(CommandStep& s) {
    s.EndUnderline();
    double angle = s.a.x + (s.below ? s.below->angle : 0.0);
    if (!std::isfinite(angle))
        return kResultBadParameter;
    angle = std::fmod(angle, 360.0);
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    if (Near(angle, s.coord.angle))
        return 0;
    s.coord.angle = angle;
    s.in.ApplyContext();
    return 0;
}

// In a font's programs SC and TR set the glyph unit from the character set's units.
void SetGlyphUnits(Interpreter& in, double x, double y) {
    in.text.glyphUnitX = x * in.memory.set.unitX;
    in.text.glyphUnitY = y * in.memory.set.unitY;
}

uint16_t Scale(CommandStep& s) {
    Interpreter& in = s.in;
    if (s.fontContext) {
        SetGlyphUnits(in, s.a.x, s.a.x);
        in.ApplyContext();
        return 0;
    }
    double scale = s.a.x * (s.below ? s.below->scale : 1.0);
    if (Near(scale, s.coord.scale))
        return 0;
    s.coord.scale = scale;
    in.ApplyContext();
    return 0;
}

uint16_t Factors(CommandStep& s) {
    Interpreter& in = s.in;
    if (s.fontContext) {
        SetGlyphUnits(in, s.a.x, s.a.y);
    } else {
        double fx = s.a.x * (s.below ? s.below->factorX : 1.0);
        double fy = s.a.y * (s.below ? s.below->factorY : 1.0);
        if (Near(fx, s.coord.factorX) && Near(fy, s.coord.factorY))
            return 0;
        s.coord.factorX = fx;
        s.coord.factorY = fy;
    }
    in.ApplyContext();
    return 0;
}

uint16_t Mirror(CommandStep& s) {
    uint8_t mirror = static_cast<uint8_t>((s.a.value != 0) != (s.below && s.below->mirror));
    if (mirror == s.coord.mirror)
        return 0;
    s.coord.mirror = mirror;
    s.in.ApplyContext();
    return 0;
}

// The line-type record.

uint16_t LineType(CommandStep& s) {
    LineTypeRecord& lineType = s.in.lineType;
    if (s.a.value == uint16_t(lineType.type))
        return 0;
    lineType.type = static_cast<int16_t>(s.a.value);
    s.in.ApplyContext();
    return 0;
}

uint16_t LineFactor(CommandStep& s) {
    LineTypeRecord& lineType = s.in.lineType;
    double& field = s.c.code == kCodeLS ? lineType.elementFactor : lineType.patternFactor;
    if (Near(field, s.a.x))
        return 0;
    field = s.a.x;
    s.in.ApplyContext();
    return 0;
}

// Text through the renderer.

uint16_t DrawText(CommandStep& s, std::string_view text) {
    for (char ch : text)
        if (int r = s.in.renderer->DrawChar(s.c, static_cast<uint8_t>(ch)))
            return static_cast<uint16_t>(r);
    return 0;
}

uint16_t Text(CommandStep& s) {
    return DrawText(s, std::string_view(s.a.text, s.a.textLength));
}

uint16_t Write(CommandStep& s) {
    Interpreter& in = s.in;
    const char* p = s.a.text;
    const char* end = s.a.text + s.a.textLength;
    while (p < end && *p == ' ')
        ++p;
    std::string out;
    if (p < end && (*p == '&' || *p == '"')) {
        uint16_t r = static_cast<uint16_t>(in.EvaluateString(p, s.c.memoryEnd, out));
        if (r)
            return r;
    } else {
        double v = 0;
        int r = in.EvaluateNumber(p, s.c.memoryEnd, v);
        if (r == kParseUnknownVar)
            return kResultUnknownVariable;
        if (r != kParseOk)
            return kResultSyntax;
        std::string_view format;
        if (p < end && *p == '%') {
            const char* f = ++p;
            while (p < end && *p != ' ')
                ++p;
            format = std::string_view(f, p - f);
        }
        if (!FormatNumber(v, format, out))
            return kResultSyntax;
    }
    return DrawText(s, out);
}

// The text record.

uint16_t TextHeight(CommandStep& s) {
    Interpreter& in = s.in;
    if (Near(s.a.x, in.text.height))
        return 0;
    in.text.height = s.a.x;
    in.ApplyContext();
    in.renderer->HeightChanged();
    return 0;
}

uint16_t TextWidth(CommandStep& s) {
    Interpreter& in = s.in;
    if (Near(s.a.x, in.text.widthFactor))
        return 0;
    in.text.widthFactor = s.a.x;
    in.ApplyContext();
    return 0;
}

uint16_t TextSlant(CommandStep& s) {
    Interpreter& in = s.in;
    uint16_t old = in.text.slant;
    uint16_t slant = static_cast<uint16_t>(s.a.value * 100);
    in.text.slant = slant;
    in.ApplyContext();
    if (slant > old) {
        constexpr double toRad = kPi / 180.0;
        double dx =
            (std::tan((90.0 - old / 100.0) * toRad) - std::tan((90.0 - slant / 100.0) * toRad)) *
            in.text.height * s.coord.scale;
        in.engine.MoveUser({dx, 0}, &in.records.plot);
    }
    return 0;
}

uint16_t CharacterDistance(CommandStep& s) {
    s.in.text.charDistance = s.a.signed1;
    return 0;
}

uint16_t Tabulator(CommandStep& s) {
    return static_cast<uint16_t>(s.in.renderer->TabStop(s.a.value, s.a.x));
}

uint16_t Paragraph(CommandStep& s) {
    hooks::ParagraphCommand(s.a.letter);
    return 0;
}

uint16_t Underline(CommandStep& s) {
    TextRecord& text = s.in.text;
    if (!s.a.value)
        s.EndUnderline(); // the run ends here
    text.flags = s.a.value ? (text.flags | kTextUL) : (text.flags & ~kTextUL);
    return 0;
}

uint16_t UnderlineOffset(CommandStep& s) {
    s.in.renderer->SetUnderlineOffset(s.a.x);
    return 0;
}

uint16_t Block(CommandStep& s) {
    TextRecord& text = s.in.text;
    if (s.a.value) {
        text.flags |= kTextBT;
        text.blockStart = s.in.engine.GetPosition();
    } else {
        text.flags &= ~kTextBT;
    }
    s.in.renderer->BlockChanged(s.a.value != 0);
    return 0;
}

uint16_t BlockNumber(CommandStep& s) {
    TextRecord& text = s.in.text;
    text.blockNumber = s.a.value > 0 ? s.a.value - 1 : 0;
    text.blockX = s.a.signed1;
    text.blockY = s.a.signed2;
    return 0;
}

uint16_t TextFlag(CommandStep& s) {
    TextRecord& text = s.in.text;
    uint16_t bit = s.c.code == kCodeCP ? kTextCP : (s.c.code == kCodeSP ? kTextSP : kTextPR);
    text.flags = s.a.value ? (text.flags | bit) : (text.flags & ~bit);
    return 0;
}

uint16_t LineDistance(CommandStep& s) {
    TextRecord& text = s.in.text;
    if (s.a.letter == 'A') {
        text.flags |= kTextLineDistanceAbsolute;
        if (s.a.hasX)
            text.lineDistanceAbsolute = s.a.x;
    } else {
        text.flags &= ~kTextLineDistanceAbsolute;
        if (s.a.hasX)
            text.lineDistanceRelative = s.a.x;
    }
    return 0;
}

uint16_t TextFrame(CommandStep& s) {
    const char l = s.a.letter;
    int kind = l == 'B' ? 2 : l == 'C' ? 3 : l == 'R' ? 1 : l == 'M' ? 5 : 0;
    return static_cast<uint16_t>(s.in.renderer->Frame(kind));
}

uint16_t ChangeFont(CommandStep& s) {
    Interpreter& in = s.in;
    int r = in.renderer->LoadFont(s.a.value & 0xFF);
    if (r == 0)
        r = in.SelectCharacterSet(1);
    if (r != 0) {
        in.renderer->LoadFont(-1); // the previous font again
        in.SelectCharacterSet(1);
        return static_cast<uint16_t>(r);
    }
    in.text.fontChanged = 1;
    return 0;
}

// Key and block sets.

uint16_t EscapeSets(CommandStep& s) {
    return ApplySetList(s.a.Text(), s.in.escapeSets, 3, true);
}
uint16_t EncodeSets(CommandStep& s) {
    return ApplySetList(s.a.Text(), s.in.encodeSets, 3, true);
}
uint16_t PrintBlocks(CommandStep& s) {
    return ApplySetList(s.a.Text(), &s.in.printBlocks, 1, false);
}
uint16_t DataBlocks(CommandStep& s) {
    return ApplySetList(s.a.Text(), &s.in.dataBlocks, 1, false);
}

// Program flow, seeds and diagnostics.

uint16_t RandomSeed(CommandStep& s) {
    s.in.random.Seed(s.a.value);
    return 0;
}

uint16_t Incompatible(CommandStep&) {
    return kResultIncompatible;
}

uint16_t Subprogram(CommandStep& s) {
    return s.in.CallSubprogram(s.c);
}

uint16_t Jump(CommandStep& s) {
    return s.in.JumpInMemory(s.c);
}

uint16_t VariableDiagnosis(CommandStep& s) {
    VariableStore& variables = s.in.variables;
    for (int i = 0; i < VariableStore::kSlots; ++i) {
        if (hooks::EscapePressed())
            break;
        const VariableStore::Slot& slot = variables.At(i);
        bool used = i < variables.LocalCount() || i > variables.NextFree();
        if (!used || slot.type == 0)
            continue;
        std::string name(slot.name, strnlen(slot.name, VariableStore::kNameLength));
        const char* scope = i < variables.LocalCount()
                                ? "LOCAL"
                                : (i > variables.PermBoundary() ? "PERM" : "GLOBAL");
        s.in.RunProgram("READ " + name + " " + scope + "\rE\r");
    }
    return 0;
}

// The font image's block headers.

uint16_t Header(CommandStep& s) {
    return s.in.ExecuteHeader(s.c);
}

// The handlers by family; a command not listed is accepted without effect.
struct HandlerRow {
    uint16_t code;
    CommandHandler handler;
};
constexpr HandlerRow kHandlers[] = {
    // moves, arcs and speed
    {kCodeP, Pen},
    {kCodeB, MoveAbsolute},
    {kCodeS, MoveRelative},
    {kCodeCC, ArcCenter},
    {kCodeCL, Arc},
    {kCodeCR, Arc},
    {kCodePS, PenSpeed},
    {kCodeVS, Velocity},
    // coordinate record
    {kCodeRT, Rotate},
    {kCodeSC, Scale},
    {kCodeTR, Factors},
    {kCodeMI, Mirror},
    // line type
    {kCodeLA, LineType},
    {kCodeLS, LineFactor},
    {kCodeLW, LineFactor},
    // text output
    {kCodeText, Text},
    {kCodeWRITE, Write},
    // text record
    {kCodeTH, TextHeight},
    {kCodeTW, TextWidth},
    {kCodeTA, TextSlant},
    {kCodeTD, CharacterDistance},
    {kCodeTB, Tabulator},
    {kCodeTP, Paragraph},
    {kCodeUL, Underline},
    {kCodeUD, UnderlineOffset},
    {kCodeBT, Block},
    {kCodeBN, BlockNumber},
    {kCodeCP, TextFlag},
    {kCodeSP, TextFlag},
    {kCodePR, TextFlag},
    {kCodeLD, LineDistance},
    {kCodeFR, TextFrame},
    {kCodeCT, ChangeFont},
    // key and block sets
    {kCodeESC, EscapeSets},
    {kCodeENC, EncodeSets},
    {kCodePBLK, PrintBlocks},
    {kCodeDBLK, DataBlocks},
    // program flow and diagnostics
    {kCodeRND, RandomSeed},
    {kCodeAS, Incompatible},
    {kCodeJ, Subprogram},
    {kCodeG, Jump},
    {kCodeVDIAG, VariableDiagnosis},
    // block headers
    {kCodeNC, Header},
    {kCodeIN, Header},
    {kCodeIT, Header},
    {kCodeIR, Header},
    {kCodeIK, Header},
    {kCodeIU, Header},
    {kCodeIW, Header},
    {kCodeKP, Header},
    {kCodeIC, Header},
    {kCodeDI, Header},
};

// The rows indexed by command code.
struct HandlerTable {
    CommandHandler byCode[kCommandCodes] = {};
    constexpr HandlerTable() {
        for (const HandlerRow& row : kHandlers)
            byCode[row.code] = row.handler;
    }
};
constexpr HandlerTable kHandlerTable;

} // namespace

uint16_t Interpreter::Execute(ExecutionContext& c) {
    if (c.code >= kCommandCodes || !kHandlerTable.byCode[c.code])
        return 0; // accepted without effect
    const bool fontContext = (c.flags & kRunFontMemory) != 0;
    CommandStep step{*this,
                     c,
                     *c.args,
                     fontContext,
                     fontContext ? &records.character : &records.size,
                     CoordinateBelow(),
                     Coordinate()};
    return kHandlerTable.byCode[c.code](step);
}

} // namespace penwork
