// The real library presenting into a real window: the surface path must put
// on screen exactly what DrawDib puts there for the same picture.
#include <ZubDDrawV2.h>
#include <gtest/gtest.h>
#include <vfw.h>
#include <windows.h>

#include <vector>

namespace {

// The window holds two pictures side by side, at (10, 10) and (200, 150). The widest test case
// ends at x = 360 and the tallest at y = 240, and the first picture never reaches the second.
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 300;

// A packed RGB image whose pixel (x, y) is (x * 5, y * 7, (x ^ y) * 3), bytes mod 256.
std::vector<uint8_t> PatternImage(int width, int height) {
    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            // For the 40 x 30 picture used below no byte wraps: the largest values are 39 * 5 =
            // 195, 29 * 7 = 203 and 63 * 3 = 189.
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>(y * 7);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
        }
    }
    return image;
}

// The same picture as the bitmap path hands it to DrawDib: bottom-up, blue-green-red.
std::vector<uint8_t> BottomUpBgr(const std::vector<uint8_t>& rgb, int width, int height) {
    std::vector<uint8_t> out(rgb.size());
    for (int y = 0; y < height; ++y) {
        // Output row 0 is the last picture row: with a height of 30, y = 0 reads row 29.
        const uint8_t* s = &rgb[static_cast<std::size_t>(height - 1 - y) * width * 3];
        uint8_t* d = &out[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return out;
}

template <class Fn>
Fn Resolve(HMODULE module, const char* name) {
    // The step through void* avoids the warning some compilers give for a direct cast between
    // function pointer types. A missing export gives null, which SetUp checks.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The library loaded by name and resolved by export name, as the component does.
class Library {
public:
    // If loading fails, both function pointers keep their null initial values, and the first
    // assertions in SetUp report it.
    Library() : m_module(LoadLibraryA("ZubDDrawV2.dll")) {
        if (!m_module) return;
        create = Resolve<ZubDDrawCreateFn>(m_module, "ZubDDraw_Create");
        release = Resolve<ZubDDrawReleaseFn>(m_module, "ZubDDraw_Release");
    }
    ~Library() {
        // The presenter's code lives in this module, so the presenter must be gone by now.
        // TearDown releases it before the fixture's members are destroyed.
        if (m_module) FreeLibrary(m_module);
    }
    // A copy would free the same module handle twice.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    ZubDDrawCreateFn create = nullptr;
    ZubDDrawReleaseFn release = nullptr;

private:
    HMODULE m_module;
};

class PresentGdiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(library.create, nullptr);
        ASSERT_NE(library.release, nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZubDDrawTestWindow";
        // The result is ignored on purpose: the class stays registered for the process, so
        // registering it again for a later test fails, yet the window can still be created from
        // it.
        RegisterClassA(&wc);
        // A popup without border or caption has a client area as large as the window, so the full
        // 400 x 300 pixels can be drawn on.
        window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kWindowWidth, kWindowHeight,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        // Deals with the pending paint message before the tests draw anything.
        UpdateWindow(window);
        drawDib = DrawDibOpen();
        ASSERT_NE(drawDib, nullptr);
        presenter = library.create(kZubDDrawPresenterKind);
        ASSERT_NE(presenter, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, so each handle is tested before
        // use. The presenter goes first, while its window still exists.
        if (presenter) {
            presenter->DestroySurface(1);
            presenter->Shutdown();
            library.release(presenter, kZubDDrawPresenterKind);
        }
        if (drawDib) DrawDibClose(drawDib);
        if (window) DestroyWindow(window);
    }

    // The client pixels of a rectangle, top-down RGB.
    std::vector<uint8_t> Read(int x, int y, int w, int h) const {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the rows run top-down. With 32 bits per pixel no row needs
        // padding, whereas a 97 pixel row of 24 bits would take 291 bytes plus one of padding.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, screen, x, y, SRCCOPY);
        // GDI may hold back drawing calls in a batch, so it has to be flushed before the bitmap's
        // memory is read directly.
        GdiFlush();
        std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        const auto* p = static_cast<const uint8_t*>(bits);
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
            // Each pixel in memory is blue, green, red and an unused byte, so red is at offset 2.
            rgb[i * 3] = p[i * 4 + 2];
            rgb[i * 3 + 1] = p[i * 4 + 1];
            rgb[i * 3 + 2] = p[i * 4];
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one is
        // put back first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, screen);
        return rgb;
    }

    void DrawWithDrawDib(const std::vector<uint8_t>& rgb, int sw, int sh, int x, int y, int w, int h) const {
        const std::vector<uint8_t> bgr = BottomUpBgr(rgb, sw, sh);
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(header);
        header.biWidth = sw;
        // A positive height declares the rows bottom-up, which matches the order BottomUpBgr
        // produces.
        header.biHeight = sh;
        header.biPlanes = 1;
        header.biBitCount = 24;
        HDC dc = GetDC(window);
        // The const_cast is needed because DrawDibDraw takes a non-const pointer to the pixels.
        DrawDibDraw(drawDib, dc, x, y, w, h, &header, const_cast<uint8_t*>(bgr.data()), 0, 0, sw, sh, 0);
        ReleaseDC(window, dc);
    }

    Library library;
    HWND window = nullptr;
    HDRAWDIB drawDib = nullptr;
    DDrawPresenter* presenter = nullptr;
};

TEST_F(PresentGdiTest, SurfacePathMatchesTheBitmapPath) {
    // Widths are multiples of 4, as the viewer's images are.
    const int sw = 40, sh = 30;
    const std::vector<uint8_t> image = PatternImage(sw, sh);
    ASSERT_NE(presenter->AttachWindow(window), 0);
    ASSERT_GE(presenter->Initialize(), 0);
    ASSERT_GE(presenter->CreateSurface(kZubSurfaceRgb24, sw, sh, 0), 0);
    const ZB_RECT source{0, 0, sw, sh};
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    struct Case {
        int w, h;
    };
    // Natural size, an uneven enlargement, exactly three times the size, and a stretch of the
    // width alone to four times.
    const Case cases[] = {{sw, sh}, {97, 71}, {120, 90}, {160, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // Right and bottom are exclusive, so a width of 97 gives a rectangle from 10 to 107.
        const ZB_RECT destination{10, 10, 10 + c.w, 10 + c.h};
        ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
        DrawWithDrawDib(image, sw, sh, 200, 150, c.w, c.h);
        const std::vector<uint8_t> surface = Read(10, 10, c.w, c.h);
        // The comparison is exact, so the surface path must choose the same source pixel as
        // DrawDib for each screen pixel, also at uneven ratios.
        EXPECT_EQ(surface, Read(200, 150, c.w, c.h));
        // Not a blank screen on both sides.
        EXPECT_EQ(std::vector<uint8_t>(surface.begin(), surface.begin() + 3),
                  std::vector<uint8_t>(image.begin(), image.begin() + 3));
    }
}

TEST_F(PresentGdiTest, AttachesOnlyToLiveWindows) {
    EXPECT_EQ(presenter->AttachWindow(nullptr), 0);
    // A non-null value is not enough: this number did not come from creating a window, and it must
    // be refused like null.
    EXPECT_EQ(presenter->AttachWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FF0))), 0);
    EXPECT_NE(presenter->AttachWindow(window), 0);
}

}  // namespace
