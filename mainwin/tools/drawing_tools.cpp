/*
 * Connects the tool bar and its five tool windows with the editor of the active drawing. User
 * input starts a tool or writes its variables through ChangeOperationVariables; changes reported
 * by the editor arrive in OnDrawingToolChanged, which either writes the window's values into the
 * tool or reads the tool's values into the window. Text values pass through panel_, which stands
 * between the fields and the tool, and filling_ keeps the program's own filling from counting as
 * typing. Windows are refreshed on request: a flag number goes to the host, and UpdateUi does the
 * work for it.
 */
#include "mainwin/tools/drawing_tools.h"

#include "foundation/program/language_table.h"
#include "foundation/units/length_units.h"
#include "mainwin/tools/drawing_colors.h"
#include "mainwin/tools/shape_tool_windows.h"
#include "mainwin/tools/vec_text_window.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/name_tables.h"
#include "vector/texts/vec_frame_text.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"
#include "view/tools/create_line.h"
#include "view/tools/create_polyline_curve.h"
#include "view/tools/create_round_rectangle.h"
#include "view/tools/create_text.h"
#include "view/tools/modify_curve_attribute.h"
#include "view/tools/modify_vec_text.h"
#include "view/tools/rotate_object_active_point.h"
#include "view/tools/select_move.h"
#include "view/tools/zoom_in_out.h"
#include "view/ui/vector_view_widget.h"
#include "view/zoom_steps.h"
#include "windows/drawings/frm_edit_vector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The look every drawing window's view gets.
constexpr COLORREF kBorderColor = RGB(63, 63, 63);
constexpr COLORREF kBackgroundColor = RGB(223, 223, 223);
constexpr COLORREF kPageColor = RGB(255, 255, 255);
constexpr int32_t kViewMargin = 150000;
constexpr int32_t kGridMinPixels = 3;
// View cursor slots 0 to 5 show the program's cursors 0 to 5, slots 6 to 26 its cursors 11 on.
constexpr int kFirstShiftedCursorSlot = 6;
constexpr int kShiftedCursorOffset = 5;

