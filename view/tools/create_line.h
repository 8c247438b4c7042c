#pragma once

// The line tool: a line from a press to a release (drag) or from one click to the next. Its
// companion shows the host the line being drawn.

#include "vector/geometry/geometry_types.h"
#include "view/tools/creation_tool.h"

#include <memory>

class TDVecLine;

// The line under construction and the pointer, which is the line's end.
class TDVocLineExtVar : public TDVOPExternalVariables {
public:
    explicit TDVocLineExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVocLineExtVar>(*this);
    }

    void SetLine(const TDMatLine& line) { Line = line; }
    TDMatLine GetLine() const { return Line; }
    void SetPoint(const TDMatPoint& point) { Point = point; }
    TDMatPoint GetPoint() const { return Point; }

private:
    TDMatLine Line;
    TDMatPoint Point;
};

class TDVOCLine : public TDVOCreationTool {
public:
    TDVOCLine(TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager);
    TDVOCLine(const TDVOCLine& other);
    ~TDVOCLine() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCLine>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

    TDVocLineExtVar* GetVariables() const { return Variables; }

private:
    TDVocLineExtVar* Variables;
    std::unique_ptr<TDVecLine> Preview;
    TDMatLine Line;
    bool LongEnough = false;
};
