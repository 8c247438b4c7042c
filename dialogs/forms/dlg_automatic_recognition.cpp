/*
 * Turns two printer replies into proposed file names and the confirmed names into paths. SetData
 * keeps the caller's record, loads the table named in it and fills one list for the page size and
 * one for each fixture code, the last match becoming the text. cmdOKClick reads the texts of the
 * lists, whether proposed or typed, and writes the joined paths back into the same record, which
 * must therefore outlive the dialog's use.
 */
#include "dialogs/forms/dlg_automatic_recognition.h"

#include "foundation/tables/mlb2.h"
#include "platform/text/code_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kColumnKey = 1;
constexpr int kColumnFile = 2;

// A text of a fixed buffer, which need not be terminated.
std::string_view BoundedText(const char* buffer, size_t size) {
    return {buffer, strnlen(buffer, size)};
}

QString DeviceText(std::string_view text) {
    return QString::fromStdU16String(platform::AnsiToWide(text));
}

// Every row of the key, in table order, adds its file name to the list and becomes the text.
void FillWithKey(QComboBox* box, TMlb2& table, std::string_view key) {
    // Starts again at the first row on each call, so that one loaded table serves several keys.
    // Without a first row the list is left as it is.
    if (!table.First())
        return;
    do {
        const char* rowKey = table.GetField(kColumnKey);
        if (!rowKey || key != rowKey)
            continue;
        const char* file = table.GetField(kColumnFile);
        const QString name = DeviceText(file ? file : "");
        box->addItem(name);
        // Each match replaces the text, so the last one in the table wins; without a match the
        // text stays as it was.
        box->setCurrentText(name);
    } while (table.Next());
}

// The parts of a reply separated by runs of blanks.
std::vector<std::string> SplitAtBlanks(std::string_view reply) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < reply.size()) {
        const size_t start = reply.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        // The last part has no blank after it, and the minimum turns "not found" into the end of
        // the reply. "12  7 " gives "12" from 0 to 2 and "7" from 4 to 5; the search from 5 then
        // finds only blanks and ends the loop.
        const size_t end = std::min(reply.find(' ', start), reply.size());
        parts.emplace_back(reply.substr(start, end - start));
        pos = end;
    }
    return parts;
}

// "root/name" bounded to the buffer; an empty name leaves the root with its separator.
void JoinPath(char (&target)[kRecognitionPathSize], std::string_view root, const QString& name) {
    std::string path(root);
    path += '/';
    std::string file = platform::WideToUtf8(name.toStdU16String());
    file.resize(std::min(file.size(), size_t(kRecognitionPathSize - 1)));
    path += file;
    // At most 259 bytes are copied, which leaves the last of the 260 for the closing zero.
    const size_t count = std::min(path.size(), size_t(kRecognitionPathSize - 1));
    std::memcpy(target, path.data(), count);
    target[count] = '\0';
}

QComboBox* EditableList(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    // Return in the edit line adds no item to the list; the typed name is still the current text
    // that OK reads.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLabel* RightLabel(const QString& name, QWidget* buddy) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TdlgAutomaticRecognition::TdlgAutomaticRecognition(QWidget* owner)
    : TDModalForm(owner, "dlgAutomaticRecognition", -1) {
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    cboType = EditableList("cboType");
    lblType = RightLabel("lblType", cboType);
    lblMyType = new QLabel;
    lblMyType->setObjectName("lblMyType");
    grid->addWidget(lblType, 0, 0);
    grid->addWidget(cboType, 0, 1);
    grid->addWidget(lblMyType, 0, 2);
    for (int i = 0; i < kRecognitionPlaces; ++i) {
        // Object names count from 1 while the arrays count from 0. Row 0 belongs to the page size,
        // so place i sits in row i + 1.
        const QString n = QString::number(i + 1);
        cboPlace[i] = EditableList("cboPlace" + n);
        lblPlace[i] = RightLabel("lblPlace" + n, cboPlace[i]);
        grid->addWidget(lblPlace[i], i + 1, 0);
        grid->addWidget(cboPlace[i], i + 1, 1);
    }
    lblMyStancil = new QLabel;
    lblMyStancil->setObjectName("lblMyStancil");
    grid->addWidget(lblMyStancil, 1, 2);
    grid->setColumnStretch(1, 1);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_AUTOREC_Title");
    c.Text(lblType, "IDS_AUTOREC_lblType");
    c.Text(lblPlace[0], "IDS_AUTOREC_lblPlace1");
    c.Text(lblPlace[1], "IDS_AUTOREC_lblPlace2");
    c.Text(lblPlace[2], "IDS_AUTOREC_lblPlace3");
    c.Text(lblPlace[3], "IDS_AUTOREC_lblPlace4");
    UpdateLanguage();
}

void TdlgAutomaticRecognition::SetData(TDDlgAutoRecognitionData* data) {
    if (!data)
        return;
    data_ = data;
    // Both are views into the record's buffers and not copies.
    const std::string_view firmware = BoundedText(data->FirmwareReply, sizeof data->FirmwareReply);
    const std::string_view fixtures = BoundedText(data->FixtureReply, sizeof data->FixtureReply);
    lblMyType->setText(DeviceText(firmware));
    lblMyStancil->setText(DeviceText(fixtures));

    TMlb2 table;
    const std::string path(BoundedText(data->TablePath, sizeof data->TablePath));
    // A failed load goes on with a cleared table, so the form still opens and the names can be
    // typed.
    if (!table.LoadFromFile(path.c_str()))
        table.Clear();
    cboType->clear();
    // The page size the printer reports comes last, so that its template is the text.
    const bool a4 = firmware.find("A4") != std::string_view::npos;
    FillWithKey(cboType, table, a4 ? "A3" : "A4");
    FillWithKey(cboType, table, a4 ? "A4" : "A3");

    const std::vector<std::string> parts = SplitAtBlanks(fixtures);
    // The position of a code decides its place: "12 7" fills the first and second list. Codes
    // after the fourth are ignored, and places without a code get no proposal.
    for (size_t i = 0; i < parts.size() && i < cboPlace.size(); ++i)
        FillWithKey(cboPlace[i], table, parts[i]);
}

void TdlgAutomaticRecognition::cmdOKClick() {
    // Without a record there is nowhere to write, and the dialog just closes.
    if (data_) {
        const std::string_view root = BoundedText(data_->LibraryRoot, sizeof data_->LibraryRoot);
        JoinPath(data_->TemplatePath, root, cboType->currentText());
        for (int i = 0; i < kRecognitionPlaces; ++i)
            JoinPath(data_->StencilPaths[i], root, cboPlace[i]->currentText());
    }
    done(kModalOk);
}
