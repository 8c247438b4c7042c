#pragma once

// The new-document commands that need a dialog, a data table, a device or the companion module:
// a continuous strip built block by block in the new-block dialog, a label strip, an ink-jet
// marking and the ink-jet copy of the active marking, a marking by the label printer's
// automatic recognition, and a document through the companion assistant. Every window made here
// goes through the document commands (hooked, maximised, captioned with the new-document name).

class TDDocumentCommands;
class TdlgNewBlock;
struct NewBlockData;

class TDSpecialDocumentCommands {
public:
    explicit TDSpecialDocumentCommands(TDDocumentCommands& documents) : documents_(documents) {}

    // The new-block dialog on the remembered values; its first create makes the strip window,
    // every further create adds a block to that window.
    void NewContinuousStrip();
    void NewContinuousStripDocument(const NewBlockData& data);
    void NewLabelStripDocument();
    void NewInkjetMarking();
    // Writes the active marking as an ink-jet document under a path chosen in the save dialog.
    void GenerateInkjet();
    void NewFromAutomaticRecognition();
    // Without the companion module: the new-from-template command.
    void NewFromAssistant();

private:
    TDDocumentCommands& documents_;
};

// The remembered values of the new-block dialog (all 0 without them), inserting nowhere.
NewBlockData RememberedNewBlockData();
