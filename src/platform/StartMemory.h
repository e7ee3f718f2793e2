#pragma once

#include <cstddef>
#include <functional>

// The allocator's settings while the program starts. The start reads the contract list on
// several threads at once while the main thread builds the window. With the allocator's usual
// settings each thread's heap grows a few pages at a time and gives freed pages back at once, and
// large blocks are mapped and unmapped one by one: every such change of the address space is
// made one at a time for the whole process and interrupts each processor that runs one of its
// threads. During the start, large blocks come from the heaps and freed memory stays with the
// process; after the first frame the usual settings hold again, and memory freed from then on
// goes back to the system as before.
namespace platform::StartMemory {

// Before the start makes its first thread.
void hold();
// Once the main window has shown its first frame; again or without hold(), nothing.
void release();
// Whether the start's settings are in force.
bool held();
// While they are: makes up to `bytes` at the end of the calling thread's heap resident, a few
// pages at a time until stop() says so, and leaves them free there. What the thread takes next
// then lies on pages already in place instead of costing a page fault each, which is slow in a
// virtual machine: for a thread that would only wait. Returns the bytes made resident.
std::size_t prefault(std::size_t bytes, const std::function<bool()> &stop);

}  // namespace platform::StartMemory
