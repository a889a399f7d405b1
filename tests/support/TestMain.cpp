// The main() of every test program: each test starts, and leaves, the program-wide state of a model tool as a
// fresh program has it, so the order the tests run in never matters.
#include "modeltool/window/ProgramState.h"

#include <gtest/gtest.h>

namespace {
class ProgramStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ProgramState::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ProgramState::Reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
    return RUN_ALL_TESTS();
}
