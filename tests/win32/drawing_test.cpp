// DrawDib and GDI output read back from a real window.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <platform/graphics.h>
#include <resource.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;
using platform::Message;

// Answers WM_PAINT by drawing one marker pixel and leaves other messages to the base class, so the
// rest of the client area is free for the tests to draw on.
class PaintProbe : public Dialog {
public:
    PaintProbe() : Dialog(IDD_FISHEYE_VIEWER, nullptr) {}
    int paints = 0;
    bool hadContext = false;

protected:
    intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }

private:
    intptr_t OnPaint(const Message&) {
        ++paints;
        // Painting must go through this context to validate the window; a region left invalid
        // would make the system send WM_PAINT again and again.
        platform::PaintDC dc(GetSafeHwnd());
        hadContext = dc.Get() != nullptr;
        platform::SetPixel(dc.Get(), 3, 4, platform::Rgb(10, 20, 30));
        return 0;
    }
    static constexpr platform::MessageEntry<PaintProbe> kTable[] = {
        platform::OnMessage(platform::kWmPaint, &PaintProbe::OnPaint),
    };
};

class DrawingTest : public ::testing::Test {
protected:
    // The first paint is finished before a test begins. UpdateWindow delivers a pending WM_PAINT
    // at once and the pump handles what is left, so that a late repaint does not wipe out what the
    // test has drawn.
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(host.Get()));
        dialog.ShowWindow(platform::kSwShow);
        ::UpdateWindow(dialog.GetSafeHwnd());
        PumpPending();
    }

    COLORREF PixelAt(int x, int y) {
        platform::WindowDC dc(dialog.GetSafeHwnd());
        return ::GetPixel(reinterpret_cast<HDC>(dc.Get()), x, y);
    }

    HostWindow host;
    PaintProbe dialog;
};

// A 4 x 2 picture; colour of column c, row r counted from the top.
constexpr uint8_t kRed[2][4] = {{255, 0, 0, 40}, {0, 90, 200, 255}};
constexpr uint8_t kGreen[2][4] = {{0, 255, 0, 50}, {60, 90, 100, 255}};
constexpr uint8_t kBlue[2][4] = {{0, 0, 255, 60}, {120, 90, 0, 255}};

// The eight colours all differ, so a colour read from the screen identifies its source pixel.
COLORREF Expected(int c, int r) { return RGB(kRed[r][c], kGreen[r][c], kBlue[r][c]); }

// Rows bottom-up, bytes blue, green, red, as DrawDib takes them.
std::array<uint8_t, 24> BottomUpBits() {
    std::array<uint8_t, 24> bits{};
    for (int r = 0; r < 2; ++r) {
        // A row takes 4 * 3 = 12 bytes, already a multiple of 4, so it needs no padding. The top
        // row, r = 0, starts at byte 12 and the bottom row at byte 0; the red top-left pixel
        // becomes bytes 12 to 14 with the values 0, 0, 255.
        uint8_t* row = bits.data() + (1 - r) * 12;
        for (int c = 0; c < 4; ++c) {
            row[c * 3] = kBlue[r][c];
            row[c * 3 + 1] = kGreen[r][c];
            row[c * 3 + 2] = kRed[r][c];
        }
    }
    return bits;
}

TEST_F(DrawingTest, DrawDibPutsTheBitmapOnScreenAtItsSizeAndStretched) {
    const std::array<uint8_t, 24> bits = BottomUpBits();
    const platform::BitmapInfoHeader header = platform::Bitmap24Header(4, 2);
    const platform::Hdrawdib hdd = platform::DrawDibOpen();
    ASSERT_NE(hdd, nullptr);
    struct Case {
        int x, y, scale;
    };
    // The three destinations lie apart, at x 10 to 13, 40 to 47 and 80 to 91, so no drawing covers
    // another.
    constexpr Case kCases[] = {{10, 20, 1}, {40, 20, 2}, {80, 30, 3}};
    {
        // The block releases this context before the pixels are read back through other ones.
        platform::WindowDC dc(dialog.GetSafeHwnd());
        for (const Case& c : kCases) {
            EXPECT_TRUE(platform::DrawDibDraw(hdd, dc.Get(), c.x, c.y, 4 * c.scale, 2 * c.scale, &header, bits.data(),
                                              0, 0, 4, 2, 0));
        }
    }
    for (const Case& c : kCases) {
        for (int y = 0; y < 2 * c.scale; ++y) {
            for (int x = 0; x < 4 * c.scale; ++x) {
                // Integer division finds the source pixel: at scale 3, x = 7 and y = 4 give column
                // 2, row 1, which is RGB(200, 100, 0).
                EXPECT_EQ(PixelAt(c.x + x, c.y + y), Expected(x / c.scale, y / c.scale))
                    << "scale " << c.scale << " at " << x << "," << y;
            }
        }
        // Nothing beyond the destination rectangle.
        EXPECT_EQ(PixelAt(c.x + 4 * c.scale, c.y), PixelAt(c.x - 1, c.y));
    }
    EXPECT_TRUE(platform::DrawDibClose(hdd));
}

