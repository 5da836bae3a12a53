#pragma once
// Memory touched for the first time costs a page fault for every 4 KB page;
// on some machines (virtual ones most of all) those faults are the larger part
// of a start that fills a big list. Where transparent huge pages are offered
// on request (the common "madvise" setting), an advised heap faults 2 MB at a
// time instead.
#include <cstddef>

// Grows the heap by `reserve` bytes of address space at once (nothing is used
// until it is touched), advises that part for huge pages and has the heap keep
// that much when it shrinks, so the advised part stays the heap's. Call first
// thing in main(). Does nothing where the system offers no huge pages.
void UseLargePagesForHeap(size_t reserve);

// From a helper thread: makes the next `bytes` (rounded down to whole huge
// pages) of the advised heap, from the page the allocator has handed out
// part of, present now, a huge page at a time, so that the main thread finds
// them made instead of clearing each one itself as it first reaches it. The
// allocator's blocks are not touched. Only advice: does nothing where
// UseLargePagesForHeap did nothing or the system has no such call.
void FaultInHeapAhead(size_t bytes);

// Makes the whole 4 KB pages of [start, start + bytes) present and writable
// with one call, instead of a fault for each page as a copy or a paint first
// reaches it. Their contents stay as they are. Only advice: does nothing where
// the system has no such call.
void FaultInForWriting(const void* start, size_t bytes);
