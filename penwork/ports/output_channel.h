#pragma once

// The output channel that the HP-GL writer sends its pieces to. The channel gathers the pieces
// into blocks of 64 KB and hands each full block to its sink at once, so that a device or spooler
// sees few large writes. A sink that does not take every byte leaves the channel status at -4.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace penwork {

constexpr int16_t kChannelShortWrite = -4;

// Where a channel's bytes finally go: a spooler queue, a port or a USB pipe.
class ChannelSink {
public:
    virtual ~ChannelSink() = default;
    // Opens the sink for a plot job; 0 or a negative result.
    virtual int Open() = 0;
    // Writes bytes; answers how many were taken.
    virtual size_t Write(const char* data, size_t size) = 0;
    // Ends the plot job after the last write; 0 or a negative result.
    virtual int EndJob() = 0;
};

class OutputChannel {
public:
    static constexpr size_t kBlockSize = 65536;

    explicit OutputChannel(ChannelSink* sink = nullptr);

    void SetSink(ChannelSink* sink) { sink_ = sink; }
    ChannelSink* Sink() const { return sink_; }

    // Opens the sink (0 without a sink); the status is cleared first.
    int Open();
    // Queues the bytes; full blocks go to the sink.
    void Write(std::string_view piece) {
        if (piece.size() < kBlockSize - used_) {
            std::memcpy(block_.data() + used_, piece.data(), piece.size());
            used_ += piece.size();
            return;
        }
        WriteAcrossBlocks(piece);
    }
    // Space for formatting a piece of at most n bytes in place, or null when the block has less
    // room; Commit then queues the bytes formatted there.
    char* Room(size_t n) { return n < kBlockSize - used_ ? block_.data() + used_ : nullptr; }
    void Commit(size_t size) { used_ += size; }
    // Hands what is queued to the sink.
    void Flush();
    // Drops what is queued without sending it (an aborted job).
    void Discard() { used_ = 0; }
    // Flushes and ends the sink's job; its result, or the status when that is negative.
    int EndJob();

    int16_t Error() const { return error_; }
    void SetError(int16_t error) { error_ = error; }
    uint64_t BytesWritten() const { return bytesSent_ + used_; }

private:
    void WriteAcrossBlocks(std::string_view piece);
    void Send(const char* data, size_t size);

    ChannelSink* sink_;
    std::vector<char> block_;
    size_t used_ = 0;
    uint64_t bytesSent_ = 0; // in blocks handed to the sink
    int16_t error_ = 0;
};

// A sink that keeps every byte in memory and counts the writes.
class MemorySink : public ChannelSink {
public:
    int Open() override {
        ++opens;
        return openResult;
    }
    size_t Write(const char* data, size_t size) override {
        ++writes;
        size_t taken = size < acceptLimit ? size : acceptLimit;
        bytes.append(data, taken);
        return taken;
    }
    int EndJob() override {
        ++jobEnds;
        return 0;
    }

    std::string bytes;
    int openResult = 0;
    size_t acceptLimit = SIZE_MAX; // bytes taken per write
    int opens = 0;
    int writes = 0;
    int jobEnds = 0;
};

} // namespace penwork
