/*
 * Turns lengths into text and back, builds control groups that output dialogs have in common, and
 * edits the offsets of measuring points. Lengths are whole micrometres and become text only on
 * their way into a field; CheckLengthField parses the text back and redisplays it, so an accepted
 * entry ends up in the same form as a value set by code. Nothing is remembered between calls: the
 * units, the point and the stop flag come from the caller each time.
 */
#include "output/ui/dialog_fields.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"
#include "platform/input/system_beep.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <string>

namespace output_ui {

QString LengthText(const UnitContext& units, int32_t micrometres) {
    // The buffer starts zeroed and its size is passed in characters, not bytes, so fromUtf16,
    // which reads up to a terminating zero, finds an end even if nothing is written.
    char16_t text[64] = {};
    FormatLengthW(&units, micrometres, text, std::size(text));
    return QString::fromUtf16(text);
}

QString UnitName(const UnitContext& units) {
    char16_t name[16] = {};
    GetLengthUnitNameW(&units, name, std::size(name));
    return QString::fromUtf16(name);
}

QString StepText(const UnitContext& units, int32_t micrometres) {
    return QStringLiteral("%1  %2").arg(LengthText(units, micrometres), UnitName(units));
}

void ShowLengthField(QLineEdit* field, const UnitContext& units, int32_t micrometres) {
    field->setText(LengthText(units, micrometres));
    // A default palette drops the colour set by MarkFieldChanged and lets the field inherit its
    // colours again, instead of fixing a text colour here.
    field->setPalette(QPalette());
}

void MarkFieldChanged(QLineEdit* field) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    field->setPalette(palette);
}

bool CheckLengthField(QWidget* dialog, const UnitContext& units, QLineEdit* field, int32_t minimum,
                      int32_t maximum, int32_t* value) {
    const std::u16string text = field->text().trimmed().toStdU16String();
    int32_t parsed = 0;
    // The caller's value is written only after the parse and both limits pass, so a refused entry
    // leaves the old value standing. Both limits are inclusive: with -5000 and 5000, an entry that
    // parses to 5000 is stored and 5001 is refused.
    if (ParseLengthW(&units, text.c_str(), &parsed) && parsed >= minimum && parsed <= maximum) {
        *value = parsed;
        ShowLengthField(field, units, parsed);
        return true;
    }
    platform::MessageBeep(0);
    ShowUiMessageOwner(dialog, "IDS_DlgNumFeldWertFalsch", MB_OK | MB_ICONERROR);
    field->setFocus();
    return false;
}

void SetCaptions(std::initializer_list<Caption> captions) {
    for (const Caption& caption : captions) {
        const QString text = GetUiTextQ(caption.key);
        // The three classes are separate branches below QWidget, so the order of the casts does
        // not matter. Push buttons and check boxes both end in the QAbstractButton branch; a
        // control of another class keeps its text.
        if (auto* label = qobject_cast<QLabel*>(caption.control))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(caption.control))
            group->setTitle(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(caption.control))
            button->setText(text);
    }
}

QPushButton* ArrowButton(QWidget* parent, QStyle::StandardPixmap arrow, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(arrow));
    return button;
}

void LayOutDialogFrame(QWidget* dialog, std::initializer_list<QWidget*> body,
                       std::initializer_list<QPushButton*> buttons, QWidget* messages) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    auto* form = new QGridLayout(dialog);
    int row = 0;
    for (QWidget* widget : body)
        form->addWidget(widget, row++, 0);
    // By now row is the number of body widgets, which makes it both the span of the button column
    // and the index of the message row: with one body widget the buttons span row 0 and the
    // messages take row 1.
    form->addLayout(column, 0, 1, row, 1);
    form->addWidget(messages, row, 0, 1, 2);
}

