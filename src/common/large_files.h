#pragma once

#include <sys/types.h>

#include <ctime>

// A log grows past 2 GiB over the years, a directory on a 64-bit file system has entries that do
// not fit a 32-bit offset, and a date runs past 2038: on a 32-bit target the build must ask for
// the 64-bit interfaces (_FILE_OFFSET_BITS=64, _TIME_BITS=64), and one that lost them fails here.
static_assert(sizeof(off_t) == 8, "off_t must be 64 bits: build with _FILE_OFFSET_BITS=64");
static_assert(sizeof(std::time_t) == 8, "time_t must be 64 bits: build with _TIME_BITS=64");
