// TPriQ: the program's priority queue, an intrusive binary min-heap of object
// pointers. Each queued object embeds a TPriQLink that knows its queue and its
// heap index, so it can be removed or re-prioritised in logarithmic time and
// leaves its queue when it is destroyed. Timers, event contexts and event
// timers order by 32-bit millisecond times that wrap, so the default ordering
// compares the signed difference of two priorities, never their values; the
// ordering is a property of each queue instance (its Before policy).
#pragma once

#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TList.h"

#include <cstdint>
#include <type_traits>

class TPriQLink;

// What a link needs of its queue, whatever the queue's element type.
class CPriQBase {
protected:
    friend class TPriQLink;
    ~CPriQBase() = default;

    virtual void PriQLinkRemove(TPriQLink* link) = 0;
    virtual void PriQLinkReadd(TPriQLink* link) = 0;
};

class TPriQLink {
public:
    TPriQLink() = default;
    // A copy starts outside any queue with the same priority.
    TPriQLink(const TPriQLink& source) : m_priority(source.m_priority) {}
    TPriQLink& operator=(const TPriQLink&) = delete;
    // Leaves the queue first, so the heap stays valid without the object.
    virtual ~TPriQLink() {
        if (m_queue)
            m_queue->PriQLinkRemove(this);
    }

    bool IsLinked() const { return m_queue != nullptr; }
    uint32_t GetPriority() const { return m_priority; }
    unsigned GetIndex() const { return m_index; }

    // Nothing when unchanged; a queued object is removed and added again so
    // that it takes its new place.
    void PriQLinkSetPriority(uint32_t priority) {
        if (priority == m_priority)
            return;
        m_priority = priority;
        Readd();
    }

protected:
    // Puts a queued object in its new place after a priority change.
    void Readd() {
        if (m_queue)
            m_queue->PriQLinkReadd(this);
    }

    template <class, class, class, class>
    friend class TPriQ;

    CPriQBase* m_queue = nullptr;
    uint32_t m_index = 0;
    uint32_t m_priority = 0;
};

// The two-key link: a second priority breaks ties between equal priorities.
class TPriQLink2 : public TPriQLink {
public:
    uint32_t GetPriority2() const { return m_priority2; }
    void PriQLinkSetPriority(uint32_t priority, uint32_t priority2) {
        if (priority == m_priority && priority2 == m_priority2)
            return;
        m_priority = priority;
        m_priority2 = priority2;
        Readd();
    }
    using TPriQLink::PriQLinkSetPriority;

private:
    uint32_t m_priority2 = 0;
};

// a comes before b when priority(a) - priority(b), as a signed 32-bit value,
// is below 0: a time shortly after the 32-bit wrap is still later.
struct PriQBeforeWrapping {
    static bool Before(const TPriQLink& a, const TPriQLink& b) {
        return int32_t(a.GetPriority() - b.GetPriority()) < 0;
    }
};

// The same on the first priority, ties broken by the second the same way.
struct PriQBeforeWrapping2 {
    static bool Before(const TPriQLink2& a, const TPriQLink2& b) {
        const int32_t first = int32_t(a.GetPriority() - b.GetPriority());
        if (first)
            return first < 0;
        return int32_t(a.GetPriority2() - b.GetPriority2()) < 0;
    }
};

// Largest unsigned priority on top (buffers by size).
struct PriQBeforeLarger {
    static bool Before(const TPriQLink& a, const TPriQLink& b) { return a.GetPriority() > b.GetPriority(); }
};

// `Order` ranks elements in removals and in the re-add after a priority
// change; `AddOrder` ranks a new element as PriQAdd sifts it up (the event
// contexts' heap inserts by the first key only and moves by both).
template <class T, class Link = TPriQLink, class Order = PriQBeforeWrapping, class AddOrder = Order>
class TPriQ final : public CPriQBase {
public:
    // `linkOffset` is the byte offset of the Link inside T (LINK_OFFSET).
    // When T derives from Link the offset is taken from the first object
    // added; otherwise a queue constructed without one gets it from
    // SetLinkOffset.
    explicit TPriQ(size_t linkOffset = LINK_OFFSET_UNINIT) : m_linkOffset(linkOffset) {}
    ~TPriQ() { PriQClear(); }
    TPriQ(const TPriQ&) = delete;
    TPriQ& operator=(const TPriQ&) = delete;

    void SetLinkOffset(size_t linkOffset) {
        ASSERT(!m_array.Count());
        m_linkOffset = linkOffset;
    }

    unsigned Count() const { return m_array.Count(); }
    T* Top() const { return m_array.Count() ? m_array.Ptr()[0] : nullptr; }
    T* At(unsigned index) const {
        ASSERTMSG(index < m_array.Count(), "index < m_count");
        return m_array.Ptr()[index];
    }