// The integer of a field; 0 when it is none (the tools then take their defaults).
int32_t FieldInteger(const QLineEdit* edit) {
    // The whole trimmed text must be an integer: "12" gives 12, while "12.5", "12 mm" and a blank
    // field give 0.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

std::string Narrow(const QString& text) {
    return text.trimmed().toStdString();
}

// A decimal number in thousandths, with the user's separator or "." or ","; false when blank or
// no number.
bool ParseThousandths(const QString& text, int32_t& value, int16_t decimals) {
    // A blank text returns before the parser runs and leaves value as it was, so callers set their
    // default first, as WriteRotateOptions does with 0. "1.5" gives 1500.
    const std::string narrow = Narrow(text);
    return !narrow.empty() && ParseLengthMmA(narrow.c_str(), &value, decimals);
}

QString Thousandths(int32_t value, int16_t decimals) {
    char text[64];
    FormatLengthMmA(value, text, sizeof text, decimals);
    return QString::fromLatin1(text);
}

QString Fixed(double value) {
    return QString::asprintf("%f", value);
}

void SetChecked(QCheckBox* box, bool checked) {
    box->setChecked(checked);
}

QIcon ColorIcon(int32_t color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(
        QColor(GetRValue(COLORREF(color)), GetGValue(COLORREF(color)), GetBValue(COLORREF(color))));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // drawRect with this pen covers one pixel more than the width and height given, so the minus
    // one keeps the right and bottom edges inside the pixmap, at column 23 and row 11.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

// A value the window leaves unset stays as the edit tool loaded it: one selected text takes every
// attribute it is given, so a blank field must not hand it a zero.
void KeepUnsetAttributes(const uint8_t (&flags)[kApplyFlagCount], const TDVOMVecTextExtVar& edit,
                         TDVecTextAttributes& attributes) {
    TDVecTextAttributes loaded;
    edit.GetAttributes(loaded);
    // Both scales depend on height and width together, so they are kept or replaced as a pair; one
    // new scale beside an old one would distort the text.
    if (!flags[kApplyScaleX] || !flags[kApplyScaleY]) {
        attributes.ScaleX = loaded.ScaleX;
        attributes.ScaleY = loaded.ScaleY;
    }
    if (!flags[kApplyAngle])
        attributes.Angle = loaded.Angle;
    if (!flags[kApplyIncline])
        attributes.Incline = loaded.Incline;
    if (!flags[kApplyLineSpacing])
        attributes.LineSpacing = loaded.LineSpacing;
    if (!flags[kApplyCharSpacing])
        attributes.CharSpacing = loaded.CharSpacing;
    if (!flags[kApplyVertical])
        attributes.Vertical = loaded.Vertical;
    if (!flags[kApplyUnderline])
        attributes.Underline = loaded.Underline;
    if (!flags[kApplyJustification])
        attributes.Justification = loaded.Justification;
    if (!flags[kApplyVerticalAlignment])
        attributes.VerticalAlignment = loaded.VerticalAlignment;
    if (!flags[kApplyResolution])
        attributes.Resolution = loaded.Resolution;
    // FontName and Font are restored together, so that the name cannot belong to a different font
    // than the one set.
    if (!flags[kApplyFont]) {
        std::memcpy(attributes.FontName, loaded.FontName, sizeof attributes.FontName);
        attributes.Font = loaded.Font;
    }
}

} // namespace

void TDDrawingToolsHost::ShowToolWindow(QWidget* window, bool show) {
    window->setVisible(show);
}

// Builds the windows hidden, wires their signals and fills the text window once. The lambdas
// capture this object but are tied to the lifetime of the widgets, so it must not go away while
// those can still signal. A colour box passed in is taken over: its items are cleared and
// replaced. FillTextPanel at the end may ask the host for its units, so the host has to be able to
// answer during construction.
TDDrawingTools::TDDrawingTools(QWidget* parent, TDDrawingToolsHost& host, QComboBox* colorBox)
    : tlwVecText(new TDVecTextWindow(parent)), tlwCurve(new TDCurveWindow(parent)),
      tlwRotate(new TDRotateWindow(parent)), tlwRoundRect(new TDRoundRectWindow(parent)),
      tlwLineInfo(new TDLineInfoWindow(parent)),
      cmbColor(colorBox ? colorBox : new QComboBox(parent)), host_(host) {
    cmbColor->setObjectName("cmbColor");
    cmbColor->clear();
    for (int i = 0; i < kDrawingColorCount; ++i)
        cmbColor->addItem(ColorIcon(DrawingColorOfEntry(i)), QString());
    cmbColor->setCurrentIndex(-1);
    // activated is raised by the user's choice and not by setCurrentIndex, so UpdateColorBox can
    // set the entry without recolouring the selection.
    QObject::connect(cmbColor, &QComboBox::activated, cmbColor,
                     [this](int entry) { ChooseColor(entry); });

    TDVecTextWindow* text = tlwVecText;
    // textChanged, unlike textEdited, is also raised by setPlainText, so OnTextChanged depends on
    // filling_ to tell typing from the work of FillTextPanel.
    QObject::connect(text->edtVecText, &QPlainTextEdit::textChanged, text,
                     [this] { OnTextChanged(); });
    const auto modified = [this] {
        if (!filling_)
            SetTextPanelModified(true);
    };
    for (QLineEdit* edit :
         {text->edtVecTextHeight, text->edtVecTextWidth, text->edtVecTextLineSpacing,
          text->edtVecTextCharSpacing, text->edtVecTextIncline})
        QObject::connect(edit, &QLineEdit::textEdited, text, modified);
    for (QComboBox* box : {text->cmbVecTextAngle, text->cmbVecTextJust, text->cmbVecTextVAlign,
                           text->cmbVecTextResolution, text->cmbVecTextFont}) {
        QObject::connect(box, &QComboBox::activated, text, modified);
        // lineEdit is null for a box that is not editable; in the others typed text has to count
        // as a change too, not just a picked item.
        if (box->isEditable())
            QObject::connect(box->lineEdit(), &QLineEdit::textEdited, text, modified);
    }
    QObject::connect(text->cmdVecTextApply, &QPushButton::clicked, text,
                     [this] { ApplyTextPanel(); });
    QObject::connect(text->cmdVecTextCancel, &QPushButton::clicked, text,
                     [this] { StartSelectedTool(); });
    // The button's checked state is itself the setting: UpdateTextWindow reads it for flag 40 and
    // expands the window accordingly. The two info buttons below work the same way with flags 39
    // and 38.
    QObject::connect(text->cmdVecTextConfig, &QPushButton::toggled, text,
                     [this] { host_.RequestUiUpdate(40); });

    QObject::connect(tlwCurve->cmdCurveApply, &QPushButton::clicked, tlwCurve,
                     [this] { ApplyCurvePanel(); });
    QObject::connect(tlwCurve->cmdCurveCancel, &QPushButton::clicked, tlwCurve,
                     [this] { StartSelectedTool(); });
    QObject::connect(tlwRotate->cmdRotateApply, &QPushButton::clicked, tlwRotate,
                     [this] { ApplyRotatePanel(); });
    QObject::connect(tlwRotate->cmdRotateCancel, &QPushButton::clicked, tlwRotate,
                     [this] { RestoreDrawingTool(); });
    QObject::connect(tlwRotate->cmdRotateInfo, &QPushButton::toggled, tlwRotate,
                     [this] { host_.RequestUiUpdate(39); });
    QObject::connect(tlwRotate->rdoRotateActiveAngle, &QRadioButton::clicked, tlwRotate,
                     [this] { StartRotateTool(); });
    QObject::connect(tlwRoundRect->cmdRoundRectApply, &QPushButton::clicked, tlwRoundRect,
                     [this] { ApplyRoundRectPanel(); });
    QObject::connect(tlwRoundRect->cmdRoundRectCancel, &QPushButton::clicked, tlwRoundRect,
                     [this] { RestoreDrawingTool(); });
    QObject::connect(tlwRoundRect->cmdRoundRectInfo, &QPushButton::toggled, tlwRoundRect,
                     [this] { host_.RequestUiUpdate(38); });
    for (TDToolWindow* window : std::initializer_list<TDToolWindow*>{
             tlwVecText, tlwCurve, tlwRotate, tlwRoundRect, tlwLineInfo}) {
        // Closing a window has to end its tool too; otherwise the next update would find the tool
        // still running and show the window again.
        window->OnClose = [this] { RestoreDrawingTool(); };
        window->hide();
    }
    FillTextPanel();
}

// The active drawing's operation, or 0 without one. A match with a nonzero tool id therefore also
// proves that a drawing is active, and UpdateCurveWindow, UpdateLineInfoWindow and
// UpdateTextWindow rely on this when they use ActiveDrawing without a null test.
int16_t TDDrawingTools::CurrentTool() const {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    return drawing ? drawing->GetEditor()->GetOperation() : 0;
}

// Switches the selection tool in all drawing windows, not only the active one. The active drawing
// goes back to its old selection tool first; then selectedTool_ changes before the host and the
// windows are told, so that StartSelectedTool, PrepareDrawingWindow and UpdateColorBox work from
// the new id.
void TDDrawingTools::SetFrameSelection(bool frame) {
    RestoreDrawingTool();
    selectedTool_ = frame ? kToolSelectMoveObjectScaleFrame : kToolSelectMoveNodeObject;
    host_.SelectedToolChanged(selectedTool_);
    for (TfrmVecEdit* window : host_.DrawingWindows()) {
        window->GetEditor()->SetSelectedToolId(selectedTool_);
        window->GetEditor()->SetOperation(selectedTool_);
    }
    host_.RequestUiUpdate(46);
}

// Gives a window the current selection tool, since SetFrameSelection reaches only the windows that
// exist when it is called.
void TDDrawingTools::PrepareDrawingWindow(TfrmVecEdit* window) {
    window->GetEditor()->SetSelectedToolId(selectedTool_);
    TDVecView& view = window->GetView()->View();
    view.SetBorderColor(kBorderColor);
    view.SetBackgroundColor(kBackgroundColor);
    view.SetPageColor(kPageColor);
    view.SetShowGrid(true);
    view.SetMarginX(kViewMargin);
    view.SetMarginY(kViewMargin);
    view.SetGridMinPixels(kGridMinPixels);
    for (int slot = 0; slot < TDVecView::kCursorSlots; ++slot)
        view.SetCursorShape(
            slot, uint16_t(slot < kFirstShiftedCursorSlot ? slot : slot + kShiftedCursorOffset));
}

void TDDrawingTools::HookDrawingWindow(TfrmVecEdit* window) {
    window->OnOperationVariablesChanged = [this](TfrmVecEdit* changed) {
        OnDrawingToolChanged(changed);
    };
}

void TDDrawingTools::StartTool(int16_t id) {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->GetEditor()->SetOperation(id);
}

// The form and its resolution are set before the tool starts, because OnDrawingToolChanged copies
// the window's fields into a curve tool that reports a change. A form other than kCurveDrawBSpline
// starts the polycurve tool. Without an active drawing the fields stay as they are.
void TDDrawingTools::StartCurveTool(int form) {
    if (!host_.ActiveDrawing())
        return;
    tlwCurve->ShowForm(form);
    // A new curve starts from the form's resolution.
    tlwCurve->edtCurveRes->setText(form == kCurveDrawBSpline ? "200" : "5");
    StartTool(form == kCurveDrawBSpline ? kToolBSplineControlPoint : kToolPolyCurve);
}

void TDDrawingTools::StartTextTool(bool frameText) {
    if (!host_.ActiveDrawing())
        return;
    // A fresh state drops the values of the text handled last. It has to be in place before the
    // tool starts, since OnDrawingToolChanged writes panel_ into a new text tool.
    panel_ = TDTextPanelState();
    FillTextPanel();
    StartTool(frameText ? kToolVecFrameTextEmpty : kToolVecText);
    host_.RequestUiUpdate(40);
}

void TDDrawingTools::StartRotateTool() {
    if (tlwRotate->rdoRotateActiveAngle->isChecked())
        StartTool(kToolRotateObjectActivePoint);
}

// Sets the operation from the id kept here, whereas RestoreDrawingTool leaves the choice to the
// editor.
void TDDrawingTools::StartSelectedTool() {
    StartTool(selectedTool_);
}

void TDDrawingTools::RestoreDrawingTool() {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->GetEditor()->RestoreSelectedTool();
}

void TDDrawingTools::GroupSelection() {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->GetEditor()->GroupSelection();
}

void TDDrawingTools::UngroupSelection() {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->GetEditor()->UngroupSelection();
}

void TDDrawingTools::ShowDrawingProperties() {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->ShowDrawingProperties();
}

void TDDrawingTools::ShowObjectProperties() {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->ShowObjectProperties();
}

void TDDrawingTools::SetObjectsLocked(bool locked) {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (!drawing)
        return;
    drawing->SetLockResize(locked);
    drawing->SetLockSize(locked);
    // UpdateUi answers false for all of these flags; they refresh things outside this class.
    for (int flag : {42, 11, 25, 26, 27, 28, 29, 30, 33})
        host_.RequestUiUpdate(flag);
}

void TDDrawingTools::SetDrawingGridVisible(bool visible) {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (!drawing)
        return;
    drawing->GetView()->View().SetShowGrid(visible);
    host_.RequestUiUpdate(31);
}

void TDDrawingTools::SetDrawingGridSnap(bool snap) {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (!drawing)
        return;
    drawing->GetView()->View().SetUseGrid(snap);
    host_.RequestUiUpdate(31);
}

// With nothing selected the colour becomes the editor's default, otherwise it goes to the
// selection. UpdateColorBox chooses by the same test, so for flag 41 it reads back the colour that
// was set here. An entry outside the table passes on -1, the value for no colour.
void TDDrawingTools::ChooseColor(int entry) {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (!drawing)
        return;
    const int32_t color = DrawingColorOfEntry(entry);
    if (drawing->GetEditor()->GetSelectedCount() == 0)
        drawing->GetEditor()->SetDefaultColor(color);
    else
        drawing->GetEditor()->SetSelectionColor(color);
    host_.RequestUiUpdate(41);
}

QString TDDrawingTools::UnitName() const {
    char name[16] = {};
    GetLengthUnitNameA(host_.Units(), name, sizeof name);
    return QString::fromLatin1(name);
}

QString TDDrawingTools::Length(int32_t micrometres) const {
    char text[128];
    FormatLengthA(host_.Units(), micrometres, text, sizeof text);
    return QString::fromLatin1(text);
}

// Writes panel_ into the window, replacing whatever was typed there and not yet read. A value
// without its valid mark leaves its field blank or its box without a choice. filling_ stays set
// from the first field to the last, since the text field signals changes made by the program as
// well.
void TDDrawingTools::FillTextPanel() {
    filling_ = true;
    TDVecTextWindow* w = tlwVecText;
    const TDTextPanelState& p = panel_;
    w->edtVecTextHeight->setText(p.IsValid(kPanelHeight) ? Length(p.Height) : QString());
    w->edtVecTextLineSpacing->setText(p.IsValid(kPanelLineSpacing) ? Length(p.LineSpacing)
                                                                   : QString());
    w->edtVecTextCharSpacing->setText(p.IsValid(kPanelCharSpacing) ? Length(p.CharSpacing)
                                                                   : QString());
    // WidthFactor holds tenths of the number shown: 955 times 100 is 95500 thousandths, which
    // stands for 95.5. ReadTextPanel divides by 100 again.
    w->edtVecTextWidth->setText(p.IsValid(kPanelWidth) ? Thousandths(p.WidthFactor * 100, 1)
                                                       : QString());
    w->edtVecTextIncline->setText(p.IsValid(kPanelIncline) ? Thousandths(p.Incline, 1) : QString());
    // The four items stand for their angles; another angle is written into the box.
    const int item =
        p.Angle % 90000 == 0 && p.Angle >= 0 && p.Angle <= 270000 ? p.Angle / 90000 : -1;
    // Angles are thousandths of a degree: 180000 is item 2, while 45000 and 360000 give -1 and are
    // written as text.
    if (!p.IsValid(kPanelAngle)) {
        w->cmbVecTextAngle->setCurrentIndex(-1);
        w->cmbVecTextAngle->setEditText(QString());
    } else if (item >= 0) {
        w->cmbVecTextAngle->setCurrentIndex(item);
    } else {
        // The index goes first: setting it makes an editable box take over the item's text, which
        // would wipe out a text written before.
        w->cmbVecTextAngle->setCurrentIndex(-1);
        w->cmbVecTextAngle->setEditText(Thousandths(p.Angle, 1));
    }
    w->cmbVecTextFont->setEditText(p.IsValid(kPanelFont) ? QString::fromLatin1(p.FontName)
                                                         : QString());
    // Justifications 0, 1 and 2 serve both as items of the box and as indexes into kAlignments;
    // another value shows no item and leaves the field's alignment as it was.
    const int just = p.IsValid(kPanelJustification) && p.Justification <= 2 ? p.Justification : -1;
    w->cmbVecTextJust->setCurrentIndex(just);
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                    Qt::AlignRight};
    if (just >= 0)
        w->edtVecText->document()->setDefaultTextOption(QTextOption(kAlignments[just]));
    // The vertical alignment can be chosen for frame texts only; for other texts the box is
    // disabled and shows its first item, or none without a valid mark. ReadTextPanel takes
    // FrameText back from the enabled state of this box, so that state must not be changed for
    // other reasons.
    if (p.FrameText && p.IsValid(kPanelVerticalAlignment)) {
        w->cmbVecTextVAlign->setCurrentIndex(p.VerticalAlignment <= 2 ? p.VerticalAlignment : -1);
        w->cmbVecTextVAlign->setEnabled(true);
    } else {
        w->cmbVecTextVAlign->setCurrentIndex(p.IsValid(kPanelVerticalAlignment) ? 0 : -1);
        w->cmbVecTextVAlign->setEnabled(p.FrameText != 0);
    }
    QPalette palette = w->edtVecText->palette();
    if (p.IsValid(kPanelSingleObject)) {
        w->edtVecText->setPlainText(ToQString(p.Text));
        w->edtVecText->setReadOnly(false);
        palette.setColor(QPalette::Text, w->palette().color(QPalette::WindowText));
    } else {
        w->edtVecText->setPlainText(GetUiTextQ("IDS_VECTEXT_MultipleObjectsSelected"));
        w->edtVecText->setReadOnly(true);
        palette.setColor(QPalette::Text,
                         w->palette().color(QPalette::Disabled, QPalette::WindowText));
    }
    w->edtVecText->setPalette(palette);
    // Resolutions 1 to 8 are items 0 to 7, so 3 selects item 2; other values select none.
    w->cmbVecTextResolution->setCurrentIndex(
        p.IsValid(kPanelResolution) && p.Resolution >= 1 && p.Resolution <= 8 ? p.Resolution - 1
                                                                              : -1);
    filling_ = false;
}

