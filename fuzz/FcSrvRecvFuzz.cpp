// libFuzzer target for the file-server transport's receive path: the input
// is what a current server sends, cut into receives (the first byte sets the
// largest receive) and handed to the transport as the socket layer would,
// unconsumed bytes offered again with the next receive behind them. Every
// packet takes the transport's own handling: tags and speed samples, chunk
// announcements, file headers and data, acknowledgements, cancel answers and
// the calls into the request layer, which here sends a request from inside
// the file call as the real one does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Net/FileCli/FcSrv.h"

namespace {

void OnServerChanged(uint32_t, uint32_t) {}

bool OnFileReceived(uint32_t fileId, uint32_t, uint32_t uncompressedBytes, uint32_t compressedBytes,
                    TArray<uint8_t>* data) {
    if (!uncompressedBytes || data->Count() != compressedBytes)
        abort();
    data->Clear();
    FcRequestEntry next = {fileId + 1, fileId};
    FcSrvSendRequest(&next, 1);
    FcSrvSetNetworkMode(fileId & 1);
    return (fileId & 2) == 0;  // a refusal is a protocol error
}

void OnCancelAnswer(uint32_t) {
    FcSrvSendCancelMarker();
}

const FcSrvClient CLIENT = {OnServerChanged, OnFileReceived, OnCancelAnswer};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x100000)
        return 0;
    const size_t maxReceive = 1 + data[0] * 8u;
    ++data;
    --size;

    FcSrvFeedBegin(&CLIENT, 0x2222, 0x1001F);
    // The socket layer's receive buffer: unconsumed bytes stay at its front.
    std::vector<uint8_t> buffer;
    size_t at = 0;
    while (at < size || !buffer.empty()) {
        size_t take = std::min(maxReceive, size - at);
        buffer.insert(buffer.end(), data + at, data + at + take);
        at += take;
        int consumed = FcSrvFeed(buffer.data(), uint32_t(buffer.size()));
        if (consumed < 0)
            break;
        if (size_t(consumed) > buffer.size())
            abort();
        buffer.erase(buffer.begin(), buffer.begin() + consumed);
        if (!take)
            break;  // an incomplete packet at the end
    }
    TArray<uint8_t> sent;
    FcSrvFeedTakeSent(&sent);
    FcSrvFeedEnd();
    return 0;
}
