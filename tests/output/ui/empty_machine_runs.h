#pragma once

// The runs of a machine dialog that have nothing to send, over a drawing with one line or an
// empty one, and the message that says why: the options leave out borders and contents, only
// marked parts are to go and none is, or the drawing holds nothing.

#include "vector/model/vec_document.h"

struct EmptyMachineRun {
    bool border, content, markedOnly, withLine;
    const char* why;
};

inline constexpr EmptyMachineRun kEmptyMachineRuns[] = {
    {false, false, false, false, "IDS_ENGRAVE_NothingToDraw"},
    {true, true, true, true, "IDS_ENGRAVE_NothingMarked"},
    {true, true, false, false, "IDS_ENGRAVE_NothingThere"},
};

// The run's drawing (the one with the line, or the empty one) and options into a machine
// dialog's job.
template <typename Job>
void TakeEmptyMachineRun(Job& job, const EmptyMachineRun& run, const TDVecDocument* withLine,
                         const TDVecDocument* empty) {
    job.Drawing = run.withLine ? withLine : empty;
    job.Border = run.border;
    job.Content = run.content;
    job.MarkedOnly = run.markedOnly;
}
