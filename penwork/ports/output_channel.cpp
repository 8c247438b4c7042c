/*
 * Gathers pieces in one block and passes it to the sink when it fills, on Flush and at EndJob. A
 * short write is remembered in error_, which EndJob reports only if the sink's own result is 0.
 */
#include "penwork/ports/output_channel.h"

#include <cstring>

namespace penwork {

OutputChannel::OutputChannel(ChannelSink* sink) : sink_(sink), block_(kBlockSize) {}

int OutputChannel::Open() {
    error_ = 0;
    used_ = 0;
    return sink_ ? sink_->Open() : 0;
}

void OutputChannel::WriteAcrossBlocks(std::string_view piece) {
    const char* data = piece.data();
    size_t size = piece.size();
    while (size > 0) {
        size_t room = kBlockSize - used_;
        size_t n = size < room ? size : room;
        std::memcpy(block_.data() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
        // Flushing at once keeps used_ below kBlockSize, so the next round has room for at least
        // one byte.
        if (used_ == kBlockSize)
            Flush();
    }
}

void OutputChannel::Flush() {
    if (used_ == 0)
        return;
    Send(block_.data(), used_);
    used_ = 0;
}

void OutputChannel::Send(const char* data, size_t size) {
    // Counts bytes handed over, even when the sink takes fewer.
    bytesSent_ += size;
    if (!sink_ || sink_->Write(data, size) != size)
        error_ = kChannelShortWrite;
}

int OutputChannel::EndJob() {
    Flush();
    int result = sink_ ? sink_->EndJob() : 0;
    if (result == 0 && error_ < 0)
        result = error_;
    return result;
}

} // namespace penwork
