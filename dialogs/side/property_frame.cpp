/*
 * Builds the text and picture groups common to the property pages and moves values between them
 * and the bound window's editor. A page calls BeginBinding, fills its own fields, then calls
 * EndBinding; the updating flag stays set in between, so ChangingEditor returns null and nothing
 * shown is written back. User input takes the other path: each handler asks ChangingEditor for the
 * editor and does nothing without one. Pages register their captions after this constructor and
 * then call UpdateLanguage, which creates the list items before giving them texts.
 */
#include "dialogs/side/property_frame.h"

#include "dialogs/side/enter_key_action.h"
#include "dialogs/side/property_windows.h"
#include "dialogs/side/selection_editors.h"
#include "foundation/program/preferences.h"
#include "foundation/text/number_text.h"
#include "foundation/ui/dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace {

// Orientation needs its own mark for a mixed selection, since 0 is a real value there; the
// alignments use 0 for mixed.
constexpr uint8_t kOrientationMixed = 255;

// The order is part of the data: an alignment's value is its position plus 1, an orientation's
// value is its position. Reordering the entries would change what a choice writes.
constexpr std::array kHorzItems = {"IDS_MAIN_mnuEditAlignLeft", "IDS_MAIN_mnuEditAlignCenter",
                                   "IDS_MAIN_mnuEditAlignRight"};
constexpr std::array kVertItems = {"IDS_MAIN_mnuEditAlignTop", "IDS_MAIN_mnuEditAlignMiddle",
                                   "IDS_MAIN_mnuEditAlignBottom"};
constexpr std::array kOrientItems = {"IDS_STEN_popElementOrient0", "IDS_STEN_popElementOrient90",
                                     "IDS_STEN_popElementOrient180",
                                     "IDS_STEN_popElementOrient270"};

QLabel* RightAligned(QLabel* label) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Item 0 to count - 1 for the values first to first + count - 1; no item for any other value.
void ShowListValue(QComboBox* list, int value, int first) {
    // With first 1, alignment 2 selects item 1, while the mixed 0 gives -1 and clears the choice.
    // With first 0, orientation 255 lies past the four items and clears it too.
    const int item = value - first;
    list->setCurrentIndex(item >= 0 && item < list->count() ? item : -1);
}

// True for an empty text as well. Only spaces count; a tab makes the text non-blank.
bool IsBlank(const std::u16string& text) {
    return text.find_first_not_of(u' ') == std::u16string::npos;
}

} // namespace

// Rows of the text grid below firstTextRow stay empty for the derived page, which adds its own
// fields there after this returns.
TDPropertyFrame::TDPropertyFrame(QWidget* owner, int firstTextRow) : QWidget(owner) {
    auto* layout = new QVBoxLayout(this);
    grpText = new QGroupBox(this);
    textGrid_ = new QGridLayout(grpText);
    textGrid_->setColumnStretch(1, 1);
    int row = firstTextRow;
    lblText = new QLabel(grpText);
    textGrid_->addWidget(lblText, row++, 0, 1, 3);
    edtText = new QPlainTextEdit(grpText);
    edtText->setFont(QFont(kVectorFontFace));
    textGrid_->addWidget(edtText, row++, 0, 1, 3);
    const auto addList = [&](QLabel*& label, QComboBox*& list) {
        label = RightAligned(new QLabel(grpText));
        list = new QComboBox(grpText);
        label->setBuddy(list);
        textGrid_->addWidget(label, row, 0);
        textGrid_->addWidget(list, row++, 1, 1, 2);
    };
    addList(lblHorz, cboHorz);
    addList(lblVert, cboVert);
    addList(lblOrient, cboOrient);
    cmdFont = new QPushButton(grpText);
    cmdFont->setEnabled(false);
    textGrid_->addWidget(cmdFont, row++, 1, 1, 2);
    // The stretch gives spare height to the text group, while the picture group keeps its own.
    layout->addWidget(grpText, 1);

    grpPic = new QGroupBox(this);
    auto* picLayout = new QVBoxLayout(grpPic);
    chkProp = new QCheckBox(grpPic);
    picLayout->addWidget(chkProp);
    layout->addWidget(grpPic);

    captions_.Title(grpText, "IDS_CONT_grpText");
    captions_.Text(lblText, "IDS_DLG_PROP_lblText");
    captions_.Text(lblHorz, "IDS_CONT_lblHorizontal");
    captions_.Text(lblVert, "IDS_CONT_lblVertikal");
    captions_.Text(lblOrient, "IDS_CONT_lblOrientierung");
    captions_.Text(cmdFont, "IDS_CONT_cmdSchrift");
    captions_.Title(grpPic, "IDS_CONT_grpBildGrafik");
    captions_.Text(chkProp, "IDS_CONT_chkProportional");
    // Binds captions to item positions that do not exist yet; FillLists creates them before the
    // texts are applied.
    const auto bindItems = [this](QComboBox* list, const auto& keys) {
        for (int i = 0; i < static_cast<int>(keys.size()); ++i)
            captions_.Item(list, i, keys[static_cast<size_t>(i)]);
    };
    bindItems(cboHorz, kHorzItems);
    bindItems(cboVert, kVertItems);
    bindItems(cboOrient, kOrientItems);

    // A list left without an item writes the mixed value, which the editor ignores.
    connect(cboHorz, &QComboBox::activated, this, [this](int item) {
        // Undoes the shift in ShowListValue: the centre entry, item 1, writes 2.
        if (auto* editor = ChangingEditor())
            editor->SetSelectionHorizontalAlign(static_cast<uint8_t>(item < 0 ? 0 : item + 1));
    });
    connect(cboVert, &QComboBox::activated, this, [this](int item) {
        if (auto* editor = ChangingEditor())
            editor->SetSelectionVerticalAlign(static_cast<uint8_t>(item < 0 ? 0 : item + 1));
    });
    connect(cboOrient, &QComboBox::activated, this, [this](int item) {
        if (auto* editor = ChangingEditor())
            editor->SetSelectionOrientation(static_cast<uint8_t>(item < 0 ? 255 : item));
    });
    connect(chkProp, &QCheckBox::clicked, this, [this] {
        if (auto* editor = ChangingEditor())
            editor->SetSelectionProportional(chkProp->checkState() == Qt::Checked);
    });
    connect(cmdFont, &QPushButton::clicked, this, [this] {
        if (ChangingEditor())
            window_->ChooseFont();
    });
    // Enter is the only way here to write the memo's text to the selection; typing alone changes
    // nothing in the document.
    InstallEnterKeyAction(edtText, [this] {
        if (auto* editor = ChangingEditor()) {
            std::u16string text;
            GetMemoText(edtText, text);
            editor->SetSelectionText(text);
        }
    });
}