// Asks for an update only when the mark changes, so typing several characters into a field
// refreshes the window once.
void TDDrawingTools::SetTextPanelModified(bool modified) {
    if (panel_.Modified != uint8_t(modified)) {
        panel_.Modified = modified;
        host_.RequestUiUpdate(40);
    }
}

// While a new text is being placed, each change goes straight into the tool. While an existing
// text is edited, it only marks the panel, and ApplyTextPanel reads the field later. Unlike
// SetTextPanelModified this requests flag 40 at each change, because the Apply button also depends
// on whether the text is empty. Under other tools the change is ignored.
void TDDrawingTools::OnTextChanged() {
    if (filling_)
        return;
    const int16_t tool = CurrentTool();
    if (tool == kToolVecText) {
        panel_.Text = tlwVecText->edtVecText->toPlainText().toStdU16String();
        WriteTextToolValues();
        host_.RequestUiUpdate(40);
    } else if (tool == kToolModifyVecText) {
        panel_.Modified = 1;
        host_.RequestUiUpdate(40);
    }
}

// Reads the window's fields into the values; the angle typed is handed back apart.
void TDDrawingTools::ReadTextPanel(int32_t& angle) {
    TDVecTextWindow* w = tlwVecText;
    TDTextPanelState& p = panel_;
    const UnitContext* units = host_.Units();
    // An empty height gives up the whole size: the width factor becomes 0 and, with the height
    // mark cleared, WriteTextToolValues clears both scale flags.
    if (w->edtVecTextHeight->text().trimmed().isEmpty()) {
        p.WidthFactor = 0;
        p.Valid[kPanelHeight] = 0;
    } else {
        ParseLengthA(units, Narrow(w->edtVecTextHeight->text()).c_str(), &p.Height);
        int32_t width = 0;
        if (ParseThousandths(w->edtVecTextWidth->text(), width, 1))
            p.WidthFactor = width / 100;
        p.Valid[kPanelHeight] = p.Valid[kPanelWidth] = 1;
    }
    // The typed angle leaves through the parameter while panel_ gets 0, because ApplyTextPanel
    // turns the selection as a step of its own. A blank angle stays 0, which means no turn.
    angle = 0;
    ParseThousandths(w->cmbVecTextAngle->currentText(), angle, 1);
    p.Angle = 0;
    p.Valid[kPanelAngle] = 1;
    // Three outcomes: a blank field sets the value to 0 and clears its mark, a readable one sets
    // the mark, and an unreadable one leaves both alone here. The incline is parsed into a copy
    // first, so after 5000 an unreadable entry still leaves 5000.
    const auto optional = [](bool parsed, int32_t& value, uint8_t& valid, bool blank) {
        if (blank) {
            value = 0;
            valid = 0;
        } else if (parsed) {
            valid = 1;
        }
    };
    int32_t incline = p.Incline;
    const bool inclineRead = ParseThousandths(w->edtVecTextIncline->text(), incline, 1);
    if (inclineRead)
        p.Incline = incline;
    optional(inclineRead, p.Incline, p.Valid[kPanelIncline],
             w->edtVecTextIncline->text().trimmed().isEmpty());
    for (auto [edit, value, valid] :
         {std::tuple<QLineEdit*, int32_t*, uint8_t*>{w->edtVecTextLineSpacing, &p.LineSpacing,
                                                     &p.Valid[kPanelLineSpacing]},
          std::tuple<QLineEdit*, int32_t*, uint8_t*>{w->edtVecTextCharSpacing, &p.CharSpacing,
                                                     &p.Valid[kPanelCharSpacing]}}) {
        const bool blank = edit->text().trimmed().isEmpty();
        const bool read = !blank && ParseLengthA(units, Narrow(edit->text()).c_str(), value);
        optional(read, *value, *valid, blank);
    }
    // These two are not read from the window. With their marks cleared, KeepUnsetAttributes keeps
    // what the edited text had.
    p.Vertical = p.Underline = 0;
    p.Valid[kPanelVertical] = p.Valid[kPanelUnderline] = 0;
    p.SetFontName(w->cmbVecTextFont->currentText().toLatin1().constData());
    const int resolution = w->cmbVecTextResolution->currentIndex();
    p.Valid[kPanelResolution] = resolution >= 0;
    if (resolution >= 0)
        p.Resolution = resolution + 1;
    p.FrameText = w->cmbVecTextVAlign->isEnabled();
    const int just = w->cmbVecTextJust->currentIndex();
    // A box without a choice clears the mark but leaves the old value in place, so the value means
    // something only together with its mark.
    p.Valid[kPanelJustification] = just >= 0;
    if (just >= 0)
        p.Justification = uint8_t(just);
    const int align = w->cmbVecTextVAlign->currentIndex();
    p.Valid[kPanelVerticalAlignment] = align >= 0;
    if (align >= 0)
        p.VerticalAlignment = uint8_t(align);
    p.Text = w->edtVecText->toPlainText().toStdU16String();
}

