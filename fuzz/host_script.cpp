/*
 * Turns the bytes of one input into host actions: Run sets up a window, a component and a viewer,
 * then Step picks and plays operations until the bytes or the step budget run out. Callbacks come
 * back through free functions and g_script, read on from the same bytes and may play further steps
 * through Nested. m_depth, m_steps and m_timeSpent are shared by the outer and nested steps and
 * bound recursion, work and simulated time. The order of the reads is the input format, so adding,
 * dropping or moving one changes what stored inputs do.
 */
#include "host_script.h"

#include <platform/types.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/headless.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace zub::fuzz {

namespace {

using namespace platform;

// Bounds that keep one input well under a second.
constexpr int kMaxSteps = 160;
// Nested refuses to start at this depth, so steps run at depths 0 to 3, and a callback met during
// a depth 3 step plays no steps of its own.
constexpr int kMaxDepth = 3;
// A limit for one callback only; nested steps also count towards kMaxSteps.
constexpr int kMaxNestedSteps = 4;
constexpr int kMaxAdvanceMs = 150;
// Simulated milliseconds for the whole input, nested advances included.
constexpr int64_t kMaxTimeMs = 2500;
constexpr int kMaxDragMoves = 12;
constexpr int kMaxFrameSide = 400;
// Goes with at most 24 rows, so the largest such frame takes 65536 * 24 * 3 = 4718592 bytes.
constexpr int kMaxWideFrameWidth = 65536;
constexpr int kMaxWindowSide = 4096;
// Host windows beyond twice the viewer's opening size (650 x 419), the most
// the views are laid out for.
constexpr int kMaxParentWidth = 1600, kMaxParentHeight = 1200;

// Every command the viewer window answers, the ids around them, and ids it
// does not know.
constexpr unsigned kCommands[] = {
    ID_FILE_OPEN_FILE, ID_FILE_EXIT,      ID_IMAGE_ALIGNMENT, ID_RESET_VIEW,       ID_MODE_M1,
    ID_MODE_M2,        ID_MODE_M3,        ID_VIEW_100,        ID_VIEW_125,         ID_VIEW_150,
    ID_VIEW_FULL_SCREEN, ID_AUTOPAN_ON,   ID_AUTOPAN_OFF,     ID_CHANGE_SIZE_ON,   IDC_FISHEYE_OK,
    ID_RELEASE_BUFFERS, 0,                1,                  2,                   32809,
    32820,             65535,
};

// Cameras small enough for fast runs, one with its circle cut by the frame.
const synth::SyntheticCamera& Camera(int index) {
    // Built on the first call and kept for the life of the process, so later inputs do not pay for
    // them again. The index is not checked and must be 0 to 2.
    static const synth::SyntheticCamera cameras[] = {
        synth::SyntheticCamera({320, 240, 120, 160, 118}),
        synth::SyntheticCamera({640, 480, 240, 320, 240, 12, 5}),
        synth::SyntheticCamera({400, 300, 100, 250, 180}),
    };
    return cameras[index];
}

// Pseudo-random frame bytes, cheap to make at any size.
std::vector<uint8_t> NoiseFrame(std::size_t bytes, uint32_t seed) {
    std::vector<uint8_t> frame(bytes);
    // The same seed gives the same frame, which keeps an input repeatable. A seed of 0 is fine:
    // the standard has this generator start from 1 instead.
    std::minstd_rand random(seed);
    // Takes bits 16 to 23 of each number drawn.
    for (uint8_t& byte : frame) byte = static_cast<uint8_t>(random() >> 16);
    return frame;
}

// The script the responders below play into. They are registered without a context pointer, so
// this is their only way to it, and only one HostScript may live at a time.
HostScript* g_script = nullptr;

// With ZUB_FUZZ_TRACE set, every call the script makes is printed, indented
// by the callbacks it runs in: the way to read a crashing input.
const bool g_trace = std::getenv("ZUB_FUZZ_TRACE") != nullptr;

unsigned MenuResponder(void*, void* menu, int, int) { return g_script->ChooseFromMenu(menu); }
int OpenFileResponder(void*, const ZubHeadlessOpenFileRequest*, char* path, int pathSize) {
    return g_script->ChooseFile(path, pathSize);
}
void ModalScript(void*, void* dialog) { g_script->PlayModal(dialog); }
// The message parameters are dropped here: the script reacts to the kind of message alone.
void HostWindowCallback(void*, void* window, unsigned message, uintptr_t, intptr_t) {
    g_script->HostWindowMessage(window, message);
}

}  // namespace

