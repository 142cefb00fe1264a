// A host written in C++: the component through its classes, the engine's
// circle finder and its bands, linked through the CMake package's targets.
#include <ZubFisheye.h>
#include <zubfisheye/engine.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_window.h"
#include "module_version.h"

namespace {

// Tests the engine and the component from a plain C++ program and turns the outcome into an exit
// code. Both test functions report through Check, which counts a failure in g_failures and goes
// on, so one failed check does not hide the next; main reads the count after both have run. The
// component part goes from parent window to viewer, host callback and teardown, each step using
// what an earlier one made.
int g_failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++g_failures;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
}

class TestHost final : public IFishEyeHost {
public:
    explicit TestHost(ZF_HWND target) : m_target(target) {}
    // Hands out the target window and no menu, and records the call so that CheckComponent can
    // tell how often and with what flag it came.
    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) override {
        ++menuRequests;
        seenReserved = bReserved;
        *phTarget = m_target;
        return nullptr;
    }
    int32_t FISHEYE_HOSTCALL Notify(int32_t, int32_t, int32_t, const FisheyeAlignInfo*) override { return 0; }

    int menuRequests = 0;
    // Starts at -1, which no bool converts to, so a flag of false (0) differs from no call at all.
    int seenReserved = -1;

private:
    ZF_HWND m_target;
};

// A bright disc on black, top-down, the way a fisheye picture looks.
std::vector<uint8_t> Disc(int width, int height, int row, int col, int radius) {
    std::vector<uint8_t> image(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((y - row) * (y - row) + (x - col) * (x - col) <= radius * radius)
                for (int c = 0; c < 3; ++c) image[(static_cast<size_t>(y) * width + x) * 3 + c] = 200;
    return image;
}

void CheckEngine() {
    constexpr int kWidth = 640, kHeight = 480;
    struct Case {
        int row, col, radius;
    };
    // The third disc is cut by the picture: row 260 with radius 280 reaches from -20 to 540,
    // beyond rows 0 to 479. The other two lie wholly inside.
    for (const Case c : {Case{240, 320, 200}, Case{200, 350, 150}, Case{260, 300, 280}}) {
        const std::vector<uint8_t> image = Disc(kWidth, kHeight, c.row, c.col, c.radius);
        zub::Circle found{};
        const bool ok = zub::DetectCircle(image.data(), kWidth, kHeight, &found);
        Check(ok && std::abs(found.centreRow - c.row) <= 1 && std::abs(found.centreCol - c.col) <= 1 &&
                  std::abs(found.radius - c.radius) <= 1,
              "DetectCircle finds the disc at " + std::to_string(c.row) + "," + std::to_string(c.col) + "," +
                  std::to_string(c.radius) + ", found " + std::to_string(found.centreRow) + "," +
                  std::to_string(found.centreCol) + "," + std::to_string(found.radius));
    }
    // A band's exception reaches the caller, whichever thread ran the band.
    for (const int thrower : {0, 399}) {
        bool caught = false;
        try {
            // Bands are half-open, so item 399 belongs to the band whose last is 400. Items 0 and
            // 399 put the exception in the first and the last band.
            zub::ParallelBands(400, 1 << 20, [thrower](int first, int last) {
                if (first <= thrower && thrower < last) throw std::out_of_range("band");
            });
        } catch (const std::out_of_range&) {
            caught = true;
        }
        Check(caught, "ParallelBands passes on the exception of the band of item " + std::to_string(thrower));
    }
}

void CheckComponent() {
    const ZF_HWND parent = HostWindowCreate(640, 480);
    IFishEye* fisheye = IFishEye_Create();
    const ZF_HWND viewer = fisheye && parent ? fisheye->CreateWnd(0, parent) : nullptr;
    Check(viewer != nullptr, "CreateWnd opens a viewer");
    if (!viewer) return;
    char version[128] = "";
    Check(ComponentVersionIs(ZUB_VERSION_MAJOR, ZUB_VERSION_MINOR, version, sizeof version),
          std::string("the component is ZubFisheye ") + ZUB_VERSION + ", found " + version);

    // The component is given a plain pointer, so host has to live until IFishEye_Release below; as
    // a local of this function it does.
    TestHost host(parent);
    Check(fisheye->SetHost(&host), "SetHost is true");
    unsigned id = 1;
    // The window counts commands from its creation, so the press is judged by the difference from
    // this count.
    const int before = HostWindowCommands(&id);
    HostWindowRightPress(viewer, 100, 100);
    // This call also runs the window system until the posted messages are handled, so it comes
    // before the checks of what the press caused.
    const int after = HostWindowCommands(&id);
    Check(host.menuRequests == 1 && host.seenReserved == 0, "GetContextMenu is called once, with false");
    Check(after == before + 1 && id == 0, "the result 0 is posted to the host's window");

    fisheye->DestroyWnd(0);
    Check(IFishEye_Release(fisheye), "IFishEye_Release is true");
    HostWindowDestroy(parent);
}

}  // namespace

int main() {
    CheckEngine();
    CheckComponent();
    if (g_failures == 0) std::puts("C++ host ok");
    // Any number of failures becomes 1; a raw count of 256 would reach a POSIX shell as 0.
    return g_failures != 0;
}
