#pragma once

// What text layout needs of a device context: select a realised font, measure a text in it.
// The program measures on its text device (TDTextDeviceMeasurer); anything else that knows the
// extents of its fonts can stand in.

#include "platform/surface/text_device.h"
#include "platform/types/win_types.h"

#include <string_view>

class TDPhysicalFont;

class TDTextMeasuringDevice {
public:
    virtual ~TDTextMeasuringDevice() = default;
    // The font stays selected for the measurements that follow.
    virtual void SelectFont(const TDPhysicalFont& font) = 0;
    // Width (no kerning) and cell height of the text in the selected font.
    virtual SIZE GetTextExtentPoint32W(std::u16string_view text) = 0;
    // Narrow text in code page 1252.
    virtual SIZE GetTextExtentPoint32A(std::string_view text) = 0;
};

// Measures on a text device, which it borrows. A font without a face selects nothing.
class TDTextDeviceMeasurer final : public TDTextMeasuringDevice {
public:
    explicit TDTextDeviceMeasurer(platform::TextDevice& device) : Device(device) {}
    void SelectFont(const TDPhysicalFont& font) override;
    SIZE GetTextExtentPoint32W(std::u16string_view text) override {
        return Device.GetTextExtentPoint32W(text);
    }
    SIZE GetTextExtentPoint32A(std::string_view text) override {
        return Device.GetTextExtentPoint32A(text);
    }

private:
    platform::TextDevice& Device;
};
