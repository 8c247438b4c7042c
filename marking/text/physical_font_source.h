#pragma once

// Where text layout takes its physical fonts from: the font tab of an editor or output run, or
// anything else that realises a document's fonts for one device.

class TDPhysicalFont;

class TDPhysicalFontSource {
public:
    virtual ~TDPhysicalFontSource() = default;
    // The font for document font `index` at quarter turn `orientation` (0 to 3), kept by the
    // source; null when there is none.
    virtual TDPhysicalFont* GetPhysicalFont(int index, int orientation) = 0;
};
