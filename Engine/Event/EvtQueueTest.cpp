#include "Engine/Event/EvtQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Got {
    uint32_t id;
    uint32_t bytes;
    bool live;
    std::vector<uint8_t> data;
};

std::vector<Got> Drain(EvtQueue* queue) {
    EvtReader reader;
    EvtReaderAttach(&reader, queue);
    std::vector<Got> got;
    EvtRecord record;
    while (EvtReaderNext(&reader, &record)) {
        auto* data = static_cast<const uint8_t*>(record.data);
        got.push_back(
            {record.id, record.bytes, record.live, std::vector<uint8_t>(data, data + record.bytes)});
    }
    EvtReaderEnd(&reader);
    return got;
}

unsigned CountBlocks(TList<EvtBlock>& list) {
    unsigned count = 0;
    for (EvtBlock* block = list.Head(); block; block = list.Next(block))
        ++count;
    return count;
}

TEST(EvtQueue, BlockSizeFollowsTheRecord) {
    struct Case {
        uint32_t payload;
        uint32_t dataSize;
    };
    const Case kCases[] = {
        {0, 8192},    {8188, 8192},                   // with its 4-byte header exactly one block
        {8189, 9216}, {9000, 9216}, {0xFFFF, 66560},  // 65539 bytes with the header, rounded up to 1 KiB
    };
    std::vector<uint8_t> bytes(0xFFFF, 0x5A);
    for (const Case& c : kCases) {
        EvtQueue queue;
        ASSERT_TRUE(EvtQueuePut(&queue, 3, c.payload, bytes.data(), 0, nullptr));
        ASSERT_EQ(CountBlocks(queue.pending), 1u);
        EXPECT_EQ(queue.pending.Head()->dataSize, c.dataSize) << c.payload;
        auto got = Drain(&queue);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].bytes, c.payload);
        EXPECT_EQ(got[0].data, std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.payload));
    }
}

TEST(EvtQueue, RecordsKeepOrderAcrossBlocksAndAreFourByteAligned) {
    EvtQueue queue;
    for (uint32_t i = 0; i < 3000; ++i) {
        uint8_t payload[8];
        memset(payload, int(i), sizeof(payload));
        ASSERT_TRUE(EvtQueuePut(&queue, 10 + i % 20, i % 8, payload, 0, nullptr));
    }
    EXPECT_GT(CountBlocks(queue.pending), 1u);
    // Payloads of 0..7 bytes take 0, 4, 4, 4, 4, 8, 8, 8 bytes with padding.
    EXPECT_EQ(EvtQueuePendingBytes(&queue), 3000u * 4 + 375u * 40);
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 3000u);
    for (uint32_t i = 0; i < 3000; ++i) {
        EXPECT_EQ(got[i].id, 10 + i % 20);
        ASSERT_EQ(got[i].bytes, i % 8);
        for (uint8_t b : got[i].data)
            EXPECT_EQ(b, uint8_t(i));
    }
    EXPECT_TRUE(EvtQueueIsEmpty(&queue));
}

TEST(EvtQueue, TwoPartsAreOnePayload) {
    EvtQueue queue;
    const char a[] = "head", b[] = "tail";
    ASSERT_TRUE(EvtQueuePut(&queue, 9, 4, a, 4, b));
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::string(got[0].data.begin(), got[0].data.end()), "headtail");
}

TEST(EvtQueue, LiveMarkComesFromTheQueueUnlessGiven) {
    EvtQueue queue;
    EvtQueuePut(&queue, 1, 0, nullptr, 0, nullptr);
    EvtQueueSetLive(&queue, true);
    EvtQueuePut(&queue, 2, 0, nullptr, 0, nullptr);
    EvtQueuePut(&queue, 3, 0, nullptr, 0, nullptr, EVT_MARK_RECORDED);
    EvtQueueSetLive(&queue, false);
    EvtQueuePut(&queue, 4, 0, nullptr, 0, nullptr, EVT_MARK_LIVE);
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_FALSE(got[0].live);
    EXPECT_TRUE(got[1].live);
    EXPECT_FALSE(got[2].live);
    EXPECT_TRUE(got[3].live);
}

TEST(EvtQueue, QuitClosesTheQueueButIsStillDelivered) {
    EvtQueue queue;
    EXPECT_TRUE(EvtQueuePut(&queue, 36, 0, nullptr, 0, nullptr));
    EXPECT_TRUE(EvtQueuePut(&queue, 6, 0, nullptr, 0, nullptr));
    EXPECT_FALSE(EvtQueuePut(&queue, 36, 0, nullptr, 0, nullptr));
    const uint32_t bytes = 1;
    const void* data = "x";
    EXPECT_FALSE(EvtQueuePostMsg(&queue, 0, 8, 1, &bytes, &data));
    EXPECT_TRUE(EvtQueueIsClosed(&queue));
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, 36u);
    EXPECT_EQ(got[1].id, 6u);
}

