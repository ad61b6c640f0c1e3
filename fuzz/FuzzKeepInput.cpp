// Every target's current input, written out when the program's crash handler
// ends the run. That handler answers aborts, assertions and faults and ends
// the process before libFuzzer could save the input, so each target's entry
// is wrapped (the linker's --wrap) to note the input it runs, and a fatal
// notify writes that input to the file HM_FUZZ_LAST_INPUT names, else to
// "fuzz-failure" in the working folder. Sanitizer reports still end through
// libFuzzer, which saves the input itself.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Base/Os/Err.h"

extern "C" int __real_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const uint8_t* s_data = nullptr;
size_t s_size = 0;
char s_path[4096] = "fuzz-failure";

// Runs inside the crash handler: open, write and close only.
void WriteInput() {
    if (!s_data)
        return;
    const int fd = open(s_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    for (size_t done = 0; done < s_size;) {
        const ssize_t n = write(fd, s_data + done, s_size - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
}

[[maybe_unused]] const bool s_notifyAdded = [] {
    if (const char* name = getenv("HM_FUZZ_LAST_INPUT"); name && strlen(name) < sizeof(s_path))
        strcpy(s_path, name);
    ErrAddFatalNotify(WriteInput);
    return true;
}();

}  // namespace

extern "C" int __wrap_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    s_data = data;
    s_size = size;
    const int result = __real_LLVMFuzzerTestOneInput(data, size);
    s_data = nullptr;
    return result;
}
