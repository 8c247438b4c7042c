#pragma once

// The rubber band of the tools that place objects by their centre at the pointer: a copy of one
// object, or a group of copies of several, that follows the pointer step by step. A group is
// drawn through one drag preview built with it, so that a step copies no object.

#include "vector/geometry/geometry_types.h"

#include <memory>

class TDGroupDragPreview;
class TDVecGroup;
class TDVecObject;
class TDViewOperationEditor;

class TDPlacementPreview {
public:
    TDPlacementPreview();
    TDPlacementPreview(const TDPlacementPreview& other);
    TDPlacementPreview& operator=(const TDPlacementPreview&) = delete;
    ~TDPlacementPreview();

    // The band becomes the object (one object) or the group (several); either may be null. The
    // preview takes ownership.
    void SetObject(TDVecObject* object);
    void SetGroup(TDVecGroup* group);
    // The centre of the band; (0, 0) without one.
    TDMatPoint GetCenter() const;
    // Moves the band by (dx, dy) and shows it there, erasing it where it was.
    void MoveAndShow(TDViewOperationEditor& editor, double dx, double dy);
    // Forgets the band on the views; whoever calls it draws the views again.
    void Drop(TDViewOperationEditor& editor);
    bool IsMultiple() const { return Multiple; }

private:
    std::unique_ptr<TDVecGroup> GroupPreview;
    std::unique_ptr<TDVecObject> Preview;
    std::unique_ptr<TDGroupDragPreview> GroupDrag; // the group as the views show it
    bool Multiple = false;
};
