#pragma once

// What the outputs tell the user when they made nothing: why an output had nothing to put out,
// why a print's document did not start (the file or printer it was for, and the system's reason)
// and why a started print failed. Shown in message boxes with the program's caption.

#include "output/empty_output.h"
#include "output/print/print_device.h"

#include <cstdint>
#include <string>

class QWidget;
class TDMarking;
class TDVecDocument;
struct EngraveOptions;

enum class OutputKind : uint8_t { Print, Machine };

// The message key of an empty output of the kind; null for EmptyOutput::None.
const char* EmptyOutputMessageKey(OutputKind kind, EmptyOutput why);
// Tells the user why the output made nothing; shows nothing for EmptyOutput::None. True when it
// told.
bool ShowEmptyOutput(QWidget* owner, OutputKind kind, EmptyOutput why);
// A machine's path built from the marking or the drawing (the one given) came out empty: why.
void ShowNothingToMachine(QWidget* owner, const EngraveOptions& options, const TDMarking* marking,
                          const TDVecDocument* drawing);

// A document that did not start: that the file could not be made for a print to a file, else
// that the printer could not spool into its folder or could not start the document; then why.
void ShowPrintNotStarted(QWidget* owner, const std::string& printer, const std::string& file,
                         const DocumentStart& start);
// A print that failed once started: the system's text of the error.
void ShowPrintFailed(QWidget* owner, int error);
