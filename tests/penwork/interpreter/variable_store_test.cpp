/*
 * Exercises the table of variables and the heap for their strings, partly on a bare VariableStore
 * and partly through programs. It covers the limits of both, the moving of string blocks,
 * permanent and local variables, and what remains after a failure. The table has 300 entries and
 * the heap 3000 bytes, shared by the variables of a store. Rig runs build on one another, since
 * variables outlive the program that set them.
 */
#include "penwork/interpreter/variable_store.h"

#include "interpreter_rig.h"

#include <gtest/gtest.h>

#include <string>

using namespace penwork;

TEST(VariableStore, ThreeHundredNamesFit) {
    InterpreterRig rig;
    std::string program;
    for (int i = 0; i < 300; ++i)
        program += "V" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    ASSERT_EQ(rig.Run(program + "E\n"), 0);
    EXPECT_EQ(rig.Number("V299"), 299);
    EXPECT_EQ(rig.Number("V0"), 0);
    EXPECT_EQ(rig.Run("V7=8\nE\n"), 0); // existing names still take values
    EXPECT_EQ(rig.Number("V7"), 8);
    // X would be the 301st name. Deleting V3 makes room for it, and V4 must keep its value when
    // the entry goes.
    EXPECT_EQ(rig.Run("X=1\nE\n"), kResultVariableSpace);
    EXPECT_EQ(rig.Run("DEL V3\nX=1\nE\n"), 0);
    EXPECT_EQ(rig.Number("X"), 1);
    EXPECT_EQ(rig.Number("V4"), 4);
}

TEST(VariableStore, StringBlocksInGranules) {
    VariableStore store;
    int a = store.CreateGlobal("&A");
    int b = store.CreateGlobal("&B");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // A new string variable owns a block of 8 bytes from the start, so two of them use 16.
    EXPECT_EQ(store.HeapTop(), 16);
    ASSERT_EQ(store.SetText(a, "1234567"), 0);
    EXPECT_EQ(store.At(a).capacity, 8);
    EXPECT_EQ(store.At(a).offset, 0);
    ASSERT_EQ(store.SetText(b, "xy"), 0);
    // Blocks are multiples of 8 and hold one byte more than the text, so 7 characters fit in 8
    // bytes but 8 need 16. Closing the gap left by the old block moves &B from 8 to 0; &A then
    // starts at 8, and the top is 8 + 16 = 24.
    ASSERT_EQ(store.SetText(a, "12345678"), 0); // needs 16: moves to the top
    EXPECT_EQ(store.At(a).capacity, 16);
    EXPECT_EQ(store.At(b).offset, 0);
    EXPECT_EQ(store.At(a).offset, 8);
    EXPECT_EQ(store.HeapTop(), 24);
    EXPECT_EQ(store.Text(a), "12345678");
    EXPECT_EQ(store.Text(b), "xy");
    EXPECT_EQ(VariableStore::Capacity(0), 0);
    EXPECT_EQ(VariableStore::Capacity(1), 8);
    EXPECT_EQ(VariableStore::Capacity(9), 16);
}

TEST(VariableStore, HeapExhaustionChangesNothing) {
    VariableStore store;
    int a = store.CreateGlobal("&A");
    int b = store.CreateGlobal("&B");
    ASSERT_EQ(store.SetText(a, std::string(2900, 'a')), 0);
    ASSERT_EQ(store.SetText(b, "keep"), 0);
    // The 2900 characters of &A occupy 2904 bytes. The new text for &B would need 208, and 2904 +
    // 208 = 3112 exceeds the heap, so the old text has to survive.
    EXPECT_EQ(store.SetText(b, std::string(200, 'b')), kResultVariableSpace);
    EXPECT_EQ(store.Text(b), "keep");
    EXPECT_EQ(store.Text(a).size(), 2900u);
    EXPECT_EQ(store.ResizeString(a, 2992), 0); // 2992 + 8 = 3000 fits exactly
}

