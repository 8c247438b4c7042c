/*
 * Lays out a folder tree for cupsd inside the sandbox, starts the server on a Unix socket there,
 * and manages its queues by running the CUPS command-line tools against that socket. The
 * constructor does this in a fixed order: check the installation, write the configuration, start
 * the server, wait for an answer, add the default printer. Only when the last step succeeds does
 * it set ready_; an earlier stop leaves its cause in error_. A queue's device URI ties the parts
 * together, as its scheme picks the back-end script and, for journeyfile, the rest is the output
 * path.
 */
#include "print_server.h"

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>

namespace {

// The printer's back end: with the job's file (or standard input) it writes the job's bytes
// to the path its device address names, whole or not at all. Without arguments it lists itself,
// as the server asks every back end.
constexpr const char* kBackEnd =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && { echo 'file journeyfile \"Unknown\" \"File\"'; "
    "exit 0; }\n"
    "out=${DEVICE_URI#journeyfile:}\n"
    "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi >\"$out.part\" &&\n"
    "  chmod 644 \"$out.part\" && mv \"$out.part\" \"$out\"\n";

// The temporary stream closes at the end of the statement, so the text is on file before a tool or
// the server is started to read it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// Given a folder list, findExecutable looks there instead of in PATH, which often lacks the sbin
// folders for ordinary users. The helper cups-exec is checked as well because Configure links its
// folder into the private tree.
bool PrintServer::Installed() {
    return !QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"}).isEmpty() &&
           !QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}).isEmpty() &&
           std::filesystem::exists("/usr/lib/cups/daemon/cups-exec");
}

// socket_ and output_ are built from root_, so root_ must stay declared before them in the class.
PrintServer::PrintServer(ProgramSandbox& sandbox)
    : root_(sandbox.Folder() + "/print"), socket_(root_ + "/server.sock"),
      output_(root_ + "/out/printed.pdf") {
    if (!Installed()) {
        error_ = "cupsd is not installed";
        return;
    }
    if (!Configure())
        return;
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
    // With -f the server stays in the foreground as the direct child, so its process state shows
    // whether it has ended. The options -c and -s replace both system configuration files with
    // those Configure wrote.
    QProcess* server =
        sandbox.StartProgram(cupsd,
                             {"-f", "-c", QString::fromStdString(root_ + "/etc/cupsd.conf"), "-s",
                              QString::fromStdString(root_ + "/etc/cups-files.conf")},
                             QProcessEnvironment::systemEnvironment());
    // The wait ends early when the server exits, so the state is tested again afterwards to tell
    // that from a server that answers. Testing for the socket first avoids running lpstat before
    // there is anything to connect to.
    if (!ProgramSandbox::WaitFor([&] {
            return server->state() == QProcess::NotRunning ||
                   (std::filesystem::exists(socket_) && RunClient("lpstat", {"-r"}));
        }) ||
        server->state() == QProcess::NotRunning) {
        error_ = "the print server did not start";
        return;
    }
    // The -E must follow -p: there it enables the queue and lets it accept jobs, while ahead of it
    // the option would ask for encryption. A URI such as journeyfile:/tmp/a/printed.pdf makes the
    // back end write to /tmp/a/printed.pdf.
    if (!RunClient("lpadmin", {"-p", PrinterName(), "-E", "-v",
                               QString::fromStdString("journeyfile:" + output_)}) ||
        !RunClient("lpadmin", {"-d", PrinterName()})) {
        error_ = "the printer could not be set up";
        return;
    }
    ready_ = true;
}

// Success with no output still counts, since an empty string is a value.
bool PrintServer::RunClient(const QString& program, const QStringList& arguments) const {
    return Client(program, arguments).has_value();
}

