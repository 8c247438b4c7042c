/*
 * Keeps one view transform in step with the window, the document size, the zoom and the in-place
 * text editor. Zooming and scrolling follow the same path: the new position goes into View, is
 * clamped to the area GetPageRect computes from the present zoom, and then the window is repainted
 * or its picture shifted and the scroll bars set. The text editor works on View and on font and
 * colour tables this class owns, so tables are detached from it before they are deleted. Mode
 * switches and imports run inside the edit journal, which gathers their notifications.
 */
#include "editors/contents/base_marking_editor.h"

#include "editors/contents/window_scroll.h"
#include "editors/core/edit_transaction.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/drawing_window.h"
#include "marking/screen/editor_drawing.h"
#include "marking/screen/scroll_extent.h"
#include "marking/text/base_document.h"
#include "marking/text/color_tab.h"
#include "marking/text/font_tab.h"
#include "platform/types/mul_div.h"

#include <algorithm>
#include <memory>

namespace {

// Without a main window to ask, the undo buffer gets a depth of 1.
int32_t UndoDepthOf(TDPtlMainInterface* main) {
    return main ? main->GetUndoDepth() : 1;
}

// A negative scroll becomes 0; one that shows past the area's end goes back as far as the area
// allows, and then the answer is true.
bool ClampAxis(int32_t& scroll, int32_t area, int32_t client) {
    scroll = std::max(scroll, 0);
    // The sum is taken in 64 bits so that a huge scroll cannot overflow. With area 1000, client
    // 600 and scroll 500, 1100 passes the end, so the scroll becomes 400; an area smaller than the
    // client gives 0.
    if (int64_t(area) >= int64_t(client) + scroll)
        return false;
    scroll = std::max(area - client, 0);
    return true;
}

} // namespace

// The base constructor has already filled Draw and Main, which the initialisers read. TextEditor
// keeps working on View, so View has to stay declared before it.
TDPtlBaseMarkingEditor::TDPtlBaseMarkingEditor(TDPtlEditorFormInterface* form)
    : TDPtlBaseEditor(form),
      ScreenEngine(Draw.Surface, GetLogPixelsX(Draw.Drawing), GetLogPixelsY(Draw.Drawing)),
      TextEditor(&View), UndoBuffer(UndoDepthOf(Main)) {
    View.Init(Draw.Window, Draw.Measurer, GetLogPixelsX(Draw.Drawing), GetLogPixelsY(Draw.Drawing));
    View.AttachDrawing(Draw.Drawing, Draw.Surface);
    View.SetMarginX(kViewMargin);
    View.SetMarginY(kViewMargin);
    ScreenEngine.SetMarginX(0);
    ScreenEngine.SetMarginY(0);
    ScreenEngine.SetScrollX(0);
    ScreenEngine.SetScrollY(0);
}

void TDPtlBaseMarkingEditor::ClearUndoHistory() {
    // The buffer offers no clearing of its own: a new one of the same depth takes its place.
    std::destroy_at(&UndoBuffer);
    // The new buffer is built in the same storage, so the pointer GetEditHistory hands out stays
    // valid.
    std::construct_at(&UndoBuffer, UndoDepthOf(Main));
}

TDPtlBaseMarkingEditor::~TDPtlBaseMarkingEditor() {
    // Editing ends while the tables still exist, because the text editor uses them until
    // DropTextTables detaches them.
    TextEditor.EndEdit(false);
    DropTextTables();
}

// A null document leaves no tables, and the text editor is then given null for both.
void TDPtlBaseMarkingEditor::MakeTextTables(TDBaseDocument* document) {
    DropTextTables();
    if (document) {
        FontTab = std::make_unique<TDFontTab>(document->GetTextRef(), Draw.Text, View.GetZoom());
        ColorTab = std::make_unique<TDColorTab>(document->GetTextRef());
    }
    TextEditor.SetTabs(FontTab.get(), ColorTab.get());
}

void TDPtlBaseMarkingEditor::DropTextTables() {
    // The text editor holds plain pointers to the tables, so they are taken away before the tables
    // are deleted.
    TextEditor.SetTabs(nullptr, nullptr);
    FontTab.reset();
    ColorTab.reset();
}

TDRect TDPtlBaseMarkingEditor::GetPageRect() const {
    if (!HasDocument() || !Draw.Drawing)
        return TDRect();
    TDScrollWindowMetrics metrics;
    metrics.Client = GetClientRect().GetRECT();
    metrics.DpiX = View.GetDpiX();
    metrics.DpiY = View.GetDpiY();
    const RECT document = GetDocumentExtent().GetRECT();
    RECT area{};
    GetScrollExtent(&metrics, &document, &area, kViewMargin, View.GetZoom());
    return TDRect(area);
}

void TDPtlBaseMarkingEditor::GotFocus() {
    TextEditor.UpdateCaret();
    TextEditor.ShowCaret();
}

void TDPtlBaseMarkingEditor::LostFocus() {
    TextEditor.HideCaret();
}

