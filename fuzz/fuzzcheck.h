#pragma once

#include <cstdio>
#include <cstdlib>

// A rule that a fuzz target checks on every input. A broken rule aborts, so
// libFuzzer keeps the input as a crash.
inline void check(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "Rule broken: %s\n", rule);
        std::abort();
    }
}
