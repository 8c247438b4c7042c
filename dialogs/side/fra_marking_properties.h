#pragma once

// The side window's page for a marking window: the text and picture groups with the border
// (margin) of the selected contents.

#include "dialogs/side/property_frame.h"

class TDMarkingPropertiesWindow;

class TfraMarkingProperties : public TDPropertyFrame {
public:
    explicit TfraMarkingProperties(QWidget* owner);

    // Binds the frame to the window and shows its selection.
    void SetEditor(TDMarkingPropertiesWindow* window);

    QLabel* lblBorder;
    QLineEdit* edtBorder;
    QLabel* lblBorderU;
};
