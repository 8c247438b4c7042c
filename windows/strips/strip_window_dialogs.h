#pragma once

// The block dialogs of the strip window, behind one face so that its commands can run without a
// modal loop. Each dialog calls apply once for every block the user applies and stays open until
// it is closed.

#include <cstdint>
#include <functional>
#include <string>

struct NewBlockData;
struct TDStripBlockRecord;
struct UnitContext;
class QWidget;

class TDStripWindowDialogs {
public:
    virtual ~TDStripWindowDialogs() = default;

    // The new-block dialog with the open strip's width fixed, on the record and the series
    // table at tablePath.
    virtual void AddBlocks(QWidget* owner, const UnitContext* units, const NewBlockData& data,
                           const std::string& tablePath,
                           const std::function<void(const NewBlockData&)>& apply);
    // The duplicate-block dialog: how many copies of which block, appended (position -1) or
    // inserted after position.
    virtual void DuplicateBlocks(QWidget* owner, int32_t count, int32_t currentBlock,
                                 int32_t addMode,
                                 const std::function<void(int32_t count, int32_t position)>& apply);
    // Which of the clipboard's pictures to paste (kinds: its bitmap and metafile bits): the bit
    // chosen, 0 after Cancel.
    virtual uint32_t ChoosePasteKind(QWidget* owner, uint32_t kinds);
};

// The dialogs themselves, made, run and destroyed by each call.
TDStripWindowDialogs& StandardStripWindowDialogs();

// The block a new-block dialog's record describes: its strip width, trailing length (none when
// ignored), terminals, cells of each used line, insert position and whether the strip starts
// empty.
TDStripBlockRecord StripBlockRecordOf(const NewBlockData& data);