ZF_HMENU FISHEYE_HOSTCALL FuzzHost::GetContextMenu(bool, ZF_HWND* phTarget) {
    return m_script->ContextMenuFor(m_slot, phTarget);
}

int32_t FISHEYE_HOSTCALL FuzzHost::Notify(int32_t, int32_t nKind, int32_t nLength, const FisheyeAlignInfo* pInfo) {
    m_script->Notified(m_slot, nKind, nLength, pInfo);
    return 0;
}

// The hosts are default constructed with the component array, so Attach has to give them their
// script and slot before a component can call them.
HostScript::HostScript(const uint8_t* data, std::size_t size) : m_in(data, size) {
    g_script = this;
    for (int i = 0; i < kComponents; ++i) m_components[i].host.Attach(this, i);
    ZubHeadless_SetMenuResponder(&MenuResponder, nullptr);
    ZubHeadless_SetOpenFileResponder(&OpenFileResponder, nullptr);
    ZubHeadless_SetModalScript(&ModalScript, nullptr);
}

// Components go first, while g_script, the responders and the host windows are still there for a
// callback made during the release. Clearing g_script earlier would leave the responders with a
// null pointer.
HostScript::~HostScript() {
    for (Component& c : m_components) ReleaseComponent(c);
    for (void*& window : m_hostWindows) {
        // Detached before the window is destroyed, so that the teardown plays no more of the
        // script.
        ZubHeadless_SetWindowCallback(window, nullptr, nullptr);
        ZubHeadless_DestroyWindow(window);
        window = nullptr;
    }
    for (void*& menu : m_hostMenus) {
        ZubHeadless_DestroyMenu(menu);
        menu = nullptr;
    }
    ZubHeadless_SetMenuResponder(nullptr, nullptr);
    ZubHeadless_SetOpenFileResponder(nullptr, nullptr);
    ZubHeadless_SetModalScript(nullptr, nullptr);
    g_script = nullptr;
}

// The three opening calls read their choices from the input too, so its first bytes settle the
// window's slot and size and the viewer's parent. The steps after them are free to undo any of
// this.
void HostScript::Run() {
    ReplaceHostWindow();
    CreateComponent(m_components[0]);
    CreateViewer(m_components[0]);
    while (m_in.remaining_bytes() > 0 && m_steps < kMaxSteps) Step(0);
}

