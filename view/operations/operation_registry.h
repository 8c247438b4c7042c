#pragma once

// The tools the operation manager can create, by tool id. Each tool's own unit registers its
// factory (see TDViewOperationRegistration), so the manager includes no tool and no tool includes
// the manager's table. A registration lives in a unit that must be linked into the program:
// a tool unit in a static library needs a reference (or whole-archive linking) to be kept.

#include <cstdint>
#include <map>
#include <memory>

class TDVecModel;
class TDViewOperation;
class TDViewOperationEditor;
class TDViewOperationManager;

using TDViewOperationFactory = std::unique_ptr<TDViewOperation> (*)(
    TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager);

class TDViewOperationRegistry {
public:
    // Refuses a null factory and an id already taken (the first registration stays);
    // kToolDefault stands for kToolSelectMoveNodeObject.
    bool Register(uint16_t id, TDViewOperationFactory factory);
    bool IsRegistered(uint16_t id) const;
    // A new tool of the id (kToolDefault creates the one of kToolSelectMoveNodeObject); null for
    // an id nobody registered.
    std::unique_ptr<TDViewOperation> Create(uint16_t id, TDVecModel* model,
                                            TDViewOperationEditor* editor,
                                            TDViewOperationManager* manager) const;

private:
    std::map<uint16_t, TDViewOperationFactory> Factories;
};

// The program's tools.
TDViewOperationRegistry& ViewOperationTools();

// A tool unit's registration: `static const TDViewOperationRegistration reg(id,
// &MakeViewOperation<TDVOCLine>);`.
struct TDViewOperationRegistration {
    TDViewOperationRegistration(uint16_t id, TDViewOperationFactory factory) {
        ViewOperationTools().Register(id, factory);
    }
};

template <typename Tool>
std::unique_ptr<TDViewOperation> MakeViewOperation(TDVecModel* model, TDViewOperationEditor* editor,
                                                   TDViewOperationManager* manager) {
    return std::make_unique<Tool>(model, editor, manager);
}
