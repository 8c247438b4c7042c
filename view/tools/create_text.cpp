/*
 * Places vector texts in the model through two tools. The first keeps one prepared text object
 * that follows the pointer and adds a clone of it at each accepted left release, so the same text
 * can be placed many times. The second spans a box with the base class's corner helpers and builds
 * its framed text only when the box is complete. Each takes its attributes from its companion: the
 * first when ApplyExternalVariables runs, the second at the moment of the commit.
 */
#include "view/tools/create_text.h"

#include "foundation/text/text_inspect.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/tools/create_rectangle.h"

#include <memory>
#include <utility>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kVecTextRegistration;
const TDViewOperationRegistration kVecTextRegistration(kToolVecText,
                                                       &MakeViewOperation<TDVOCVecText>);
extern const TDViewOperationRegistration kVecFrameTextEmptyRegistration;
const TDViewOperationRegistration
    kVecFrameTextEmptyRegistration(kToolVecFrameTextEmpty,
                                   &MakeViewOperation<TDVOCVecFrameTextEmpty>);

namespace {
constexpr int kNoTextCursor = 24; // digit 1 and the letter T
constexpr int kTextCursor = 25;   // digit 2 and the letter T
constexpr int kFrameCursor1 = 20; // digit 1 and a rectangle
constexpr int kFrameCursor2 = 21; // digit 2 and a rectangle
} // namespace

// The companions.

void TDVOCTextOptionsExtVar::SetText(const char16_t* text) {
    // A string must not be constructed from a null pointer. Null still counts as stored text:
    // StoredText then returns a pointer to an empty string, and only ForgetText brings back the
    // null answer.
    Text = text ? std::u16string(text) : std::u16string();
    HasStoredText = true;
}

// The null test comes first so that the whitespace check runs only on a stored text.
bool TDVOCVecTextExtVar::HasText() const {
    return GetText() && !StrIsWhiteSpaceW(GetText());
}

// Vector text.

TDVOCVecText::TDVOCVecText(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager), Preview(std::make_unique<TDVecText>()),
      Variables(nullptr) {
    Reset();
    // In progress at once, so that the text follows the pointer before any press.
    SetState(kOperationInProgress);
    // ShowTextCursor reads Variables, so the companion has to be adopted before the cursor is
    // chosen.
    Variables = AdoptVariables(std::make_unique<TDVOCVecTextExtVar>(this));
    ShowTextCursor();
}

// Each tool owns its Preview, so the copy clones it and can move or retext it without touching the
// original's. The cast relies on the clone of a TDVecText being a TDVecText.
TDVOCVecText::TDVOCVecText(const TDVOCVecText& other)
    : TDVOCreationTool(other), Position(other.Position),
      Preview(static_cast<TDVecText*>(other.Preview->Clone())),
      Variables(VariablesAs<TDVOCVecTextExtVar>()) {}

// The text can be on show without any press, so leaving the tool at any moment has to remove it
// from the views.
TDVOCVecText::~TDVOCVecText() {
    ClearRubberBand();
}

void TDVOCVecText::ShowTextCursor() const {
    ShowCursor(Variables->HasText() ? kTextCursor : kNoTextCursor);
}

void TDVOCVecText::Activate() {
    Variables->Changed();
    // Chosen after the request, so that a text the host supplies in response is already counted.
    ShowTextCursor();
}

void TDVOCVecText::ApplyExternalVariables() {
    ShowTextCursor();
    Preview->SetOrigin(Position.X, Position.Y);
    // GetAttributes fills only the layout fields; the others reach the preview with the values of
    // a fresh record.
    TDVecTextAttributes attributes;
    Variables->GetAttributes(attributes);
    Preview->SetAttributes(attributes);
    Preview->SetText(Variables->GetText());
    ShowRubberBand(*Preview);
}

void TDVOCVecText::MouseMove(uint8_t button, uint8_t, double x, double y) {
    // Remembered even when nothing is drawn, so that ApplyExternalVariables can put a newly
    // supplied text where the pointer last was.
    Position = TDMatPoint(x, y);
    Preview->SetOrigin(x, y);
    if (Variables->HasText() && button != 1 && button != 3)
        ShowRubberBand(*Preview);
}

