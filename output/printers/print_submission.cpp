#include "output/printers/print_submission.h"

#include "printqueue/print_client_library.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int ServerError(const printqueue::PrintClientFunctions& client) {
    return client.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? ENODEV : EIO;
}

// The file as the job's last document, in the file's own format as the server detects it.
int SendDocument(const printqueue::PrintClientFunctions& client, int id, const char* name,
                 const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (client.cupsStartDocument(CUPS_HTTP_DEFAULT, nullptr, id, name, CUPS_FORMAT_AUTO, 1) !=
        HTTP_STATUS_CONTINUE) {
        ::close(fd);
        return ServerError(client);
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = EIO;
        if (n <= 0)
            break;
        if (client.cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, size_t(n)) !=
            HTTP_STATUS_CONTINUE) {
            error = EIO;
            break;
        }
    }
    ::close(fd);
    // The document is ended whatever happened, so that the connection is left in order.
    const ipp_status_t finished = client.cupsFinishDocument(CUPS_HTTP_DEFAULT, nullptr);
    if (error == 0 && finished > IPP_STATUS_OK_CONFLICTING)
        error = ServerError(client);
    return error;
}

} // namespace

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
    // The job and its one document are both named by the title, so the server lists the
    // document by its name rather than by the spool file's.
    const char* title = job.title.c_str();
    const int id = client->cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title, count, options);
    client->cupsFreeOptions(count, options);
    if (id <= 0)
        return ServerError(*client);
    const int sent = SendDocument(*client, id, title, path);
    if (sent != 0)
        client->cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 1);
    return sent;
}
