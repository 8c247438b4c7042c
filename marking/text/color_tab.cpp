/*
 * Captures the colour table pointer once, so the table must outlive this tab.
 */
#include "marking/text/color_tab.h"

#include "marking/text/text_ref.h"

TDColorTab::TDColorTab(const TDTextRef* ref) : Table(ref ? ref->GetColorTable() : nullptr) {}

const TDTextColor* TDColorTab::GetColor(int index) const {
    return Table ? Table->GetItem(index) : nullptr;
}
