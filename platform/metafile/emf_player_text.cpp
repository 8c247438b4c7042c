/*
 * Creates fonts from metafile records and draws text as filled outlines. CreateFont stores a face
 * in the object table; once selected, Text uses it through Font(), which supplies a fallback when
 * there is none. Text turns the recorded units into UTF-16, using GlyphMap when the record holds
 * glyph numbers, then works out spacing and alignment and paints background and outline. Text or a
 * face the budget cannot cover is left out while the handler still returns true.
 */
#include "platform/metafile/emf_playback.h"
#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"

namespace platform::emf_playback {

// The fallback is looked up once and kept static, since a reference to it is returned. It may be
// null, which Text checks.
const std::shared_ptr<const TextFace>& Player::Font() {
    if (!s_.font) {
        static const std::shared_ptr<const TextFace> fallback = TextDevice::Screen().CurrentFont();
        return fallback;
    }
    return s_.font;
}

bool Player::Text(const Record& r, bool wide) {
    const QPointF reference = r.Point(36);
    const DWORD count = r.U32(44), stringAt = r.U32(48), options = r.U32(52);
    const QRectF box = r.Box(56);
    const DWORD dxAt = r.U32(72);
    if (!r.HasItems(stringAt, count, wide ? 2 : 1))
        return false;
    // Glyph numbers belong to the recording machine's face: they are drawn only in a face of
    // the family the font names.
    const bool glyphs = options & ETO_GLYPH_INDEX;
    if (glyphs && (!wide || !s_.font || !s_.fontAsNamed))
        return true;
    // Charged before the string is copied or any outline built. The cost grows with the square of
    // the length: 100 characters cost 100 * (512 + 16 * 100) = 211200 units.
    if (!budget_.SpendText(count))
        return true;
    std::u16string text;
    std::basic_string<uint8_t> units; // of each glyph's character
    if (glyphs) {
        std::vector<uint16_t> numbers(count);
        // An empty vector may return a null data(), which memcpy must not be given even for zero
        // bytes.
        if (count != 0)
            std::memcpy(numbers.data(), r.Data(stringAt), 2 * size_t(count));
        const GlyphCharacters* map = GlyphMap(*s_.font);
        if (!map || !map->Characters(numbers, text, units))
            return true;
    } else if (wide) {
        text.resize(count);
        std::memcpy(text.data(), r.Data(stringAt), 2 * size_t(count));
    } else {
        text = AnsiToWide(std::string_view(reinterpret_cast<const char*>(r.Data(stringAt)), count));
    }
    // dx_ is a member that outlives the call, so the previous text's distances must go. It stays
    // empty when the record has no usable distance array, and the face's own advances then apply.
    dx_.clear();
    if (dxAt != 0 && r.HasItems(dxAt, count, 4)) {
        dx_.resize(count);
        for (size_t i = 0; i < count; ++i)
            dx_[i] = r.I32(dxAt + 4 * i);
        // A distance a glyph, a character of two UTF-16 units taking it on its first.
        if (glyphs && text.size() != count) {
            std::vector<int32_t> spread;
            for (size_t i = 0; i < count; ++i) {
                spread.push_back(dx_[i]);
                // With distances 10, 12, 9 and units 1, 2, 1 the result is 10, 12, 0, 9: one entry
                // for each UTF-16 unit, with the total width unchanged.
                spread.insert(spread.end(), size_t(units[i] - 1), 0);
            }
            dx_ = std::move(spread);
        }
    }
    const auto& face = Font();
    if (!face)
        return true;
    // Brings the painter to the logical transform first, because the opaque box below is given in
    // logical coordinates.
    ApplyTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver); // text takes no ROP2
    const QTransform logical = LogicalTransform();
    if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !box.isEmpty()) {
        if ((options & ETO_OPAQUE) && Afford(box.normalized()))
            painter_.fillRect(box.normalized(), ColorOf(s_.bkColor));
    }
    double width = 0;
    if (!dx_.empty())
        for (int32_t d : dx_)
            width += d;
    else
        width = face->Extent(text).cx;
    const TEXTMETRIC& m = face->Metrics();
    const QPointF at = (s_.textAlign & TA_UPDATECP) ? s_.current : reference;
    // Glyphs stay upright whichever way the mapping turns the y axis.
    const double flip = logical.determinant() < 0 ? -1 : 1;
    // The alignment values share bits: TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE
    // that of TA_BOTTOM. Each group is therefore masked and compared whole, not tested bit by bit.
    const DWORD horizontal = s_.textAlign & TA_CENTER, vertical = s_.textAlign & TA_BASELINE;
    const double left = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    // The distance from the reference point down to the baseline. With ascent 12 and descent 4 it
    // is 12 for top, -4 for bottom and 0 for baseline alignment.
    const double down = vertical == TA_BASELINE ? 0
                        : vertical == TA_BOTTOM ? -m.tmDescent
                                                : m.tmAscent;
    QTransform turn;
    // Escapement counts anticlockwise while Qt's rotate turns clockwise when y points down, hence
    // the sign.
    turn.rotate(-face->EscapementDegrees());
    const QPointF origin = turn.map(QPointF(left, down));
    // The matching restore brings back the logical transform and the earlier clip. Without it the
    // painter would keep the text transform while transformDirty_ says it is up to date.
    painter_.save();
    painter_.setWorldTransform(QTransform(1, 0, 0, flip, at.x(), at.y()) * logical);
    if ((options & ETO_CLIPPED) && !box.isEmpty()) {
        // The box is in logical coordinates and Qt maps a clip by the transform in force when it
        // is set, so the text transform is put aside for this one call.
        painter_.setWorldTransform(logical);
        painter_.setClipRect(box.normalized(), Qt::IntersectClip);
        painter_.setWorldTransform(QTransform(1, 0, 0, flip, at.x(), at.y()) * logical);
    }
    if (s_.bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
        // The cell starts one ascent above the baseline: with ascent 12, height 16 and top
        // alignment it spans 0 to 16. It is turned with the text so that slanted text gets a
        // slanted background.
        QPolygonF cell(QRectF(left, -m.tmAscent + down, width, m.tmHeight));
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(ColorOf(s_.bkColor));
        const QPolygonF turned = turn.map(cell);
        if (Afford(turned.boundingRect()))
            painter_.drawPolygon(turned);
    }
    const QPainterPath outline = face->Outline(origin, text, dx_);
    // The box around the control points encloses the curves and is cheaper to find than exact
    // bounds, so the cost is settled before the fill.
    if (Afford(outline.controlPointRect()))
        painter_.fillPath(outline, ColorOf(s_.textColor));
    painter_.restore();
    if (s_.textAlign & TA_UPDATECP)
        s_.current = at + turn.map(QPointF(width, 0));
    return true;
}