TEST(EvtQueue, PostedMessageCarriesItsHeaderAndParts) {
    EvtQueue queue;
    EvtQueueSetLive(&queue, true);
    std::vector<uint8_t> big(9000, 0xC3);
    const uint32_t bytes[3] = {3, 0, uint32_t(big.size())};
    const void* data[3] = {"abc", nullptr, big.data()};
    ASSERT_TRUE(EvtQueuePostMsg(&queue, 77, 8, 3, bytes, data));
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 36u);
    EXPECT_TRUE(got[0].live);
    ASSERT_EQ(got[0].bytes, 12u + 9003u);
    uint32_t hdr[3];
    memcpy(hdr, got[0].data.data(), sizeof(hdr));
    EXPECT_EQ(hdr[0], 8u);   // code
    EXPECT_EQ(hdr[1], 77u);  // target
    EXPECT_EQ(hdr[2], 9003u);
    EXPECT_EQ(memcmp(got[0].data.data() + 12, "abc", 3), 0);
    EXPECT_EQ(std::vector<uint8_t>(got[0].data.begin() + 15, got[0].data.end()), big);
}

TEST(EvtQueue, RecordsTooLargeForTheirCountAreRefused) {
    EvtQueue queue;
    std::vector<uint8_t> big(0x10000);
    EXPECT_FALSE(EvtQueuePut(&queue, 3, 0x8000, big.data(), 0x8000, big.data()));
    const uint32_t bytes = 0xFFFF - 12 + 1;
    const void* data = big.data();
    EXPECT_FALSE(EvtQueuePostMsg(&queue, 0, 1, 1, &bytes, &data));
    EXPECT_TRUE(EvtQueueIsEmpty(&queue));
    const uint32_t fits = 0xFFFF - 12;
    EXPECT_TRUE(EvtQueuePostMsg(&queue, 0, 1, 1, &fits, &data));
}

TEST(EvtQueue, ReaderSeesOnlyWhatWasQueuedWhenItAttached) {
    EvtQueue queue;
    EvtQueuePut(&queue, 1, 0, nullptr, 0, nullptr);
    EvtReader reader;
    EvtReaderAttach(&reader, &queue);
    EvtQueuePut(&queue, 2, 0, nullptr, 0, nullptr);
    EvtRecord record;
    ASSERT_TRUE(EvtReaderNext(&reader, &record));
    EXPECT_EQ(record.id, 1u);
    EXPECT_FALSE(EvtReaderNext(&reader, &record));
    EvtReaderEnd(&reader);
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 2u);
}

TEST(EvtQueue, PutBackAndUnreadRecordsComeFirstNextTime) {
    EvtQueue queue;
    for (uint32_t id = 1; id <= 3; ++id)
        EvtQueuePut(&queue, id, sizeof(id), &id, 0, nullptr);
    EvtReader reader;
    EvtReaderAttach(&reader, &queue);
    EvtRecord record;
    ASSERT_TRUE(EvtReaderNext(&reader, &record));
    ASSERT_TRUE(EvtReaderNext(&reader, &record));
    EXPECT_EQ(record.id, 2u);
    EvtReaderPutBack(&reader, record);
    EvtQueuePut(&queue, 4, 0, nullptr, 0, nullptr);  // posted meanwhile
    EvtReaderEnd(&reader);
    EvtQueuePut(&queue, 5, 0, nullptr, 0, nullptr);
    auto got = Drain(&queue);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, 2u);
    EXPECT_EQ(got[1].id, 3u);
    EXPECT_EQ(got[2].id, 4u);
    EXPECT_EQ(got[3].id, 5u);
}

TEST(EvtQueue, SteadyTrafficReusesItsBlocks) {
    EvtQueue queue;
    std::vector<uint8_t> payload(1000);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 20; ++i)
            EvtQueuePut(&queue, 3, uint32_t(payload.size()), payload.data(), 0, nullptr);
        Drain(&queue);
        EXPECT_LE(CountBlocks(queue.pending) + CountBlocks(queue.free), 4u);
    }
}

TEST(EvtQueue, PostsFromManyThreadsArriveWholeAndInOrderPerThread) {
    EvtQueue queue;
    constexpr unsigned kThreads = 4, kPosts = 5000;
    std::vector<std::thread> threads;
    std::vector<std::vector<uint32_t>> seen(kThreads);
    std::atomic<bool> done{false};
    std::thread drainer([&] {
        auto take = [&] {
            for (const Got& got : Drain(&queue)) {
                uint32_t words[4];
                ASSERT_EQ(got.bytes, 12u + sizeof(words));
                memcpy(words, got.data.data() + 12, sizeof(words));
                ASSERT_LT(words[0], kThreads);
                EXPECT_EQ(words[2], words[1] * 3);
                EXPECT_EQ(words[3], ~words[1]);
                seen[words[0]].push_back(words[1]);
            }
        };
        while (!done.load())
            take();
        take();
    });
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, t] {
            for (uint32_t i = 0; i < kPosts; ++i) {
                const uint32_t words[4] = {t, i, i * 3, ~i};
                const uint32_t bytes = sizeof(words);
                const void* data = words;
                EXPECT_TRUE(EvtQueuePostMsg(&queue, t, 1, 1, &bytes, &data));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    done.store(true);
    drainer.join();
    for (unsigned t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), kPosts);
        for (uint32_t i = 0; i < kPosts; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

}  // namespace