bool PrintServer::AddQueue(const std::string& name, const std::string& deviceUri,
                           const std::string& model) {
    namespace fs = std::filesystem;
    if (!ready_)
        return false;
    const std::string scheme = deviceUri.substr(0, deviceUri.find(':'));
    const std::string backEnd = root_ + "/bin/backend/" + scheme;
    std::error_code error;
    // An existing script is kept, so a journeyfile URI still writes its jobs to a file and later
    // queues of one scheme share a back end. In that case error stays clear and does not hold up
    // lpadmin below.
    if (!fs::exists(backEnd)) {
        WriteFile(backEnd, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\ncat >/dev/null\n");
        fs::permissions(backEnd, fs::perms::owner_all, error);
    }
    QStringList arguments{"-p", QString::fromStdString(name), "-E", "-v",
                          QString::fromStdString(deviceUri)};
    // Without a model no -P is passed and the queue is raw. The model goes into quoted PPD
    // strings, so it must not contain a double quote.
    if (!model.empty()) {
        // The smallest description of a printer the server takes; its nickname is the model.
        const std::string description = root_ + "/" + name + ".ppd";
        WriteFile(description, "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n"
                               "*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
                               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QUEUE.PPD\"\n"
                               "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n"
                               "*ModelName: \"" +
                                   model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" +
                                   model +
                                   "\"\n"
                                   "*cupsFilter: \"application/vnd.cups-raw 0 -\"\n"
                                   "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
                                   "*PageSize A4: \"\"\n*CloseUI: *PageSize\n"
                                   "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
                                   "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n");
        arguments << "-P" << QString::fromStdString(description);
    }
    return !error && RunClient("lpadmin", arguments);
}

// Only the queue goes; its back end stays for other queues of the same scheme.
bool PrintServer::RemoveQueue(const std::string& name) {
    return ready_ && RunClient("lpadmin", {"-x", QString::fromStdString(name)});
}

// Must run before the server starts, which reads both configuration files and finds its helpers
// through them.
bool PrintServer::Configure() {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* sub :
         {"/etc", "/spool", "/cache", "/state", "/tmp", "/log", "/out", "/bin/backend"})
        fs::create_directories(root_ + sub, error);
    // The server's own helpers from the system; the back end of its own.
    for (const char* sub : {"daemon", "notifier"})
        fs::create_directory_symlink("/usr/lib/cups/" + std::string(sub), root_ + "/bin/" + sub,
                                     error);
    const std::string backEnd = root_ + "/bin/backend/journeyfile";
    WriteFile(backEnd, kBackEnd);
    // Owner-only: the server runs such a back end as its owner, who may write the sandbox.
    fs::permissions(backEnd, fs::perms::owner_all, error);
    if (error) {
        error_ = "the print server's folder could not be made: " + error.message();
        return false;
    }
    // The socket is the sole Listen entry, so no network port is opened and parallel servers
    // cannot collide on one. No authentication and a policy that admits by default let lpadmin
    // work without a password; "Order allow,deny" refuses by default, hence its "Allow all".
    WriteFile(root_ + "/etc/cupsd.conf", "Listen " + socket_ +
                                             "\n"
                                             "Browsing Off\n"
                                             "WebInterface No\n"
                                             "DefaultAuthType None\n"
                                             "LogLevel warn\n"
                                             "<Location />\n"
                                             "  Order allow,deny\n"
                                             "  Allow all\n"
                                             "</Location>\n"
                                             "<Policy default>\n"
                                             "  <Limit All>\n"
                                             "    Order deny,allow\n"
                                             "  </Limit>\n"
                                             "</Policy>\n");
    // The server looks for back ends, daemon helpers and notifiers under the one ServerBin, which
    // is why the system's folders are linked beside the private back end. Spool, cache, state and
    // logs stay under root_ too, apart from the system's own.
    WriteFile(root_ + "/etc/cups-files.conf",
              "ServerRoot " + root_ + "/etc\n" + "ServerBin " + root_ + "/bin\n" + "RequestRoot " +
                  root_ + "/spool\n" + "CacheDir " + root_ + "/cache\n" + "StateDir " + root_ +
                  "/state\n" + "TempDir " + root_ + "/tmp\n" + "AccessLog " + root_ +
                  "/log/access_log\n" + "ErrorLog " + root_ + "/log/error_log\n" + "PageLog " +
                  root_ + "/log/page_log\n");
    return true;
}

// Does not test ready_, because the constructor's own set-up runs through here before that is set.
std::optional<std::string> PrintServer::Client(const QString& program,
                                               const QStringList& arguments) const {
    return ProgramSandbox::RunTool(
        QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin"}), arguments,
        On(QProcessEnvironment::systemEnvironment()), 10000);
}

// The output file takes the printer's name, so Draft writes to out/Draft.pdf and printers do not
// replace each other's jobs. The name "printed" would share the default printer's file.
std::string PrintServer::AddPrinter(const std::string& name, const std::string& ppd) {
    const std::string ppdPath = root_ + "/" + name + ".ppd";
    const std::string output = root_ + "/out/" + name + ".pdf";
    WriteFile(ppdPath, ppd);
    if (!Client("lpadmin", {"-p", QString::fromStdString(name), "-E", "-v",
                            QString::fromStdString("journeyfile:" + output), "-P",
                            QString::fromStdString(ppdPath)}))
        return {};
    return output;
}

int PrintServer::Jobs(const char* which) const {
    const std::optional<std::string> jobs = Client("lpstat", {"-W", which, "-o"});
    if (!jobs)
        return -1;
    // lpstat prints one line a job, so the newlines are counted: three lines give 3, and empty
    // output gives 0, distinct from the -1 of a failed call.
    int count = 0;
    for (char c : *jobs)
        count += c == '\n';
    return count;
}

QProcessEnvironment PrintServer::On(QProcessEnvironment env) const {
    // CUPS takes a value that begins with a slash as a Unix socket path. The insert replaces a
    // server already named in the environment, and the caller's copy is unchanged as env is passed
    // by value.
    env.insert("CUPS_SERVER", QString::fromStdString(socket_));
    return env;
}
