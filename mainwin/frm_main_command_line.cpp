/*
 * Turns a command line, from this start or handed over by a later one, into opened documents and
 * mode switches. WMCopyData cuts the received bytes to their text and passes it to
 * ProcessCommandLine, which walks the parsed options in order. File arguments go to OpenDocument
 * and from there to the hook; switches set the two modes, which are shown at the end.
 */
#include "mainwin/frm_main.h"

#include "foundation/program/command_line.h"
#include "foundation/ui/instance_window.h"
#include "foundation/ui/message_box.h"
#include "platform/code_page.h"
#include "platform/find_file.h"

namespace {

// Ids start at 1 because ProcessCommandLine takes id 0 for a plain file argument.
enum : int { kSwitchVelk = 1, kSwitchDevelop = 2 };

} // namespace

std::int64_t TfrmMain::WMCopyData(std::uint64_t kind, const std::string& data) {
    if (kind == kCopyDataCommandLine) {
        // The text ends at its terminating zero, and never past the bytes received.
        ProcessCommandLine(data.substr(0, data.find('\0')));
    }
    return 0;
}

void TfrmMain::ProcessCommandLine(const std::string& commandLine) {
    TDCommandLine parser;
    parser.AddSwitch(kSwitchVelk, 'v', "velk", false);
    parser.AddSwitch(kSwitchDevelop, 0, "develop", false);
    parser.Parse(commandLine.c_str());
    // Both modes start from off for each command line, so a line handed over without the switches
    // turns them off again.
    internalMode_ = false;
    developmentMode_ = false;
    for (int index = 1; const TDCommandLineOption* option = parser.GetOption(index); ++index) {
        switch (option->GetId()) {
        case 0: {
            const std::string argument = option->GetValue() ? option->GetValue() : "";
            // The folder part: up to the last "/", without trailing separators.
            const std::size_t slash = argument.rfind('/');
            std::string folder = slash == std::string::npos ? "" : argument.substr(0, slash);
            // For "/a/b//c" the cut leaves "/a/b/" and this loop "/a/b". For "/c" the folder is
            // empty, and the join below still gives "/c".
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            const auto found = platform::FindFirstFileName(platform::AnsiToUtf8(argument));
            if (!found) {
                ShowLastErrorMessage(MB_ICONINFORMATION);
                // Ends the whole call, so arguments after a file that is not found are not read.
                return;
            }
            const std::string name = platform::Utf8ToAnsi(*found);
            OpenDocument(slash == std::string::npos ? name : folder + "/" + name);
            break;
        }
        // The off forms (--no-velk, -v-) leave a mode off.
        case kSwitchVelk:
            internalMode_ = option->IsOn();
            break;
        case kSwitchDevelop:
            developmentMode_ = option->IsOn();
            break;
        default:
            break;
        }
    }
    UpdateCaption();
    ShowDevelopmentTools(developmentMode_);
}

// Without a hook the request is dropped silently.
void TfrmMain::OpenDocument(const std::string& path) {
    if (openDocumentHook_)
        openDocumentHook_(path);
}
