#pragma once

#include <cstddef>
#include <memory>

// Asks the kernel to back the memory with huge pages where it can; only
// whole huge pages inside it are affected, and a smaller block is left alone.
void adviseLargePages(void* data, std::size_t bytes);

// An allocator for stores of tens of megabytes that are filled right after
// they are allocated: in pages of 4 KiB the page faults alone would cost
// more than the filling, so the memory is advised to take huge pages before
// anything is written to it.
template <typename T> struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        T* data = std::allocator<T>().allocate(n);
        adviseLargePages(data, n * sizeof(T));
        return data;
    }
    void deallocate(T* data, std::size_t n) { std::allocator<T>().deallocate(data, n); }

    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};