void HostScript::Step(int depth) {
    // Counted before the operation runs, so the steps nested in it already see it in the total.
    ++m_steps;
    // The operation may re-enter Step through a callback; putting the old depth back keeps the
    // caller's limit and trace indent right.
    const int saved = m_depth;
    m_depth = depth;
    Component& c = m_components[m_in.ConsumeIntegralInRange(0, kComponents - 1)];
    // Frames, advances and commands hold two numbers each and so come up twice as often as the
    // other operations. Each operation checks for itself that its component or viewer exists, so
    // they may come in any order.
    switch (m_in.ConsumeIntegralInRange(0, 21)) {
        case 0: CreateComponent(c); break;
        case 1: ReleaseComponent(c); break;
        case 2: CreateViewer(c); break;
        case 3: DestroyViewer(c); break;
        case 4: if (c.fisheye) c.fisheye->SetHost(m_in.ConsumeBool() ? &c.host : nullptr); break;
        case 5: Move(c); break;
        case 6:
        case 7: Frame(c); break;
        case 8: AlignInfo(c); break;
        case 9: if (c.fisheye) c.fisheye->SetDDrawMode(0, m_in.ConsumeIntegral<int32_t>()); break;
        case 10:
        case 11: Advance(); break;
        case 12:
        case 13: Command(c); break;
        case 14: Mouse(c); break;
        case 15: Drag(c); break;
        case 16: Wheel(c); break;
        case 17: RightClick(c); break;
        case 18: OtherMessage(c); break;
        case 19: ClickHiddenButton(c); break;
        case 20: ReplaceHostWindow(); break;
        case 21: {
            // The host's menu: kept, replaced, or none.
            void*& menu = m_hostMenus[m_in.ConsumeIntegralInRange(0, kHostWindows - 1)];
            // The old menu goes before its slot is overwritten, as the slot holds the only handle
            // the script keeps to it.
            ZubHeadless_DestroyMenu(menu);
            menu = m_in.ConsumeBool() ? ZubHeadless_CreatePopupMenu() : nullptr;
            for (int i = m_in.ConsumeIntegralInRange(0, 3); i > 0; --i)
                ZubHeadless_AppendMenuItem(menu, "Host", kCommands[m_in.ConsumeIntegralInRange<std::size_t>(
                                                             0, std::size(kCommands) - 1)]);
            break;
        }
    }
    m_depth = saved;
}

// Plays up to four steps one level deeper. With no bytes left, ConsumeIntegralInRange returns its
// lower bound, so the count is 0 and nesting dies out by itself.
void HostScript::Nested() {
    if (m_depth >= kMaxDepth) return;
    const int depth = m_depth + 1;
    for (int i = m_in.ConsumeIntegralInRange(0, kMaxNestedSteps); i > 0 && m_steps < kMaxSteps; --i) Step(depth);
}

