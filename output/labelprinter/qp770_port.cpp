/*
 * Loads the printer library at run time and exposes its exports as function pointers that callers
 * invoke directly. Bind either fills all eight or leaves the port unbound with every pointer null,
 * so callers must check its result first. The holder keeps a port only after Bind succeeds and
 * hands out that same one from then on.
 */
#include "output/labelprinter/qp770_port.h"

#include "platform/loading/code_file_check.h"
#include "platform/process/debugger_output.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

namespace {

// The pointer type comes from the member passed in. Nothing checks it against the real export, so
// the declared signatures must match the library's.
template <typename Entry> bool BindEntry(void* library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(::dlsym(library, name));
    return entry != nullptr;
}

void Trace(const char* what) {
    // dlerror gives null when no loader error is pending, and a string must not be built from
    // null.
    const char* error = ::dlerror();
    platform::OutputDebugLine((std::string(what) + (error ? error : "")).c_str());
}

} // namespace

TDQp770Port::~TDQp770Port() {
    Unbind();
}

void TDQp770Port::Unbind() {
    if (Library && ::dlclose(Library) != 0)
        Trace("label-printer library not released: ");
    Library = nullptr;
    // These point into the library's code and would dangle once it is unloaded.
    Open = Close = Abort = SendBuffer = nullptr;
    WriteBuffer = SendFile = nullptr;
    GetInfo = nullptr;
    DllVersion = nullptr;
}

bool TDQp770Port::Bind(const char* libraryPath) {
    // Releases an earlier library before the pointer to it is overwritten, and leaves the port
    // unbound on each failure below.
    Unbind();
    if (!libraryPath || libraryPath[0] != '/')
        return false;
    platform::CodeFileCheck check = platform::CodeFileCheck::kMissing;
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a job; RTLD_LOCAL
    // keeps the library's symbols from serving others loaded later.
    Library = platform::LoadCheckedLibrary(libraryPath, RTLD_NOW | RTLD_LOCAL, &check);
    if (!Library) {
        Trace(check == platform::CodeFileCheck::kUnsafe
                  ? "label-printer library not loaded: another user may change it or its folder"
                  : "label-printer library not loaded: ");
        return false;
    }
    const bool bound = BindEntry(Library, "Penlink_open", Open) &&
                       BindEntry(Library, "Penlink_close", Close) &&
                       BindEntry(Library, "Penlink_abort", Abort) &&
                       BindEntry(Library, "Penlink_writebuffer", WriteBuffer) &&
                       BindEntry(Library, "Penlink_sendbuffer", SendBuffer) &&
                       BindEntry(Library, "Penlink_sendfile", SendFile) &&
                       BindEntry(Library, "Penlink_getinfo", GetInfo) &&
                       BindEntry(Library, "Penlink_DLLversion", DllVersion);
    if (!bound)
        Unbind();
    return bound;
}

TDQp770Port* TDQp770PortHolder::Get() {
    if (port_)
        return port_.get();
    const std::string path = folder_ + "/" + kLibraryName;
    struct stat st {};
    // A missing file ends here quietly, without the trace line Bind would write.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    auto port = std::make_unique<TDQp770Port>();
    if (!port->Bind(path.c_str()))
        return nullptr;
    // The holder keeps ownership; the returned pointer is valid only as long as the holder lives.
    port_ = std::move(port);
    return port_.get();
}
