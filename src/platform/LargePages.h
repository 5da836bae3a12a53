#pragma once
// Memory touched for the first time costs a page fault for every 4 KB page;
// on some machines (virtual ones most of all) those faults are the larger part
// of a start that fills a big list. Where transparent huge pages are offered
// on request (the common "madvise" setting), an advised heap faults 2 MB at a
// time instead.
#include <cstddef>

// Call first thing in main(). What it does on every system, for the whole
// run:
// - sets the allocator's top pad (mallopt M_TOP_PAD) to `reserve`, before
//   any check, and leaves it set: the heap grows by at least that much at a
//   time and keeps that much at its end when it shrinks. Setting it also
//   fixes glibc's mmap threshold at its start value (128 KB): a block of that
//   size or more that does not fit in the heap's free end is always mapped on
//   its own, where glibc would otherwise raise the threshold each time such a
//   block is freed;
// - moves the heap's end up to a huge page boundary and has the heap grow
//   once by `reserve` (address space: nothing is used until touched).
// Where the system offers huge pages on request, that grown part is advised
// for them; elsewhere the rest stays as said.
void UseLargePagesForHeap(size_t reserve);

// Makes the whole 4 KB pages of [start, start + bytes) present and writable
// with one call, instead of a fault for each page as a copy or a paint first
// reaches it. Their contents stay as they are. Only advice: does nothing where
// the system has no such call.
void FaultInForWriting(const void* start, size_t bytes);
