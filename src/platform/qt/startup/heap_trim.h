#pragma once

// Start-up leaves freed memory behind in the C library's heaps: the fonts'
// first loading, the decoded icon files, the first layout's scratch. Handing
// it back to the system keeps the game's resident memory close to that of a
// plain window. Both calls do nothing where the C library offers no such
// control.

namespace kalvenor {

// Before any thread starts: threads share the heaps the program already has
// instead of each keeping one of its own.
void limitHeapArenas();

// Gives the free pages of every heap back to the system.
void returnFreeHeapMemory();

}  // namespace kalvenor
