#include "mainwin/window/frm_main.h"

#include "foundation/program/command_line.h"
#include "foundation/ui/instance_window.h"
#include "foundation/ui/message_box.h"
#include "mainwin/documents/document_commands.h"
#include "platform/files/find_file.h"
#include "platform/files/last_error.h"
#include "platform/process/process_command_line.h"
#include "platform/text/code_page.h"

namespace {

enum : int { kSwitchVelk = 1, kSwitchDevelop = 2 };

void AddProgramSwitches(TDCommandLine& parser) {
    parser.AddSwitch(kSwitchVelk, 'v', "velk", false);
    parser.AddSwitch(kSwitchDevelop, 0, "develop", false);
}

// Whether a switch token leaves its switch waiting for the next token as its value: the parser
// then takes a token after it as that value, not as a plain argument.
bool SwitchTakesNextToken(TDCommandLine& parser, const std::string& token) {
    parser.Parse(platform::JoinCommandLine({"p", token, "x"}).c_str());
    const TDCommandLineOption* last = parser.GetOption(parser.GetOptionCount() - 1);
    return !(last && last->GetId() == 0 && last->GetValue() == std::string("x"));
}

} // namespace

std::int64_t TfrmMain::WMCopyData(std::uint64_t kind, const std::string& data) {
    if (kind == kCopyDataCommandLine) {
        // The text ends at its terminating zero, and never past the bytes received.
        ProcessCommandLine(data.substr(0, data.find('\0')));
    }
    return 0;
}

std::string TfrmMain::HandOverCommandLine(const std::vector<std::string>& arguments,
                                          const std::string& workingFolder) {
    // The tokens as the parser takes them: which are plain arguments, the names of files.
    TDCommandLine probe;
    AddProgramSwitches(probe);
    std::vector<std::string> result = arguments;
    bool argumentsOnly = false; // after "--", until "-+"
    bool valuePending = false;
    const std::string folder = workingFolder == "/" ? std::string() : workingFolder;
    for (std::size_t i = 1; i < result.size(); ++i) {
        std::string& token = result[i];
        if (token.empty())
            continue; // no token at all for the parser
        bool plain = false;
        if (valuePending) {
            valuePending = false;
        } else if (token[0] != '-' || token.size() == 1) {
            plain = true;
        } else if (argumentsOnly) {
            argumentsOnly = token != "-+";
            plain = argumentsOnly;
        } else if (token == "--") {
            argumentsOnly = true;
        } else if (token == "-+") {
            plain = true;
        } else {
            valuePending = SwitchTakesNextToken(probe, token);
        }
        if (plain && token[0] != '/' && !workingFolder.empty())
            token = folder + "/" + token;
    }
    return platform::JoinCommandLine(result);
}

void TfrmMain::ProcessCommandLine(const std::string& commandLine) {
    TDCommandLine parser;
    AddProgramSwitches(parser);
    parser.Parse(commandLine.c_str());
    internalMode_ = false;
    developmentMode_ = false;
    for (int index = 1; const TDCommandLineOption* option = parser.GetOption(index); ++index) {
        switch (option->GetId()) {
        case 0: {
            const std::string argument = option->GetValue() ? option->GetValue() : "";
            // The folder part: up to the last "/", without trailing separators.
            const std::size_t slash = argument.rfind('/');
            std::string folder = slash == std::string::npos ? "" : argument.substr(0, slash);
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            const auto found = platform::FindFirstFileName(argument);
            if (!found) {
                // The system's error, with the name the user gave.
                const std::u16string error = FormatSystemError(platform::GetLastError());
                ShowUiMessage("IDS_MAIN_FileNotFound", MB_ICONINFORMATION,
                              platform::Utf8ToWide(argument), error);
                return;
            }
            OpenDocument(slash == std::string::npos ? *found : folder + "/" + *found);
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

void TfrmMain::OpenDocument(const std::string& path) {
    // A content collection opens no window of its own: it is poured into its target, through
    // the document commands, whose window of a named target shows the collection's name.
    if (DetectDocumentKind(path.c_str()).tag == MakeClassTag("cntc")) {
        documents_->OpenDocument(path);
        return;
    }
    if (openDocumentHook_)
        openDocumentHook_(path);
}
