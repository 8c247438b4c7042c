// A program that lists the print system's queues and submits a file to a queue, started by the
// test with the library path it is given: prints whether the client library was found, the
// queues, and the submission's result, a line each.
//
// print_client_user <fallback printers.conf> <file to print>

#include "output/printers/print_submission.h"
#include "printqueue/print_client_library.h"
#include "printqueue/print_system_queues.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::printf("library %s\n", printqueue::PrintClientLibrary() ? "found" : "missing");
    for (const printqueue::PrintQueue& queue : printqueue::PrintSystemQueues(argv[1]).queues())
        std::printf("queue %s\n", queue.name.c_str());
    PrintSubmission job;
    job.queue = "Plotter";
    job.title = "Plate";
    std::printf("submission %d\n", SubmitPrintFile(job, argv[2]));
    return 0;
}
