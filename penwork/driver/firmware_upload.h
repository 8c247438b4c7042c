#pragma once

// Firmware, boot program and configuration images: checked, turned into the plotter's upload form
// (a text line with name, data length and checksum, then the data) in a fresh temporary file, and
// sent over the current channel's transport. The upload file is deleted after use.

#include "penwork/driver/plot_channels.h"
#include "penwork/ports/temp_file.h"

#include "penlink/usblink/firmware_image.h"

#include <span>
#include <string>

namespace penwork {

// The image kinds: "BOOT", "CONF", and every other tag as "PROG".
std::span<const usblink::FirmwareKind> PlotterFirmwareKinds();
const usblink::FirmwareKind& PlotterProgramKind();

// Checks an image and writes its upload form into a fresh temporary file (left closed); 0, or -2
// when the image cannot be opened or is rejected or the file cannot be written, -3 when no
// temporary file can be made.
int ConvertFirmwareImage(const std::string& imagePath, TempFile& upload);

// One raw job of the library's queue; true only when it was sent whole.
bool SendRawPrinterJob(SpoolQueues& spool, const std::string& queue, const char* data, size_t size,
                       const std::string& document);

struct FirmwareTransports {
    ChannelTable& channels;
    SpoolQueues& spool;
    UsbPlotters& usb;
    usblink::Clock& clock;
};

// Uploads the image to the plotter of the current channel by its kind; 0 done, -2 image rejected
// or the upload file not written or read, -3 no temporary file (parallel port) or a job failed
// (printer class), -4 the transfer failed or the channel has no way to send it (a serial port).
int UploadFirmware(const std::string& imagePath, int channelKind, int port,
                   FirmwareTransports transports);

} // namespace penwork