// Source pixel (column, row) whose colour a screen pixel has; (-1, -1) for a
// colour that is no pixel of the picture.
std::pair<int, int> SourceOf(COLORREF colour) {
    // The first match is the only one, as no colour occurs twice in the picture.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (Expected(c, r) == colour) return {c, r};
        }
    }
    return {-1, -1};
}

// At ratios other than whole numbers the system chooses its own nearest
// pixels (they need not be the headless backend's), but it never merges
// pixels, even when shrinking, and keeps them in order.
TEST_F(DrawingTest, DrawDibKeepsWholeSourcePixelsInOrderAtAnyRatio) {
    const std::array<uint8_t, 24> bits = BottomUpBits();
    const platform::BitmapInfoHeader header = platform::Bitmap24Header(4, 2);
    const platform::Hdrawdib hdd = platform::DrawDibOpen();
    ASSERT_NE(hdd, nullptr);
    struct Case {
        int width, height;
    };
    // Both enlargements and reductions. In the reductions a stretch that averaged neighbours would
    // blend, say, red and green into a colour that is not in the picture, and SourceOf would
    // answer (-1, -1).
    constexpr Case kCases[] = {{6, 3}, {7, 5}, {3, 2}, {2, 1}, {5, 4}, {3, 1}};
    int x = 10;
    {
        platform::WindowDC dc(dialog.GetSafeHwnd());
        for (const Case& c : kCases) {
            EXPECT_TRUE(
                platform::DrawDibDraw(hdd, dc.Get(), x, 100, c.width, c.height, &header, bits.data(), 0, 0, 4, 2, 0));
            // Leaves two pixels between pictures: they start at x = 10, 18, 27, 32, 36 and 43. The
            // reading loop must advance by the same step to find them again.
            x += c.width + 2;
        }
    }
    x = 10;
    for (const Case& c : kCases) {
        // The source columns chosen in the first line. Every later line has to use the same ones,
        // so a picture whose lines are sampled differently is caught.
        std::vector<int> firstRowColumns;
        int previousRow = 0;
        for (int i = 0; i < c.height; ++i) {
            int previousColumn = 0;
            for (int j = 0; j < c.width; ++j) {
                const auto [column, row] = SourceOf(PixelAt(x + j, 100 + i));
                ASSERT_GE(column, 0) << c.width << "x" << c.height << " at " << j << "," << i << " merges pixels";
                EXPECT_GE(column, previousColumn) << c.width << "x" << c.height << " at " << j << "," << i;
                EXPECT_GE(row, previousRow) << c.width << "x" << c.height << " at " << j << "," << i;
                // Stored before the comparison below, so the index j exists from the first line
                // on.
                if (i == 0) firstRowColumns.push_back(column);
                EXPECT_EQ(column, firstRowColumns[j]) << c.width << "x" << c.height << " at " << j << "," << i;
                previousColumn = column;
                // Updated only at the end of a line, so each pixel of a line is compared with the
                // source row on which the line above ended.
                if (j == c.width - 1) previousRow = row;
            }
        }
        x += c.width + 2;
    }
    EXPECT_TRUE(platform::DrawDibClose(hdd));
}

TEST_F(DrawingTest, SetPixelThroughAWindowContext) {
    {
        platform::WindowDC dc(dialog.GetSafeHwnd());
        ASSERT_NE(dc.Get(), nullptr);
        platform::SetPixel(dc.Get(), 100, 50, platform::Rgb(255, 255, 255));
        // Three different values show up swapped channels, which would read back as 3, 2, 1; the
        // white pixel cannot reveal that.
        platform::SetPixel(dc.Get(), 101, 51, platform::Rgb(1, 2, 3));
    }
    EXPECT_EQ(PixelAt(100, 50), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(101, 51), RGB(1, 2, 3));
}

TEST_F(DrawingTest, APaintPassDrawsAndValidatesTheWindow) {
    // SetUp has already painted the window, so only the increase is meaningful. UpdateWindow sends
    // WM_PAINT directly, without the queue, which makes exactly one more paint the expected count.
    const int before = dialog.paints;
    ::InvalidateRect(dialog.GetSafeHwnd(), nullptr, FALSE);
    ::UpdateWindow(dialog.GetSafeHwnd());
    EXPECT_EQ(dialog.paints, before + 1);
    EXPECT_TRUE(dialog.hadContext);
    // No update region may remain after the paint, which shows that the handler validated the
    // window.
    EXPECT_FALSE(::GetUpdateRect(dialog.GetSafeHwnd(), nullptr, FALSE));
    EXPECT_EQ(PixelAt(3, 4), RGB(10, 20, 30));
}

TEST_F(DrawingTest, InvalidateAllWindowsAsksEveryWindowToRepaint) {
    const int before = dialog.paints;
    platform::InvalidateAllWindows();
    // The repaint comes through the message queue, so it has to be waited for. Any increase is
    // enough, as the window may be painted more than once meanwhile.
    EXPECT_TRUE(PumpUntil([&] { return dialog.paints > before; }, 2000));
}

}  // namespace
}  // namespace zub::test
