#pragma once

// The library's own print queues: a table of named queues, each bound to a port, holding this
// library's raw jobs. A job collects its bytes in memory and goes to the port whole when it is
// ended; a paused job is held until it is resumed. The system's print configuration is never
// touched, and purging a queue drops only the jobs this library put there.

#include "penwork/ports/plotter_ports.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace penwork {

struct SpoolJob {
    int id = 0;
    std::string document;
    std::vector<char> data;
    bool paused = false;
    bool ended = false;
    bool failed = false; // its transfer failed; kept for a resend until the next job starts
    int priority = 1;
};

struct SpoolQueue {
    std::string name;
    std::string port;
    std::string datatype = "RAW";
    bool spoolWhole = false; // the whole job is spooled before it is sent
    int priority = 1;
    int defaultPriority = 1;
    // Where the queue's jobs go; a set sink serves every job (a USB printer's pipe).
    std::shared_ptr<PortSink> sink;
    std::deque<SpoolJob> jobs;
};

class SpoolQueues {
public:
    explicit SpoolQueues(PortDirectory* ports = nullptr) : ports_(ports) {}
    void SetPorts(PortDirectory* ports) { ports_ = ports; }

    SpoolQueue* Find(const std::string& name);
    // Adds a queue of this library on a port; null when the name is taken.
    SpoolQueue* Add(const std::string& name, const std::string& port, const std::string& datatype);
    // Adds or replaces a queue served by a sink of its own (a printer found on the machine).
    SpoolQueue* AddWithSink(const std::string& name, const std::string& port,
                            std::shared_ptr<PortSink> sink);
    void Remove(const std::string& name);

    // Begins a job; its id, or 0 when the queue is unknown. Jobs whose transfer failed are dropped.
    int StartJob(const std::string& queue, const std::string& document);
    SpoolJob* Job(const std::string& queue, int id);
    bool Write(const std::string& queue, int id, const char* data, size_t size);
    bool Pause(const std::string& queue, int id);
    // Resumes a paused job; an ended one is sent then.
    bool Resume(const std::string& queue, int id);
    // Ends the job and sends it unless it is paused; false when the transfer failed.
    bool EndJob(const std::string& queue, int id);
    // Drops the job without sending it; false when the queue holds no such job.
    bool Cancel(const std::string& queue, int id);
    // Drops every job of the queue (all of them are this library's).
    bool Purge(const std::string& queue);
    // Jobs not yet sent; -1 for an unknown queue.
    int PendingJobs(const std::string& queue);

private:
    bool Send(SpoolQueue& q, SpoolJob& job);

    void Recycle(SpoolQueue& q, int id);

    PortDirectory* ports_;
    std::vector<std::unique_ptr<SpoolQueue>> queues_;
    // The buffer of the last job sent, kept for the next job so that big plots do not allocate
    // and fault in their memory again for every job.
    std::vector<char> spare_;
    int nextJob_ = 1;
};

} // namespace penwork
