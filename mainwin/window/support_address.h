#pragma once

// The web address of the program's support, a setting of the user ("Options\SupportAddress",
// text), which the Help menu opens in the web browser.

#include <string>

// The stored address (UTF-8); empty when none is stored.
std::string ReadSupportAddress();
// True only for an absolute http or https address with a host: nothing else is handed to the
// desktop, which would open a file, a program or any other scheme it knows.
bool IsWebAddress(const std::string& address);
