#pragma once
// Counts the calls of the global operator new made on the calling thread, in
// programs that use this (it replaces the global allocation operators).
// Under AddressSanitizer, whose own operators must stay, nothing is counted.
//     const uint64_t before = allocationCount(); ...; allocationCount() - before

#include <cstdint>

bool allocationsCounted();
uint64_t allocationCount();
