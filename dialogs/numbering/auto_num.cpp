#include "dialogs/numbering/auto_num.h"

#include "dialogs/numbering/fixed_text.h"

#include "foundation/text/format_args.h"
#include "foundation/text/number_text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kTextUnits = 96;    // AutoNumValue::Text
constexpr size_t kCounterUnits = 32; // the counter text, terminator included

bool IsBlankText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c == u' ' || c == u'\t'; });
}

enum class Range { Digit, Lower, Upper, None };

Range RangeOf(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return Range::Digit;
    if (c >= u'a' && c <= u'z')
        return Range::Lower;
    if (c >= u'A' && c <= u'Z')
        return Range::Upper;
    return Range::None;
}

// Hands the composed texts to the callback, EntryRepeat times each, counting Index.
class Emitter {
public:
    Emitter(const AutoNumSettings& settings, AutoNumCallback callback, void* user)
        : settings_(settings), callback_(callback), user_(user) {
        value_.Index = 0;
        std::fill(std::begin(value_.Text), std::end(value_.Text), u'\0');
    }

    // False once the run is to stop: the callback said so, or Index has no number left.
    bool Emit(std::u16string_view counter) {
        std::u16string text(FixedText(settings_.Prefix));
        text += counter;
        text += FixedText(settings_.Suffix);
        StoreFixedText(value_.Text, std::u16string_view(text).substr(0, kTextUnits - 1));
        for (int32_t i = 0; i < settings_.EntryRepeat; ++i) {
            if (value_.Index == INT32_MAX)
                return false;
            ++value_.Index;
            if (!callback_(&value_, user_))
                return false;
        }
        return true;
    }

private:
    const AutoNumSettings& settings_;
    AutoNumCallback callback_;
    void* user_;
    AutoNumValue value_;
};

std::u16string PlainCounter(uint8_t type, int32_t value) {
    const FormatArg args[] = {FormatArg(value)};
    const char16_t* format = type == kAutoNumHexadecimal ? u"%lX"
                             : type == kAutoNumOctal     ? u"%lo"
                                                         : u"%ld";
    return FormatWideText(format, args, kCounterUnits - 1);
}

std::u16string FormatCounter(uint8_t type, int32_t value, int precision) {
    if (precision <= 0)
        return PlainCounter(type, value);
    const FormatArg args[] = {FormatArg(precision), FormatArg(value)};
    const char16_t* format = type == kAutoNumHexadecimal ? u"%.*lX"
                             : type == kAutoNumOctal     ? u"%.*lo"
                                                         : u"%.*ld";
    return FormatWideText(format, args, kCounterUnits - 1);
}

bool RunNumericNumbering(const AutoNumSettings& settings, Emitter& emitter) {
    const std::u16string fromText(FixedText(settings.From));
    const std::u16string toText(FixedText(settings.To));
    int32_t from = 0;
    int32_t to = 0;
    // A blank bound is no number, whatever the parser makes of an empty digit run.
    if (IsBlankText(fromText) || IsBlankText(toText) || !StrToIntW(fromText.c_str(), &from) ||
        !StrToIntW(toText.c_str(), &to))
        return false;
    // The width of the larger bound (by value) written plainly.
    const int precision =
        settings.LeadingZeros ? int(PlainCounter(settings.Type, std::max(from, to)).size()) : 0;
    const int64_t step = settings.Step;
    auto emit = [&](int64_t v) {
        return emitter.Emit(FormatCounter(settings.Type, int32_t(v), precision));
    };
    for (int32_t pass = 0; pass < settings.CountRepeat; ++pass) {
        if (from < to) {
            for (int64_t v = from; v <= to; v += step)
                if (!emit(v))
                    return true;
        } else if (from > to) {
            for (int64_t v = from; v >= to; v -= step)
                if (!emit(v))
                    return true;
        } else if (!emit(from)) {
            return true;
        }
    }
    return true;
}

