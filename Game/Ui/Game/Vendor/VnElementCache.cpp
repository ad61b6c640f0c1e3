// The material cache (see VnElementCache.h).
#include "Game/Ui/Game/Vendor/VnElementCache.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <memory>
#include <vector>

namespace {

// Threads one sorted list per material kind through a shared vector, linking nodes by index so
// that the vector can grow without breaking links. VnElementCacheCreate must run first: it
// reserves node 0 and feeds the inventory through VnElementCacheAdd, and the other calls reach the
// table through Cache, which asserts that it exists. Add, Remove and Update ask the world for the
// item's kind each time, so an item must still be known, under the kind it was added with, when it
// is removed or updated.
struct Node {
    uint32_t item;
    uint32_t quantity;
    uint32_t next;
};

// The total is the sum of the quantities stored in the list's nodes, and first is 0 for an empty
// list.
struct Slot {
    uint32_t total;
    uint32_t first;
};

struct Table {
    Slot elementCache[VN_ELEMENT_KINDS] = {};
    std::vector<Node> nodes;
    // Indices of nodes that are in no list; the last one freed is reused first.
    std::vector<uint32_t> freeList;
};

constexpr size_t kNodeChunk = 21, kFreeChunk = 64;

// Null while no cache exists.
std::unique_ptr<Table> s_elementTable;

Table& Cache() {
    ASSERTMSG(s_elementTable, "s_elementTable");
    return *s_elementTable;
}

// The item's material kind, or VN_ELEMENT_KINDS when it is no cacheable
// material (unknown, not of type 11, or no kind).
uint32_t KindOf(uint32_t item) {
    const VnWorld& w = VnWorldGet();
    // The order matters: validate guards the dereference of data's result.
    if (!item || !w.validate(item) || w.data(item)->type != VN_ITEM_TYPE_MATERIAL)
        return VN_ELEMENT_KINDS;
    const uint32_t kind = w.damageElement(item);
    // A kind out of range is folded into VN_ELEMENT_KINDS, so callers need a single test before
    // they index elementCache.
    return kind < VN_ELEMENT_KINDS ? kind : VN_ELEMENT_KINDS;
}

// May move the node array, so callers keep indices and no references to nodes across this call.
uint32_t Allocate(Table& t) {
    if (!t.freeList.empty()) {
        const uint32_t index = t.freeList.back();
        t.freeList.pop_back();
        return index;
    }
    // Grows by 21 nodes at a time. Node 0 takes one place, so the first chunk holds 20 items and
    // the next one raises the capacity.
    if (t.nodes.size() == t.nodes.capacity())
        t.nodes.reserve(t.nodes.size() + kNodeChunk);
    t.nodes.push_back(Node{});
    return uint32_t(t.nodes.size() - 1);
}

// Links node n into kind k's list before the first node of greater quantity.
void Insert(Table& t, uint32_t kind, uint32_t n) {
    Slot& slot = t.elementCache[kind];
    const uint32_t q = t.nodes[n].quantity;
    uint32_t prev = 0, at = slot.first;
    // Passing equal quantities keeps insertion order: with 10 and 10 in the list, another 10 goes
    // last and a 7 goes first.
    while (at && t.nodes[at].quantity <= q) {
        prev = at;
        at = t.nodes[at].next;
    }
    t.nodes[n].next = at;
    // A prev of 0 means that the node becomes the head.
    if (prev)
        t.nodes[prev].next = n;
    else
        slot.first = n;
    slot.total += q;
}

// Unlinks the item's node from kind k; its index, 0 when it is not there.
uint32_t Unlink(Table& t, uint32_t kind, uint32_t item) {
    Slot& slot = t.elementCache[kind];
    uint32_t prev = 0, at = slot.first;
    while (at && t.nodes[at].item != item) {
        prev = at;
        at = t.nodes[at].next;
    }
    if (!at)
        return 0;
    if (prev)
        t.nodes[prev].next = t.nodes[at].next;
    else
        slot.first = t.nodes[at].next;
    // Takes off the quantity stored in the node, not the world's present one, so the total stays
    // the sum of the list.
    slot.total -= t.nodes[at].quantity;
    t.nodes[at].next = 0;
    return at;
}

bool Contains(const Table& t, uint32_t kind, uint32_t item) {
    for (uint32_t at = t.elementCache[kind].first; at; at = t.nodes[at].next)
        if (t.nodes[at].item == item)
            return true;
    return false;
}

}  // namespace

