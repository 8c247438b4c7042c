#pragma once

// The message for plug-in libraries that were not loaded because others than root and the user
// may change them or their folder (kModuleOpenUnsafe).

#include <string>
#include <vector>

// Shows one warning that names the libraries (their paths, one a line); nothing for none.
void ShowRefusedModulesMessage(const std::vector<std::string>& paths);
