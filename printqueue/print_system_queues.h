#pragma once

// The print system's queues as every program of the desktop finds them: asked of the print
// server through its client library, which honours CUPS_SERVER and the user's own client
// configuration. The server's configuration file, which it keeps readable for root alone, is read
// only where no server answers.

#include "printqueue/print_queues.h"

#include <optional>
#include <string>
#include <vector>

typedef struct _ipp_s ipp_t;

namespace printqueue {

class PrintSystemQueues final : public PrintQueueDirectory {
public:
    explicit PrintSystemQueues(std::string fallbackPath = "/etc/cups/printers.conf")
        : fallback_(std::move(fallbackPath)) {}
    std::vector<PrintQueue> queues() override;

private:
    CupsQueueDirectory fallback_;
};

// The queues the print server names, in its order; nothing when no server answered.
std::optional<std::vector<PrintQueue>> askPrintServer();

// The queues of a server's answer to a printer listing: one for each group of printer attributes
// that names a queue, with its device URI and model where the group holds them.
std::vector<PrintQueue> queuesOfAnswer(ipp_t* answer);

} // namespace printqueue
