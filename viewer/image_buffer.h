// An owned array of pixels or map entries, zero-filled when allocated unless
// it is about to be written whole.
#ifndef ZUB_VIEWER_IMAGE_BUFFER_H
#define ZUB_VIEWER_IMAGE_BUFFER_H

#include <cstddef>
#include <memory>

namespace zub {

template <class T>
class ImageBuffer {
public:
    void Allocate(std::size_t count) {
        m_data.reset(new T[count]());
        m_count = count;
    }
    // For a buffer about to be written whole: its pages are first touched by
    // that writing, not by a fill before it.
    void AllocateUnfilled(std::size_t count) {
        m_data.reset(new T[count]);
        m_count = count;
    }
    // Grows the buffer (zero-filled, old content dropped) to hold `count` elements.
    void Reserve(std::size_t count) {
        if (count > m_count) Allocate(count);
    }
    void Release() {
        m_data.reset();
        m_count = 0;
    }
    T* get() const { return m_data.get(); }
    std::size_t size() const { return m_count; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_count = 0;
};

}  // namespace zub

#endif
