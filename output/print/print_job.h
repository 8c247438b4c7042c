#pragma once

// The print routines of the document kinds and the job record the print dialog hands them.
// Each routine opens the job's printer itself (the name checked by its PrintDevices), draws the
// document through one printer engine, reports progress, and answers true on success; it leaves
// the thread's last error (platform/files/last_error.h) at 0, or the first error a printing step
// reported. A document that does not start ends the routine with nothing drawn; its answer goes to
// the job's StartResult, where the caller tells the user why. A job with nothing to print answers
// true and says why in the job's Empty. A cancel through the progress callback aborts the
// printer's document. A printer that makes no copies itself (a PDF file) gets each of the job's
// Copies drawn, one after the other.

#include "output/empty_output.h"
#include "output/print/print_device.h"

#include <cstdint>
#include <string>

class TDContinuousStrip;
class TDLabelStrip;
class TDMarking;
class TDVecDocument;

// item: the 1-based page or block; total: the items of the job; done: the calls made so far.
// False asks to cancel.
using PrintProgressCallback = bool (*)(int item, int total, int done, void* userData);

struct PrintJob {
    // The printers the name is looked up in, and the printer's name.
    PrintDevices* Devices = nullptr;
    std::string DeviceName;
    // A PDF file to print to in place of the printer (the print dialog's "print to file"); the
    // printer then only lends its paper, and need not be there.
    std::string OutputFile;
    // What the print dialog chose: paper, orientation, copies.
    PrintSetup Setup;
    // The document's name in the print queue.
    std::string DocumentName;
    int FirstPage = 0; // 0-based, inclusive
    int LastPage = 0;
    int Copies = 1;
    bool DrawBorder = false;
    bool DrawContent = false;
    bool SelectedOnly = false;
    bool EmulateTrueType = false;
    PrintProgressCallback Progress = nullptr;
    void* ProgressData = nullptr;
    // Out, where given: the answer of the start of the job's document (left alone when the
    // routine ends before it starts one).
    DocumentStart* StartResult = nullptr;
    // Out, where given: why the routine printed nothing while nothing failed (None when it
    // printed).
    EmptyOutput* Empty = nullptr;
    int32_t Distance = 0;              // micrometres: across the paper, or the cells' left start
    int32_t Correction = 1000;         // per mille: length correction of strips
    int32_t DeviceCorrection = 1000;   // per mille: the device's length correction of strips
    int32_t VectorFontLineWidth = 200; // micrometres
};

// Tells the job's caller why nothing was printed.
inline void ReportEmptyPrint(const PrintJob& job, EmptyOutput why) {
    if (job.Empty)
        *job.Empty = why;
}

bool PrintMarkingPages(const PrintJob* job, const TDMarking* marking);
bool PrintDrawing(const PrintJob* job, const TDVecDocument* drawing);
// The strip as one band turned onto a paper of the strip's corrected length, its length running
// up the page from the bottom, Distance from the paper's edge. One copy a call (the caller calls
// once a copy), except on a printer that makes no copies, which gets the job's Copies.
bool PrintContinuousStrip(const PrintJob* job, const TDContinuousStrip* strip);
// One page a block, the last block first; with SelectedOnly blocks without a marked cell are left
// out. Copies as for continuous strips.
bool PrintLabelStrip(const PrintJob* job, const TDLabelStrip* strip);

// The paper length (micrometres) of a continuous strip: its length corrected by Correction and
// DeviceCorrection (per mille each), rounded to tenths of a millimetre, plus half a millimetre;
// a printer queue named "RHINO 6000" (any letter case) takes 20 mm more.
int32_t ContinuousStripPaperLength(const PrintJob& job, const TDContinuousStrip& strip);
