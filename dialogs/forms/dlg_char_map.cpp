/*
 * Shows a dock window with a list of symbol pictures and a line edit that collects the symbols
 * clicked. The list items carry an index into the table of CharMapSymbols, so a click turns the
 * index back into a character and appends it to the edit. The apply button hands the collected
 * text to the main interface for the active editor. Pictures are drawn from the default vector
 * font, and only when they are needed.
 */
#include "dialogs/forms/dlg_char_map.h"

#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/form_tag_bits.h"
#include "platform/ui/deferred_icon.h"
#include "vector/fonts/font_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr int kPictureSize = 16;
constexpr int kEditFontPixels = 13;

std::array<char16_t, kCharMapSymbolCount> MakeSymbols() {
    // Both ends of a range are included: 32 + 7 + 28 + 34 + 1 = 102 codes. The array is filled
    // without a bounds check, so kCharMapSymbolCount must be changed together with the ranges.
    constexpr char16_t kRanges[][2] = {
        {0xE000, 0xE01F}, {0xE021, 0xE027}, {0xE029, 0xE044}, {0xE048, 0xE069}, {0xE06F, 0xE06F}};
    std::array<char16_t, kCharMapSymbolCount> symbols{};
    size_t at = 0;
    for (const auto& range : kRanges)
        for (char32_t code = range[0]; code <= range[1]; ++code)
            symbols[at++] = static_cast<char16_t>(code);
    return symbols;
}

std::vector<TDMatConturPoint> Points(const TDVecPolyCurve* contour) {
    std::vector<TDMatConturPoint> points;
    // A null contour ends the loop at once and gives no points.
    for (int i = 0; contour && i < contour->GetPointCount(); ++i)
        points.push_back(*contour->GetPoint(i));
    return points;
}

// The glyph's strokes scaled into a square picture with a margin of one pixel, its proportions
// kept; the points of a contour joined by straight lines, which is enough at this size.
QPixmap GlyphPicture(const TDVecGlyph* glyph) {
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    if (!glyph || glyph->IsEmpty())
        return picture;
    // The limits start inverted, so that the first point sets all four. lowest() is needed for the
    // maxima, as min() of a double is a small positive number.
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (int c = 0; c < glyph->GetContourCount(); ++c)
        for (const TDMatConturPoint& p : Points(glyph->GetContour(c))) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
    const double extent = std::max(right - left, bottom - top);
    // Stops a division by zero for a single point. A glyph without points ends here too, since its
    // inverted limits give a negative extent; written this way the test also catches NaN.
    if (!(extent > 0.0))
        return picture;
    // The longer side fills the 14 inner pixels and the shorter one is centred. A glyph 10 wide
    // and 20 high has scale 0.7, so it is 7 pixels wide, with dx 4.5 and dy 1.
    const double inner = kPictureSize - 2;
    const double scale = inner / extent;
    const double dx = 1 + (inner - (right - left) * scale) / 2;
    const double dy = 1 + (inner - (bottom - top) * scale) / 2;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    for (int c = 0; c < glyph->GetContourCount(); ++c) {
        QPainterPath path;
        // Every contour starts a path of its own, so that no line joins the end of one to the
        // start of the next.
        bool first = true;
        for (const TDMatConturPoint& p : Points(glyph->GetContour(c))) {
            const QPointF point(dx + (p.X - left) * scale, dy + (p.Y - top) * scale);
            if (first)
                path.moveTo(point);
            else
                path.lineTo(point);
            first = false;
        }
        painter.drawPath(path);
    }
    return picture;
}

} // namespace

const std::array<char16_t, kCharMapSymbolCount>& CharMapSymbols() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<char16_t, kCharMapSymbolCount> symbols = MakeSymbols();
    return symbols;
}

