/*
 * Checks that an NtConn hands completed operations to its Deliver callback one at a time and in
 * the order they were queued, whatever order they finish in. Each fixture test queues zeroed
 * operations on a TestConn, then completes them through the port's workers or by calling
 * NtDispatch on the test's own thread. The registered handlers pass every completion to
 * NtConnCompleteOp, and Deliver records the ids that come out. Tests that use the port must wait
 * for delivery and read the record under the mutex, while direct dispatches can be checked at
 * once.
 */
#include "Base/Os/Posix/Exe/Nt/Nt.h"

#include "Base/Os/Posix/Exe/ExeApi.h"

#include "Base/Rtl/Mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// A connection whose operations are completed through the port in an order
// the test chooses.
struct TestConn {
    // Must stay the first member, because the callbacks cast the NtConn pointer they receive
    // straight to TestConn.
    NtConn conn;
    std::mutex mutex;
    std::vector<uint32_t> delivered;  // operation ids in delivery order
    std::atomic<int> delivering{0};
    std::atomic<bool> overlap{false};
    std::atomic<bool> destroyed{false};
    // All bits set means that no marker has run yet, which keeps that apart from a marker that ran
    // after 0 deliveries.
    size_t deliveredBeforeMarker = ~size_t(0);
};

void Deliver(NtConn* conn, NtOp* op) {
    auto* test = reinterpret_cast<TestConn*>(conn);
    // fetch_add returns the earlier value, so anything but 0 means another thread is still inside
    // Deliver for this connection.
    if (test->delivering.fetch_add(1))
        test->overlap.store(true);
    {
        std::lock_guard<std::mutex> lock(test->mutex);
        test->delivered.push_back(op->opId);
    }
    test->delivering.fetch_sub(1);
}

void FreeOp(NtConn*, NtOp* op) {
    MemFree(op);
}

void Destroy(NtConn* conn) {
    reinterpret_cast<TestConn*>(conn)->destroyed.store(true);
}

const NtConnOps kOps = {Deliver, FreeOp, Destroy};

void CompleteRead(NtOp* op, uint32_t) {
    NtConnCompleteOp(op->conn, op);
}

// A marker starts when it reaches the head and then completes at once.
void RunMarker(NtOp* op, uint32_t bytes) {
    ASSERT_EQ(bytes, NT_BYTES_START);
    auto* test = reinterpret_cast<TestConn*>(op->conn);
    {
        std::lock_guard<std::mutex> lock(test->mutex);
        test->deliveredBeforeMarker = test->delivered.size();
    }
    NtConnCompleteOp(op->conn, op);
}

NtOp* NewOp(uint32_t type) {
    auto* op = static_cast<NtOp*>(MEM_ALLOC(sizeof(NtOp), MEM_FLAG_ZERO));
    op->opType = type;
    return op;
}

class NtConnTest : public testing::Test {
protected:
    void SetUp() override {
        ExeIoInitialize();
        NtSetOpHandler(OP_FILE_READ, CompleteRead);
        NtSetOpHandler(OP_FILE_MARKER, RunMarker);
        NtConnInit(&m_test.conn, NT_IO_FILE, &kOps, 0);
        NtConnAddRef(&m_test.conn);  // the owner's reference
    }

