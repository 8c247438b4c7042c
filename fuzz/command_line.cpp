// The command line: the program's own switches parsed from any text, and arguments joined into
// a command line as a second start hands them over.

#include "foundation/program/command_line.h"
#include "platform/process/process_command_line.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TDCommandLine parser;
    parser.AddSwitch(1, 'v', "velk", false);
    parser.AddSwitch(2, 0, "develop", false);
    parser.AddSwitch(3, 'o', "output", true);
    parser.Parse(text.c_str()); // up to the first zero byte, as a C text
    for (size_t i = 0; i < parser.GetOptionCount(); ++i) {
        const TDCommandLineOption* option = parser.GetOption(i);
        GetId(option);
        GetValue(option);
    }
    // The zero bytes split the input into arguments.
    std::vector<std::string> arguments(1);
    for (char c : text) {
        if (c == 0)
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    parser.Parse(platform::JoinCommandLine(arguments).c_str());
    return 0;
}
