#include "output/ui/dialog_fields.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"
#include "platform/system_beep.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <string>

namespace output_ui {

QString LengthText(const UnitContext& units, int32_t micrometres) {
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

void RunEvents() {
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
