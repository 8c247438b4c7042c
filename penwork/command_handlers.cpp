// The handlers of the command language's commands: moves and arcs through the geometry engine,
// the coordinate, text and line-type records, text through the renderer, key and block sets,
// random seeds and assignments.

#include "penwork/device_hooks.h"
#include "penwork/interpreter.h"
#include "penwork/number_text.h"

#include <cmath>
#include <cstring>

namespace penwork {

namespace {

// The tolerance is absolute: 1.0 and 1.0005 count as equal, 1.0 and 1.002 do not. Handlers use it
// to skip ApplyContext when a command repeats the value already set.
inline bool Near(double a, double b) {
    return std::fabs(a - b) < 0.001;
}

// A set list: an optional "+" or "-", then a comma list of numbers.
template <size_t N>
uint16_t ApplySetList(std::string_view list, std::bitset<N>* sets, size_t Sets, bool grouped) {
    // The sign decides how the whole list acts: "+" adds the listed bits, "-" removes them, and no
    // sign replaces the old contents. It is read once at the front, so "+1,-2" is a syntax error.
    while (!list.empty() && list.front() == ' ')
        list.remove_prefix(1);
    int sign = 0;
    if (!list.empty() && (list.front() == '+' || list.front() == '-')) {
        sign = list.front() == '+' ? 1 : -1;
        list.remove_prefix(1);
    }
    // The copy makes the list all or nothing, because bits are changed while later numbers are
    // still unread. It has room for three sets, so Sets must not exceed 3.
    std::bitset<N> saved[3];
    for (size_t i = 0; i < Sets; ++i)
        saved[i] = sets[i];
    // Without a sign the sets start empty, so an empty list clears them all, while a lone "+" or
    // "-" changes nothing.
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
        // Clamping at 1000000 in each step keeps a long digit string from overflowing, as the
        // largest intermediate value is 10000009.
        long n = 0;
        while (i < list.size() && list[i] >= '0' && list[i] <= '9')
            n = std::min<long>(n * 10 + (list[i++] - '0'), 1000000);
        while (i < list.size() && list[i] == ' ')
            ++i;
        // One comma is consumed after a number, so "1,2," is accepted, but "1,,2" fails on the
        // next pass because a comma is no digit.
        if (i < list.size() && list[i] == ',')
            ++i;
        else if (i < list.size() && list[i] != '\r')
            return fail(kResultSyntax);
        // A plain number applies to every set. In a grouped list a number above 1000 names one set
        // by its thousands: 2005 gives set 2, so only index 1 is touched, with bit 5. With three
        // sets 4001 is a syntax error, and 2000 leaves bit 0, a bad parameter.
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
        // Numbers run from 1 to N but bitset indexes from 0 to N - 1, so N itself is kept at index
        // 0 and every other number at its own index. Code that tests these sets must use the same
        // mapping.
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

// Parses "name = expression" and stores the result in the named variable, creating a global when
// the name is not found. The variable's type, not the look of the expression, decides whether text
// or a number is parsed.
uint16_t Interpreter::Assign(const char* line, const char* end) {
    const char* p = line;
    while (p < end && *p == ' ')
        ++p;
    std::string_view name = VariableStore::NameAt(std::string_view(p, end - p));
    if (name.empty() || name.size() > VariableStore::kNameLength)
        return kResultSyntax;
    // A name that is also a command word is refused unless it begins with "&".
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
        // The slot is made before the expression is evaluated because its type selects the
        // evaluator below.
        slot = variables.CreateGlobal(name);
        if (slot < 0)
            return kResultVariableSpace;
        created = true;
    }
    // Removes the variable only if this call created it, so a failed assignment leaves no new name
    // behind and an existing variable stays defined.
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
        // Only blanks may follow the string expression before the carriage return or the end;
        // other trailing text rejects the assignment before anything is stored.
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

// Runs one parsed command from c.args and answers 0 or a result code. Handlers that change the
// coordinate, text or line-type records call ApplyContext when the derived state has to follow,
// and many return early when the value is unchanged.
uint16_t Interpreter::Execute(ExecutionContext& c) {
    const CommandArgs& a = *c.args;
    const bool fontContext = (c.flags & kRunFontMemory) != 0;
    // Moves and arcs use the character record while font memory runs and the size record
    // otherwise.
    const TransformRecord* moveRecord = fontContext ? &records.character : &records.size;
    // May be null when there is no level below; the handlers then combine with neutral values:
    // angle 0, scale and factors 1, not mirrored.
    const CoordinateRecord* below = CoordinateBelow();
    CoordinateRecord& coord = Coordinate();
    auto underline = [this] {
        if (text.flags & kTextUL)
            renderer->CompleteUnderline();
    };
    switch (c.code) {
    case kCodeP:
        if (a.value != 0) {
            engine.SetPenMode(3);
        } else {
            engine.SetPenMode(0);
            engine.FlushPlot();
        }
        return 0;
    case kCodeB: {
        const PlotterKind& kind = PlotterKindRow(plotterKind);
        // Millimetres are scaled by the plotter kind's axis factors and then to fine units. Both
        // axes must convert before the engine is called, so a bad y never leaves a half-made move.
        PlotPoint target;
        if (!TruncateFine(a.x * kind.x * kFinePerMm, target.x) ||
            !TruncateFine(a.y * kind.y * kFinePerMm, target.y))
            return kResultBadParameter;
        return engine.MoveAbsolute(target) == 0 ? 0 : kResultBadParameter;
    }
    case kCodeS:
        underline();
        return engine.MoveUser({a.x, a.y}, moveRecord) == 0 ? 0 : kResultBadParameter;
    case kCodeCC:
        // Only stores the centre; the arc is drawn by a later CL or CR, which differ just in the
        // direction passed, 1 or -1.
        engine.SetArcCenter({a.x, a.y});
        return 0;
    case kCodeCL:
    case kCodeCR:
        underline();
        // The letter A makes x a sweep angle; otherwise x and y are the end point.
        if (a.letter == 'A')
            engine.SetArcSweep(a.x);
        else
            engine.SetArcEnd({a.x, a.y});
        return engine.DrawArc(c.code == kCodeCL ? 1 : -1, moveRecord) == 0 ? 0
                                                                            : kResultBadParameter;
    case kCodePS:
        writer.SetSpeed(a.value);
        return 0;
    case kCodeVS:
        writer.SetSpeedFromVelocity(a.x);
        return 0;
    case kCodeRT: {
        underline();
        // The angle is relative to the level below: 350 over a base of 30 gives 380, which is
        // reduced to 20.
        double angle = a.x + (below ? below->angle : 0.0);
        // An infinite angle would turn into NaN in fmod, and NaN would then be stored, so it is
        // refused first.
        if (!std::isfinite(angle))
            return kResultBadParameter;
        angle = std::fmod(angle, 360.0);
        while (angle < 0)
            angle += 360;
        // Needed after the addition above: a tiny negative angle plus 360 can round to exactly
        // 360, which must become 0 to keep the range 0 up to but not including 360.
        while (angle >= 360)
            angle -= 360;
        if (Near(angle, coord.angle))
            return 0;
        coord.angle = angle;
        ApplyContext();
        return 0;
    }
    case kCodeSC: {
        // In font memory the command sizes the glyph units from the character set's own units and
        // leaves the coordinate record alone. SC uses x for both axes, TR takes x and y
        // separately.
        if (fontContext) {
            text.glyphUnitX = a.x * memory.set.unitX;
            text.glyphUnitY = a.x * memory.set.unitY;
            ApplyContext();
            return 0;
        }
        // Scales multiply through the levels: 2 over a base of 1.5 stores 3. The comparison uses
        // this product, not the number in the command.
        double scale = a.x * (below ? below->scale : 1.0);
        if (Near(scale, coord.scale))
            return 0;
        coord.scale = scale;
        ApplyContext();
        return 0;
    }
    case kCodeTR:
        if (fontContext) {
            text.glyphUnitX = a.x * memory.set.unitX;
            text.glyphUnitY = a.y * memory.set.unitY;
        } else {
            double fx = a.x * (below ? below->factorX : 1.0);
            double fy = a.y * (below ? below->factorY : 1.0);
            if (Near(fx, coord.factorX) && Near(fy, coord.factorY))
                return 0;
            coord.factorX = fx;
            coord.factorY = fy;
        }
        ApplyContext();
        return 0;
    case kCodeMI: {
        // Mirroring combines as exclusive or, so mirroring on top of a mirrored level cancels out
        // and stores 0.
        uint8_t mirror = static_cast<uint8_t>((a.value != 0) != (below && below->mirror));
        if (mirror == coord.mirror)
            return 0;
        coord.mirror = mirror;
        ApplyContext();
        return 0;
    }
    case kCodeLA:
        // The stored type is signed, so it is cast back for the comparison: 65535 is kept as -1
        // and still matches when sent again.
        if (a.value == uint16_t(lineType.type))
            return 0;
        lineType.type = static_cast<int16_t>(a.value);
        ApplyContext();
        return 0;
    case kCodeLS:
    case kCodeLW: {
        double& field = c.code == kCodeLS ? lineType.elementFactor : lineType.patternFactor;
        if (Near(field, a.x))
            return 0;
        field = a.x;
        ApplyContext();
        return 0;
    }
    case kCodeText:
        // The unsigned cast keeps bytes above 127 from reaching the renderer as negative numbers.
        // Drawing stops at the first nonzero result, with the earlier characters already drawn.
        for (size_t i = 0; i < a.textLength; ++i)
            if (int r = renderer->DrawChar(c, static_cast<uint8_t>(a.text[i])))
                return static_cast<uint16_t>(r);
        return 0;
    case kCodeWRITE: {
        const char* p = a.text;
        const char* end = a.text + a.textLength;
        while (p < end && *p == ' ')
            ++p;
        // The output is built completely before drawing, so a bad expression or format draws
        // nothing.
        std::string out;
        // A leading "&" or quote selects the string evaluator; everything else is taken as a
        // number.
        if (p < end && (*p == '&' || *p == '"')) {
            uint16_t r = static_cast<uint16_t>(EvaluateString(p, c.memoryEnd, out));
            if (r)
                return r;
        } else {
            double v = 0;
            int r = EvaluateNumber(p, c.memoryEnd, v);
            if (r == kParseUnknownVar)
                return kResultUnknownVariable;
            if (r != kParseOk)
                return kResultSyntax;
            std::string_view format;
            // A format may follow the number; it runs from after the percent sign to the next
            // blank or the end. Without one, FormatNumber gets an empty format.
            if (p < end && *p == '%') {
                const char* f = ++p;
                while (p < end && *p != ' ')
                    ++p;
                format = std::string_view(f, p - f);
            }
            if (!FormatNumber(v, format, out))
                return kResultSyntax;
        }
        for (char ch : out)
            if (int r = renderer->DrawChar(c, static_cast<uint8_t>(ch)))
                return static_cast<uint16_t>(r);
        return 0;
    }
    case kCodeTH:
        if (Near(a.x, text.height))
            return 0;
        text.height = a.x;
        ApplyContext();
        renderer->HeightChanged();
        return 0;
    case kCodeTW:
        if (Near(a.x, text.widthFactor))
            return 0;
        text.widthFactor = a.x;
        ApplyContext();
        return 0;
    case kCodeTA: {
        uint16_t old = text.slant;
        // The slant is kept in hundredths of a degree, so 75 is stored as 7500.
        uint16_t slant = static_cast<uint16_t>(a.value * 100);
        text.slant = slant;
        ApplyContext();
        if (slant > old) {
            constexpr double toRad = kPi / 180.0;
            // Shifts the position along x by the difference in lean of the two slants over the
            // text height. From 60 to 90 degrees with height 10 and scale 1, this is (0.577 - 0) *
            // 10, about 5.77. A slant that shrinks or stays causes no move.
            double dx = (std::tan((90.0 - old / 100.0) * toRad) -
                         std::tan((90.0 - slant / 100.0) * toRad)) *
                        text.height * coord.scale;
            engine.MoveUser({dx, 0}, &records.plot);
        }
        return 0;
    }
    case kCodeTD:
        text.charDistance = a.signed1;
        return 0;
    case kCodeTB:
        return static_cast<uint16_t>(renderer->TabStop(a.value, a.x));
    case kCodeTP:
        hooks::ParagraphCommand(a.letter);
        return 0;
    case kCodeUL:
        // The underline must be completed before the flag is cleared, because the lambda does
        // nothing once kTextUL is off.
        if (!a.value)
            underline(); // the run ends here
        text.flags = a.value ? (text.flags | kTextUL) : (text.flags & ~kTextUL);
        return 0;
    case kCodeUD:
        renderer->SetUnderlineOffset(a.x);
        return 0;
    case kCodeBT:
        if (a.value) {
            text.flags |= kTextBT;
            text.blockStart = engine.GetPosition();
        } else {
            text.flags &= ~kTextBT;
        }
        renderer->BlockChanged(a.value != 0);
        return 0;
    case kCodeBN:
        // Block numbers count from 1 in the command and from 0 in the record; 0 and 1 both select
        // the first.
        text.blockNumber = a.value > 0 ? a.value - 1 : 0;
        text.blockX = a.signed1;
        text.blockY = a.signed2;
        return 0;
    case kCodeCP:
    case kCodeSP:
    case kCodePR: {
        uint16_t bit = c.code == kCodeCP ? kTextCP : (c.code == kCodeSP ? kTextSP : kTextPR);
        text.flags = a.value ? (text.flags | bit) : (text.flags & ~bit);
        return 0;
    }
    case kCodeLD:
        if (a.letter == 'A') {
            text.flags |= kTextLineDistanceAbsolute;
            // Without a number the command only switches between absolute and relative; each mode
            // keeps its own last distance.
            if (a.hasX)
                text.lineDistanceAbsolute = a.x;
        } else {
            text.flags &= ~kTextLineDistanceAbsolute;
            if (a.hasX)
                text.lineDistanceRelative = a.x;
        }
        return 0;
    case kCodeFR: {
        int kind = a.letter == 'B' ? 2 : a.letter == 'C' ? 3 : a.letter == 'R' ? 1 : a.letter == 'M' ? 5 : 0;
        return static_cast<uint16_t>(renderer->Frame(kind));
    }
    case kCodeCT: {
        int r = renderer->LoadFont(a.value & 0xFF);
        if (r == 0)
            r = SelectCharacterSet(1);
        if (r != 0) {
            // Either step may have failed, so both are repeated for the old font. The first error
            // is returned, and fontChanged is left untouched.
            renderer->LoadFont(-1); // the previous font again
            SelectCharacterSet(1);
            return static_cast<uint16_t>(r);
        }
        text.fontChanged = 1;
        return 0;
    }
    case kCodeRND:
        random.Seed(a.value);
        return 0;
    case kCodeESC:
        // The escape and encode lists address three sets through the thousands notation; the block
        // lists below use one set, where a number is always a plain bit.
        return ApplySetList(a.Text(), escapeSets, 3, true);
    case kCodeENC:
        return ApplySetList(a.Text(), encodeSets, 3, true);
    case kCodePBLK:
        return ApplySetList(a.Text(), &printBlocks, 1, false);
    case kCodeDBLK:
        return ApplySetList(a.Text(), &dataBlocks, 1, false);
    case kCodeAS:
        return kResultIncompatible;
    case kCodeJ:
        return CallSubprogram(c);
    case kCodeG:
        return JumpInMemory(c);
    case kCodeVDIAG: {
        for (int i = 0; i < VariableStore::kSlots; ++i) {
            if (hooks::EscapePressed())
                break;
            const VariableStore::Slot& s = variables.At(i);
            // Slots are filled from both ends: locals from 0, the others above NextFree. With 3
            // locals and NextFree at 10, slots 0 to 2 and 11 upward are visited and 3 to 10
            // skipped.
            bool used = i < variables.LocalCount() || i > variables.NextFree();
            if (!used || s.type == 0)
                continue;
            // strnlen is needed because a name of full length may have no terminating zero in the
            // slot.
            std::string name(s.name, strnlen(s.name, VariableStore::kNameLength));
            const char* scope = i < variables.LocalCount()
                                    ? "LOCAL"
                                    : (i > variables.PermBoundary() ? "PERM" : "GLOBAL");
            RunProgram("READ " + name + " " + scope + "\rE\r");
        }
        return 0;
    }
    case kCodeNC:
    case kCodeIN:
    case kCodeIT:
    case kCodeIR:
    case kCodeIK:
    case kCodeIU:
    case kCodeIW:
    case kCodeKP:
    case kCodeIC:
    case kCodeDI:
        return ExecuteHeader(c);
    default:
        return 0; // accepted without effect
    }
}

} // namespace penwork
