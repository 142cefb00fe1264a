// An owned array of pixels or map entries, zero-filled when allocated unless
// it is about to be written whole.
#ifndef ZUB_VIEWER_IMAGE_BUFFER_H
#define ZUB_VIEWER_IMAGE_BUFFER_H

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace zub {

template <class T>
class ImageBuffer {
    static_assert(std::is_trivial_v<T>, "the elements are made by the allocation itself");

public:
    // The system's zeroed memory: pages a buffer of megabytes never uses are
    // never touched, and the others are zeroed as they are first written.
    void Allocate(std::size_t count) { Take(std::calloc(count ? count : 1, sizeof(T)), count); }
    // For a buffer about to be written whole: its pages are first touched by
    // that writing, not by a fill before it.
    void AllocateUnfilled(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
        Take(std::malloc(count ? count * sizeof(T) : 1), count);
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
    struct Free {
        void operator()(T* block) const { std::free(block); }
    };

    void Take(void* block, std::size_t count) {
        if (!block) throw std::bad_alloc();
        m_data.reset(static_cast<T*>(block));
        m_count = count;
    }

    std::unique_ptr<T, Free> m_data;
    std::size_t m_count = 0;
};

}  // namespace zub

#endif
