/*
 * Lets the user choose an import filter and a file, and shows the progress of an import in a
 * second window. The first dialog opens with an empty list; a timer then enumerates the filter
 * modules, and AddFilter stores a clone of each entry in items_ next to its row in the list. The
 * selected row leads back to that entry for the option, for the file mask when browsing and for
 * the request filled on OK. The progress window is driven by calls to Progress, whose result tells
 * the caller whether to go on.
 */
#include "dialogs/forms/dlg_import.h"

#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/conventions/hour_glass.h"
#include "foundation/modules/import_filters.h"
#include "foundation/program/language_table.h"
#include "foundation/system/file_system.h"
#include "foundation/text/text_copy.h"
#include "foundation/ui/refused_modules_message.h"
#include "platform/mul_div.h"
#include "platform/program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace {

// A zero-terminated UTF-8 field of a fixed size: its text up to the terminator or the end.
QString FieldText(const char* field, size_t size) {
    return QString::fromUtf8(field, qsizetype(strnlen(field, size)));
}

// The text as UTF-8 of at most size - 1 bytes, cut before a character that does not fit whole,
// and zero-terminated.
void CopyUtf8(const QString& text, char* target, size_t size) {
    const QByteArray bytes = text.toUtf8();
    size_t length = std::min(size_t(bytes.size()), size - 1);
    // The byte at length is the first one dropped. While it is a continuation byte, the cut lies
    // inside a character and moves back to its lead byte. With a size of 4, "ab" and a two-byte
    // character make 4 bytes: length goes from 3 to 2 and "ab" is kept.
    if (length < size_t(bytes.size()))
        while (length > 0 && (uint8_t(bytes[qsizetype(length)]) & 0xC0) == 0x80)
            --length;
    std::memcpy(target, bytes.constData(), length);
    target[length] = '\0';
}

// The text cut to at most count characters, never inside a surrogate pair.
QString LeftCharacters(const QString& text, qsizetype count) {
    if (text.size() <= count)
        return text;
    // A low surrogate as the first character dropped means its other half would be kept alone, so
    // that half goes too: a pair at 30 and 31 cuts a text meant for 31 characters to 30.
    if (text.at(count).isLowSurrogate())
        --count;
    return text.left(count);
}

} // namespace

TdlgImport::TdlgImport(QWidget* owner) : TDModalForm(owner, "dlgImport", -1) {
    lstFilters = new QListWidget;
    lstFilters->setObjectName("lstFilters");
    Body()->addWidget(lstFilters);
    auto* row = new QHBoxLayout;
    Body()->addLayout(row);
    lblFileName = new QLabel;
    lblFileName->setObjectName("lblFileName");
    edtFileName = new QLineEdit;
    edtFileName->setObjectName("edtFileName");
    edtFileName->setEnabled(false);
    lblFileName->setBuddy(edtFileName);
    cmdBrowse = new QPushButton;
    cmdBrowse->setObjectName("cmdBrowse");
    // Otherwise Qt could make this the button that Enter presses.
    cmdBrowse->setAutoDefault(false);
    cmdBrowse->setEnabled(false);
    row->addWidget(lblFileName);
    row->addWidget(edtFileName, 1);
    row->addWidget(cmdBrowse);
    chkPrjText = new QCheckBox;
    chkPrjText->setObjectName("chkPrjText");
    chkPrjText->setEnabled(false);
    Body()->addWidget(chkPrjText);
    // Cancel stays disabled until tmrTimer has loaded the filters, OK until UpdateState finds a
    // filter and a file name.
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    resize(424, 201);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_IMPORT_Title");
    c.Text(cmdBrowse, "IDS_Browse");
    c.Text(lblFileName, "IDS_IMPORT_lblFileName");
    c.Text(chkPrjText, "IDS_IMPORT_chkPrjText");
    language_ = GetLanguageId();
    allFiles_ = LeftCharacters(GetUiTextQ("IDS_DOCNAME_ALL"), 31);

    connect(lstFilters, &QListWidget::currentRowChanged, this, [this] { UpdateState(); });
    connect(edtFileName, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });

    // The filters load once the dialog can be on the screen.
    tmr = new QTimer(this);
    tmr->setSingleShot(true);
    tmr->setInterval(100);
    connect(tmr, &QTimer::timeout, this, [this] { tmrTimer(); });
    tmr->start();
}

