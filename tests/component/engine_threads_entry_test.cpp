// The Linux entry points of the component's engine thread count: counts held
// to their range, 0 giving the default of the cores or of ZUBFISHEYE_THREADS.
#include <gtest/gtest.h>
#include <zubfisheye/threads.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace zub::test {
namespace {

constexpr const char* kVariable = "ZUBFISHEYE_THREADS";

// Takes ZUBFISHEYE_THREADS out of the environment for the test and puts back
// what was there.
class EngineThreadsEntryTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv(kVariable)) m_saved = value;
        unsetenv(kVariable);
    }
    void TearDown() override {
        if (m_saved)
            setenv(kVariable, m_saved->c_str(), 1);
        else
            unsetenv(kVariable);
        ZubFisheye_SetEngineThreads(0);
    }

    static int CoresDefault() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8); }

    std::optional<std::string> m_saved;
};

TEST_F(EngineThreadsEntryTest, CountsAreHeldToTheirRange) {
    const struct {
        int set, expected;
    } cases[] = {{1, 1},   {4, 4},   {64, 64}, {65, 64}, {100000, 64},
                 {0, CoresDefault()}, {-1, CoresDefault()}, {-100000, CoresDefault()}};
    for (const auto& c : cases) {
        ZubFisheye_SetEngineThreads(c.set);
        EXPECT_EQ(ZubFisheye_GetEngineThreads(), c.expected) << c.set;
    }
}

// The variable is read each time 0 asks for the default; what it cannot
// give leaves the count of the cores.
TEST_F(EngineThreadsEntryTest, ZeroTakesTheEnvironmentsCount) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"3", 3},  {"1", 1},   {"200", 64}, {"0", CoresDefault()}, {"-2", CoresDefault()},
                 {"2x", CoresDefault()}, {"", CoresDefault()}};
    for (const auto& c : cases) {
        setenv(kVariable, c.value, 1);
        ZubFisheye_SetEngineThreads(5);
        ZubFisheye_SetEngineThreads(0);
        EXPECT_EQ(ZubFisheye_GetEngineThreads(), c.expected) << "'" << c.value << "'";
    }
}

}  // namespace
}  // namespace zub::test
