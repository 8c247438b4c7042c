#pragma once

// The companion assistant module: a plug-in library named "dormix.so" in the program's folder,
// opened through the module loader (entry 0; its identity is not checked). Its entry's function
// table holds these slots; slot 0 is not called. The texts stay the module's and are valid until
// it is closed.

#include <cstdint>
#include <string>

extern "C" {
struct CompanionModuleInterface {
    void (*Reserved)(void);                                          // slot 0
    void (*Run)(void* parentWindow, int32_t language, int32_t zero); // slot 1: its own UI
    uint8_t (*Status)(void);                // slot 2: 1 when the user chose a result
    const char* (*Result)(void);            // slot 3: "_STRIP_" or a template file name
    const char* (*TerminalWidthText)(void); // slot 4: millimetres
    const char* (*StripWidthText)(void);    // slot 5: millimetres
    const char* (*TrailingText)(void);      // slot 6: millimetres; a bar ends the number
};
}

constexpr const char* kCompanionModuleName = "dormix.so";

// What the assistant asked for.
struct TDCompanionAnswer {
    enum class Kind { Nothing, Strip, Template };
    Kind kind = Kind::Nothing;
    std::string templateName; // Template: the file below the program's templates folder
    // Strip: the texts of the strip width, terminal width and trailing (this one cut at its
    // first bar), as the module gave them; null texts give empty ones.
    std::string stripWidth, terminalWidth, trailing;
};

struct ModuleEntryRef;

// The module while it is open: closed and freed with the object.
class TDCompanionModule {
public:
    // Opens entry 0 of the module file; IsOpen tells whether it could be opened and has a
    // table to call.
    explicit TDCompanionModule(const std::string& path);
    ~TDCompanionModule();
    TDCompanionModule(const TDCompanionModule&) = delete;
    TDCompanionModule& operator=(const TDCompanionModule&) = delete;

    bool IsOpen() const { return table_ != nullptr; }
    // Whether the module was not loaded because others than root and the user may change it or
    // its folder.
    bool IsRefused() const { return refused_; }
    // Runs the module with the owner window and language and reads what the user chose.
    TDCompanionAnswer Run(void* parentWindow, int32_t language);

private:
    ModuleEntryRef* ref_ = nullptr;
    const CompanionModuleInterface* table_ = nullptr;
    bool refused_ = false;
};
