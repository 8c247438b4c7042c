#pragma once

// Walks over a strip's cells and blocks, one TDStripDescriptor per place, filtered by the cells'
// marked state (TDStripCellState). A walk is a snapshot taken on first use; Refresh builds it
// again, and when the strip only had blocks appended since (InsertBlock at the end) it walks the
// new blocks alone, so that filling a strip block by block stays linear.

#include "marking/core/descriptors.h"
#include "marking/core/iterator_adapter.h"

#include <cstdint>

class TDStrip;
class TDStripBlock;

// The part of a strip walk that knows how far its last walk went.
class TDStripWalk : public TDIteratorAdapter<TDStripDescriptor> {
public:
    TDStrip* GetStrip() const { return Strip; }
    int GetState() const { return State; }
    void Fill(TDObjArray<TDStripDescriptor>& list) final;

protected:
    TDStripWalk(TDStrip* strip, int state) : Strip(strip), State(state) {}
    // Appends the places of the blocks from firstBlock on.
    virtual void FillBlocks(TDObjArray<TDStripDescriptor>& list, int firstBlock) = 0;

    // The walk's own list also notes how far the strip went and in which revision.
    void FillWalk(TDObjArray<TDStripDescriptor>& list) final;
    bool ExtendFill(TDObjArray<TDStripDescriptor>& list) final;

    TDStrip* Strip;
    int State;

private:
    uint32_t FilledRevision = 0;
    int FilledBlocks = 0;
};

// Every cell in reading order (blocks, rows, cells) that passes the state filter and lies in the
// filter block when one is set; all indices and links filled.
class TDStripCellIterator : public TDStripWalk {
public:
    // All cells (state 3).
    explicit TDStripCellIterator(TDStrip* strip, int state = 3, TDStripBlock* block = nullptr)
        : TDStripWalk(strip, state), FilterBlock(block) {}

    static TDStripCellIterator* CreateWithFilter(TDStrip* strip, int state) {
        return new TDStripCellIterator(strip, state);
    }
    // The cells of the block (state 3); the strip is the block's owner document, none when
    // that is no strip.
    static TDStripCellIterator* CreateForBlock(TDStripBlock* block);

    TDStripBlock* GetFilterBlock() const { return FilterBlock; }

protected:
    void FillBlocks(TDObjArray<TDStripDescriptor>& list, int firstBlock) override;

private:
    TDStripBlock* FilterBlock;
};

// Each block, once, that holds at least one cell passing the state filter; block index and the
// strip and block links, row and cell -1 and null.
class TDStripBlockIterator : public TDStripWalk {
public:
    explicit TDStripBlockIterator(TDStrip* strip, int state = 3) : TDStripWalk(strip, state) {}

protected:
    void FillBlocks(TDObjArray<TDStripDescriptor>& list, int firstBlock) override;
};
