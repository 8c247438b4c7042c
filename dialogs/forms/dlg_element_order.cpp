/*
 * Draws the eight order pictures and runs the dialog that chooses one of them. An order's number
 * serves as its button id, its index in cmdOrder and the value stored in the record, so these must
 * stay in step. Clicks write into the caller's record at once, and ShowOrder then sets the
 * controls from that record, which also decides whether OK is enabled. Before SetData has supplied
 * a record, clicks store nothing and OK stays disabled.
 */
#include "dialogs/forms/dlg_element_order.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSize = 32;

// The index is the order's number: 4 selects columns, 2 reverses the first direction and 1 the
// second. Order 5 is 4 + 1, columns run from top to bottom and placed from right to left, which is
// cmdUDRL.
const char* const kButtonNames[8] = {"cmdLRUD", "cmdLRDU", "cmdRLUD", "cmdRLDU",
                                     "cmdUDLR", "cmdUDRL", "cmdDULR", "cmdDURL"};

} // namespace

QPixmap DrawElementOrderPicture(int order, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    // A number outside 0-7, kNoElementOrder included, gives a plain white picture.
    if (order < 0 || order > 7)
        return picture;
    // Along the first direction a line runs from `near` to `far`; the lines follow each other
    // at `steps` across it. Orders 4-7 run by columns: the same path with x and y exchanged.
    const bool byColumns = order >= 4;
    const bool reverseFirst = (order & 2) != 0; // right to left, bottom to top
    const bool reverseSecond = (order & 1) != 0;
    const double margin = size * 0.2;
    const double nearEnd = reverseFirst ? size - margin : margin;
    const double farEnd = reverseFirst ? margin : size - margin;
    QPolygonF path;
    for (int line = 0; line < 3; ++line) {
        const int place = reverseSecond ? 2 - line : line;
        // At size 32 the margin is 6.4 and the three lines lie at 6.4, 16 and 25.6; with the
        // second direction reversed they are taken from 25.6 down.
        const double across = margin + place * (size - 2 * margin) / 2;
        // The middle line runs backwards, so each line starts on the side where the one before it
        // ended and the polyline joins them by short links. Order 0 at size 32 goes from (6.4,
        // 6.4) to (25.6, 6.4), then (25.6, 16), (6.4, 16), (6.4, 25.6) and (25.6, 25.6).
        const bool back = line % 2 == 1;
        const double from = back ? farEnd : nearEnd;
        const double to = back ? nearEnd : farEnd;
        path << (byColumns ? QPointF(across, from) : QPointF(from, across))
             << (byColumns ? QPointF(across, to) : QPointF(to, across));
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawPolyline(path);
    painter.setBrush(Qt::black);
    const double dot = size / 10.0;
    // The value is a radius, so at size 32 the dot is 6.4 pixels wide.
    painter.drawEllipse(path.first(), dot, dot);
    // The arrow head at the end, along the last line.
    const QPointF end = path.last();
    const QPointF before = path[path.size() - 2];
    QPointF direction = end - before;
    // Scales the direction to length 1. The lower bound keeps the division defined when the last
    // two points coincide, as they do at size 0.
    direction /= std::max(1e-9, std::hypot(direction.x(), direction.y()));
    const QPointF normal(-direction.y(), direction.x());
    const double head = size / 6.0;
    // The head reaches half its length beyond the end of the path and half back. At size 32 it is
    // about 5.3 long, so a tip at 25.6 moves out to about 28.3 and stays inside the picture.
    painter.drawPolygon(QPolygonF{end + direction * (head / 2),
                                  end - direction * (head / 2) + normal * (head / 2),
                                  end - direction * (head / 2) - normal * (head / 2)});
    return picture;
}

TdlgElemOrder::TdlgElemOrder(QWidget* owner)
    : TDModalForm(owner, "dlgElemOrder", 4020), group_(new QButtonGroup(this)) {
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    for (int order = 0; order < 8; ++order) {
        auto* button = new QToolButton;
        button->setObjectName(kButtonNames[order]);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QIcon(DrawElementOrderPicture(order, kPictureSize)));
        button->setIconSize(QSize(kPictureSize, kPictureSize));
        group_->addButton(button, order);
        // Orders 0-3, the ones by rows, fill the upper row and orders 4-7 the lower; order 6 lands
        // in row 1, column 2.
        grid->addWidget(button, order / 4, order % 4);
        cmdOrder[size_t(order)] = button;
    }
    chkSortContent = new QCheckBox;
    chkSortContent->setObjectName("chkSortContent");
    chkAllCarriers = new QCheckBox;
    chkAllCarriers->setObjectName("chkAllCarriers");
    lblAllCarriers = new QLabel;
    lblAllCarriers->setObjectName("lblAllCarriers");
    lblAllCarriers->setWordWrap(true);
    // The caption stands in a label because a check box does not wrap its text. The filter passes
    // clicks on the label to the box.
    lblAllCarriers->installEventFilter(this);
    Body()->addWidget(chkSortContent);
    auto* carriers = new QHBoxLayout;
    carriers->addWidget(chkAllCarriers);
    carriers->addWidget(lblAllCarriers, 1);
    Body()->addLayout(carriers);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_ELEMORDER_Title");
    c.Text(chkSortContent, "IDS_ELEMORDER_chkSortContent");
    c.Text(lblAllCarriers, "IDS_ELEMORDER_chkAllCarriers");
    cmdOK->setEnabled(false);

    connect(group_, &QButtonGroup::idClicked, this, [this](int order) {
        if (data_)
            data_->Order = uint8_t(order);
        ShowOrder();
    });
    connect(chkSortContent, &QCheckBox::clicked, this, [this](bool checked) {
        if (data_)
            data_->SortContent = checked;
    });
    connect(chkAllCarriers, &QCheckBox::clicked, this, [this](bool checked) {
        if (data_)
            data_->AllCarriers = checked;
    });
}

void TdlgElemOrder::SetData(ElementOrderData* data) {
    if (!data)
        return;
    data_ = data;
    // The carriers box depends on both flags: it stays hidden when sorting is not offered, even if
    // AllCarriersOffered is set.
    const bool carriers = data_->AllCarriersOffered && data_->SortContentOffered;
    chkAllCarriers->setVisible(carriers);
    lblAllCarriers->setVisible(carriers);
    chkSortContent->setVisible(data_->SortContentOffered);
    adjustSize();
    ShowOrder();
}

void TdlgElemOrder::ShowOrder() {
    if (!data_)
        return;
    // Values from 8 to 254 count as not chosen too, which keeps the index into cmdOrder in range.
    const bool chosen = data_->Order != kNoElementOrder && data_->Order < 8;
    cmdOK->setEnabled(chosen);
    if (chosen) {
        cmdOrder[data_->Order]->setChecked(true);
        cmdOK->setFocus(Qt::OtherFocusReason);
    } else {
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted while the buttons are cleared.
        group_->setExclusive(false);
        for (QToolButton* button : cmdOrder)
            button->setChecked(false);
        group_->setExclusive(true);
    }
    chkSortContent->setChecked(data_->SortContent);
    chkAllCarriers->setChecked(data_->AllCarriers);
}

bool TdlgElemOrder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblAllCarriers && event->type() == QEvent::MouseButtonRelease &&
        chkAllCarriers->isEnabled()) {
        // A click() toggles the box and emits clicked, so the record is updated by the same
        // handler as for a click on the box itself.
        chkAllCarriers->click();
        return true;
    }
    return TDModalForm::eventFilter(watched, event);
}
