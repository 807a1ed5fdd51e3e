// A failed check in a fuzz target: print what differed and abort, so that
// libFuzzer saves the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace sd {

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

} // namespace sd
