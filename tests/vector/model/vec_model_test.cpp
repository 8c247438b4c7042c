/*
 * Exercises the drawing model through its public calls: selecting, grouping, editing, adding and
 * removing objects, and writing and reading the whole model. Small models of lines are changed
 * step by step, and after each step the tests compare the return value, the object list and what
 * an attached observer was told. One observer counts the notifications by kind, and another logs
 * them as letters so that their order can be checked too. The object list may hold empty slots
 * after a removal until Pack closes them, so the order of the calls matters to the expected
 * indices and counts.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_line.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using test_support::CountingObserver;

using test_support::NewLine;

namespace {

// A model of n lines, line i from (10 i, 0) to (10 i + 5, 5), watched by the observer.
struct Fixture {
    // Line i gets colour i, so the selection's colour tells which line is selected.
    explicit Fixture(int n) {
        model.SetInterface(&observer);
        for (int i = 0; i < n; ++i)
            model.AddObject(NewLine(10 * i, 0, 10 * i + 5, 5, i));
        // Clears the counts from the additions above. Assigning in place keeps the address the
        // model was given, so the observer stays attached.
        observer = CountingObserver();
    }
    TDVecModel model;
    CountingObserver observer;
};

// The cast is unchecked: the slot must be filled, and with a line. A group in that slot would be
// misread.
double StartX(const TDVecModel& model, int index) {
    return static_cast<const TDVecLine*>(model.GetObject(index))->GetLine().P1.X;
}

TEST(VecModel, SelectionQueriesAndChanges) {
    Fixture f(5);
    // An index of -1 clears the selection, and false says there was nothing to clear. The call
    // with 99 further down does the same with two objects selected and so returns true.
    EXPECT_FALSE(f.model.SelectOnly(-1));
    EXPECT_TRUE(f.model.SelectOnly(2));
    EXPECT_FALSE(f.model.SelectOnly(2)); // already the only one: nothing counted
    EXPECT_EQ(f.observer.selection, 1);
    EXPECT_EQ(f.model.GetSelectedIndex(), 2);
    EXPECT_EQ(f.model.GetSelectedType(), kVecLine);
    EXPECT_EQ(f.model.GetSelectedColor(), 2);

    EXPECT_TRUE(f.model.ToggleSelection(4));
    EXPECT_FALSE(f.model.ToggleSelection(9));
    // Index and object are given only when exactly one object is selected; with two, the results
    // are -1 and null.
    EXPECT_EQ(f.model.GetSelectedIndex(), -1);
    EXPECT_EQ(f.model.GetSelectedObject(), nullptr);
    EXPECT_EQ(f.model.GetSelectedColor(), -1); // colours 2 and 4 differ
    TDLongArray indices;
    EXPECT_TRUE(f.model.GetSelectedIndices(indices));
    ASSERT_EQ(indices.GetCount(), 2);
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 4);

    EXPECT_TRUE(f.model.SelectOnly(99)); // beyond the list: deselects all
    EXPECT_EQ(f.model.GetSelectedCount(), 0);
    EXPECT_EQ(f.model.GetSelectedColor(), -1);
    EXPECT_FALSE(f.model.DeselectAll());
    EXPECT_TRUE(f.model.SelectAll());
    EXPECT_EQ(f.model.GetSelectedCountOfType(kVecLine), 5);
    EXPECT_EQ(f.model.GetCountOfType(kVecEllipse), 0);
    TDLongArray some;
    // An empty index list changes nothing and gives false.
    EXPECT_FALSE(f.model.DeselectIndices(some));
    some.Add(1);
    some.Add(7);
    EXPECT_TRUE(f.model.DeselectIndices(some));
    EXPECT_EQ(f.model.GetSelectedCount(), 4);
    EXPECT_TRUE(f.model.SelectIndices(some));
    EXPECT_EQ(f.model.GetSelectedCount(), 5);
}

TEST(VecModel, SelectInRectTakesWholeFrames) {
    Fixture f(3);
    // A rectangle without width selects nothing and sends no notification.
    EXPECT_FALSE(f.model.SelectInRect(0, 0, 0, 10)); // zero width
    EXPECT_EQ(f.observer.selection, 0);
    // Line 1 spans (10, 0)-(15, 5): touching the border from inside counts.
    EXPECT_TRUE(f.model.SelectInRect(15, 5, 10, 0));
    EXPECT_EQ(f.model.GetSelectedIndex(), 1);
    EXPECT_TRUE(f.model.SelectInRect(9, -1, 16, 6)); // already selected: still true
    EXPECT_EQ(f.observer.selection, 2);
    EXPECT_FALSE(f.model.SelectInRect(11, 0, 16, 6));

    // A B-spline is taken by its curve, not by its control points.
    auto* spline = new TDVecBSpline;
    for (TDMatPoint p : {TDMatPoint(100, 0), TDMatPoint(150, 100), TDMatPoint(200, 0)})
        spline->AddControlPoint(p);
    spline->BuildKnotVector();
    spline->CalculateCurve();
    f.model.AddObject(spline);
    // The middle control point at y 100 lies far outside this rectangle, which ends at y 51, so
    // success shows that the frame of the curve is what counts.
    EXPECT_TRUE(f.model.SelectInRect(99, -1, 201, 51));
    EXPECT_TRUE(spline->IsSelected());
}

TEST(VecModel, GroupAndUngroup) {
    Fixture f(5);
    f.model.SelectOnly(1);
    // One selected object is not enough to form a group.
    EXPECT_FALSE(f.model.GroupSelected());
    f.model.ToggleSelection(3);
    f.observer = CountingObserver();
    ASSERT_TRUE(f.model.GroupSelected());
    EXPECT_EQ(f.observer.changed, 1);
    EXPECT_EQ(f.observer.selection, 1);
    ASSERT_EQ(f.model.GetObjectCount(), 4);
    EXPECT_EQ(StartX(f.model, 0), 0.0);
    EXPECT_EQ(StartX(f.model, 1), 20.0);
    EXPECT_EQ(StartX(f.model, 2), 40.0);
    auto* group = dynamic_cast<TDVecGroup*>(f.model.GetObject(3));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsSelected());
    EXPECT_EQ(group->GetMemberCount(), 2);
    // Selection passes to the group as a whole; its members are deselected.
    EXPECT_FALSE(group->GetMember(0)->IsSelected());
    EXPECT_EQ(f.model.GetSelectedIndex(), 3);

    // The new group reports its own edits.
    f.observer = CountingObserver();
    // Moving shifts the group by (1, 1), which later shows in the ungrouped lines: 10 + 1 = 11 and
    // 30 + 1 = 31. The Update that follows brings the single notification.
    group->Move(1, 1);
    group->Update();
    EXPECT_EQ(f.observer.changed, 1);

    // The resolve lock makes ungrouping fail and leaves the group intact until it is lifted.
    group->SetResolveLock(true);
    EXPECT_FALSE(f.model.UngroupSelected());
    group->SetResolveLock(false);
    ASSERT_TRUE(f.model.UngroupSelected());
    ASSERT_EQ(f.model.GetObjectCount(), 5);
    EXPECT_EQ(StartX(f.model, 3), 11.0); // the members at the end, placed, in group order
    EXPECT_EQ(StartX(f.model, 4), 31.0);
    EXPECT_TRUE(f.model.GetObject(4)->IsSelected());
    // Ungrouped objects belong to the model: their edits are reported.
    f.observer = CountingObserver();
    f.model.GetObject(4)->Update();
    EXPECT_EQ(f.observer.changed, 1);
}

TEST(VecModel, CreateGroupOfSelectedLeavesTheModel) {
    Fixture f(3);
    f.model.SelectAll();
    f.model.GetObject(0)->SetLockSize(true);
    std::unique_ptr<TDVecGroup> group(f.model.CreateGroupOfSelected());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 2);
    EXPECT_FALSE(group->IsSelected());
    EXPECT_EQ(f.model.GetObjectCount(), 3);
    f.model.SelectOnly(0);
    f.model.ToggleSelection(1);
    f.model.GetObject(1)->SetLockSize(true);
    // Both selected lines are locked by now, which leaves nothing to group.
    EXPECT_EQ(f.model.CreateGroupOfSelected(), nullptr);
}

TEST(VecModel, EditsOfTheSelection) {
    Fixture f(3);
    f.model.GetObject(1)->SetLockResize(true);
    f.model.SelectAll();
    TDVecObjList copies;
    ASSERT_TRUE(f.model.CopySelected(copies));
    ASSERT_EQ(copies.GetCount(), 3);
    // The copies lose the resize lock but keep their selected state, and the original stays
    // locked.
    EXPECT_FALSE(copies.Get(1)->GetLockResize());
    EXPECT_TRUE(copies.Get(1)->IsSelected());
    EXPECT_TRUE(f.model.GetObject(1)->GetLockResize());
    EXPECT_EQ(f.model.GetSelectedLockResizeCount(), 1);

    f.observer = CountingObserver();
    EXPECT_TRUE(f.model.MoveSelected(1, 0));
    EXPECT_EQ(StartX(f.model, 2), 21.0);
    // One notification for each moved object, not one for the whole move.
    EXPECT_EQ(f.observer.changed, 3); // through the objects' Update
    EXPECT_TRUE(f.model.SetSelectedColor(0xFF));
    EXPECT_EQ(f.model.GetSelectedColor(), 0xFF);
    EXPECT_TRUE(f.model.SetSelectedLockSize(true));
    EXPECT_EQ(f.model.GetSelectedLockSizeCount(), 3);
    // True means there was a selection to work on, not that anything turned: with the size locks
    // set, the line stays where it was.
    EXPECT_TRUE(f.model.RotateSelected(90)); // refused by the locks
    EXPECT_EQ(StartX(f.model, 2), 21.0);
    f.model.SetSelectedLockSize(false);
    EXPECT_TRUE(f.model.RotateSelectedAbout(180, 0, 0));
    // Half a turn about (0, 0) takes the start (21, 0) to (-21, 0). The locks had to be lifted
    // first, or the call would have no effect.
    EXPECT_NEAR(StartX(f.model, 2), -21.0, 1e-9);

    f.observer = CountingObserver();
    f.model.SelectOnly(0);
    EXPECT_TRUE(f.model.DeleteSelected());
    EXPECT_EQ(f.model.GetObjectCount(), 2);
    EXPECT_EQ(f.observer.deleted, 1);
    // One selection notice comes from SelectOnly and one from the deletion, which removes a
    // selected object.
    EXPECT_EQ(f.observer.selection, 2);
    EXPECT_FALSE(f.model.DeleteSelected());
}

// Follows the object count through additions, emptied slots and packing, and who owns an object
// after each call.
TEST(VecModel, AddingAndRemovingObjects) {
    Fixture f(2);
    EXPECT_EQ(f.model.AddObject(nullptr), nullptr);
    TDVecLine* selected = NewLine(0, 0, 1, 1);
    selected->SetSelected(true);
    // Adding an object that is already selected changes the selection too, so both kinds of
    // notification are sent.
    f.model.AddObject(selected);
    EXPECT_EQ(f.observer.selection, 1);
    EXPECT_EQ(f.observer.added, 1);
    EXPECT_EQ(selected->GetOwner(), &f.model);

    TDVecObjList incoming;
    incoming.Add(NewLine(0, 0, 2, 2));
    incoming.Add(nullptr);
    // The model takes the objects out of the list, leaving null there, and skips the null entry.
    // The whole list counts as one addition, which brings the total to 2.
    EXPECT_TRUE(f.model.AddObjects(incoming));
    EXPECT_EQ(incoming.Get(0), nullptr);
    EXPECT_EQ(f.model.GetObjectCount(), 4);
    EXPECT_EQ(f.observer.added, 2);

    // The detached object has no owner and is the caller's to free. Its slot stays, empty, so the
    // other indices do not shift.
    std::unique_ptr<TDVecObject> out(f.model.DetachObject(0));
    EXPECT_EQ(out->GetOwner(), nullptr);
    EXPECT_EQ(f.model.GetObject(0), nullptr);
    EXPECT_EQ(f.model.GetSelectedCount(), 1); // the empty slot counts as unselected
    EXPECT_TRUE(f.model.DeleteObject(2));
    EXPECT_FALSE(f.model.DeleteObject(9));
    f.model.Pack();
    // Four slots less the detached one and the deleted one.
    EXPECT_EQ(f.model.GetObjectCount(), 2);

    TDVecObjList ellipses;
    f.observer = CountingObserver();
    EXPECT_FALSE(f.model.ExtractObjectsOfType(kVecEllipse, ellipses));
    // The notification is sent even though no ellipse was found and the call returned false.
    EXPECT_EQ(f.observer.deleted, 1);
    TDVecObjList lines;
    EXPECT_TRUE(f.model.ExtractObjectsOfType(kVecLine, lines));
    EXPECT_EQ(lines.GetCount(), 2);
    // Extraction closes the emptied slots itself; no Pack is needed here.
    EXPECT_EQ(f.model.GetObjectCount(), 0);
}

TEST(VecModel, RecordsInBothFormsAndOwners) {
    TDVecModel model;
    model.SetDefaultColor(0x00102030);
    model.SetTopLeft(TDMatPoint(1, 2));
    model.SetBottomRight(TDMatPoint(300, 200));
    model.AddObject(NewLine(0, 0, 10, 10, 5));
    const std::string text = test_support::XmlOf(model);
    EXPECT_EQ(text.substr(0, 200).find("<VectorModel>\n    <DefaultColor Format=\"RGB\">0x102030"
                                       "</DefaultColor>\n    <Top>1.000000</Top>\n"
                                       "    <Left>2.000000</Left>"),
              0u)
        << text;
    EXPECT_NE(text.find("<VectorObjects>\n        <VectorLine>"), std::string::npos);

    std::unique_ptr<TDVecModel> copies[] = {test_support::BinaryRoundTrip(model),
                                            test_support::XmlRoundTrip(model)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetDefaultColor(), 0x00102030);
        EXPECT_EQ(back->GetTopLeft().Y, 2.0);
        EXPECT_EQ(back->GetBottomRight().X, 300.0);
        ASSERT_EQ(back->GetObjectCount(), 1);
        CountingObserver observer;
        back->SetInterface(&observer);
        back->GetObject(0)->NotifyChanged();
        // Reaching the observer requires that reading has made the model the owner of its objects.
        EXPECT_EQ(observer.changed, 1);
    }

    auto unknown = test_support::ReadXml<TDVecModel>(
        "<VectorModel><VectorObjects><VectorSpiral/><VectorLine><X2>4</X2></VectorLine>"
        "</VectorObjects></VectorModel>");
    ASSERT_NE(unknown, nullptr);
    // The unknown VectorSpiral element is skipped without giving up the rest: the line after it is
    // still read.
    ASSERT_EQ(unknown->GetObjectCount(), 1);
    EXPECT_EQ(StartX(*unknown, 0), 0.0);
}

} // namespace

namespace {

// Logs the notifications in the order they come.
class RecordingObserver : public TDVecModelInterfaceBase {
public:
    std::string log;
    void OnModelChanged() override { log += "M"; }
    void OnObjectsAdded() override { log += "A"; }
    void OnObjectsDeleted() override { log += "D"; }
    void OnSelectionChanged() override { log += "S"; }
};

// Each log letter is one notification: M changed, A added, D deleted, S selection. Grouping gives
// M then S after the S of SelectAll, hence SMS, and ungrouping adds another MS. Deleting a single
// slot sends no D; that comes with Pack.
TEST(VecModel, NotificationSequences) {
    struct Case {
        const char* what;
        std::function<void(TDVecModel&)> act;
        const char* log;
    };
    const Case cases[] = {
        {"add a selected object",
         [](TDVecModel& m) {
             TDVecLine* line = NewLine(0, 0, 1, 1);
             line->SetSelected(true);
             m.AddObject(line);
         },
         "SA"},
        {"add an unselected object", [](TDVecModel& m) { m.AddObject(NewLine(0, 0, 1, 1)); }, "A"},
        {"group",
         [](TDVecModel& m) {
             m.SelectAll();
             m.GroupSelected();
         },
         "SMS"},
        {"group and ungroup",
         [](TDVecModel& m) {
             m.SelectAll();
             m.GroupSelected();
             m.UngroupSelected();
         },
         "SMSMS"},
        {"delete",
         [](TDVecModel& m) {
             m.SelectOnly(0);
             m.DeleteSelected();
         },
         "SDS"},
        {"delete a selected slot",
         [](TDVecModel& m) {
             m.SelectOnly(1);
             m.DeleteObject(1);
         },
         "SS"},
        {"pack",
         [](TDVecModel& m) {
             m.DeleteObject(0);
             m.Pack();
         },
         "D"},
        {"move through the objects",
         [](TDVecModel& m) {
             m.SelectAll();
             m.MoveSelected(1, 1);
         },
         "SMMM"},
        {"an object's own change", [](TDVecModel& m) { m.GetObject(2)->NotifyChanged(); }, "M"},
        {"nothing to select",
         [](TDVecModel& m) {
             m.SelectOnly(-1);
             m.DeselectAll();
         },
         ""},
    };
    for (const Case& c : cases) {
        TDVecModel model;
        for (int i = 0; i < 3; ++i)
            model.AddObject(NewLine(10 * i, 0, 10 * i + 5, 5));
        RecordingObserver observer;
        // Attached only after the three lines are in, so the log holds nothing but what the case
        // itself causes.
        model.SetInterface(&observer);
        c.act(model);
        EXPECT_EQ(observer.log, c.log) << c.what;
    }
}

} // namespace

namespace {

// RemoveInterface takes effect only when given the observer that is currently set, so one observer
// cannot detach another. A null pointer is refused as well.
TEST(VecModel, AnObserverDetachesOnlyItselfAndHearsNothingAfterwards) {
    TDVecModel model;
    CountingObserver first, second;
    EXPECT_FALSE(model.RemoveInterface(&first)); // none set
    ASSERT_TRUE(model.SetInterface(&first));
    EXPECT_FALSE(model.RemoveInterface(&second)); // not the one set: stays
    EXPECT_FALSE(model.RemoveInterface(nullptr));
    model.AddObject(NewLine(0, 0, 1, 1));
    EXPECT_EQ(first.added, 1);
    EXPECT_TRUE(model.RemoveInterface(&first));
    model.AddObject(NewLine(0, 0, 2, 2));
    model.GetObject(0)->NotifyChanged();
    // Still 1 after a further addition and a change: the removed observer is no longer called.
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(first.changed, 0);
    // After the removal the place is free, and the next observer hears of changes as usual.
    ASSERT_TRUE(model.SetInterface(&second));
    model.GetObject(1)->NotifyChanged();
    EXPECT_EQ(second.changed, 1);
}

} // namespace
