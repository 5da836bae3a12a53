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
