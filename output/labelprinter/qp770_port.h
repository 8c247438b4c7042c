#pragma once

// The program's handle on the USB link library of the thermal label printer: the library is not
// linked but loaded by path at run time, and eight of its exports are bound, all or nothing. The
// holder makes the one port of the program lazily from the library beside the program and tries
// again at every request until it succeeds.

#include <memory>
#include <string>

class TDQp770Port {
public:
    using Plain = int (*)();
    using TextEntry = int (*)(char** text);
    using InfoEntry = int (*)(unsigned* code, char* reply);
    using VersionEntry = int (*)(char* text);

    TDQp770Port() = default;
    TDQp770Port(const TDQp770Port&) = delete;
    TDQp770Port& operator=(const TDQp770Port&) = delete;
    // Unloads the library.
    ~TDQp770Port();

    // Loads the library at the absolute path and binds every entry point; a library that lacks
    // any of them is unloaded again and the port stays unbound. False for a null or relative
    // path, for a library another user may change (as the import plug-ins) and when loading fails
    // (the reason goes to the developer trace).
    bool Bind(const char* libraryPath);
    bool IsBound() const { return Library != nullptr; }

    Plain Open = nullptr;
    Plain Close = nullptr;
    Plain Abort = nullptr;
    TextEntry WriteBuffer = nullptr;
    Plain SendBuffer = nullptr;
    TextEntry SendFile = nullptr;
    InfoEntry GetInfo = nullptr;
    VersionEntry DllVersion = nullptr;

private:
    void Unbind();

    void* Library = nullptr;
};

class TDQp770PortHolder {
public:
    static constexpr const char* kLibraryName = "Penlink.so";

    // The folder the library is looked for in: the program's own.
    explicit TDQp770PortHolder(std::string folder) : folder_(std::move(folder)) {}

    // The bound port, made now when there is none yet; null when the library file is missing or
    // does not bind (nothing is remembered of a failure).
    TDQp770Port* Get();

private:
    std::string folder_;
    std::unique_ptr<TDQp770Port> port_;
};