// Reads the window, writes the values and the turn, then reads the tool back so that the fields
// show what it now holds. Modified is cleared before flag 40 is requested, so that
// UpdateTextWindow finds it 0 and disables Apply.
void TDDrawingTools::ApplyTextPanel() {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (!drawing)
        return;
    int32_t angle = 0;
    ReadTextPanel(angle);
    // One Apply is one action, however many of the text's values it changes.
    TDPtlVectorEditor& editor = *drawing->GetEditor();
    // The values are written before the turn. A typed 45.9 arrives as 45900, the division drops
    // the fraction, and the selection is turned by -45, the sign being opposite to that of the
    // typed angle.
    editor.Edit([&](TDVecDocument&) {
        WriteTextToolValues();
        // The angle typed turns the selection in whole degrees.
        if (angle != 0)
            editor.RotateSelection(-(angle / 1000));
        return true;
    });
    ReadTextToolValues();
    // ReadTextToolValues has filled panel_ from the tool; the typed angle is set over it so that
    // the box keeps what the user entered.
    panel_.Angle = angle;
    panel_.Valid[kPanelAngle] = 1;
    FillTextPanel();
    panel_.Modified = 0;
    host_.RequestUiUpdate(40);
    host_.RequestUiUpdate(4);
}

void TDDrawingTools::WriteTextToolValues() {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (drawing)
        drawing->GetEditor()->ChangeOperationVariables(
            [this](TDVOPExternalVariables& variables) { WriteTextToolValues(variables); });
}

