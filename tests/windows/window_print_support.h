#pragma once

// What the windows' print tests share: the print dialog's choice of a printer (its own paper),
// the pages given and the borders printed, as new printer-setup blocks in the options; and the
// pages of a PDF file printed.

#include "dialogs/forms/dlg_print.h"
#include "output/print/device_blocks.h"
#include "platform/process/global_memory.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace windows_test {

inline void ChoosePrinter(PrintDialogOptions& options, const std::string& printer,
                          const std::string& driver, int from, int to) {
    std::vector<uint8_t> mode, names;
    ASSERT_TRUE(devblocks::BuildDevMode({printer, PrintSetup{}}, &mode));
    ASSERT_TRUE(devblocks::BuildDevNames({driver, printer, "", true}, &names));
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
    options.devMode = platform::GlobalAllocCopy(mode.data(), mode.size());
    options.devNames = platform::GlobalAllocCopy(names.data(), names.size());
    options.fromPage = uint16_t(from);
    options.toPage = uint16_t(to);
    options.printFrame = true;
}

// The pages of the PDF file; -1 when there is none.
inline int PdfPageCount(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
}

// The three document windows that print, each with its Print command and its modified flag.
struct PrintingWindow {
    const char* what;
    std::function<void()> print;
    std::function<bool()> modified;
};

inline std::array<PrintingWindow, 3> PrintingWindows(TfrmBesEdit* marking, TfrmStripEdit* strip,
                                                     TfrmVecEdit* drawing) {
    return {{
        {"marking", [=] { marking->Print(); }, [=] { return marking->GetEditor()->IsModified(); }},
        {"strip", [=] { strip->Print(); }, [=] { return strip->GetEditor()->IsModified(); }},
        {"drawing", [=] { drawing->Print(); }, [=] { return drawing->GetEditor()->IsModified(); }},
    }};
}

} // namespace windows_test
