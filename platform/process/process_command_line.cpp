#include "platform/process/process_command_line.h"

#include "platform/files/atomic_file.h"

namespace platform {

std::vector<std::string> ProcessArguments() {
    std::string all; // the arguments, each terminated by a zero byte
    ReadWholeFile("/proc/self/cmdline", all);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line.push_back(' ');
        const std::string& text = argument;
        if (!text.empty() && text.find_first_of(" \t\"'") == std::string::npos) {
            line += text;
            continue;
        }
        // Quoted stretches join into one token; a quote character is put inside a stretch of
        // the other quote, so a name holding both kinds needs more than one stretch.
        char quote = text.find('"') != std::string::npos ? '\'' : '"';
        line.push_back(quote);
        for (const char c : text) {
            if (c == quote) {
                line.push_back(quote);
                quote = quote == '"' ? '\'' : '"';
                line.push_back(quote);
            }
            line.push_back(c);
        }
        line.push_back(quote);
    }
    return line;
}

std::string GetCommandLineA() {
    return JoinCommandLine(ProcessArguments());
}

} // namespace platform
