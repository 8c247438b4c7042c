#pragma once

// The side window's page for a strip window whose document is a label strip: the text and
// picture groups of the selected labels, the text group filling the page.

#include "dialogs/side/property_frame.h"

class TDStripPropertiesWindow;

class TfraLabelProperties : public TDPropertyFrame {
public:
    explicit TfraLabelProperties(QWidget* owner);

    // Binds the frame to the window and shows its selection.
    void SetEditor(TDStripPropertiesWindow* window);
};
