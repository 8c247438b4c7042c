/*
 * Turns the outcome of an output into a message box. For an empty output, WhyOutputEmpty finds the
 * reason from the options and the selection, EmptyOutputMessageKey maps it to a text for prints or
 * machines, and ShowEmptyOutput shows it. Failures of a print are built from a headline and a
 * cause, or from the system's error text alone. No state is kept between calls.
 */
#include "output/ui/output_messages.h"

#include "foundation/ui/message_box.h"
#include "marking/pages/marking.h"
#include "output/engrave_path.h"
#include "platform/text/code_page.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"

// The switch has no default, so a compiler that checks enum switches can point out a reason added
// later; until it gets a case, it yields null and no message.
const char* EmptyOutputMessageKey(OutputKind kind, EmptyOutput why) {
    const bool print = kind == OutputKind::Print;
    switch (why) {
    case EmptyOutput::NothingChosen:
        return print ? "IDS_PRINT_NothingToDraw" : "IDS_ENGRAVE_NothingToDraw";
    case EmptyOutput::NothingMarked:
        return print ? "IDS_PRINT_NothingMarked" : "IDS_ENGRAVE_NothingMarked";
    case EmptyOutput::NothingThere:
        return print ? "IDS_PRINT_NothingThere" : "IDS_ENGRAVE_NothingThere";
    case EmptyOutput::None:
        break;
    }
    return nullptr;
}

bool ShowEmptyOutput(QWidget* owner, OutputKind kind, EmptyOutput why) {
    const char* key = EmptyOutputMessageKey(kind, why);
    if (!key)
        return false;
    ShowUiMessageOwner(owner, key, MB_OK | MB_ICONINFORMATION);
    return true;
}

namespace {

// The folder that made the spool unsafe, and what makes it safe.
std::u16string UnsafeFolderText(const platform::UnsafeFolder& unsafe) {
    // The text for a writable folder also serves any fault other than a link or a wrong owner.
    const char* key = "IDS_PRINT_SpoolFolderWritable";
    if (unsafe.Fault == platform::FolderFault::kLink)
        key = "IDS_PRINT_SpoolFolderLink";
    else if (unsafe.Fault == platform::FolderFault::kOwner)
        key = "IDS_PRINT_SpoolFolderOwner";
    return GetUiTextChecked(key, platform::Utf8ToWide(unsafe.Path));
}

} // namespace

void ShowPrintNotStarted(QWidget* owner, const std::string& printer, const std::string& file,
                         const DocumentStart& start) {
    std::u16string head;
    // A file name decides first, even if a folder is set too. The printer's queue is named only
    // when both are empty.
    if (!file.empty())
        head = GetUiTextChecked("IDS_PRINT_FileNotStarted", platform::Utf8ToWide(file));
    else if (!start.Folder.empty())
        head = GetUiTextChecked("IDS_PRINT_SpoolNotStarted", platform::Utf8ToWide(printer),
                                platform::Utf8ToWide(start.Folder));
    else
        head = GetUiTextChecked("IDS_PRINT_QueueNotStarted", platform::Utf8ToWide(printer));
    // An unsafe folder is explained by its own text, which names the path; in that case
    // start.Error is not shown.
    const std::u16string cause =
        start.FolderUnsafe() ? UnsafeFolderText(start.Unsafe) : FormatSystemError(start.Error);
    ShowMessageBox(owner, head + u"\n\n" + cause, GetMessageBoxCaption(), MB_OK | MB_ICONERROR);
}

void ShowPrintFailed(QWidget* owner, int error) {
    ShowMessageBox(owner, FormatSystemError(error), GetMessageBoxCaption(), MB_OK | MB_ICONERROR);
}

void ShowNothingToMachine(QWidget* owner, const EngraveOptions& options, const TDMarking* marking,
                          const TDVecDocument* drawing) {
    bool anythingMarked = false;
    // The drawing takes precedence, as in the path build, so the message speaks of the same
    // source. A drawing without a model counts as having nothing marked, and so does a call with
    // neither source.
    if (drawing) {
        const TDVecModel* model = drawing->GetModelConst();
        anythingMarked = model && model->GetSelectedCount() > 0;
    } else if (marking) {
        anythingMarked = marking->CountMarkedElements() > 0;
    }
    ShowEmptyOutput(
        owner, OutputKind::Machine,
        WhyOutputEmpty(options.Border, options.Content, options.MarkedOnly, anythingMarked));
}
