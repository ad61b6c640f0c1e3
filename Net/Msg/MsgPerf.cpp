// The byte-rate counters. Additions are atomic; the lock covers the move to
// a new bucket and the rate computation.
#include "Net/Msg/MsgPerf.h"

#include <atomic>
#include <mutex>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"

namespace {

// Eight buckets of 512 ms cover exactly the 4096-ms window.
constexpr unsigned BUCKETS = 8;
constexpr uint32_t BUCKET_MASK = ~0x1ffu;  // 512-ms buckets
constexpr uint32_t WINDOW_MS = 4096;

// The total is never reset: a new bucket starts from the previous one's total, so the difference
// between two buckets is the number of bytes added between them.
struct Bucket {
    std::atomic<uint32_t> time{0};
    std::atomic<uint32_t> total{0};
};

struct Counter {
    std::atomic<unsigned> index{0};
    Bucket buckets[BUCKETS];
};

Counter s_tables[MSG_PERF_COUNTERS];
std::mutex s_lock;

}  // namespace

void MsgPerfAddBytesAt(unsigned counter, uint32_t bytes, uint32_t nowMs) {
    ASSERTMSG(counter < MSG_PERF_COUNTERS, "counter < arrsize(s_tables)");
    Counter& table = s_tables[counter];
    uint32_t t = nowMs & BUCKET_MASK;
    if (table.buckets[table.index.load()].time.load() != t) {
        // Another thread may have moved to the new bucket before the lock was taken, so the time
        // is tested again under it. The index is stored last, when the bucket's total and time are
        // already set.
        std::lock_guard<std::mutex> guard(s_lock);
        unsigned current = table.index.load();
        if (table.buckets[current].time.load() != t) {
            unsigned next = (current + 1) % BUCKETS;
            table.buckets[next].total.store(table.buckets[current].total.load());
            table.buckets[next].time.store(t);
            table.index.store(next);
        }
    }
    table.buckets[table.index.load()].total.fetch_add(bytes);
}

uint32_t MsgPerfGetRateAt(unsigned counter, uint32_t nowMs) {
    ASSERTMSG(counter < MSG_PERF_COUNTERS, "counter < arrsize(s_tables)");
    Counter& table = s_tables[counter];
    std::lock_guard<std::mutex> guard(s_lock);
    uint32_t t = nowMs & BUCKET_MASK;
    unsigned current = table.index.load();
    // Runs from the oldest bucket to the current one, so the first within the window gives the
    // longest span.
    for (unsigned k = 1; k <= BUCKETS; ++k) {
        const Bucket& bucket = table.buckets[(current + k) % BUCKETS];
        uint32_t age = t - bucket.time.load();
        if (age > WINDOW_MS)
            continue;
        // Only the current bucket is left, so there is no span to divide by.
        if (!age)
            return 0;
        // Subtracted in 32 bits, so a wrapped total still gives the right difference, then widened
        // for the multiplication. A total going from 200 to 1224 over 512 ms gives 1024 * 1000 /
        // 512 = 2000.
        uint64_t bytes = table.buckets[current].total.load() - bucket.total.load();
        return (uint32_t)(bytes * 1000 / age);
    }
    return 0;
}

void MsgPerfAddBytes(unsigned counter, uint32_t bytes) {
    // Programs that are not interactive count nothing.
    if (PropIsInteractive())
        MsgPerfAddBytesAt(counter, bytes, TimeGetMs());
}

uint32_t MsgPerfGetRate(unsigned counter) {
    return MsgPerfGetRateAt(counter, TimeGetMs());
}
