/*
 * Runs a print job on the user interface thread from inside its progress dialog, and edits a
 * quantity in a second, independent dialog. SetJob must come before the dialog is shown: showing
 * it queues RunJob, the chosen routine calls back into Progress, and the outcome goes into the
 * request just before the dialog closes. Both dialogs keep a pointer to the caller's record, which
 * must stay alive while they use it.
 */
#include "dialogs/forms/dlg_print_progress.h"

#include "foundation/program/language_table.h"
#include "foundation/text/number_text.h"
#include "marking/strips/strip.h"
#include "platform/files/last_error.h"
#include "platform/types/mul_div.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TdlgAbortPrint::TdlgAbortPrint(QWidget* owner) : TDModalForm(owner, "dlgAbortPrint", -1) {
    lblMsg = new QLabel;
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    Body()->addWidget(lblMsg);
    cmdOK->hide();
    // Drops the form's own handling of the button: a click may only raise the flag, because RunJob
    // can still be on the stack and closes the dialog itself.
    cmdCancel->disconnect(this);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Captions().WindowTitle(this, "IDS_ABORTPRINT_Title");
}

void TdlgAbortPrint::SetJob(PrintRequest* request) {
    if (!request)
        return;
    request_ = request;
    if (request_->printJob)
        request_->printJob->progress = [this](int item, int total, int done) {
            return Progress(item, total, done);
        };
}

void TdlgAbortPrint::reject() {
    if (started_)
        cancelled_ = true;
    else
        TDModalForm::reject();
}

void TdlgAbortPrint::showEvent(QShowEvent* event) {
    TDModalForm::showEvent(event);
    // started_ is never cleared, so one dialog object runs its job once, even if shown again.
    if (!started_) {
        started_ = true;
        cancelled_ = stopped_ = false;
        // Once the dialog is on the screen, so that it shows while the job prints.
        QTimer::singleShot(0, this, [this] { RunJob(); });
    }
}

bool TdlgAbortPrint::Progress(int item, int total, int done) {
    const int percent = done != 0 ? platform::MulDiv(done, 100, total) : 0;
    lblMsg->setText(GetUiTextCheckedQ("IDS_ABORTPRINT_ProgressMsg", item, percent));
    // Let the queue run, so that Cancel can be pressed.
    QApplication::processEvents();
    // Tested after the events have run, so a click handled in this call already stops the job.
    // stopped_ is set only when a routine is told to stop, and that is what the request reports.
    stopped_ = stopped_ || cancelled_;
    return !cancelled_;
}

void TdlgAbortPrint::RunJob() {
    if (request_ && request_->printJob && request_->routines) {
        PrintJobProgress& job = *request_->printJob;
        TDPrintRoutines& routines = *request_->routines;
        // An error left by earlier work would be reported as the job's and keep the strip loop
        // from starting.
        platform::SetLastError(0);
        if (request_->marking) {
            routines.PrintMarkingPages(job, *request_->marking);
        } else if (request_->drawing) {
            routines.PrintDrawing(job, *request_->drawing);
        } else if (request_->strip) {
            // With copies 1 and devModeCopies 3 the strip is printed up to three times; with both
            // 0, not at all.
            const int32_t copies = std::max(job.copies, job.devModeCopies);
            // A copy that failed ends the job: its error is the job's.
            for (int32_t copy = 0; copy < copies && !stopped_ && platform::GetLastError() == 0;
                 ++copy) {
                if (request_->strip->IsKind(kDocumentContinuousStrip))
                    routines.PrintContinuousStrip(job, *request_->strip);
                if (request_->strip->IsKind(kDocumentLabelStrip))
                    routines.PrintLabelStrip(job, *request_->strip);
            }
        }
        request_->errorCode = platform::GetLastError();
        request_->cancelled = stopped_;
    }
    done(cancelled_ ? kModalCancel : kModalOk);
}

TdlgPrintJobInfo::TdlgPrintJobInfo(QWidget* owner) : TDModalForm(owner, "dlgPrintJobInfo", 0) {
    auto* row = new QHBoxLayout;
    Body()->addLayout(row);
    edtQuant = new QLineEdit;
    edtQuant->setObjectName("edtQuant");
    lblQuantity = new QLabel;
    lblQuantity->setObjectName("lblQuantity");
    lblQuantity->setBuddy(edtQuant);
    row->addWidget(lblQuantity);
    row->addWidget(edtQuant);
    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_PJI_Title");
    c.Text(lblQuantity, "IDS_PJI_lblQuantity");
    connect(edtQuant, &QLineEdit::textChanged, this, [this] { edtQuantChange(); });
}

void TdlgPrintJobInfo::SetData(QuantityRequest* request) {
    if (!request)
        return;
    // Set before the text, because setText can run edtQuantChange, which writes into request_.
    request_ = request;
    edtQuant->setText(QString::number(request_->value));
    edtQuantChange();
}

// Writes every edit into the caller's record, even a value that OK refuses: with a maximum of 99,
// typing 100 stores 100 and disables OK. The value counts only after OK.
void TdlgPrintJobInfo::edtQuantChange() {
    if (!request_)
        return;
    int32_t value = 0;
    const std::u16string text = edtQuant->text().toStdU16String();
    if (text.empty() || !StrToIntW(text.c_str(), &value))
        value = -1;
    request_->value = value;
    cmdOK->setEnabled(value > 0 && value <= request_->maximum);
}
