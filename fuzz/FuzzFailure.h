// A fuzz target's own check failed: the input is written to the file that
// HM_FUZZ_LAST_INPUT names (else "fuzz-failure" in the working folder)
// before the abort, since the program's crash handler answers the abort and
// ends the process before the fuzzer could save the input itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzFail(const uint8_t* data, size_t size, const char* what) {
    fprintf(stderr, "fuzz target check failed: %s\n", what);
    const char* name = getenv("HM_FUZZ_LAST_INPUT");
    if (FILE* f = fopen(name ? name : "fuzz-failure", "wb")) {
        fwrite(data, 1, size, f);
        fclose(f);
    }
    abort();
}
