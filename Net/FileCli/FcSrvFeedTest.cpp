// The transport's receive path fed by hand: what reaches the request layer,
// and in which order, when a server's packets arrive together.
#include "Net/FileCli/FcSrv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Net/FileCli/FcWire.h"

namespace {

std::vector<std::string> s_calls;
thread_local bool t_inFileReceived;

void AppendPacket(std::vector<uint8_t>* out, uint8_t type, const std::vector<uint32_t>& words,
                  const std::vector<uint8_t>& bytes = {}) {
    size_t at = out->size();
    uint32_t length = uint32_t(FC_PACKET_HEADER_BYTES + 4 * words.size() + bytes.size());
    out->resize(at + length);
    uint8_t* p = out->data() + at;
    p[0] = FC_TAG_FIRST;
    p[1] = type;
    BytePutLe16(p + 2, uint16_t(length));
    for (size_t i = 0; i < words.size(); ++i)
        BytePutLe32(p + 4 + 4 * i, words[i]);
    std::copy(bytes.begin(), bytes.end(), p + 4 + 4 * words.size());
}

void OnServerChanged(uint32_t programFileId, uint32_t) {
    s_calls.push_back((t_inFileReceived ? "nested " : "") + std::string("server ") +
                      std::to_string(programFileId));
}

// Like the request layer, it sends the next request from inside the call,
// while it holds its own lock.
bool OnFileReceived(uint32_t fileId, uint32_t, uint32_t, uint32_t, TArray<uint8_t>* data) {
    data->Clear();
    t_inFileReceived = true;
    s_calls.push_back("file " + std::to_string(fileId));
    FcRequestEntry next = {fileId + 1, 0};
    FcSrvSendRequest(&next, 1);
    FcSrvSetBusy(false);
    t_inFileReceived = false;
    return true;
}

void OnCancelAnswer(uint32_t fileId) {
    s_calls.push_back((t_inFileReceived ? "nested " : "") + std::string("cancel ") + std::to_string(fileId));
}

const FcSrvClient FEED_CLIENT = {OnServerChanged, OnFileReceived, OnCancelAnswer};

// A cancel answer and the end of a file in one receive: the request layer
// hears of them in that order, and never one inside the other (it would be
// entered again while it holds its lock in the middle of its work).
TEST(FcSrvFeedTest, CallsIntoTheRequestLayerAreNeverNestedAndKeepTheirOrder) {
    s_calls.clear();
    FcSrvFeedBegin(&FEED_CLIENT, 0x2222, 0x1001F);
    std::vector<uint8_t> bytes;
    AppendPacket(&bytes, FC_PKT_CANCEL, {7});
    AppendPacket(&bytes, FC_PKT_FILE_HEADER, {9, 100, 3, 0});
    AppendPacket(&bytes, FC_PKT_FILE_DATA, {}, {1, 2, 3});
    AppendPacket(&bytes, FC_PKT_CANCEL, {8});
    EXPECT_EQ(FcSrvFeed(bytes.data(), uint32_t(bytes.size())), int(bytes.size()));
    FcSrvFeedEnd();
    std::vector<std::string> expected = {"server 8738", "cancel 7", "file 9", "cancel 8"};
    EXPECT_EQ(s_calls, expected);
}

TEST(FcSrvFeedTest, ProtocolErrorDropsTheServerAndLaterBytesAreIgnored) {
    s_calls.clear();
    FcSrvFeedBegin(&FEED_CLIENT, 0x2222, 0x1001F);
    std::vector<uint8_t> bytes;
    AppendPacket(&bytes, FC_PKT_FILE_DATA, {}, {1, 2, 3});  // no file in progress
    EXPECT_EQ(FcSrvFeed(bytes.data(), uint32_t(bytes.size())), -1);
    EXPECT_EQ(FcSrvGetState(), FC_SRV_CONNECTING);
    EXPECT_EQ(FcSrvFeed(bytes.data(), uint32_t(bytes.size())), -1);
    FcSrvFeedEnd();
    std::vector<std::string> expected = {"server 8738", "server 0"};
    EXPECT_EQ(s_calls, expected);
}

}  // namespace
