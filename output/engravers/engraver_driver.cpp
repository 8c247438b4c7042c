/*
 * Writes moves and whole paths as text commands and sends them one by one, each waiting for the
 * reply to the one before. RunPath asks the command callback, then SendCommand looks up the wait
 * and Send does the exchange, asking the reply callback while it waits. Success leaves the port
 * open for the next command and other outcomes close it; SendCommand keeps the outcome in
 * lastSend_, which decides whether a sequence goes on. Once the tool may be on, a broken run goes
 * through MakeSafe before the port is closed.
 */
#include "output/engravers/engraver_driver.h"

#include "platform/types/mul_div.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The wait for the reply to a command sent to make the machine safe after a stop: nobody can
// stop it, so it is short.
constexpr ReplyWait kMakingSafeWait = std::chrono::seconds(5);
constexpr int32_t kFirstMoveSpeed = 800;

} // namespace

ReplyWait TDEngraverDriver::ReplyWaitFor(const char* command) {
    static constexpr struct {
        const char* command;
        ReplyWait wait;
    } waits[] = {
        {"@0R7", kReferenceRunWait}, {"@07", kSetUpWait},    {"@03", kSetUpWait},
        {"@0B2,1", kSetUpWait},      {"@0B2,0", kSetUpWait},
    };
    // Compared with the bare text, before Send adds the carriage return. Moves match no entry and
    // fall through to the unbounded wait.
    for (const auto& entry : waits)
        if (command && std::strcmp(command, entry.command) == 0)
            return entry.wait;
    return kUntilStopped;
}

void TDEngraverDriver::Command::Append(const char* text) {
    // Stops one byte short of the buffer for the terminator, so at most 299 characters are held
    // and longer text is cut.
    for (; text && *text && length_ + 1 < kCommandSize; ++text)
        text_[length_++] = *text;
    text_[length_] = 0;
}

void TDEngraverDriver::SetCallbacks(EngraverCommandCallback command, EngraverReplyCallback reply,
                                    void* userData) {
    CommandCallback = command;
    ReplyCallback = reply;
    UserData = userData;
}

int32_t TDEngraverDriver::GetStepsPerMm() const {
    // Whole steps only: pitch 5000 gives 80 steps per mm and pitch 3000 gives 133, the fraction
    // dropped.
    return kStepsPerRevolution * 1000 / (Pitch > 0 ? Pitch : 1);
}

int32_t TDEngraverDriver::MicrometresToSteps(int32_t micrometres) const {
    return platform::MulDiv(micrometres, GetStepsPerMm(), 1000);
}

void TDEngraverDriver::AppendNumber(Command& command, int32_t value) const {
    char number[24];
    std::snprintf(number, sizeof number, "%ld, ", long(value));
    command.Append(number);
}

void TDEngraverDriver::AppendSteps(Command& command, int32_t micrometres) const {
    AppendNumber(command, MicrometresToSteps(micrometres));
}

void TDEngraverDriver::AppendStepsMirroredY(Command& command, int32_t micrometres) const {
    const int32_t steps = MicrometresToSteps(micrometres);
    AppendNumber(command, MirrorY ? GetTravelYSteps() - steps : steps);
}

// The negated number itself: a z above the zero height (negative steps) goes out positive,
// never as "--n".
void TDEngraverDriver::AppendNegatedSteps(Command& command, int32_t micrometres) const {
    // Widened first because negating the smallest 32-bit value would overflow.
    const int64_t negated = -int64_t(MicrometresToSteps(micrometres));
    char number[24];
    std::snprintf(number, sizeof number, "%lld, ", static_cast<long long>(negated));
    command.Append(number);
}

bool TDEngraverDriver::NotifyCommand(const char* text) {
    return !CommandCallback || CommandCallback(text, UserData);
}

bool TDEngraverDriver::NotifyReply(char character) {
    if (!ReplyCallback)
        return true;
    EngraverReply reply;
    reply.Code = MapReply(character);
    reply.Character = uint8_t(character);
    return ReplyCallback(reply, UserData);
}

EngraverSendResult TDEngraverDriver::Send(const char* text, ReplyWait wait, bool quiet) {
    if (!Port.Open())
        return EngraverSendResult::LineFailed;
    Command line(text);
    line.Append("\r");
    if (!Port.Write(line.Text()))
        return EngraverSendResult::LineFailed;
    // Shortens the unbounded wait to 30 s, while a set-up command keeps its 5 s.
    if (!quiet && !ReplyCallback)
        wait = std::min(wait, kWaitWithoutCallback);
    const bool bounded = wait != kUntilStopped;
    // Adding kUntilStopped to the current time would overflow, so an unbounded wait adds zero and
    // the deadline is never looked at.
    const auto deadline = std::chrono::steady_clock::now() + (bounded ? wait : ReplyWait::zero());
    auto ended = [this](EngraverSendResult result) {
        Port.Close();
        return result;
    };
    char reply[2] = {};
    while (Port.Read(reply, 1) == 0) {
        // A line that hung up never answers: the wait ends at once.
        if (Port.LineHungUp())
            return ended(EngraverSendResult::LineFailed);
        // Each empty read passes '0' to the callback in place of a reply, which gives it the
        // chance to stop the wait.
        if (!quiet && !NotifyReply('0'))
            return ended(EngraverSendResult::Stopped);
        if (bounded && std::chrono::steady_clock::now() >= deadline)
            return ended(EngraverSendResult::NoAnswer);
    }
    // The callback sees the reply before it is judged, so its false turns even a success into
    // Stopped.
    if (!quiet && !NotifyReply(reply[0]))
        return ended(EngraverSendResult::Stopped);
    if (MapReply(reply[0]) == 0)
        return EngraverSendResult::Answered;
    return ended(EngraverSendResult::Refused);
}

