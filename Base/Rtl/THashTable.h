// THashTable: an intrusive hash table over TList. Each node embeds a
// THashLink {hash, full-list link, slot-list link}; the table keeps one list of
// every node in insertion order (MoveToTail moves a node to its end) and one
// list per slot. A new table has 8 slots and doubles when an add lands in a
// slot already holding 4 nodes, up to 1024 slots; past that, slots simply
// grow longer. Adding and removing never allocate except when the slots
// double.
//
// Keys: the table is THashTable<T, Key>. Find(key) takes the hash from
// key.GetHash() and compares with `*node == key`, so a node type usually
// derives from its key type (see THashKeyStr.h for names without regard to
// ASCII case). Several nodes may share a key; FindNext walks them.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TList.h"

#include <cstdint>

template <class T>
struct THashLink {
    uint32_t m_hash = 0;
    TLink<T> m_fullLink;
    TLink<T> m_slotLink;

    bool IsLinked() const { return m_fullLink.IsLinked(); }
    // Takes the node out of its table; the table need not be named.
    void Unlink() {
        m_fullLink.Unlink();
        m_slotLink.Unlink();
    }
};

template <class T, class Key>
class THashTable {
public:
    static constexpr unsigned HASH_INITIAL_SLOTS = 8;
    static constexpr unsigned HASH_SLOT_LIMIT = 1024;

    // `hashOffset` is the byte offset of the node's THashLink (HASH_OFFSET);
    // a table constructed without one gets it from SetHashOffset.
    explicit THashTable(size_t hashOffset = LINK_OFFSET_UNINIT) {
        if (hashOffset != LINK_OFFSET_UNINIT)
            SetHashOffset(hashOffset);
    }
    ~THashTable() { HashDestroy(); }
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    void SetHashOffset(size_t hashOffset) {
        ASSERT(!m_fullList.Head());
        m_hashOffset = hashOffset;
        m_fullList.SetLinkOffset(hashOffset + LINK_OFFSET(THashLink<T>, m_fullLink));
        HashSetSlotCount(HASH_INITIAL_SLOTS);
    }

    unsigned SlotCount() const { return m_slotListArray.Count(); }

    // Stores the hash in the node, doubles the slots when the node's slot
    // already holds 4 nodes (up to the slot limit) and appends the node to the
    // full list and to its slot.
    void HashAdd(T* node, uint32_t hash) {
        ASSERT(node);
        ASSERT(m_hashOffset != LINK_OFFSET_UNINIT);
        if (!m_slotListArray.Count())
            HashSetSlotCount(HASH_INITIAL_SLOTS);
        THashLink<T>* link = HashLinkOf(node);
        link->m_hash = hash;
        unsigned slot = hash & m_slotMask;
        const unsigned slots = m_slotMask + 1;
        if (slots * 2 <= m_slotLimit) {
            unsigned count = 0;
            const TList<T>& list = m_slotListArray[slot];
            for (T* at = list.Head(); at && count < 4; at = list.Next(at))
                ++count;
            if (count >= 4) {
                HashSetSlotCount(slots * 2);
                slot = hash & m_slotMask;
            }
        }
        m_fullList.LinkTail(node);
        m_slotListArray[slot].LinkTail(node);
    }
    // Adds a node that is its own key.
    void Add(T* node) {
        ASSERT(node);
        HashAdd(node, static_cast<const Key&>(*node).GetHash());
    }

    // The first node added under an equal key, else null.
    T* Find(const Key& key) const { return FindFrom(key.GetHash(), key, nullptr); }
    // The next node after `node` with the same key, in the order they were
    // added, else null.
    T* FindNext(const T* node, const Key& key) const {
        ASSERT(node);
        return FindFrom(HashLinkOf(node)->m_hash, key, node);
    }

    void Remove(T* node) {
        ASSERT(node);
        HashLinkOf(node)->Unlink();
    }
    // Moves a node of the table to the end of the full list; its slot stays.
    void MoveToTail(T* node) {
        ASSERT(node && HashLinkOf(node)->IsLinked());
        HashLinkOf(node)->m_fullLink.Unlink();
        m_fullList.LinkTail(node);
    }

    // Rebuilds the slot lists for `count` slots (a power of two, at least 2);
    // every slot takes its nodes in the full list's order, so nodes sharing a
    // key are found in that order (insertion order unless MoveToTail moved
    // one).
    void HashSetSlotCount(unsigned count) {
        ASSERT(!(count & (count - 1)));
        ASSERT(count >= 2);
        ASSERT(m_hashOffset != LINK_OFFSET_UNINIT);
        if (count == m_slotListArray.Count())
            return;
        m_slotMask = count - 1;
        // A TList points at itself, so the slot lists are recreated empty
        // rather than moved.
        for (TList<T>& list : m_slotListArray)
            list.ListUnlinkAll();
        m_slotListArray.Clear();
        m_slotListArray.SetCapacityExact(count, count);
        const size_t slotOffset = m_hashOffset + LINK_OFFSET(THashLink<T>, m_slotLink);
        for (TList<T>& list : m_slotListArray)
            list.SetLinkOffset(slotOffset);
        for (T* node = m_fullList.Head(); node; node = m_fullList.Next(node))
            m_slotListArray[HashLinkOf(node)->m_hash & m_slotMask].LinkTail(node);
    }

    // Iteration over every node in the full list's order.
    T* Head() const { return m_fullList.Head(); }
    T* Tail() const { return m_fullList.Tail(); }
    T* Next(const T* node) const { return m_fullList.Next(node); }
    typename TList<T>::Iterator begin() const { return m_fullList.begin(); }
    typename TList<T>::Iterator end() const { return m_fullList.end(); }
    bool Empty() const { return !m_fullList.Head(); }

    // Unlinks every node from both lists and frees the slot array; frees no
    // node. A later add sizes the table again.
    void HashDestroy() {
        for (TList<T>& list : m_slotListArray)
            list.ListUnlinkAll();
        m_fullList.ListUnlinkAll();
        m_slotListArray.Clear();
        m_slotMask = 0;
    }

private:
    THashLink<T>* HashLinkOf(const T* node) const {
        return reinterpret_cast<THashLink<T>*>(reinterpret_cast<uintptr_t>(node) + m_hashOffset);
    }

    T* FindFrom(uint32_t hash, const Key& key, const T* after) const {
        if (!m_slotListArray.Count())
            return nullptr;
        const TList<T>& list = m_slotListArray[hash & m_slotMask];
        for (T* node = after ? list.Next(after) : list.Head(); node; node = list.Next(node)) {
            if (HashLinkOf(node)->m_hash == hash && *node == key)
                return node;
        }
        return nullptr;
    }

    TList<T> m_fullList;
    size_t m_hashOffset = LINK_OFFSET_UNINIT;
    TArray<TList<T>> m_slotListArray;
    uint32_t m_slotMask = 0;
    uint32_t m_slotLimit = HASH_SLOT_LIMIT;
};

#define HASH_OFFSET(type, field) LINK_OFFSET(type, field)

// A table whose hash offset is fixed by the node type, for node types that are
// complete where the table is declared.
template <class T, class Key, size_t Offset>
class THashTableDecl : public THashTable<T, Key> {
public:
    THashTableDecl() : THashTable<T, Key>(Offset) {}
};

#define HASH_DECLARE(type, key, field) THashTableDecl<type, key, LINK_OFFSET(type, field)>
