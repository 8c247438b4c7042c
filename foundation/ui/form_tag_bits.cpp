/*
 * Stores the tag as a dynamic property of the widget; setting and clearing read it, change only
 * the given bits and write it back, so other flags survive.
 */
#include "foundation/ui/form_tag_bits.h"

#include <QVariant>
#include <QWidget>

namespace {

const char kTagProperty[] = "Tag";

void SetFormTag(QWidget* form, int64_t tag) {
    form->setProperty(kTagProperty, QVariant::fromValue<qint64>(tag));
}

} // namespace

int64_t GetFormTag(const QWidget* form) {
    return form ? form->property(kTagProperty).toLongLong() : 0;
}

void SetFormTagBits(QWidget* form, int64_t bits) {
    if (form)
        SetFormTag(form, GetFormTag(form) | bits);
}

void ClearFormTagBits(QWidget* form, int64_t bits) {
    if (form)
        SetFormTag(form, GetFormTag(form) & ~bits);
}

bool HasFormTagBits(const QWidget* form, int64_t bits) {
    // Comparing with bits demands all of them: tag 0x2000 fails for 0x2001.
    return form && (GetFormTag(form) & bits) == bits;
}