TdlgImport::~TdlgImport() {
    // The entries are the clones AddFilter made, owned by the dialog.
    for (Item& item : items_)
        ModuleEntryRef::Free(&item.entry);
}

void TdlgImport::SetData(ImportRequest* request) {
    if (!request)
        return;
    // The pointer is kept and written through on OK, so the request must outlive the dialog's run.
    request_ = request;
    // The name first: its change event clears the option while no filter is selected.
    edtFileName->setText(FieldText(request_->fileName, sizeof(request_->fileName)));
    chkPrjText->setChecked(request_->projectText);
}

// Called for a filter found during the enumeration, with the dialog as user data. It returns false
// once the list is full. A filter whose entry cannot be cloned is passed over with true and takes
// no slot.
bool TdlgImport::AddFilter(const ImportFilterInfo* info, ModuleEntryRef* entry, void* dialog) {
    auto* self = static_cast<TdlgImport*>(dialog);
    if (self->count_ >= kMaxFilters)
        return false;
    ModuleInterface* functions = ModuleEntryRef::GetInterface(entry);
    Item& item = self->items_[size_t(self->count_)];
    item.entry = ModuleEntryRef::Clone(entry);
    if (!item.entry)
        return true;
    item.kind = info->kind;
    item.recordVersion =
        functions && functions->GetRecordVersion ? functions->GetRecordVersion() : 0;
    // Counting only after a successful clone keeps items_ and the list rows in step, which
    // SelectedItem relies on; the list must therefore not be sorted.
    ++self->count_;
    // The high part of the version is the major number and the low byte the minor one, in two
    // digits: 0x0105 shows as 1.05.
    self->lstFilters->addItem(
        FieldText(info->name, sizeof(info->name)) +
        QString::asprintf(", (v %d.%02d)", info->version >> 8, info->version & 0xFF));
    // Lets the new row be painted while the enumeration goes on.
    QApplication::processEvents();
    return self->count_ < kMaxFilters;
}

void TdlgImport::tmrTimer() {
    tmr->stop();
    // AddFilter runs the event queue, so the dialog is disabled to keep clicks and keys from
    // acting on a half-filled list.
    setEnabled(false);
    {
        TDHourGlass hourGlass;
        ImportFilterRequest request{};
        // The import filters are the plug-ins the program ships in its library folder.
        StrCopyA(request.folder, platform::ProgramLibraryFolder().c_str(),
                 int(sizeof(request.folder)));
        request.callback = AddFilter;
        request.userData = this;
        request.language = language_;
        // A lambda without captures converts to a plain function pointer, so the dialog has to
        // come in as user data. The paths are gathered here and reported together after the
        // loading.
        request.refused = [](const char* path, void* dialog) {
            static_cast<TdlgImport*>(dialog)->refused_.emplace_back(path);
        };
        EnumImportFilters(&request);
    }
    // The hour glass has ended with its block, before the message can appear. Without a filter the
    // file name and Browse stay disabled, and only Cancel becomes usable.
    setEnabled(true);
    cmdBrowse->setEnabled(count_ > 0);
    edtFileName->setEnabled(count_ > 0);
    cmdCancel->setEnabled(true);
    ShowRefusedModulesMessage(refused_);
}

const TdlgImport::Item* TdlgImport::SelectedItem() const {
    const int row = lstFilters->currentRow();
    // No selection gives row -1 and so null, which the callers test for.
    return row >= 0 && row < count_ ? &items_[size_t(row)] : nullptr;
}

void TdlgImport::UpdateState() {
    const Item* item = SelectedItem();
    cmdOK->setEnabled(item && !edtFileName->text().trimmed().isEmpty());
    if (!item) {
        chkPrjText->setEnabled(true);
        chkPrjText->setChecked(false);
    } else {
        // Bit 0 of the record version tells whether the filter offers the project text option: 3
        // enables the box, 2 does not, nor does the 0 stored for a module without
        // GetRecordVersion.
        chkPrjText->setEnabled((item->recordVersion & 1) != 0);
    }
}

