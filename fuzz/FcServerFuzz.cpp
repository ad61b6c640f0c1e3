// libFuzzer target for what a file server sends. The input is cut into
// receives (the first byte sets the largest receive) and fed through the
// packet reader; every packet it yields is checked and parsed as the
// connection would, file data goes through the file being received, and a
// finished file is expanded (whole and as a delta) and CRC-checked.
// Dependency tables, their listing and comparison, and parked streams are
// parsed from the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcExpand.h"
#include "Net/FileCli/FcFileRecv.h"
#include "Net/FileCli/FcPacket.h"
#include "Net/FileCli/FcParked.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x100000)
        return 0;
    const uint32_t maxReceive = 1 + data[0] * 8u;
    ++data;
    --size;

    FcDepTable table;
    TArray<FcDepElement> all;
    if (table.Parse(data, uint32_t(size)) == FC_DEP_OK) {
        table.ListAll(&all);
        if (table.Sort(&all, false) != FC_DEP_OK)
            abort();
    }
    // A new table compared with an older one, as when the table arrives as
    // a delta: the listing parse accepts what the full parse accepts.
    TArray<FcDepElement> listed;
    if (FcDepParseToList(data, uint32_t(size), &listed) == FC_DEP_OK) {
        TArray<FcDepElement> dropped;
        FcDepListDropped(listed, all, &dropped);
        if (dropped.Count() > listed.Count())
            abort();
    } else if (!all.Empty()) {
        abort();
    }
    FcParked parked;
    if (FcParkedParse(data, uint32_t(size), &parked) && parked.dataBytes > size - FC_PARKED_TRAILER_BYTES)
        abort();

    FcPacketReader reader;
    FcFileRecv recv;
    size_t at = 0;
    uint32_t window = maxReceive;
    while (at < size) {
        // Like the socket layer, unconsumed bytes are offered again with the
        // next receive behind them.
        uint32_t chunk = uint32_t(std::min<size_t>(window, size - at));
        uint32_t consumed = 0;
        FcPacket packet;
        FcReadResult result = reader.Read(data + at, chunk, &consumed, &packet);
        if (consumed > chunk)
            abort();
        at += consumed;
        if (result == FC_READ_ERROR)
            break;
        if (result == FC_READ_MORE) {
            if (consumed)
                window = maxReceive;
            else if (chunk == size - at)
                break;  // an incomplete packet at the end
            else
                window = chunk + maxReceive;
            continue;
        }
        window = maxReceive;
        if (packet.length < FC_PACKET_HEADER_BYTES || packet.length > FC_PACKET_MAX_BYTES)
            abort();
        if (!FcCheckServerPacket(packet, true))
            break;
        if (packet.type == FC_PKT_HELLO) {
            FcHello hello;
            FcParseHello(packet, &hello);
        } else if (packet.type == FC_PKT_FILE_HEADER) {
            FcFileHeader header;
            // Keep the fuzzer's memory small: big announced files are refused here.
            if (!FcParseFileHeader(packet, &header) || header.compressedBytes > 0x10000 ||
                header.uncompressedBytes > 0x40000 || !recv.Begin(header))
                break;
        } else if (packet.type == FC_PKT_FILE_DATA) {
            FcDataResult r = recv.Append(packet.payload, packet.payloadBytes);
            if (r == FC_DATA_ERROR)
                break;
            if (r == FC_DATA_COMPLETE) {
                FcFileHeader header;
                TArray<uint8_t> file;
                recv.TakeFile(&header, &file);
                TArray<uint8_t> expanded;
                if (FcExpandDownload(&expanded, header.fileId, header.crc, file.Ptr(), file.Count(),
                                     header.uncompressedBytes, nullptr, 0) &&
                    expanded.Count() != header.uncompressedBytes)
                    abort();
                // Also as a delta against an older version: the input itself.
                if (FcExpandDownload(&expanded, header.fileId, header.crc, file.Ptr(), file.Count(),
                                     header.uncompressedBytes, data, uint32_t(size)) &&
                    expanded.Count() != header.uncompressedBytes)
                    abort();
            }
        } else if (packet.type == FC_PKT_CANCEL) {
            FcParseCancelAnswer(packet);
        }
    }
    return 0;
}
