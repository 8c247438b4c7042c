/*
 * Checks the walking logic of TDIteratorAdapter through a small iterator over a vector the test
 * can change. The adapter asks for a snapshot on first use and walks that, so later changes stay
 * unseen until Refresh. Refresh first offers the iterator the chance to extend the snapshot and
 * otherwise has it filled again, then looks for the place it stood on. The fills counter tells the
 * two ways apart.
 */
#include "marking/core/iterator_adapter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A place named by one number; the payload stands for the links.
struct Place {
    // A default Place has index -1, which is how the tests recognise that there is no current
    // element.
    int Index = -1;
    int Payload = 0;
};
// Compares the index alone, so a place is found again after a refresh even if its payload has
// changed.
bool IsSamePlace(const Place& a, const Place& b) {
    return a.Index == b.Index;
}

// Walks a list of places; may extend its last walk when the list only grew.
class ListIterator : public TDIteratorAdapter<Place> {
public:
    explicit ListIterator(const std::vector<Place>& places, bool extends = false)
        : places_(places), extends_(extends) {}
    void Fill(TDObjArray<Place>& list) override {
        ++fills;
        for (const Place& place : places_)
            list.Add(place);
        // Remembers how much of the vector the snapshot holds; ExtendFill carries on from there.
        filled_ = places_.size();
    }
    int fills = 0;

protected:
    bool ExtendFill(TDObjArray<Place>& list) override {
        // Returning false asks for a full Fill. Only the length is compared, so extending is right
        // only while the earlier places are unchanged. With two places taken over and three
        // present, just the one at index 2 is added.
        if (!extends_ || places_.size() < filled_)
            return false;
        for (size_t i = filled_; i < places_.size(); ++i)
            list.Add(places_[i]);
        filled_ = places_.size();
        return true;
    }

private:
    // A reference, so that changes made by the test show at the next fill; the vector must outlive
    // the iterator.
    const std::vector<Place>& places_;
    bool extends_;
    size_t filled_ = 0;
};

std::vector<Place> Places(std::initializer_list<int> indices) {
    std::vector<Place> places;
    for (int i : indices)
        places.push_back({i, i * 10});
    return places;
}

TEST(IteratorAdapter, EmptyWalk) {
    const std::vector<Place> none;
    ListIterator it(none);
    EXPECT_EQ(it.GetPosition(), -1);
    // With nothing to walk, the position before the start already counts as last, whereas the null
    // iterator below answers false.
    EXPECT_TRUE(it.IsLast());
    EXPECT_EQ(it.PeekNext(), nullptr);
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(it.GetCount(), 0);
    EXPECT_EQ(it.Current().Index, -1);
    EXPECT_FALSE(TDIteratorAdapter<Place>::IsLast(nullptr));
}

TEST(IteratorAdapter, WalksASnapshotTakenOnFirstUse) {
    std::vector<Place> places = Places({4, 5, 6});
    ListIterator it(places);
    // Building the iterator does not fill it; the first Next does.
    EXPECT_EQ(it.fills, 0);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.fills, 1);
    EXPECT_EQ(it.GetPosition(), 0);
    EXPECT_EQ(it.Current().Payload, 40);
    ASSERT_NE(it.PeekNext(), nullptr);
    EXPECT_EQ(it.PeekNext()->Index, 5);
    EXPECT_EQ(it.GetPosition(), 0);
    places.push_back({7, 70}); // not seen until refreshed
    ASSERT_TRUE(it.Next());
    ASSERT_TRUE(it.Next());
    EXPECT_TRUE(it.IsLast());
    EXPECT_EQ(it.PeekNext(), nullptr);
    EXPECT_EQ(it.Current().Index, 6);
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(it.GetCount(), 3);
    // Reset goes back before the start but keeps the snapshot, so fills is still 1 at the end.
    it.Reset();
    EXPECT_EQ(it.GetPosition(), -1);
    EXPECT_TRUE(it.Next());
    EXPECT_EQ(it.Current().Index, 4);
    EXPECT_EQ(it.fills, 1);
}

TEST(IteratorAdapter, RefreshFindsTheSamePlaceElseTheSamePosition) {
    struct Case {
        const char* name;
        std::vector<Place> before;
        int steps; // Next calls before the change
        std::vector<Place> after;
        int position; // after Refresh
        int index;    // of the current element after Refresh
    };
    // In the first case two steps lead to place 2 at position 1; the new list has it at position
    // 2, and the walk follows. In the fourth, place 3 is gone and position 2 lies beyond the one
    // place left, so the walk stops at 1, just past the end, with no current element.
    const Case cases[] = {
        {"place moved back", Places({1, 2, 3}), 2, Places({0, 1, 2, 3}), 2, 2},
        {"place moved forward", Places({1, 2, 3}), 3, Places({1, 3}), 1, 3},
        {"place gone: same position", Places({1, 2, 3}), 2, Places({1, 5, 6}), 1, 5},
        {"place gone, walk shorter: the end", Places({1, 2, 3}), 3, Places({1}), 1, -1},
        {"before the start stays there", Places({1, 2}), 0, Places({0, 1, 2}), -1, -1},
        {"past the end: the same position", Places({1, 2}), 3, Places({1, 2, 3, 4}), 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Place> places = c.before;
        ListIterator it(places);
        // Takes the snapshot even when steps is 0. Without it the refresh could be the first fill,
        // and the count of 2 below would not hold.
        it.GetCount();
        for (int i = 0; i < c.steps; ++i)
            it.Next();
        places = c.after;
        TDIteratorAdapter<Place>::Refresh(&it);
        EXPECT_EQ(it.fills, 2);
        EXPECT_EQ(it.GetPosition(), c.position);
        EXPECT_EQ(it.Current().Index, c.index);
        EXPECT_EQ(it.GetCount(), int(c.after.size()));
    }
}

TEST(IteratorAdapter, RefreshExtendsAWalkThatOnlyGrew) {
    std::vector<Place> places = Places({1, 2});
    ListIterator it(places, true);
    ASSERT_TRUE(it.Next());
    ASSERT_TRUE(it.Next());
    ASSERT_TRUE(it.IsLast());
    places.push_back({3, 30});
    it.Refresh();
    // The new place was appended by ExtendFill, so Fill did not run again and the position stayed
    // at 1, which is no longer the last.
    EXPECT_EQ(it.fills, 1);
    EXPECT_EQ(it.GetPosition(), 1);
    EXPECT_FALSE(it.IsLast());
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.Current().Payload, 30);
    // A walk that got shorter is built again.
    places = Places({1});
    // Three places were taken over and only one is left, so ExtendFill declines and the second
    // fill happens.
    it.Refresh();
    EXPECT_EQ(it.fills, 2);
    EXPECT_EQ(it.GetCount(), 1);
}

} // namespace