void HostScript::Trace(const char* format, ...) const {
    if (!g_trace) return;
    // An empty string padded to two columns per level makes the indent: at depth 2 the text starts
    // after four spaces.
    std::fprintf(stderr, "%*s", 2 * m_depth, "");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// A slot that is already filled keeps its component, so none is lost by overwriting the pointer.
void HostScript::CreateComponent(Component& c) {
    if (!c.fisheye) c.fisheye = IFishEye_Create();
    Trace("IFishEye_Create -> %p", static_cast<void*>(c.fisheye));
}

// Does nothing for an empty slot, which lets the destructor call it for each of them.
void HostScript::ReleaseComponent(Component& c) {
    // Cleared first: a callback during the release must not reach it.
    IFishEye* fisheye = c.fisheye;
    c.fisheye = nullptr;
    c.viewer = nullptr;
    if (!fisheye) return;
    Trace("IFishEye_Release %p", static_cast<void*>(fisheye));
    IFishEye_Release(fisheye);
}

void HostScript::CreateViewer(Component& c) {
    // About one viewer in six is asked for without a parent. This and the next two choices are
    // read before the component is checked, so the bytes used do not depend on whether there is
    // one.
    void* parent = m_in.ConsumeIntegralInRange(0, 5) == 0 ? nullptr : AnyHostWindow();
    const int32_t reserved = m_in.ConsumeIntegral<int32_t>();
    const bool withHost = m_in.ConsumeBool();
    // A new viewer replaces the one there is.
    if (!c.fisheye) return;
    c.viewer = c.fisheye->CreateWnd(reserved, static_cast<ZF_HWND>(parent));
    int width = 0, height = 0;
    // The size is used by the trace line only.
    ZubHeadless_GetClientSize(parent, &width, &height);
    Trace("CreateWnd %p in %p (%d x %d) -> %p", static_cast<void*>(c.fisheye), parent, width, height,
          static_cast<void*>(c.viewer));
    if (withHost) c.fisheye->SetHost(&c.host);
}

void HostScript::DestroyViewer(Component& c) {
    const int32_t reserved = m_in.ConsumeIntegral<int32_t>();
    if (!c.fisheye) return;
    // Cleared before the call, so that a step played from a callback during DestroyWnd finds no
    // viewer in this slot.
    c.viewer = nullptr;
    Trace("DestroyWnd %p", static_cast<void*>(c.fisheye));
    c.fisheye->DestroyWnd(reserved);
}

void HostScript::Move(Component& c) {
    if (!c.fisheye) return;
    // Origins anywhere in the 32-bit range; rectangles up to beyond any
    // screen, of zero size, or beyond the range altogether.
    ZF_RECT rect;
    rect.left = m_in.ConsumeIntegral<int32_t>();
    rect.top = m_in.ConsumeIntegral<int32_t>();
    // Half of the rectangles have free right and bottom edges, which may lie left of or above the
    // origin; the others have sides of 0 to 4096.
    if (m_in.ConsumeBool()) {
        rect.right = m_in.ConsumeIntegral<int32_t>();
        rect.bottom = m_in.ConsumeIntegral<int32_t>();
    } else {
        // Saturating: the origin may sit near the end of the range.
        const auto end = [](int32_t origin, int32_t size) {
            // Summed in 64 bits, where it cannot overflow. An origin of 2147483000 with a size of
            // 4096 would end at 2147487096 and is cut to 2147483647, leaving a side of 647. No
            // lower limit is needed, as the size is not negative.
            return static_cast<int32_t>(
                std::min<int64_t>(int64_t{origin} + size, std::numeric_limits<int32_t>::max()));
        };
        rect.right = end(rect.left, m_in.ConsumeIntegralInRange(0, kMaxWindowSide));
        rect.bottom = end(rect.top, m_in.ConsumeIntegralInRange(0, kMaxWindowSide));
    }
    const bool none = m_in.ConsumeIntegralInRange(0, 15) == 0;
    Trace("MoveWnd %s{%d, %d, %d, %d}", none ? "null " : "", rect.left, rect.top, rect.right, rect.bottom);
    c.fisheye->MoveWnd(0, none ? nullptr : &rect);
}

void HostScript::Frame(Component& c) {
    if (!c.fisheye) return;
    // Kinds 0 to 3 show a synthetic camera, 3 being the first camera again; 4 and 5 are small
    // noise frames, 6 is a short, very wide one, and 7 is small noise under any format number.
    const int kind = m_in.ConsumeIntegralInRange(0, 7);
    int32_t format = FISHEYE_FORMAT_BGR24;
    if (kind == 7) format = m_in.ConsumeIntegral<int32_t>();
    if (kind <= 3) {
        const synth::SyntheticCamera& camera = Camera(kind % 3);
        const auto frame = camera.HostFrame(m_in.ConsumeIntegralInRange(0, 720));
        Trace("InputFrame camera %d x %d, format %d", camera.Params().width, camera.Params().height, format);
        // The buffer is freed when this block ends, so the component must be done with the pointer
        // when InputFrame returns.
        c.fisheye->InputFrame(0, frame.data(), camera.Params().width, camera.Params().height, format);
        return;
    }
    // Read for kind 6 as well, although that kind then draws its own size.
    int width = m_in.ConsumeIntegralInRange(-2, kMaxFrameSide);
    int height = m_in.ConsumeIntegralInRange(-2, kMaxFrameSide);
    if (kind == 6) {
        // Short and very wide instead.
        width = m_in.ConsumeIntegralInRange(1, kMaxWideFrameWidth);
        height = m_in.ConsumeIntegralInRange(1, 24);
    }
    // Sizes below zero count as zero for the buffer but are passed on as they are: -2 x 100
    // allocates nothing, and the component is still told -2 x 100. Three bytes a pixel are made
    // whatever the format says.
    const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 3;
    const auto frame = NoiseFrame(bytes, m_in.ConsumeIntegral<uint32_t>());
    const bool none = m_in.ConsumeIntegralInRange(0, 15) == 0;
    Trace("InputFrame %snoise %d x %d, format %d", none ? "null " : "", width, height, format);
    c.fisheye->InputFrame(0, none ? nullptr : frame.data(), width, height, format);
}

void HostScript::AlignInfo(Component& c) {
    if (!c.fisheye) return;
    FisheyeAlignInfo info{};
    info.nCenterRow = m_in.ConsumeIntegralInRange(-50, 900);
    info.nCenterCol = m_in.ConsumeIntegralInRange(-50, 900);
    info.nRadius = m_in.ConsumeIntegralInRange(-10, 900);
    info.nRadiusV = m_in.ConsumeIntegralInRange(-10, 900);
    // One record in eight has its fields replaced by any 32-bit values; the rest stay in or near
    // the range of real frames.
    if (m_in.ConsumeIntegralInRange(0, 7) == 0) {
        info.nCenterRow = m_in.ConsumeIntegral<int32_t>();
        info.nCenterCol = m_in.ConsumeIntegral<int32_t>();
        info.nRadius = m_in.ConsumeIntegral<int32_t>();
        info.nRadiusV = m_in.ConsumeIntegral<int32_t>();
    }
    // Seven times in eight the kind is 1; otherwise it is any number.
    const int32_t kind = m_in.ConsumeIntegralInRange(0, 7) == 0 ? m_in.ConsumeIntegral<int32_t>() : 1;
    int32_t length = sizeof info;
    if (m_in.ConsumeBool()) length = m_in.ConsumeIntegralInRange(0, 200);
    Trace("SetAlignInfo kind %d, length %d, row %d, col %d, radius %d, %d", kind, length, info.nCenterRow,
          info.nCenterCol, info.nRadius, info.nRadiusV);
    const bool none = m_in.ConsumeIntegralInRange(0, 15) == 0;
    // A length of at least the record's size goes with the whole record, even when it claims more
    // bytes than the record has.
    if (length >= static_cast<int32_t>(sizeof info)) {
        c.fisheye->SetAlignInfo(0, kind, length, none ? nullptr : &info);
        return;
    }
    // A record of exactly the length given, so a read past it is seen.
    auto record = std::make_unique<uint8_t[]>(std::max(length, 1));
    // Copies just the first length bytes. For length 0 nothing is copied and the record is a
    // single zero byte, so the pointer is still not null.
    std::memcpy(record.get(), &info, std::max(length, 0));
    c.fisheye->SetAlignInfo(0, kind, length, reinterpret_cast<const FisheyeAlignInfo*>(record.get()));
}

// The stored handle outlives its window when the parent is replaced or a message closes the
// viewer, as neither clears the field. Hence the IsWindow test on top of the null checks.
void* HostScript::LiveViewer(const Component& c) const {
    return c.fisheye && c.viewer && ZubHeadless_IsWindow(c.viewer) ? c.viewer : nullptr;
}

void HostScript::Command(Component& c) {
    const unsigned id = kCommands[m_in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCommands) - 1)];
    void* viewer = LiveViewer(c);
    if (!viewer) return;
    // Sent as the menu sends it, or posted and run by the next Advance.
    Trace("command %u", id);
    // The id travels in the low word with a zero high word, the form WM_COMMAND has for a menu
    // choice.
    ZubHeadless_SendMessage(viewer, kWmCommand, MakeWParam(id, 0), 0);
}

