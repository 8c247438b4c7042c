#include "output/printers/print_submission.h"

#include "printqueue/print_client_library.h"

#include <cerrno>

int SubmitPrintFile(const PrintSubmission& job, const std::string& path) {
    const std::string queue = job.queue.substr(0, job.queue.find('/'));
    if (queue.empty())
        return ENODEV;
    // Without the print system's client library the job cannot be handed over.
    const printqueue::PrintClientFunctions* client = printqueue::PrintClientLibrary();
    if (!client)
        return ELIBACC;
    int count = 0;
    cups_option_t* options = nullptr;
    if (!job.media.empty())
        count = client->cupsAddOption("media", job.media.c_str(), count, &options);
    const std::string copies = std::to_string(job.copies);
    if (job.copies > 1)
        count = client->cupsAddOption("copies", copies.c_str(), count, &options);
    count = client->cupsAddOption("sides", "one-sided", count, &options);
    if (job.landscape)
        count = client->cupsAddOption("landscape", "true", count, &options);
    const int id = client->cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), path.c_str(),
                                          job.title.c_str(), count, options);
    client->cupsFreeOptions(count, options);
    if (id > 0)
        return 0;
    const ipp_status_t status = client->cupsLastError();
    return status == IPP_STATUS_ERROR_NOT_FOUND ? ENODEV : EIO;
}
