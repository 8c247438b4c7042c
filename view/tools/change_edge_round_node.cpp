#include "view/tools/change_edge_round_node.h"

#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kChangeEdgeRoundNodeRegistration;
const TDViewOperationRegistration
    kChangeEdgeRoundNodeRegistration(kToolChangeEdgeRoundNode,
                                     &MakeViewOperation<TDVOMChangeEdgeRoundNode>);

TDVOMChangeEdgeRoundNode::TDVOMChangeEdgeRoundNode(TDVecModel* model, TDViewOperationEditor* editor,
                                                   TDViewOperationManager* manager)
    : TDVONodeEdit(model, editor, manager, true, &node_edit::ToggleCorner) {}
