#pragma once

// A label-printer port whose entry points record every call and keep a job as the link library
// does: WriteBuffer appends to the job, SendBuffer sends it whole, Abort drops it. A write can be
// made to fail, the device can be silent, and sending can fail.

#include "output/labelprinter/qp770_port.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

class Qp770PortRecorder {
public:
    Qp770PortRecorder() {
        Active() = this;
        port.Open = [] { return Active()->Call("Open", 0); };
        port.Close = [] { return Active()->Call("Close", 0); };
        port.Abort = [] {
            Active()->job.clear();
            return Active()->Call("Abort", 0);
        };
        port.WriteBuffer = [](char** text) { return Active()->Write(*text); };
        port.SendBuffer = [] {
            Qp770PortRecorder* self = Active();
            if (self->sendResult >= 0 && !self->job.empty())
                self->sent.push_back(self->job);
            self->job.clear();
            return self->Call("SendBuffer", self->sendResult);
        };
        port.SendFile = [](char**) { return Active()->Call("SendFile", -1); };
        port.GetInfo = [](unsigned* code, char* reply) {
            Qp770PortRecorder* self = Active();
            self->calls.push_back("GetInfo " + std::to_string(*code));
            const auto answer = self->info.find(*code);
            if (answer == self->info.end())
                return 0;
            std::strcpy(reply, answer->second.c_str());
            return int(answer->second.size());
        };
        port.DllVersion = [](char* text) {
            Qp770PortRecorder* self = Active();
            self->calls.push_back("DllVersion");
            std::strcpy(text, self->version.c_str());
            return int(self->version.size());
        };
    }
    ~Qp770PortRecorder() { Active() = nullptr; }
    Qp770PortRecorder(const Qp770PortRecorder&) = delete;
    Qp770PortRecorder& operator=(const Qp770PortRecorder&) = delete;

    TDQp770Port port;
    std::vector<std::string> calls; // every call, WriteBuffer with its text
    std::vector<std::string> sent;  // each job that SendBuffer sent
    std::string job;                // what is written and not yet sent
    int failWrite = -1;             // the 0-based WriteBuffer call that fails, or none
    int sendResult = 0;             // what SendBuffer answers
    std::string version = "Penlink 1.9";
    std::map<unsigned, std::string> info; // the device's answers; none: silent

private:
    static Qp770PortRecorder*& Active() {
        static Qp770PortRecorder* active = nullptr;
        return active;
    }
    int Call(const char* name, int result) {
        calls.push_back(name);
        return result;
    }
    int Write(const char* text) {
        calls.push_back(std::string("WriteBuffer ") + text);
        if (writes_++ == failWrite)
            return -2;
        job += text;
        return 0;
    }
    int writes_ = 0;
};
