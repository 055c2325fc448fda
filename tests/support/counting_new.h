#pragma once
// Counts the heap allocations made on the calling thread, through a replacement of the
// global operator new that a program links in with counting_new.cpp.

namespace support {

long long allocationsOnThisThread();

// The allocations made while it lived.
class AllocationCount {
public:
    AllocationCount() : start_(allocationsOnThisThread()) {}
    long long made() const { return allocationsOnThisThread() - start_; }

private:
    long long start_;
};

}  // namespace support
