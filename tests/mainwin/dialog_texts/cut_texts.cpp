/*
 * Finds the captions in a window that do not fit the room their controls give them. CutTextsOf
 * lets the layouts settle, checks the visible controls, then turns the visible tab widgets through
 * their other pages and checks those too. For each kind of control handled, a check function
 * measures the needed extent, with the help of the widget's style where the style decides it, and
 * compares it with the room that is shown. Findings gather in one list, from which repeats are
 * dropped at the end.
 */
#include "cut_texts.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

// The style options Qt paints a control with (initStyleOption is protected in Qt's classes).
template <typename Control, typename Option> struct StyleOptionOf : Control {
    // Naming the method through the derived struct satisfies the access rule for protected
    // members, while the pointer's type still belongs to the class that declares it. It can
    // therefore be called on a plain control that is no StyleOptionOf.
    static Option Of(const Control* control) {
        Option option;
        (control->*&StyleOptionOf::initStyleOption)(&option);
        return option;
    }
};

// A caption as Qt draws it with mnemonics: "&" marks the next letter, "&&" is one "&".
QString WithoutMarks(const QString& text) {
    QString shown;
    // "Cut && &Paste" gives "Cut & Paste": the mark is skipped and the character after it is
    // taken, even a second "&". A lone "&" at the end is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        shown += text[i];
    }
    return shown;
}

// The widest line of a text.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    for (const QString& line : text.split(u'\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// The part of the control's rectangle that its parents leave uncovered, in its own coordinates:
// a control reaching past the edge of a group box or page is cut there. A scroll area's contents
// are wholly shown by scrolling.
QRect Uncovered(const QWidget* control, const QWidget* window) {
    QRect shown = control->rect();
    QPoint origin; // of the control, in the coordinates of w's parent
    for (const QWidget* w = control; w != window && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // The walk ends at a scroll area's contents, so parents further out do not clip them
        // either.
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            break; // the viewport of a scroll area
        // origin grows to the control's position in this parent. The visible part is moved there,
        // intersected and moved back: a control 100 wide at x = 50 in a parent 120 wide keeps 70.
        origin += w->pos();
        shown = (shown.translated(origin) & parent->rect()).translated(-origin);
    }
    return shown;
}

std::string NameOf(const QWidget* control) {
    return std::string(control->metaObject()->className()) + " " +
           control->objectName().toStdString();
}

void CheckLabel(QLabel* label, const QWidget* window, std::vector<CutText>& cut) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const QRect contents = label->contentsRect();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    // With word wrap the lines adapt to the width, so what can be missing is height: the one
    // needed at the present width is compared with the label's own.
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            cut.push_back({NameOf(label) + " (lines)", text, needed, label->height()});
        return;
    }
    int needed = 0;
    // Rich text is laid out by a document without margin; adding 0.999 before the cut to int
    // rounds a fractional width up.
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        needed = int(document.idealWidth() + 0.999);
    } else {
        // A label treats "&" as a mnemonic mark only when it has a buddy; otherwise the character
        // is drawn and counted.
        needed = TextWidth(label->fontMetrics(), label->buddy() ? WithoutMarks(text) : text);
    }
    // A negative indent asks for Qt's automatic one: half the width of an x for a framed label,
    // otherwise none.
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    const QRect room = contents.adjusted(label->margin() + indent, 0, -label->margin(), 0);
    const int shown = (room & Uncovered(label, window)).width();
    if (needed > shown)
        cut.push_back({NameOf(label), text, needed, shown});
}

// The room a push button's bevel leaves for its label, and what the label takes there: the
// text and icon with the style's margins around them.
void CheckPushButton(QPushButton* button, const QWidget* window, std::vector<CutText>& cut) {
    QStyleOptionButton option = StyleOptionOf<QPushButton, QStyleOptionButton>::Of(button);
    const QString shownText = WithoutMarks(option.text);
    QSize contents(TextWidth(button->fontMetrics(), shownText), button->fontMetrics().height());
    if (!option.icon.isNull())
        contents.rwidth() += option.iconSize.width() + 4;
    option.text.clear(); // the style's least width for captions is no part of the text
    // The style adds bevel and margins to the contents, so the result is compared with the width
    // of the whole button, not with its inner room.
    const int needed =
        button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button).width();
    const int shown = Uncovered(button, window).width();
    if (needed > shown)
        cut.push_back({NameOf(button), button->text(), needed, shown});
}

