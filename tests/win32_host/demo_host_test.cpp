// FisheyeHost.exe as its user meets it: the viewer fills the main window and
// follows its size, and an alignment leaves the synthetic camera's record
// beside the program.
#include <ZubFisheye.h>
#include <align_store.h>
#include <component_library.h>
#include <frame_source.h>
#include <resource.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "message_loop.h"

namespace zub::test {
namespace {

using host::ProgramFolder;

const std::string kRecordPath = ProgramFolder() + "FisheyeHost.align";

// The demo host's process, closed through its window when the test ends.
class DemoHost {
public:
    DemoHost() : m_process{} {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + ProgramFolder() + "FisheyeHost.exe\"";
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              ProgramFolder().c_str(), &startup, &m_process))
            m_process = {};
    }
    ~DemoHost() {
        if (m_process.hProcess == nullptr) return;
        if (!Exited(5000)) ::TerminateProcess(m_process.hProcess, 1);
        ::CloseHandle(m_process.hThread);
        ::CloseHandle(m_process.hProcess);
    }
    DemoHost(const DemoHost&) = delete;
    DemoHost& operator=(const DemoHost&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    HWND MainWindow() const { return ::FindWindowA("ZubFisheyeHost", nullptr); }
    // Closes the main window; true once the process has ended with code 0.
    bool Close() {
        ::PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
        DWORD code = 1;
        return Exited(5000) && ::GetExitCodeProcess(m_process.hProcess, &code) && code == 0;
    }

private:
    bool Exited(DWORD timeoutMs) const {
        return PumpUntil([&] { return ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs);
    }
    PROCESS_INFORMATION m_process;
};

SIZE ClientSize(HWND hWnd) {
    RECT r{};
    ::GetClientRect(hWnd, &r);
    return {r.right, r.bottom};
}

bool SameSize(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

class DemoHostTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove(kRecordPath.c_str()); }
    void TearDown() override { std::remove(kRecordPath.c_str()); }
};

TEST_F(DemoHostTest, TheViewerFillsTheWindowAndAnAlignmentIsKeptBesideTheProgram) {
    DemoHost demo;
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(demo.MainWindow()); }, 10000));
    const HWND main = demo.MainWindow();
    const HWND viewer = ::FindWindowExA(main, nullptr, "#32770", nullptr);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(SameSize(ClientSize(viewer), ClientSize(main)));

    ::SetWindowPos(main, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(PumpUntil([&] { return SameSize(ClientSize(viewer), ClientSize(main)); }, 2000));
    EXPECT_LT(ClientSize(viewer).cx, 800);

    // Frames are flowing once the first tick of the host has passed.
    PumpFor(300);
    ::PostMessageA(viewer, WM_COMMAND, ID_IMAGE_ALIGNMENT, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            dialog = ::FindWindowA(nullptr, "Image Alignment");
            return dialog != nullptr && ::IsWindowVisible(dialog);
        },
        5000));
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), main);
    ::SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ::SendMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);

    std::optional<FisheyeAlignInfo> record;
    const bool saved = PumpUntil(
        [&] {
            record = host::LoadAlignRecord(kRecordPath, host::kSyntheticSourceName);
            return record.has_value();
        },
        5000);
    ASSERT_TRUE(saved) << kRecordPath;
    // OK without a drag keeps the circle in force: the synthetic camera's.
    EXPECT_EQ(record->nCenterRow, 485);
    EXPECT_EQ(record->nCenterCol, 597);
    EXPECT_EQ(record->nRadius, 500);
    EXPECT_EQ(record->nRadiusV, 500);
    EXPECT_TRUE(demo.Close());
}

}  // namespace
}  // namespace zub::test
