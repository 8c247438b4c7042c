// Feeding records into a marking, through the editor interface the marking editor implements:
// a fake editor whose carriers hold a few records each and which notes every call.

#include "import_fakes.h"

#include <string>
#include <vector>

namespace {

class FakeMarkingEditor : public TDImportMarkingTarget {
public:
    // Each carrier takes this many records; the editor moves on by itself when one is full.
    explicit FakeMarkingEditor(int perCarrier = 10) : perCarrier_(perCarrier) {}

    std::vector<std::string> calls;
    std::vector<TDImportPlacement> placements; // texts not kept

    void BeginImportStep() override {
        calls.push_back("snapshot");
        calls.push_back("suspend");
    }
    void EndImportStep() override {
        calls.push_back("resume");
        ended = true;
    }
    bool ended = false; // the import's step was closed

    int32_t GetCurrentCarrier() const override { return carrier_; }
    void NextCarrier() override {
        calls.push_back("next");
        ++carrier_;
        filled_ = 0;
    }
    void SetBorderText(const char16_t* text) override {
        calls.push_back("border " + std::to_string(carrier_) + " " + Utf8(text));
    }
    void PutRecord(const TDImportPlacement& placement) override {
        calls.push_back("put " + std::to_string(carrier_) + " " + Utf8(placement.Text));
        placements.push_back(placement);
        placements.back().Text = nullptr;
        if (++filled_ == perCarrier_) {
            ++carrier_;
            filled_ = 0;
        }
    }