bool TDEngraverDriver::SendCommand(const char* text) {
    lastSend_ = Send(text, ReplyWaitFor(text), false);
    return lastSend_ == EngraverSendResult::Answered;
}

bool TDEngraverDriver::SendEachAndClose(std::initializer_list<const char*> commands) {
    bool answered = false;
    for (const char* command : commands) {
        answered = SendCommandAndClose(command);
        if (!answered && lastSend_ != EngraverSendResult::Refused)
            return false;
    }
    return answered;
}

bool TDEngraverDriver::SendCommandAndClose(const char* text) {
    const bool sent = SendCommand(text);
    Port.Close();
    return sent;
}

bool TDEngraverDriver::SendMoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z,
                                  int32_t speedZ, bool negateZ, const char* closing) {
    Command command("@0M ");
    AppendSteps(command, x);
    AppendSteps(command, speedX);
    AppendStepsMirroredY(command, y);
    AppendSteps(command, speedY);
    if (negateZ)
        AppendNegatedSteps(command, z);
    else
        AppendSteps(command, z);
    AppendSteps(command, speedZ);
    command.Append(closing);
    return SendCommandAndClose(command.Text());
}

void TDEngraverDriver::BuildMove(Command& command, int32_t x, int32_t y, int32_t z, bool negateZ,
                                 const char* closing) const {
    // x and y arrive in machine steps with y already mirrored; the z height and the speeds are
    // still micrometres and are converted.
    AppendNumber(command, x);
    AppendSteps(command, SpeedXY);
    AppendNumber(command, y);
    AppendSteps(command, SpeedXY);
    if (negateZ)
        AppendNegatedSteps(command, z);
    else
        AppendSteps(command, z);
    AppendSteps(command, SpeedZ);
    command.Append(closing);
}

void TDEngraverDriver::MakeSafe(bool lift, int32_t x, int32_t y, bool negateZ,
                                const char* toolOff) {
    if (lift) {
        Command move("@0M ");
        BuildMove(move, x, y, ZeroZ - UpZ, negateZ, "0, 40");
        // Sent quietly, as a callback that has just said stop could end this exchange too. The
        // result is ignored, so the tool-off command follows even if the lift fails.
        Send(move.Text(), kMakingSafeWait, true);
    }
    if (toolOff)
        Send(toolOff, kMakingSafeWait, true);
}

bool TDEngraverDriver::RunPath(const TDEngravePath& path, const char* toolOn, const char* toolOff,
                               bool negateZ) {
    const int count = path.GetCount();
    if (count == 0)
        return true;
    // Larger z is lower here: ZeroZ 10000, UpZ 2000 and DownZ 500 give 8000 raised and 10500
    // lowered.
    const int32_t zUp = ZeroZ - UpZ, zDown = ZeroZ + DownZ;
    const TDEngravePathSeg& first = *path.GetItem(0);
    // Where the tool stands once the commands handed over so far are done, and its height.
    int32_t x = first.X, y = MachineY(first.Y), z = zUp;
    int32_t targetX = x, targetY = y;
    bool started = false; // the tool output may be on and the tool lowered
    bool liftInPlace = true;
    auto send = [this](const char* text) { return NotifyCommand(text) && SendCommand(text); };
    auto move = [&](int32_t toX, int32_t toY) {
        Command command("@0M ");
        BuildMove(command, toX, toY, z, negateZ, "0, 40");
        if (!NotifyCommand(command.Text()))
            return false;
        // Set before the send, since a move stopped during its wait may already be under way;
        // MakeSafe then lifts at this target, not at the old point.
        targetX = toX;
        targetY = toY;
        return SendCommand(command.Text());
    };
    auto run = [&] {
        if (!send("@0R7") || !send("@03"))
            return false;
        Command firstMove("@0M ");
        // The first move names no z and its speed is already in steps. The last number is written
        // apart because AppendNumber would leave a trailing comma.
        AppendNumber(firstMove, x);
        AppendNumber(firstMove, kFirstMoveSpeed);
        AppendNumber(firstMove, y);
        char speed[16];
        std::snprintf(speed, sizeof speed, "%ld", long(kFirstMoveSpeed));
        firstMove.Append(speed);
        if (!send(firstMove.Text()))
            return false;
        // Set before the tool-on command, so a failure of that command itself also leads to
        // MakeSafe.
        started = true;
        if ((toolOn && !send(toolOn)) || !send("@07") || !move(x, y))
            return false;
        for (int i = 0; i < count; ++i) {
            const TDEngravePathSeg& point = *path.GetItem(i);
            const int32_t px = point.X, py = MachineY(point.Y);
            // A stroke lowers the tool and a travel to another place raises it; a travel point at
            // the current place keeps the height, so strokes on either side of it join without a
            // lift.
            if (point.Draw)
                z = zDown;
            else if (px != x || py != y)
                z = zUp;
            // The first move changes just the height at the current point, the second travels at
            // that height. Joined into one, they would lower or lift the tool on a slant.
            if (!move(x, y) || !move(px, py))
                return false;
            x = px;
            y = py;
        }
        // The reference run takes the tool away from the last point: no lift in place after it.
        liftInPlace = false;
        return send("@0R7") && (!toolOff || send(toolOff));
    };
    const bool done = run();
    if (!done && started)
        MakeSafe(liftInPlace, targetX, targetY, negateZ, toolOff);
    Port.Close();
    return done;
}
