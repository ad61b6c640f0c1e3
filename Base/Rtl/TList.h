// Intrusive doubly linked lists. Nodes embed a TLink at a fixed offset, so
// linking never allocates, a node can sit in several lists at once (one link
// each) and a node can unlink itself without knowing which list holds it.
//
// A link holds the address of the previous link and the address of the next
// node (not its link). The list's terminator link closes the ring; the last
// node's next is the terminator's address minus the link offset with bit 0
// set, so bit 0 always means "no further node" and adding the link offset to
// the untagged value still lands on the terminator. An unlinked link is a ring
// of one: its previous-link pointer is its own address.
#pragma once

#include "Base/Rtl/Assert.h"

#include <cstddef>
#include <cstdint>

constexpr size_t LINK_OFFSET_UNINIT = 0xDDDDDDDD;

enum ListLinkType : unsigned {
    LIST_LINK_AFTER = 1,
    LIST_LINK_BEFORE = 2,
};

// The byte offset of a link member inside its node type, also for node types
// that are not standard-layout (a virtual destructor, base classes).
#define LINK_OFFSET(type, field)                                                                   \
    ([]() constexpr {                                                                              \
        _Pragma("GCC diagnostic push")                                                             \
            _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") return offsetof(type, field); \
        _Pragma("GCC diagnostic pop")                                                              \
    }())

template <class T>
class TList;

namespace list_detail {

inline bool TermCheck(uintptr_t value) {
    return value & 1;
}
inline uintptr_t TermMark(uintptr_t value) {
    ASSERT(!TermCheck(value));
    return value | 1;
}
inline uintptr_t TermClear(uintptr_t value) {
    return value & ~uintptr_t(1);
}

}  // namespace list_detail

template <class T>
class TLink {
public:
    TLink() { InitUnlinked(reinterpret_cast<uintptr_t>(this)); }
    // A copy of a node is in no list: its link starts unlinked, and assigning
    // one node to another leaves both nodes' links where they are.
    TLink(const TLink&) : TLink() {}
    TLink& operator=(const TLink&) { return *this; }
    ~TLink() { Unlink(); }

    bool IsLinked() const { return m_prevLink != this; }

    // Takes the node out of whatever list holds it; nothing when unlinked.
    void Unlink() {
        if (!IsLinked())
            return;
        const size_t offset = CalcLinkOffset();
        TLink* next = reinterpret_cast<TLink*>(list_detail::TermClear(m_nextNode) + offset);
        next->m_prevLink = m_prevLink;
        m_prevLink->m_nextNode = m_nextNode;
        InitUnlinked(reinterpret_cast<uintptr_t>(this) - offset);
    }

    // The neighbouring nodes, null at either end of the list.
    T* Next() const {
        return list_detail::TermCheck(m_nextNode) ? nullptr : reinterpret_cast<T*>(m_nextNode);
    }
    T* Prev() const {
        // The link before the previous link names the previous link's node
        // as its next; that is tagged when the previous link is the terminator.
        const uintptr_t node = m_prevLink->m_prevLink->m_nextNode;
        return list_detail::TermCheck(node) ? nullptr : reinterpret_cast<T*>(node);
    }

    // The offset of this link inside its node, read from the previous link,
    // whose next names this link's node. Valid while linked.
    size_t CalcLinkOffset() const {
        return reinterpret_cast<uintptr_t>(this) - list_detail::TermClear(m_prevLink->m_nextNode);
    }

private:
    friend class TList<T>;

    void InitUnlinked(uintptr_t node) {
        ASSERT(!(reinterpret_cast<uintptr_t>(this) & 3));
        m_prevLink = this;
        m_nextNode = list_detail::TermMark(node);
    }

    TLink* m_prevLink;
    uintptr_t m_nextNode;  // a node address, or a tagged terminator value
};

template <class T>
class TList {
public:
    explicit TList(size_t linkOffset = LINK_OFFSET_UNINIT) { SetLinkOffset(linkOffset); }
    ~TList() { ListUnlinkAll(); }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    // Only while the list is empty: the terminator's tagged value depends on it.
    void SetLinkOffset(size_t linkOffset) {
        ASSERT(!Head());
        m_linkOffset = linkOffset;
        ResetTerminator();
    }
    size_t LinkOffset() const { return m_linkOffset; }

    T* Head() const {
        const uintptr_t next = m_terminator.m_nextNode;
        return list_detail::TermCheck(next) ? nullptr : reinterpret_cast<T*>(next);
    }
    T* Tail() const {
        const TLink<T>* last = m_terminator.m_prevLink;
        return last == &m_terminator ? nullptr : NodeOf(last);
    }
    T* Next(const T* node) const {
        ASSERT(node);
        return LinkOf(node)->Next();
    }
    T* Prev(const T* node) const {
        ASSERT(node);
        return LinkOf(node)->Prev();
    }
    bool Empty() const { return !Head(); }

    // Unlinks `node` from wherever it is, then links it after or before
    // `existingNode`; a null existing node stands for the terminator, so after
    // it is the head and before it is the tail.
    void ListLink(T* node, unsigned linkType, T* existingNode) {
        ASSERT(m_linkOffset != LINK_OFFSET_UNINIT);
        ASSERT(node);
        ASSERT(node != existingNode);
        TLink<T>* q = existingNode ? LinkOf(existingNode) : &m_terminator;
        TLink<T>* r = LinkOf(node);
        r->Unlink();
        if (linkType == LIST_LINK_AFTER) {
            const size_t linkOffset = m_linkOffset;
            ASSERT(linkOffset == q->CalcLinkOffset());
            r->m_prevLink = q;
            r->m_nextNode = q->m_nextNode;
            LinkAt(q->m_nextNode)->m_prevLink = r;
            q->m_nextNode = reinterpret_cast<uintptr_t>(node);
        } else if (linkType == LIST_LINK_BEFORE) {
            TLink<T>* prev = q->m_prevLink;
            r->m_prevLink = prev;
            r->m_nextNode = prev->m_nextNode;
            prev->m_nextNode = reinterpret_cast<uintptr_t>(node);
            q->m_prevLink = r;
        } else {
            ASSERT((linkType == LIST_LINK_AFTER) || (linkType == LIST_LINK_BEFORE));
        }
    }
    void LinkHead(T* node) { ListLink(node, LIST_LINK_AFTER, nullptr); }
    void LinkTail(T* node) { ListLink(node, LIST_LINK_BEFORE, nullptr); }
    void Unlink(T* node) {
        ASSERT(node);
        LinkOf(node)->Unlink();
    }

    // Unlinks every node, leaving each link a ring of one; frees nothing.
    void ListUnlinkAll() {
        for (T* node = Head(); node;) {
            TLink<T>* link = LinkOf(node);
            T* next = link->Next();
            link->InitUnlinked(reinterpret_cast<uintptr_t>(node));
            node = next;
        }
        ResetTerminator();
    }

    // Moves the nodes strictly between `afterNode` and `beforeNode` of `list`
    // (null = that list's terminator, so two nulls move all of them) into this
    // list after or before `existingNode` (null = this list's terminator),
    // keeping their order.
    void ListSplice(TList* list, T* afterNode, T* beforeNode, unsigned linkType, T* existingNode) {
        ASSERT(list);
        ASSERT(m_linkOffset != LINK_OFFSET_UNINIT);
        ASSERT(m_linkOffset == list->m_linkOffset);
        TLink<T>* sourceTerminator = &list->m_terminator;
        ASSERT(sourceTerminator != &m_terminator);
        ASSERT((linkType == LIST_LINK_AFTER) || (linkType == LIST_LINK_BEFORE));

        TLink<T>* afterLink = afterNode ? LinkOf(afterNode) : sourceTerminator;
        TLink<T>* beforeLink = beforeNode ? LinkOf(beforeNode) : sourceTerminator;
        if (beforeLink->m_prevLink == afterLink)
            return;
        const uintptr_t firstNode = afterLink->m_nextNode;
        ASSERT(!list_detail::TermCheck(firstNode));
        TLink<T>* firstLink = LinkAt(firstNode);
        ASSERT(firstLink != beforeLink);
        TLink<T>* lastLink = beforeLink->m_prevLink;
        const uintptr_t lastNextNode = lastLink->m_nextNode;
        ASSERT(LinkAt(lastNextNode) == beforeLink);

        // Cut the range out of the source.
        afterLink->m_nextNode = lastNextNode;
        beforeLink->m_prevLink = afterLink;

        // Insert it between a pair of links of this list.
        TLink<T>* q = existingNode ? LinkOf(existingNode) : &m_terminator;
        TLink<T>* prev = linkType == LIST_LINK_AFTER ? q : q->m_prevLink;
        const uintptr_t next = prev->m_nextNode;
        firstLink->m_prevLink = prev;
        prev->m_nextNode = firstNode;
        lastLink->m_nextNode = next;
        LinkAt(next)->m_prevLink = lastLink;
    }

    // Iteration over the nodes, head to tail. The loop must not unlink the
    // node it stands on; walk with Next() and fetch the next node first for
    // that.
    class Iterator {
    public:
        Iterator(const TList* list, T* node) : m_list(list), m_node(node) {}
        T* operator*() const { return m_node; }
        Iterator& operator++() {
            m_node = m_list->Next(m_node);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        const TList* m_list;
        T* m_node;
    };
    Iterator begin() const { return Iterator(this, Head()); }
    Iterator end() const { return Iterator(this, nullptr); }

private:
    TLink<T>* LinkOf(const T* node) const {
        return reinterpret_cast<TLink<T>*>(reinterpret_cast<uintptr_t>(node) + m_linkOffset);
    }
    T* NodeOf(const TLink<T>* link) const {
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(link) - m_linkOffset);
    }
    // The link a next value leads to: a node's link or, tagged, the terminator.
    TLink<T>* LinkAt(uintptr_t next) const {
        return reinterpret_cast<TLink<T>*>(list_detail::TermClear(next) + m_linkOffset);
    }
    void ResetTerminator() {
        const uintptr_t self = reinterpret_cast<uintptr_t>(&m_terminator);
        m_terminator.InitUnlinked(m_linkOffset == LINK_OFFSET_UNINIT ? self : self - m_linkOffset);
    }

    size_t m_linkOffset = LINK_OFFSET_UNINIT;
    TLink<T> m_terminator;
};

// A list whose link offset is fixed by the node type, for node types that are
// complete where the list is declared.
template <class T, size_t Offset>
class TListDecl : public TList<T> {
public:
    TListDecl() : TList<T>(Offset) {}
};

#define LIST_DECLARE(type, field) TListDecl<type, LINK_OFFSET(type, field)>