// Tells the two kinds of text tool apart by the type of their variables: a tool for new text takes
// the attributes as they are, while the edit tool also gets a flag for each attribute that is to
// change. Variables of another type are left alone. Apply comes last, once attributes and text are
// in.
void TDDrawingTools::WriteTextToolValues(TDVOPExternalVariables& variables) {
    TDFontManager& fonts = *TDFontManager::GetInstance();
    TDVecTextAttributes attributes;
    PanelToTextAttributes(panel_, fonts, attributes);
    if (auto* text = dynamic_cast<TDVOCTextOptionsExtVar*>(&variables)) {
        text->SetAttributes(attributes);
        text->SetText(panel_.Text.c_str());
        text->Apply();
    } else if (auto* edit = dynamic_cast<TDVOMVecTextExtVar*>(&variables)) {
        const TDTextPanelState& p = panel_;
        uint8_t flags[kApplyFlagCount];
        edit->GetApplyFlags(flags);
        // Both scales need height and width: with a valid height but no valid width neither is
        // applied.
        const uint8_t size = p.IsValid(kPanelHeight) && p.IsValid(kPanelWidth);
        flags[kApplyScaleX] = flags[kApplyScaleY] = size;
        flags[kApplyAngle] = p.Valid[kPanelAngle];
        flags[kApplyIncline] = p.Valid[kPanelIncline];
        flags[kApplyLineSpacing] = p.Valid[kPanelLineSpacing];
        flags[kApplyCharSpacing] = p.Valid[kPanelCharSpacing];
        flags[kApplyVertical] = p.Valid[kPanelVertical];
        flags[kApplyUnderline] = p.Valid[kPanelUnderline];
        flags[kApplyJustification] = p.Valid[kPanelJustification];
        flags[kApplyVerticalAlignment] = p.Valid[kPanelVerticalAlignment];
        flags[kApplyResolution] = p.Valid[kPanelResolution];
        flags[kApplyFont] = p.Valid[kPanelFont];
        edit->SetApplyFlags(flags);
        KeepUnsetAttributes(flags, *edit, attributes);
        edit->SetAttributes(attributes);
        edit->SetText(p.Text.c_str());
        edit->Apply();
    }
}