TdlgCharMap::TdlgCharMap(QWidget* owner, TDPtlMainInterface* mainInterface)
    : QDockWidget(owner), mainInterface_(mainInterface) {
    setObjectName("dlgCharMap");
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* panel = new QHBoxLayout;
    layout->addLayout(panel);
    edt = new QLineEdit;
    edt->setObjectName("edt");
    QFont font(QString::fromLatin1(kVectorFontFace));
    font.setPixelSize(kEditFontPixels);
    edt->setFont(font);
    cmdApplay = new QToolButton;
    cmdApplay->setObjectName("cmdApplay");
    // The style's apply picture (every style has one), made when the button is first drawn: the
    // window waits behind the property side window at start.
    cmdApplay->setIcon(DeferredIcon(
        [window = QPointer<QWidget>(this)] {
            // The icon may be drawn after the window is gone; the guarded pointer is then null and
            // the application's style is used.
            const QStyle* style = window ? window->style() : QApplication::style();
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        },
        DeferredIconKind::HasPicture));
    panel->addWidget(edt, 1);
    panel->addWidget(cmdApplay);
    lst = new QListWidget;
    lst->setObjectName("lst");
    lst->setViewMode(QListView::ListMode);
    lst->setIconSize(QSize(kPictureSize, kPictureSize));
    // Every item is a picture of one size without text: the list lays them out by the first
    // alone, and draws the others' pictures only when they are seen.
    lst->setUniformItemSizes(true);
    layout->addWidget(lst, 1);
    setWidget(form);

    // The pictures are drawn when the list first shows them: the window waits behind the
    // property side window at start.
    const auto& symbols = CharMapSymbols();
    iml.reserve(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) {
        iml.push_back(DeferredIcon([symbol = symbols[i]] {
            // The font is looked up at drawing time and not when the window is built. Without a
            // font or glyph the picture is fully transparent.
            const TDVecFont* font = TDFontManager::GetInstance()->GetDefaultFont();
            return QIcon(GlyphPicture(font ? font->FindGlyph(symbol) : nullptr));
        }));
        // Giving the list as parent adds the item to it and makes the list its owner.
        auto* item = new QListWidgetItem(iml[i], QString(), lst);
        // The index, not the character, is stored; iml, the items and CharMapSymbols share this
        // order.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }

    captions_.WindowTitle(this, "IDS_DLG_CHARMAP_Title");
    connect(lst, &QListWidget::itemClicked, this, [this] { lstClick(); });
    connect(cmdApplay, &QToolButton::clicked, this, [this] { cmdApplayClick(); });
    // Set last, when the form is complete; the destructor clears the bit.
    SetFormTagBits(this, kFormAliveTagBit);
}

TdlgCharMap::~TdlgCharMap() {
    ClearFormTagBits(this, kFormAliveTagBit);
}

void TdlgCharMap::UpdateLanguage() {
    captions_.Apply();
}

void TdlgCharMap::lstClick() {
    const QListWidgetItem* item = lst->currentItem();
    // A click can also deselect an item, and then nothing is added.
    if (!item || !item->isSelected() || !mainInterface_ || item->icon().isNull())
        return;
    bool ok = false;
    const int index = item->data(Qt::UserRole).toInt(&ok);
    if (!ok || index < 0 || index >= kCharMapSymbolCount)
        return;
    // Symbols go to the end of the text, wherever the cursor stands in the edit.
    edt->setText(edt->text() + QChar(CharMapSymbols()[static_cast<size_t>(index)]));
}

void TdlgCharMap::cmdApplayClick() {
    if (mainInterface_)
        mainInterface_->SetTextOfActiveEditor(this, edt->text().toStdU16String());
}

void TdlgCharMap::closeEvent(QCloseEvent* event) {
    setFloating(true);
    resize(0, 0);
    event->accept();
    // Closing destroys the window instead of hiding it. The deletion waits for the event loop, so
    // that this handler and its caller can finish first; pointers to the window are invalid
    // afterwards.
    deleteLater();
}
