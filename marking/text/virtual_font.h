#pragma once

// A document font: a device-independent face description with the height in micrometres and the
// width as a factor, so that a document prints, plots and engraves at its true size. Any value
// can be marked mixed, for the common attributes of several selected contents.
//   binary: int32 Height, Width, Italic, Bold, Underline, StrikeOut; bytes PitchAndFamily,
//           OutPrecision, ClipPrecision, Quality, CharSet; the terminated face; int32 Plotter
//           (read from version 0x04000100 on).
//   XML:    "Font" with FaceName, Height, Width, the four styles, the LOGFONT bytes when not 0
//           and Plotter.

#include "foundation/persistence/persistent_data.h"
#include "platform/types/win_types.h"

#include <cstdint>

class TDBinaryReader;
class TDXmlReader;

constexpr int32_t kMixedValue = int32_t(0x80000000u); // a length or factor that differs
constexpr uint8_t kMixedFlag = 2;                     // a flag that differs

class TDVirtualFont : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("vfnx");
    static constexpr const char* kElementName = "Font";
    static constexpr uint32_t kVersionWithPlotter = 0x04000100;
    // The least binary record: six ints, five bytes and an empty face.
    static constexpr int kMinBinarySize = 6 * 4 + 5 + 1;
    static constexpr int kFaceSize = 256;

    // Everything 0, empty face.
    TDVirtualFont();
    // The whole description; reference count 0 and a new stamp.
    TDVirtualFont(const TDVirtualFont& source);
    TDVirtualFont& operator=(const TDVirtualFont&) = delete;
    // Both readers end with Validate.
    explicit TDVirtualFont(TDBinaryReader& reader);
    explicit TDVirtualFont(TDXmlReader& reader);
    ~TDVirtualFont() override = default;

    static TDVirtualFont* New() { return new TDVirtualFont(); }
    static TDVirtualFont* Clone(const TDVirtualFont* source) {
        return source ? new TDVirtualFont(*source) : nullptr;
    }
    static void Delete(TDVirtualFont* font) { delete font; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    // Every field to zero, the face emptied.
    void Clear();
    // Copies every value of the other font that is not mixed.
    void Apply(const TDVirtualFont& other);
    // Folds the other font in: values that differ become mixed.
    void Merge(const TDVirtualFont& other);
    // The descriptions are equal (the face case-sensitively); count and stamp aside.
    bool IsEqual(const TDVirtualFont& other) const;
    // Replaces an unusable description (height outside 1..500000, width outside 0..100000, a
    // control character in the face) by "Modern" of 3400 micrometres, width 1000, no styles.
    void Validate();
    uint64_t GetStamp() const { return Stamp; }
    // Sets the face, cut to 255 characters; null empties it.
    void SetFaceName(const char* name);

    // The LOGFONT for a zoom in per mille, a resolution in pixels an inch and an orientation
    // code (0..3 quarter turns): a positive cell height.
    LOGFONTA GetLogFont(int32_t zoom, int32_t resolution, int orientation) const;

    int32_t Height = 0;
    int32_t Width = 0;
    uint8_t Italic = 0;
    uint8_t Bold = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t PitchAndFamily = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t CharSet = 0;
    char FaceName[kFaceSize] = {};
    uint8_t Plotter = 0;
    int32_t ReferenceCount = 0;

private:
    uint64_t Stamp;
};

// A new stamp, later than every stamp handed out before in this process.
uint64_t NewFontStamp();

// The LOGFONT width that gives the font the width factor (per mille of the face's average
// character width); 0 for the face's own width (null font, factor 1000, mixed or not above 0).
int32_t GetFontWidthForFactor(const LOGFONTA* font, int32_t factor);