// The reverse of WriteTextToolValues. dynamic_cast turns a null pointer into null, so without a
// drawing or variables both branches are skipped and panel_ stays as it was.
void TDDrawingTools::ReadTextToolValues() {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    const TDVOPExternalVariables* variables =
        drawing ? drawing->GetEditor()->GetOperationVariables() : nullptr;
    TDFontManager& fonts = *TDFontManager::GetInstance();
    TDVecTextAttributes attributes;
    if (auto* text = dynamic_cast<const TDVOCTextOptionsExtVar*>(variables)) {
        text->GetAttributes(attributes);
        TextAttributesToPanel(attributes, fonts, panel_);
        panel_.FrameText = 0;
        if (auto* placed = dynamic_cast<const TDVOCVecTextExtVar*>(variables))
            panel_.Text = placed->GetText() ? placed->GetText() : u"";
    } else if (auto* edit = dynamic_cast<const TDVOMVecTextExtVar*>(variables)) {
        edit->GetAttributes(attributes);
        TextAttributesToPanel(attributes, fonts, panel_);
        panel_.Text = edit->GetText() ? edit->GetText() : u"";
        panel_.FrameText = edit->GetObjectType() == kVecFrameText;
        uint8_t* v = panel_.Valid;
        // Height and width share one answer: if either scale flag is clear, both fields go blank.
        v[kPanelHeight] = v[kPanelWidth] =
            edit->GetApplyFlag(kApplyScaleX) && edit->GetApplyFlag(kApplyScaleY);
        v[kPanelAngle] = edit->GetApplyFlag(kApplyAngle);
        v[kPanelIncline] = edit->GetApplyFlag(kApplyIncline);
        v[kPanelLineSpacing] = edit->GetApplyFlag(kApplyLineSpacing);
        v[kPanelCharSpacing] = edit->GetApplyFlag(kApplyCharSpacing);
        v[kPanelVertical] = edit->GetApplyFlag(kApplyVertical);
        v[kPanelUnderline] = edit->GetApplyFlag(kApplyUnderline);
        v[kPanelJustification] = edit->GetApplyFlag(kApplyJustification);
        v[kPanelVerticalAlignment] = edit->GetApplyFlag(kApplyVerticalAlignment);
        v[kPanelResolution] = edit->GetApplyFlag(kApplyResolution);
        v[kPanelFont] = edit->GetApplyFlag(kApplyFont);
        // With two texts selected this is 0, and FillTextPanel then shows its notice in a
        // read-only field instead of the text.
        v[kPanelSingleObject] = drawing->GetEditor()->GetSelectedCount() == 1;
    }
}

// Replaces what was typed and not applied by the tool's values, and disables Apply until the next
// change.
void TDDrawingTools::TakeEditedTextValues() {
    ReadTextToolValues();
    FillTextPanel();
    panel_.Modified = 0;
    host_.RequestUiUpdate(40);
}

void TDDrawingTools::WriteToolOptions(const std::function<void(TDVOPExternalVariables&)>& write) {
    if (TfrmVecEdit* drawing = host_.ActiveDrawing())
        drawing->GetEditor()->ChangeOperationVariables(write);
}

void TDDrawingTools::WriteCurveOptions(int16_t tool) {
    WriteToolOptions(
        [this, tool](TDVOPExternalVariables& options) { WriteCurveOptions(tool, options); });
}

// The tool id picks the fields that count and the cast confirms that the variables belong to that
// tool; if either does not fit, nothing is written. The polycurve branch sends no order, and only
// the change tool takes the copy option. A field that is no integer goes out as 0.
void TDDrawingTools::WriteCurveOptions(int16_t tool, TDVOPExternalVariables& options) {
    TDVOPExternalVariables* variables = &options;
    const TDCurveWindow* w = tlwCurve;
    const bool controls = w->chkCurveShowControls->isChecked();
    const bool polygon = w->chkCurveShowPolygon->isChecked();
    if (tool == kToolBSplineControlPoint) {
        if (auto* spline = dynamic_cast<TDVOCBSPLineControlPtExtVar*>(variables)) {
            spline->SetOrder(FieldInteger(w->edtCurveOrder));
            spline->SetResolution(FieldInteger(w->edtCurveRes));
            spline->SetShowControls(controls);
            spline->SetShowPolygon(polygon);
            spline->Apply();
        }
    } else if (tool == kToolPolyCurve) {
        if (auto* curve = dynamic_cast<TDVOCPolyCurveExtVar*>(variables)) {
            curve->SetResolution(FieldInteger(w->edtCurveRes));
            curve->SetShowControls(controls);
            curve->SetShowPolygon(polygon);
            curve->Apply();
        }
    } else if (tool == kToolModifyCurveAttribute) {
        if (auto* change = dynamic_cast<TDVOMModifyCurveAttributeExtVar*>(variables)) {
            change->SetOrder(FieldInteger(w->edtCurveOrder));
            change->SetResolution(FieldInteger(w->edtCurveRes));
            change->SetShowControls(controls);
            change->SetShowPolygon(polygon);
            change->SetCopy(w->chkCurveCopy->isChecked());
            change->Apply();
        }
    }
}

void TDDrawingTools::WriteRoundRectOptions(bool applied) {
    WriteToolOptions([this, applied](TDVOPExternalVariables& variables) {
        auto* options = dynamic_cast<TDVOCRoundRectNotRotExtVar*>(&variables);
        if (!options)
            return;
        // The mark is raised here but never cleared: a call without applied leaves it alone. While
        // it is set, OnDrawingToolChanged no longer writes the window's values by itself.
        if (applied)
            options->SetApplied(true);
        const TDRoundRectWindow* w = tlwRoundRect;
        options->SetRadius(FieldInteger(w->edtRoundRectRadius));
        options->SetResolution(FieldInteger(w->edtRoundRectRes));
        options->SetShowControls(w->chkRoundRectShowControls->isChecked());
        options->SetShowPolygon(w->chkRoundRectShowPolygon->isChecked());
        options->Apply();
    });
}

