// libFuzzer target for the message decoder: the input is decrypted stream
// bytes, decoded by the exercise protocol's receive table (every field type),
// in two pieces split where the first byte says.
#include <cstddef>
#include <cstdint>

#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"
#include "Tools/TestRealm/TestRealmTables.h"

namespace {

int Accept(const void*, void*) {
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (TestRealmRegister(Accept), true);
    (void)registered;
    if (!size)
        return 0;
    unsigned bytes;
    const void* params = MsgChannelGetKeyParams(&bytes);
    static const uint8_t seed[20] = {1};
    MsgConn* conn = MsgConnOpen(nullptr, TEST_REALM_PROTOCOL, nullptr, bytes, params, sizeof(seed), seed);
    size_t split = data[0] % size;
    const uint8_t* stream = data + 1;
    size_t length = size - 1;
    if (split > length)
        split = length;
    if (MsgConnDispatchPlain(conn, stream, (unsigned)split, nullptr))
        MsgConnDispatchPlain(conn, stream + split, (unsigned)(length - split), nullptr);
    MsgConnClose(conn);
    return 0;
}
