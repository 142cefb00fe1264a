// Plays the user in a system modal loop (a common dialog, a modal dialog):
// once a visible dialog window of this thread is up, runs an action on it
// from a timer that the modal loop itself serves.
#ifndef ZUB_TESTS_WIN32_MODAL_DRIVER_H
#define ZUB_TESTS_WIN32_MODAL_DRIVER_H

#include <windows.h>

#include <functional>

namespace zub::test {

class ModalDriver {
public:
    explicit ModalDriver(std::function<void(HWND dialog)> act);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;
    bool Acted() const { return m_acted; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    static ModalDriver* s_driver;
    std::function<void(HWND)> m_act;
    UINT_PTR m_timer;
    bool m_acted = false;
};

}  // namespace zub::test

#endif
