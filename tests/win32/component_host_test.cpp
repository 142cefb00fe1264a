// The component as a host program uses it: the DLL loaded with LoadLibrary,
// its exports found by their plain names, every call made through the
// interface tables, and what it draws read back from the screen.
#include <ZubFisheye.h>
#include <gtest/gtest.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_window.h"
#include "modal_driver.h"

namespace zub::test {
namespace {

using CreateFunction = IFishEye*(FISHEYE_API*)();
using ReleaseFunction = bool(FISHEYE_API*)(IFishEye*);

// The cut keeps the last separator so that a file name can be appended directly: "C:\t\host.exe"
// has it at index 4, and the first 5 characters give "C:\t\". With no separator in the path, npos
// + 1 wraps to 0 and the folder is empty.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program = path;
    return program.substr(0, program.find_last_of("\\/") + 1);
}

// The component's library, loaded from beside the test program.
class Component {
public:
    // A failed load leaves a null handle instead of throwing; the tests assert on Module() before
    // they use an export.
    Component() : m_module(::LoadLibraryA((ProgramFolder() + "ZubFisheye.dll").c_str())) {}
    // Unloading invalidates the function pointers and interface objects that came from the
    // library, so both must be finished with before this object goes.
    ~Component() {
        if (m_module) ::FreeLibrary(m_module);
    }
    // A copy would free the same module handle a second time.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    HMODULE Module() const { return m_module; }
    // The step through void* turns the generic pointer of GetProcAddress into the exact signature
    // without a warning about mismatched function types. A name that is not exported gives null.
    CreateFunction Create() const {
        return reinterpret_cast<CreateFunction>(reinterpret_cast<void*>(::GetProcAddress(m_module, "IFishEye_Create")));
    }
    ReleaseFunction Release() const {
        return reinterpret_cast<ReleaseFunction>(
            reinterpret_cast<void*>(::GetProcAddress(m_module, "IFishEye_Release")));
    }

private:
    HMODULE m_module;
};

// Records the commands that reach the host's target window.
class CommandSink {
public:
    // The window class is registered once per process through the static atom, because a second
    // registration under the same name would fail; later sinks reuse the atom. The object's
    // address is stored only after CreateWindowExA has returned, so messages sent during creation
    // find no object yet.
    CommandSink() {
        static const ATOM atom = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &CommandSink::Procedure;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "ZubTestCommandSink";
            return ::RegisterClassA(&wc);
        }();
        // The atom stands in for the class name, in the low word of the pointer. Without
        // WS_VISIBLE the 1 x 1 window stays off the screen but still receives messages.
        m_hWnd = ::CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)), "", WS_POPUP, 0, 0, 1, 1,
                                   nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CommandSink() { ::DestroyWindow(m_hWnd); }
    // The window keeps this object's address, so a copy would share the handle without receiving
    // the commands, and would destroy the window twice.
    CommandSink(const CommandSink&) = delete;
    CommandSink& operator=(const CommandSink&) = delete;
    HWND Get() const { return m_hWnd; }
    std::vector<WPARAM> commands;

private:
    // The whole wParam is kept. For a menu choice its high word is 0, so the value equals the
    // command identifier and can be compared directly.
    static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CommandSink*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (message == WM_COMMAND && self != nullptr) self->commands.push_back(wParam);
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    HWND m_hWnd;
};

// Plays the host's side of the interface: it supplies the menu and the window that receives its
// commands, and keeps what the component passes in for later checks. The menu belongs to the test
// that sets it.
class TestHost : public IFishEyeHost {
public:
    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) override {
        reservedArguments.push_back(bReserved);
        *phTarget = sink.Get();
        return menu;
    }
    int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo) override {
        // The structure is copied, so the record does not depend on the component's memory after
        // the call.
        Notification n{nReserved, nKind, nLength, *pInfo};
        notifications.push_back(n);
        return 0;
    }

    struct Notification {
        int32_t reserved, kind, length;
        FisheyeAlignInfo info;
    };
    CommandSink sink;
    HMENU menu = nullptr;
    std::vector<bool> reservedArguments;
    std::vector<Notification> notifications;
};

