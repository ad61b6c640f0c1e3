// Mission-client tests: a recording system in place of the client shell, the
// download front end and the event context (every call, broadcast and
// request kept in order, clocks set by the test), a fresh context per test,
// and a builder of decoded server messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Game/Mission/MissionCliInt.h"

struct MissionTestCall {
    std::string what;
    std::vector<uint32_t> words;
};

struct MissionTestRecord {
    std::vector<MissionTestCall> calls;  // system calls, in order
    std::vector<std::vector<uint8_t>> sent;  // requests, as sent
    std::vector<uint32_t> broadcasts;  // broadcast ids, in order
    std::vector<std::vector<uint32_t>> payloads;  // the first words of each payload
    std::vector<std::u16string> texts;  // the payload's text, where one is known
    std::vector<std::string> resets;  // modules reset, in order
    uint32_t nowMs = 1000000;
    uint64_t fileTime = 0x01D0000000000000ull;
    uint32_t seconds = 500000000;
    uint32_t minutes = 9000000;
    uint32_t build = 30412;
    uint32_t prefs[44] = {};
    bool loadingScreen = false;
    void (*timer)() = nullptr;
    void (*doneCallback)() = nullptr;
    uint32_t mapLoaded = 0;  // answer of the map-load broadcast's receiver
};
extern MissionTestRecord* g_missionRecord;

class MissionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches a decoded message built by MissionMsg.
    void Recv(const std::vector<uint8_t>& msg);
    void Posted(uint32_t code, const std::vector<uint8_t>& data);
    // Ids of the requests sent, in order.
    std::vector<uint32_t> SentIds() const;
    // Word i of the last request with the id (the id is word 0).
    uint32_t SentWord(uint32_t id, unsigned i) const;
    bool Called(const std::string& what) const;
    const MissionTestCall* LastCall(const std::string& what) const;
    int BroadcastCount(uint32_t id) const;
    std::vector<uint32_t> LastPayload(uint32_t id) const;
    std::vector<std::string> LogLines();
    // Sent a travel and connect, then the results: connected and on a map.
    void Connect(uint32_t mission = 5, uint32_t map = 0);

    MissionTestRecord rec;
    LogQueue* log = nullptr;
    // The default archive the caches are kept in, fresh for each test.
    std::unique_ptr<TestDefaultArchive> archive;
};

// A decoded message: integers of any width take a word, a string its
// field's units, blobs their bytes, a counted blob its count then its room.
class MissionMsg {
public:
    explicit MissionMsg(uint32_t id) { U(id); }
    MissionMsg& U(uint32_t value);
    MissionMsg& F(float value);
    MissionMsg& S(const std::u16string& text, unsigned units);
    MissionMsg& Blob(const void* data, unsigned bytes);
    MissionMsg& Counted(const std::vector<uint8_t>& data, unsigned room);
    // Padded to the row's full size.
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> m_bytes;
};

// A travel result record (code 29's data) and a connection result (30's).
std::vector<uint8_t> MissionTravelResult(uint32_t result, uint32_t serverKey, uint32_t mission, uint32_t serverValue,
                                         uint8_t serverFill = 0x5a);
std::vector<uint8_t> MissionConnectResult(uint32_t result);
std::vector<uint8_t> MissionWord(uint32_t value);
