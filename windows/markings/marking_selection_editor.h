#pragma once

// The marking editor's selection as the property side window's frames use it.

#include "editors/markings/marking_editor.h"
#include "windows/common/editor_selection.h"

class TDMarkingSelectionEditor final
    : public TDEditorSelection<TDPtlMarkingEditor, TDSelectionPropertiesEditor> {
public:
    using TDEditorSelection::TDEditorSelection;
};
