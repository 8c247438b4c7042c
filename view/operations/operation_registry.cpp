/*
 * Keeps one factory per tool id and builds tools from it; ids pass through ReportedToolId on the
 * way in, so 0 and 109 share an entry.
 */
#include "view/operations/operation_registry.h"

#include "view/operations/program_tools.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

bool TDViewOperationRegistry::Register(uint16_t id, TDViewOperationFactory factory) {
    return factory && Factories.emplace(ReportedToolId(id), factory).second;
}

bool TDViewOperationRegistry::IsRegistered(uint16_t id) const {
    return Factories.count(ReportedToolId(id)) != 0;
}

std::unique_ptr<TDViewOperation>
TDViewOperationRegistry::Create(uint16_t id, TDVecModel* model, TDViewOperationEditor* editor,
                                TDViewOperationManager* manager) const {
    auto found = Factories.find(ReportedToolId(id));
    return found == Factories.end() ? nullptr : found->second(model, editor, manager);
}

TDViewOperationRegistry& ViewOperationTools() {
    KeepProgramTools();
    // Built on the first call, so registrations made by static objects work whatever order their
    // units initialise in.
    static TDViewOperationRegistry registry;
    return registry;
}
