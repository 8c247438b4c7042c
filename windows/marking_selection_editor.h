#pragma once

// The marking editor's selection as the property side window's frames use it.

#include "editors/marking_editor.h"
#include "windows/editor_selection.h"

class TDMarkingSelectionEditor final
    : public TDEditorSelection<TDPtlMarkingEditor, TDSelectionPropertiesEditor> {
public:
    using TDEditorSelection::TDEditorSelection;
};
