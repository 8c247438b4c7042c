// A print server's answer to a printer listing, as the print-queue directory reads it: the IPP
// message libcups decodes, then each printer group taken as a queue with its device URI and model.

#include "printqueue/print_system_queues.h"

#include <cups/cups.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
};

ssize_t ReadInput(void* context, ipp_uchar_t* buffer, size_t wanted) {
    auto* input = static_cast<Input*>(context);
    const size_t n = wanted < input->size ? wanted : input->size;
    std::memcpy(buffer, input->data, n);
    input->data += n;
    input->size -= n;
    return ssize_t(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input{data, size};
    ipp_t* answer = ippNew();
    if (ippReadIO(&input, ReadInput, 1, nullptr, answer) == IPP_STATE_DATA)
        for (const printqueue::PrintQueue& queue : printqueue::queuesOfAnswer(answer))
            if (queue.name.empty())
                __builtin_trap();
    ippDelete(answer);
    return 0;
}
