// One fuzz input played as a host would play the component: a byte-coded
// sequence of calls through IFishEye and the headless host API. Host
// callbacks, the popup menu, the open-file dialog and the modal dialogs read
// their part of the script from the same bytes, so any call may also happen
// inside any of them.
#ifndef ZUB_FUZZ_HOST_SCRIPT_H
#define ZUB_FUZZ_HOST_SCRIPT_H

#include <ZubFisheye.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace zub::fuzz {

class HostScript;

// A host of one component: it hands out a menu and plays its part of the
// script in GetContextMenu and Notify.
class FuzzHost : public IFishEyeHost {
public:
    FuzzHost() = default;
    void Attach(HostScript* script, int slot) {
        m_script = script;
        m_slot = slot;
    }
    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool, ZF_HWND* phTarget) override;
    int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo) override;

private:
    HostScript* m_script = nullptr;
    int m_slot = 0;
};

class HostScript {
public:
    HostScript(const uint8_t* data, std::size_t size);
    ~HostScript();
    HostScript(const HostScript&) = delete;
    HostScript& operator=(const HostScript&) = delete;

    void Run();

    // The host's side of the callbacks.
    ZF_HMENU ContextMenuFor(int slot, ZF_HWND* target);
    void Notified(int slot, int32_t kind, int32_t length, const FisheyeAlignInfo* info);
    unsigned ChooseFromMenu(void* menu);
    int ChooseFile(char* path, int pathSize);
    void PlayModal(void* dialog);
    void HostWindowMessage(void* window, unsigned message);

private:
    static constexpr int kComponents = 2;
    static constexpr int kHostWindows = 2;

    struct Component {
        IFishEye* fisheye = nullptr;
        ZF_HWND viewer = nullptr;
        FuzzHost host;
    };

    // One operation of the script; depth counts the callbacks it runs in.
    void Step(int depth);
    // A few operations from inside a callback or a modal loop.
    void Nested();

    void CreateComponent(Component& c);
    void ReleaseComponent(Component& c);
    void CreateViewer(Component& c);
    void DestroyViewer(Component& c);
    void Move(Component& c);
    void Frame(Component& c);
    void AlignInfo(Component& c);
    void Command(Component& c);
    void Mouse(Component& c);
    void Drag(Component& c);
    void Wheel(Component& c);
    void RightClick(Component& c);
    void OtherMessage(Component& c);
    void ClickHiddenButton(Component& c);
    void ReplaceHostWindow();
    unsigned MenuChoice(void* menu);
    void Advance();

    // The viewer window of a component while it lives, else null.
    void* LiveViewer(const Component& c) const;
    int32_t Coordinate();
    uintptr_t PointParam();
    void* AnyHostWindow();
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    FuzzedDataProvider m_in;
    std::array<Component, kComponents> m_components{};
    std::array<void*, kHostWindows> m_hostWindows{};
    std::array<void*, kHostWindows> m_hostMenus{};
    int m_depth = 0;
    int m_steps = 0;
    int64_t m_timeSpent = 0;
    void* m_dialog = nullptr;
};

}  // namespace zub::fuzz

#endif
