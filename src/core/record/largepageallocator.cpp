#include "core/record/largepageallocator.h"

#include <cstdint>

#include <sys/mman.h>

void adviseLargePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t hugePage = largePageSize;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(hugePage - 1);
    // Advice only: where the kernel takes none, the memory works as it is.
    if (first < end)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
