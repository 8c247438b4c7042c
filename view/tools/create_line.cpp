/*
 * Turns pointer events into one straight line object, drawn either by a drag or by two clicks.
 * ClickCount carries the gesture: MouseDown fixes the first point, MouseMove recomputes Line and
 * LongEnough and feeds the preview and the host's variables, and MouseUp commits only at count 2.
 * The committed end is therefore that of the latest move, not of the release itself.
 */
#include "view/tools/create_line.h"

#include "vector/shapes/vec_line.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <memory>
#include <utility>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kLineRegistration;
const TDViewOperationRegistration kLineRegistration(kToolLine, &MakeViewOperation<TDVOCLine>);

namespace {
constexpr int kStartCursor = 6; // digit 1 and a line
constexpr int kEndCursor = 7;   // digit 2 and a line
} // namespace

TDVOCLine::TDVOCLine(TDVecModel* model, TDViewOperationEditor* editor,
                     TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager), Variables(nullptr),
      Preview(std::make_unique<TDVecLine>()) {
    BeReady(kStartCursor);
    Variables = AdoptVariables(std::make_unique<TDVocLineExtVar>(this));
}

// Preview is duplicated, while Variables is looked up in this object's own base; copying the raw
// pointer would tie the copy to the other tool's variables.
TDVOCLine::TDVOCLine(const TDVOCLine& other)
    : TDVOCreationTool(other), Variables(VariablesAs<TDVocLineExtVar>()),
      Preview(std::make_unique<TDVecLine>(*other.Preview)), Line(other.Line),
      LongEnough(other.LongEnough) {}

TDVOCLine::~TDVOCLine() = default;

void TDVOCLine::MouseDown(uint8_t button, uint8_t, double x, double y) {
    bool started = false;
    const bool left = CountLeftPress(button, kStartCursor, kOperationReady, 2, &started);
    if (started)
        LongEnough = false;
    if (!left)
        return;
    if (ClickCount == 1) {
        FirstPoint = SecondPoint = TDMatPoint(x, y);
    } else if (ClickCount == 2) {
        if (LongEnough) {
            SecondPoint = TDMatPoint(x, y);
        } else {
            ClickCount = 1;
            Refuse();
        }
    }
}

void TDVOCLine::MouseMove(uint8_t button, uint8_t, double x, double y) {
    // MouseUp acts only at count 2, so raising it here lets the release end a drag; otherwise the
    // release would be ignored, as after a plain first click.
    if (ClickCount == 1 && button == 1)
        ClickCount = 2; // the first press is being dragged
    if (ClickCount < 1) {
        ShowCursor(kStartCursor);
        return;
    }
    SecondPoint = TDMatPoint(x, y);
    Line = TDMatLine(FirstPoint, SecondPoint);
    LongEnough = Line.GetLength() > PickDistance();
    ShowCursor(LongEnough ? kEndCursor : kStartCursor);
    Variables->SetLine(Line);
    Variables->SetPoint(SecondPoint);
    Variables->Changed();
    Preview->SetLine(Line);
    Preview->SetSelected(false);
    ShowRubberBand(*Preview);
    SetState(kOperationInProgress);
}

void TDVOCLine::MouseUp(uint8_t, uint8_t, double, double) {
    if (ClickCount != 2)
        return;
    if (!LongEnough) {
        // Back to 1 rather than 0, so the first point stays and the line can still be drawn
        // longer.
        ClickCount = 1;
        Refuse();
        return;
    }
    auto line = std::make_unique<TDVecLine>();
    line->SetLine(Line);
    Commit(std::move(line), kStartCursor);
}