TEST(VariableStore, PermanentAndDelete) {
    InterpreterRig rig;
    // C does not exist yet, so PERM creates it with the value 0.
    ASSERT_EQ(rig.Run("A=5\n&S=\"text\"\nB=2\nPERM A,&S,C\nE\n"), 0);
    EXPECT_EQ(rig.Number("A"), 5);
    EXPECT_EQ(rig.Text("&S"), "text");
    EXPECT_EQ(rig.Number("C"), 0);
    const VariableStore& store = rig.interpreter.variables;
    // The boundary is 299 without permanent variables and falls by one for each, here for A, &S
    // and C.
    EXPECT_EQ(store.PermBoundary(), 296);
    // Without names, DEL removes the ordinary variables and keeps the permanent ones.
    ASSERT_EQ(rig.Run("DEL\nE\n"), 0);
    EXPECT_EQ(rig.Number("A"), 5);
    // Number gives NaN for a name that does not exist.
    EXPECT_TRUE(std::isnan(rig.Number("B")));
    EXPECT_EQ(rig.Text("&S"), "text");
    EXPECT_EQ(rig.Run("DEL B\nE\n"), kResultUnknownVariable);
    ASSERT_EQ(rig.Run("D=1\nDEL C\nE\n"), 0);
    EXPECT_EQ(store.PermBoundary(), 297);
    EXPECT_EQ(rig.Number("D"), 1);
    EXPECT_EQ(rig.Number("A"), 5);
    // This clears the ordinary D as well, so the table and the heap end up empty.
    ASSERT_EQ(rig.Run("DEL PERM\nE\n"), 0);
    EXPECT_TRUE(std::isnan(rig.Number("A")));
    EXPECT_EQ(store.PermBoundary(), 299);
    EXPECT_EQ(store.NextFree(), 299);
    EXPECT_EQ(store.HeapTop(), 0);
}

TEST(VariableStore, DiscardedLocalsGiveTheirBlocksBack) {
    InterpreterRig rig;
    // Every lookup discards the locals; their string blocks must not pile up in the heap.
    std::string program;
    // Each LOCAL line takes two string blocks of 8 bytes. If they were not given back, 500 rounds
    // would need 8000 bytes and the run would fail.
    for (int i = 0; i < 500; ++i)
        program += "LOCAL &L,&M,N\nA=1\n";
    ASSERT_EQ(rig.Run(program + "E\n"), 0);
    EXPECT_EQ(rig.interpreter.variables.HeapTop(), 0);
    EXPECT_EQ(rig.interpreter.variables.LocalCount(), 0);
    // No lookup follows this LOCAL, so its variable is still there after the run.
    EXPECT_EQ(rig.Run("LOCAL A\nE\n"), 0);
    EXPECT_EQ(rig.interpreter.variables.LocalCount(), 1);
}

TEST(VariableStore, InconsistentHeapStopsTheProgram) {
    InterpreterRig rig;
    ASSERT_EQ(rig.Run("&A=\"abc\"\nE\n"), 0);
    VariableStore& store = rig.interpreter.variables;
    int a = store.Find("&A");
    store.At(a).offset = 2999; // a block reaching past the used heap
    // The damaged block is noticed when the longer text needs room. The run ends there, so B is
    // not created, and Text returns an empty string instead of reading at the bad offset.
    EXPECT_EQ(rig.Run("&A=\"longer text\"\nB=1\nE\n"), kResultVariableSpace);
    EXPECT_TRUE(std::isnan(rig.Number("B")));
    EXPECT_EQ(store.Text(a), "");
}

TEST(VariableStore, ListsAndFailedAssignments) {
    InterpreterRig rig;
    // Spaces around the commas are accepted, and numeric and string names may be mixed in one
    // list.
    EXPECT_EQ(rig.Run("LOCAL A, &B ,C\nE\n"), 0);
    EXPECT_EQ(rig.interpreter.variables.LocalCount(), 3);
    EXPECT_EQ(rig.Run("LOCAL ABCDEF\nE\n"), kResultSyntax);
    EXPECT_EQ(rig.Run("Q=NOPE+1\nE\n"), kResultUnknownVariable);
    EXPECT_TRUE(std::isnan(rig.Number("Q"))); // not left behind
    EXPECT_EQ(rig.Run("ABCDEF=1\nE\n"), kResultSyntax);
    EXPECT_EQ(rig.Run("R=R+1\nE\n"), 0); // a new name is created as 0 before its expression
    EXPECT_EQ(rig.Number("R"), 1);
}
