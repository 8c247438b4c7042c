#pragma once

// What the windows' print commands share: the print dialog's options started from the
// printer-option preferences and the main window's corrections, the options chosen written back,
// the chosen printer and options stored in a document's device, and the outcome of a job.

#include <cstdint>
#include <functional>

class QWidget;
class TDDevice;
class TDPtlMainInterface;
class TDWindowPrintJob;
struct PrintDialogOptions;
struct PrintRequest;

// Border, content, marked-only and emulation from the preferences; line width, distance and
// correction from the main window.
void ReadPrintChoices(PrintDialogOptions& options, TDPtlMainInterface& main);
// The four options into the preferences.
void WritePrintChoices(const PrintDialogOptions& options);
// Distance, correction and line width to the main window, each only when it changed.
void WritePrintCorrections(const PrintDialogOptions& options, TDPtlMainInterface& main);
// The printer chosen, with the border, content and emulation options, into the device.
void StorePrintChoices(TDDevice& device, const PrintDialogOptions& options);
// The same choices kept apart from the options (whose blocks the caller frees): what writes them
// into any device, as often as asked.
std::function<void(TDDevice&)> PrintChoicesOf(const PrintDialogOptions& options);
// Whether the options leave anything to draw; when they do not (neither borders nor contents, or
// marked parts only where nothing is marked) the user is told that nothing was printed and why.
bool PrintDrawsSomething(QWidget* owner, const PrintDialogOptions& options, bool anythingMarked);
// A job that left an error code shows it as a system error (a paper the printer cannot take with
// its own message, a document that did not start with the file or printer it was for and why),
// one that had nothing to print says why; a cancelled one shows nothing. True when it printed.
bool PrintSucceeded(const PrintRequest& request, const TDWindowPrintJob& job);