// The client pixels of a window rectangle as 0x00RRGGBB values, rows top-down.
std::vector<uint32_t> ReadPixels(HWND hWnd, int x, int y, int width, int height) {
    BITMAPINFO info{};
    // The negative height makes the rows run top-down. At 32 bits a pixel the rows need no
    // padding, so the picture is one run of width * height values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC screen = ::GetDC(hWnd);
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = ::CreateCompatibleDC(screen);
    // The earlier bitmap is kept so that it can be selected back: a bitmap must not be deleted
    // while a context still holds it.
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before the memory is read directly. The
    // pixels are copied out here because deleting the bitmap frees that memory.
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + static_cast<std::size_t>(width) * height);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
    ::ReleaseDC(hWnd, screen);
    // The top byte of a BI_RGB pixel carries no colour, so it is cleared to keep it out of
    // comparisons.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// True for an empty picture as well: the loop does not run, so front() is not called on an empty
// vector.
bool Uniform(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels) {
        if (p != pixels.front()) return false;
    }
    return true;
}

// View 1 at scale 1: drawn at its size in M1, stretched from 320 x 240 in M2.
constexpr RECT kView1M1{325, 0, 645, 240};
// The width stays 645 - 325 = 320; only the height is stretched, from 240 to 340 rows.
constexpr RECT kView1M2{325, 0, 645, 340};

class ComponentHostTest : public ::testing::Test {
protected:
    // The assertions run in order of dependence, and a fatal failure ends SetUp. TearDown runs
    // even then, which is why it checks fisheye for null.
    void SetUp() override {
        ASSERT_NE(component.Module(), nullptr);
        create = component.Create();
        release = component.Release();
        ASSERT_NE(create, nullptr);
        ASSERT_NE(release, nullptr);
        fisheye = create();
        ASSERT_NE(fisheye, nullptr);
    }
    // The window is destroyed before the object that runs it is released. DestroyWnd is also
    // called after tests that opened no viewer or have destroyed it already, so it has to accept
    // both.
    void TearDown() override {
        if (fisheye) {
            fisheye->DestroyWnd(0);
            EXPECT_TRUE(release(fisheye));
        }
        PumpPending();
    }

    HWND Open() {
        const HWND viewer = fisheye->CreateWnd(0, host.Get());
        EXPECT_NE(viewer, nullptr);
        PumpPending();
        return viewer;
    }

