#pragma once

// Walks over a document that hand out one place (a descriptor) at a time.
//
// TDAbstractIterator is the interface; TDIteratorAdapter implements it over a snapshot: on the
// first Next, PeekNext or GetCount it asks the concrete iterator to Fill a list with every
// element of the walk, and from then on walks that list. A concrete iterator implements only
// Fill (and, where it can, FillWalk with ExtendFill) and its constructors.
//
// Elements are value records; IsSamePlace(a, b), found by argument-dependent lookup, tells
// whether two elements name the same place (their indices are equal, whatever their links). The
// elements of one walk name distinct places.

#include "foundation/containers/array.h"
#include "marking/core/descriptors.h"

#include <climits>
#include <memory>

// Strip places compare block, row and cell index; marking places page, space, stencil and element.
inline bool IsSamePlace(const TDStripIndices& a, const TDStripIndices& b) {
    return a.IsSameCell(b);
}
inline bool IsSamePlace(const TDMarkingDescriptor& a, const TDMarkingDescriptor& b) {
    return a.IsEqual(b);
}

template <typename T> class TDAbstractIterator {
public:
    // Position -1: before the first element.
    virtual void Reset() = 0;
    // Advances one element; true while the new position names an element.
    virtual bool Next() = 0;
    // The element after the current one; null when there is none. The position stays.
    virtual const T* PeekNext() = 0;
    // A copy of the element at the position; the empty element where the position names none.
    virtual T Current() const = 0;
    virtual ~TDAbstractIterator() = default;
    virtual int GetCount() = 0;
    // -1 before the first element.
    virtual int GetPosition() const = 0;
    // Appends every element of the walk to the list.
    virtual void Fill(TDObjArray<T>& list) = 0;
};

template <typename T> class TDIteratorAdapter : public TDAbstractIterator<T> {
public:
    TDIteratorAdapter() = default;
    TDIteratorAdapter(const TDIteratorAdapter&) = delete;
    TDIteratorAdapter& operator=(const TDIteratorAdapter&) = delete;
    ~TDIteratorAdapter() override = default;

    void Reset() override { Position = -1; }

    bool Next() override {
        const int count = GetCount();
        if (Position < INT_MAX)
            ++Position;
        return Position >= 0 && Position < count;
    }

    const T* PeekNext() override {
        EnsureFilled();
        return Position < INT_MAX ? Items->GetItem(Position + 1) : nullptr;
    }

    T Current() const override {
        const T* item = Items ? Items->GetItem(Position) : nullptr;
        return item ? *item : T();
    }

    int GetCount() override {
        EnsureFilled();
        return Items->GetCount();
    }

    int GetPosition() const override { return Position; }

    // True when the current element is the last one (also for an empty walk before its start).
    bool IsLast() { return GetCount() == Position + 1; }
    static bool IsLast(TDIteratorAdapter* iterator) { return iterator && iterator->IsLast(); }

    // Builds the walk again after the document changed and puts the iterator back on the same
    // place: the element with the indices of the current one, else the same position (or the
    // end when the walk got shorter).
    void Refresh() {
        const int position = Position;
        const T current = Current();
        if (!Items || !ExtendFill(*Items)) {
            Items.reset();
            EnsureFilled();
        }
        // The elements name distinct places, so the element at the old position, when it names
        // the current place, is the first that does.
        const T* same = Items->GetItem(position);
        if (same && IsSamePlace(*same, current)) {
            Position = position;
            return;
        }
        Reset();
        while (Next())
            if (IsSamePlace(*Items->GetItem(Position), current))
                return;
        Reset();
        while (Position != position && Next()) {
        }
    }
    static void Refresh(TDIteratorAdapter* iterator) {
        if (iterator)
            iterator->Refresh();
    }

protected:
    // Fills the iterator's own list; a concrete iterator that keeps track of what its walk saw
    // does that here. This default is Fill.
    virtual void FillWalk(TDObjArray<T>& list) { this->Fill(list); }
    // Called by Refresh with the list of the last walk. When the document changed since that
    // walk only in ways that add elements at its end, appends those and answers true; false
    // asks for the list to be built again from nothing. This default always answers false.
    virtual bool ExtendFill(TDObjArray<T>& list) {
        (void)list;
        return false;
    }

private:
    void EnsureFilled() {
        if (!Items) {
            Items = std::make_unique<TDObjArray<T>>();
            FillWalk(*Items);
        }
    }

    std::unique_ptr<TDObjArray<T>> Items;
    int32_t Position = -1;
};