// The counter as a number: each character is a digit of its own range (0-9, a-z or A-Z), the
// last character counting ones, so that one odometer step ('9' to '0' carrying to the left) adds
// one. Counters of one shape order alike by code units and by this number.
class CounterNumber {
public:
    // The places of a counter whose characters all lie in a range (HaveSameCharClasses holds).
    explicit CounterNumber(std::u16string_view counter) {
        for (char16_t c : counter) {
            const Range range = RangeOf(c);
            places_.push_back({range == Range::Digit   ? u'0'
                               : range == Range::Lower ? u'a'
                                                       : u'A',
                               range == Range::Digit ? 10 : 26});
        }
    }

    // The number a counter of this shape stands for; seven letters need 33 bits.
    int64_t ValueOf(std::u16string_view counter) const {
        int64_t value = 0;
        for (size_t i = 0; i < places_.size(); ++i)
            value = value * places_[i].base + (counter[i] - places_[i].first);
        return value;
    }

    // The counter of this shape that stands for the value.
    std::u16string TextOf(int64_t value) const {
        std::u16string counter(places_.size(), u'\0');
        for (size_t i = places_.size(); i-- > 0;) {
            counter[i] = char16_t(places_[i].first + value % places_[i].base);
            value /= places_[i].base;
        }
        return counter;
    }

private:
    struct Place {
        char16_t first;
        int base;
    };
    std::vector<Place> places_;
};

bool RunAlphanumericNumbering(const AutoNumSettings& settings, Emitter& emitter) {
    const std::u16string from(FixedText(settings.From));
    const std::u16string to(FixedText(settings.To));
    if ((from.empty() || to.empty()) && from != to)
        return false;
    if (!HaveSameCharClasses(from.c_str(), to.c_str()))
        return false;
    // The odometer runs from From towards To, a Step of single steps at a time, and ends on To
    // even off the step grid; it never passes To, so it never carries out of the first place.
    // Each stretch is taken in one go as the difference of the two numbers.
    const CounterNumber number(from);
    const int64_t fromValue = number.ValueOf(from);
    const int64_t toValue = number.ValueOf(to);
    for (int32_t pass = 0; pass < settings.CountRepeat; ++pass) {
        if (!emitter.Emit(from))
            return true;
        for (int64_t value = fromValue; value != toValue;) {
            const int64_t stretch = std::min<int64_t>(settings.Step, std::abs(toValue - value));
            value += toValue > value ? stretch : -stretch;
            if (!emitter.Emit(number.TextOf(value)))
                return true;
        }
    }
    return true;
}

} // namespace

bool GenerateAutoNumbers(const AutoNumSettings* settings, AutoNumCallback callback, void* user) {
    if (!settings || !callback || settings->Type > kAutoNumOctal)
        return false;
    if (settings->Step < 1 || settings->EntryRepeat < 1 || settings->CountRepeat < 1)
        return false;
    Emitter emitter(*settings, callback, user);
    if (settings->Type == kAutoNumAlphanumeric)
        return RunAlphanumericNumbering(*settings, emitter);
    return RunNumericNumbering(*settings, emitter);
}

void ResetAutoNumSettings(AutoNumSettings* settings) {
    if (!settings)
        return;
    std::memset(settings, 0, sizeof *settings);
    settings->Type = kAutoNumDecimal;
    settings->Step = 1;
    settings->EntryRepeat = 1;
    settings->CountRepeat = 1;
    settings->FromClass = ClassifyCharacters(settings->From);
    settings->ToClass = ClassifyCharacters(settings->To);
}

uint32_t ClassifyCharacters(const char16_t* text) {
    if (!text)
        return 0;
    const std::u16string_view view(text);
    if (IsBlankText(view))
        return kCharBlank;
    uint32_t classes = 0;
    for (char16_t c : view) {
        switch (RangeOf(c)) {
        case Range::Lower:
            classes |= kCharLower;
            break;
        case Range::Upper:
            classes |= kCharUpper;
            break;
        case Range::Digit:
            classes |= kCharDigit;
            break;
        case Range::None:
            classes |= kCharOther;
            break;
        }
    }
    return classes;
}

bool HaveSameCharClasses(const char16_t* from, const char16_t* to) {
    if (!from || !to)
        return false;
    const std::u16string_view a(from);
    const std::u16string_view b(to);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Range range = RangeOf(a[i]);
        if (range == Range::None || RangeOf(b[i]) != range)
            return false;
    }
    return true;
}
