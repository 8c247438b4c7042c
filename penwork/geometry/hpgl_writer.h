#pragma once

// The HP-GL writer: the job start, pen changes and relative moves from the plot geometry engine
// through a small stroke pipeline, absolute positions, instruction texts passed through as they
// stand, and the job end. Each piece is formatted into a buffer of 128 bytes with the C locale's
// digits (std::to_chars) and sent at once to the output channel.

#include "penwork/ports/output_channel.h"
#include "penwork/support/decimal_text.h"

#include <cstdint>
#include <string_view>

namespace penwork {

class HpglWriter {
public:
    static constexpr size_t kMaxPiece = 127;
    static constexpr int16_t kPenDownRequest = 16;

    explicit HpglWriter(OutputChannel& channel) : channel_(channel) {}

    OutputChannel& Channel() { return channel_; }

    // Opens the channel and writes the start string; the channel's open result.
    int StartHpgl(int machineKind);
    // Writes ";SP0;" and ends the channel job while writing is enabled; else 0.
    int EndHpgl();

    void WriteStroke(int32_t dx, int32_t dy, bool pen) {
        if (pen != writtenPen_)
            WritePen(pen);
        if (coordinatesWritten_ && (dx != 0 || dy != 0))
            WritePair(dx, dy);
        if (!penTrackingOff_)
            writtenPen_ = pen;
    }
    void WritePen(bool pen);
    // PA with the two coordinates; the channel status.
    int WriteAbsolute(int32_t x, int32_t y);
    // The text as it stands after closing an open instruction; kBadArgument (nothing written)
    // for a text longer than one piece.
    int WriteRaw(std::string_view text);
    void CloseInstruction();
    void ResetWriterState(bool penIsDown) { writtenPen_ = penIsDown; }

    // The stroke pipeline.
    void StrokeAppend(int32_t dx, int32_t dy) {
        WriteStroke(dx, dy, requestedPen_ != 0);
        sentPen_ = requestedPen_;
    }
    void StrokeFlush();
    int StrokeControl(int code, int value);
    void SetSpeed(int value) { StrokeControl(0, value); }
    void SetSpeedFromVelocity(double v);

    // What the machine selection does before a job starts: closed, writing off, coordinates on.
    void ResetForMachineSelection();

    bool WritingEnabled() const { return writingEnabled_; }
    void SetWritingEnabled(bool on) {
        writingEnabled_ = on;
        coordinatesWritten_ = writingEnabled_ && !coordinatesOff_;
    }
    bool CoordinatesOff() const { return coordinatesOff_; }
    void SetCoordinatesOff(bool off) {
        coordinatesOff_ = off;
        coordinatesWritten_ = writingEnabled_ && !coordinatesOff_;
    }
    bool InstructionClosed() const { return instructionClosed_; }
    bool WrittenPen() const { return writtenPen_; }
    int16_t RequestedPen() const { return requestedPen_; }
    int16_t SentPen() const { return sentPen_; }
    int16_t Speed() const { return speed_; }
    bool PenTrackingOff() const { return penTrackingOff_; }
    void SetPenTrackingOff(bool off) { penTrackingOff_ = off; }

private:
    // "PR" and the pair, or a comma and the pair when the PR is still open.
    void WritePair(int32_t dx, int32_t dy) {
        constexpr size_t kPairSize = 24;
        char piece[kPairSize];
        char* room = channel_.Room(kPairSize);
        char* start = room ? room : piece;
        char* out = start;
        if (instructionClosed_) {
            *out++ = 'P';
            *out++ = 'R';
        } else {
            *out++ = ',';
        }
        instructionClosed_ = false;
        out = PutDecimal(out, dx);
        *out++ = ',';
        out = PutDecimal(out, dy);
        if (room)
            channel_.Commit(out - start);
        else
            Send(piece, out - piece);
    }
    void Send(const char* text, size_t size) { channel_.Write(std::string_view(text, size)); }

    OutputChannel& channel_;
    bool writingEnabled_ = false;
    bool coordinatesOff_ = false;
    bool coordinatesWritten_ = false; // writing enabled and coordinates on
    bool instructionClosed_ = true;
    bool writtenPen_ = false;
    int16_t requestedPen_ = 0;
    int16_t sentPen_ = 0;
    int16_t speed_ = 0;
    bool penTrackingOff_ = false;
};

} // namespace penwork
