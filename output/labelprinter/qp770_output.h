#pragma once

// Output on the thermal label printer through its port: the device area and its units (40 a
// millimetre, y growing upward from the bottom edge), the pitch and speed lists of the settings
// page, the HP-GL of a plot and of a head move, and the three exchanges with the link library:
// direct commands, the plot of a path as one job, and the device query. Every result of the
// library is looked at; a job that could not be written whole is dropped, so that nothing of it
// goes out with a later command.

#include "output/engrave_path.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDQp770Port;

// The printable area: 440 mm × 296 mm in 17,600 × 11,840 device units.
constexpr EngraveScale kQp770Area{440, 296, 17600, 11840};

// The pitch list: "0", "5000" … "90000" in steps of 5000, then "99000"; entry 0 plots without a
// pitch.
constexpr int kQp770PitchCount = 20;
std::string Qp770PitchText(int index);

// The Z speed list: command values "0" to "20".
constexpr int kQp770ZSpeedCount = 21;
constexpr int kQp770ZSpeedDefault = 5;
std::string Qp770ZSpeedValue(int index);
// The shown text: the value, three of them with their speed.
std::string Qp770ZSpeedText(int index);

// The XY speed list: command values "0.25" to "4.00" in steps of 0.25.
constexpr int kQp770XYSpeedCount = 16;
constexpr int kQp770XYSpeedDefault = 3;
std::string Qp770XYSpeedValue(int index);
// The shown text: the value and " cm/s".
std::string Qp770XYSpeedText(int index);

// An offset in micrometres in device units along x and y.
int32_t Qp770DeviceX(int32_t micrometres);
int32_t Qp770DeviceY(int32_t micrometres);

// What a plot is made with: the chosen list entries and the offsets in micrometres.
struct Qp770PlotSettings {
    int PitchIndex = 0;
    int ZSpeedIndex = kQp770ZSpeedDefault;
    int XYSpeedIndex = kQp770XYSpeedDefault;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
};

// The first and last commands of a plot and the command of one path point (steps of the device
// area, y growing downward as in the path).
std::string Qp770PlotHeader(const Qp770PlotSettings& settings);
std::string Qp770PlotTrailer(const Qp770PlotSettings& settings);
std::string Qp770PointCommand(const TDEngravePathSeg& point, const Qp770PlotSettings& settings);

// The command that moves the raised head to a point given in micrometres from the area's top
// left corner.
std::string Qp770MoveCommand(int32_t x, int32_t y);
inline constexpr char kQp770PenUp[] = "PU;";
inline constexpr char kQp770PenDown[] = "PD;";
// What every direct command is preceded by.
inline constexpr char kQp770CommandPrefix[] = "IN;SP1;VS4.0;PP0;";

enum class Qp770SendResult {
    Sent,
    WriteFailed, // a text was not stored: the job was dropped, nothing sent
    SendFailed,  // the job did not reach the printer
};

// Each command text the exchange stores, in order, for the dialog's log.
using Qp770Echo = std::function<void(const std::string& text)>;

// Direct commands: the prefix and the text as one job.
Qp770SendResult SendQp770Commands(TDQp770Port& port, std::string_view text, const Qp770Echo& echo);

// The plot of a path as one job: the header and the trailer are echoed, the points are not.
Qp770SendResult PlotQp770Path(TDQp770Port& port, const TDEngravePath& path,
                              const Qp770PlotSettings& settings, const Qp770Echo& echo);

// The device query of Reset: the library's version and the answers to info codes 4 to 8; an
// empty text where the device gave none.
struct Qp770DeviceInfo {
    static constexpr unsigned kFirstCode = 4;
    static constexpr int kCodes = 5;
    bool HasVersion = false;
    std::string Version;
    bool HasInfo[kCodes] = {};
    std::string Info[kCodes];
};
Qp770DeviceInfo QueryQp770Device(TDQp770Port& port);
