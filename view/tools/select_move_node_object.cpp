#include "view/tools/select_move_node_object.h"

#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kSelectMoveNodeObjectRegistration;
const TDViewOperationRegistration
    kSelectMoveNodeObjectRegistration(kToolSelectMoveNodeObject,
                                      &MakeViewOperation<TDVOMSelectMoveNodeObject>);
