#pragma once

// The USB link library's surroundings in a fuzz run: no print queues, raw documents dropped, job
// files in the run's private folder.

#include "fuzz_run_folder.h"

#include "penlink/penlink_library.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class NoPenlinkQueues final : public penlink::PrintQueueDirectory {
public:
    std::vector<penlink::PrintQueue> queues() override { return {}; }
};

class DroppingRawSink final : public penlink::RawSink {
public:
    bool SendDocument(const penlink::PenlinkDevice&, std::string_view,
                      std::span<const std::uint8_t>) override {
        return true;
    }
};
