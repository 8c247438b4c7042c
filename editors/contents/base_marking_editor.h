#pragma once

// The base of the editors whose documents are contents placed in rectangles (markings and
// strips): the view transform between document micrometres and window pixels, scrolling and
// zooming, the screen engine that draws vector-font text, the in-place text editor, the
// document's font and colour tables and the undo buffer; and the drawing and font fitting of one
// content (editors/contents/content_drawing.cpp).
//
// Geometry: a length of v micrometres is MulDiv(v × dpi, zoom, 25 400 000) pixels; a document
// point x lies at client pixel pixels(x) + 40 - scroll x (y alike). The scrollable area is the
// document in pixels with a 40-pixel margin on every side, never smaller than the client area.

#include "editors/core/base_editor.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "marking/layout/ptl_edit_text_content.h"
#include "marking/screen/view_transform.h"
#include "view/screen_engine.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDBaseDocument;
class TDColorTab;
class TDContent;
class TDFontTab;

class TDPtlBaseMarkingEditor : public TDPtlBaseEditor {
public:
    // Picture margin around the document, window pixels.
    static constexpr int32_t kViewMargin = 40;
    // Zoom bounds of SetZoom, per mille.
    static constexpr int32_t kMinZoom = 100;
    static constexpr int32_t kMaxZoom = 40000;
    // The edit modes the derived editors share: selecting, zooming, and the mode in which the
    // text editor types into a content.
    static constexpr uint8_t kSelectMode = 0;
    static constexpr uint8_t kZoomMode = 1;
    static constexpr uint8_t kTextEditMode = 2;

    explicit TDPtlBaseMarkingEditor(TDPtlEditorFormInterface* form);
    ~TDPtlBaseMarkingEditor() override;

    // The edited document, or null; it changes only inside the editor's actions.
    virtual const TDBaseDocument* GetDocument() const = 0;
    // (0, 0, width, height) of the document in micrometres.
    virtual TDRect GetDocumentExtent() const = 0;
    // The scrollable area in pixels at the current zoom; all zero without document.
    virtual TDRect GetPageRect() const;
    // Repaints the current content.
    virtual void RefreshCurrent() = 0;
    virtual void GotFocus();
    virtual void LostFocus();
    // The zoom at which the whole document fits the client area less the margins.
    virtual void ZoomToFit();
    virtual void SuspendUndo() { UndoBuffer.Suspend(); }
    virtual void ResumeUndo() { UndoBuffer.Resume(); }
    // An import's one step: begun before its first change, ended after its last; the editor's
    // own commands in between join it.
    void BeginImportStep();
    void EndImportStep();

    int32_t GetZoom() const override { return View.GetZoom(); }
    // Without document or window 0. A zoom of 0 or less, or the present one, changes nothing and
    // answers the present zoom. Otherwise the zoom is held to 100..40000, the document point
    // under the fixed client point (the top-left corner when null) stays under it as far as the
    // scroll range allows, the fonts are made again for the zoom, and the window repaints.
    int32_t SetZoom(int32_t zoom, const POINT* fixed) override;
    void Resize() override;
    // In text edit mode: a carriage return becomes a line feed and every character but
    // backspace and tab is typed at the caret; every character counts as handled.
    void KeyChar(char16_t character, bool& handled) override;
    // In text edit mode the character after the caret goes and the content repaints; the window
    // then recomputes its controls in any mode.
    void DeleteAtCaret();
    void UpdateScrollBars() override;

