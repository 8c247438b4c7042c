#pragma once

// The engraving machine's side of engraving: micrometres to motor steps, one command at a time
// over the serial port, each answered by one character that the machine family maps to a reply
// code (0 success). The engraving dialog installs two callbacks: one sees every command of a run
// before it is sent, one every reply and every 100 ms of waiting; either answering false stops.

#include "output/engrave_path.h"
#include "output/engravers/com_port.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct EngraverReply {
    uint8_t Code = 0;      // MapReply of the character
    uint8_t Character = 0; // as the machine sent it
};

using EngraverCommandCallback = bool (*)(const char* command, void* userData);
using EngraverReplyCallback = bool (*)(const EngraverReply& reply, void* userData);

class TDEngraverDriver {
public:
    static constexpr int32_t kStepsPerRevolution = 400;
    static constexpr size_t kCommandSize = 300;
    // Without a reply callback nobody can stop a wait: a silent machine is given up after this
    // many empty reads (30 seconds).
    static constexpr int kSilentReadsWithoutCallback = 300;

    TDEngraverDriver() = default;
    TDEngraverDriver(const TDEngraverDriver&) = delete;
    TDEngraverDriver& operator=(const TDEngraverDriver&) = delete;
    virtual ~TDEngraverDriver() = default;

    virtual bool Initialize() = 0;
    // Lengths in micrometres, speeds in micrometres per second.
    virtual bool MoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z,
                        int32_t speedZ) = 0;
    // Points in machine steps; false when the run stopped or failed before its end.
    virtual bool Engrave(const TDEngravePath& path) = 0;
    virtual const char* GetModelName() const = 0;
    // The jog step of the list index in micrometres; 0 past the list's end.
    virtual int32_t GetStepSize(int index) const = 0;
    virtual int32_t GetMaxSpeed() const = 0;
    virtual int32_t GetTravelX() const = 0; // millimetres
    virtual int32_t GetTravelY() const = 0;
    virtual uint8_t MapReply(char reply) const = 0;

    int32_t GetPitch() const { return Pitch; }
    void SetPitch(int32_t pitch) {
        if (pitch > 0)
            Pitch = pitch;
    }
    bool GetMirrorY() const { return MirrorY != 0; }
    void SetMirrorY(bool mirror) { MirrorY = mirror ? 1 : 0; }
    int32_t GetSpeedXY() const { return SpeedXY; }
    void SetSpeedXY(int32_t value) { SpeedXY = value; }
    int32_t GetSpeedZ() const { return SpeedZ; }
    void SetSpeedZ(int32_t value) { SpeedZ = value; }
    int32_t GetUpZ() const { return UpZ; }
    void SetUpZ(int32_t value) { UpZ = value; }
    int32_t GetDownZ() const { return DownZ; }
    void SetDownZ(int32_t value) { DownZ = value; }
    int32_t GetZeroZ() const { return ZeroZ; }
    void SetZeroZ(int32_t value) { ZeroZ = value; }
    TDIselComPort& GetPort() { return Port; }
    void SetPortName(const char* name) { Port.SetPortName(name); }
    const char* GetPortName() const { return Port.GetPortName(); }

    void SetCallbacks(EngraverCommandCallback command, EngraverReplyCallback reply, void* userData);

    // 400 × 1000 / pitch, a pitch of 0 or less counted as 1.
    int32_t GetStepsPerMm() const;
    int32_t MicrometresToSteps(int32_t micrometres) const;
    int32_t GetTravelXSteps() const { return GetTravelX() * GetStepsPerMm(); }
    int32_t GetTravelYSteps() const { return GetTravelY() * GetStepsPerMm(); }

    // Sends the text and a carriage return and waits for the reply; true for reply code 0, the
    // port left open. A failure, an error reply or a stop closes the port.
    bool SendCommand(const char* text);
    bool SendCommandAndClose(const char* text);
    // The callbacks' answers; true without a callback.
    bool NotifyCommand(const char* text);
    bool NotifyReply(char character);

protected:
    // A command line under construction; appends that find no room add nothing.
    class Command {
    public:
        explicit Command(const char* start) { Append(start); }
        void Append(const char* text);
        const char* Text() const { return text_; }

    private:
        char text_[kCommandSize] = {};
        size_t length_ = 0;
    };
    // The number writers: each appends its number and ", ".
    void AppendNumber(Command& command, int32_t value) const;
    void AppendSteps(Command& command, int32_t micrometres) const;
    void AppendStepsMirroredY(Command& command, int32_t micrometres) const;
    void AppendNegatedSteps(Command& command, int32_t micrometres) const;
    // A path point's y as the machine takes it: mirrored over the travel when MirrorY is on.
    int32_t MachineY(int32_t y) const { return MirrorY ? GetTravelYSteps() - y : y; }

    // The shared body of a run: the reference run, the raised two-axis move to the first point,
    // the three-axis set-up, then per point the tool lowered or raised where it stands and the
    // move to the point, and the closing reference run. `toolOn` and `toolOff` are the tool
    // output commands of the family (null for none); `negateZ` writes z values negated.
    bool RunPath(const TDEngravePath& path, const char* toolOn, const char* toolOff, bool negateZ);
    // MoveTo's command: lengths and speeds in steps, y mirrored, z negated or not, the family's
    // closing pair; sent and the port closed.
    bool SendMoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z, int32_t speedZ,
                    bool negateZ, const char* closing);
    // A three-axis move at the run's speeds, closed by the family's pair.
    void BuildMove(Command& command, int32_t x, int32_t y, int32_t z, bool negateZ,
                   const char* closing) const;
    // After a stop or an error mid-run: the tool raised where it stands (when its place is known)
    // and its output switched off, each sent without the callbacks and with a bounded wait.
    void MakeSafe(bool lift, int32_t x, int32_t y, bool negateZ, const char* toolOff);

    int32_t Pitch = 0;
    uint8_t MirrorY = 1;
    int32_t SpeedXY = 0, SpeedZ = 0, UpZ = 0, DownZ = 0, ZeroZ = 0;
    TDIselComPort Port;
    EngraverCommandCallback CommandCallback = nullptr;
    EngraverReplyCallback ReplyCallback = nullptr;
    void* UserData = nullptr;

private:
    // SendCommand's body; with `quiet` no callback is asked and the wait is bounded.
    bool Send(const char* text, bool quiet);
};
