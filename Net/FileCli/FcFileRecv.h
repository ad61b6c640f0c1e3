// The one file a file-server connection is receiving: opened by a file
// header, filled by data packets into a buffer of the announced compressed
// size, and handed on whole. Also counts the file bytes the client still has
// to acknowledge and decides when an acknowledgement goes out.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"
#include "Net/FileCli/FcPacket.h"

enum FcDataResult {
    FC_DATA_ERROR,     // no file open, or more bytes than announced (logged)
    FC_DATA_MORE,      // the file is still incomplete
    FC_DATA_COMPLETE,  // all compressed bytes arrived: take the file
};

enum FcAckAction {
    FC_ACK_NONE,     // wait for more bytes
    FC_ACK_ADVANCE,  // advance the send tag, then acknowledge
    FC_ACK_NOW,      // acknowledge at once, without a tag advance
};

class FcFileRecv {
public:
    bool InProgress() const { return m_open; }
    // Opens the file of a checked header. A header while a file is open
    // abandons that file and is refused.
    bool Begin(const FcFileHeader& header);
    FcDataResult Append(const uint8_t* payload, uint32_t bytes);
    // After FC_DATA_COMPLETE: moves the file out and closes it.
    void TakeFile(FcFileHeader* header, TArray<uint8_t>* data);
    // Forgets the open file, if any (its server was dropped).
    void Abandon();

    // Bytes of the open file received so far and its compressed size (0 and 0
    // without a file), and all file bytes received since construction.
    uint32_t Received() const { return m_open ? m_received : 0; }
    uint32_t Expected() const { return m_open ? m_header.compressedBytes : 0; }
    uint64_t TotalBytes() const { return m_totalBytes; }

    uint32_t BytesSinceAck() const { return m_sinceAck; }
    // What to do after a data packet: with the file complete and no other
    // request outstanding the last bytes are acknowledged at once; otherwise
    // an acknowledgement waits for a chunk's worth of bytes.
    FcAckAction AckAction(bool fileComplete, bool busy, uint32_t chunkBytes) const;
    // Returns the count for an acknowledgement packet and starts a new one.
    uint32_t TakeAckCount();
    void ResetAckCount() { m_sinceAck = 0; }

private:
    bool m_open = false;
    FcFileHeader m_header{};
    uint32_t m_received = 0;
    uint32_t m_sinceAck = 0;
    uint64_t m_totalBytes = 0;
    TArray<uint8_t> m_data;
};