bool Player::CreateFont(const Record& r) {
    // Loading a face is charged first; if the budget refuses, the slot keeps its former content.
    if (GdiObject* object = Slot(r.U32(8)); object && budget_.Spend(EmfWorkBudget::kFace)) {
        LOGFONTW font;
        std::memcpy(&font, r.Data(12), sizeof font);
        object->kind = GdiObject::Font;
        object->font = TextFace::Create(font);
        const std::u16string_view field(font.lfFaceName, LF_FACESIZE);
        // A name that fills the whole field has no terminator; find then returns npos and substr
        // takes all LF_FACESIZE units.
        const std::u16string_view name = field.substr(0, field.find(u'\0'));
        // True only if the face obtained has the requested family name, ignoring ASCII case. A
        // substitute would number its glyphs differently, so Text checks this before using glyph
        // numbers.
        object->fontAsNamed =
            object->font &&
            AsciiEqualNoCase(object->font->Family(),
                             QString::fromUtf16(name.data(), qsizetype(name.size())).toStdString());
    }
    return true;
}

const GlyphCharacters* Player::GlyphMap(const TextFace& face) {
    // The entry is added before loading and stays empty on failure, so a face that cannot be read
    // is neither tried nor charged again. The returned pointer leads into glyphMaps_.
    auto [it, added] = glyphMaps_.try_emplace(face.File() + '\n' + face.Family());
    if (added && budget_.Spend(EmfWorkBudget::kFace)) {
        GlyphCharacters map;
        if (map.Load(face.File(), face.Family()))
            it->second = std::move(map);
    }
    return it->second ? &*it->second : nullptr;
}

} // namespace platform::emf_playback
