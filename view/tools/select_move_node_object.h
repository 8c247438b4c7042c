#pragma once

// The default tool of the vector editor: selects and moves objects, and drags the nodes of the
// one selected object (see TDVOMSelectMove).

#include "view/tools/select_move.h"

#include <memory>

using TDVOMSelectMoveNodeObjExtVar = TDVOMSelectMoveExtVar;

class TDVOMSelectMoveNodeObject : public TDVOMSelectMove {
public:
    TDVOMSelectMoveNodeObject(TDVecModel* model, TDViewOperationEditor* editor,
                              TDViewOperationManager* manager)
        : TDVOMSelectMove(model, editor, manager, Marks::Nodes) {}
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMSelectMoveNodeObject>(*this);
    }
};
