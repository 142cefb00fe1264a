// Tables of the backend's objects, keyed by the opaque handles it gives out.
// Handle values come from one counter shared by every kind of object and are
// never reused, so a stale or foreign handle finds nothing.
#ifndef ZUB_PLATFORM_HEADLESS_HANDLES_H
#define ZUB_PLATFORM_HEADLESS_HANDLES_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zub::platform::headless {

uintptr_t NextHandleValue();

template <class Handle, class T>
class HandleTable {
public:
    Handle Add(std::unique_ptr<T> item) {
        const uintptr_t key = NextHandleValue();
        m_items.emplace(key, std::move(item));
        return reinterpret_cast<Handle>(key);
    }
    T* Find(Handle handle) const {
        const auto it = m_items.find(reinterpret_cast<uintptr_t>(handle));
        return it == m_items.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<T> Remove(Handle handle) {
        const auto it = m_items.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_items.end()) return nullptr;
        std::unique_ptr<T> item = std::move(it->second);
        m_items.erase(it);
        return item;
    }
    int Count() const { return static_cast<int>(m_items.size()); }
    // In order of creation; a snapshot, so callers may change the table while
    // they walk it.
    std::vector<Handle> Handles() const {
        std::vector<Handle> handles;
        handles.reserve(m_items.size());
        for (const auto& entry : m_items) handles.push_back(reinterpret_cast<Handle>(entry.first));
        return handles;
    }

private:
    std::map<uintptr_t, std::unique_ptr<T>> m_items;
};

}  // namespace zub::platform::headless

#endif