int32_t HostScript::Coordinate() {
    // Now and then anywhere in the 16-bit range.
    if (m_in.ConsumeIntegralInRange(0, 7) == 0) return m_in.ConsumeIntegral<int16_t>();
    return m_in.ConsumeIntegralInRange(-64, 1400);
}

uintptr_t HostScript::PointParam() {
    // Read into a variable first: C++ leaves the order of two calls in one argument list open, so
    // the same bytes could give x and y swapped under another compiler.
    const int32_t x = Coordinate();
    return static_cast<uintptr_t>(MakeLParam(x, Coordinate()));
}

void HostScript::Mouse(Component& c) {
    void* viewer = LiveViewer(c);
    if (!viewer) return;
    static constexpr unsigned kMessages[] = {kWmLButtonDown, kWmLButtonUp, kWmMouseMove, kWmRButtonUp};
    const unsigned message = kMessages[m_in.ConsumeIntegralInRange(0, 3)];
    // The held flag, the left button's bit, is chosen apart from the message, so a move can claim
    // a button that was not pressed and a press can lack it.
    const uintptr_t held = m_in.ConsumeBool() ? 1 : 0;
    const intptr_t point = static_cast<intptr_t>(PointParam());
    Trace("mouse 0x%x, keys %lu, at (%d, %d)", message, static_cast<unsigned long>(held), static_cast<int16_t>(point),
          static_cast<int16_t>(point >> 16));
    ZubHeadless_SendMessage(viewer, message, held, point);
}

