// A video file through the system's AVI file services, decoded to 24-bit
// frames and played in a loop.
#include <windows.h>
#include <vfw.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "frame_sources.h"

namespace zub::host {

namespace {

// The AVI file library stays initialised while any stream is open.
class AviLibrary {
public:
    AviLibrary() { ::AVIFileInit(); }
    ~AviLibrary() { ::AVIFileExit(); }
    AviLibrary(const AviLibrary&) = delete;
    AviLibrary& operator=(const AviLibrary&) = delete;
};

class VideoSource : public FrameSource {
public:
    VideoSource(PAVISTREAM stream, PGETFRAME decoder, LONG first, LONG count, int32_t width, int32_t height)
        : m_stream(stream), m_decoder(decoder), m_first(first), m_count(count) {
        m_width = width;
        m_height = height;
    }
    ~VideoSource() override {
        ::AVIStreamGetFrameClose(m_decoder);
        ::AVIStreamRelease(m_stream);
    }
    VideoSource(const VideoSource&) = delete;
    VideoSource& operator=(const VideoSource&) = delete;

    bool Next(std::vector<uint8_t>& frame) override {
        const auto* packed =
            static_cast<const BITMAPINFOHEADER*>(::AVIStreamGetFrame(m_decoder, m_first + m_position));
        m_position = (m_position + 1) % m_count;
        if (packed == nullptr || packed->biBitCount != 24 || packed->biWidth != m_width ||
            std::abs(packed->biHeight) != m_height)
            return false;
        const auto* bits = reinterpret_cast<const uint8_t*>(packed) + packed->biSize;
        frame = PackBitmapRows(bits, m_width, m_height, packed->biHeight > 0);
        return true;
    }

private:
    AviLibrary m_library;
    PAVISTREAM m_stream;
    PGETFRAME m_decoder;
    LONG m_first, m_count;
    LONG m_position = 0;
};

// The stream's own frame format, as its file stores it.
std::optional<BITMAPINFOHEADER> StreamFormat(PAVISTREAM stream, LONG position) {
    LONG size = 0;
    if (::AVIStreamReadFormat(stream, position, nullptr, &size) != 0 || size < LONG{sizeof(BITMAPINFOHEADER)})
        return std::nullopt;
    std::vector<uint8_t> format(static_cast<std::size_t>(size));
    if (::AVIStreamReadFormat(stream, position, format.data(), &size) != 0) return std::nullopt;
    BITMAPINFOHEADER header;
    std::memcpy(&header, format.data(), sizeof header);
    return header;
}

}  // namespace

std::unique_ptr<FrameSource> OpenVideoSource(const std::string& path, std::string& error) {
    const AviLibrary library;  // for the opening; the source keeps its own
    PAVISTREAM stream = nullptr;
    if (::AVIStreamOpenFromFileA(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) != 0) {
        error = "cannot open a video stream in " + path;
        return nullptr;
    }
    const LONG first = ::AVIStreamStart(stream), count = ::AVIStreamLength(stream);
    const std::optional<BITMAPINFOHEADER> own = StreamFormat(stream, first);
    const int32_t width = own ? own->biWidth : 0, height = own ? std::abs(own->biHeight) : 0;
    // Uncompressed 24-bit frames are taken as they are stored, rows top-down
    // or bottom-up (the frames say which); anything else is decoded to 24-bit
    // bottom-up rows.
    BITMAPINFOHEADER wanted{};
    if (own && own->biCompression == BI_RGB && own->biBitCount == 24) {
        wanted = *own;
    } else {
        wanted.biSize = sizeof wanted;
        wanted.biWidth = width;
        wanted.biHeight = height;
        wanted.biPlanes = 1;
        wanted.biBitCount = 24;
        wanted.biCompression = BI_RGB;
    }
    PGETFRAME decoder = width > 0 && height > 0 && count > 0 ? ::AVIStreamGetFrameOpen(stream, &wanted) : nullptr;
    if (decoder == nullptr) {
        ::AVIStreamRelease(stream);
        error = "no decoder gives 24-bit frames of " + path;
        return nullptr;
    }
    return std::make_unique<VideoSource>(stream, decoder, first, count, width, height);
}

}  // namespace zub::host