    // Gives up without an error after 20000 sleeps of 1 ms, about 20 seconds at least, so callers
    // must check the delivered list themselves afterwards.
    void WaitDelivered(size_t count) {
        for (int i = 0; i < 20000; ++i) {
            {
                std::lock_guard<std::mutex> lock(m_test.mutex);
                if (m_test.delivered.size() >= count)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TestConn m_test;
};

TEST_F(NtConnTest, CompletionsOutOfOrderAreDeliveredInIssueOrder) {
    constexpr unsigned kOpsCount = 2000;
    std::vector<NtOp*> ops;
    for (unsigned i = 0; i < kOpsCount; ++i) {
        NtOp* op = NewOp(OP_FILE_READ);
        EXPECT_EQ(NtConnQueueOp(&m_test.conn, op, true), i + 1);
        ops.push_back(op);
    }
    // The fixed seed asks for the same completion order on each run.
    std::shuffle(ops.begin(), ops.end(), std::mt19937(7));
    // Several threads post the completions, so workers finish them in any order.
    std::vector<std::thread> posters;
    for (unsigned t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            // Thread t posts indexes t, t + 4, t + 8 and so on, so thread 1 takes 1, 5, 9 and each
            // operation is posted exactly once.
            for (unsigned i = t; i < kOpsCount; i += 4)
                NtPortPost(ops[i], 10);
        });
    }
    for (auto& poster : posters)
        poster.join();
    WaitDelivered(kOpsCount);

    std::lock_guard<std::mutex> lock(m_test.mutex);
    ASSERT_EQ(m_test.delivered.size(), kOpsCount);
    for (unsigned i = 0; i < kOpsCount; ++i)
        ASSERT_EQ(m_test.delivered[i], i + 1);
    EXPECT_FALSE(m_test.overlap.load());
    EXPECT_EQ(m_test.conn.sequence, kOpsCount);
    EXPECT_FALSE(m_test.destroyed.load());
    // The fixture's reference is the last one left, so Destroy must run before this call returns.
    NtConnRelease(&m_test.conn);
    EXPECT_TRUE(m_test.destroyed.load());
}

TEST_F(NtConnTest, LaterCompletionWaitsForTheEarlierOne) {
    NtOp* first = NewOp(OP_FILE_READ);
    NtOp* second = NewOp(OP_FILE_READ);
    NtConnQueueOp(&m_test.conn, first, true);
    NtConnQueueOp(&m_test.conn, second, true);
    NtDispatch(second, 1);  // finishes first: only marked complete
    EXPECT_EQ(second->pending, 0u);
    EXPECT_TRUE(m_test.delivered.empty());
    NtDispatch(first, 1);  // delivers both
    EXPECT_EQ(m_test.delivered, (std::vector<uint32_t>{1, 2}));
    NtConnRelease(&m_test.conn);
}

TEST_F(NtConnTest, HeldMarkerStartsOnlyAfterEveryEarlierOperation) {
    NtOp* reads[3];
    for (NtOp*& read : reads) {
        read = NewOp(OP_FILE_READ);
        NtConnQueueOp(&m_test.conn, read, true);
    }
    NtConnQueueOp(&m_test.conn, NewOp(OP_FILE_MARKER), true);
    // Read 3 finishes but has to wait behind read 2, so the marker, fourth in the list, must not
    // have started when the sleep ends.
    NtPortPost(reads[2], 1);
    NtPortPost(reads[0], 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(m_test.deliveredBeforeMarker, ~size_t(0));
    NtPortPost(reads[1], 1);
    WaitDelivered(4);
    std::lock_guard<std::mutex> lock(m_test.mutex);
    EXPECT_EQ(m_test.deliveredBeforeMarker, 3u);
    EXPECT_EQ(m_test.delivered, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(m_test.conn.listHead, nullptr);
}

TEST_F(NtConnTest, OperationIdsSkipZeroWhenTheyWrap) {
    // The id after 0xFFFFFFFF would wrap to 0, so the operation gets 1 instead.
    m_test.conn.nextOpId = 0xFFFFFFFF;
    NtOp* op = NewOp(OP_FILE_READ);
    EXPECT_EQ(NtConnQueueOp(&m_test.conn, op, true), 1u);
    // Makes id 1 the direct successor of the last delivered id, so delivery has to skip 0 in the
    // same way.
    m_test.conn.sequence = 0xFFFFFFFF;
    NtDispatch(op, 1);
    EXPECT_EQ(m_test.conn.sequence, 1u);
}

TEST(NtDispatchDeathTest, UnknownTypeAndStartByteCountOnDataAreAssertions) {
    NtOp op = {};
    op.opType = 11;
    // EXPECT_EXIT runs the statement in a child process, so the assertion ends only that child and
    // the second case can follow.
    EXPECT_EXIT(NtDispatch(&op, 0), testing::ExitedWithCode(1), "No valid case for switch variable");
    op.opType = OP_FILE_READ;
    EXPECT_EXIT(NtDispatch(&op, NT_BYTES_START), testing::ExitedWithCode(1), "bytes != \\(dword\\) -1");
}

}  // namespace