int32_t TDPtlBaseMarkingEditor::SetZoom(int32_t zoom, const POINT* fixed) {
    if (!HasDocument() || !Draw.Window)
        return 0;
    const int32_t present = View.GetZoom();
    if (zoom == present || zoom <= 0)
        return present;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The point is converted to micrometres before View.SetZoom, since the same pixel means
    // another length afterwards. At 96 dpi, zoom 1000 and scroll 0, client x 136 is 96 pixels into
    // the document, or 25400 micrometres.
    const POINT point = fixed ? *fixed : POINT{0, 0};
    // The document point under the fixed point, at the old zoom.
    const int32_t umX = View.PixelsToLengthX(point.x + View.GetScrollX() - kViewMargin);
    const int32_t umY = View.PixelsToLengthY(point.y + View.GetScrollY() - kViewMargin);
    View.SetZoom(zoom);
    // How far the document point has moved from the fixed point. In the example above, zoom 2000
    // puts it at 192 + 40 = 232, so the view scrolls by 96 to bring it back to 136.
    const int32_t shiftX = View.LengthToPixelsX(umX) + kViewMargin - View.GetScrollX() - point.x;
    const int32_t shiftY = View.LengthToPixelsY(umY) + kViewMargin - View.GetScrollY() - point.y;
    // GetPageRect reads the zoom from View, so the area has to be taken after the new zoom is set.
    const TDRect area = GetPageRect(), client = GetClientRect();
    if (area.Width > client.Width)
        View.ScrollByX(shiftX);
    if (area.Height > client.Height)
        View.ScrollByY(shiftY);
    // The answers of the clamps are not needed here, because the whole window is repainted in any
    // case.
    bool changed = false;
    ClampScrollX(area, changed);
    ClampScrollY(area, changed);
    // The fonts take the new zoom before the repaint is requested, so that text and geometry are
    // drawn at the same scale.
    if (FontTab)
        FontTab->SetZoom(zoom);
    Invalidate();
    return zoom;
}

void TDPtlBaseMarkingEditor::ClampScrollX(const TDRect& area, bool& changed) {
    if (!Draw.Window)
        return;
    int32_t scroll = View.GetScrollX();
    // The flag is overwritten, not accumulated, so each axis needs its own flag if both answers
    // matter. Without a window it is left as the caller set it.
    changed = ClampAxis(scroll, area.Width, GetClientRect().Width);
    View.SetScrollX(scroll);
}

void TDPtlBaseMarkingEditor::ClampScrollY(const TDRect& area, bool& changed) {
    if (!Draw.Window)
        return;
    int32_t scroll = View.GetScrollY();
    changed = ClampAxis(scroll, area.Height, GetClientRect().Height);
    View.SetScrollY(scroll);
}

void TDPtlBaseMarkingEditor::ScrollWindowFrom(int32_t previousX, int32_t previousY) {
    // View must already hold the new position. Scrolling from 100 to 150 gives -50, which moves
    // the picture 50 pixels towards the origin.
    ScrollWindowPicture(Draw.Drawing, Draw.Surface, previousX - View.GetScrollX(),
                        previousY - View.GetScrollY());
    UpdateScrollBars();
}

void TDPtlBaseMarkingEditor::ScrollToPoint(const TDPoint& point) {
    const int32_t oldX = View.GetScrollX(), oldY = View.GetScrollY();
    const TDRect client = GetClientRect();
    // The distance from the window's middle is the scroll needed: a point at client x 700 in a
    // window 800 wide scrolls by 300 and ends at 400.
    View.ScrollByX(View.DocToDeviceX(point.X) - client.Width / 2);
    View.ScrollByY(View.DocToDeviceY(point.Y) - client.Height / 2);
    const TDRect area = GetPageRect();
    bool changed = false;
    ClampScrollX(area, changed);
    ClampScrollY(area, changed);
    ScrollWindowFrom(oldX, oldY);
}

int32_t TDPtlBaseMarkingEditor::Scroll(int bar, int code, int32_t track) {
    if (!HasDocument() || !Draw.Window)
        return 0;
    const bool vertical = bar == 1;
    const TDRect client = GetClientRect(), area = GetPageRect();
    const int32_t size = vertical ? client.Height : client.Width;
    const int32_t page = size - platform::MulDiv(size, 100, 1000);
    const int32_t line = std::max(page / 8, 1);
    const int32_t maximum = std::max((vertical ? area.Height : area.Width) - size, 0);
    const int32_t oldX = View.GetScrollX(), oldY = View.GetScrollY();
    const int32_t clamped =
        ScrollRequestPosition(code, vertical ? oldY : oldX, line, page, track, maximum);
    if (vertical)
        View.SetScrollY(clamped);
    else
        View.SetScrollX(clamped);
    ScrollWindowFrom(oldX, oldY);
    TextEditor.UpdateCaret();
    return clamped;
}