// Builds a filter text of name and mask pairs separated by bars, such as "Name (*.abc)|*.abc|",
// followed by the entry for all files. If the module cannot be opened or gives no information, the
// entry for all files stands alone.
void TdlgImport::cmdBrowseClick() {
    QString filter;
    if (const Item* item = SelectedItem()) {
        if (ModuleEntryRef::Open(item->entry, nullptr)) {
            ModuleInterface* functions = ModuleEntryRef::GetInterface(item->entry);
            if (functions && functions->GetInfo) {
                ImportHostData host{language_, nullptr, nullptr, nullptr, nullptr, nullptr};
                ImportFilterInfo info{};
                if (functions->GetInfo(&host, &info)) {
                    const QString mask = FieldText(info.fileMask, sizeof(info.fileMask));
                    filter = FieldText(info.name, sizeof(info.name)) + " (" + mask + ")|" + mask;
                }
                // Finish follows GetInfo even when that failed, and comes before the entry is
                // closed.
                if (functions->Finish)
                    functions->Finish();
            }
            ModuleEntryRef::Close(item->entry);
        }
    }
    if (!filter.isEmpty())
        filter += '|';
    filter += allFiles_ + " (*.*)|*.*";

    FileDialogRequest dialog;
    dialog.kind = FileDialogKind::Open;
    dialog.owner = this;
    dialog.filters = ConvertFileFilter(filter.toStdU16String());
    const QString current = edtFileName->text();
    // The dialog starts in the folder of the current name: "/a/b.x" gives "/a". A name without a
    // slash gives -1, raised to 0, and so an empty folder.
    dialog.folder = current.left(std::max<qsizetype>(current.lastIndexOf('/'), 0));
    if (std::optional<QString> chosen = RunFileDialog(dialog))
        edtFileName->setText(*chosen);
}

void TdlgImport::cmdOKClick() {
    const Item* item = SelectedItem();
    if (request_ && item) {
        CopyUtf8(edtFileName->text(), request_->fileName, sizeof(request_->fileName));
        // The request gets a clone of its own, because the dialog's entry is freed with the
        // dialog; this one is not freed here.
        request_->entry = ModuleEntryRef::Clone(item->entry);
        request_->projectText = chkPrjText->isChecked();
    }
    done(kModalOk);
}

TdlgImportProgress::TdlgImportProgress(QWidget* owner)
    : TDModalForm(owner, "dlgImportProgress", -1) {
    lblProgress = new QLabel;
    lblProgress->setObjectName("lblProgress");
    Body()->addWidget(lblProgress);
    proImport = new QProgressBar;
    proImport->setObjectName("proImport");
    proImport->setRange(0, 1000);
    Body()->addWidget(proImport);
    cmdOK->hide();
    // Drops the form's own handling of Cancel, so that a click only asks for the stop and does not
    // end the window.
    cmdCancel->disconnect(this);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    resize(334, 106);
    Captions().WindowTitle(this, "IDS_MAIN_mnuFileImport");
}

// Returns 1 to go on, and 0 after a cancel or without a record or window. A negative current
// position hides the window, any other shows it.
int32_t TdlgImportProgress::Progress(const ImportProgress* progress, void* window) {
    auto* self = static_cast<TdlgImportProgress*>(window);
    if (!progress || !self)
        return 0;
    if (progress->current >= 0 && self->isHidden())
        self->show();
    else if (progress->current < 0 && self->isVisible())
        self->hide();
    self->proImport->setRange(0, 1000);
    // The bar counts in thousandths: 50 of 200 gives 250.
    self->proImport->setValue(platform::MulDiv(progress->current, 1000, progress->total));
    self->lblProgress->setText(QString::number(progress->recordCount));
    // Let the queue run, so that Cancel can be pressed.
    QApplication::processEvents();
    return self->cancelled_ ? 0 : 1;
}

// Escape arrives here in Qt and counts as a press of Cancel; the window stays open.
void TdlgImportProgress::reject() {
    cmdCancelClick();
}

void TdlgImportProgress::cmdCancelClick() {
    // Progress reads the flag after running the event queue, so a click handled there already
    // counts for the same call.
    cancelled_ = true;
    cmdCancel->setEnabled(false);
}
