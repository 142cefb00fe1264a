// Plays the user while a modal loop of the window system (a popup menu, a
// dialog) holds this thread. Those loops dispatch timer messages, so a thread
// timer runs the steps one after the other: a step returns true once it has
// done its part, false to be asked again on the next tick. When the steps do
// not finish in time the rescue ends the modal loop, so no test waits forever.
#ifndef ZUB_TESTS_WIN32_HOST_MODAL_DRIVER_H
#define ZUB_TESTS_WIN32_HOST_MODAL_DRIVER_H

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace zub::test {

class ModalDriver {
public:
    using Step = std::function<bool()>;
    ModalDriver(std::vector<Step> steps, DWORD timeoutMs, std::function<void()> rescue);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool Finished() const { return m_next == m_steps.size(); }
    bool TimedOut() const { return m_timedOut; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    static ModalDriver* s_current;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    DWORD m_deadline;
    std::function<void()> m_rescue;
    bool m_timedOut = false;
    UINT_PTR m_timer;
};

// Input through the system's input queue, as a user's keyboard and mouse make it.
void PressKeys(std::initializer_list<WORD> keys);
void ClickAt(POINT screen);

// The popup menu window the system shows while a menu is tracked, or null.
HWND ShownMenuWindow();

}  // namespace zub::test

#endif
