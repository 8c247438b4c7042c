#pragma once

// One font realised for one text device, with the few metrics text layout needs.

#include "platform/surface/text_device.h"
#include "platform/types/win_types.h"

#include <cstdint>
#include <memory>
#include <utility>

class TDPhysicalFont {
public:
    // Makes the face, selects it into the device to read its metrics and selects the previous
    // face back. A face that cannot be made leaves a null handle and the metrics of the device's
    // current face.
    TDPhysicalFont(const LOGFONTA& font, platform::TextDevice& device);
    // A font realised elsewhere, with the metrics its device reported.
    TDPhysicalFont(std::shared_ptr<const platform::TextFace> handle, int32_t ascent, bool isVector,
                   bool isVertical)
        : Handle(std::move(handle)), IsVector(isVector ? 1 : 0), Ascent(ascent),
          IsVertical(isVertical ? 1 : 0) {}
    TDPhysicalFont(const TDPhysicalFont&) = delete;
    TDPhysicalFont& operator=(const TDPhysicalFont&) = delete;
    ~TDPhysicalFont() = default;

    const std::shared_ptr<const platform::TextFace>& GetHandle() const { return Handle; }
    bool IsVectorFont() const { return IsVector != 0; }
    int32_t GetAscent() const { return Ascent; }
    bool IsVerticalFont() const { return IsVertical != 0; }
    uint64_t GetStamp() const { return Stamp; }
    void SetStamp(uint64_t stamp) { Stamp = stamp; }

private:
    std::shared_ptr<const platform::TextFace> Handle;
    uint8_t IsVector = 0;
    int32_t Ascent = 0;
    uint8_t IsVertical = 0;
    uint64_t Stamp = 0;
};
