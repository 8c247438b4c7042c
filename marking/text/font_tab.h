#pragma once

// The physical fonts one editor or output run keeps for one text device, one zoom and one
// document. The font for document font i at quarter turn c lives in slot 4i + c; a slot made
// before its document font was replaced (an older stamp) is made again.

#include "foundation/containers/list.h"
#include "marking/text/physical_font.h"
#include "marking/text/physical_font_source.h"

#include <cstdint>

class TDTextRef;
class TDVirtualFontArray;

class TDFontTab final : public TDPhysicalFontSource {
public:
    // The text reference and the device are borrowed; zoom in per mille (1000 = true size).
    TDFontTab(const TDTextRef* ref, platform::TextDevice* device, int32_t zoom);
    TDFontTab(const TDFontTab&) = delete;
    TDFontTab& operator=(const TDFontTab&) = delete;
    ~TDFontTab() override;

    // The cached or newly made font, which the tab keeps; null without a font at the index or
    // without a device. An orientation outside 1..3 counts as 0.
    TDPhysicalFont* GetPhysicalFont(int index, int orientation) override;
    void ClearCache();
    void SetZoom(int32_t zoom);
    int32_t GetZoom() const { return Zoom; }

private:
    TDList<TDPhysicalFont> Fonts;
    const TDVirtualFontArray* Table;
    platform::TextDevice* Device;
    int32_t Zoom;
    int ResolutionX = 0;
    int ResolutionY = 0;
};
