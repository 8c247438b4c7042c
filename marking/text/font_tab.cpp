/*
 * Realises document fonts on first request and caches them in a flat list. Each lookup compares
 * stamps, so a replaced document font is noticed the next time it is asked for. Returned pointers
 * die when the cache is cleared, the zoom changes or a newer stamp evicts them.
 */
#include "marking/text/font_tab.h"

#include "marking/text/text_ref.h"

TDFontTab::TDFontTab(const TDTextRef* ref, platform::TextDevice* device, int32_t zoom)
    : Table(ref ? ref->GetFontTable() : nullptr), Device(device), Zoom(zoom) {
    Fonts.SetCapacity(1024);
    if (Device) {
        ResolutionX = Device->GetDeviceCaps(platform::LOGPIXELSX);
        ResolutionY = Device->GetDeviceCaps(platform::LOGPIXELSY);
    }
}

TDFontTab::~TDFontTab() {
    ClearCache();
}

void TDFontTab::ClearCache() {
    for (int i = 0; i < Fonts.GetCount(); ++i)
        delete Fonts.GetItem(i);
    Fonts.Clear();
}

void TDFontTab::SetZoom(int32_t zoom) {
    Zoom = zoom;
    // Cached fonts were scaled for the old zoom.
    ClearCache();
}

TDPhysicalFont* TDFontTab::GetPhysicalFont(int index, int orientation) {
    const TDVirtualFont* font = Table ? Table->GetItem(index) : nullptr;
    // The index limit keeps 4 * index + 4 within int.
    if (!font || !Device || index > (INT32_MAX - 4) / 4)
        return nullptr;
    // All four turns are checked, not just the requested one: index 2 covers slots 8 to 11.
    for (int slot = 4 * index; slot < 4 * index + 4; ++slot) {
        TDPhysicalFont* cached = Fonts.GetItem(slot);
        if (cached && cached->GetStamp() < font->GetStamp()) {
            delete cached;
            Fonts.SetItem(slot, nullptr);
        }
    }
    if (orientation < 1 || orientation > 3)
        orientation = 0;
    const int slot = 4 * index + orientation;
    if (TDPhysicalFont* cached = Fonts.GetItem(slot))
        return cached;
    const LOGFONTA logFont =
        font->GetLogFont(Zoom, Device->GetDeviceCaps(platform::LOGPIXELSY), orientation);
    auto* made = new TDPhysicalFont(logFont, *Device);
    // The fresh stamp is what later lookups compare with the document font's.
    made->SetStamp(NewFontStamp());
    if (Fonts.GetCount() <= slot && !Fonts.SetCount(slot + 1)) {
        delete made;
        return nullptr;
    }
    Fonts.SetItem(slot, made);
    return made;
}
