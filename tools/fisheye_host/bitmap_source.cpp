// A 24-bit uncompressed .bmp file, read by hand and shown as every frame.
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "frame_sources.h"

namespace zub::host {

namespace {

// Holds the one picture already in host layout, so Next only copies it and succeeds each time; the
// stream has no end.
class BitmapSource : public FrameSource {
public:
    BitmapSource(std::vector<uint8_t> pixels, int32_t width, int32_t height) : m_pixels(std::move(pixels)) {
        m_width = width;
        m_height = height;
    }
    bool Next(std::vector<uint8_t>& frame) override {
        frame = m_pixels;
        return true;
    }

private:
    std::vector<uint8_t> m_pixels;
};

}  // namespace

std::unique_ptr<FrameSource> OpenBitmapSource(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BITMAPFILEHEADER fileHeader{};
    BITMAPINFOHEADER header{};
    // A file that could not be opened reads as empty and ends here too.
    if (file.size() < sizeof fileHeader + sizeof header) {
        error = "cannot read a bitmap from " + path;
        return nullptr;
    }
    // The headers are copied out because the bytes in the buffer need not be aligned for these
    // structures.
    std::memcpy(&fileHeader, file.data(), sizeof fileHeader);
    std::memcpy(&header, file.data() + sizeof fileHeader, sizeof header);
    // A negative height marks rows stored top-down; its size is the number of rows.
    const int32_t width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (fileHeader.bfType != 0x4D42 || header.biBitCount != 24 || header.biCompression != BI_RGB || width <= 0 ||
        height <= 0) {
        error = path + " is not an uncompressed 24-bit bitmap";
        return nullptr;
    }
    // Rows in the file are padded to 4 bytes: a width of 5 gives 15 bytes of pixels and (15 + 3) &
    // ~3 = 16 of stride.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    // The offset is tested first, so that the unsigned subtraction after it cannot wrap.
    if (fileHeader.bfOffBits > file.size() || file.size() - fileHeader.bfOffBits < stride * height) {
        error = path + " ends before its pixels do";
        return nullptr;
    }
    // The sign of the height, dropped from `height` above, is passed on here as the row order.
    return std::make_unique<BitmapSource>(
        PackBitmapRows(file.data() + fileHeader.bfOffBits, width, height, header.biHeight > 0), width, height);
}

}  // namespace zub::host
