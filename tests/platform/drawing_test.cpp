// Pixels in a window: SetPixel, the DrawDib stretch of a bottom-up 24-bit
// bitmap, and the host's stretch that must give the same pixels.
#include <platform/graphics.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

using Rgb3 = std::array<uint8_t, 3>;

Rgb3 PixelAt(void* window, int x, int y) {
    Rgb3 p{};
    EXPECT_TRUE(ZubHeadless_ReadPixels(window, x, y, 1, 1, p.data())) << x << "," << y;
    return p;
}

// A bottom-up BGR bitmap whose pixel (column c, row r from the top) is
// (red 10 + c, green 100 + r, blue 200), rows padded to 4 bytes.
struct TestBitmap {
    int width, height;
    std::vector<uint8_t> bits;
    BitmapInfoHeader header;

    TestBitmap(int w, int h) : width(w), height(h), header(Bitmap24Header(w, h)) {
        const int stride = (w * 3 + 3) / 4 * 4;
        bits.assign(static_cast<size_t>(stride) * h, 0xEE);  // padding shows if it is ever read
        for (int r = 0; r < h; ++r) {
            uint8_t* row = &bits[static_cast<size_t>(h - 1 - r) * stride];
            for (int c = 0; c < w; ++c) {
                row[c * 3 + 0] = 200;
                row[c * 3 + 1] = static_cast<uint8_t>(100 + r);
                row[c * 3 + 2] = static_cast<uint8_t>(10 + c);
            }
        }
    }
    static Rgb3 Expected(int column, int row) {
        return {static_cast<uint8_t>(10 + column), static_cast<uint8_t>(100 + row), 200};
    }
};

class DrawingTest : public HeadlessTest {
protected:
    // Draws the bitmap's source area into the host window's destination area.
    bool Draw(const TestBitmap& bitmap, int x, int y, int w, int h, int xs, int ys, int ws, int hs) {
        const Hdrawdib dib = DrawDibOpen();
        const WindowDC dc(m_host.Handle());
        const bool drawn =
            DrawDibDraw(dib, dc.Get(), x, y, w, h, &bitmap.header, bitmap.bits.data(), xs, ys, ws, hs, 0);
        DrawDibClose(dib);
        return drawn;
    }

    HostWindow m_host{16, 12};
};

TEST_F(DrawingTest, WindowsStartBlack) {
    std::vector<uint8_t> pixels(16 * 12 * 3, 0x55);
    ASSERT_TRUE(ZubHeadless_ReadPixels(m_host.Get(), 0, 0, 16, 12, pixels.data()));
    for (uint8_t v : pixels) ASSERT_EQ(v, 0);
}

TEST_F(DrawingTest, ReadingOutsideTheClientAreaFails) {
    uint8_t p[3 * 4];
    EXPECT_FALSE(ZubHeadless_ReadPixels(m_host.Get(), 15, 0, 2, 1, p));
    EXPECT_FALSE(ZubHeadless_ReadPixels(m_host.Get(), -1, 0, 1, 1, p));
    EXPECT_FALSE(ZubHeadless_ReadPixels(m_host.Get(), 0, 11, 1, 2, p));
    EXPECT_FALSE(ZubHeadless_ReadPixels(nullptr, 0, 0, 1, 1, p));
    EXPECT_TRUE(ZubHeadless_ReadPixels(m_host.Get(), 15, 11, 1, 1, p));
}

TEST_F(DrawingTest, SetPixelWritesRedGreenBlueAndClips) {
    const WindowDC dc(m_host.Handle());
    SetPixel(dc.Get(), 3, 2, Rgb(10, 20, 30));
    SetPixel(dc.Get(), 16, 0, Rgb(255, 255, 255));
    SetPixel(dc.Get(), -1, 5, Rgb(255, 255, 255));
    SetPixel(nullptr, 0, 0, Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(m_host.Get(), 3, 2), (Rgb3{10, 20, 30}));
    EXPECT_EQ(PixelAt(m_host.Get(), 15, 0), (Rgb3{0, 0, 0}));
    EXPECT_EQ(PixelAt(m_host.Get(), 0, 5), (Rgb3{0, 0, 0}));
}

// Equal size: the bitmap's last row in memory is the top row on screen and
// its bytes blue, green, red become red, green, blue. Rows of width 3 are
// padded to 12 bytes.
TEST_F(DrawingTest, EqualSizeCopiesEveryPixel) {
    const TestBitmap bitmap(3, 2);
    ASSERT_TRUE(Draw(bitmap, 1, 1, 3, 2, 0, 0, 3, 2));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(PixelAt(m_host.Get(), 1 + c, 1 + r), TestBitmap::Expected(c, r)) << c << "," << r;
    }
    EXPECT_EQ(PixelAt(m_host.Get(), 0, 1), (Rgb3{0, 0, 0}));
    EXPECT_EQ(PixelAt(m_host.Get(), 4, 1), (Rgb3{0, 0, 0}));
    EXPECT_EQ(PixelAt(m_host.Get(), 1, 3), (Rgb3{0, 0, 0}));
}