void HostScript::Drag(Component& c) {
    void* viewer = LiveViewer(c);
    if (!viewer) return;
    int32_t x = Coordinate(), y = Coordinate();
    Trace("drag from (%d, %d)", x, y);
    ZubHeadless_SendMessage(viewer, kWmLButtonDown, 1, MakeLParam(x, y));
    // The window is tested before each move, since the message before it may have led to the
    // viewer's end.
    for (int i = m_in.ConsumeIntegralInRange(0, kMaxDragMoves); i > 0 && ZubHeadless_IsWindow(viewer); --i) {
        // Moves add up from the last point, so twelve of them can lead 4800 pixels sideways and
        // 2400 up or down from the start.
        x += m_in.ConsumeIntegralInRange(-400, 400);
        y += m_in.ConsumeIntegralInRange(-200, 200);
        Trace("  to (%d, %d)", x, y);
        ZubHeadless_SendMessage(viewer, kWmMouseMove, 1, MakeLParam(x, y));
    }
    // One drag in eight keeps the button down, so the steps that follow meet the viewer in the
    // middle of a drag.
    if (m_in.ConsumeIntegralInRange(0, 7) != 0) ZubHeadless_SendMessage(viewer, kWmLButtonUp, 0, MakeLParam(x, y));
}

void HostScript::Wheel(Component& c) {
    void* viewer = LiveViewer(c);
    if (!viewer) return;
    // Three times in four a whole number of 120-unit wheel notches, from -3600 to 3600; otherwise
    // any 16-bit value.
    const int delta = m_in.ConsumeIntegralInRange(0, 3) == 0 ? m_in.ConsumeIntegral<int16_t>()
                                                              : 120 * m_in.ConsumeIntegralInRange(-30, 30);
    Trace("wheel %d", delta);
    // The delta belongs in the high word as 16 bits: -120 is sent as 65416, which reads back as
    // -120 when taken as signed.
    ZubHeadless_SendMessage(viewer, kWmMouseWheel, MakeWParam(0, static_cast<uint16_t>(delta)),
                            static_cast<intptr_t>(PointParam()));
}

void HostScript::RightClick(Component& c) {
    void* viewer = LiveViewer(c);
    if (!viewer) return;
    Trace("right button down");
    ZubHeadless_SendMessage(viewer, kWmRButtonDown, 2, static_cast<intptr_t>(PointParam()));
}