void TDDrawingTools::WriteRotateOptions() {
    WriteToolOptions([this](TDVOPExternalVariables& variables) {
        auto* options = dynamic_cast<TDVOMRotateObjectActPtExtVar*>(&variables);
        if (!options)
            return;
        const TDRotateWindow* w = tlwRotate;
        // 30.5 is read as 30500 and set as -30.5, with the sign turned as in ApplyTextPanel. A
        // blank field leaves the angle at 0.
        int32_t angle = 0;
        ParseThousandths(w->edtRotateActiveAngle->text(), angle, 3);
        options->SetAngle(-angle / 1000.0);
        options->SetCopy(w->chkRotateCopy->isChecked());
        options->SetSelectResult(w->chkRotateSelect->isChecked());
        options->Apply();
    });
}

void TDDrawingTools::ApplyCurvePanel() {
    // Needs no tool test of its own, unlike ApplyRotatePanel, because WriteCurveOptions writes
    // nothing for other tools.
    WriteCurveOptions(CurrentTool());
    host_.RequestUiUpdate(36);
}

void TDDrawingTools::ApplyRotatePanel() {
    if (CurrentTool() != kToolRotateObjectActivePoint)
        return;
    WriteRotateOptions();
    host_.RequestUiUpdate(39);
}

void TDDrawingTools::ApplyRoundRectPanel() {
    WriteRoundRectOptions(true);
}

// Tools that create something get their values from the windows, while the tools for changing
// curves and texts have theirs shown in the windows. Reports from a drawing that is not active are
// dropped, since the tool windows serve the active drawing alone.
void TDDrawingTools::OnDrawingToolChanged(TfrmVecEdit* window) {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    if (!drawing || drawing != window)
        return;
    const TDVOPExternalVariables* variables = drawing->GetEditor()->GetOperationVariables();
    const int16_t tool = drawing->GetEditor()->GetOperation();
    switch (tool) {
    case kToolLine:
        host_.RequestUiUpdate(37);
        break;
    case kToolBSplineControlPoint:
    case kToolPolyCurve:
        WriteCurveOptions(tool);
        break;
    case kToolVecText:
    case kToolVecFrameTextEmpty:
        WriteTextToolValues();
        panel_.Modified = 0;
        host_.RequestUiUpdate(40);
        break;
    case kToolRoundRectangleNotRotated:
        if (auto* options = dynamic_cast<const TDVOCRoundRectNotRotExtVar*>(variables)) {
            tlwRoundRect->lblRoundRectWidth->setText(Fixed(options->GetWidth()));
            tlwRoundRect->lblRoundRectHeight->setText(Fixed(options->GetHeight()));
            if (!options->GetApplied())
                WriteRoundRectOptions();
            tlwRoundRect->setProperty("Tag", 1);
        }
        break;
    case kToolModifyCurveAttribute:
        host_.RequestUiUpdate(36);
        break;
    case kToolRotateObjectActivePoint:
        if (auto* options = dynamic_cast<const TDVOMRotateObjectActPtExtVar*>(variables)) {
            tlwRotate->lblRotatePivotX->setText(Fixed(options->GetActivePoint().X));
            tlwRotate->lblRotatePivotY->setText(Fixed(options->GetActivePoint().Y));
            if (!options->GetApplied())
                WriteRotateOptions();
            host_.RequestUiUpdate(39);
        }
        break;
    case kToolSelectMoveNodeObject:
    case kToolSelectMoveObjectScaleFrame:
        if (auto* selection = dynamic_cast<const TDVOMSelectMoveExtVar*>(variables)) {
            RECT rect{0, 0, 0, 0};
            // Only a single object has a rectangle to report; with none or several the host gets
            // all zeros.
            if (selection->GetSelectedCount() == 1) {
                const TDMatQuad& q = selection->GetFrame();
                const double left = std::min({q.P1.X, q.P2.X, q.P3.X, q.P4.X});
                const double top = std::min({q.P1.Y, q.P2.Y, q.P3.Y, q.P4.Y});
                const double right = std::max({q.P1.X, q.P2.X, q.P3.X, q.P4.X});
                const double bottom = std::max({q.P1.Y, q.P2.Y, q.P3.Y, q.P4.Y});
                rect.left = LONG(left);
                rect.top = LONG(top);
                // The size is cut to whole units separately from the position: left 10.6 and right
                // 20.4 give left 10 and right 10 + 9 = 19, so the width does not vary with where
                // the object lies.
                rect.right = rect.left + LONG(right - left);
                rect.bottom = rect.top + LONG(bottom - top);
            }
            host_.ShowObjectRectangle(rect);
        }
        break;
    case kToolModifyVecText:
        ReadTextToolValues();
        FillTextPanel();
        host_.RequestUiUpdate(40);
        break;
    case kToolZoomInOut:
        WriteToolOptions([](TDVOPExternalVariables& options) {
            // Button 1 asks for the step in one direction and button 3 for the opposite one, with
            // 1.5 passed as 1500 and the answer divided by 1000 again. Rounding keeps a product
            // such as 1499.999 from being cut to 1499. For variables of another type button is 0,
            // so the null zoom is not used.
            auto* zoom = dynamic_cast<TDVOPZoomInOutExtVar*>(&options);
            const uint8_t button = zoom ? zoom->GetButton() : 0;
            if (button == 1 || button == 3)
                zoom->SetZoom(GetZoomStep(int32_t(std::lround(zoom->GetOldZoom() * 1000.0)),
                                          button == 1 ? 1 : -1) /
                              1000.0);
        });
        break;
    default:
        break;
    }
}

void TDDrawingTools::ShowToolWindow(QWidget* window, bool show) {
    host_.ShowToolWindow(window, show);
}

