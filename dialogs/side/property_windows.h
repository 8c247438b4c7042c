#pragma once

// The editor windows as the property side window finds them: a marking window or a strip window
// is a widget that also derives from one of these faces; any other child window derives from
// neither. The side window never owns a window through them.

#include "dialogs/side/selection_editors.h"

#include <cstdint>

// The font command's bit of the editors' command state.
constexpr uint32_t kFontCommandBit = 0x8;

class TDPropertiesWindow {
public:
    // The window's editor, or null when it has none.
    virtual TDSelectionPropertiesEditor* GetPropertiesEditor() = 0;
    // True when every bit of the mask is set in the editor's command state.
    virtual bool IsCommandEnabled(uint32_t mask) = 0;
    // Opens the font dialog for the selection.
    virtual void ChooseFont() = 0;

protected:
    ~TDPropertiesWindow() = default;
};

// A marking window.
class TDMarkingPropertiesWindow : public TDPropertiesWindow {
protected:
    ~TDMarkingPropertiesWindow() = default;
};

// A strip window: its editor is a strip editor.
class TDStripPropertiesWindow : public TDPropertiesWindow {
public:
    virtual TDStripSelectionEditor* GetStripEditor() = 0;
    TDSelectionPropertiesEditor* GetPropertiesEditor() final { return GetStripEditor(); }

protected:
    ~TDStripPropertiesWindow() = default;
};
