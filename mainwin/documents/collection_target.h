#pragma once

// A content collection's target: the document of a marking or strip window, which the
// collection is poured into as one action of the window's editor.

#include <functional>

class TDBaseDocument;

// Pours the collection into the document handed writable; false when it did not go in.
using TDCollectionPour = std::function<bool(TDBaseDocument& document)>;
// Runs the pour as one action of the target window's editor: one undo step and the document
// marked modified when its bytes changed; false when nothing was poured.
using TDCollectionTarget = std::function<bool(const TDCollectionPour& pour)>;
