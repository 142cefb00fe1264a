/*
 * Runs scripted steps from a thread timer and sends keyboard and mouse input to the system. The
 * timer callback reaches the driver through a static pointer, so one driver can be active at a
 * time, and its thread must dispatch messages for the steps to advance.
 */
#include "modal_driver.h"

namespace zub::test {

namespace {

constexpr UINT kTickMs = 20;

void Send(std::vector<INPUT>& inputs) {
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

ModalDriver* ModalDriver::s_current = nullptr;

ModalDriver::ModalDriver(std::vector<Step> steps, DWORD timeoutMs, std::function<void()> rescue)
    : m_steps(std::move(steps)),
      m_deadline(::GetTickCount() + timeoutMs),
      m_rescue(std::move(rescue)),
      m_timer(::SetTimer(nullptr, 0, kTickMs, &ModalDriver::OnTimer)) {
    s_current = this;
}

ModalDriver::~ModalDriver() {
    if (m_timer != 0) ::KillTimer(nullptr, m_timer);
    s_current = nullptr;
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (s_current != nullptr) s_current->Tick();
}

void ModalDriver::Tick() {
    if (Finished() || m_timedOut) return;
    // The signed difference keeps the comparison right when the tick count wraps between start and
    // deadline.
    if (static_cast<LONG>(::GetTickCount() - m_deadline) >= 0) {
        // Set before the rescue runs, so later ticks return early and the rescue is called only
        // once.
        m_timedOut = true;
        if (m_rescue) m_rescue();
        return;
    }
    // At most one step succeeds per tick, which gives the modal loop time to react before the next
    // one.
    if (m_steps[m_next]()) ++m_next;
}

// Each key is released before the next goes down, so this types keys in sequence and cannot make a
// chord.
void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    Send(inputs);
}

void ClickAt(POINT screen) {
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT move{};
    move.type = INPUT_MOUSE;
    // On a screen 1920 wide, x = 960 gives (62914560 + 960) / 1920 = 32768, the middle of the
    // range.
    move.mi.dx = (screen.x * 65536 + width / 2) / width;
    move.mi.dy = (screen.y * 65536 + height / 2) / height;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    std::vector<INPUT> inputs = {move, down, up};
    Send(inputs);
}

HWND ShownMenuWindow() {
    HWND menu = ::FindWindowA("#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu) ? menu : nullptr;
}

}  // namespace zub::test
