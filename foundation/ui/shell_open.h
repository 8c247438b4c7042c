#pragma once

// Opening a file or a web address with the desktop's application for it.

#include <QUrl>

#include <string>

// The address the desktop is asked to open for a target: an address with a scheme
// ("https://...", "mailto:...") as it stands, anything else as a file name (UTF-8, relative to
// the working folder); an invalid address for an empty target.
QUrl ShellTargetUrl(const std::string& target);
// Asks the desktop to open the target's address. False when the target is empty or the desktop
// cannot open it.
bool ShellOpen(const std::string& target);
