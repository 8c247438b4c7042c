#pragma once

// The print system's client library (libcups), loaded the first time a queue list or a print job
// needs it rather than linked: linking it would load it and the score of libraries it pulls in
// at every start of the program. Its headers still declare the functions, so each pointer below
// has the type the library's own declaration gives it.

#include <cups/cups.h>

#include <optional>

namespace printqueue {

// The functions of the client library the program calls.
struct PrintClientFunctions {
    // Asking the print server for its queues.
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    // Reading its answer.
    decltype(&::ippGetStatusCode) ippGetStatusCode = nullptr;
    decltype(&::ippFirstAttribute) ippFirstAttribute = nullptr;
    decltype(&::ippNextAttribute) ippNextAttribute = nullptr;
    decltype(&::ippGetGroupTag) ippGetGroupTag = nullptr;
    decltype(&::ippGetValueTag) ippGetValueTag = nullptr;
    decltype(&::ippGetName) ippGetName = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    // Handing a file to a queue.
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
};

// The client library's functions, loaded once by whichever thread asks first; nullptr when the
// library or one of the functions is missing, which callers take as a print system that is not
// there.
const PrintClientFunctions* PrintClientLibrary();

// Loads the client library of the file name given ("libcups.so.2") and finds every function in
// it; nothing (and the library unloaded again) when it cannot be loaded or lacks one of them. A
// path is loaded only when no other user than root may change the file or a folder above it.
// A library found stays loaded for the functions' sake.
std::optional<PrintClientFunctions> LoadPrintClientLibrary(const char* fileName);

} // namespace printqueue