void TDVOCVecText::MouseUp(uint8_t button, uint8_t, double x, double y) {
    if (button == 1) {
        if (!Variables->HasText()) {
            Refuse();
            return;
        }
        Position = TDMatPoint(x, y);
        Preview->SetOrigin(x, y);
        // A clone goes to the model and Preview stays with the tool, ready for the next placement.
        AddToModel(std::unique_ptr<TDVecObject>(Preview->Clone()));
        ClearRubberBand();
        // Without this option the state simply stays in progress and the next left release places
        // another copy. With it, Finish decides: if the tool is ending, its state must stay
        // finished.
        if (GetReturnAfterFinish()) {
            if (Finish())
                return;
            // Still the chosen tool: it goes on placing copies.
            SetState(kOperationInProgress);
        }
    } else if (button == 3) {
        ShowCursor(kNoTextCursor);
        // The old text is dropped before the host is told; the other way round, a text given in
        // response would be erased again.
        Variables->ClearText();
        // The host may give a new text at once.
        Variables->Changed();
        // Takes whatever is stored now, so the preview does not keep the discarded text.
        Preview->SetText(Variables->GetText());
        Refuse();
        // The repaint wipes the page: the new text shows from the next move on.
        ClearRubberBand();
    }
}

// Empty frame text.

TDVOCVecFrameTextEmpty::TDVOCVecFrameTextEmpty(TDVecModel* model, TDViewOperationEditor* editor,
                                               TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager), Variables(nullptr) {
    Reset();
    // Ready, unlike the vector-text tool, because the first press has to start the box sequence.
    SetState(kOperationReady);
    Variables = AdoptVariables(std::make_unique<TDVOCVecFrameTextEmptyExtVar>(this));
    ShowCursor(kFrameCursor1);
}

TDVOCVecFrameTextEmpty::TDVOCVecFrameTextEmpty(const TDVOCVecFrameTextEmpty& other)
    : TDVOCreationTool(other), Frame(other.Frame), Valid(other.Valid),
      Variables(VariablesAs<TDVOCVecFrameTextEmptyExtVar>()) {}

TDVOCVecFrameTextEmpty::~TDVOCVecFrameTextEmpty() = default;

void TDVOCVecFrameTextEmpty::Activate() {
    Variables->Changed();
}

void TDVOCVecFrameTextEmpty::MouseDown(uint8_t button, uint8_t, double x, double y) {
    PressBoxCorner(button, x, y, Valid, kFrameCursor1);
}

void TDVOCVecFrameTextEmpty::MouseMove(uint8_t button, uint8_t, double x, double y) {
    TDMatPoint shown;
    if (!MoveBoxCorner(button, x, y, Valid, &shown, kFrameCursor1, kFrameCursor2))
        return;
    Frame.SetRect(FirstPoint, shown);
    // Only the outline is shown while dragging; no text object exists before the release.
    const std::unique_ptr<TDVecPolygonArea> band(NewRectangleArea(Frame));
    ShowRubberBand(*band);
}

void TDVOCVecFrameTextEmpty::MouseUp(uint8_t button, uint8_t, double, double) {
    if (!ReleaseBoxCorner(button, Valid))
        return;
    // The last move left Frame at the trailing corner, so it is set again from the actual second
    // corner.
    Frame.SetRect(FirstPoint, SecondPoint);
    auto text = std::make_unique<TDVecFrameText>();
    TDVecTextAttributes attributes;
    // Read only now, so values the host changed while the box was being drawn still count.
    Variables->GetAttributes(attributes);
    text->SetAttributes(attributes);
    text->SetScaleDependency(true);
    text->SetFrame(Frame);
    text->SetSelected(false);
    // Taken from the same quad as the frame, so the origin and the frame agree.
    const TDMatPoint origin = Frame.GetCorner(1);
    text->SetOrigin(origin.X, origin.Y);
    Commit(std::move(text), kFrameCursor1);
}