    // Streams one frame, as a camera would, until the rectangle of view 1
    // (right of view 6 in M1 and M2) shows a picture: the tick that builds
    // the maps draws nothing.
    std::vector<uint32_t> ShowFrame(HWND viewer, int frameIndex, const RECT& view1 = kView1M1) {
        const std::vector<uint8_t> frame = camera.HostFrame(frameIndex);
        {
            // Blackening the rectangle removes the picture of an earlier call. Otherwise a second
            // ShowFrame would find that old picture and return it without streaming anything.
            const HDC dc = ::GetDC(viewer);
            ::FillRect(dc, &view1, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ::ReleaseDC(viewer, dc);
        }
        std::vector<uint32_t> pixels;
        const bool shown = PumpUntil(
            [&] {
                // The screen is read before a frame is sent: the first pass sees black, sends the
                // frame and returns false, and a later pass finds the picture. The same frame is
                // sent again on each pass that still sees one colour.
                pixels = ReadPixels(viewer, view1.left, view1.top, view1.right - view1.left, view1.bottom - view1.top);
                if (!Uniform(pixels)) return true;
                fisheye->InputFrame(0, frame.data(), camera.Params().width, camera.Params().height,
                                    FISHEYE_FORMAT_BGR24);
                return false;
            },
            10000);
        // Running out of time is not fatal here, and the last pixels are still returned. A caller
        // that needs a picture must check Uniform itself.
        EXPECT_TRUE(shown);
        return pixels;
    }

    // Declared first and so destroyed last, which keeps the library loaded while the other members
    // are torn down.
    Component component;
    CreateFunction create = nullptr;
    ReleaseFunction release = nullptr;
    IFishEye* fisheye = nullptr;
    HostWindow host;
    synth::SyntheticCamera camera;
};

TEST(ComponentExportsTest, AreFoundByTheirPlainNamesOnly) {
    Component component;
    ASSERT_NE(component.Module(), nullptr);
    EXPECT_NE(component.Create(), nullptr);
    EXPECT_NE(component.Release(), nullptr);
    // These are the stdcall decorations, where the number after @ is the bytes of arguments: 0 for
    // Create, 4 for the single 32-bit pointer of Release.
    for (const char* decorated :
         {"_IFishEye_Create@0", "IFishEye_Create@0", "_IFishEye_Release@4", "IFishEye_Release@4"})
        EXPECT_EQ(::GetProcAddress(component.Module(), decorated), nullptr) << decorated;
}

TEST_F(ComponentHostTest, ReleaseRefusesNullAndTheViewerNeedsAParent) {
    // Neither refusal may harm the live object, as TearDown still expects its release to succeed.
    EXPECT_FALSE(release(nullptr));
    EXPECT_EQ(fisheye->CreateWnd(0, nullptr), nullptr);
}

TEST_F(ComponentHostTest, TheViewerIsAVisibleChildOfTemplate152UntilDestroyed) {
    const HWND viewer = Open();
    EXPECT_EQ(::GetParent(viewer), host.Get());
    EXPECT_TRUE(::IsWindowVisible(viewer));
    // Dialog units depend on the dialog's font, so the expected pixels are worked out through the
    // live window instead of being fixed numbers.
    RECT size{0, 0, IDD_FISHEYE_VIEWER_CX, IDD_FISHEYE_VIEWER_CY};
    ::MapDialogRect(viewer, &size);
    RECT client{};
    ::GetClientRect(viewer, &client);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    // The rectangle holds edges, not a size: 10 to 730 and 20 to 560 make a window of 720 x 540.
    const RECT placement{10, 20, 730, 560};
    fisheye->MoveWnd(0, &placement);
    // GetWindowRect answers in screen coordinates. Mapping both corners to the host's client area
    // makes them comparable with the placement wherever the host window stands.
    RECT moved{};
    ::GetWindowRect(viewer, &moved);
    ::MapWindowPoints(nullptr, host.Get(), reinterpret_cast<POINT*>(&moved), 2);
    EXPECT_EQ(moved.left, 10);
    EXPECT_EQ(moved.top, 20);
    EXPECT_EQ(moved.right, 730);
    EXPECT_EQ(moved.bottom, 560);

    fisheye->DestroyWnd(0);
    EXPECT_FALSE(::IsWindow(viewer));
}

TEST_F(ComponentHostTest, TheBitmapPathAndTheSurfacePathPutTheSamePictureOnScreen) {
    const HWND viewer = Open();
    struct Case {
        const char* mode;
        int command;
        RECT view1;
    };
    const Case kCases[] = {{"M1", ID_MODE_M1, kView1M1}, {"M2", ID_MODE_M2, kView1M2}};
    for (const Case& c : kCases) {
        ::SendMessageA(viewer, WM_COMMAND, c.command, 0);
        EXPECT_FALSE(fisheye->SetDDrawMode(0, 0));
        const std::vector<uint32_t> bitmap = ShowFrame(viewer, 0, c.view1);
        ASSERT_FALSE(Uniform(bitmap)) << c.mode;
        int coloured = 0;
        for (uint32_t p : bitmap) coloured += synth::IsSaturated(p >> 16, (p >> 8) & 0xFF, p & 0xFF);
        // More than a quarter of the pixels must be saturated: over 19200 of 76800 in M1, over
        // 27200 of 108800 in M2.
        EXPECT_GT(coloured, static_cast<int>(bitmap.size() / 4)) << c.mode << ": view 1 looks at the wall";

        // The true result matters: if the surface path were not taken, two bitmap pictures would
        // be compared and would agree without proving anything.
        EXPECT_TRUE(fisheye->SetDDrawMode(0, 1));
        const std::vector<uint32_t> surface = ShowFrame(viewer, 0, c.view1);
        ASSERT_FALSE(Uniform(surface)) << c.mode;
        int differing = 0;
        for (std::size_t i = 0; i < bitmap.size(); ++i) differing += bitmap[i] != surface[i];
        EXPECT_EQ(differing, 0) << c.mode;
    }
}

TEST_F(ComponentHostTest, TheContextMenuComesFromTheHostAndForwardsItsChoices) {
    TestHost testHost;
    testHost.menu = ::CreatePopupMenu();
    ::AppendMenuA(testHost.menu, MF_STRING, 40001, "Host entry");
    const HWND viewer = Open();
    EXPECT_TRUE(fisheye->SetHost(&testHost));

    struct Case {
        std::vector<WPARAM> keys;
        WPARAM posted;
    };
    // Escape closes the menu without a choice and is expected to arrive as command 0; Down selects
    // the only entry and Return chooses it.
    const Case kCases[] = {{{VK_ESCAPE}, 0}, {{VK_DOWN, VK_RETURN}, 40001}};
    for (const Case& c : kCases) {
        testHost.sink.commands.clear();
        // The keys are queued before the click because an open menu runs its own message loop and
        // holds up SendMessage until it closes. Sent afterwards, they would come too late.
        for (const WPARAM key : c.keys) ::PostMessageA(viewer, WM_KEYDOWN, key, 0);
        ::SendMessageA(viewer, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
        EXPECT_TRUE(PumpUntil([&] { return !testHost.sink.commands.empty(); }, 2000));
        EXPECT_EQ(testHost.sink.commands, std::vector<WPARAM>{c.posted});
    }
    // One entry per case: the host is asked for its menu again at each click.
    EXPECT_EQ(testHost.reservedArguments, (std::vector<bool>{false, false}));
    // The host object is local and goes before TearDown destroys the viewer, so it has to be
    // detached here.
    fisheye->SetHost(nullptr);
    ::DestroyMenu(testHost.menu);
}

TEST_F(ComponentHostTest, TheAlignmentDialogReportsTheCircleToTheHost) {
    TestHost testHost;
    const HWND viewer = Open();
    fisheye->SetHost(&testHost);
    ShowFrame(viewer, 0);
    std::string caption;
    // The driver must exist before the command is sent, since the modal dialog holds SendMessage
    // until it is closed. The caption is read before the click on OK because that click ends the
    // dialog.
    ModalDriver driver([&](HWND dialog) {
        char text[64] = {};
        ::GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        ::SendMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    ::SendMessageA(viewer, WM_COMMAND, ID_IMAGE_ALIGNMENT, 0);
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(caption, IDD_IMAGE_ALIGNMENT_CAPTION);
    // Fatal on a mismatch, because the next line takes the first element.
    ASSERT_EQ(testHost.notifications.size(), 1u);
    const TestHost::Notification& n = testHost.notifications[0];
    EXPECT_EQ(n.reserved, 0);
    EXPECT_EQ(n.kind, FISHEYE_KIND_ALIGNINFO);
    EXPECT_EQ(n.length, 148);
    EXPECT_EQ(n.info.dwReserved, 0u);
    EXPECT_GT(n.info.nRadius, 0);
    EXPECT_EQ(n.info.nRadiusV, n.info.nRadius);
    const uint8_t zeros[sizeof n.info.byReserved] = {};
    EXPECT_EQ(std::memcmp(n.info.byReserved, zeros, sizeof zeros), 0);
    fisheye->SetHost(nullptr);
}

}  // namespace
}  // namespace zub::test
