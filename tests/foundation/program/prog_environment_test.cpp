/*
 * Checks that the program environment is one object for the whole process, which is why the exit
 * code changed here is set back to 0.
 */
#include "foundation/program/prog_environment.h"

#include <gtest/gtest.h>

TEST(ProgEnvironment, OneEnvironmentWithExitCodeAndTheProcessCommandLine) {
    TDProgEnvironment* environment = TDProgEnvironment::GetInstance();
    EXPECT_EQ(environment, TDProgEnvironment::GetInstance());
    EXPECT_EQ(environment->GetExitCode(), 0);
    environment->SetExitCode(-5);
    EXPECT_EQ(environment->GetExitCode(), -5);
    environment->SetExitCode(0);
    EXPECT_NE(environment->GetCommandLine().find("foundation_tests"), std::string::npos);
}
