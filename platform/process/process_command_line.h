#pragma once

// The process command line as one narrow text, the form the program's command-line parser reads:
// the arguments of the process joined by blanks, program path first, each argument that holds a
// blank, a tab or a quote (or is empty) enclosed in quotes of a kind it lacks; one that holds both
// kinds is written as adjacent quoted stretches, which the parser joins. The arguments stay the
// bytes the system passed (file names are the file system's own bytes, UTF-8).

#include <string>
#include <vector>

namespace platform {

// The arguments of the running process as the system passed them (UTF-8 bytes).
std::vector<std::string> ProcessArguments();

// Joins arguments into one command line as described above.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// JoinCommandLine of ProcessArguments.
std::string GetCommandLineA();

} // namespace platform
