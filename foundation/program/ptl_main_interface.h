#pragma once

// What the main window offers the editors and tool windows.

#include <cstdint>
#include <string>

class QObject;

class TDPtlMainInterface {
public:
    // Replaces the text of the active marking or strip editor's selection, for a tool window
    // (the sender); what the editor answers. A main window without editors changes nothing.
    virtual bool SetTextOfActiveEditor(QObject* /*sender*/, const std::u16string& /*text*/) {
        return false;
    }
    // The number of undo snapshots an editor keeps.
    virtual int32_t GetUndoDepth() = 0;

protected:
    // Callers never own the main window through this face.
    ~TDPtlMainInterface() = default;
};
