// Rings of owned links: a circular chain of {previous, next, owner} links in
// which the first link serves as the ring's head. The graphics back-ends keep
// device objects in such rings and hand a whole ring to a new owner at once.
// An unlinked link is a ring of one with no owner.
#pragma once

#include "Base/Rtl/Assert.h"

template <class Owner>
class TRingLink {
public:
    TRingLink() = default;
    // A copy is a ring of its own; assignment leaves both rings as they are.
    TRingLink(const TRingLink&) {}
    TRingLink& operator=(const TRingLink&) { return *this; }
    ~TRingLink() { Unlink(); }

    bool IsLinked() const { return m_next != this; }
    TRingLink* Next() const { return m_next; }
    TRingLink* Prev() const { return m_prev; }
    Owner* GetOwner() const { return m_owner; }
    void SetOwner(Owner* owner) { m_owner = owner; }

    // Leaves its ring (whatever ring it was in) and joins the ring of
    // `existing`, just after it or just before it (before the head = at the
    // ring's end).
    void LinkAfter(TRingLink* existing) {
        ASSERT(existing);
        ASSERT(existing != this);
        Unlink();
        InsertAfter(existing);
    }
    void LinkBefore(TRingLink* existing) {
        ASSERT(existing);
        ASSERT(existing != this);
        Unlink();
        InsertAfter(existing->m_prev);
    }

    // Leaves the ring; the owner stays.
    void Unlink() {
        m_prev->m_next = m_next;
        m_next->m_prev = m_prev;
        m_prev = this;
        m_next = this;
    }

private:
    void InsertAfter(TRingLink* prev) {
        m_prev = prev;
        m_next = prev->m_next;
        m_next->m_prev = this;
        prev->m_next = this;
    }

    TRingLink* m_prev = this;
    TRingLink* m_next = this;
    Owner* m_owner = nullptr;
};

// Turns every link of the ring into a ring of its own with no owner.
template <class Owner>
void RingUnlinkAll(TRingLink<Owner>* head) {
    ASSERT(head);
    TRingLink<Owner>* link = head->Next();
    while (link != head) {
        TRingLink<Owner>* next = link->Next();
        link->Unlink();
        link->SetOwner(nullptr);
        link = next;
    }
    head->SetOwner(nullptr);
}

// Sets the owner of every link of the ring, the head included.
template <class Owner>
void RingSetOwner(TRingLink<Owner>* head, Owner* owner) {
    ASSERT(head);
    TRingLink<Owner>* link = head;
    do {
        link->SetOwner(owner);
        link = link->Next();
    } while (link != head);
}