void TDPtlBaseMarkingEditor::UpdateScrollBars() {
    if (!Draw.Window)
        return;
    if (!HasDocument()) {
        ResetScrollBars(Draw.Drawing);
        return;
    }
    if (!Draw.Drawing)
        return;
    const TDRect extent = GetDocumentExtent(), client = GetClientRect();
    // Both margins count as scrollable, as in GetPageRect. The range includes its last pixel,
    // hence the less one below: a width of 2000 runs from 0 to 1999.
    const int32_t width = View.LengthToPixelsX(extent.Width) + 2 * kViewMargin;
    const int32_t height = View.LengthToPixelsY(extent.Height) + 2 * kViewMargin;
    Draw.Drawing->SetScrollBar(TDScrollBarKind::Horizontal,
                               TDScrollBarSetting{0, width - 1, client.Width, View.GetScrollX()});
    Draw.Drawing->SetScrollBar(TDScrollBarKind::Vertical,
                               TDScrollBarSetting{0, height - 1, client.Height, View.GetScrollY()});
}

void TDPtlBaseMarkingEditor::Resize() {
    if (!Draw.Window)
        return;
    const TDRect client = GetClientRect(), area = GetPageRect();
    bool movedX = false, movedY = false;
    // Only growth can bring space past the document's end into view, so a shrinking axis keeps its
    // scroll position. LastClientRect is therefore updated last, after both comparisons.
    if (client.Width > LastClientRect.Width)
        ClampScrollX(area, movedX);
    if (client.Height > LastClientRect.Height)
        ClampScrollY(area, movedY);
    // Invalidate sets the scroll bars itself, so they are updated directly only when nothing
    // moved.
    if (movedX || movedY)
        Invalidate();
    else
        UpdateScrollBars();
    LastClientRect = client;
}

void TDPtlBaseMarkingEditor::ZoomToFit() {
    if (!HasDocument())
        return;
    const TDRect extent = GetDocumentExtent(), client = GetClientRect();
    const int32_t pixelsX = UmToPixels(extent.Width, 1000, View.GetDpiX());
    const int32_t pixelsY = UmToPixels(extent.Height, 1000, View.GetDpiY());
    // The space between the margins is divided by the document's size at zoom 1000. A client width
    // of 1280 leaves 1200 pixels, and a document of 960 pixels gives 1250, less 1 to stay clear of
    // rounding up. The smaller of the two zooms fits both directions; a window narrower than its
    // margins gives a negative one, which SetZoom ignores.
    const int32_t zoomX = platform::MulDiv(client.Width - 2 * kViewMargin, 1000, pixelsX) - 1;
    const int32_t zoomY = platform::MulDiv(client.Height - 2 * kViewMargin, 1000, pixelsY) - 1;
    SetZoom(std::min(zoomX, zoomY), nullptr);
    NotifyStateChanged();
}

void TDPtlBaseMarkingEditor::KeyChar(char16_t character, bool& handled) {
    if (GetEditMode() != kTextEditMode)
        return;
    if (character == 13)
        character = 10;
    if (character != 8 && character != 9) {
        TextEditor.InsertChar(character);
        TextEditor.UpdateCaret();
        RefreshCurrent();
    }
    handled = true;
}

bool TDPtlBaseMarkingEditor::SwitchEditMode(uint8_t mode, uint8_t& current,
                                            const std::function<void()>& commitText,
                                            const std::function<void()>& beginText) {
    if (current == mode)
        return false;
    // A text written back on the way is part of the switch: one notification for both.
    TDEditNotices edit(Edits);
    // The text is written back before EndEdit closes the editing, and while the current mode still
    // says text edit. EndEdit and HideCaret also run when switching between selecting and zooming.
    if (mode == kSelectMode || mode == kZoomMode) {
        if (current == kTextEditMode)
            commitText();
        TextEditor.EndEdit(false);
        TextEditor.HideCaret();
    } else if (mode == kTextEditMode) {
        beginText();
    }
    // The mode is stored before the main window is told, so that a query from there already sees
    // the new one.
    current = mode;
    if (Main)
        Main->EditModeChanged();
    edit.ShownChanged();
    edit.Commit();
    return true;
}

void TDPtlBaseMarkingEditor::DeleteAtCaret() {
    if (GetEditMode() == kTextEditMode) {
        TextEditor.DeleteChar(false);
        TextEditor.UpdateCaret();
        RefreshCurrent();
    }
    NotifyStateChanged();
}

// Begins do not nest: a second one joins the step already open, and the first EndImportStep closes
// it.
void TDPtlBaseMarkingEditor::BeginImportStep() {
    if (ImportStep)
        return;
    ImportStep = std::make_unique<TDEditTransaction>(Edits);
}

void TDPtlBaseMarkingEditor::EndImportStep() {
    // An import that ends by an exception leaves the document as it was before it.
    if (ImportStep)
        ImportStep->End();
    // Releasing the transaction lets the next BeginImportStep open a new one; an end without a
    // begin does nothing.
    ImportStep.reset();
}

void TDPtlBaseMarkingEditor::NotifyStateChanged() {
    // Inside an action the window is told once, when the action commits.
    if (Edits.IsOpen())
        Edits.ShownChanged();
    else if (Form)
        Form->UpdateState();
}
