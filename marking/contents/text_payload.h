#pragma once

// What the text-bearing payloads of a content (empty and text) offer it alike: their font and
// colour, read and changed, and the references they hold in the owner's tables.

#include <cstdint>

class TDTextAttributes;
class TDTextColor;
class TDVirtualFont;

class TDTextPayload {
public:
    virtual ~TDTextPayload() = default;

    // Made anew from the owner's entries on every call; the payload keeps it.
    virtual const TDTextAttributes* GetTextAttributes() const = 0;
    virtual void SetTextAttributes(const TDTextAttributes* attributes) = 0;
    virtual void SetFont(const TDVirtualFont* font) = 0;
    virtual void SetColor(const TDTextColor* color) = 0;
    virtual void AddTextRefReferences() = 0;
    // The owner's table entries of the (first) font and colour; -1 for none.
    virtual void GetEntryIndices(int32_t& font, int32_t& color) const = 0;

protected:
    TDTextPayload() = default;
    TDTextPayload(const TDTextPayload&) = default;
    TDTextPayload& operator=(const TDTextPayload&) = default;
};
