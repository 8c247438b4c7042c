#pragma once

// What the tools that draw one new shape share: the start of a sequence at a press, the cancel
// of the right button, the rubber band shown through the editor, the minimum size read from the
// view the user works in, the refusal beep and the commit of the finished shape to the model.

#include "view/operations/view_operation.h"

#include <memory>

class TDVecObject;

class TDVOCreationTool : public TDVOCreate {
public:
    using TDVOCreate::TDVOCreate;

    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

protected:
    // The views' cursor slot becomes `slot` unless it already is.
    void ShowCursor(int slot) const;
    // The pick distance of the latest view's engine in world units, read anew so that it follows
    // the zoom; 0 before any view delivered an event.
    double PickDistance() const;
    // Draws an unselected copy of the object as the rubber band, erasing the previous one; the
    // caller keeps the object.
    void ShowRubberBand(const TDVecObject& object) const;
    // Forgets the rubber band and redraws the views.
    void ClearRubberBand() const;

    // A new tool's start: from the start, ready, first cursor.
    void BeReady(int firstCursor);
    // A press while ready or finished starts a new sequence: in progress, from the start, first
    // cursor. Answers whether it started one.
    bool StartSequence(int firstCursor);
    // The right button's cancel: clears the rubber band, starts over and leaves the tool in
    // `state` (ready or finished) with its first cursor, unless the state ends the tool.
    void Cancel(uint8_t state, int firstCursor);
    // Adds the object (taken over) to the model, deselected, in the model's default colour and
    // updated; then starts over, clears the rubber band, shows the first cursor and finishes.
    void Commit(std::unique_ptr<TDVecObject> object, int firstCursor);
    // The start of every press: a press while ready or finished starts a sequence (*started
    // true), the right button cancels into `cancelState`. True for a left press, whose click is
    // then counted, from the start again once the count exceeded maxCount.
    bool CountLeftPress(uint8_t button, int firstCursor, uint8_t cancelState, int maxCount,
                        bool* started);
    // The tools that span an axis-parallel box by two corners, pressed in turn or dragged; the
    // box is valid when the corners differ in x and in y, and the right button finishes.
    // A press: the first corner, or the second one, refused with a beep when the box is not
    // valid (the first corner stays).
    void PressBoxCorner(uint8_t button, double x, double y, bool& valid, int firstCursor);
    // A move: a drag from the first corner makes the pointer the second one. False before the
    // first corner; else *shown is the second corner of the box to show, the one up to the
    // pointer's previous position, and the pointer becomes the second corner.
    bool MoveBoxCorner(uint8_t button, double x, double y, bool& valid, TDMatPoint* shown,
                       int firstCursor, int secondCursor);
    // A release: true when it completes a valid box of two distinct corners; a release that
    // would complete a box that is not valid is refused and the first corner stays.
    bool ReleaseBoxCorner(uint8_t button, bool& valid);
    // Only the model part of Commit.
    void AddToModel(std::unique_ptr<TDVecObject> object) const;
    // The state becomes finished; true when that ends the tool (the manager puts the chosen tool
    // back once the running handler has returned).
    bool Finish();
};

// Whether a and b differ in x and in y, each compared to 4 decimals.
bool DifferInXAndY(const TDMatPoint& a, const TDMatPoint& b);
// Whether a and b are exactly the same point.
inline bool SamePoint(const TDMatPoint& a, const TDMatPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}
// The stored point, which then becomes (x, y): previews and reported sizes that trail the pointer
// by one event.
TDMatPoint TrailPointer(TDMatPoint& stored, double x, double y);