TEST_F(DrawingTest, DoubleSizeRepeatsEachPixelTwice) {
    const TestBitmap bitmap(2, 2);
    ASSERT_TRUE(Draw(bitmap, 0, 0, 4, 4, 0, 0, 2, 2));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(m_host.Get(), x, y), TestBitmap::Expected(x / 2, y / 2));
    }
}

// Destination column j takes source column (j * source width) / destination
// width: 5 columns into 3 take 0, 1, 3; 3 rows into 5 take 0, 0, 1, 1, 2.
TEST_F(DrawingTest, StretchTakesTheIntegerRuleColumnAndRow) {
    const TestBitmap bitmap(5, 3);
    ASSERT_TRUE(Draw(bitmap, 0, 0, 3, 5, 0, 0, 5, 3));
    const int columns[] = {0, 1, 3};
    const int rows[] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(PixelAt(m_host.Get(), j, i), TestBitmap::Expected(columns[j], rows[i]));
    }
}

// The source rectangle counts from the picture's top-left corner.
TEST_F(DrawingTest, SourceRectangleCountsFromTheTop) {
    const TestBitmap bitmap(6, 5);
    ASSERT_TRUE(Draw(bitmap, 0, 0, 2, 2, 3, 1, 2, 2));
    EXPECT_EQ(PixelAt(m_host.Get(), 0, 0), TestBitmap::Expected(3, 1));
    EXPECT_EQ(PixelAt(m_host.Get(), 1, 1), TestBitmap::Expected(4, 2));
    EXPECT_EQ(PixelAt(m_host.Get(), 2, 0), (Rgb3{0, 0, 0}));
}

TEST_F(DrawingTest, DrawingIsClippedToTheClientArea) {
    const TestBitmap bitmap(8, 8);
    ASSERT_TRUE(Draw(bitmap, -3, -2, 16, 16, 0, 0, 8, 8));               // 2x, partly above and left
    EXPECT_EQ(PixelAt(m_host.Get(), 0, 0), TestBitmap::Expected(1, 1));  // destination (3, 2)
    EXPECT_EQ(PixelAt(m_host.Get(), 12, 13 - 2), TestBitmap::Expected(7, 6));
    ASSERT_TRUE(Draw(bitmap, 14, 10, 8, 8, 0, 0, 8, 8));  // partly right and below
    EXPECT_EQ(PixelAt(m_host.Get(), 15, 11), TestBitmap::Expected(1, 1));
    EXPECT_TRUE(Draw(bitmap, 100, 100, 8, 8, 0, 0, 8, 8)) << "wholly outside: nothing to draw";
}

TEST_F(DrawingTest, BadArgumentsDrawNothing) {
    const TestBitmap bitmap(4, 4);
    EXPECT_FALSE(Draw(bitmap, 0, 0, 4, 4, 1, 0, 4, 4)) << "source beyond the bitmap";
    EXPECT_FALSE(Draw(bitmap, 0, 0, 0, 4, 0, 0, 4, 4));
    TestBitmap paletted(4, 4);
    paletted.header.biBitCount = 8;
    EXPECT_FALSE(Draw(paletted, 0, 0, 4, 4, 0, 0, 4, 4));
    const Hdrawdib closed = DrawDibOpen();
    EXPECT_TRUE(DrawDibClose(closed));
    EXPECT_FALSE(DrawDibClose(closed));
    const WindowDC dc(m_host.Handle());
    EXPECT_FALSE(DrawDibDraw(closed, dc.Get(), 0, 0, 4, 4, &bitmap.header, bitmap.bits.data(), 0, 0, 4, 4, 0));
    std::vector<uint8_t> pixels(16 * 12 * 3, 0x55);
    ASSERT_TRUE(ZubHeadless_ReadPixels(m_host.Get(), 0, 0, 16, 12, pixels.data()));
    for (uint8_t v : pixels) ASSERT_EQ(v, 0);
}

