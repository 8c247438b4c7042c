/*
 * Exercises the typed arrays with three kinds of element: plain values in TDArray, objects with a
 * destructor in TDObjArray, and long values read through the checked access of TDEasyArray.
 * Tracked keeps its record in static members shared by the tests, so a test clears the list of
 * destroyed ids just before the step it measures and compares the order afterwards. The live count
 * has to come back to its earlier value once arrays and temporaries are gone.
 */
#include "foundation/containers/array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Point {
    int32_t x, y;
};

// Counts live instances; relocatable as raw bytes although it has its own destructor.
struct Tracked {
    static inline std::vector<int> destroyed;
    static inline int live = 0;
    int id = -1;
    Tracked() { ++live; }
    explicit Tracked(int i) : id(i) { ++live; }
    // Declaring this constructor suppresses the implicit move, so a Tracked built from another one
    // is counted here even when the source is a temporary.
    Tracked(const Tracked& o) : id(o.id) { ++live; }
    ~Tracked() {
        --live;
        destroyed.push_back(id);
    }
};

} // namespace

// Has to precede the first use of TDObjArray<Tracked> and stand outside the unnamed namespace,
// because a specialisation belongs to the namespace of its template.
template <> struct TDTriviallyRelocatable<Tracked> : std::true_type {};

TEST(Array, TypedSlotsHoldValues) {
    TDArray<Point> a;
    for (int i = 0; i < 25; ++i)
        *a.AppendSlots(1) = {i, -i};
    EXPECT_EQ(a.GetCount(), 25);
    // 30 is what a step of 10 gives: single appends grow the buffer at elements 1, 11 and 21.
    EXPECT_EQ(a.GetCapacity(), 30);
    EXPECT_EQ(a.GetItem(24)->y, -24);
    EXPECT_EQ(a.GetItem(25), nullptr);
    Point* p = a.InsertSlots(0, 1);
    ASSERT_NE(p, nullptr);
    *p = {100, 100};
    // The insert moved the former first element, {0, 0}, up to index 1.
    EXPECT_EQ(a.GetItem(1)->x, 0);
    const TDArray<Point>& c = a;
    EXPECT_EQ(c.GetItem(0)->x, 100);
}

TEST(Array, CopiesAreIndependent) {
    TDArray<int32_t> a(4);
    for (int i = 0; i < 6; ++i)
        *a.AppendSlots(1) = i;
    TDArray<int32_t> b(a);
    *a.GetItem(0) = 99;
    ASSERT_EQ(b.GetCount(), 6);
    EXPECT_EQ(*b.GetItem(0), 0);
    EXPECT_EQ(*b.GetItem(5), 5);
    EXPECT_EQ(b.GetDelta(), 4);
    TDArray<int32_t> c;
    c = b;
    // Self-assignment must keep the elements; freeing the target before copying would lose them.
    c = c;
    EXPECT_EQ(c.GetCount(), 6);
    EXPECT_EQ(*c.GetItem(5), 5);
    TDArray<int32_t> empty;
    TDArray<int32_t> d(empty);
    EXPECT_EQ(d.GetCount(), 0);
}

TEST(Array, SwapExchangesElementsAndSettings) {
    TDArray<int32_t> a(4), b(7);
    for (int i = 0; i < 6; ++i)
        *a.AppendSlots(1) = i;
    // The address is kept so that the check below can tell exchanged buffers from copied elements.
    const int32_t* elements = a.GetItem(0);
    a.Swap(b);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetDelta(), 7);
    ASSERT_EQ(b.GetCount(), 6);
    EXPECT_EQ(b.GetDelta(), 4);
    EXPECT_EQ(b.GetItem(0), elements); // moved, not copied
    EXPECT_EQ(*b.GetItem(5), 5);
    *a.AppendSlots(1) = 42; // both stay usable
    *b.AppendSlots(1) = 6;
    EXPECT_EQ(*a.GetItem(0), 42);
    EXPECT_EQ(b.GetCount(), 7);
}

