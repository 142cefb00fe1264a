// A host of the component for the tests: it supplies a context menu, records
// the notifications and the commands that reach its window, and plays the
// user in the modal parts of the window system.
#ifndef ZUB_TESTS_HOST_DOUBLE_H
#define ZUB_TESTS_HOST_DOUBLE_H

#include <ZubFisheye.h>
#include <zubfisheye/headless.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zub::test {

class HostDouble : public IFishEyeHost {
public:
    explicit HostDouble(void* window) : m_window(window) {
        ZubHeadless_SetWindowCallback(window, &HostDouble::OnMessage, this);
    }
    ~HostDouble() { ZubHeadless_SetWindowCallback(m_window, nullptr, nullptr); }

    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool, ZF_HWND* phTarget) override {
        ++menuRequests;
        *phTarget = static_cast<ZF_HWND>(m_window);
        return static_cast<ZF_HMENU>(menu);
    }
    int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo) override {
        Notification n{nReserved, nKind, nLength, {}};
        std::memcpy(n.bytes, pInfo, sizeof n.bytes);
        notifications.push_back(n);
        return 0;
    }

    struct Notification {
        int32_t reserved, kind, length;
        uint8_t bytes[148];
        const FisheyeAlignInfo& Info() const { return *reinterpret_cast<const FisheyeAlignInfo*>(bytes); }
    };

    void* menu = nullptr;  // what GetContextMenu hands out
    int menuRequests = 0;
    std::vector<Notification> notifications;
    std::vector<uintptr_t> commands;  // wParam of every WM_COMMAND the window got

private:
    static void OnMessage(void* context, void*, unsigned message, uintptr_t wParam, intptr_t) {
        if (message == 0x0111) static_cast<HostDouble*>(context)->commands.push_back(wParam);
    }
    void* m_window;
};

// Installs a responder for the length of a scope; the callbacks call the
// std::function given.
class MenuChoice {
public:
    explicit MenuChoice(std::function<unsigned(void* menu)> choose) : m_choose(std::move(choose)) {
        ZubHeadless_SetMenuResponder(&MenuChoice::Respond, this);
    }
    ~MenuChoice() { ZubHeadless_SetMenuResponder(nullptr, nullptr); }
    int calls = 0;

private:
    static unsigned Respond(void* context, void* menu, int, int) {
        auto* self = static_cast<MenuChoice*>(context);
        ++self->calls;
        return self->m_choose(menu);
    }
    std::function<unsigned(void*)> m_choose;
};

class ModalScript {
public:
    explicit ModalScript(std::function<void(void* dialog)> play) : m_play(std::move(play)) {
        ZubHeadless_SetModalScript(&ModalScript::Run, this);
    }
    ~ModalScript() { ZubHeadless_SetModalScript(nullptr, nullptr); }
    int runs = 0;

private:
    static void Run(void* context, void* dialog) {
        auto* self = static_cast<ModalScript*>(context);
        ++self->runs;
        self->m_play(dialog);
    }
    std::function<void(void*)> m_play;
};

// The entries of a menu: label, id and submenu.
struct MenuEntry {
    std::string label;
    unsigned id;
    void* submenu;
};
inline std::vector<MenuEntry> EntriesOf(void* menu) {
    std::vector<MenuEntry> entries;
    const int count = ZubHeadless_GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char label[128] = {};
        MenuEntry e{"", 0, nullptr};
        ZubHeadless_GetMenuItem(menu, i, label, sizeof label, &e.id, &e.submenu);
        e.label = label;
        entries.push_back(e);
    }
    return entries;
}

}  // namespace zub::test

#endif
