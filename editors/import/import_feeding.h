#pragma once

// Pouring the records of an import run into the edited document: into the carriers of a
// marking or the cells of a strip. Each feeding is one undo step: the first change takes the
// snapshot, and the editor's own operations take none while the records are poured. Nothing
// happens for a null argument.

#include "editors/import/import_targets.h"
#include "plugin_api/module_interface.h"

struct TDImportFeedOptions {
    bool NewCarrierPerKey = false; // a change of the records' key starts a new carrier
    bool KeyLabel = false;         // the key is written into the border of the carrier it begins
};

// From the editor's current position, each record's text (UTF-8) is placed and the editor moves
// on. When all three keys of a record are given and not empty, their join with single blanks
// (at most 63 bytes) is the record's key: with NewCarrierPerKey a change of key moves on to a
// new carrier unless no record was placed yet in the current one; with KeyLabel the key is
// written into the border of each carrier that a key begins.
void FeedMarking(TDImportMarkingTarget* editor, const TDImportFeedOptions& options,
                 const ImportRecordList* list);

// Fills the strip cell by cell, one record's text (UTF-8) each, keeping the cell's text
// attributes: with two or more marked cells those (the records beyond are dropped), otherwise
// every cell from the marked one (or the first) on, the strip growing by empty copies of its
// last block while records remain. The options and the keys are not used.
void FeedStrip(TDImportStripTarget* editor, const TDImportFeedOptions& options,
               const ImportRecordList* list);
