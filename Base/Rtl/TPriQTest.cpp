/*
 * Tests the intrusive heap TPriQ with links carried as a base class and as a member, under the
 * wrapping, two-key and largest-first orderings. Small cases fix the order for ties, wraps and
 * priority changes; others destroy a queued object or the queue itself and check what remains
 * linked. A seeded random run compares the queue with an ordered set, and ExpectValidHeap checks
 * stored indices and parent order along the way. The death tests expect a failed assertion to end
 * the process with code 1.
 */
#include "Base/Rtl/TPriQ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <vector>

namespace {

// Derives from the link, so the queue works out the link offset itself at the first PriQAdd.
struct Timer : TPriQLink {
    // The object is in no queue yet, so this stores the priority and moves nothing.
    Timer(uint32_t due, int i) : id(i) { PriQLinkSetPriority(due); }
    int id;
};

// The link as a member at an offset, the other way objects carry it.
struct Job {
    explicit Job(int i) : id(i) {}
    int id;
    // Keeps the link well away from the start of the object, so a queue that ignored its offset
    // would read the wrong bytes.
    char padding[12] = {};
    TPriQLink link;
};

template <class T, class Link, class Order, class AddOrder>
void ExpectValidHeap(const TPriQ<T, Link, Order, AddOrder>& queue, size_t linkOffset) {
    // Each link must store its own array position, and no child may come before its parent;
    // position 4, for example, is checked against position 1. Equal priorities pass. An ASSERT
    // failure leaves this function, but the calling test goes on.
    for (unsigned i = 0; i < queue.Count(); ++i) {
        const Link* link =
            reinterpret_cast<const Link*>(reinterpret_cast<uintptr_t>(queue.At(i)) + linkOffset);
        ASSERT_TRUE(link->IsLinked()) << i;
        ASSERT_EQ(i, link->GetIndex());
        if (i) {
            const Link* parent = reinterpret_cast<const Link*>(
                reinterpret_cast<uintptr_t>(queue.At((i - 1) / 2)) + linkOffset);
            ASSERT_FALSE(Order::Before(*link, *parent)) << i;
        }
    }
}

// Empties the queue and returns the ids in the order they left.
std::vector<int> Drain(TPriQ<Timer>& queue) {
    std::vector<int> ids;
    while (Timer* timer = queue.PriQPop()) {
        EXPECT_FALSE(timer->IsLinked());
        ids.push_back(timer->id);
    }
    return ids;
}

TEST(TPriQ, WrappingTimesCompareBySignedDifference) {
    struct Case {
        std::vector<uint32_t> priorities;
        std::vector<int> order;  // indices into priorities, first out first
    };
    const Case kCases[] = {
        {{16, 0xFFFFFFF0}, {1, 0}},  // 16 - 0xFFFFFFF0 wraps to +32: later
        {{0xFFFFFFF0, 16}, {0, 1}},
        {{5, 0x7FFFFFFF, 0}, {2, 0, 1}},                    // within half the range: plain order
        {{0x80000010, 0x7FFFFFF0, 0x80000000}, {1, 2, 0}},  // across the sign boundary
        {{3, 0xFFFFFFFE, 0xFFFFFFFF, 0, 1}, {1, 2, 3, 4, 0}},
    };
    for (const Case& c : kCases) {
        // Declared before the queue, so the queue is destroyed first and can still reach any
        // timers left in it.
        std::vector<std::unique_ptr<Timer>> timers;
        TPriQ<Timer> queue;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            timers.push_back(std::make_unique<Timer>(c.priorities[i], int(i)));
            queue.PriQAdd(timers.back().get());
        }
        EXPECT_EQ(c.order, Drain(queue));
    }
}

TEST(TPriQ, EqualPrioritiesLeaveInArrivalOrderWhenTheShapeAllows) {
    Timer a(7, 0), b(7, 1), c(7, 2);
    TPriQ<Timer> queue;
    queue.PriQAdd(&a);
    queue.PriQAdd(&b);
    queue.PriQAdd(&c);
    // Popping 0 moves 2 from the last position to the top. It then sinks past 1, because an
    // element moves down past an equal child, and so 1 leaves before 2.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Drain(queue));
}

TEST(TPriQ, RemovingTheLastPositionOnlyShortens) {
    Timer t[4] = {Timer(1, 0), Timer(2, 1), Timer(3, 2), Timer(4, 3)};
    TPriQ<Timer> queue;
    for (Timer& timer : t)
        queue.PriQAdd(&timer);
    std::vector<Timer*> before;
    for (unsigned i = 0; i < 3; ++i)
        before.push_back(queue.At(i));
    Timer* last = queue.At(3);
    // The last position needs no replacement element, so nothing is sifted and the other three
    // stay where they are.
    queue.PriQRemoveAt(3);
    EXPECT_FALSE(last->IsLinked());
    ASSERT_EQ(3u, queue.Count());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(before[i], queue.At(i));
}

