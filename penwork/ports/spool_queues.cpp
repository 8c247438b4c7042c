/*
 * Keeps named queues of in-memory jobs and delivers each job in one piece. StartJob hands out an
 * id, Write appends bytes under it, and EndJob passes the job to the queue's own sink or to a port
 * opened just for that transfer. A delivered job is erased, while a failed one stays, marked, so
 * that Resume can send it again. One spare buffer is shared by all queues and travels from a sent
 * job to the next one started.
 */
#include "penwork/ports/spool_queues.h"

#include <algorithm>

namespace penwork {

// The pointer stays valid while other queues come and go, because each queue is its own heap
// object; it ends with Remove.
SpoolQueue* SpoolQueues::Find(const std::string& name) {
    for (auto& q : queues_)
        if (q->name == name)
            return q.get();
    return nullptr;
}

SpoolQueue* SpoolQueues::Add(const std::string& name, const std::string& port,
                             const std::string& datatype) {
    if (name.empty() || Find(name))
        return nullptr;
    auto q = std::make_unique<SpoolQueue>();
    q->name = name;
    q->port = port;
    q->datatype = datatype;
    queues_.push_back(std::move(q));
    return queues_.back().get();
}

SpoolQueue* SpoolQueues::AddWithSink(const std::string& name, const std::string& port,
                                     std::shared_ptr<PortSink> sink) {
    SpoolQueue* q = Find(name);
    if (!q) {
        q = Add(name, port, "RAW");
        if (!q)
            return nullptr;
    }
    // An existing queue keeps its jobs and datatype; only its port and sink are replaced, so jobs
    // still held there go to the new sink.
    q->port = port;
    q->sink = std::move(sink);
    return q;
}

void SpoolQueues::Remove(const std::string& name) {
    std::erase_if(queues_, [&](const auto& q) { return q->name == name; });
}

int SpoolQueues::StartJob(const std::string& queue, const std::string& document) {
    SpoolQueue* q = Find(queue);
    if (!q)
        return 0;
    std::erase_if(q->jobs, [](const SpoolJob& j) { return j.failed; });
    SpoolJob job;
    // Takes over the spare buffer's memory and leaves spare_ empty; clear then drops the old bytes
    // but keeps the capacity.
    job.data.swap(spare_);
    job.data.clear();
    // Ids start at 1 and run across all queues, which leaves 0 free to mean failure.
    job.id = nextJob_++;
    job.document = document;
    job.priority = q->defaultPriority;
    q->jobs.push_back(std::move(job));
    return q->jobs.back().id;
}

SpoolJob* SpoolQueues::Job(const std::string& queue, int id) {
    SpoolQueue* q = Find(queue);
    if (!q)
        return nullptr;
    for (SpoolJob& j : q->jobs)
        if (j.id == id)
            return &j;
    return nullptr;
}

bool SpoolQueues::Write(const std::string& queue, int id, const char* data, size_t size) {
    SpoolJob* job = Job(queue, id);
    if (!job || job->ended)
        return false;
    job->data.insert(job->data.end(), data, data + size);
    return true;
}

bool SpoolQueues::Pause(const std::string& queue, int id) {
    SpoolJob* job = Job(queue, id);
    if (!job)
        return false;
    job->paused = true;
    return true;
}

bool SpoolQueues::Resume(const std::string& queue, int id) {
    SpoolJob* job = Job(queue, id);
    if (!job)
        return false;
    job->paused = false;
    // A successful Send erases the job, so the reference must not be used after this call. A
    // failed job has ended too, so resuming it tries the transfer again.
    return !job->ended || Send(*Find(queue), *job);
}

bool SpoolQueues::EndJob(const std::string& queue, int id) {
    SpoolJob* job = Job(queue, id);
    if (!job || job->ended)
        return false;
    job->ended = true;
    // For a paused job true means only that it is held; Resume sends it later.
    return job->paused || Send(*Find(queue), *job);
}

bool SpoolQueues::Send(SpoolQueue& q, SpoolJob& job) {
    bool sent = false;
    // With neither a sink nor a port directory, nothing is sent and the job is marked failed.
    if (q.sink) {
        sent = q.sink->Send(job.data.data(), job.data.size());
    } else if (ports_) {
        int error = 0;
        std::unique_ptr<PortSink> port = ports_->Open(q.port, error);
        sent = port && port->Send(job.data.data(), job.data.size());
    }
    if (!sent) {
        job.failed = true;
        return false;
    }
    Recycle(q, job.id);
    return true;
}

void SpoolQueues::Recycle(SpoolQueue& q, int id) {
    for (auto it = q.jobs.begin(); it != q.jobs.end(); ++it) {
        if (it->id != id)
            continue;
        // Only a larger buffer replaces the spare, so its capacity does not shrink here when small
        // jobs follow a big one.
        if (it->data.capacity() > spare_.capacity())
            spare_.swap(it->data);
        q.jobs.erase(it);
        return;
    }
}

bool SpoolQueues::Cancel(const std::string& queue, int id) {
    SpoolQueue* q = Find(queue);
    if (!q)
        return false;
    return std::erase_if(q->jobs, [id](const SpoolJob& j) { return j.id == id; }) != 0;
}

bool SpoolQueues::Purge(const std::string& queue) {
    SpoolQueue* q = Find(queue);
    if (!q)
        return false;
    q->jobs.clear();
    return true;
}

int SpoolQueues::PendingJobs(const std::string& queue) {
    SpoolQueue* q = Find(queue);
    if (!q)
        return -1;
    int n = 0;
    for (const SpoolJob& j : q->jobs)
        n += j.failed ? 0 : 1;
    return n;
}

} // namespace penwork
