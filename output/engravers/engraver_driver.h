#pragma once

// The engraving machine's side of engraving: micrometres to motor steps, one command at a time
// over the serial port, each answered by one character that the machine family maps to a reply
// code (0 success). The engraving dialog installs two callbacks: one sees every command of a run
// before it is sent, one every reply and every 100 ms of waiting; either answering false stops.

#include "output/engrave_path.h"
#include "output/engravers/com_port.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// How the exchange of the last command ended.
enum class EngraverSendResult {
    Answered,   // reply code 0
    Refused,    // an error reply, handed to the reply callback
    Stopped,    // a callback answered false
    NoAnswer,   // no reply within the command's wait
    LineFailed, // the port did not open or take the command, or its line hung up
};

// The longest wait for the reply to a command.
using ReplyWait = std::chrono::milliseconds;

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
    // A move's reply comes when the move is done, which its length and speed decide: only a stop
    // ends that wait.
    static constexpr ReplyWait kUntilStopped = ReplyWait::max();
    // A machine that stands still answers a set-up or tool-output command at once (its one
    // character takes about a millisecond at 9600 baud): five seconds leave a slow controller
    // ample room.
    static constexpr ReplyWait kSetUpWait = std::chrono::seconds(5);
    // A reference run drives every axis to its switch before the reply: the largest table's
    // 400 + 300 mm and its z axis take under 7 minutes even at a slow 2 mm/s.
    static constexpr ReplyWait kReferenceRunWait = std::chrono::minutes(10);
    // Without a reply callback nobody can stop a wait: a silent machine is given up after this.
    static constexpr ReplyWait kWaitWithoutCallback = std::chrono::seconds(30);
    // The wait for the reply to a command of the protocol: a reference run's, a set-up or
    // tool-output command's, or until stopped for a move.
    static ReplyWait ReplyWaitFor(const char* command);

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
    const TDIselComPort& GetPort() const { return Port; }
    void SetPortName(const char* name) { Port.SetPortName(name); }
    const char* GetPortName() const { return Port.GetPortName(); }

    void SetCallbacks(EngraverCommandCallback command, EngraverReplyCallback reply, void* userData);

    // 400 × 1000 / pitch, a pitch of 0 or less counted as 1.
    int32_t GetStepsPerMm() const;
    int32_t MicrometresToSteps(int32_t micrometres) const;
    int32_t GetTravelXSteps() const { return GetTravelX() * GetStepsPerMm(); }
    int32_t GetTravelYSteps() const { return GetTravelY() * GetStepsPerMm(); }

    // Sends the text and a carriage return and waits for the reply, at most ReplyWaitFor the
    // command; true for reply code 0, the port left open. A failure, an error reply, a stop or no
    // reply closes the port. How it ended is kept in LastSendResult.
    bool SendCommand(const char* text);
    bool SendCommandAndClose(const char* text);
    EngraverSendResult LastSendResult() const { return lastSend_; }
    // The callbacks' answers; true without a callback.
    bool NotifyCommand(const char* text);
    bool NotifyReply(char character);

protected:
    // Each command sent and the port closed after it, also after an error reply; a stop, a
    // machine that does not answer or a failed line end the sequence there. True when the last
    // command was answered with success.
    bool SendEachAndClose(std::initializer_list<const char*> commands);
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
    // SendCommand's body, waiting at most `wait`; with `quiet` no callback is asked.
    EngraverSendResult Send(const char* text, ReplyWait wait, bool quiet);

    EngraverSendResult lastSend_ = EngraverSendResult::Answered;
};
