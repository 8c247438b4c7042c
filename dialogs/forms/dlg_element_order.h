#pragma once

// The order in which elements are numbered and filled: by rows or by columns, each from either
// side, one of eight pressed-button choices. The dialog edits the caller's five-byte record in
// place while the user clicks (the caller uses it only after result 1); the check boxes it
// offers are those the record says are offered.

#include "dialogs/conventions/modal_form.h"

#include <QPixmap>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QToolButton;

constexpr uint8_t kNoElementOrder = 255;

struct ElementOrderData {
    uint8_t Order; // 0-7, kNoElementOrder none chosen
    uint8_t SortContent;
    uint8_t SortContentOffered;
    uint8_t AllCarriers;
    uint8_t AllCarriersOffered;
};

// The picture of an order: a path through three lines, a dot where it starts, the first line
// along the order's first direction, the next ones placed along its second direction and run
// back and forth, an arrow where it ends. Drawn at run time, size by size pixels.
QPixmap DrawElementOrderPicture(int order, int size);

class TdlgElemOrder : public TDModalForm {
public:
    explicit TdlgElemOrder(QWidget* owner);
    // Keeps the pointer, leaves out the check boxes not offered, shows the record.
    void SetData(ElementOrderData* data);

    // Order 0-7: cmdLRUD, cmdLRDU, cmdRLUD, cmdRLDU, cmdUDLR, cmdUDRL, cmdDULR, cmdDURL.
    std::array<QToolButton*, 8> cmdOrder;
    QCheckBox* chkSortContent;
    QCheckBox* chkAllCarriers;
    QLabel* lblAllCarriers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOrder();

    ElementOrderData* data_ = nullptr;
    QButtonGroup* group_;
};
