#include "printqueue/print_client_library.h"

#include "platform/loading/code_file_check.h"

#include <cstring>
#include <dlfcn.h>

namespace printqueue {

namespace {

// The client library's file name with the version of its interface the headers declare.
constexpr const char* kLibraryName = "libcups.so.2";

template <typename Function> bool Find(void* library, const char* name, Function*& slot) {
    slot = reinterpret_cast<Function*>(dlsym(library, name));
    return slot != nullptr;
}

} // namespace

std::optional<PrintClientFunctions> LoadPrintClientLibrary(const char* fileName) {
    // Its symbols stay out of the global scope: only the table below reaches them. A bare name
    // is the system's, found in the loader's folders; one given by path is loaded only when no
    // other user may change it.
    constexpr int kFlags = RTLD_LAZY | RTLD_LOCAL;
    void* library = fileName && std::strchr(fileName, '/')
                        ? platform::LoadCheckedLibrary(fileName, kFlags)
                        : dlopen(fileName, kFlags);
    if (!library)
        return std::nullopt;
    PrintClientFunctions f;
    // Each function is found under the name of the member it fills.
#define PTL_FIND(name) Find(library, #name, f.name)
    const bool all =
        PTL_FIND(cupsServer) && PTL_FIND(ippPort) && PTL_FIND(cupsEncryption) &&
        PTL_FIND(httpConnect2) && PTL_FIND(httpClose) && PTL_FIND(ippNewRequest) &&
        PTL_FIND(ippAddStrings) && PTL_FIND(cupsDoRequest) && PTL_FIND(ippDelete) &&
        PTL_FIND(ippGetStatusCode) && PTL_FIND(ippFirstAttribute) && PTL_FIND(ippNextAttribute) &&
        PTL_FIND(ippGetGroupTag) && PTL_FIND(ippGetValueTag) && PTL_FIND(ippGetName) &&
        PTL_FIND(ippGetCount) && PTL_FIND(ippGetString) && PTL_FIND(cupsAddOption) &&
        PTL_FIND(cupsFreeOptions) && PTL_FIND(cupsCreateJob) && PTL_FIND(cupsStartDocument) &&
        PTL_FIND(cupsWriteRequestData) && PTL_FIND(cupsFinishDocument) &&
        PTL_FIND(cupsCancelJob2) && PTL_FIND(cupsLastError);
#undef PTL_FIND
    if (!all) {
        dlclose(library);
        return std::nullopt;
    }
    return f;
}

const PrintClientFunctions* PrintClientLibrary() {
    static const std::optional<PrintClientFunctions> functions =
        LoadPrintClientLibrary(kLibraryName);
    return functions ? &*functions : nullptr;
}

} // namespace printqueue
