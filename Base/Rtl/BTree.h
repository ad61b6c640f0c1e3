// An ordered container of fixed-size records in a B-tree of up to 16 records
// per node. The tree keeps its own copies of the records, taken from a pool,
// so steady insert and remove traffic does not touch the heap except for node
// splits. Equal records may be stored more than once. The data archive keeps
// its free-space indexes in these trees.
#pragma once

#include "Base/Rtl/TPool.h"

#include <cstddef>
#include <cstdint>

// Negative, 0 or positive as key sorts before, with or after record. The
// tree always passes the key (or the record being inserted) first.
using BTreeCompare = int (*)(const void* key, const void* record, void* user);

constexpr uint32_t BTREE_MAX_RECORDS = 16;  // a node overflows at 17
constexpr uint32_t BTREE_MIN_RECORDS = 8;   // every node but the root holds at least this many
constexpr unsigned BTREE_MAX_DEPTH = 32;

struct BTreeNode {
    uint32_t count;
    // child[i] leads to the records between record[i - 1] and record[i];
    // a leaf's children are null.
    BTreeNode* child[BTREE_MAX_RECORDS + 1];
    void* record[BTREE_MAX_RECORDS];
};

class CBTree {
public:
    CBTree(BTreeCompare compare, size_t recordBytes);
    ~CBTree();
    CBTree(const CBTree&) = delete;
    CBTree& operator=(const CBTree&) = delete;

    // Stores a copy of the record after every record equal to it.
    void Insert(const void* record);
    // Removes one stored record equal to the key under the tree's
    // comparison, copying it to removed when that is not null. False when
    // none matches.
    bool Remove(const void* key, void* removed = nullptr);
    // A stored record equal to the key under the given comparison, which must
    // order the records the same way as the tree's own; null if none.
    void* Find(const void* key, BTreeCompare compare, void* user) const;
    void* Find(const void* key) const { return Find(key, m_compare, nullptr); }
    // Frees every node and record copy.
    void Clear();

    bool IsEmpty() const { return !m_root; }
    const BTreeNode* Root() const { return m_root; }
    size_t RecordBytes() const { return m_recordBytes; }
    // Checks node sizes, leaf depths and record order; counts the records.
    bool Validate(size_t* records = nullptr) const;

private:
    friend class CBTreeIter;

    bool InsertAt(BTreeNode* node, void* record, void** upRecord, BTreeNode** upRight);
    void* RemoveAt(BTreeNode* node, const void* key);
    void* RemoveFirst(BTreeNode* node);
    void Repair(BTreeNode* node, uint32_t index);
    void FreeNodes(BTreeNode* node);
    bool ValidateNode(const BTreeNode* node, unsigned depth, unsigned* leafDepth, const void** previous,
                      size_t* records) const;

    BTreeNode* m_root;
    BTreeCompare m_compare;
    Pool m_spare;
    size_t m_recordBytes;
    unsigned m_iterators;
};

// Walks a tree from its largest record down. While an iterator holds a tree
// the tree may not be changed.
class CBTreeIter {
public:
    CBTreeIter() = default;
    explicit CBTreeIter(CBTree* tree) { Attach(tree); }
    ~CBTreeIter() { Release(); }
    CBTreeIter(const CBTreeIter&) = delete;
    CBTreeIter& operator=(const CBTreeIter&) = delete;

    void Attach(CBTree* tree);
    // The largest record, or null for an empty tree.
    void* Last();
    // The next smaller record; null (and the tree released) after the smallest.
    void* Prev();
    void Release();

private:
    struct Frame {
        BTreeNode* node;
        uint32_t remaining;  // records of the node still to visit, from the top down
    };
    void PushRightmost(BTreeNode* node);

    CBTree* m_tree = nullptr;
    Frame m_stack[BTREE_MAX_DEPTH];
    unsigned m_depth = 0;
};
