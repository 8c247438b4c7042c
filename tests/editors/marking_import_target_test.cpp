// Records of an import fed into a marking editor through what it offers the feeding.

#include "import/import_fakes.h"
#include "marking_fixture.h"

#include "../marking/sample_marking.h"
#include "editors/markings/marking_import_target.h"
#include "marking/core/marking_enums.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/template/marking_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace editors_test;
using test_support::TextAt;

namespace {

// One carrier a page: a border element for the key, then two elements for records.
std::unique_ptr<TDMarking> KeyedMarking() {
    std::vector<TDRect> elements;
    for (int e = 0; e < 3; ++e)
        elements.emplace_back(e * 10000, 0, 10000, 10000);
    auto marking = PlannedMarking(200000, 100000,
                                  {SpacePlan{TDRect(0, 0, 200000, 100000),
                                             {StencilPlan{TDRect(0, 0, 30000, 10000), elements}}}});
    marking->GetTemplate()->GetElement(0, 0, 0)->SetType(kElementTypeBorder);
    return marking;
}

RecordFields Keyed(const char* text, const char* key3) {
    return {text, std::string("a"), std::string("b"), std::string(key3)};
}

struct Feeding : OpenedMarking {
    Feeding() : OpenedMarking(*KeyedMarking()) { editor.SetCurrentContent(0, 0, 0); }
    // As the marking window runs an import: one snapshot, undo suspended around the feeding.
    void Feed(const RecordList& list) {
        TDMarkingImportTarget target(editor);
        FeedMarking(&target, TDImportFeedOptions{true, true}, list.get());
    }
    std::string Text(int page, int element) { return TextAt(Marking(), page, 0, 0, element); }
};

} // namespace

TEST(MarkingImportTarget, AKeyChangeOnAPageTheRecordsOpenedLabelsThatPage) {
    Feeding f;
    // Two records fill the first page's carrier: the next record opens a page of its own, which
    // the key change must not skip.
    f.Feed(RecordList({Keyed("r1", "c"), Keyed("r2", "c"), Keyed("r3", "d")}));
    ASSERT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.Text(0, 0), "a b c");
    EXPECT_EQ(f.Text(0, 1), "r1");
    EXPECT_EQ(f.Text(0, 2), "r2");
    EXPECT_EQ(f.Text(1, 0), "a b d");
    EXPECT_EQ(f.Text(1, 1), "r3");
    EXPECT_TRUE(f.editor.IsModified());
}

TEST(MarkingImportTarget, AKeyChangeInAPartlyFilledCarrierMovesToANewOne) {
    Feeding f;
    f.Feed(RecordList({Keyed("r1", "c"), Keyed("r2", "d")}));
    ASSERT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.Text(0, 1), "r1");
    EXPECT_EQ(f.Text(0, 2), "");
    EXPECT_EQ(f.Text(1, 0), "a b d");
    EXPECT_EQ(f.Text(1, 1), "r2");
}

TEST(MarkingImportTarget, AWholeImportIsOneUndoStep) {
    Feeding f;
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    f.Feed(RecordList::Texts({"r1", "r2", "r3", "r4", "r5"}));
    ASSERT_EQ(f.editor.GetPageCount(), 3);
    EXPECT_EQ(f.Text(2, 1), "r5");
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.editor.GetPageCount(), 1);
    EXPECT_EQ(f.Text(0, 1), "");
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

TEST(MarkingImportTarget, EachRecordShowsAtOnceAndANewPagesCarrierHasNoColourText) {
    Feeding f;
    const int before = f.form.window.updatesNow;
    f.Feed(RecordList::Texts({"r1", "r2", "r3"}));
    EXPECT_EQ(f.form.window.updatesNow, before + 3);
    const TDMarkingCarrierLocation* location = f.Marking().GetCarrierLocation(1, 0);
    ASSERT_TRUE(location && location->GetCarrier(0));
    EXPECT_STREQ(location->GetCarrier(0)->GetColor(), "");
}
