// What the platform tests share: a fixture that checks that a test leaves no
// window, timer or DrawDib handle behind, a host window that goes with its
// scope, and a dialog that records what it receives.
#ifndef ZUB_TESTS_PLATFORM_HEADLESS_FIXTURE_H
#define ZUB_TESTS_PLATFORM_HEADLESS_FIXTURE_H

#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <resource.h>
#include <zubfisheye/headless.h>

#include <string>
#include <vector>

namespace zub::platform::test {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_windows = ZubHeadless_CountWindows();
        m_timers = ZubHeadless_CountTimers();
        m_drawDibs = ZubHeadless_CountOpenDrawDibs();
    }
    void TearDown() override {
        ZubHeadless_SetMenuResponder(nullptr, nullptr);
        ZubHeadless_SetOpenFileResponder(nullptr, nullptr);
        ZubHeadless_SetModalScript(nullptr, nullptr);
        EXPECT_EQ(ZubHeadless_CountWindows(), m_windows) << "windows left behind";
        EXPECT_EQ(ZubHeadless_CountTimers(), m_timers) << "timers left behind";
        EXPECT_EQ(ZubHeadless_CountOpenDrawDibs(), m_drawDibs) << "DrawDib handles left open";
    }

private:
    int m_windows = 0;
    int m_timers = 0;
    int m_drawDibs = 0;
};

class HostWindow {
public:
    HostWindow(int width = 800, int height = 600) : m_window(ZubHeadless_CreateWindow(width, height)) {}
    ~HostWindow() { ZubHeadless_DestroyWindow(m_window); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    void* Get() const { return m_window; }
    Hwnd Handle() const { return static_cast<Hwnd>(m_window); }

private:
    void* m_window;
};

// Ids and labels of what a test dialog saw, in order.
struct Event {
    std::string what;
    Hwnd window;
    unsigned message;
    uintptr_t wParam;
    friend bool operator==(const Event&, const Event&) = default;
};

class RecordingDialog : public Dialog {
public:
    explicit RecordingDialog(int templateId = IDD_FISHEYE_VIEWER, Dialog* parent = nullptr,
                             std::vector<Event>* log = nullptr)
        : Dialog(templateId, parent), m_log(log ? log : &events) {}

    std::vector<Event> events;
    int inits = 0;
    int oks = 0;
    int cancels = 0;

    using Dialog::Default;

protected:
    bool OnInitDialog() override {
        ++inits;
        return Dialog::OnInitDialog();
    }
    void OnOK() override {
        ++oks;
        Dialog::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        Dialog::OnCancel();
    }
    intptr_t WindowProc(const Message& m) override {
        Record(m);
        return Dialog::WindowProc(m);
    }
    void Record(const Message& m) { m_log->push_back({"dialog", GetSafeHwnd(), m.id, m.wParam}); }

private:
    std::vector<Event>* m_log;
};

// Count of the events with that message.
inline int CountOf(const std::vector<Event>& events, unsigned message) {
    int n = 0;
    for (const Event& e : events) n += e.message == message;
    return n;
}

}  // namespace zub::platform::test

#endif
