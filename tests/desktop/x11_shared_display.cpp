/*
 * Starts a display with openbox when the test run begins and destroys it when the tests are over;
 * SharedDisplay lends the pointer, null outside that span, and gtest deletes the environment main
 * registers.
 */
#include "x11_shared_display.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillmere::testing {
namespace {

std::unique_ptr<TestDisplay> shared;

class SharedDisplayEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { shared = std::make_unique<TestDisplay>(WindowManager::Openbox); }
    void TearDown() override { shared.reset(); }
};

}  // namespace

TestDisplay* SharedDisplay() {
    return shared.get();
}

}  // namespace quillmere::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new quillmere::testing::SharedDisplayEnvironment);
    return RUN_ALL_TESTS();
}
