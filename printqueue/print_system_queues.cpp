#include "printqueue/print_system_queues.h"

#include "printqueue/print_client_library.h"

#include <memory>

namespace printqueue {

namespace {

// A server that does not take the connection within this time is taken as none.
constexpr int kConnectWaitMs = 5000;

struct IppDelete {
    const PrintClientFunctions* client;
    void operator()(ipp_t* message) const { client->ippDelete(message); }
};
struct HttpClose {
    const PrintClientFunctions* client;
    void operator()(http_t* connection) const { client->httpClose(connection); }
};

std::string TextOf(const PrintClientFunctions& client, ipp_attribute_t* attribute) {
    const char* text =
        client.ippGetCount(attribute) > 0 ? client.ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? text : "";
}

} // namespace

std::vector<PrintQueue> queuesOfAnswer(ipp_t* answer) {
    std::vector<PrintQueue> queues;
    // An answer comes only through the client library, which is then loaded.
    const PrintClientFunctions* client = PrintClientLibrary();
    if (!client)
        return queues;
    PrintQueue queue;
    auto finish = [&] {
        if (!queue.name.empty())
            queues.push_back(std::move(queue));
        queue = PrintQueue();
    };
    for (ipp_attribute_t* a = client->ippFirstAttribute(answer); a;
         a = client->ippNextAttribute(answer)) {
        // A group of another kind, or the separator between two printers, ends a printer.
        if (client->ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            finish();
            continue;
        }
        const char* name = client->ippGetName(a);
        if (!name)
            continue;
        const std::string_view attribute(name);
        const ipp_tag_t tag = client->ippGetValueTag(a);
        if (attribute == "printer-name" && tag == IPP_TAG_NAME)
            queue.name = TextOf(*client, a);
        else if (attribute == "device-uri" && tag == IPP_TAG_URI)
            queue.deviceUri = TextOf(*client, a);
        else if (attribute == "printer-make-and-model" && tag == IPP_TAG_TEXT)
            queue.makeModel = TextOf(*client, a);
    }
    finish();
    return queues;
}

std::optional<std::vector<PrintQueue>> askPrintServer() {
    // Without its client library no server can be asked.
    const PrintClientFunctions* client = PrintClientLibrary();
    if (!client)
        return std::nullopt;
    // cupsServer() is the server CUPS_SERVER or the user's client.conf names, else the local one.
    const std::unique_ptr<http_t, HttpClose> connection(
        client->httpConnect2(client->cupsServer(), client->ippPort(), nullptr, AF_UNSPEC,
                             client->cupsEncryption(), 1, kConnectWaitMs, nullptr),
        HttpClose{client});
    if (!connection)
        return std::nullopt;
    ipp_t* request = client->ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAttributes[] = {"printer-name", "device-uri",
                                              "printer-make-and-model"};
    client->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                          int(std::size(kAttributes)), nullptr, kAttributes);
    // The request goes with the call.
    const std::unique_ptr<ipp_t, IppDelete> answer(
        client->cupsDoRequest(connection.get(), request, "/"), IppDelete{client});
    if (!answer)
        return std::nullopt;
    // A server without any queue says so with "not found".
    const ipp_status_t status = client->ippGetStatusCode(answer.get());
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