// Brings the part behind one flag up to date. False tells the caller that the flag is not handled
// here, which holds for some that this class requests itself, such as 4, 31 and 46.
bool TDDrawingTools::UpdateUi(int flag) {
    switch (flag) {
    case 36:
        UpdateCurveWindow();
        return true;
    case 37:
        UpdateLineInfoWindow();
        return true;
    case 38: {
        const bool shown = CurrentTool() == kToolRoundRectangleNotRotated;
        if (shown)
            tlwRoundRect->SetExpanded(tlwRoundRect->cmdRoundRectInfo->isChecked());
        ShowToolWindow(tlwRoundRect, shown);
        return true;
    }
    case 39: {
        const bool shown = CurrentTool() == kToolRotateObjectActivePoint;
        if (shown)
            tlwRotate->SetExpanded(tlwRotate->cmdRotateInfo->isChecked());
        ShowToolWindow(tlwRotate, shown);
        return true;
    }
    case 40:
        UpdateTextWindow();
        return true;
    case 41:
        UpdateColorBox();
        return true;
    default:
        return false;
    }
}

void TDDrawingTools::UpdateCurveWindow() {
    const int16_t tool = CurrentTool();
    const bool shown = tool == kToolBSplineControlPoint || tool == kToolPolyCurve ||
                       tool == kToolModifyCurveAttribute;
    // For the change tool the fields show the curve's own values, and the object's type picks the
    // form. For the two creation tools the fields are the source, so they are not filled here.
    if (tool == kToolModifyCurveAttribute) {
        if (auto* change = dynamic_cast<const TDVOMModifyCurveAttributeExtVar*>(
                host_.ActiveDrawing()->GetEditor()->GetOperationVariables())) {
            filling_ = true;
            tlwCurve->edtCurveOrder->setText(QString::number(change->GetOrder()));
            tlwCurve->edtCurveRes->setText(QString::number(change->GetResolution()));
            SetChecked(tlwCurve->chkCurveShowPolygon, change->GetShowPolygon());
            SetChecked(tlwCurve->chkCurveShowControls, change->GetShowControls());
            filling_ = false;
            if (change->GetObjectType() == kVecBSpline)
                tlwCurve->ShowForm(kCurveChangeBSpline);
            else if (change->GetObjectType() == kVecPolycurve)
                tlwCurve->ShowForm(kCurveChangePolyCurve);
        }
    }
    if (shown)
        tlwCurve->ShowForm(tlwCurve->GetForm());
    ShowToolWindow(tlwCurve, shown);
}

void TDDrawingTools::UpdateLineInfoWindow() {
    const bool shown = CurrentTool() == kToolLine && host_.IsDevelopmentMode();
    if (shown) {
        if (auto* line = dynamic_cast<const TDVocLineExtVar*>(
                host_.ActiveDrawing()->GetEditor()->GetOperationVariables())) {
            const TDMatLine l = line->GetLine();
            tlwLineInfo->lblLineInfoX->setText(Fixed(l.P1.X));
            tlwLineInfo->lblLineInfoY->setText(Fixed(l.P1.Y));
            // The length is rounded to whole micrometres. The angle changes its sign and goes to
            // thousandths: -30.25 becomes 30250.
            tlwLineInfo->edtLineInfoLen->setText(Length(int32_t(std::lround(l.GetLength()))));
            tlwLineInfo->edtLineInfoAngle->setText(
                Thousandths(int32_t(std::lround(-l.GetAngle() * 1000.0)), 1));
        }
    }
    ShowToolWindow(tlwLineInfo, shown);
}

void TDDrawingTools::UpdateTextWindow() {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    const int16_t tool = CurrentTool();
    const bool shown = tool == kToolVecText || tool == kToolModifyVecText;
    if (shown) {
        TDVecTextWindow* w = tlwVecText;
        const bool frameSelected =
            drawing->GetEditor()->GetSelectedCount() == 1 &&
            drawing->GetEditor()->IsSelectedObjectOfType(TDVecFrameText::kClassTag);
        // Apply needs a change and some text, except that a single selected frame text may also be
        // left empty.
        w->cmdVecTextApply->setEnabled(panel_.Modified &&
                                       (!w->edtVecText->toPlainText().isEmpty() || frameSelected));
        w->SetExpanded(w->cmdVecTextConfig->isChecked());
        w->UpdateLanguage(tool == kToolModifyVecText, UnitName());
    }
    // Taken before the window is shown, so that the text field gets the focus only when the window
    // appears. Flag 40 is also served while the user types, and focusing at each update would pull
    // the cursor out of the other fields.
    const bool wasHidden = !tlwVecText->isVisible();
    ShowToolWindow(tlwVecText, shown);
    if (shown && wasHidden)
        tlwVecText->edtVecText->setFocus();
}

void TDDrawingTools::UpdateColorBox() {
    TfrmVecEdit* drawing = host_.ActiveDrawing();
    // A colour can be chosen only while the selection tool runs in a drawing that is not
    // read-only. Without a drawing the box is also emptied; with one it keeps its last entry while
    // disabled.
    const bool enabled =
        drawing && !drawing->GetEditor()->IsReadOnly() && CurrentTool() == selectedTool_;
    cmbColor->setEnabled(enabled);
    if (!drawing) {
        cmbColor->setCurrentIndex(-1);
        return;
    }
    if (!enabled)
        return;
    const int32_t color = drawing->GetEditor()->GetSelectedCount() >= 1
                              ? drawing->GetEditor()->GetSelectionColor()
                              : drawing->GetEditor()->GetDefaultColor();
    // A colour that is not in the table gives -1, and the box shows no entry.
    cmbColor->setCurrentIndex(DrawingColorEntry(color));
}

void TDDrawingTools::UpdateLanguage() {
    tlwVecText->UpdateLanguage(CurrentTool() == kToolModifyVecText, UnitName());
    tlwCurve->UpdateLanguage();
    tlwRotate->UpdateLanguage();
    tlwRoundRect->UpdateLanguage();
    tlwLineInfo->UpdateLanguage();
    // Comes after the windows so that the notice for several objects is written again in the new
    // language.
    FillTextPanel();
}