void HostScript::OtherMessage(Component& c) {
    struct Message {
        unsigned id;
        uintptr_t wParam;
    };
    // The destroy messages are sent here as bare messages, with no call to destroy the window
    // behind them.
    static constexpr Message kMessages[] = {
        {kWmClose, 0},   {kWmSysCommand, kScClose}, {kWmKeyDown, kVkReturn}, {kWmKeyDown, kVkEscape},
        {kWmPaint, 0},   {kWmSize, 0},              {kWmTimer, 100},         {kWmTimer, 1},
        {kWmTimer, 7},   {kWmSetCursor, 0},         {kWmUninitMenuPopup, 0}, {kWmDestroy, 0},
        {kWmNcDestroy, 0},
    };
    const Message m = kMessages[m_in.ConsumeIntegralInRange<std::size_t>(0, std::size(kMessages) - 1)];
    // To the viewer, or to the dialog it runs.
    void* target = m_dialog && m_in.ConsumeBool() ? m_dialog : LiveViewer(c);
    if (!target) return;
    Trace("message 0x%x (%lu) to the %s", m.id, static_cast<unsigned long>(m.wParam),
          target == m_dialog ? "dialog" : "viewer");
    ZubHeadless_SendMessage(target, m.id, m.wParam, 0);
}

void HostScript::ClickHiddenButton(Component& c) {
    void* viewer = LiveViewer(c);
    if (!viewer) return;
    Trace("click the hidden button");
    // The same id is also in kCommands, so it can arrive both as a click on the control and as a
    // direct command.
    ZubHeadless_SendMessage(ZubHeadless_GetDlgItem(viewer, IDC_FISHEYE_OK), kBmClick, 0, 0);
}

void HostScript::ReplaceHostWindow() {
    void*& window = m_hostWindows[m_in.ConsumeIntegralInRange(0, kHostWindows - 1)];
    const int width = m_in.ConsumeIntegralInRange(0, kMaxParentWidth);
    const int height = m_in.ConsumeIntegralInRange(0, kMaxParentHeight);
    // The viewer goes with its parent.
    ZubHeadless_SetWindowCallback(window, nullptr, nullptr);
    ZubHeadless_DestroyWindow(window);
    window = ZubHeadless_CreateWindow(width, height);
    Trace("host window %d x %d -> %p", width, height, window);
    // Attached once the window exists, so messages sent while it is being created do not reach the
    // script.
    ZubHeadless_SetWindowCallback(window, &HostWindowCallback, nullptr);
}

// May return null: Run fills just one of the slots, and the other stays empty until a step
// replaces it.
void* HostScript::AnyHostWindow() { return m_hostWindows[m_in.ConsumeIntegralInRange(0, kHostWindows - 1)]; }

void HostScript::Advance() {
    const int ms = m_in.ConsumeIntegralInRange(0, kMaxAdvanceMs);
    // An advance that would pass the total is skipped, not shortened: with 2400 ms spent, 150 is
    // dropped while 100 still runs.
    if (m_timeSpent + ms > kMaxTimeMs) return;
    // Charged before time moves, because callbacks during the advance may call Advance again and
    // must see this share as spent.
    m_timeSpent += ms;
    Trace("advance %d ms", ms);
    ZubHeadless_Advance(ms);
}

ZF_HMENU HostScript::ContextMenuFor(int slot, ZF_HWND* target) {
    const int window = m_in.ConsumeIntegralInRange(0, kHostWindows - 1);
    *target = static_cast<ZF_HWND>(m_in.ConsumeIntegralInRange(0, 7) == 0 ? nullptr : m_hostWindows[window]);
    Trace("GetContextMenu of %d", slot);
    Nested();
    // Looked up after the nested steps, which may have destroyed or replaced the menu in this
    // slot; a handle taken before them could be a dead one.
    return static_cast<ZF_HMENU>(m_hostMenus[window]);
}

void HostScript::Notified(int, int32_t, int32_t length, const FisheyeAlignInfo* info) {
    // The record must be whole during the call: the copy reads all of it.
    const auto* bytes = reinterpret_cast<const uint8_t*>(info);
    // A negative length copies nothing. The copy is made before the nested steps, so the record is
    // read as the component handed it over.
    const std::vector<uint8_t> copy(bytes, bytes + std::max(length, 0));
    Trace("Notify");
    Nested();
}

