// Receiving one file from a file server.
#include "Net/FileCli/FcFileRecv.h"

#include <cstring>
#include <utility>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcWire.h"

bool FcFileRecv::Begin(const FcFileHeader& header) {
    if (m_open) {
        LogWrite(LOG_ERROR, "File server: header of file %u while file %u is incomplete", header.fileId,
                 m_header.fileId);
        Abandon();
        return false;
    }
    ASSERT(header.compressedBytes && header.compressedBytes <= FC_MAX_FILE_BYTES);
    m_open = true;
    m_header = header;
    m_received = 0;
    m_data.SetCapacityExact(header.compressedBytes, header.compressedBytes);
    return true;
}

FcDataResult FcFileRecv::Append(const uint8_t* payload, uint32_t bytes) {
    ASSERT(payload || !bytes);
    if (!m_open) {
        LogWrite(LOG_ERROR, "File server: %u bytes of file data without a file", bytes);
        return FC_DATA_ERROR;
    }
    if (bytes > m_header.compressedBytes - m_received) {
        LogWrite(LOG_ERROR, "File server: file %u runs past its %u bytes", m_header.fileId,
                 m_header.compressedBytes);
        return FC_DATA_ERROR;
    }
    if (bytes)
        memcpy(m_data.Ptr() + m_received, payload, bytes);
    m_received += bytes;
    m_sinceAck += bytes;
    m_totalBytes += bytes;
    return m_received == m_header.compressedBytes ? FC_DATA_COMPLETE : FC_DATA_MORE;
}

void FcFileRecv::TakeFile(FcFileHeader* header, TArray<uint8_t>* data) {
    ASSERT(m_open && m_received == m_header.compressedBytes);
    *header = m_header;
    *data = std::move(m_data);
    m_open = false;
    m_received = 0;
}

void FcFileRecv::Abandon() {
    m_open = false;
    m_received = 0;
    m_data.Clear();
}

FcAckAction FcFileRecv::AckAction(bool fileComplete, bool busy, uint32_t chunkBytes) const {
    if (fileComplete && !busy)
        return m_sinceAck ? FC_ACK_NOW : FC_ACK_NONE;
    return m_sinceAck >= chunkBytes ? FC_ACK_ADVANCE : FC_ACK_NONE;
}

uint32_t FcFileRecv::TakeAckCount() {
    return std::exchange(m_sinceAck, 0u);
}
