#pragma once

// The insert tool: places pasted objects. The host makes the tool current, hands every pasted
// object to the companion (AddObject) and applies it; the objects then follow the pointer by
// their centre as a rubber band, and a left release adds copies of all of them to the model
// there (with Shift where they were copied), which then are the model's selection. A right press
// cancels. The tool is over once it is
// done, and when it is applied with no objects.

#include "view/tools/placing_tool.h"

#include <memory>

class TDVecGroup;
class TDVecObjList;
class TDVecObject;

class TDVOMInsertObjectsExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOMInsertObjectsExtVar(TDViewOperation* owner);
    // Copies the objects.
    TDVOMInsertObjectsExtVar(const TDVOMInsertObjectsExtVar& other);
    ~TDVOMInsertObjectsExtVar() override;
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOMInsertObjectsExtVar>(*this);
    }

    // Appends the object, which the companion takes over; false for none.
    bool AddObject(TDVecObject* object);
    // A new group of unselected copies of every object, when there are two or more; else null.
    TDVecGroup* CreatePreviewGroup() const;
    // Moves every object by (dx, dy).
    void MoveAll(double dx, double dy);
    const TDVecObjList& GetObjects() const { return *Objects; }

private:
    std::unique_ptr<TDVecObjList> Objects;
};

class TDVOMInsertObjects : public TDVOMPlacingTool {
public:
    TDVOMInsertObjects(TDVecModel* model, TDViewOperationEditor* editor,
                       TDViewOperationManager* manager);
    TDVOMInsertObjects(const TDVOMInsertObjects& other);
    ~TDVOMInsertObjects() override;
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMInsertObjects>(*this);
    }
    // A left release adds copies of the objects where the band went (with Shift where they
    // were).
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    // Waits for the host's objects.
    void Activate() override;
    // Takes the companion's objects as the rubber band; over when there are none.
    void ApplyExternalVariables() override;

    TDVOMInsertObjectsExtVar* GetVariables() const { return Variables; }

private:
    TDVOMInsertObjectsExtVar* Variables;
};
