/*
 * Checks the generator of numbered texts, which turns a settings record into a run of values and
 * hands each one to a callback that may stop it. Settings builds such a record, Collect stores
 * what the callback receives, and Texts joins the two for runs that are expected to succeed.
 * Alphanumeric runs are also compared with a slow reference that turns the counter one position at
 * a time. The remaining tests cover repeats, early stops, refused settings, character classes and
 * defaults.
 */
#include "dialogs/numbering/auto_num.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Clears the whole array first and copies at most N - 1 units, so the text is always terminated
// and a longer one is cut.
template <size_t N> void Put(char16_t (&target)[N], std::u16string_view text) {
    std::fill(target, target + N, u'\0');
    std::copy_n(text.data(), std::min(text.size(), N - 1), target);
}

struct Collected {
    std::vector<std::u16string> texts;
    std::vector<int32_t> indexes;
    // Number of values after which Collect asks the run to stop; the default never does.
    size_t stopAfter = SIZE_MAX;
};

// Stores the value first and then decides, so the value that ends the run is part of the result.
// With stopAfter 3 the third call returns false and three texts are kept.
bool Collect(const AutoNumValue* value, void* user) {
    auto* run = static_cast<Collected*>(user);
    // Makes a copy of the text, so the collected strings do not depend on the value record after
    // the callback returns.
    run->texts.emplace_back(value->Text);
    run->indexes.push_back(value->Index);
    return run->texts.size() < run->stopAfter;
}

// Resets the record first, so members without a parameter, such as the repeats and the suffix,
// have their defaults. Tests change those on the returned copy.
AutoNumSettings Settings(uint8_t type, std::u16string_view from, std::u16string_view to,
                         int32_t step = 1, std::u16string_view prefix = u"X") {
    AutoNumSettings s;
    ResetAutoNumSettings(&s);
    s.Type = type;
    Put(s.From, from);
    Put(s.To, to);
    Put(s.Prefix, prefix);
    s.Step = step;
    // Classified from the stored arrays rather than the arguments, so the classes match the text
    // even if Put had to cut it. A test that changes From or To later would have to classify
    // again.
    s.FromClass = ClassifyCharacters(s.From);
    s.ToClass = ClassifyCharacters(s.To);
    return s;
}

std::vector<std::u16string> Texts(const AutoNumSettings& s) {
    Collected run;
    EXPECT_TRUE(GenerateAutoNumbers(&s, Collect, &run));
    return run.texts;
}

using Texts_ = std::vector<std::u16string>;

} // namespace

