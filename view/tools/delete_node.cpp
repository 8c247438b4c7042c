#include "view/tools/delete_node.h"

#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kDeleteNodeRegistration;
const TDViewOperationRegistration kDeleteNodeRegistration(kToolDeleteNode,
                                                          &MakeViewOperation<TDVOMDeleteNode>);

TDVOMDeleteNode::TDVOMDeleteNode(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager)
    : TDVONodeEdit(model, editor, manager, false, &node_edit::DeleteNode) {}
