/*
 * Adds no fields of its own, so text rows start at 0 and binding's two steps run back to back.
 */
#include "dialogs/side/fra_label_properties.h"

#include "dialogs/side/property_windows.h"

TfraLabelProperties::TfraLabelProperties(QWidget* owner) : TDPropertyFrame(owner, 0) {
    UpdateLanguage();
}

void TfraLabelProperties::SetEditor(TDStripPropertiesWindow* window) {
    EndBinding(BeginBinding(window));
}