unsigned HostScript::ChooseFromMenu(void* menu) {
    Trace("popup menu");
    Nested();
    // Chosen after the nested steps, so the entries are picked from the menu as those steps left
    // it.
    const unsigned id = MenuChoice(menu);
    Trace("menu choice %u", id);
    return id;
}

// Returns 0 when it reaches an empty menu or is still on a submenu after four levels. About one
// answer in six is any id from kCommands, whether the menu holds it or not.
unsigned HostScript::MenuChoice(void* menu) {
    // Walk down the entries the bytes pick, or answer with any command.
    if (m_in.ConsumeIntegralInRange(0, 5) == 0) {
        return kCommands[m_in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCommands) - 1)];
    }
    for (int level = 0; level < 4 && ZubHeadless_GetMenuItemCount(menu) > 0; ++level) {
        const int count = ZubHeadless_GetMenuItemCount(menu);
        unsigned id = 0;
        void* submenu = nullptr;
        ZubHeadless_GetMenuItem(menu, m_in.ConsumeIntegralInRange(0, count - 1), nullptr, 0, &id, &submenu);
        if (!submenu) return id;
        menu = submenu;
    }
    return 0;
}

int HostScript::ChooseFile(char* path, int pathSize) {
    Trace("open-file dialog");
    Nested();
    // The name takes 6 bytes with its terminator, so a buffer of 8 or more holds it. When 0 is
    // returned the path is left untouched.
    if (!m_in.ConsumeBool() || pathSize < 8) return 0;
    std::strcpy(path, "a.avi");
    return 1;
}

void HostScript::PlayModal(void* dialog) {
    Trace("modal dialog");
    // A nested step may open another modal dialog; the outer one is put back at the end, so
    // OtherMessage again aims at the dialog that is still running.
    void* const outer = m_dialog;
    m_dialog = dialog;
    const int saved = m_depth;
    // The modal loop counts as a level of its own. At the limit Nested plays nothing, but the
    // mouse messages below are still sent.
    m_depth = std::min(m_depth + 1, kMaxDepth);
    // The user: moves, presses and releases over the preview, with the
    // window system running in between and anything else the host does.
    for (int i = m_in.ConsumeIntegralInRange(0, 10); i > 0 && ZubHeadless_IsWindow(dialog); --i) {
        static constexpr unsigned kMessages[] = {kWmMouseMove, kWmLButtonDown, kWmLButtonUp, kWmSetCursor};
        const unsigned message = kMessages[m_in.ConsumeIntegralInRange(0, 3)];
        const uintptr_t held = m_in.ConsumeBool() ? 1 : 0;
        const intptr_t point = static_cast<intptr_t>(PointParam());
        Trace("dialog mouse 0x%x, keys %lu, at (%d, %d)", message, static_cast<unsigned long>(held),
              static_cast<int16_t>(point), static_cast<int16_t>(point >> 16));
        ZubHeadless_SendMessage(dialog, message, held, point);
        if (m_in.ConsumeIntegralInRange(0, 3) == 0) Advance();
        if (m_in.ConsumeIntegralInRange(0, 3) == 0) Nested();
    }
    if (ZubHeadless_IsWindow(dialog)) {
        // The 0 sends no ending, so the script returns with the dialog still open.
        static constexpr int kEndings[] = {kIdOk, kIdCancel, 0};
        const int ending = kEndings[m_in.ConsumeIntegralInRange(0, 2)];
        Trace("dialog ends with %d", ending);
        if (ending) ZubHeadless_SendMessage(dialog, kWmCommand, MakeWParam(ending, 0), 0);
    }
    m_depth = saved;
    m_dialog = outer;
}

void HostScript::HostWindowMessage(void*, unsigned message) {
    // Commands the viewer forwards arrive during Advance: the host may act on them.
    if (message != kWmCommand) return;
    Trace("host window gets a command");
    Nested();
}

}  // namespace zub::fuzz