    // A scroll-bar event: bar 0 horizontal, 1 vertical; a scroll code
    // (platform/input/input_codes.h), the thumb's codes to the track position, the end of scrolling
    // leaving the position. Answers the new position; 0 without document or window.
    int32_t Scroll(int bar, int code, int32_t track);
    // Scrolls so that the document point (micrometres) lies in the middle of the window, as far
    // as the scroll range allows.
    void ScrollToPoint(const TDPoint& point);
    // Holds the scroll position to the area; changed tells whether it had to move it back.
    void ClampScrollX(const TDRect& area, bool& changed);
    void ClampScrollY(const TDRect& area, bool& changed);
    // Moves the window's picture from the previous scroll position to the present one and
    // repaints what the move uncovered; then the scroll bars.
    void ScrollWindowFrom(int32_t previousX, int32_t previousY);
    bool HasDocument() const { return GetDocument() != nullptr; }
    // The window recomputes its controls (inside an action: once, when it commits).
    void NotifyStateChanged();
    // Every snapshot dropped: undo and redo have nothing to return to (a new document replaced
    // the one they were taken of).
    void ClearUndoHistory();

    const TDViewTransform& GetView() const { return View; }
    const TDPtlUndoRedoBuffer& GetUndoBuffer() const { return UndoBuffer; }
    TDPtlTextContentEditor& GetTextEditor() { return TextEditor; }

    // Content drawing into the device context (editors/contents/content_drawing.cpp). Rectangles
    // are window pixels unless said otherwise. The content's metafile into the rectangle:
    // proportional contents keep the picture's proportions and are placed by their alignments;
    // others fill the rectangle.
    void DrawMetafileContent(const TDContent* content, const TDRect& target);
    // The content's bitmap, placed as the metafile is; a bitmap that cannot be read draws
    // nothing.
    void DrawBitmapContent(const TDContent* content, const TDRect& target);
    // The text in the document's fonts, aligned and turned as the content says (unturned and
    // top-left while it is being edited).
    void DrawTextContent(const TDContent* content, const TDRect& target);
    // The text in the program's vector font into the rectangle in micrometres.
    void DrawVectorTextContent(const TDContent* content, const TDRect& target);
    // The vector font for a plotter font named "markaFont" (any case), else the document fonts.
    void DrawTextContentAuto(const TDContent* content, const TDRect& pixels, const TDRect& um);
    // The text editor's working copy, unturned and top-left.
    void DrawEditedText(const TDRect& target);
    // The content by its type: a text clipped to `clip` (the text editor's copy, into `edited`,
    // while it edits this content; else the text into `text`, in pixels, and `textUm`), a picture
    // into `clip`.
    void DrawContentByType(const TDContent* content, const TDRect& clip, const TDRect& edited,
                           const TDRect& text, const TDRect& textUm);
    // How much of the rectangle (micrometres) the text needs, per mille of the limiting
    // direction: 1000 fills it exactly, more overflows.
    void MeasureTextFit(const TDRect& rect, const TDContent* content, int32_t& result);
    // A text that overflows gets its font height scaled so that it takes 96 % of the limiting
    // direction.
    void AdjustContentFont(const TDRect& rect, TDContent* content);

protected:
    TDPtlUndoRedoBuffer* GetEditHistory() override { return &UndoBuffer; }

    // The document's font and colour tables on the device context at the current zoom, handed
    // to the text editor; DropTextTables deletes them.
    void MakeTextTables(TDBaseDocument* document);
    void DropTextTables();
    // Switches the editor's mode, held in current, to another one: leaving text edit for
    // selecting or zooming writes the edited text back (commitText) and ends the text editor,
    // entering text edit starts it (beginText); the main window is told, one notification for
    // both. False when the mode was the present one.
    bool SwitchEditMode(uint8_t mode, uint8_t& current, const std::function<void()>& commitText,
                        const std::function<void()>& beginText);

    TDViewTransform View;
    TDGraphicEngineScreen ScreenEngine;
    TDPtlTextContentEditor TextEditor;
    std::unique_ptr<TDFontTab> FontTab;
    std::unique_ptr<TDColorTab> ColorTab;
    TDPtlUndoRedoBuffer UndoBuffer;
    TDRect LastClientRect;
    std::unique_ptr<TDEditTransaction> ImportStep;

private:
    void DrawTextRuns(const TDContent* content, const TDRect& target, bool edited);
    // Metafile and bitmap share their placement.
    bool PicturePlacement(const TDContent* content, int32_t width, int32_t height,
                          const TDRect& target, TDRect& placed) const;
};
