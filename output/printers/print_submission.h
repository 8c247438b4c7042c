#pragma once

// Hands a finished document to a print queue of the print system (its client library, which
// honours CUPS_SERVER and the user's client configuration), with the job's paper, copies and
// orientation. Until then the queue holds nothing of the job: a document given up before is
// never submitted.

#include <string>

struct PrintSubmission {
    std::string queue; // the queue's name (an instance after "/" is the queue's)
    std::string title; // the job's name in the queue
    std::string media; // the paper's name ("A4", "Custom.100x300mm")
    int copies = 1;
    bool landscape = false;
};

// Sends the file as one job; 0, or an errno code when the print system refused it (ELIBACC when
// its client library is missing).
int SubmitPrintFile(const PrintSubmission& job, const std::string& path);
