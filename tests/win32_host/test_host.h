// The host side of the tests: a top-level window that records the commands it
// receives, and an IFishEyeHost that hands out a menu with an entry of its own
// and keeps the records the component reports.
#ifndef ZUB_TESTS_WIN32_HOST_TEST_HOST_H
#define ZUB_TESTS_WIN32_HOST_TEST_HOST_H

#include <ZubFisheye.h>

#include <windows.h>

#include <cstdint>
#include <vector>

namespace zub::test {

// The host's own entry in the menu it hands out.
inline constexpr UINT kHostEntryId = 40001;
inline constexpr const char* kHostEntryLabel = "Host_Status";

class HostWindow {
public:
    // A visible, topmost window with a client area of the given size at the
    // top-left corner of the screen.
    HostWindow(int clientWidth, int clientHeight);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Get() const { return m_hWnd; }
    // wParam of every WM_COMMAND the window procedure got.
    const std::vector<WPARAM>& Commands() const { return m_commands; }
    // lParam of those commands.
    const std::vector<LPARAM>& CommandSources() const { return m_sources; }

private:
    static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd;
    std::vector<WPARAM> m_commands;
    std::vector<LPARAM> m_sources;
};

class TestHost final : public IFishEyeHost {
public:
    explicit TestHost(HWND target);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) override;
    int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo) override;

    struct Notification {
        int32_t reserved, kind, length;
        uint8_t bytes[sizeof(FisheyeAlignInfo)];
        FisheyeAlignInfo Info() const;
    };

    HMENU Menu() const { return m_menu; }
    int menuRequests = 0;
    std::vector<Notification> notifications;

private:
    HWND m_target;
    HMENU m_menu;
};

}  // namespace zub::test

#endif
