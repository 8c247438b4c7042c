#pragma once

// The result of the document editors' hit tests: where a point lies (client, screen and
// document coordinates, and how far outside the client area), what lies under it and the
// indices of the items hit on the document's three levels. What the levels are is each
// editor's own.

#include <cstdint>

// The value of a coordinate that was not filled.
constexpr int kHitUndefined = int(0x80000000u);

enum TDHitPart : uint8_t {
    kHitOutsidePage = 0, // negative document coordinates or beyond the page's width or height
    kHitOnPage = 1,      // on the page but on no first-level item
    kHitFirstLevel = 2,  // index 1 set
    kHitSecondLevel = 3, // indices 1 and 2 set
    kHitThirdLevel = 4,  // all three indices set
    kHitNotTested = 255, // the record as cleared
};

struct TDHitInfo {
    int DeviceX, DeviceY;     // client pixels
    int ScreenX, ScreenY;     // the same point on the screen
    int DocumentX, DocumentY; // micrometres
    int OutsideX, OutsideY;   // 0 inside the client area, else the distance beyond its edge
    uint8_t Part;             // TDHitPart
    int Index1, Index2, Index3;

    TDHitInfo() { Clear(); }

    // All eight coordinates undefined, part 255, the three indices -1.
    void Clear() {
        DeviceX = DeviceY = ScreenX = ScreenY = kHitUndefined;
        DocumentX = DocumentY = OutsideX = OutsideY = kHitUndefined;
        Part = kHitNotTested;
        Index1 = Index2 = Index3 = -1;
    }

    bool operator==(const TDHitInfo&) const = default;
};

// How far a client coordinate lies beyond the client area's edges low and high: point - low
// (negative) before it, point - high (positive) after it, 0 between them.
constexpr int HitOutsideDistance(int point, int low, int high) {
    return point < low ? point - low : point > high ? point - high : 0;
}
