// A companion module whose answers the test sets through an export of its own: the test loads
// the library itself first, so the host's loading finds the same copy with the script in it.
#include "mainwin/documents/companion_module.h"
#include "plugin_api/module_interface.h"

#include <string>

namespace {

struct Script {
    bool refuse = false; // the entry function gives the wrong answer
    uint8_t status = 0;
    std::string result, terminalWidth, stripWidth, trailing;
    int runs = 0;
    int32_t language = -1;
    void* parent = nullptr;
};
Script g_script;

void Run(void* parent, int32_t language, int32_t) {
    ++g_script.runs;
    g_script.language = language;
    g_script.parent = parent;
}
uint8_t Status() {
    return g_script.status;
}
const char* Result() {
    return g_script.result.c_str();
}
const char* TerminalWidth() {
    return g_script.terminalWidth.c_str();
}
const char* StripWidth() {
    return g_script.stripWidth.c_str();
}
const char* Trailing() {
    return g_script.trailing.c_str();
}

CompanionModuleInterface g_table = {nullptr,       Run,        Status,  Result,
                                    TerminalWidth, StripWidth, Trailing};
ModuleEntry g_entries[1] = {
    {"any.identity", "assistant", 1, reinterpret_cast<ModuleInterface*>(&g_table)}};
ModuleDescriptor g_descriptor = {1, g_entries};

} // namespace

extern "C" {

int32_t rm_module_library(int32_t request, void** out) {
    if (request != MODULE_REQUEST_LOAD)
        return 0;
    *out = &g_descriptor;
    return g_script.refuse ? PTL_FOURCC('r', 'm', 'm', 'x') : MODULE_ANSWER_LOADED;
}

PTL_MODULE_EXPORT void fixture_companion_script(bool refuse, uint8_t status, const char* result,
                                                const char* terminalWidth, const char* stripWidth,
                                                const char* trailing) {
    g_script.refuse = refuse;
    g_script.status = status;
    g_script.result = result;
    g_script.terminalWidth = terminalWidth;
    g_script.stripWidth = stripWidth;
    g_script.trailing = trailing;
    g_script.runs = 0;
}

PTL_MODULE_EXPORT int fixture_companion_runs(int32_t* language, void** parent) {
    *language = g_script.language;
    *parent = g_script.parent;
    return g_script.runs;
}
}