TEST(ObjArray, RunsDestructorsInIndexOrder) {
    Tracked::destroyed.clear();
    {
        TDObjArray<Tracked> a;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(a.Add(Tracked(i)));
        Tracked::destroyed.clear(); // the temporaries
        EXPECT_EQ(Tracked::live, 4);
        EXPECT_TRUE(a.Insert(1, Tracked(7)));
        EXPECT_FALSE(a.Insert(9, Tracked(8)));
        // The temporaries 7 and 8 have recorded their ids by now, the refused one too.
        Tracked::destroyed.clear();
        EXPECT_EQ(a.GetItem(1)->id, 7);
        EXPECT_TRUE(a.RemoveAt(0));
        // 7, 1, 2 and 3 are left, so 4 is the first index outside.
        EXPECT_FALSE(a.RemoveAt(4));
        EXPECT_EQ(Tracked::destroyed, std::vector<int>{0});
        EXPECT_EQ(a.GetItem(0)->id, 7);
        Tracked::destroyed.clear();
    } // 7, 1, 2, 3 left
    EXPECT_EQ(Tracked::destroyed, (std::vector<int>{7, 1, 2, 3}));
    EXPECT_EQ(Tracked::live, 0);
}

TEST(ObjArray, ClearSetCountAndRemoveSlotsDestroyWhatTheyDrop) {
    TDObjArray<Tracked> a;
    for (int i = 0; i < 5; ++i)
        a.Add(Tracked(i));
    Tracked::destroyed.clear();
    EXPECT_TRUE(a.RemoveSlots(1, 2));
    EXPECT_EQ(Tracked::destroyed, (std::vector<int>{1, 2}));
    // 0, 3 and 4 are left; index 2 plus 2 slots would end at 4, past the count of 3, and nothing
    // may be destroyed.
    EXPECT_FALSE(a.RemoveSlots(2, 2));
    Tracked::destroyed.clear();
    EXPECT_TRUE(a.SetCount(4)); // 0, 3, 4 and a default one
    EXPECT_EQ(a.GetItem(3)->id, -1);
    EXPECT_EQ(Tracked::live, 4);
    EXPECT_TRUE(a.SetCount(1));
    // The elements from index 1 upwards go, in index order, with the default one (id -1) last.
    EXPECT_EQ(Tracked::destroyed, (std::vector<int>{3, 4, -1}));
    Tracked::destroyed.clear();
    EXPECT_TRUE(a.Clear());
    EXPECT_EQ(Tracked::destroyed, std::vector<int>{0});
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(ObjArray, CopyConstructsEveryElement) {
    TDObjArray<Tracked> a;
    a.Add(Tracked(1));
    a.Add(Tracked(2));
    const int before = Tracked::live;
    TDObjArray<Tracked> b(a);
    EXPECT_EQ(Tracked::live, before + 2);
    EXPECT_EQ(b.GetItem(1)->id, 2);
    b = a;
    // Assignment destroys the two old copies and constructs two new ones, so the count stays
    // level.
    EXPECT_EQ(Tracked::live, before + 2);
}

TEST(EasyArray, CheckedAccessThrowsAndPointerAccessIsNull) {
    TDLongArray a;
    a.Add(5);
    a.Add(-7);
    EXPECT_EQ(a.GetItem(1), -7);
    a[0] = 12;
    EXPECT_EQ(a.GetItem(0), 12);
    EXPECT_THROW(a.GetItem(2), TDLongArray::Error);
    EXPECT_THROW(a[-1], TDLongArray::Error);
    const TDLongArray& c = a;
    EXPECT_THROW(c.GetItem(5), TDEasyArray<int32_t>::Error);
    EXPECT_EQ(a.GetItemPtr(2), nullptr);
    ASSERT_NE(a.GetItemPtr(1), nullptr);
    EXPECT_EQ(*a.GetItemPtr(1), -7);
    // The error type is nested in the template, so a handler for one element type does not catch
    // another's.
    static_assert(!std::is_same_v<TDEasyArray<int32_t>::Error, TDEasyArray<int16_t>::Error>);
}
