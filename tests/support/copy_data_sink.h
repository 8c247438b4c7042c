#pragma once

// A window of this process that records the WM_COPYDATA it receives and answers a set value.

#include "platform/process/window_messages.h"

#include <QObject>

#include <string>

class CopyDataSink : public QObject {
public:
    explicit CopyDataSink(std::int64_t answer) : answer(answer) {}
    bool event(QEvent* e) override {
        if (e->type() != platform::CopyDataEvent::EventType())
            return QObject::event(e);
        auto* copy = static_cast<platform::CopyDataEvent*>(e);
        sender = copy->Sender();
        kind = copy->Kind();
        data = copy->Data();
        copy->SetResult(answer);
        return true;
    }
    std::int64_t answer;
    platform::WindowHandle sender = 0;
    std::uint64_t kind = 0;
    std::string data;
};
