// Posted-callback round trips through the I/O layer's workers beside a plain
// pool of std::threads over a mutex, a condition variable and a deque, with
// the same number of threads.
#include "Base/Os/Io.h"

#include "bench/BenchRatio.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class PlainPool {
public:
    // The threads start in the constructor body, after all members are initialised, so a worker
    // may use the mutex, the queue and m_stop at once.
    explicit PlainPool(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { Work(); });
    }
    ~PlainPool() {
        {
            // m_stop is set under the lock; otherwise a worker could test it, miss the change and
            // then sleep through the notification.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cond.notify_all();
        for (auto& thread : m_threads)
            thread.join();
    }
    void Post(IoCallbackFunc function, void* argument) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back({function, argument});
        }
        m_cond.notify_one();
    }

private:
    struct Item {
        IoCallbackFunc function;
        void* argument;
    };
    void Work() {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cond.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Woken with an empty queue means m_stop is set. Items still queued are run first, so
            // destruction drains the queue before the joins return.
            if (m_queue.empty())
                return;
            Item item = m_queue.front();
            m_queue.pop_front();
            // The item is copied out and the lock released before the callback runs, so callbacks
            // run in parallel and may post again.
            lock.unlock();
            item.function(item.argument);
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<Item> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
};

unsigned Workers() {
    // Asks the I/O layer for its own worker count, so both sides get the same number of threads.
    return IoWorkerCountFor(std::thread::hardware_concurrency());
}

PlainPool& Pool() {
    static PlainPool pool(Workers());
    return pool;
}

std::atomic<int64_t> s_done;

void Count(void*) {
    // Relaxed order is enough because only the number matters; no other data is handed over
    // through the counter.
    s_done.fetch_add(1, std::memory_order_relaxed);
}

void WaitDone(int64_t count) {
    while (s_done.load(std::memory_order_relaxed) < count)
        std::this_thread::yield();
}

// A batch of callbacks posted from one thread, then waited for.
template <void (*Post)(IoCallbackFunc, void*)>
void Batch(benchmark::State& state) {
    const int64_t count = state.range(0);
    for (auto _ : state) {
        // The reset cannot lose a late count, since the previous pass waited until all its
        // callbacks had been counted.
        s_done.store(0);
        for (int64_t i = 0; i < count; ++i)
            Post(Count, nullptr);
        WaitDone(count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// One callback at a time: post, wait until it ran, post the next.
template <void (*Post)(IoCallbackFunc, void*)>
void PingPong(benchmark::State& state) {
    // No second callback is in flight, so this measures the latency of waking a worker, while
    // Batch measures throughput.
    for (auto _ : state) {
        s_done.store(0);
        Post(Count, nullptr);
        WaitDone(1);
    }
    state.SetItemsProcessed(state.iterations());
}

void PostIo(IoCallbackFunc function, void* argument) {
    IoPostCallback(function, argument);
}

void PostPool(IoCallbackFunc function, void* argument) {
    Pool().Post(function, argument);
}

void BM_IoBatch(benchmark::State& state) {
    Batch<PostIo>(state);
}
void BM_PoolBatch(benchmark::State& state) {
    Batch<PostPool>(state);
}
void BM_IoPingPong(benchmark::State& state) {
    PingPong<PostIo>(state);
}
void BM_PoolPingPong(benchmark::State& state) {
    PingPong<PostPool>(state);
}

// The work happens on other threads, so wall time is measured and not the CPU time of the posting
// thread. UseRealTime also adds /real_time to the name, which main has to repeat.
BENCHMARK(BM_IoBatch)->Arg(10000)->UseRealTime();
BENCHMARK(BM_PoolBatch)->Arg(10000)->UseRealTime();
BENCHMARK(BM_IoPingPong)->UseRealTime();
BENCHMARK(BM_PoolPingPong)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Together with the call to Pool, this keeps thread creation out of the first measurement.
    IoPostCallback([](void*) {}, nullptr);  // starts the workers
    Pool();
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_IoBatch", "BM_PoolBatch", "10000/real_time");
    reporter.PrintSpeedRatio("BM_IoPingPong", "BM_PoolPingPong", "real_time");
    benchmark::Shutdown();
    return 0;
}
