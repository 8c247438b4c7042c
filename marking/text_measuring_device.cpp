/*
 * Selects a font for measuring by handing its handle to the device.
 */
#include "marking/text_measuring_device.h"

#include "marking/physical_font.h"

void TDTextDeviceMeasurer::SelectFont(const TDPhysicalFont& font) {
    Device.SelectFont(font.GetHandle());
}
