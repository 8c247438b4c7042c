/*
 * Builds the printer's command texts from list indexes and micrometre offsets, and runs them
 * through the port as jobs. A job is a series of Store calls closed by Finish; when a Store fails
 * it has already aborted and closed the port, so the caller just returns. The port must be bound
 * beforehand, since its entries are plain function pointers that are null until then.
 */
#include "output/labelprinter/qp770_output.h"

#include "output/labelprinter/qp770_port.h"
#include "platform/types/mul_div.h"

#include <cstdio>
#include <cstring>

namespace {

// The library's text buffers and the largest command it is handed.
constexpr size_t kBufferSize = 256;

// The result is cut at 255 characters, as snprintf keeps one byte for the terminator. The
// arguments go through C varargs, so each must match its format letter and strings must be passed
// with c_str().
template <typename... Args> std::string Format(const char* format, Args... args) {
    char text[kBufferSize] = {};
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Stores one text in the job; a text that was not stored drops the whole job.
bool Store(TDQp770Port& port, const std::string& text) {
    // The entry wants the address of a writable pointer. It gets a local one, so moving that
    // pointer does not disturb the string.
    char* data = const_cast<char*>(text.c_str());
    if (port.WriteBuffer(&data) >= 0)
        return true;
    port.Abort();
    port.Close();
    return false;
}

// The send result is kept first so that the port is closed on failure too. Only a negative result
// counts as failure.
Qp770SendResult Finish(TDQp770Port& port) {
    const int sent = port.SendBuffer();
    port.Close();
    return sent < 0 ? Qp770SendResult::SendFailed : Qp770SendResult::Sent;
}

void Echo(const Qp770Echo& echo, const std::string& text) {
    // Calling an empty std::function throws, so a caller that wants no log may pass an empty one.
    if (echo)
        echo(text);
}

} // namespace

std::string Qp770PitchText(int index) {
    if (index < 0 || index >= kQp770PitchCount)
        return {};
    // The last entry breaks the step: index 18 gives 90000, but index 19 gives 99000 instead of
    // 95000.
    return std::to_string(index + 1 == kQp770PitchCount ? 99000 : index * 5000);
}

std::string Qp770ZSpeedValue(int index) {
    return index >= 0 && index < kQp770ZSpeedCount ? std::to_string(index) : std::string();
}

std::string Qp770ZSpeedText(int index) {
    switch (index) {
    case 0:
        return "0 = 3 mm/s";
    case 5:
        return "5 = 9.8 mm/s";
    case 20:
        return "20 = 19 mm/s";
    default:
        return Qp770ZSpeedValue(index);
    }
}

std::string Qp770XYSpeedValue(int index) {
    if (index < 0 || index >= kQp770XYSpeedCount)
        return {};
    // Quarters, written with two decimals whatever the locale.
    const int quarters = index + 1;
    // Index 0 is 1 quarter, \"0.25\"; index 3 is 4 quarters, \"1.00\"; index 15 is 16 quarters,
    // \"4.00\".
    return Format("%d.%02d", quarters / 4, quarters % 4 * 25);
}

std::string Qp770XYSpeedText(int index) {
    return Qp770XYSpeedValue(index) + " cm/s";
}

int32_t Qp770DeviceX(int32_t micrometres) {
    // At 40 units a millimetre, an offset of 1000 µm becomes 40.
    return platform::MulDiv(micrometres, kQp770Area.StepsX, TravelMicrometres(kQp770Area.LengthX));
}

int32_t Qp770DeviceY(int32_t micrometres) {
    return platform::MulDiv(micrometres, kQp770Area.StepsY, TravelMicrometres(kQp770Area.LengthY));
}

std::string Qp770PlotHeader(const Qp770PlotSettings& s) {
    const std::string xy = Qp770XYSpeedValue(s.XYSpeedIndex);
    // Qp770PlotTrailer tests the same index, so the two must change together. Indexes 2, 5 and 3
    // for pitch, Z and XY give \"RVS10000;VSZ5;VS1.00;\".
    if (s.PitchIndex == 0)
        return Format("IN;PA0,0;SP1;VS%s;PP0;", xy.c_str());
    return Format("RVS%s;VSZ%s;VS%s;", Qp770PitchText(s.PitchIndex).c_str(),
                  Qp770ZSpeedValue(s.ZSpeedIndex).c_str(), xy.c_str());
}

std::string Qp770PlotTrailer(const Qp770PlotSettings& s) {
    // The head parks at the far corner of the area.
    return Format(s.PitchIndex == 0 ? "SP0;PU%d,%d;" : "PU%d,%d;", int(kQp770Area.StepsX),
                  int(kQp770Area.StepsY));
}

std::string Qp770PointCommand(const TDEngravePathSeg& point, const Qp770PlotSettings& s) {
    const int64_t x = int64_t(point.X) + Qp770DeviceX(s.OffsetX);
    // The path's y grows downward and the device's upward, hence the subtraction from the area
    // height. With both offsets at 1000 µm, a drawn point (100, 200) gives x = 140 and y = 11840 −
    // 40 − 200, so \"PD140,11600;\". The sums are 64-bit so that large coordinates do not
    // overflow.
    const int64_t y = int64_t(kQp770Area.StepsY) - Qp770DeviceY(s.OffsetY) - point.Y;
    return Format(point.Draw ? "PD%lld,%lld;" : "PU%lld,%lld;", static_cast<long long>(x),
                  static_cast<long long>(y));
}

std::string Qp770MoveCommand(int32_t x, int32_t y) {
    return Format("PU%d,%d;", int(Qp770DeviceX(x)), int(kQp770Area.StepsY - Qp770DeviceY(y)));
}

Qp770SendResult SendQp770Commands(TDQp770Port& port, std::string_view text, const Qp770Echo& echo) {
    // Text beyond the limit is left out. The prefix is stored separately and does not count toward
    // it.
    const std::string commands(text.substr(0, std::min(text.size(), kBufferSize)));
    for (const std::string& part : {std::string(kQp770CommandPrefix), commands}) {
        // Echoing comes before storing, so the log also shows the text that failed.
        Echo(echo, part);
        if (!Store(port, part))
            return Qp770SendResult::WriteFailed;
    }
    return Finish(port);
}

Qp770SendResult PlotQp770Path(TDQp770Port& port, const TDEngravePath& path,
                              const Qp770PlotSettings& settings, const Qp770Echo& echo) {
    const std::string header = Qp770PlotHeader(settings);
    Echo(echo, header);
    if (!Store(port, header))
        return Qp770SendResult::WriteFailed;
    for (int i = 0; i < path.GetCount(); ++i)
        if (!Store(port, Qp770PointCommand(*path.GetItem(i), settings)))
            return Qp770SendResult::WriteFailed;
    const std::string trailer = Qp770PlotTrailer(settings);
    Echo(echo, trailer);
    if (!Store(port, trailer))
        return Qp770SendResult::WriteFailed;
    return Finish(port);
}

Qp770DeviceInfo QueryQp770Device(TDQp770Port& port) {
    Qp770DeviceInfo info;
    // Drops any job still held before the queries start.
    port.Abort();
    char buffer[kBufferSize] = {};
    // A result below 1 is a device that gave no answer.
    if (port.DllVersion(buffer) >= 1) {
        info.HasVersion = true;
        info.Version.assign(buffer, strnlen(buffer, sizeof buffer));
    }
    for (int i = 0; i < Qp770DeviceInfo::kCodes; ++i) {
        // Cleared each round so that a short answer does not keep the tail of a longer one.
        std::memset(buffer, 0, sizeof buffer);
        // Set afresh from i each round because the library gets its address and could change it.
        unsigned code = Qp770DeviceInfo::kFirstCode + unsigned(i);
        if (port.GetInfo(&code, buffer) >= 1) {
            info.HasInfo[i] = true;
            // strnlen stops at the buffer's end if the reply fills it without a terminator.
            info.Info[i].assign(buffer, strnlen(buffer, sizeof buffer));
        }
    }
    port.Close();
    return info;
}