TEST(TPriQ, SettingTheSamePriorityDoesNotMove) {
    Timer a(5, 0), b(5, 1), c(9, 2);
    TPriQ<Timer> queue;
    queue.PriQAdd(&a);
    queue.PriQAdd(&b);
    queue.PriQAdd(&c);
    a.PriQLinkSetPriority(5);  // a re-add would put it behind b
    EXPECT_EQ(&a, queue.Top());
    EXPECT_EQ(1u, b.GetIndex());
    // c really changes, so it is removed and added again, and rises from position 2 to the top.
    c.PriQLinkSetPriority(1);
    EXPECT_EQ(&c, queue.Top());
    ExpectValidHeap(queue, 0);
}

TEST(TPriQ, DestroyingAQueuedObjectLeavesAValidHeap) {
    TPriQ<Timer> queue;
    std::vector<std::unique_ptr<Timer>> timers;
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 share no factor, so i * 7 % 20 gives 20 different priorities from 0 to 19.
        // Timer 0 has priority 0 and is the top; timers 13 and 19 have 11 and 13.
        timers.push_back(std::make_unique<Timer>(uint32_t(i * 7 % 20), i));
        queue.PriQAdd(timers.back().get());
    }
    // The link's destructor takes the timer out of the queue, which fills the gap with the last
    // element and sifts it into place.
    timers[0].reset();  // the top
    timers[13].reset();
    timers[19].reset();
    EXPECT_EQ(17u, queue.Count());
    ExpectValidHeap(queue, 0);
    std::vector<uint32_t> priorities;
    while (Timer* timer = queue.PriQPop())
        priorities.push_back(timer->GetPriority());
    EXPECT_TRUE(std::is_sorted(priorities.begin(), priorities.end()));
    EXPECT_EQ(17u, priorities.size());
}

TEST(TPriQ, DestroyedQueueUnlinksItsObjects) {
    Timer a(1, 0);
    {
        TPriQ<Timer> queue;
        queue.PriQAdd(&a);
    }
    EXPECT_FALSE(a.IsLinked());
    a.PriQLinkSetPriority(3);  // no queue to tell
}

TEST(TPriQ, TwoKeyFormBreaksTiesOnTheSecondKey) {
    struct Context : TPriQLink2 {
        int id = 0;
    };
    Context c[4];
    const uint32_t keys[4][2] = {{10, 5}, {10, 0xFFFFFFFF}, {9, 100}, {10, 2}};
    TPriQ<Context, TPriQLink2, PriQBeforeWrapping2> queue;
    for (int i = 0; i < 4; ++i) {
        c[i].id = i;
        c[i].PriQLinkSetPriority(keys[i][0], keys[i][1]);
        queue.PriQAdd(&c[i]);
    }
    // The first key stays at 10, so only the second one places it: the context goes from 5, behind
    // the 2 of context 3, to 1, ahead of it.
    c[0].PriQLinkSetPriority(10, 1);  // moves ahead of 3 on the second key
    std::vector<int> order;
    while (Context* context = queue.PriQPop())
        order.push_back(context->id);
    EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), order);  // 0xFFFFFFFF is -1 before 1
}

TEST(TPriQ, DestroyingATwoKeyObjectWhileQueued) {
    struct Context : TPriQLink2 {
        // A member with its own destructor, which is gone before the link base removes the object
        // from the queue. The removal may therefore touch the dying object only through TPriQLink.
        std::vector<int> payload = std::vector<int>(4);
    };
    TPriQ<Context, TPriQLink2, PriQBeforeWrapping2> queue;
    auto first = std::make_unique<Context>();
    auto second = std::make_unique<Context>();
    first->PriQLinkSetPriority(1, 1);
    second->PriQLinkSetPriority(1, 2);
    queue.PriQAdd(first.get());
    queue.PriQAdd(second.get());
    first.reset();
    EXPECT_EQ(second.get(), queue.Top());
    EXPECT_EQ(0u, second->GetIndex());
}

// The context heap's form: a new element is placed by the first key only, a
// moved one by both keys.
TEST(TPriQ, InsertionByTheFirstKeyMoveByBoth) {
    struct Context : TPriQLink2 {};
    // The fourth argument ranks new elements as they rise, the third ranks removals and priority
    // changes. After an add, a child may thus precede its parent by both keys, and
    // ExpectValidHeap, which checks the third, would not hold.
    TPriQ<Context, TPriQLink2, PriQBeforeWrapping2, PriQBeforeWrapping> queue;
    Context a, b;
    a.PriQLinkSetPriority(10, 5);
    b.PriQLinkSetPriority(10, 1);
    queue.PriQAdd(&a);
    queue.PriQAdd(&b);
    EXPECT_EQ(&a, queue.Top());  // an equal due time does not pass its parent
    // The re-add compares (10, 0) with (10, 5) by both keys, so b now passes a.
    b.PriQLinkSetPriority(10, 0);
    EXPECT_EQ(&b, queue.Top());  // the move compares the generation too
}

