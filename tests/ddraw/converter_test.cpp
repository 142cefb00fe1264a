/*
 * Checks the factory and release functions, which tie each object to a numeric kind, and the
 * converter, which swaps the first and third byte of packed three-byte pixels. The kind tests call
 * the functions directly and compare the library's counters before and after. The converter tests
 * share a fixture that makes a new converter for each test and releases it in TearDown.
 */
#include <ZubDDrawV2.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

ZubDDrawStats Stats() {
    ZubDDrawStats s;
    ZubDDraw_GetStats(&s);
    return s;
}

TEST(DDrawKinds, EachFactoryMakesOnlyItsOwnKind) {
    EXPECT_EQ(ZubDDraw_Create(kZubColorConverterKind), nullptr);
    EXPECT_EQ(ZubDDraw_Create(0), nullptr);
    EXPECT_EQ(ZBColor_Create(kZubDDrawPresenterKind), nullptr);
    EXPECT_EQ(ZBColor_Create(-1), nullptr);
    EXPECT_EQ(kZubDDrawPresenterKind, 536582);
    EXPECT_EQ(kZubColorConverterKind, 536577);
}

TEST(DDrawKinds, ReleaseNeedsTheKindOfTheObject) {
    // The counters belong to the whole library and other tests may have moved them, so the checks
    // below compare with this snapshot instead of fixed numbers.
    const ZubDDrawStats before = Stats();
    DDrawPresenter* presenter = ZubDDraw_Create(kZubDDrawPresenterKind);
    ColorConverter* converter = ZBColor_Create(kZubColorConverterKind);
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(Stats().presentersAlive, before.presentersAlive + 1);
    EXPECT_EQ(Stats().convertersAlive, before.convertersAlive + 1);

    // A wrong kind or a null pointer gives a negative status and changes no count, so both objects
    // stay owned by this test until the matching releases below.
    EXPECT_LT(ZubDDraw_Release(presenter, kZubColorConverterKind), 0);
    EXPECT_LT(ZBColor_Release(converter, kZubDDrawPresenterKind), 0);
    EXPECT_LT(ZubDDraw_Release(nullptr, kZubDDrawPresenterKind), 0);
    EXPECT_LT(ZBColor_Release(nullptr, kZubColorConverterKind), 0);
    EXPECT_EQ(Stats().presentersAlive, before.presentersAlive + 1);
    EXPECT_EQ(Stats().convertersAlive, before.convertersAlive + 1);

    EXPECT_EQ(ZubDDraw_Release(presenter, kZubDDrawPresenterKind), 0);
    EXPECT_EQ(ZBColor_Release(converter, kZubColorConverterKind), 0);
    EXPECT_EQ(Stats().presentersAlive, before.presentersAlive);
    EXPECT_EQ(Stats().convertersAlive, before.convertersAlive);
    // Releasing lowers the alive counts but not the created counts, which stay one higher.
    EXPECT_EQ(Stats().presentersCreated, before.presentersCreated + 1);
    EXPECT_EQ(Stats().convertersCreated, before.convertersCreated + 1);
}

class ConverterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(converter, nullptr); }
    void TearDown() override { ZBColor_Release(converter, kZubColorConverterKind); }
    // Made while the fixture is constructed, before SetUp checks it for null.
    ColorConverter* converter = ZBColor_Create(kZubColorConverterKind);
};

TEST_F(ConverterTest, ExchangesBlueAndRedOfEveryPixel) {
    const int width = 3, height = 2;
    std::vector<uint8_t> bgr(width * height * 3);
    // The 18 bytes run from 10 to 27 without a repeat, so a misplaced channel shows: the first
    // pixel 10, 11, 12 must come out as 12, 11, 10.
    for (std::size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(10 + i);
    std::vector<uint8_t> out(bgr.size() + 4, 0xEE);  // guard bytes after the image
    EXPECT_EQ(converter->Convert(bgr.data(), out.data(), width, height), 0);
    for (std::size_t p = 0; p < bgr.size(); p += 3) {
        EXPECT_EQ(out[p], bgr[p + 2]);
        EXPECT_EQ(out[p + 1], bgr[p + 1]);
        EXPECT_EQ(out[p + 2], bgr[p]);
    }
    for (std::size_t i = bgr.size(); i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
}

TEST_F(ConverterTest, RefusesMissingBuffersAndEmptySizes) {
    std::vector<uint8_t> in(12, 1), out(12, 0xEE);
    EXPECT_LT(converter->Convert(nullptr, out.data(), 2, 2), 0);
    EXPECT_LT(converter->Convert(in.data(), nullptr, 2, 2), 0);
    EXPECT_LT(converter->Convert(in.data(), out.data(), 0, 2), 0);
    EXPECT_LT(converter->Convert(in.data(), out.data(), 2, -1), 0);
    // The fill value is still there, so the refused calls wrote nothing.
    EXPECT_EQ(out, std::vector<uint8_t>(12, 0xEE));
}

}  // namespace
