/*
 * Builds a whole AVI file in memory and writes it to disk in one go. Riff appends little-endian
 * values to a byte vector; Open reserves a size field and returns its position, and Close fills it
 * in once the contents are known, so chunks must be closed innermost first. WriteAvi lays down the
 * headers, then the frames, noting each one's offset, and last the index made from those offsets.
 */
#include "avi_file.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace zub::test {

namespace {

class Riff {
public:
    void FourCc(const char* code) { m_bytes.insert(m_bytes.end(), code, code + 4); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U16(uint16_t v) {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Bytes(const std::vector<uint8_t>& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
    // Opens "RIFF"/"LIST" with a kind, or a plain chunk (kind null); returns
    // where its size goes.
    size_t Open(const char* id, const char* kind = nullptr) {
        FourCc(id);
        const size_t at = m_bytes.size();
        U32(0);
        if (kind) FourCc(kind);
        return at;
    }
    // The size leaves out the id and the size field itself, and also the pad byte that keeps the
    // next chunk on an even offset: 3 bytes of content store size 3 and take up 4.
    void Close(size_t at) {
        const uint32_t size = static_cast<uint32_t>(m_bytes.size() - at - 4);
        std::memcpy(&m_bytes[at], &size, 4);
        if (size % 2) m_bytes.push_back(0);
    }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace

bool WriteAvi(const std::string& path, int width, int height, int frames, bool topDown, const PixelOf& pixel) {
    // Rows are rounded up to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u, frameBytes = stride * height;
    Riff f;
    const size_t riff = f.Open("RIFF", "AVI ");
    const size_t hdrl = f.Open("LIST", "hdrl");
    const size_t avih = f.Open("avih");
    for (uint32_t v : {33333u, frameBytes * 30, 0u, 0x10u /* has index */, uint32_t(frames), 0u, 1u, frameBytes,
                       uint32_t(width), uint32_t(height), 0u, 0u, 0u, 0u})
        f.U32(v);
    f.Close(avih);
    const size_t strl = f.Open("LIST", "strl");
    const size_t strh = f.Open("strh");
    f.FourCc("vids");
    f.FourCc("DIB ");
    for (uint32_t v : {0u, 0u, 0u, 1u, 30u, 0u, uint32_t(frames), frameBytes, 0xFFFFFFFFu, 0u}) f.U32(v);
    for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(width), uint16_t(height)}) f.U16(v);
    f.Close(strh);
    const size_t strf = f.Open("strf");
    f.U32(40);
    f.U32(static_cast<uint32_t>(width));
    f.U32(static_cast<uint32_t>(topDown ? -height : height));
    f.U16(1);
    f.U16(24);
    for (uint32_t v : {0u /* BI_RGB */, frameBytes, 0u, 0u, 0u, 0u}) f.U32(v);
    f.Close(strf);
    f.Close(strl);
    f.Close(hdrl);

    const size_t movi = f.Open("LIST", "movi");
    const size_t moviStart = movi + 4;  // the index counts from the list's kind
    std::vector<uint32_t> offsets;
    for (int n = 0; n < frames; ++n) {
        std::vector<uint8_t> bits(frameBytes, 0);
        for (int y = 0; y < height; ++y) {
            // Bottom-up files hold the last picture row first: with height 4, y = 0 goes to stored
            // row 3.
            const int stored = topDown ? y : height - 1 - y;
            for (int x = 0; x < width; ++x) pixel(n, x, y, &bits[stored * stride + x * 3]);
        }
        // Taken before the chunk is opened, so it points at the chunk's id; the first frame gets
        // 4, just past the list's kind.
        offsets.push_back(static_cast<uint32_t>(f.Size() - moviStart));
        const size_t chunk = f.Open("00db");
        f.Bytes(bits);
        f.Close(chunk);
    }
    f.Close(movi);
    const size_t idx1 = f.Open("idx1");
    for (uint32_t offset : offsets) {
        f.FourCc("00db");
        f.U32(0x10);  // key frame
        f.U32(offset);
        f.U32(frameBytes);
    }
    f.Close(idx1);
    f.Close(riff);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out.write(reinterpret_cast<const char*>(f.Data().data()), f.Data().size()));
}

}  // namespace zub::test