    // The calls between the undo bracket.
    std::vector<std::string> Fed() const {
        EXPECT_GE(calls.size(), 3u);
        if (calls.size() < 3)
            return {};
        EXPECT_EQ(calls[0], "snapshot");
        EXPECT_EQ(calls[1], "suspend");
        EXPECT_EQ(calls.back(), "resume");
        return std::vector<std::string>(calls.begin() + 2, calls.end() - 1);
    }

private:
    int perCarrier_;
    int32_t carrier_ = 0;
    int filled_ = 0;
};

constexpr TDImportFeedOptions kBoth{true, true};

RecordFields Keyed(const char* text, const char* k1, const char* k2, const char* k3) {
    return {text, std::string(k1), std::string(k2), std::string(k3)};
}

using Calls = std::vector<std::string>;

TEST(MarkingFeeding, AChangeOfKeyStartsALabelledCarrier) {
    RecordList list(
        {Keyed("r1", "a", "b", "c"), Keyed("r2", "a", "b", "c"), Keyed("r3", "a", "b", "d")});
    FakeMarkingEditor editor;
    FeedMarking(&editor, kBoth, list.get());
    EXPECT_EQ(editor.Fed(), (Calls{"border 0 a b c", "put 0 r1", "put 0 r2", "next",
                                   "border 1 a b d", "put 1 r3"}));
    EXPECT_TRUE(editor.ended);
}

TEST(MarkingFeeding, EachOptionAlone) {
    RecordList list({Keyed("r1", "a", "b", "c"), Keyed("r2", "x", "y", "z")});
    FakeMarkingEditor carriers;
    FeedMarking(&carriers, {true, false}, list.get());
    EXPECT_EQ(carriers.Fed(), (Calls{"put 0 r1", "next", "put 1 r2"}));
    FakeMarkingEditor labels;
    FeedMarking(&labels, {false, true}, list.get());
    EXPECT_EQ(labels.Fed(), (Calls{"border 0 a b c", "put 0 r1", "put 0 r2"}));
}

TEST(MarkingFeeding, OnlyThreeKeysGivenAndNotEmptyMakeAKey) {
    // The delivered filters hand over empty keys; a partly null key is no key either.
    RecordList list({Keyed("r1", "a", "b", "c"),
                     {"r2", std::string("x"), std::nullopt, std::string("z")},
                     Keyed("r3", "", "", ""),
                     {"r4", std::nullopt, std::nullopt, std::nullopt},
                     Keyed("r5", "a", "b", "c")});
    FakeMarkingEditor editor;
    FeedMarking(&editor, kBoth, list.get());
    EXPECT_EQ(editor.Fed(), (Calls{"border 0 a b c", "put 0 r1", "put 0 r2", "put 0 r3", "put 0 r4",
                                   "put 0 r5"}));
}

TEST(MarkingFeeding, TextsAndKeysAreUtf8) {
    RecordList list({Keyed("Gr\xC3\xBC\xC3\x9F"
                           "e",
                           "K\xC3\xB6ln", "2", "\xE2\x82\xAC")});
    FakeMarkingEditor editor;
    FeedMarking(&editor, kBoth, list.get());
    EXPECT_EQ(editor.Fed(), (Calls{"border 0 K\xC3\xB6ln 2 \xE2\x82\xAC", "put 0 Gr\xC3\xBC\xC3\x9F"
                                                                          "e"}));
}

TEST(MarkingFeeding, CarriersTheEditorMovesToByItselfAreLabelledNotSkipped) {
    // Two records fill carrier 0 and the editor moves on to carrier 1 itself: a new key in the
    // third record labels carrier 1 rather than skipping it, and so does the same key.
    for (const char* third : {"d", "c"}) {
        RecordList list(
            {Keyed("r1", "a", "b", "c"), Keyed("r2", "a", "b", "c"), Keyed("r3", "a", "b", third)});
        FakeMarkingEditor editor(2);
        FeedMarking(&editor, kBoth, list.get());
        EXPECT_EQ(editor.Fed(), (Calls{"border 0 a b c", "put 0 r1", "put 0 r2",
                                       std::string("border 1 a b ") + third, "put 1 r3"}));
    }
}

TEST(MarkingFeeding, RecordsWithoutTextCountForTheKeys) {
    // Nothing placed yet under the first key: its change moves nowhere. Then r3 is placed and
    // the third key moves on.
    RecordList list({{std::nullopt, std::string("a"), std::string("b"), std::string("c")},
                     Keyed("r2", "a", "b", "d"),
                     {std::nullopt, std::string("a"), std::string("b"), std::string("e")}});
    FakeMarkingEditor editor;
    FeedMarking(&editor, kBoth, list.get());
    EXPECT_EQ(editor.Fed(), (Calls{"border 0 a b c", "put 0 r2", "next", "border 1 a b e"}));
}

TEST(MarkingFeeding, LongKeysAreCutAtACharacterBoundary) {
    // 30 + 1 + 30 + 1 bytes, then "é" would take bytes 63 and 64: the key ends before it.
    const std::string thirty(30, 'k');
    RecordList list({Keyed("r", thirty.c_str(), thirty.c_str(), "\xC3\xA9z")});
    FakeMarkingEditor editor;
    FeedMarking(&editor, kBoth, list.get());
    EXPECT_EQ(editor.Fed()[0], "border 0 " + thirty + " " + thirty + " ");
}

TEST(MarkingFeeding, CodesBecomeContentCodes) {
    struct Case {
        int32_t orientation, horizontal, vertical;
        uint8_t wantOrientation, wantHorizontal, wantVertical;
    };
    const Case cases[] = {
        {-1, -1, -1, 255, 0, 0}, {0, 0, 0, 0, 1, 1},   {90, 1, 1, 1, 2, 2},
        {180, 2, 2, 2, 3, 3},    {270, 0, 2, 3, 1, 3}, {45, 3, -2, 255, 0, 0},
    };
    for (const Case& c : cases) {
        RecordList list({{"t", std::string(), std::string(), std::string(), c.orientation,
                          c.horizontal, c.vertical}});
        FakeMarkingEditor editor;
        FeedMarking(&editor, kBoth, list.get());
        ASSERT_EQ(editor.placements.size(), 1u);
        const TDImportPlacement& p = editor.placements[0];
        EXPECT_EQ(p.Orientation, c.wantOrientation) << c.orientation;
        EXPECT_EQ(p.HorizontalAlign, c.wantHorizontal) << c.horizontal;
        EXPECT_EQ(p.VerticalAlign, c.wantVertical) << c.vertical;
        EXPECT_EQ(p.ElementWidth, 0);
        for (int32_t margin : p.Margins)
            EXPECT_EQ(margin, 0);
    }
}

TEST(MarkingFeeding, NothingForANullArgumentOrNoRecords) {
    RecordList list = RecordList::Texts({"r1"});
    FakeMarkingEditor editor;
    FeedMarking(nullptr, kBoth, list.get());
    FeedMarking(&editor, kBoth, nullptr);
    RecordList empty({});
    FeedMarking(&editor, kBoth, empty.get());
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_FALSE(editor.ended);
}

TEST(MarkingFeeding, ACountBeyondTheArrayStopsAtItsEnd) {
    RecordList list = RecordList::Texts({"r1", "r2"});
    auto* damaged = const_cast<ImportRecordList*>(list.get());
    damaged->count = 1000;
    FakeMarkingEditor editor;
    FeedMarking(&editor, kBoth, damaged);
    damaged->count = 2;
    EXPECT_EQ(editor.Fed(), (Calls{"put 0 r1", "put 0 r2"}));
}

} // namespace