    void PriQAdd(T* object) {
        ASSERT(object);
        if constexpr (std::is_base_of_v<Link, T>) {
            if (m_linkOffset == LINK_OFFSET_UNINIT)
                m_linkOffset = reinterpret_cast<uintptr_t>(static_cast<Link*>(object)) -
                               reinterpret_cast<uintptr_t>(object);
        }
        ASSERT(m_linkOffset != LINK_OFFSET_UNINIT);
        Link* priority = LinkOf(object);
        ASSERT(!priority->IsLinked());
        Insert<AddOrder>(object);
    }

    // Removes the element at `index`; its link is cleared.
    void PriQRemoveAt(unsigned index) {
        ASSERT(m_linkOffset != LINK_OFFSET_UNINIT);
        ASSERTMSG(index < m_array.Count(), "index < m_count");
        RemoveAt(index, LinkOf(m_array.Ptr()[index]));
    }
    // Removes and returns the top element, or null when empty.
    T* PriQPop() {
        T* top = Top();
        if (top)
            PriQRemoveAt(0);
        return top;
    }
    void PriQRemove(T* object) {
        ASSERT(object);
        Link* priority = LinkOf(object);
        ASSERT(priority->m_queue == this);
        PriQRemoveAt(priority->m_index);
    }

    // Unlinks every element, last array position first, and frees the array.
    void PriQClear() {
        for (unsigned index = m_array.Count(); index-- > 0;)
            PriQClearLink(index);
        m_array.Clear();
    }

    // Store or clear the queue and index of the object at an array position.
    void PriQSetLink(unsigned index) {
        ASSERTMSG(index < m_array.Count(), "index < m_count");
        Link* link = LinkOf(m_array.Ptr()[index]);
        link->m_queue = this;
        link->m_index = index;
    }
    void PriQClearLink(unsigned index) {
        ASSERTMSG(index < m_array.Count(), "index < m_count");
        TPriQLink* link = LinkOf(m_array.Ptr()[index]);
        link->m_queue = nullptr;
        link->m_index = 0;
    }

private:
    Link* LinkOf(T* object) const {
        return reinterpret_cast<Link*>(reinterpret_cast<uintptr_t>(object) + m_linkOffset);
    }
    template <class Cmp = Order>
    bool Before(T* a, T* b) const {
        return Cmp::Before(*LinkOf(a), *LinkOf(b));
    }

    template <class Cmp>
    void Insert(T* object) {
        m_array.Add(object);
        LinkOf(object)->m_queue = this;
        SiftUp<Cmp>(object, m_array.Count() - 1);
    }

    // Works on the removed link through its base class: when it is removed by
    // its own destructor, the derived parts of the object are already gone.
    void RemoveAt(unsigned index, TPriQLink* removed) {
        removed->m_queue = nullptr;
        removed->m_index = 0;
        const unsigned last = m_array.Count() - 1;
        T* moved = m_array.Ptr()[last];
        m_array.ShrinkCount(last);
        if (index == last)
            return;
        SiftUp<Order>(moved, index);
        SiftDown(index);
    }

    // PriQSetLink for the sifts, whose indices are in range by construction.
    void SetLinkAt(T** heap, unsigned index) {
        Link* link = LinkOf(heap[index]);
        link->m_queue = this;
        link->m_index = index;
    }

    // An element equal to its parent stays below it, so equal priorities
    // leave in the order they came as far as the heap's shape allows.
    template <class Cmp>
    void SiftUp(T* object, unsigned index) {
        T** heap = m_array.Ptr();
        while (index) {
            const unsigned parent = (index - 1) / 2;
            if (!Before<Cmp>(object, heap[parent]))
                break;
            heap[index] = heap[parent];
            SetLinkAt(heap, index);
            index = parent;
        }
        heap[index] = object;
        SetLinkAt(heap, index);
    }

    // An element moves down past children that equal it.
    void SiftDown(unsigned index) {
        T** heap = m_array.Ptr();
        const unsigned count = m_array.Count();
        T* object = heap[index];
        for (;;) {
            unsigned child = 2 * index + 1;
            if (child >= count)
                break;
            if (child + 1 < count && Before(heap[child + 1], heap[child]))
                ++child;
            if (Before(object, heap[child]))
                break;
            heap[index] = heap[child];
            SetLinkAt(heap, index);
            index = child;
        }
        heap[index] = object;
        SetLinkAt(heap, index);
    }

    void PriQLinkRemove(TPriQLink* link) override {
        ASSERT(link->m_queue == this);
        ASSERTMSG(link->m_index < m_array.Count(), "index < m_count");
        RemoveAt(link->m_index, link);
    }
    void PriQLinkReadd(TPriQLink* link) override {
        ASSERT(link->m_queue == this);
        T* object = m_array.Ptr()[link->m_index];
        PriQRemoveAt(link->m_index);
        Insert<Order>(object);
    }

    size_t m_linkOffset = LINK_OFFSET_UNINIT;
    TArray<T*> m_array;
};
