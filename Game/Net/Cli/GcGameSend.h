// The one door through which the game modules send their requests on the
// game-server connection. A test can set a tap: while it is set, every
// message goes to it instead of the connection, so a module's requests can be
// checked without a server.
#pragma once

#include <cstdint>
#include <vector>

// Sends a message struct (u32 id, then the fields as the send row gives
// them); false (with a debug log line) while there is no game connection.
// what names the module in that line.
bool GcGameSend(const char* what, const void* msg, unsigned bytes);

using GcGameSendTap = void (*)(const void* msg, unsigned bytes);
// Null ends the tap.
void GcGameSetSendTap(GcGameSendTap tap);

// A message struct built field by field in the decoded form that
// MsgConnSend takes: the id, then integers as u32 words, strings at their
// field's full size (cut and terminated), blobs as their bytes.
class GcGameMsg {
public:
    explicit GcGameMsg(uint32_t id) { U(id); }
    GcGameMsg& U(uint32_t value);
    // A string field of `units` units, the terminator included.
    GcGameMsg& S(const char16_t text[], unsigned units);
    GcGameMsg& Blob(const void* bytes, unsigned count);
    const uint8_t* Data() const { return m_bytes.data(); }
    unsigned Bytes() const { return unsigned(m_bytes.size()); }
    bool Send(const char* what) const { return GcGameSend(what, Data(), Bytes()); }

private:
    std::vector<uint8_t> m_bytes;
};