void VnElementCacheCreate() {
    ASSERTMSG(!s_elementTable, "!s_elementTable");
    s_elementTable = std::make_unique<Table>();
    s_elementTable->nodes.reserve(kNodeChunk);
    s_elementTable->freeList.reserve(kFreeChunk);
    // Must precede the first Add, or a real item would get index 0 and read as the end of a list.
    s_elementTable->nodes.push_back(Node{});  // node 0: none
    uint32_t ids[VN_INVENTORY_ITEMS_MAX];
    unsigned count = 0;
    VnWorldGet().inventoryItems(VN_INVENTORY_ITEMS_MAX, ids, &count);
    for (unsigned i = 0; i < count && i < VN_INVENTORY_ITEMS_MAX; ++i)
        VnElementCacheAdd(ids[i]);
}

void VnElementCacheDestroy() {
    s_elementTable.reset();
}

bool VnElementCacheExists() {
    return s_elementTable != nullptr;
}

uint32_t VnElementCacheGetTotal(uint32_t kind) {
    ASSERTMSG(kind < VN_ELEMENT_KINDS, "element < arrsize(m_elementCache)");
    return Cache().elementCache[kind].total;
}

uint32_t VnElementCacheAdd(uint32_t item) {
    Table& t = Cache();
    const uint32_t kind = KindOf(item);
    // Adding an item twice changes nothing, so its quantity is counted once.
    if (kind >= VN_ELEMENT_KINDS || Contains(t, kind, item))
        return 0;
    const uint32_t n = Allocate(t);
    // The quantity is a snapshot; a later change enters the cache through VnElementCacheUpdate.
    t.nodes[n] = Node{item, VnWorldGet().quantity(item), 0};
    Insert(t, kind, n);
    return 1;
}

uint32_t VnElementCacheRemove(uint32_t item) {
    Table& t = Cache();
    const uint32_t kind = KindOf(item);
    if (kind >= VN_ELEMENT_KINDS)
        return 0;
    const uint32_t n = Unlink(t, kind, item);
    if (!n)
        return 0;
    // Cleared before it goes on the free list, so a recycled node holds no old item or link.
    t.nodes[n] = Node{};
    if (t.freeList.size() == t.freeList.capacity())
        t.freeList.reserve(t.freeList.size() + kFreeChunk);
    t.freeList.push_back(n);
    return 1;
}

uint32_t VnElementCacheUpdate(uint32_t item) {
    Table& t = Cache();
    const uint32_t kind = KindOf(item);
    if (kind >= VN_ELEMENT_KINDS || !VnWorldGet().isFlagged(item))
        return 0;
    uint32_t at = t.elementCache[kind].first;
    while (at && t.nodes[at].item != item)
        at = t.nodes[at].next;
    const uint32_t quantity = VnWorldGet().quantity(item);
    if (!at || t.nodes[at].quantity == quantity)
        return 0;
    // Unlink needs the old quantity still in the node and Insert the new one, so the change sits
    // between them. When 250 becomes 3 in a total of 300, the total goes to 50 and then 53.
    Unlink(t, kind, item);
    t.nodes[at].quantity = quantity;
    Insert(t, kind, at);
    return 1;
}

// The cursor is a node index, so the lists must not change during an enumeration. It reaches the
// end value together with the last item, not one call later.
uint32_t VnElementCacheEnum(uint32_t kind, int32_t* cursor) {
    ASSERTMSG(cursor, "cursor");
    ASSERTMSG(kind < VN_ELEMENT_KINDS, "element < arrsize(m_elementCache)");
    const Table& t = Cache();
    if (*cursor == VN_ELEMENT_ENUM_END)
        return 0;
    const uint32_t at = *cursor == 0 ? t.elementCache[kind].first : uint32_t(*cursor);
    // An empty list or an index past the array ends the enumeration.
    if (!at || at >= t.nodes.size()) {
        *cursor = VN_ELEMENT_ENUM_END;
        return 0;
    }
    const Node& node = t.nodes[at];
    *cursor = node.next ? int32_t(node.next) : VN_ELEMENT_ENUM_END;
    return node.item;
}
