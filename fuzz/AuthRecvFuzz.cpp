// libFuzzer target for everything the authentication server sends: the
// input is decrypted stream bytes, decoded by the client's receive table of
// protocol 3 and handed to the client's handlers (sessions, profile chunks,
// login replies, notices), in two pieces split where the first byte says.
#include <cstddef>
#include <cstdint>

#include "Game/Net/Cli/GcAuthCmd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (GcAuthCmdRegister(), true);
    (void)registered;
    if (!size)
        return 0;
    size_t split = data[0] % size;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;
    if (split > length)
        split = length;
    GcAuthCmdFuzzBegin();
    if (GcAuthCmdFuzzFeed(stream, unsigned(split)))
        GcAuthCmdFuzzFeed(stream + split, unsigned(length - split));
    GcAuthCmdFuzzEnd();
    return 0;
}
