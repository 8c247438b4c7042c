/*
 * Checks the table from tool ids to the functions that create tools, first on registries local to
 * a test, then on the one shared by the program. Tools are created and freed at once, and the id
 * in the log tells which function really ran.
 */
#include "operations/operation_fakes.h"

#include "vector/model/vec_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OperationRegistry, RegistersEachIdOnceAndCreatesItsTool) {
    TDViewOperationRegistry tools;
    // A null function is refused without using up the id, so the next registration succeeds.
    EXPECT_FALSE(tools.Register(kToolLine, nullptr));
    EXPECT_TRUE(tools.Register(kToolLine, &MakeFakeTool<kToolLine>));
    // The second function for an id is refused and the first stays in force: the log below reads
    // "create 1", not "create 1000".
    EXPECT_FALSE(tools.Register(kToolLine, &MakeFakeTool<kToolZoomInOut>));
    EXPECT_TRUE(tools.IsRegistered(kToolLine));
    EXPECT_FALSE(tools.IsRegistered(kToolCircleEdge));
    EXPECT_EQ(tools.Create(kToolCircleEdge, nullptr, nullptr, nullptr), nullptr);

    EventLog().clear();
    std::unique_ptr<TDViewOperation> tool(tools.Create(kToolLine, nullptr, nullptr, nullptr));
    ASSERT_NE(tool, nullptr);
    tool.reset();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"create 1", "destroy 1"}));
}

TEST(OperationRegistry, TheDefaultIdIsTheSelectMoveTool) {
    TDViewOperationRegistry tools;
    EXPECT_TRUE(tools.Register(kToolDefault, &MakeFakeTool<kToolSelectMoveNodeObject>));
    // Both ids share one entry, so this counts as a duplicate even though the first call used the
    // default id.
    EXPECT_FALSE(tools.Register(kToolSelectMoveNodeObject, &MakeFakeTool<kToolLine>));
    EXPECT_TRUE(tools.IsRegistered(kToolSelectMoveNodeObject));
    EventLog().clear();
    tools.Create(kToolSelectMoveNodeObject, nullptr, nullptr, nullptr).reset();
    tools.Create(kToolDefault, nullptr, nullptr, nullptr).reset();
    EXPECT_EQ(EventLog(),
              (std::vector<std::string>{"create 109", "destroy 109", "create 109", "destroy 109"}));
    EventLog().clear();
}

// A tool unit registers itself in the program's registry, which a manager uses by default. The
// id is one no program tool takes, so the real tools linked into this test program keep theirs.
constexpr uint16_t kUnitTestToolId = 999;
// Registers while the program's static objects are being initialised, before any test body runs.
const TDViewOperationRegistration kRegistration(kUnitTestToolId, &MakeFakeTool<kUnitTestToolId>);

TEST(OperationRegistry, AToolUnitRegistersInTheProgramsRegistry) {
    EXPECT_TRUE(ViewOperationTools().IsRegistered(kUnitTestToolId));
    TDVecModel model;
    FakeEditor editor;
    // Declared after the model and editor so that it is destroyed before them.
    TDViewOperationManager manager(&model, &editor);
    manager.SetOperation(kUnitTestToolId);
    EXPECT_EQ(manager.GetOperationId(), kUnitTestToolId);
    EventLog().clear();
}

} // namespace
