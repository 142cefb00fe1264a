// The suite ends the engine's workers before the program exits, as a host
// does when it releases its last component, instead of leaving sleeping
// workers for the system to end at exit.
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

namespace {

class EngineThreadsEnvironment : public testing::Environment {
public:
    void TearDown() override { zub::StopEngineThreads(); }
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new EngineThreadsEnvironment);

}  // namespace