// The display library's presenter and DrawDib must put the same pixels on
// screen for the same picture and rectangle.
TEST_F(DrawingTest, StretchPixelsMatchesDrawDib) {
    std::mt19937 random(7);
    HostWindow viaDrawDib(64, 48);
    HostWindow viaHost(64, 48);
    for (int round = 0; round < 40; ++round) {
        const int sw = 4 * std::uniform_int_distribution<int>(1, 12)(random);
        const int sh = std::uniform_int_distribution<int>(1, 40)(random);
        const int x = std::uniform_int_distribution<int>(-20, 60)(random);
        const int y = std::uniform_int_distribution<int>(-20, 44)(random);
        const int w = std::uniform_int_distribution<int>(1, 90)(random);
        const int h = std::uniform_int_distribution<int>(1, 70)(random);
        std::vector<uint8_t> rgb(static_cast<size_t>(sw) * sh * 3);
        for (uint8_t& v : rgb) v = static_cast<uint8_t>(random());
        // The same picture as a bottom-up BGR bitmap.
        std::vector<uint8_t> bgr(rgb.size());
        for (int r = 0; r < sh; ++r) {
            for (int c = 0; c < sw; ++c) {
                const uint8_t* from = &rgb[(static_cast<size_t>(r) * sw + c) * 3];
                uint8_t* to = &bgr[(static_cast<size_t>(sh - 1 - r) * sw + c) * 3];
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        const BitmapInfoHeader header = Bitmap24Header(sw, sh);
        const Hdrawdib dib = DrawDibOpen();
        {
            const WindowDC dc(viaDrawDib.Handle());
            ASSERT_TRUE(DrawDibDraw(dib, dc.Get(), x, y, w, h, &header, bgr.data(), 0, 0, sw, sh, 0));
        }
        DrawDibClose(dib);
        ASSERT_TRUE(ZubHeadless_StretchPixels(viaHost.Get(), x, y, w, h, rgb.data(), sw, sh));
        std::vector<uint8_t> a(64 * 48 * 3), b(64 * 48 * 3);
        ASSERT_TRUE(ZubHeadless_ReadPixels(viaDrawDib.Get(), 0, 0, 64, 48, a.data()));
        ASSERT_TRUE(ZubHeadless_ReadPixels(viaHost.Get(), 0, 0, 64, 48, b.data()));
        ASSERT_EQ(a, b) << "round " << round;
    }
    EXPECT_FALSE(ZubHeadless_StretchPixels(nullptr, 0, 0, 1, 1, nullptr, 1, 1));
}

// Equal widths copy each row as one run: every pixel still follows the rule,
// at any clip and source rectangle, and nothing outside the rectangle changes.
// The same holds when a host lends its threads to the row copies.
void ExpectEqualWidthsFollowTheRuleAtAnyClip() {
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const TestBitmap bitmap(draw(1, 40), draw(1, 30));
        const int xs = draw(0, bitmap.width - 1), ys = draw(0, bitmap.height - 1);
        const int ws = draw(1, bitmap.width - xs), hs = draw(1, bitmap.height - ys);
        const int x = draw(-30, 60), y = draw(-20, 44), h = draw(1, 70);
        HostWindow window(64, 48);
        const Hdrawdib dib = DrawDibOpen();
        {
            const WindowDC dc(window.Handle());
            ASSERT_TRUE(DrawDibDraw(dib, dc.Get(), x, y, ws, h, &bitmap.header, bitmap.bits.data(), xs, ys, ws, hs, 0));
        }
        DrawDibClose(dib);
        std::vector<uint8_t> shown(64 * 48 * 3);
        ASSERT_TRUE(ZubHeadless_ReadPixels(window.Get(), 0, 0, 64, 48, shown.data()));
        for (int row = 0; row < 48; ++row)
            for (int column = 0; column < 64; ++column) {
                const int i = row - y, j = column - x;
                const bool inside = i >= 0 && i < h && j >= 0 && j < ws;
                const Rgb3 expected = inside ? TestBitmap::Expected(xs + j, ys + i * hs / h) : Rgb3{0, 0, 0};
                const uint8_t* p = &shown[(static_cast<size_t>(row) * 64 + column) * 3];
                ASSERT_EQ((Rgb3{p[0], p[1], p[2]}), expected) << "round " << round << " at " << column << "," << row;
            }
    }
}

TEST_F(DrawingTest, EqualWidthsFollowTheRuleAtAnyClip) { ExpectEqualWidthsFollowTheRuleAtAnyClip(); }

// A host's row runner: three bands, the last first, each on a thread of its own.
std::atomic<int> g_bandsRun{0};
void RunOnThreads(int rows, size_t, ZubHeadlessRowBand band, void* context) {
    std::vector<std::thread> threads;
    for (int k = 2; k >= 0; --k)
        threads.emplace_back([=] {
            band(context, rows * k / 3, rows * (k + 1) / 3);
            ++g_bandsRun;
        });
    for (std::thread& thread : threads) thread.join();
}

class RowRunnerTest : public HeadlessTest {
protected:
    RowRunnerTest() { ZubHeadless_SetRowRunner(&RunOnThreads); }
    ~RowRunnerTest() override { ZubHeadless_SetRowRunner(nullptr); }
};

TEST_F(RowRunnerTest, LentThreadsCopyTheSamePixels) {
    g_bandsRun = 0;
    ExpectEqualWidthsFollowTheRuleAtAnyClip();
    // Every read ran through the runner, and the draws that reached the window.
    EXPECT_GT(g_bandsRun.load(), 60 * 3);
}

TEST_F(DrawingTest, ResizingKeepsWhatStillFits) {
    HostWindow host;
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(host.Handle()));
    {
        const WindowDC dc(dialog.GetSafeHwnd());
        SetPixel(dc.Get(), 2, 3, Rgb(1, 2, 3));
        SetPixel(dc.Get(), 9, 9, Rgb(4, 5, 6));
    }
    dialog.MoveWindow(0, 0, 8, 8, false);
    dialog.MoveWindow(0, 0, 20, 20, false);
    EXPECT_EQ(PixelAt(dialog.GetSafeHwnd(), 2, 3), (Rgb3{1, 2, 3}));
    EXPECT_EQ(PixelAt(dialog.GetSafeHwnd(), 9, 9), (Rgb3{0, 0, 0})) << "cut off, then grown black";
}

}  // namespace
}  // namespace zub::platform::test
