#pragma once

// What the three property frames of the side window share: the text group (text, alignments,
// orientation, font) and the picture group (proportional flag), bound to an editor window whose
// selection they show and change. A frame holds no values of its own: binding reads the whole
// selection again, and every change goes straight to the bound window's current editor, which
// takes the undo snapshot and repaints. The frame does not refresh itself after a change; the
// next binding shows the new values.

#include "dialogs/conventions/caption_binder.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDPropertiesWindow;
class TDSelectionPropertiesEditor;
struct UnitContext;

class TDPropertyFrame : public QWidget {
public:
    // Keeps the context for showing and reading lengths; the fields follow at the next binding.
    void SetUnitContext(const UnitContext* context) { unitContext_ = context; }
    // The captions from the language table; the three lists cleared and refilled, each showing
    // the item it showed.
    void UpdateLanguage();

    QGroupBox* grpText;
    QLabel* lblText;
    QPlainTextEdit* edtText;
    QLabel* lblHorz;
    QComboBox* cboHorz;
    QLabel* lblVert;
    QComboBox* cboVert;
    QLabel* lblOrient;
    QComboBox* cboOrient;
    QPushButton* cmdFont;
    QGroupBox* grpPic;
    QCheckBox* chkProp;

protected:
    // Builds both groups. The text group's grid leaves the rows before `firstTextRow` to the
    // frame's own fields (textGrid()).
    TDPropertyFrame(QWidget* owner, int firstTextRow);

    // Binding: sets the updating flag, keeps the window and enables the memo, the orientation
    // list and the proportional box by the selection's content type.
    TDSelectionPropertiesEditor* BeginBinding(TDPropertiesWindow* window);
    // The text, alignments, orientation, proportional box and font button; clears the flag.
    void EndBinding(TDSelectionPropertiesEditor* editor);

    // The bound window's current editor; null while no window is bound, while the frame writes
    // into its controls or when the window has no editor: the change handlers then do nothing.
    TDSelectionPropertiesEditor* ChangingEditor() const;
    bool IsUpdating() const { return updating_; }

    // A field with its right-aligned caption and, when asked for, a unit label, in a row.
    QLineEdit* AddFieldRow(QGridLayout* grid, int row, QLabel*& label, QLabel** unit);

    QGridLayout* textGrid() const { return textGrid_; }
    const UnitContext* unitContext() const { return unitContext_; }
    TDCaptionBinder& captions() { return captions_; }

private:
    void FillLists();

    TDPropertiesWindow* window_ = nullptr;
    const UnitContext* unitContext_ = nullptr;
    bool updating_ = false;
    QGridLayout* textGrid_;
    TDCaptionBinder captions_;
};

// Reads a whole number from a field: blanks around it, an optional sign and digits. A blank
// field holds no number, nor a length.
bool ReadFieldInteger(QWidget* field, int32_t* result);
// Reads a length in the context's unit from a field.
bool ReadFieldLength(QWidget* field, const UnitContext* context, int32_t* result);
