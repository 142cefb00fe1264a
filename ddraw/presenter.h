// The surface presenter: one surface, uploaded frames, presented in the
// attached window.
#ifndef ZUB_DDRAW_PRESENTER_H
#define ZUB_DDRAW_PRESENTER_H

#include <ZubDDrawV2.h>

#include <cstdint>
#include <vector>

namespace zub::ddraw {

// The flags build on each other: an upload implies a surface, and a surface implies an initialized
// presenter. Methods that clear one also clear those that depend on it.
class ZubDDrawPresenter final : public DDrawPresenter {
public:
    int32_t ZUBDDRAW_API Shutdown() override;
    int32_t ZUBDDRAW_API Initialize() override;
    int32_t ZUBDDRAW_API CreateSurface(int32_t format, int32_t width, int32_t height, int32_t reserved) override;
    int32_t ZUBDDRAW_API DestroySurface(int32_t reserved) override;
    int32_t ZUBDDRAW_API UploadFrame(ZB_HWND window, const uint8_t* pixels, int32_t level, int32_t mode,
                                     const ZB_RECT* source, int32_t reserved) override;
    int32_t ZUBDDRAW_API Present(ZB_HWND window, const ZB_RECT* source, const ZB_RECT* destination,
                                 int32_t reserved) override;
    int32_t ZUBDDRAW_API IsInitialized(int32_t reserved) override;
    int32_t ZUBDDRAW_API AttachWindow(ZB_HWND window) override;

private:
    struct Surface {
        // The largest reduced frame the surface takes; an upload may fill less of it.
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels;  // format 6, width x height
    };
    struct Upload {
        ZB_RECT source{};  // before the reduction
        int32_t width = 0;  // after it
        int32_t height = 0;
        int32_t mode = 0;
    };

    // Set by AttachWindow and kept through Shutdown; uploads and presents naming another window
    // are refused.
    ZB_HWND m_window = nullptr;
    bool m_initialized = false;
    bool m_hasSurface = false;
    // True once m_surface holds a frame that m_upload describes. A refused upload leaves both
    // untouched, so the earlier frame can still be presented.
    bool m_hasUpload = false;
    Surface m_surface;
    Upload m_upload;
};

}  // namespace zub::ddraw

#endif
