// The replaced global operator new: malloc underneath, and a count per thread, so that
// other threads of a Qt program do not disturb what the calling thread measures.

#include "support/counting_new.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long long allocations = 0;
}

namespace support {
long long allocationsOnThisThread() { return allocations; }
}  // namespace support

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
