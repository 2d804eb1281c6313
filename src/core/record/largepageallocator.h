#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Asks the kernel to back the memory with huge pages where it can; only
// whole huge pages inside it are affected, and a smaller block is left alone.
void adviseLargePages(void* data, std::size_t bytes);

// The size of a huge page, on which large blocks are aligned.
inline constexpr std::size_t largePageSize = std::size_t(2) << 20;

// An allocator for stores of tens of megabytes that are filled right after
// they are allocated: in pages of 4 KiB the page faults alone would cost
// more than the filling, so the memory is advised to take huge pages before
// anything is written to it. A block of a huge page or more starts on a huge
// page and spans whole ones, so that all of it can take them.
template <typename T> struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) < largePageSize)
            return std::allocator<T>().allocate(n);
        const std::size_t bytes = wholePages(n);
        void* data = ::operator new(bytes, std::align_val_t(largePageSize));
        adviseLargePages(data, bytes);
        return static_cast<T*>(data);
    }
    void deallocate(T* data, std::size_t n) {
        if (n * sizeof(T) < largePageSize)
            return std::allocator<T>().deallocate(data, n);
        ::operator delete(data, std::align_val_t(largePageSize));
    }

    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }

  private:
    static std::size_t wholePages(std::size_t n) {
        return (n * sizeof(T) + largePageSize - 1) / largePageSize * largePageSize;
    }
};
