#include "printqueue/print_system_queues.h"

#include <cups/cups.h>

#include <memory>

namespace printqueue {

namespace {

// A server that does not take the connection within this time is taken as none.
constexpr int kConnectWaitMs = 5000;

struct IppDelete {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
struct HttpClose {
    void operator()(http_t* connection) const { httpClose(connection); }
};

std::string TextOf(ipp_attribute_t* attribute) {
    const char* text = ippGetCount(attribute) > 0 ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? text : "";
}

} // namespace

std::vector<PrintQueue> queuesOfAnswer(ipp_t* answer) {
    std::vector<PrintQueue> queues;
    PrintQueue queue;
    auto finish = [&] {
        if (!queue.name.empty())
            queues.push_back(std::move(queue));
        queue = PrintQueue();
    };
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        // A group of another kind, or the separator between two printers, ends a printer.
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            finish();
            continue;
        }
        const char* name = ippGetName(a);
        if (!name)
            continue;
        const std::string_view attribute(name);
        const ipp_tag_t tag = ippGetValueTag(a);
        if (attribute == "printer-name" && tag == IPP_TAG_NAME)
            queue.name = TextOf(a);
        else if (attribute == "device-uri" && tag == IPP_TAG_URI)
            queue.deviceUri = TextOf(a);
        else if (attribute == "printer-make-and-model" && tag == IPP_TAG_TEXT)
            queue.makeModel = TextOf(a);
    }
    finish();
    return queues;
}

std::optional<std::vector<PrintQueue>> askPrintServer() {
    // cupsServer() is the server CUPS_SERVER or the user's client.conf names, else the local one.
    const std::unique_ptr<http_t, HttpClose> connection(httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectWaitMs, nullptr));
    if (!connection)
        return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAttributes[] = {"printer-name", "device-uri",
                                              "printer-make-and-model"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kAttributes)), nullptr, kAttributes);
    // The request goes with the call.
    const std::unique_ptr<ipp_t, IppDelete> answer(cupsDoRequest(connection.get(), request, "/"));
    if (!answer)
        return std::nullopt;
    // A server without any queue says so with "not found".
    const ipp_status_t status = ippGetStatusCode(answer.get());
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return std::vector<PrintQueue>();
    if (status > IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;
    return queuesOfAnswer(answer.get());
}

std::vector<PrintQueue> PrintSystemQueues::queues() {
    if (std::optional<std::vector<PrintQueue>> asked = askPrintServer())
        return std::move(*asked);
    return fallback_.queues();
}

} // namespace printqueue
