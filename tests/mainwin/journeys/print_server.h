#pragma once

// A private print server (cupsd) for one test, on a socket in the sandbox's folder, with one
// printer, the default, whose every job is written to a file: the program prints to it as to any
// of the system's print queues, and the test reads what arrived. Started through the sandbox,
// which kills it at the end.

#include "program_process.h"

#include <QProcessEnvironment>

#include <string>

class PrintServer {
public:
    explicit PrintServer(ProgramSandbox& sandbox);

    // Whether the server runs and its printer is set up.
    bool Ready() const { return ready_; }
    // What went wrong when it is not ready.
    const std::string& Error() const { return error_; }
    // The environment given with the print clients pointed at this server.
    QProcessEnvironment On(QProcessEnvironment env) const;
    // The file the printer writes a job to (the last job replaces it).
    const std::string& OutputPath() const { return output_; }
    static const char* PrinterName() { return "Journey"; }
    // Adds a queue on the device URI given (any scheme: the server gets a back end of that name
    // that takes jobs and drops them), of the model given (its make and model) or a raw one.
    bool AddQueue(const std::string& name, const std::string& deviceUri,
                  const std::string& model = {});
    bool RemoveQueue(const std::string& name);
    // The socket the server listens on.
    const std::string& Socket() const { return socket_; }

    static bool Installed();

private:
    bool Configure();
    bool RunClient(const QString& program, const QStringList& arguments) const;

    std::string root_;
    std::string socket_;
    std::string output_;
    bool ready_ = false;
    std::string error_;
};
