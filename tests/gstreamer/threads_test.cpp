// The threads property in a process of its own, whose engine has not run
// before: the count reaches the engine's environment before its first frame,
// and a later change is refused with a warning.
#include <cstdlib>

#include "element_fixture.h"

namespace zub::test {
namespace {

TEST_F(ElementTest, ThreadsReachTheEngineBeforeItStartsAndWarnAfter) {
    ASSERT_EQ(std::getenv("ZUBFISHEYE_THREADS"), nullptr) << "run without ZUBFISHEYE_THREADS";
    Set("circle", CircleText(m_camera.Params()).c_str());
    Set("threads", "3");
    Push();
    ASSERT_NE(std::getenv("ZUBFISHEYE_THREADS"), nullptr);
    EXPECT_STREQ(std::getenv("ZUBFISHEYE_THREADS"), "3");
    EXPECT_EQ(TakeWarnings(), 0);
    Set("threads", "5");
    Push();
    EXPECT_EQ(TakeWarnings(), 1);
    EXPECT_STREQ(std::getenv("ZUBFISHEYE_THREADS"), "3");
    // Back to the count in force, or to the engine's own choice: nothing to say.
    for (const char* count : {"3", "0"}) {
        Set("threads", count);
        Push();
        EXPECT_EQ(TakeWarnings(), 0) << count;
    }
}

}  // namespace
}  // namespace zub::test
