/*
 * Adds one border field to the shared frame, in the grid row that a first text row of 1 leaves
 * free. Binding fills it between the base class's two steps, while changes are blocked. Enter
 * sends the value back through the editor.
 */
#include "dialogs/side/fra_marking_properties.h"

#include "dialogs/side/enter_key_action.h"
#include "dialogs/side/property_windows.h"
#include "foundation/ui/dialog_fields.h"

#include <QLabel>
#include <QLineEdit>

TfraMarkingProperties::TfraMarkingProperties(QWidget* owner) : TDPropertyFrame(owner, 1) {
    edtBorder = AddFieldRow(textGrid(), 0, lblBorder, &lblBorderU);
    captions().Text(lblBorder, "IDS_CONT_lblRand");
    // The same margin on all four sides, one action; Enter is consumed whether the value parsed
    // or not.
    InstallEnterKeyAction(edtBorder, [this] {
        int32_t margin = 0;
        if (auto* editor = ChangingEditor();
            editor && ReadFieldLength(edtBorder, unitContext(), &margin))
            editor->ApplyAsOneAction([editor, margin] {
                for (uint8_t side : {kMarginTop, kMarginLeft, kMarginBottom, kMarginRight})
                    editor->SetSelectionMargin(side, margin);
            });
    });
    UpdateLanguage();
}

void TfraMarkingProperties::SetEditor(TDMarkingPropertiesWindow* window) {
    TDSelectionPropertiesEditor* editor = BeginBinding(window);
    // Only the left margin is read, yet Enter writes the shown value to all four sides. Without an
    // editor the no-value constant is passed.
    SetLengthFieldText(edtBorder, editor ? editor->GetSelectionMargin(kMarginLeft) : kNoLengthValue,
                       unitContext());
    SetLengthUnitLabel(lblBorderU, unitContext());
    EndBinding(editor);
}