TEST(TPriQ, LargestFirstOrdering) {
    TPriQ<Timer, TPriQLink, PriQBeforeLarger> queue;
    // Compared as unsigned values these leave as 0xFFFFFFF0, 300, 16; the wrapping order would
    // give 0xFFFFFFF0, 16, 300.
    Timer a(16, 0), b(0xFFFFFFF0, 1), c(300, 2);
    queue.PriQAdd(&a);
    queue.PriQAdd(&b);
    queue.PriQAdd(&c);
    EXPECT_EQ(&b, queue.PriQPop());
    EXPECT_EQ(&c, queue.PriQPop());
    EXPECT_EQ(&a, queue.PriQPop());
}

// Random adds, removals at random positions, priority changes and pops
// against a multiset of (priority, id); priorities stay within half the range
// of each other so the wrapping order is a total order here.
TEST(TPriQ, MatchesAnOrderedModel) {
    std::mt19937 random(3);
    const uint32_t base = 0xFFFF0000;  // the run crosses the wrap
    constexpr int kJobs = 300;
    std::vector<std::unique_ptr<Job>> jobs;
    for (int i = 0; i < kJobs; ++i)
        jobs.push_back(std::make_unique<Job>(i));
    // Job does not derive from the link, so the offset must be given. The queue comes after the
    // jobs and is destroyed before them.
    TPriQ<Job> queue(LINK_OFFSET(Job, link));
    std::set<std::pair<int64_t, int>> model;
    // The distance from base sorts as a plain number across the wrap: priority 0x10 becomes
    // 0x10010, behind 0xFFFFFFFF, which becomes 0xFFFF.
    auto key = [&](uint32_t priority) { return int64_t(int32_t(priority - base)); };
    for (int step = 0; step < 20000; ++step) {
        Job& job = *jobs[random() % kJobs];
        const uint32_t priority = base + random() % 0x20000;
        const unsigned op = random() % 4;
        if (op == 0 && !job.link.IsLinked()) {
            job.link.PriQLinkSetPriority(priority);
            queue.PriQAdd(&job);
            model.insert({key(priority), job.id});
        } else if (op == 1 && job.link.IsLinked()) {
            // The model key is built from the current priority, so the old entry has to go before
            // the priority changes.
            model.erase({key(job.link.GetPriority()), job.id});
            job.link.PriQLinkSetPriority(priority);
            model.insert({key(priority), job.id});
        } else if (op == 2 && queue.Count()) {
            const unsigned index = random() % queue.Count();
            Job* removed = queue.At(index);
            queue.PriQRemoveAt(index);
            // Removal clears the queue and index of the link but keeps its priority, so the key
            // still finds the entry.
            model.erase({key(removed->link.GetPriority()), removed->id});
        } else if (op == 3 && queue.Count()) {
            Job* top = queue.PriQPop();
            ASSERT_FALSE(model.empty());
            // Compares priorities, not ids: among equal priorities the heap may release another
            // job than the one with the lowest id.
            ASSERT_EQ(model.begin()->first, key(top->link.GetPriority())) << step;
            model.erase({key(top->link.GetPriority()), top->id});
        }
        ASSERT_EQ(model.size(), queue.Count());
        if (step % 100 == 0)
            ExpectValidHeap(queue, LINK_OFFSET(Job, link));
    }
}

TEST(TPriQDeathTest, AddingALinkedObject) {
    TPriQ<Timer> queue;
    Timer a(1, 0);
    queue.PriQAdd(&a);
    // A link stores one queue and one index, so an object cannot hold two positions.
    EXPECT_EXIT(queue.PriQAdd(&a), testing::ExitedWithCode(1), "!priority->IsLinked\\(\\)");
}

TEST(TPriQDeathTest, UnsetLinkOffset) {
    TPriQ<Job> queue;
    Job job(1);
    // With a member link the queue cannot derive the offset, and without one it cannot find the
    // link.
    EXPECT_EXIT(queue.PriQAdd(&job), testing::ExitedWithCode(1), "m_linkOffset != LINK_OFFSET_UNINIT");
}

TEST(TPriQDeathTest, IndexPastTheEnd) {
    TPriQ<Timer> queue;
    Timer a(1, 0);
    queue.PriQAdd(&a);
    // With one element, index 0 is the last valid one and 1 is the first past the end.
    EXPECT_EXIT(queue.PriQRemoveAt(1), testing::ExitedWithCode(1), "index < m_count");
}

}  // namespace
