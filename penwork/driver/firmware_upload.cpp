/*
 * Turns a firmware image into a temporary upload file and sends it over the transport that fits
 * the channel kind. UploadFirmware drives the sequence: it finishes a pending USB job if needed,
 * converts the image, sends the file, and removes it whatever the transfer gave. The parallel and
 * printer paths both read the file through ForEachPiece, while the file-transfer path hands over
 * its path.
 */
#include "penwork/driver/firmware_upload.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace penwork {

namespace {

// The order matters: the accessors below return the first two rows as the listed kinds and the
// third as the program kind.
constexpr usblink::FirmwareKind kKinds[] = {
    {"BOOT", 0x4000, 0x4000, 0xC000},
    {"CONF", 0x4000, 0x4000, 0x4000},
    {"PROG", 0x10000, 0x10000, 0xF0000},
};
constexpr size_t kPiece = 4096;
constexpr size_t kRawPiece = 0x100000;
constexpr char kFirmwareUpdateCommand[] = {0x1B, '.', 'D', 'L'};

// Reads the whole upload file in pieces of at most pieceSize, calling send for each; -1 read
// error, else what send answers for the first piece it refuses, else 0.
template <typename Send> int ForEachPiece(const std::string& path, size_t pieceSize, Send send) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return -1;
    std::vector<char> buffer(pieceSize);
    int result = 0;
    while (result == 0) {
        size_t got = std::fread(buffer.data(), 1, pieceSize, in);
        // Checked before the data is used, so a piece cut short by a read error is not sent. An
        // empty file ends the loop with 0 and no call to send.
        if (std::ferror(in)) {
            result = -1;
            break;
        }
        if (got == 0)
            break;
        result = send(buffer.data(), got);
    }
    std::fclose(in);
    return result;
}

} // namespace

std::span<const usblink::FirmwareKind> PlotterFirmwareKinds() {
    return std::span(kKinds, 2);
}

const usblink::FirmwareKind& PlotterProgramKind() {
    return kKinds[2];
}

int ConvertFirmwareImage(const std::string& imagePath, TempFile& upload) {
    std::FILE* image = std::fopen(imagePath.c_str(), "rb");
    if (!image)
        return -2;
    usblink::FirmwareImage firmware;
    usblink::FirmwareCheck check = usblink::ReadFirmwareImage(
        image, PlotterFirmwareKinds(), PlotterProgramKind(), 0xF0000, firmware);
    std::fclose(image);
    if (check != usblink::FirmwareCheck::Accepted)
        return -2;
    if (!upload.Create())
        return -3;
    // The stream gets a duplicate descriptor because fclose closes the one it was given, and the
    // temporary file still has to close its own.
    int fd = ::dup(upload.Descriptor());
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        if (fd >= 0)
            ::close(fd);
        upload.Remove();
        return -2;
    }
    bool written = usblink::WriteFirmwareUpload(firmware, out);
    // Buffered data may reach the disk only in fclose, so its result counts as well. Each close
    // stands left of the && so that it runs even after an earlier failure.
    written = std::fclose(out) == 0 && written;
    written = upload.Close() && written;
    if (!written) {
        upload.Remove();
        return -2;
    }
    return 0;
}

bool SendRawPrinterJob(SpoolQueues& spool, const std::string& queue, const char* data, size_t size,
                       const std::string& document) {
    // Job number 0 means the job was not started, so there is nothing to cancel; after a failed
    // write the job is cancelled.
    int job = spool.StartJob(queue, document);
    if (job == 0)
        return false;
    if (!spool.Write(queue, job, data, size)) {
        spool.Cancel(queue, job);
        return false;
    }
    return spool.EndJob(queue, job);
}

int UploadFirmware(const std::string& imagePath, int channelKind, int port, FirmwareTransports t) {
    TempFile upload;
    if (channelKind == kChannelFileTransfer) {
        int finished = t.usb.FinishJob();
        if (finished != 0)
            return finished;
    }
    int converted = ConvertFirmwareImage(imagePath, upload);
    // Only the parallel channel reports -3 for a missing temporary file; elsewhere it becomes -2,
    // as -3 means a failed job on the printer channel.
    if (converted != 0)
        return converted == -3 && channelKind != kChannelParallel ? -2 : converted;
    int result = 0;
    switch (channelKind) {
    case kChannelParallel: {
        t.channels.PurgeChannelQueue();
        PlotterPort lpt;
        if (!lpt.Open(port, true)) {
            result = -4;
            break;
        }
        int sent = ForEachPiece(upload.Path(), kPiece, [&](const char* data, size_t size) {
            return lpt.Write(data, size) == 0 ? 0 : -4;
        });
        result = sent == -1 ? -2 : sent;
        break;
    }
    case kChannelFileTransfer:
        result = t.usb.SendFile(upload.Path(), true) ? 0 : -4;
        break;
    case kChannelUsbPrinter: {
        PlotChannel* c = t.channels.Current();
        if (!c || !t.spool.Find(c->queueName) ||
            !SendRawPrinterJob(t.spool, c->queueName, kFirmwareUpdateCommand,
                               sizeof kFirmwareUpdateCommand, "Firmware Update")) {
            result = -4;
            break;
        }
        // The update command goes out as a job of its own, followed by a two-second wait before
        // the data. Each piece is then a separate job: 2500000 bytes make two of 1048576 and one
        // of 402848.
        t.clock.SleepMs(2000);
        std::string name = upload.Path().substr(upload.Path().rfind('/') + 1);
        result = ForEachPiece(upload.Path(), kRawPiece, [&](const char* data, size_t size) {
            return SendRawPrinterJob(t.spool, c->queueName, data, size, name) ? 0 : -3;
        });
        break;
    }
    default:
        // A serial channel has no upload path: nothing is sent, and that is no success.
        result = -4;
        break;
    }
    upload.Remove();
    return result;
}

} // namespace penwork
