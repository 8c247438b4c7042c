/*
 * Supplies what differs between the two machine families: start values, command strings, step
 * sizes and reply codes. The constructors fill settings held by the base class, while Initialize,
 * MoveTo and Engrave hand their strings and flags to shared base routines and return the result.
 * The individual CPM models inherit all of this unchanged.
 */
#include "output/engravers/isel_machines.h"

#include "platform/text/ascii_case.h"

#include <iterator>

namespace {

constexpr const char* kThreeAxes = "@07";
constexpr const char* kReference = "@0R7";
constexpr const char* kToolOn = "@0B2,1";
constexpr const char* kToolOff = "@0B2,0";

// N comes from the array itself, so a list can grow without a separate count to keep in step. An
// index outside it gives 0.
template <size_t N> int32_t StepOfList(const int32_t (&steps)[N], int index) {
    return index >= 0 && size_t(index) < N ? steps[index] : 0;
}

void SetDefaults(TDIselComPort& port, int32_t baud) {
    port.SetPortName("COM2:");
    port.SetBaudRate(baud);
}

} // namespace

TDIselEP1090::TDIselEP1090() {
    Pitch = 4000;
    SpeedXY = 30000;
    SpeedZ = 3000;
    UpZ = DownZ = ZeroZ = 1000;
    SetDefaults(Port, 9600);
}

bool TDIselEP1090::Initialize() {
    return SendEachAndClose({kThreeAxes, kReference});
}

bool TDIselEP1090::MoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z,
                          int32_t speedZ) {
    // The flag is where the families differ in z: false here, true for the CPM tables, whose z
    // goes out negated.
    return SendMoveTo(x, speedX, y, speedY, z, speedZ, false, "0, 21");
}

bool TDIselEP1090::Engrave(const TDEngravePath& path) {
    // Null takes the place of the tool-on and tool-off commands that the CPM tables pass.
    return RunPath(path, nullptr, nullptr, false);
}

int32_t TDIselEP1090::GetStepSize(int index) const {
    static constexpr int32_t steps[] = {10, 100, 1000, 10000, 100000};
    return StepOfList(steps, index);
}

// Digits and letters read as hexadecimal, in either case: 'b' gives 11. The digit range stops at
// '8', so '9' falls through to 18 like any unlisted character.
uint8_t TDIselEP1090::MapReply(char reply) const {
    const char c = platform::AsciiUpperChar(reply);
    if (c >= '0' && c <= '8')
        return uint8_t(c - '0');
    switch (c) {
    case 'A':
        return 10;
    case 'B':
        return 11;
    case 'C':
        return 12;
    case 'D':
        return 13;
    case 'E':
        return 14;
    case 'F':
        return 15;
    default:
        return 18;
    }
}

TDIselCPM::TDIselCPM() {
    Pitch = 10000;
    SpeedXY = 20000;
    SpeedZ = 2000;
    UpZ = DownZ = 1000;
    ZeroZ = 60000;
    SetDefaults(Port, 19200);
}

bool TDIselCPM::Initialize() {
    return SendEachAndClose({kThreeAxes, kReference, kToolOff});
}

bool TDIselCPM::MoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z,
                       int32_t speedZ) {
    return SendMoveTo(x, speedX, y, speedY, z, speedZ, true, "0, 40");
}

bool TDIselCPM::Engrave(const TDEngravePath& path) {
    return RunPath(path, kToolOn, kToolOff, true);
}

int32_t TDIselCPM::GetStepSize(int index) const {
    static constexpr int32_t steps[] = {100, 1000, 10000, 100000};
    return StepOfList(steps, index);
}

// Unlike the EP-1090 table, '9' counts here and gives 9, while 'A', 'B', 'C' and 'E' give 18.
uint8_t TDIselCPM::MapReply(char reply) const {
    const char c = platform::AsciiUpperChar(reply);
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    switch (c) {
    case 'D':
        return 13;
    case 'F':
        return 15;
    case 'G':
        return 16;
    case 'H':
        return 17;
    default:
        return 18;
    }
}
