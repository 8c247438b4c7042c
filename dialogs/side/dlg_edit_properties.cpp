#include "dialogs/side/dlg_edit_properties.h"

#include "dialogs/side/fra_label_properties.h"
#include "dialogs/side/fra_marking_properties.h"
#include "dialogs/side/fra_strip_properties.h"
#include "dialogs/side/property_windows.h"
#include "marking/text/base_document.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kInitialWidth = 276;
constexpr int kInitialHeight = 475;

// A page whose only child fills it, and scrolls where the window is smaller than the child: the
// window, docked in the main window, sets no floor to the main window's size.
QWidget* FilledPage(QStackedWidget* pages, QWidget* child) {
    auto* page = new QScrollArea(pages);
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setWidget(child);
    pages->addWidget(page);
    return page;
}

} // namespace

TdlgEditProperties::TdlgEditProperties(QWidget* owner) : QDockWidget(owner) {
    setObjectName("dlgEditProperties");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    Page = new QStackedWidget(this);
    fraStripProperties = new TfraStripProperties(Page);
    tabStripProperties = FilledPage(Page, fraStripProperties);
    fraMarkingProperties = new TfraMarkingProperties(Page);
    tabMarkingProperties = FilledPage(Page, fraMarkingProperties);

    auto* info = new QWidget(Page);
    auto* infoLayout = new QVBoxLayout(info);
    pnlInfoImage = new QFrame(info);
    pnlInfoImage->setAutoFillBackground(true);
    QPalette white = pnlInfoImage->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlInfoImage->setPalette(white);
    auto* imageLayout = new QVBoxLayout(pnlInfoImage);
    imgInfo = new QLabel(pnlInfoImage);
    imgInfo->setPixmap(QPixmap(":/bitmaps/101"));
    imgInfo->setAlignment(Qt::AlignCenter);
    imageLayout->addWidget(imgInfo);
    infoLayout->addWidget(pnlInfoImage);
    lblInfo = new QLabel(info);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infoLayout->addWidget(lblInfo);
    infoLayout->addStretch(1);
    tabInfo = FilledPage(Page, info);

    fraLabelProperties = new TfraLabelProperties(Page);
    tabLableProperties = FilledPage(Page, fraLabelProperties);
    Page->setCurrentWidget(tabLableProperties);
    setWidget(Page);
    resize(kInitialWidth, kInitialHeight);

    captions_.WindowTitle(this, "IDS_DLG_EDIT_PROPERTIES_Title");
    captions_.Text(lblInfo, "IDS_DLG_EDIT_PROPERTIES_lblInfo");
    captions_.Apply();
    FitInfoText();
}

void TdlgEditProperties::FitInfoText() {
    // Accents of the first line may reach above the font's ascent (the dots of "Ö"): the label
    // keeps room for them above its text, and a pixel to spare.
    const QFontMetrics metrics(lblInfo->font());
    const int above = -metrics.tightBoundingRect(lblInfo->text()).top() - metrics.ascent();
    lblInfo->setContentsMargins(0, above > 0 ? above + 1 : 0, 0, 0);
}

void TdlgEditProperties::ShowForForm(QWidget* child) {
    if (auto* strip = dynamic_cast<TDStripPropertiesWindow*>(child)) {
        TDStripSelectionEditor* editor = strip->GetStripEditor();
        const TDBaseDocument* document = editor ? editor->GetDocument() : nullptr;
        if (document && document->IsKind(kDocumentContinuousStrip)) {
            Page->setCurrentWidget(tabStripProperties);
            fraStripProperties->SetEditor(strip);
            return;
        }
        if (document && document->IsKind(kDocumentLabelStrip)) {
            Page->setCurrentWidget(tabLableProperties);
            fraLabelProperties->SetEditor(strip);
            return;
        }
    }
    if (auto* marking = dynamic_cast<TDMarkingPropertiesWindow*>(child)) {
        Page->setCurrentWidget(tabMarkingProperties);
        fraMarkingProperties->SetEditor(marking);
        return;
    }
    Page->setCurrentWidget(tabInfo);
}

void TdlgEditProperties::SetUnitContext(const UnitContext* context) {
    fraStripProperties->SetUnitContext(context);
    fraMarkingProperties->SetUnitContext(context);
    fraLabelProperties->SetUnitContext(context);
}

void TdlgEditProperties::UpdateLanguage() {
    captions_.Apply();
    FitInfoText();
    fraStripProperties->UpdateLanguage();
    fraMarkingProperties->UpdateLanguage();
    fraLabelProperties->UpdateLanguage();
}
