#pragma once

// What a docked tool window offers the main window, which keeps its tool windows in a list and
// tells them of a new language or length unit.

struct UnitContext;
class QWidget;

class TDPtlToolFormInterface {
public:
    // The tool window itself.
    virtual QWidget* GetForm() = 0;
    // Reads every text of the window again from the language table.
    virtual void UpdateLanguage() = 0;
    // Shows lengths in this unit from now on.
    virtual void SetUnitContext(const UnitContext& context) = 0;

protected:
    // The main window never owns a tool window through this face.
    ~TDPtlToolFormInterface() = default;
};
