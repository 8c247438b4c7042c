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

// A filled page whose frame comes later. Until then it asks for the room of a page that holds a
// frame like its own (the three frames share the text group that sets their width), so the
// window docks as wide as with every frame built.
class FramePage : public QScrollArea {
public:
    explicit FramePage(QStackedWidget* pages) : QScrollArea(pages) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        pages->addWidget(this);
    }
    void SetStandIn(const QWidget* page) { standIn_ = page; }
    QSize sizeHint() const override {
        return widget() || !standIn_ ? QScrollArea::sizeHint() : standIn_->sizeHint();
    }

private:
    const QWidget* standIn_ = nullptr;
};

// Moves the frame's widgets that take focus by Tab to just before the page in the window's tab
// order: a frame built after the window joins the order at its end.
void PlaceInTabOrderBefore(QWidget* frame, QWidget* page) {
    QList<QWidget*> widgets;
    for (QWidget* w = frame->nextInFocusChain(); w != frame && frame->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            widgets.append(w);
    QWidget* previous = page->previousInFocusChain();
    if (widgets.isEmpty() || previous == frame || previous->focusProxy())
        return;
    // setTabOrder moves a widget only after one that takes focus.
    const Qt::FocusPolicy policy = previous->focusPolicy();
    previous->setFocusPolicy(Qt::TabFocus);
    QWidget* anchor = previous;
    for (QWidget* w : widgets) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    anchor->setFocusPolicy(policy);
}

} // namespace

TdlgEditProperties::TdlgEditProperties(QWidget* owner) : QDockWidget(owner) {
    setObjectName("dlgEditProperties");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    Page = new QStackedWidget(this);
    auto* stripPage = new FramePage(Page);
    tabStripProperties = stripPage;
    auto* markingPage = new FramePage(Page);
    tabMarkingProperties = markingPage;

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
    stripPage->SetStandIn(tabLableProperties);
    markingPage->SetStandIn(tabLableProperties);
    Page->setCurrentWidget(tabLableProperties);
    // A page shown by any way gets its frame.
    connect(Page, &QStackedWidget::currentChanged, this, [this] {
        if (Page->currentWidget() == tabStripProperties)
            StripFrame();
        else if (Page->currentWidget() == tabMarkingProperties)
            MarkingFrame();
    });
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

template <typename Frame> Frame* TdlgEditProperties::Build(QWidget* page) {
    auto* frame = new Frame(Page);
    frame->SetUnitContext(unitContext_);
    static_cast<QScrollArea*>(page)->setWidget(frame);
    PlaceInTabOrderBefore(frame, page);
    return frame;
}

TfraStripProperties* TdlgEditProperties::StripFrame() {
    if (!fraStripProperties_)
        fraStripProperties_ = Build<TfraStripProperties>(tabStripProperties);
    return fraStripProperties_;
}

TfraMarkingProperties* TdlgEditProperties::MarkingFrame() {
    if (!fraMarkingProperties_)
        fraMarkingProperties_ = Build<TfraMarkingProperties>(tabMarkingProperties);
    return fraMarkingProperties_;
}

void TdlgEditProperties::ShowForForm(QWidget* child) {
    if (auto* strip = dynamic_cast<TDStripPropertiesWindow*>(child)) {
        TDStripSelectionEditor* editor = strip->GetStripEditor();
        const TDBaseDocument* document = editor ? editor->GetDocument() : nullptr;
        if (document && document->IsKind(kDocumentContinuousStrip)) {
            Page->setCurrentWidget(tabStripProperties);
            StripFrame()->SetEditor(strip);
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
        MarkingFrame()->SetEditor(marking);
        return;
    }
    Page->setCurrentWidget(tabInfo);
}

void TdlgEditProperties::SetUnitContext(const UnitContext* context) {
    unitContext_ = context;
    if (fraStripProperties_)
        fraStripProperties_->SetUnitContext(context);
    if (fraMarkingProperties_)
        fraMarkingProperties_->SetUnitContext(context);
    fraLabelProperties->SetUnitContext(context);
}

void TdlgEditProperties::UpdateLanguage() {
    captions_.Apply();
    FitInfoText();
    // A frame not yet built takes the texts of the language when it is.
    if (fraStripProperties_)
        fraStripProperties_->UpdateLanguage();
    if (fraMarkingProperties_)
        fraMarkingProperties_->UpdateLanguage();
    fraLabelProperties->UpdateLanguage();
}
