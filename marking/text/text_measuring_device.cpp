/*
 * Hands the physical font's handle to the device for later measurements.
 */
#include "marking/text/text_measuring_device.h"

#include "marking/text/physical_font.h"

void TDTextDeviceMeasurer::SelectFont(const TDPhysicalFont& font) {
    Device.SelectFont(font.GetHandle());
}
