// B-tree of pooled record copies.
#include "Base/Rtl/BTree.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <cstring>

namespace {

const char BTREE_SPARE_TAG[] = "BTreeSpare";

BTreeNode* BTreeNodeNew() {
    return static_cast<BTreeNode*>(MEM_ALLOC(sizeof(BTreeNode), MEM_FLAG_ZERO));
}

bool BTreeIsLeaf(const BTreeNode* node) {
    return !node->child[0];
}

// The number of records in the node that do not sort after the key: the key
// equals record[position - 1] when that comparison gives 0.
uint32_t BTreePosition(const BTreeNode* node, const void* key, BTreeCompare compare, void* user) {
    // The records not after the key form a prefix of the sorted node.
    uint32_t low = 0;
    uint32_t high = node->count;
    while (low < high) {
        const uint32_t mid = (low + high) / 2;
        if (compare(key, node->record[mid], user) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// Places record and its right child at index, shifting later entries right.
void BTreeNodeInsert(BTreeNode* node, uint32_t index, void* record, BTreeNode* right) {
    ASSERT(node->count < BTREE_MAX_RECORDS);
    memmove(&node->record[index + 1], &node->record[index], (node->count - index) * sizeof(void*));
    memmove(&node->child[index + 2], &node->child[index + 1], (node->count - index) * sizeof(BTreeNode*));
    node->record[index] = record;
    node->child[index + 1] = right;
    ++node->count;
}

// Takes out record[index] and its right child, shifting later entries left.
void BTreeNodeErase(BTreeNode* node, uint32_t index) {
    ASSERT(index < node->count);
    --node->count;
    memmove(&node->record[index], &node->record[index + 1], (node->count - index) * sizeof(void*));
    memmove(&node->child[index + 1], &node->child[index + 2], (node->count - index) * sizeof(BTreeNode*));
    node->record[node->count] = nullptr;
    node->child[node->count + 1] = nullptr;
}

// Child index + 1 takes the parent's separating record and the children of
// child index + 1 are appended to child index, which must have room.
void BTreeMerge(BTreeNode* parent, uint32_t index) {
    BTreeNode* left = parent->child[index];
    BTreeNode* right = parent->child[index + 1];
    ASSERT(left->count + 1 + right->count <= BTREE_MAX_RECORDS);
    left->record[left->count] = parent->record[index];
    memcpy(&left->record[left->count + 1], right->record, right->count * sizeof(void*));
    memcpy(&left->child[left->count + 1], right->child, (right->count + 1) * sizeof(BTreeNode*));
    left->count += 1 + right->count;
    BTreeNodeErase(parent, index);
    MemFree(right);
}

// Child index takes the separator after it; the right neighbour's first
// record becomes the separator.
void BTreeBorrowRight(BTreeNode* parent, uint32_t index) {
    BTreeNode* node = parent->child[index];
    BTreeNode* right = parent->child[index + 1];
    node->record[node->count] = parent->record[index];
    node->child[node->count + 1] = right->child[0];
    ++node->count;
    parent->record[index] = right->record[0];
    right->child[0] = right->child[1];
    BTreeNodeErase(right, 0);
}

// Child index takes the separator before it; the left neighbour's last
// record becomes the separator.
void BTreeBorrowLeft(BTreeNode* parent, uint32_t index) {
    BTreeNode* node = parent->child[index];
    BTreeNode* left = parent->child[index - 1];
    memmove(&node->record[1], &node->record[0], node->count * sizeof(void*));
    memmove(&node->child[1], &node->child[0], (node->count + 1) * sizeof(BTreeNode*));
    node->record[0] = parent->record[index - 1];
    node->child[0] = left->child[left->count];
    ++node->count;
    parent->record[index - 1] = left->record[left->count - 1];
    left->child[left->count] = nullptr;
    left->record[left->count - 1] = nullptr;
    --left->count;
}

}  // namespace

CBTree::CBTree(BTreeCompare compare, size_t recordBytes)
    : m_root(nullptr), m_compare(compare), m_recordBytes(recordBytes), m_iterators(0) {
    ASSERT(compare);
    ASSERT(recordBytes);
    PoolInit(&m_spare);
}

CBTree::~CBTree() {
    Clear();
}

void CBTree::Insert(const void* record) {
    ASSERT(!m_iterators);
    // Pool elements hold at least a pointer; short records get the room anyway.
    const size_t elementBytes = m_recordBytes < sizeof(void*) ? sizeof(void*) : m_recordBytes;
    void* copy = PoolAlloc(&m_spare, elementBytes, BTREE_SPARE_TAG);
    memcpy(copy, record, m_recordBytes);

    void* upRecord;
    BTreeNode* upRight;
    if (InsertAt(m_root, copy, &upRecord, &upRight)) {
        BTreeNode* root = BTreeNodeNew();
        root->count = 1;
        root->record[0] = upRecord;
        root->child[0] = m_root;
        root->child[1] = upRight;
        m_root = root;
    }
}

bool CBTree::InsertAt(BTreeNode* node, void* record, void** upRecord, BTreeNode** upRight) {
    if (!node) {
        *upRecord = record;
        *upRight = nullptr;
        return true;
    }
    const uint32_t position = BTreePosition(node, record, m_compare, nullptr);
    void* risen;
    BTreeNode* risenRight;
    if (!InsertAt(node->child[position], record, &risen, &risenRight))
        return false;
    if (node->count < BTREE_MAX_RECORDS) {
        BTreeNodeInsert(node, position, risen, risenRight);
        return false;
    }

    // Split 17 records: the first 8 stay, the ninth rises with a new right
    // node that takes the last 8.
    void* records[BTREE_MAX_RECORDS + 1];
    BTreeNode* children[BTREE_MAX_RECORDS + 2];
    memcpy(records, node->record, position * sizeof(void*));
    records[position] = risen;
    memcpy(&records[position + 1], &node->record[position], (BTREE_MAX_RECORDS - position) * sizeof(void*));
    memcpy(children, node->child, (position + 1) * sizeof(BTreeNode*));
    children[position + 1] = risenRight;
    memcpy(&children[position + 2], &node->child[position + 1],
           (BTREE_MAX_RECORDS - position) * sizeof(BTreeNode*));

    constexpr uint32_t keep = BTREE_MIN_RECORDS;
    constexpr uint32_t move = BTREE_MAX_RECORDS - keep;
    BTreeNode* right = BTreeNodeNew();
    memcpy(right->record, &records[keep + 1], move * sizeof(void*));
    memcpy(right->child, &children[keep + 1], (move + 1) * sizeof(BTreeNode*));
    right->count = move;

    memset(node->record, 0, sizeof(node->record));
    memset(node->child, 0, sizeof(node->child));
    memcpy(node->record, records, keep * sizeof(void*));
    memcpy(node->child, children, (keep + 1) * sizeof(BTreeNode*));
    node->count = keep;

    *upRecord = records[keep];
    *upRight = right;
    return true;
}

bool CBTree::Remove(const void* key, void* removed) {
    ASSERT(!m_iterators);
    void* record = RemoveAt(m_root, key);
    if (!record)
        return false;
    if (m_root->count == 0) {
        BTreeNode* empty = m_root;
        m_root = empty->child[0];
        MemFree(empty);
    }
    if (removed)
        memcpy(removed, record, m_recordBytes);
    PoolFree(&m_spare, record);
    return true;
}

void* CBTree::RemoveAt(BTreeNode* node, const void* key) {
    if (!node)
        return nullptr;
    const uint32_t position = BTreePosition(node, key, m_compare, nullptr);
    void* result;
    if (position && m_compare(key, node->record[position - 1], nullptr) == 0) {
        result = node->record[position - 1];
        if (BTreeIsLeaf(node)) {
            BTreeNodeErase(node, position - 1);
            return result;
        }
        // An inner record trades places with its successor, the smallest
        // record of the subtree to its right.
        node->record[position - 1] = RemoveFirst(node->child[position]);
    } else {
        result = RemoveAt(node->child[position], key);
        if (!result)
            return nullptr;
    }
    Repair(node, position);
    return result;
}

void* CBTree::RemoveFirst(BTreeNode* node) {
    if (BTreeIsLeaf(node)) {
        void* first = node->record[0];
        BTreeNodeErase(node, 0);
        return first;
    }
    void* first = RemoveFirst(node->child[0]);
    Repair(node, 0);
    return first;
}

// After a removal below child index, brings that child back to the minimum
// by borrowing from or merging with a neighbour.
void CBTree::Repair(BTreeNode* node, uint32_t index) {
    BTreeNode* child = node->child[index];
    if (child->count >= BTREE_MIN_RECORDS)
        return;
    if (index) {
        const BTreeNode* left = node->child[index - 1];
        if (left->count == BTREE_MIN_RECORDS && index < node->count &&
            node->child[index + 1]->count > BTREE_MIN_RECORDS) {
            BTreeBorrowRight(node, index);
        } else if (left->count == BTREE_MIN_RECORDS) {
            BTreeMerge(node, index - 1);
        } else {
            BTreeBorrowLeft(node, index);
        }
    } else if (node->child[1]->count == BTREE_MIN_RECORDS) {
        BTreeMerge(node, 0);
    } else {
        BTreeBorrowRight(node, 0);
    }
}

void* CBTree::Find(const void* key, BTreeCompare compare, void* user) const {
    ASSERT(compare);
    for (const BTreeNode* node = m_root; node;) {
        const uint32_t position = BTreePosition(node, key, compare, user);
        if (position && compare(key, node->record[position - 1], user) == 0)
            return node->record[position - 1];
        node = node->child[position];
    }
    return nullptr;
}

void CBTree::Clear() {
    ASSERT(!m_iterators);
    FreeNodes(m_root);
    m_root = nullptr;
    PoolDestroy(&m_spare);
}

void CBTree::FreeNodes(BTreeNode* node) {
    if (!node)
        return;
    for (uint32_t i = 0; i <= node->count; ++i)
        FreeNodes(node->child[i]);
    MemFree(node);
}

bool CBTree::Validate(size_t* records) const {
    size_t count = 0;
    unsigned leafDepth = 0;
    const void* previous = nullptr;
    const bool valid = !m_root || ValidateNode(m_root, 1, &leafDepth, &previous, &count);
    if (records)
        *records = count;
    return valid;
}

bool CBTree::ValidateNode(const BTreeNode* node, unsigned depth, unsigned* leafDepth, const void** previous,
                          size_t* records) const {
    const uint32_t least = node == m_root ? 1 : BTREE_MIN_RECORDS;
    if (node->count < least || node->count > BTREE_MAX_RECORDS || depth > BTREE_MAX_DEPTH)
        return false;
    const bool leaf = BTreeIsLeaf(node);
    if (leaf && !*leafDepth)
        *leafDepth = depth;
    if (leaf && depth != *leafDepth)
        return false;
    for (uint32_t i = 0; i <= node->count; ++i) {
        if (leaf != !node->child[i])
            return false;
        if (!leaf && !ValidateNode(node->child[i], depth + 1, leafDepth, previous, records))
            return false;
        if (i == node->count)
            break;
        if (*previous && m_compare(*previous, node->record[i], nullptr) > 0)
            return false;
        *previous = node->record[i];
        ++*records;
    }
    return true;
}

void CBTreeIter::Attach(CBTree* tree) {
    Release();
    ASSERT(tree);
    m_tree = tree;
    ++tree->m_iterators;
}

void CBTreeIter::Release() {
    if (!m_tree)
        return;
    ASSERT(m_tree->m_iterators);
    --m_tree->m_iterators;
    m_tree = nullptr;
    m_depth = 0;
}

void CBTreeIter::PushRightmost(BTreeNode* node) {
    for (; node; node = node->child[node->count]) {
        ASSERT(m_depth < BTREE_MAX_DEPTH);
        m_stack[m_depth++] = {node, node->count};
    }
}

void* CBTreeIter::Last() {
    if (!m_tree)
        return nullptr;
    m_depth = 0;
    PushRightmost(m_tree->m_root);
    return Prev();
}

void* CBTreeIter::Prev() {
    while (m_depth) {
        Frame& frame = m_stack[m_depth - 1];
        if (!frame.remaining) {
            --m_depth;
            continue;
        }
        void* record = frame.node->record[--frame.remaining];
        PushRightmost(frame.node->child[frame.remaining]);
        return record;
    }
    Release();
    return nullptr;
}