void MakePointControls(QGroupBox* group, QGridLayout* grid, int firstRow, PointControls& c) {
    c.lblPos = Named(new QLabel(group), "lblPos");
    c.lblDiff = Named(new QLabel(group), "lblDiff");
    c.edtXPos = Named(new QLineEdit(group), "edtXPos");
    c.edtYPos = Named(new QLineEdit(group), "edtYPos");
    c.edtXPos->setReadOnly(true);
    c.edtYPos->setReadOnly(true);
    c.edtXDiff = Named(new QLineEdit(group), "edtXDiff");
    c.edtYDiff = Named(new QLineEdit(group), "edtYDiff");
    c.lblXPosU = Named(new QLabel(group), "lblXPosU");
    c.lblYPosU = Named(new QLabel(group), "lblYPosU");
    c.lblXDiffU = Named(new QLabel(group), "lblXDiffU");
    c.lblYDiffU = Named(new QLabel(group), "lblYDiffU");
    c.cmdXPlus = ArrowButton(group, QStyle::SP_ArrowRight, "cmdXPlus");
    c.cmdXMinus = ArrowButton(group, QStyle::SP_ArrowLeft, "cmdXMinus");
    c.cmdYPlus = ArrowButton(group, QStyle::SP_ArrowUp, "cmdYPlus");
    c.cmdYMinus = ArrowButton(group, QStyle::SP_ArrowDown, "cmdYMinus");
    c.cmdPenUp = ArrowButton(group, QStyle::SP_ArrowUp, "cmdPenUp");
    c.cmdPenDown = ArrowButton(group, QStyle::SP_ArrowDown, "cmdPenDown");
    const struct {
        QLabel* label;
        QLineEdit *x, *y;
        QLabel *xUnit, *yUnit;
    } rows[] = {{c.lblPos, c.edtXPos, c.edtYPos, c.lblXPosU, c.lblYPosU},
                {c.lblDiff, c.edtXDiff, c.edtYDiff, c.lblXDiffU, c.lblYDiffU}};
    int row = firstRow;
    for (const auto& r : rows) {
        grid->addWidget(r.label, row, 0);
        grid->addWidget(r.x, row, 1);
        grid->addWidget(r.xUnit, row, 2);
        grid->addWidget(r.y, row, 3);
        grid->addWidget(r.yUnit, row, 4);
        ++row;
    }
    auto* jog = new QHBoxLayout;
    for (QPushButton* button :
         {c.cmdXMinus, c.cmdXPlus, c.cmdYPlus, c.cmdYMinus, c.cmdPenUp, c.cmdPenDown})
        jog->addWidget(button);
    // The loop has left row two below firstRow, so with firstRow 1 the point rows are 1 and 2 and
    // the buttons go into row 3.
    grid->addLayout(jog, row, 0, 1, 5);
    // textEdited is emitted for the user's typing but not for setText, so ShowLengthField does not
    // turn its own text blue. The field is also the context object, which ends the connection
    // together with the field the lambda captured.
    for (QLineEdit* field : {c.edtXDiff, c.edtYDiff})
        QObject::connect(field, &QLineEdit::textEdited, field,
                         [field] { MarkFieldChanged(field); });
}

void ShowPoint(const PointControls& c, const UnitContext& units, const TDMeasure* point) {
    if (!point)
        return;
    ShowLengthField(c.edtXDiff, units, point->OffsetX);
    ShowLengthField(c.edtYDiff, units, point->OffsetY);
    ShowLengthField(c.edtXPos, units, point->NominalX);
    ShowLengthField(c.edtYPos, units, point->NominalY);
}

bool ReadPointOffsets(QWidget* dialog, const PointControls& c, const UnitContext& units,
                      TDMeasure* point, int32_t limit) {
    // The && stops after a refused X, so one bad entry gives one message; when Y is refused, X has
    // already been stored.
    return !point || (CheckLengthField(dialog, units, c.edtXDiff, -limit, limit, &point->OffsetX) &&
                      CheckLengthField(dialog, units, c.edtYDiff, -limit, limit, &point->OffsetY));
}

void JogOffsets(const PointControls& c, const QPushButton* button, int32_t step, TDMeasure& point) {
    if (button == c.cmdXPlus)
        point.OffsetX += step;
    else if (button == c.cmdXMinus)
        point.OffsetX -= step;
    else if (button == c.cmdYPlus)
        point.OffsetY -= step;
    else if (button == c.cmdYMinus)
        point.OffsetY += step;
}

void SetOffsetsForAll(TDArray<TDMeasure>& points, int32_t offsetX, int32_t offsetY) {
    for (int i = 0; i < points.GetCount(); ++i) {
        TDMeasure* point = points.GetItem(i);
        point->OffsetX = offsetX;
        point->OffsetY = offsetY;
        point->Measured = true;
    }
}

bool StepPointIndex(int& index, int direction, int count, QPushButton* prev, QPushButton* next) {
    // The target is tested before the index is written, so a refused step changes neither index
    // nor buttons. With three points and index 1, a step of 1 gives index 2: previous is enabled,
    // and next is disabled because 2 + 1 is not below 3.
    const int target = index + direction;
    if (target < 0 || target >= count)
        return false;
    index = target;
    prev->setEnabled(index > 0);
    next->setEnabled(index + 1 < count);
    return true;
}

void EnableForWork(const std::vector<QWidget*>& controls, QPushButton* stop, bool working) {
    for (QWidget* control : controls)
        control->setEnabled(!working);
    stop->setEnabled(working);
}

void RunEvents() {
    // Slots of waiting clicks run inside this call, so flags such as a stop request can change
    // here and have to be read after it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QGroupBox* MakeOptionsGroup(QWidget* page, OptionBoxes& boxes) {
    auto* group = Named(new QGroupBox(page), "grpOptions");
    boxes.border = Named(new QCheckBox(group), "chkBorder");
    boxes.content = Named(new QCheckBox(group), "chkContent");
    boxes.markedOnly = Named(new QCheckBox(group), "chkMarkedOnly");
    boxes.mirrorX = Named(new QCheckBox(group), "chkMirrorX");
    auto* layout = new QVBoxLayout(group);
    for (QCheckBox* box : {boxes.border, boxes.content, boxes.markedOnly, boxes.mirrorX})
        layout->addWidget(box);
    return group;
}

bool ShowBuildProgress(QLabel* panel, bool& stop, const EngraveProgress& progress) {
    // Events run before the flag is read, so a Stop click still in the queue counts at once.
    // Clearing the flag uses the request up and keeps it from ending the next action too.
    RunEvents();
    if (stop) {
        stop = false;
        return false;
    }
    panel->setText(
        GetUiTextFormatQ("IDS_ENGRAVE_Progress", int(progress.Index + 1), int(progress.Total)));
    return true;
}

} // namespace output_ui
