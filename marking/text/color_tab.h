#pragma once

// The lookup into a document's colour table that drawing code uses beside the font tab.

class TDTextColor;
class TDTextColorArray;
class TDTextRef;

class TDColorTab {
public:
    // The text reference is borrowed.
    explicit TDColorTab(const TDTextRef* ref);
    // The entry, or null without one.
    const TDTextColor* GetColor(int index) const;

private:
    const TDTextColorArray* Table;
};
