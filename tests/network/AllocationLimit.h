// AllocationLimit: while one is alive, no single allocation of the test
// program may be larger than its bound. A larger request throws
// std::bad_alloc at once and is counted, instead of filling the memory: a
// test that hands a reader a few bytes claiming a huge count then fails at
// that request, in no time and in no memory, should the reader's check of
// the count be gone.
//
// Contract: the test program's operator new and delete (allocation_limit_support.cpp)
// are malloc and free with this check; without a live limit they behave as
// the standard ones. One limit at a time; it counts the requests of every
// thread of the program.
#pragma once

#include <cstddef>

namespace allocation_limit
{

class AllocationLimit
{
public:
    explicit AllocationLimit(std::size_t bytes);
    ~AllocationLimit();
    AllocationLimit(AllocationLimit const&) = delete;
    AllocationLimit& operator=(AllocationLimit const&) = delete;

    // The requests refused since this limit began, and the largest of them.
    long Refused() const;
    std::size_t LargestRefused() const;
};

} // namespace allocation_limit