TEST(AutoNum, EveryExampleOfTheRuns) {
    struct Case {
        AutoNumSettings settings;
        Texts_ expected;
    };
    // The width comes from the larger bound: 120 has three digits, so 1 becomes 001. The values
    // are 1, 41 and 81, as 121 would pass the end.
    AutoNumSettings zeroDec = Settings(kAutoNumDecimal, u"1", u"120", 40, u"");
    zeroDec.LeadingZeros = 1;
    // Bounds are written in decimal for every numeric type. Here 1, 128 and 255 become 01, 80 and
    // FF, with the width taken from FF.
    AutoNumSettings zeroHex = Settings(kAutoNumHexadecimal, u"1", u"255", 127, u"");
    zeroHex.LeadingZeros = 1;
    // Numeric and alphanumeric runs end differently. From 1 to 6 in steps of 2 the numeric run
    // stops at 5, while a to e in steps of 3 gives a, d and then e, because the last alphanumeric
    // step is shortened to land on To.
    const Case cases[] = {
        {Settings(kAutoNumDecimal, u"1", u"6", 2), {u"X1", u"X3", u"X5"}},
        {Settings(kAutoNumDecimal, u"5", u"1"), {u"X5", u"X4", u"X3", u"X2", u"X1"}},
        {Settings(kAutoNumAlphanumeric, u"A8", u"B2"), {u"XA8", u"XA9", u"XB0", u"XB1", u"XB2"}},
        {Settings(kAutoNumAlphanumeric, u"b2", u"a9"), {u"Xb2", u"Xb1", u"Xb0", u"Xa9"}},
        {Settings(kAutoNumAlphanumeric, u"a", u"e", 3), {u"Xa", u"Xd", u"Xe"}},
        {Settings(kAutoNumHexadecimal, u"10", u"12", 1, u""), {u"A", u"B", u"C"}},
        {Settings(kAutoNumOctal, u"7", u"9", 1, u""), {u"7", u"10", u"11"}},
        {zeroDec, {u"001", u"041", u"081"}},
        {zeroHex, {u"01", u"80", u"FF"}},
        {Settings(kAutoNumDecimal, u" 3 ", u"+4", 1, u""), {u"3", u"4"}}, // blanks and sign
        {Settings(kAutoNumDecimal, u"-2", u"1", 1, u""), {u"-2", u"-1", u"0", u"1"}},
        {Settings(kAutoNumAlphanumeric, u"", u"", 1, u"P"), {u"P"}}, // the prefix alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(c.settings), c.expected)
            << std::string(c.settings.From, c.settings.From + 7).c_str();
}

TEST(AutoNum, RepeatsCountIndexAcrossTheWholeRun) {
    // EntryRepeat repeats each value on the spot and CountRepeat repeats the whole run, so two
    // values give 2 * 2 * 2 = 8 calls. The index goes on counting through all of them and starts
    // at 1.
    AutoNumSettings s = Settings(kAutoNumDecimal, u"1", u"2", 1, u"");
    s.EntryRepeat = 2;
    s.CountRepeat = 2;
    Collected run;
    ASSERT_TRUE(GenerateAutoNumbers(&s, Collect, &run));
    EXPECT_EQ(run.texts, (Texts_{u"1", u"1", u"2", u"2", u"1", u"1", u"2", u"2"}));
    EXPECT_EQ(run.indexes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Equal bounds still give one value, which the repeats turn into 3 * 2 = 6 texts.
    AutoNumSettings same = Settings(kAutoNumDecimal, u"7", u"7", 1, u"");
    same.EntryRepeat = 3;
    same.CountRepeat = 2;
    EXPECT_EQ(Texts(same), Texts_(6, u"7"));
}

TEST(AutoNum, AlphanumericCountsDownAcrossCarries) {
    const Texts_ texts = Texts(Settings(kAutoNumAlphanumeric, u"z9", u"b1", 1, u""));
    ASSERT_EQ(texts.size(), 25u * 10u - 1u); // b1 to z9, b0 left out
    EXPECT_EQ(texts[0], u"z9");
    // The tenth value uses up the digits of z; the next one wraps 0 back to 9 and lowers the
    // letter, giving y9.
    EXPECT_EQ(texts[9], u"z0");
    EXPECT_EQ(texts[10], u"y9");
    EXPECT_EQ(texts.back(), u"b1");
}

namespace {

// The odometer one turn at a time, as the run once took every step: the reference that the run's
// stretches must equal. A digit or letter at the end of its range wraps and carries to the left.
void TurnOnce(std::u16string& counter, bool up) {
    // Works from the rightmost place. The test happens before the decrement, so the unsigned index
    // ends cleanly after place 0, and an empty counter is left alone.
    for (size_t i = counter.size(); i-- > 0;) {
        char16_t& c = counter[i];
        // The range follows from the character itself, using the order digits, capitals, small
        // letters. A place therefore keeps its kind for good, but the counter may hold only ASCII
        // digits and letters.
        const char16_t first = c <= u'9' ? u'0' : c <= u'Z' ? u'A' : u'a';
        const char16_t last = char16_t(first + (first == u'0' ? 9 : 25));
        if (c != (up ? last : first)) {
            c = char16_t(up ? c + 1 : c - 1);
            return;
        }
        // Wraps this place and lets the loop carry on to the left: a9 turned up becomes b0. When
        // every place wraps, z9 goes round to a0.
        c = up ? first : last;
    }
}

// The run of From to To in single turns, Step turns (or fewer, up to To) for each value.
Texts_ RunOfSingleTurns(std::u16string_view from, std::u16string_view to, int32_t step) {
    std::u16string counter(from);
    Texts_ texts{counter};
    // Plain string comparison gives the direction because both bounds have the same length and the
    // same kind of character in each place. With different shapes the loop below might never meet
    // To.
    const bool up = counter < to;
    while (counter != to) {
        // Checks for To before every turn, so the last step may be shorter but cannot run past the
        // end.
        for (int32_t i = 0; i < step && counter != to; ++i)
            TurnOnce(counter, up);
        texts.push_back(counter);
    }
    return texts;
}

} // namespace

TEST(AutoNum, AlphanumericStepsEqualAsManySingleTurns) {
    struct Case {
        const char16_t* from;
        const char16_t* to;
        int32_t step;
    };
    // Steps of 259 and 260 from a0 to z9 sit on both sides of the edge: the range holds 260
    // values, so 259 turns reach z9 exactly and 260 must be shortened. Other cases have equal
    // bounds, or steps far longer than the range.
    const Case cases[] = {
        {u"a", u"z", 1},       {u"a", u"z", 7},        {u"z", u"a", 5},      {u"A8", u"B2", 3},
        {u"b2", u"a9", 2},     {u"z9", u"b1", 13},     {u"a0A", u"z9Z", 97}, {u"Zz9", u"Aa0", 250},
        {u"9", u"0", 4},       {u"00", u"99", 1000},   {u"m5", u"m5", 3},    {u"a9z", u"b0a", 1},
        {u"Aa00", u"Az99", 9}, {u"zz99", u"zy00", 26}, {u"a0", u"z9", 259},  {u"a0", u"z9", 260},
    };
    for (const Case& c : cases) {
        AutoNumSettings s = Settings(kAutoNumAlphanumeric, c.from, c.to, c.step, u"");
        // The second pass must start again at From, whatever position the first one ended in, so
        // the expected list is the reference run twice.
        s.CountRepeat = 2;
        const Texts_ once = RunOfSingleTurns(c.from, c.to, c.step);
        Texts_ expected = once;
        expected.insert(expected.end(), once.begin(), once.end());
        const std::u16string_view from(c.from);
        EXPECT_EQ(Texts(s), expected)
            << std::string(from.begin(), from.end()) << " step " << c.step;
    }
}

// Long steps over seven places are taken in one go; a single turn each would be billions.
TEST(AutoNum, AlphanumericLongStepsAcrossSevenPlaces) {
    // Seven letters give 26^7 = 8,031,810,176 values. Three full steps of 2,147,483,647 fit in,
    // and the fourth is shortened to end on zzzzzzz, which makes five texts.
    EXPECT_EQ(Texts(Settings(kAutoNumAlphanumeric, u"aaaaaaa", u"zzzzzzz", INT32_MAX, u"")),
              (Texts_{u"aaaaaaa", u"gytisyx", u"nxmrlxu", u"uwgaewr", u"zzzzzzz"}));
    const Texts_ down = Texts(Settings(kAutoNumAlphanumeric, u"Z9z9Z9z", u"A0a0A0a", 9999999, u""));
    // Four letters and three digits give 456,976,000 values. Counting down takes 45 full steps of
    // 9,999,999 and a shortened one, so with the start there are 47 texts.
    ASSERT_EQ(down.size(), 47u);
    EXPECT_EQ(down[1], u"Z4i0S4q");
    EXPECT_EQ(down[2], u"Y8q1K9h");
    EXPECT_EQ(down.back(), u"A0a0A0a");
}

TEST(AutoNum, StoppingCallbackEndsTheRunAndCountsAsSuccess) {
    AutoNumSettings s = Settings(kAutoNumDecimal, u"1", u"1000000", 1, u"");
    // Stopping must end the repeats as well: no second pass may begin after the third value.
    s.CountRepeat = 5;
    Collected run;
    run.stopAfter = 3;
    EXPECT_TRUE(GenerateAutoNumbers(&s, Collect, &run));
    EXPECT_EQ(run.texts, (Texts_{u"1", u"2", u"3"}));
}

TEST(AutoNum, TextsAreCutAtNinetyFiveCharacters) {
    AutoNumSettings s =
        Settings(kAutoNumAlphanumeric, u"abcdefg", u"abcdefg", 1, u"PPPPPPPPPPPPPPP");
    Put(s.Suffix, u"SSSSSSSSSSSSSSS");
    EXPECT_EQ(Texts(s), Texts_{u"PPPPPPPPPPPPPPPabcdefgSSSSSSSSSSSSSSS"}); // 37 characters

    // A record filled to the last unit without a terminator is read within its arrays.
    AutoNumSettings full = Settings(kAutoNumDecimal, u"1", u"1", 1, u"");
    // Overwrites the terminators too. Only 15 units of each array may come out, the same number
    // that a properly terminated text can hold in the case above.
    std::fill(std::begin(full.Prefix), std::end(full.Prefix), u'p');
    std::fill(std::begin(full.Suffix), std::end(full.Suffix), u's');
    EXPECT_EQ(Texts(full), Texts_{std::u16string(15, u'p') + u"1" + std::u16string(15, u's')});
}

TEST(AutoNum, RunsThatCannotStartAnswerFalseWithoutACall) {
    struct Case {
        const char* what;
        AutoNumSettings settings;
    };
    AutoNumSettings badType = Settings(kAutoNumDecimal, u"1", u"2");
    badType.Type = 4;
    AutoNumSettings noStep = Settings(kAutoNumDecimal, u"1", u"2", 0);
    AutoNumSettings noRepeat = Settings(kAutoNumDecimal, u"1", u"2");
    noRepeat.EntryRepeat = -1;
    // Each case breaks one rule. For "other characters" the bounds have equal lengths and matching
    // places, but the hyphen cannot be counted.
    const Case cases[] = {
        {"type outside 0-3", badType},
        {"letters as numeric bound", Settings(kAutoNumDecimal, u"a", u"2")},
        {"empty numeric bound", Settings(kAutoNumDecimal, u"", u"2")},
        {"one empty alphanumeric bound", Settings(kAutoNumAlphanumeric, u"a1", u"")},
        {"different shapes", Settings(kAutoNumAlphanumeric, u"A", u"a")},
        {"different lengths", Settings(kAutoNumAlphanumeric, u"a1", u"a12")},
        {"other characters", Settings(kAutoNumAlphanumeric, u"a-1", u"a-9")},
        {"step 0", noStep},
        {"repeat -1", noRepeat},
    };
    for (const Case& c : cases) {
        Collected run;
        EXPECT_FALSE(GenerateAutoNumbers(&c.settings, Collect, &run)) << c.what;
        // A refusal has to come before the first callback, so that a caller never receives part of
        // a run that then fails.
        EXPECT_TRUE(run.texts.empty()) << c.what;
    }
    AutoNumSettings s = Settings(kAutoNumDecimal, u"1", u"2");
    Collected run;
    EXPECT_FALSE(GenerateAutoNumbers(nullptr, Collect, &run));
    EXPECT_FALSE(GenerateAutoNumbers(&s, nullptr, &run));
}

TEST(AutoNum, HexadecimalAndOctalWriteNegativeValuesAsTheir32Bits) {
    // The 32 bits of -1 split into ten groups of three and two bits left over, which gives ten
    // sevens behind a 3. Decimal runs keep the minus sign instead.
    EXPECT_EQ(Texts(Settings(kAutoNumOctal, u"-1", u"-1", 1, u"")), Texts_{u"37777777777"});
    EXPECT_EQ(Texts(Settings(kAutoNumHexadecimal, u"-1", u"-1", 1, u"")), Texts_{u"FFFFFFFF"});
}

TEST(AutoNum, CharacterClassesAndShapes) {
    struct Case {
        const char16_t* text;
        uint32_t classes;
    };
    // Blank is reported only when the text has nothing but blanks or is empty. Next to other
    // characters a blank counts as kCharOther, as in " 1".
    const Case cases[] = {
        {u"", kCharBlank},
        {u" \t ", kCharBlank},
        {u"a", kCharLower},
        {u"Zz9", kCharLower | kCharUpper | kCharDigit},
        {u"1-2", kCharDigit | kCharOther},
        {u" 1", kCharDigit | kCharOther},
        {u"\u00e4", kCharOther}, // only the ASCII ranges are letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyCharacters(c.text), c.classes);
    // Null gives no class at all, unlike empty text, which is kCharBlank.
    EXPECT_EQ(ClassifyCharacters(nullptr), 0u);

    // Shapes are compared place by place, so length and letter case both matter. Two hyphens do
    // not match even though they are equal, because only letters and digits can be counted.
    EXPECT_TRUE(HaveSameCharClasses(u"A8", u"B2"));
    EXPECT_TRUE(HaveSameCharClasses(u"", u""));
    EXPECT_FALSE(HaveSameCharClasses(u"A8", u"b2"));
    EXPECT_FALSE(HaveSameCharClasses(u"A8", u"B"));
    EXPECT_FALSE(HaveSameCharClasses(u"-", u"-"));
    EXPECT_FALSE(HaveSameCharClasses(nullptr, u""));
}

TEST(AutoNum, DefaultsAreDecimalWithSingleSteps) {
    AutoNumSettings s;
    // Fills the record with a non-zero pattern first, so a member that the reset forgot would show
    // up instead of being zero by luck.
    std::fill(reinterpret_cast<char*>(&s), reinterpret_cast<char*>(&s) + sizeof s, '\x5a');
    ResetAutoNumSettings(&s);
    EXPECT_EQ(s.Type, kAutoNumDecimal);
    EXPECT_EQ(s.Step, 1);
    EXPECT_EQ(s.EntryRepeat, 1);
    EXPECT_EQ(s.CountRepeat, 1);
    EXPECT_EQ(s.From[0], 0);
    EXPECT_EQ(s.Prefix[0], 0);
    EXPECT_EQ(s.AppendText + s.LeadingZeros + s.AppendPage, 0);
    EXPECT_EQ(s.FromClass, kCharBlank);
    EXPECT_EQ(s.ToClass, kCharBlank);
    // Null must be accepted; the check is simply that the call returns.
    ResetAutoNumSettings(nullptr);
}
