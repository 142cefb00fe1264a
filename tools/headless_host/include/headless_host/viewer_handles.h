// What every headless host of the component holds: a host window and the
// component with its viewer, each released by its own handle, and the
// viewer's display-mode commands.
#ifndef ZUB_HEADLESS_HOST_VIEWER_HANDLES_H
#define ZUB_HEADLESS_HOST_VIEWER_HANDLES_H

#include <ZubFisheye.h>

#include <memory>

namespace zub::host {

enum class Mode { kM1, kM2, kM3 };

// The message that carries commands to the viewer window (WM_COMMAND).
inline constexpr unsigned kWmCommand = 0x0111;

// The viewer's command that chooses the mode.
unsigned ModeCommand(Mode mode);

struct WindowDestroy {
    void operator()(void* window) const;
};
// Closes the viewer, then releases the component.
struct ComponentRelease {
    void operator()(IFishEye* fisheye) const;
};

using HostWindow = std::unique_ptr<void, WindowDestroy>;
using Component = std::unique_ptr<IFishEye, ComponentRelease>;

}  // namespace zub::host

#endif
