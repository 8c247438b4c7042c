/*
 * Runs the format engine on a list of typed arguments instead of a C argument list. TypedArgs
 * hands the arguments out in order and checks each one's kind against the request; a mismatch
 * yields a neutral value and a flag, which TakeRefusal turns into a count. FormatWideArgs prints
 * into a buffer, FormatFitsArgs uses the count to judge whether format and arguments agree, and
 * FormatWideText returns the printed text as a string. Each call makes its own TypedArgs, so no
 * state passes between calls.
 */
#include "foundation/text/format_args.h"

#include "foundation/text/format_engine.h"

#include <algorithm>
#include <vector>

namespace {

// The typed arguments of one call, handed out in order; a request that they cannot serve is
// answered with a neutral value and remembered as a refusal of the current directive.
class TypedArgs {
public:
    explicit TypedArgs(std::span<const FormatArg> args) : args_(args) {}

    int64_t Signed(format_engine::Spec::Size size) { return Truncated(Integer(), size, true); }
    uint64_t Unsigned(format_engine::Spec::Size size) {
        return uint64_t(Truncated(Integer(), size, false));
    }
    double Real() {
        const FormatArg* arg = Next();
        if (arg && arg->kind() == FormatArg::Kind::Real)
            return arg->real();
        refused_ = true;
        return 0;
    }
    format_engine::TextArg Text(bool wide) {
        const FormatArg* arg = Next();
        // The argument's own kind decides the width, whatever the directive asked for; wide
        // matters only for a null text.
        if (arg && arg->kind() == FormatArg::Kind::WideText)
            return {true, arg->wide(), nullptr, arg->length()};
        if (arg && arg->kind() == FormatArg::Kind::NarrowText)
            return {false, nullptr, arg->narrow(), arg->length()};
        // A pointer argument of value zero is accepted as a null text; a missing argument or
        // another kind is a refusal.
        if (!arg || arg->kind() != FormatArg::Kind::Pointer || arg->bits() != 0)
            refused_ = true;
        return {wide, nullptr, nullptr, -1}; // a null text prints "(null)"
    }
    format_engine::CharArg Character(bool wide) {
        const FormatArg* arg = Next();
        if (arg && arg->kind() == FormatArg::Kind::WideChar)
            return {int(arg->bits()), true};
        if (arg && arg->kind() == FormatArg::Kind::NarrowChar)
            return {int(arg->bits()), false};
        // A plain integer carries no width of its own, so the directive's applies; character
        // arguments keep theirs.
        if (arg && arg->kind() == FormatArg::Kind::Integer)
            return {int(arg->bits()), wide};
        refused_ = true;
        return {' ', wide};
    }
    uintptr_t Pointer() {
        const FormatArg* arg = Next();
        if (arg &&
            (arg->kind() == FormatArg::Kind::Pointer || arg->kind() == FormatArg::Kind::Integer))
            return uintptr_t(arg->bits());
        if (arg && arg->kind() == FormatArg::Kind::WideText)
            return reinterpret_cast<uintptr_t>(arg->wide());
        if (arg && arg->kind() == FormatArg::Kind::NarrowText)
            return reinterpret_cast<uintptr_t>(arg->narrow());
        refused_ = true;
        return 0;
    }
    int Int() { return int(Truncated(Integer(), format_engine::Spec::Default, true)); }
    // Reads and resets the flag, so several refused requests since the last call raise the count
    // by one only.
    bool TakeRefusal() {
        bool refused = refused_;
        refused_ = false;
        if (refused)
            ++misfits_;
        return refused;
    }
    void NoteUnknown() { ++misfits_; }
    // Directives the arguments could not serve, and directives of no known conversion.
    size_t Misfits() const { return misfits_; }

private:
    // An argument is used up even when its kind does not fit, so the requests after it still meet
    // their own arguments. Past the end the answer is null.
    const FormatArg* Next() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    uint64_t Integer() {
        const FormatArg* arg = Next();
        if (arg &&
            (arg->kind() == FormatArg::Kind::Integer || arg->kind() == FormatArg::Kind::WideChar ||
             arg->kind() == FormatArg::Kind::NarrowChar))
            return arg->bits();
        refused_ = true;
        return 0;
    }

    // The value as the directive's size reads it, like a C argument of that type.
    static int64_t Truncated(uint64_t bits, format_engine::Spec::Size size, bool isSigned) {
        using S = format_engine::Spec;
        // Cuts to the directive's width and then extends by sign or with zeros. Bits 200 read as
        // Char give -56 signed and 200 unsigned; 0xFFFFFFFF at the default size gives -1 or
        // 4294967295.
        switch (size) {
        case S::Char:
            return isSigned ? int64_t(int8_t(bits)) : int64_t(uint8_t(bits));
        case S::Short:
            return isSigned ? int64_t(int16_t(bits)) : int64_t(uint16_t(bits));
        case S::Long64:
        case S::Pointer:
            return int64_t(bits);
        default:
            return isSigned ? int64_t(int32_t(bits)) : int64_t(uint32_t(bits));
        }
    }

    std::span<const FormatArg> args_;
    size_t next_ = 0;
    bool refused_ = false;
    size_t misfits_ = 0;
};

} // namespace

int FormatWideArgs(char16_t* buffer, size_t size, const char16_t* format,
                   std::span<const FormatArg> args) {
    TypedArgs source(args);
    return format_engine::Format(buffer, size, format, source);
}

bool FormatFitsArgs(const char16_t* format, std::span<const FormatArg> args) {
    TypedArgs source(args);
    char16_t none = 0;
    // Only the verdict matters, so a one-unit buffer will do and any non-negative result passes.
    // Arguments left over after the last directive are not counted as misfits.
    return format_engine::Format(&none, 1, format, source) >= 0 && source.Misfits() == 0;
}

std::u16string FormatWideText(std::u16string_view format, std::span<const FormatArg> args,
                              size_t maxLength) {
    // A view need not end in a zero, but the engine gets a bare pointer, so a terminated copy is
    // made.
    std::u16string terminated(format);
    // One unit more than maxLength leaves room for the terminator.
    std::vector<char16_t> buffer(maxLength + 1);
    int n = FormatWideArgs(buffer.data(), buffer.size(), terminated.c_str(), args);
    if (n < 0)
        return std::u16string();
    // The count is capped to what the buffer can hold: with maxLength 5, a result of 8 still
    // copies 5 units.
    return std::u16string(buffer.data(), std::min(size_t(n), maxLength));
}
