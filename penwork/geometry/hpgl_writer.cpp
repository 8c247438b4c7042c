/*
 * Formats job start, pen changes, absolute moves and raw instructions and hands them to the output
 * channel at once. Relative moves leave a PR list open, and instructionClosed_ tells the other
 * writers to end it with a semicolon first. A pen state passes from requested to sent to written,
 * so a command goes out only on a change. WritePen, WriteAbsolute and EndHpgl obey the writing
 * flag; WriteRaw and CloseInstruction do not look at it.
 */
#include "penwork/geometry/hpgl_writer.h"

#include "penwork/geometry/plot_units.h"

#include <charconv>
#include <cstring>

namespace penwork {

namespace {

// Appends text to a piece buffer.
inline char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

inline char* PutNumber(char* out, int32_t value) {
    return PutDecimal(out, value);
}

} // namespace

int HpglWriter::StartHpgl(int machineKind) {
    SetWritingEnabled(true);
    int result = channel_.Open();
    if (result != 0)
        return result;
    bool plain = machineKind == 0 || machineKind == 1 || machineKind == 2 || machineKind == 4;
    channel_.Write(plain ? std::string_view("IN;IP0,0,4000,4000;SC0,10000,0,10000;PU;")
                         : std::string_view("IN;IP0,0,4000,4000;SC0,10000,0,10000;\033.0;"));
    return 0;
}

int HpglWriter::EndHpgl() {
    if (!writingEnabled_)
        return 0;
    WriteRaw(";SP0;");
    instructionClosed_ = true;
    return channel_.EndJob();
}

// Leaves writtenPen_ as it is; WriteStroke updates it after this call, unless pen tracking is off.
void HpglWriter::WritePen(bool pen) {
    if (!writingEnabled_ || pen == writtenPen_)
        return;
    char piece[8];
    char* out = piece;
    if (!instructionClosed_)
        *out++ = ';';
    instructionClosed_ = true;
    out = Put(out, pen ? std::string_view("\n;PD") : std::string_view("\nPU"));
    Send(piece, out - piece);
}

int HpglWriter::WriteAbsolute(int32_t x, int32_t y) {
    if (writingEnabled_) {
        // The longest piece is 28 characters: a semicolon, PA, two numbers of up to 11 characters,
        // a comma and the two closing characters.
        char piece[32];
        char* out = piece;
        if (!instructionClosed_)
            *out++ = ';';
        out = Put(out, "PA");
        out = PutNumber(out, x);
        *out++ = ',';
        out = PutNumber(out, y);
        out = Put(out, ";\n");
        Send(piece, out - piece);
        instructionClosed_ = true;
    }
    return channel_.Error();
}

int HpglWriter::WriteRaw(std::string_view text) {
    if (text.size() > kMaxPiece)
        return kBadArgument;
    if (!instructionClosed_)
        Send(";", 1);
    Send(text.data(), text.size());
    instructionClosed_ = true;
    return 0;
}

void HpglWriter::CloseInstruction() {
    if (!instructionClosed_)
        Send(";", 1);
    instructionClosed_ = true;
}

void HpglWriter::StrokeFlush() {
    // A zero move writes no coordinates, so only the pen change goes out.
    if (sentPen_ != requestedPen_)
        StrokeAppend(0, 0);
}

int HpglWriter::StrokeControl(int code, int value) {
    switch (code) {
    case 2: {
        int16_t previous = requestedPen_;
        int16_t wanted = value == 3 ? kPenDownRequest : 0;
        // Repeating the current request writes nothing.
        if (wanted == requestedPen_)
            return previous;
        requestedPen_ = wanted;
        StrokeFlush();
        WriteStroke(0, 0, value != 0);
        return previous;
    }
    case 0:
    case 7: {
        int16_t previous = speed_;
        // The value is only stored here; nothing is sent.
        speed_ = static_cast<int16_t>(value);
        return previous;
    }
    default:
        return 0;
    }
}

void HpglWriter::SetSpeedFromVelocity(double v) {
    // Truncated to an unsigned 16-bit value, as the device reads it.
    double t = std::trunc(v * 2.0 + 0.05);
    // A velocity of 3.5 gives 7, and 20 gives 40, which is cut to 24. Non-finite or huge values
    // skip the integer cast, which would be undefined for them, and end as 1.
    uint16_t n = 0;
    if (std::isfinite(t) && std::fabs(t) < 9.0e15)
        n = static_cast<uint16_t>(static_cast<int64_t>(t) & 0xFFFF);
    if (n == 0)
        n = 1;
    if (n > 24)
        n = 24;
    StrokeControl(7, n);
}

void HpglWriter::ResetForMachineSelection() {
    // Ends a PR list still open, so the next job does not start inside it.
    CloseInstruction();
    coordinatesOff_ = false;
    SetWritingEnabled(false);
}

} // namespace penwork
