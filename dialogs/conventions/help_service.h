#pragma once

// The application's context help. Every Help button and F1 asks for the help of its form's
// context number; the program installs the handler that opens its manual there, and until then
// (and in tests, which install their own) a request does nothing.

#include <functional>

using HelpHandler = std::function<void(int context)>;

// Installs the handler (an empty one removes it) and answers the one it replaced.
HelpHandler SetHelpHandler(HelpHandler handler);
// Hands the context number to the installed handler.
void ShowHelpContext(int context);