template <typename Box>
void CheckIndicatorButton(Box* box, QStyle::SubElement contentsElement, const QWidget* window,
                          std::vector<CutText>& cut) {
    const QStyleOptionButton option = StyleOptionOf<Box, QStyleOptionButton>::Of(box);
    // This rectangle leaves out the check mark or radio circle, so text and icon alone are
    // compared with it.
    const QRect contents = box->style()->subElementRect(contentsElement, &option, box);
    int needed = TextWidth(box->fontMetrics(), WithoutMarks(option.text));
    if (!option.icon.isNull())
        needed += option.iconSize.width() + 4;
    const int shown = (contents & Uncovered(box, window)).width();
    if (needed > shown)
        cut.push_back({NameOf(box), box->text(), needed, shown});
}

void CheckToolButton(QToolButton* button, const QWidget* window, std::vector<CutText>& cut) {
    // A button that shows its icon alone has no caption to cut; without an icon it is checked like
    // the others.
    if (button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull())
        return;
    if (button->text().isEmpty())
        return;
    const int needed = button->sizeHint().width();
    const int shown = Uncovered(button, window).width();
    if (needed > shown)
        cut.push_back({NameOf(button), button->text(), needed, shown});
}

void CheckGroupBox(QGroupBox* box, const QWidget* window, std::vector<CutText>& cut) {
    if (box->title().isEmpty())
        return;
    const QStyleOptionGroupBox option = StyleOptionOf<QGroupBox, QStyleOptionGroupBox>::Of(box);
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect frame =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    // right() is the last pixel inside the rectangle, so 1 is added to get a width counted from
    // the box's left edge.
    const int needed = label.right() + 1;
    const int shown = std::min(frame.right(), Uncovered(box, window).right()) + 1;
    if (needed > shown)
        cut.push_back({NameOf(box) + " (title)", box->title(), needed, shown});
}

// The shown controls of the window below the widget given.
void CheckShown(QWidget* window, QWidget* below, std::vector<CutText>& cut) {
    for (QWidget* w : below->findChildren<QWidget*>()) {
        // Children that are windows of their own and controls on hidden tab pages are passed over;
        // CutTextsOf brings the other pages up in turn.
        if (w->window() != window || !w->isVisible() || w->width() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            CheckLabel(label, window, cut);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            CheckIndicatorButton(check, QStyle::SE_CheckBoxContents, window, cut);
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            CheckIndicatorButton(radio, QStyle::SE_RadioButtonContents, window, cut);
        else if (auto* push = qobject_cast<QPushButton*>(w))
            CheckPushButton(push, window, cut);
        else if (auto* tool = qobject_cast<QToolButton*>(w))
            CheckToolButton(tool, window, cut);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            CheckGroupBox(group, window, cut);
    }
}

// Lets the layouts give every control its place.
void Settle(QWidget* window) {
    // Placing one layout can post requests for nested ones, so activation and event handling are
    // repeated.
    for (int i = 0; i < 3; ++i) {
        if (window->layout())
            window->layout()->activate();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

std::vector<CutText> CutTextsOf(QWidget* window) {
    std::vector<CutText> cut;
    Settle(window);
    CheckShown(window, window, cut);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window || !tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            // The current page was covered by the first check, and a hidden tab is no page the
            // user can turn to.
            if (i == current || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            Settle(window);
            CheckShown(window, tabs->widget(i), cut);
        }
        tabs->setCurrentIndex(current);
        Settle(window);
    }
    // A control seen on several pages counts once.
    std::set<std::string> seen;
    std::vector<CutText> once;
    // Class, object name and text form the key; the first finding of each stays, in the order
    // found.
    for (CutText& c : cut)
        if (seen.insert(c.control + c.text.toStdString()).second)
            once.push_back(std::move(c));
    return once;
}
