#pragma once

// What the main window offers the editors and tool windows.

#include "foundation/persistence/font_selection.h"
#include "foundation/program/preferences.h"
#include "platform/files/program_folder.h"

#include <cstdint>
#include <string>

class QObject;
class TDDataMainInterface;

class TDPtlMainInterface {
public:
    // Replaces the text of the active marking or strip editor's selection, for a tool window
    // (the sender); what the editor answers. A main window without editors changes nothing.
    virtual bool SetTextOfActiveEditor(QObject* /*sender*/, const std::u16string& /*text*/) {
        return false;
    }
    // The number of undo snapshots an editor keeps.
    virtual int32_t GetUndoDepth() = 0;

    // An editor's modified flag, read-only flag, edit mode, zoom or document changed: the main
    // window refreshes its command states and status items. A main window without them ignores
    // the calls.
    virtual void ModifiedChanged() {}
    virtual void ReadOnlyChanged() {}
    virtual void EditModeChanged() {}
    virtual void ZoomChanged() {}
    virtual void DocumentChanged() {}
    // The current tool of a drawing window started or ended: the main window refreshes its
    // tool states. A main window without them ignores the call.
    virtual void ViewStateChanged() {}
    // The program's default text attributes of markings and of strips.
    virtual void GetDefaultTextAttributes(TDFontSelection& selection) = 0;
    virtual void GetDefaultStripTextAttributes(TDFontSelection& selection) = 0;
    // The main interface whose default text attributes the texts of the XML documents read
    // start from; null leaves the reader's own.
    virtual TDDataMainInterface* GetReadingDefaults() { return nullptr; }
    // The line width of vector-font text, micrometres: the program's option.
    virtual int32_t GetVectorFontLineWidth() { return ReadPrefVectorFontLineWidth(); }
    virtual void SetVectorFontLineWidth(int32_t width) { WritePrefVectorFontLineWidth(width); }
    // The output corrections: the distance (micrometres) and the length correction (per mille),
    // the program's options.
    virtual int32_t GetDistance() { return ReadPrefDistance(); }
    virtual void SetDistance(int32_t distance) { WritePrefDistance(distance); }
    virtual int32_t GetCorrection() { return ReadPrefCorrection(); }
    virtual void SetCorrection(int32_t correction) { WritePrefCorrection(correction); }
    // Saves the document of the editor window (its form) as the save command does, asking for
    // a file name when it has none; false when it was not saved (failed or cancelled).
    virtual bool SaveDocumentForm(QObject* /*form*/) { return false; }
    // The program runs in its internal mode, which offers the commands kept for the maker.
    virtual bool IsInternalMode() const { return false; }
    // The folder of the program's data tables.
    virtual std::string GetDataDir() { return platform::ProgramDataFolder() + "/data"; }
    // Asks for the file name of a new stencil, starting from the given one; false when the
    // user cancelled (or there is no main window to ask), else the chosen path.
    virtual bool ChooseStencilFileName(std::string& /*path*/) { return false; }
    // Files were written: the explorer's lists are filled again.
    virtual void RefreshExplorer() {}

protected:
    // Callers never own the main window through this face.
    ~TDPtlMainInterface() = default;
};