void TDPropertyFrame::FillLists() {
    // Restores the earlier state instead of clearing the flag, so a refill inside a binding would
    // not lift that binding's guard.
    const bool wasUpdating = updating_;
    updating_ = true;
    for (auto [list, count] :
         {std::pair{cboHorz, kHorzItems.size()}, std::pair{cboVert, kVertItems.size()},
          std::pair{cboOrient, kOrientItems.size()}}) {
        // The items keep their order: the refilled list shows the selection's value as before.
        const int shown = list->currentIndex();
        list->clear();
        for (size_t i = 0; i < count; ++i)
            list->addItem(QString());
        // Needed even when nothing was selected: adding the first item makes it current, and
        // setting -1 again removes that false choice.
        list->setCurrentIndex(shown);
    }
    updating_ = wasUpdating;
}

void TDPropertyFrame::UpdateLanguage() {
    // The items must exist before Apply, which sets their texts by position.
    FillLists();
    captions_.Apply();
}

// Raises the updating flag and leaves it raised, so each call must be followed by EndBinding, or
// later input would be ignored. Returns the editor for the page to read from, null when the window
// is null or has none.
TDSelectionPropertiesEditor* TDPropertyFrame::BeginBinding(TDPropertiesWindow* window) {
    updating_ = true;
    window_ = window;
    TDSelectionPropertiesEditor* editor = window ? window->GetPropertiesEditor() : nullptr;
    // Without an editor the type counts as mixed, which leaves all three controls below enabled.
    const uint8_t type =
        editor ? editor->GetSelectionContentType() : static_cast<uint8_t>(kSelectionMixed);
    // Text and orientation are also open for an empty or mixed selection; only the proportional
    // box is closed for pure text.
    const bool textual =
        type == kSelectionEmpty || type == kSelectionText || type == kSelectionMixed;
    edtText->setEnabled(textual);
    cboOrient->setEnabled(textual);
    chkProp->setEnabled(type != kSelectionText);
    return editor;
}

// Must come after the page has filled its own fields, as it lowers the guard at its end. Takes the
// editor that BeginBinding returned.
void TDPropertyFrame::EndBinding(TDSelectionPropertiesEditor* editor) {
    // A window without editor shows nothing rather than the last window's values.
    SetMemoText(edtText,
                editor ? editor->GetSelectionText().value_or(std::u16string()) : std::u16string());
    ShowListValue(cboHorz, editor ? editor->GetSelectionHorizontalAlign() : 0, 1);
    ShowListValue(cboVert, editor ? editor->GetSelectionVerticalAlign() : 0, 1);
    ShowListValue(cboOrient, editor ? editor->GetSelectionOrientation() : kOrientationMixed, 0);
    SetCheckBoxState(chkProp, editor ? editor->GetSelectionProportional() : 0);
    // Read from the window at each binding, so the button follows the command's state only as
    // often as the page is bound again.
    cmdFont->setEnabled(window_ && window_->IsCommandEnabled(kFontCommandBit));
    updating_ = false;
}

// The editor is fetched from the window at each change rather than kept from the last binding.
TDSelectionPropertiesEditor* TDPropertyFrame::ChangingEditor() const {
    if (updating_ || !window_)
        return nullptr;
    return window_->GetPropertiesEditor();
}

// Creates the label, the field and, if asked for, the unit label, and hands the labels back
// through the parameters. The grid must already belong to a widget, which becomes their parent.
QLineEdit* TDPropertyFrame::AddFieldRow(QGridLayout* grid, int row, QLabel*& label, QLabel** unit) {
    QWidget* parent = grid->parentWidget();
    label = RightAligned(new QLabel(parent));
    auto* field = new QLineEdit(parent);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    // A plain number passes null here and leaves column 2 empty.
    if (unit) {
        *unit = new QLabel(parent);
        grid->addWidget(*unit, row, 2);
    }
    return field;
}

// The number readers take an empty text as 0; a field left empty (as a mixed value shows)
// must not set every selected item to 0.
bool ReadFieldInteger(QWidget* field, int32_t* result) {
    const std::u16string text = GetFieldText(field);
    // A blank text stops before the parser runs, so the result keeps the caller's value and must
    // be used only on true.
    return !IsBlank(text) && StrToIntW(text.c_str(), result);
}

// The context decides how the typed length is read, so it should be the same one the field was
// filled with.
bool ReadFieldLength(QWidget* field, const UnitContext* context, int32_t* result) {
    const std::u16string text = GetFieldText(field);
    return !IsBlank(text) && ParseLengthW(context, text.c_str(), result);
}
