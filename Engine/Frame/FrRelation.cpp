// Frame relations: each frame's parent and its children in sibling and depth
// order, the tables that find a child by child code or name hash, the popup
// order with the rule that decides which popup is active, and the overlays.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

namespace {

// Parent and value go into one 64-bit number before it is stirred, so children of different
// parents that share a small code such as 1 are spread apart. The last shift folds the high half
// down, because the cast keeps only the low 32 bits.
uint32_t MixPair(const FrameRel* parent, uint32_t value) {
    uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(parent)) * 0x9E3779B97F4A7C15ull;
    x ^= uint64_t(value) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return uint32_t(x);
}

struct FrameCodeKey {
    const FrameRel* parent;
    uint32_t code;
    uint32_t GetHash() const { return MixPair(parent, code); }
};
struct FrameNameKey {
    const FrameRel* parent;
    uint32_t nameHash;
    uint32_t GetHash() const { return MixPair(parent, nameHash ^ 0x5bd1e995u); }
};

}  // namespace

bool operator==(const FrameRel& rel, const FrameCodeKey& key) {
    return rel.parent == key.parent && rel.childCode == key.code;
}
bool operator==(const FrameRel& rel, const FrameNameKey& key) {
    return rel.parent == key.parent && rel.nameHash == key.nameHash;
}

namespace {

// The relation holds no link back to its node, so FindNode has to search for it. Deleting a node
// also takes it off its list.
struct FrameListNode {
    FrameRel* rel;
    TLink<FrameListNode> link;
};

struct FrameRelTables {
    HASH_DECLARE(FrameRel, FrameCodeKey, codeLink) codes;
    HASH_DECLARE(FrameRel, FrameNameKey, nameLink) names;
    TList<FrameListNode> popups{LINK_OFFSET(FrameListNode, link)};  // bottom to top
    TList<FrameListNode> overlays{LINK_OFFSET(FrameListNode, link)};
    // Frames leave the table by unlinking codeLink, which does not pass through the table, so the
    // code that unlinks one has to lower this count too.
    size_t codeCount = 0;  // frames filed in `codes`
};

// The code table's own growth stops at 1024 slots, but it holds every frame
// of the client, and the game view alone keeps a frame per agent (tens of
// thousands in a crowded map). So its slots also double whenever they hold
// more than two frames each on average, keeping a lookup by code one short
// chain however many frames there are.
constexpr unsigned kCodeSlotMax = 1u << 20;

void GrowCodeTable(FrameRelTables& tables) {
    const unsigned slots = tables.codes.SlotCount();
    // Run after each add, one doubling is enough: at 1024 slots the 2049th frame brings 2048
    // slots, which serve up to 4096 frames. The table is not shrunk when frames go.
    if (tables.codeCount > 2 * size_t(slots) && slots < kCodeSlotMax)
        tables.codes.HashSetSlotCount(slots * 2);
}

FrameRelTables& Tables() {
    static FrameRelTables* tables = new FrameRelTables;
    return *tables;
}

FrameListNode* FindNode(TList<FrameListNode>& list, const FrameRel* rel) {
    for (FrameListNode* node : list) {
        if (node->rel == rel)
            return node;
    }
    return nullptr;
}

// A child goes last among the children of its layer, before the first child
// of a higher layer. The place is looked for from the tail: a new child
// mostly belongs at or near it, and a parent with thousands of children of
// one layer (a long list's items) would otherwise walk them all per child.
void InsertByDepth(FrameRel* rel) {
    // The parent and the final layer must be set before this runs. The relation may be in the list
    // already, as when FrameSetLayer calls; linking it again then moves it.
    TList<FrameRel>& depth = rel->parent->depthList;
    FrameRel* higher = nullptr;  // the first child of a higher layer so far
    for (FrameRel* at = depth.Tail(); at; at = depth.Prev(at)) {
        if (!at->parent || at == rel)
            continue;  // iteration markers and the child itself hold no place
        // Equal layers stop the walk too, which puts the child after those already in its layer:
        // with layers 0, 0, 2 a new child of layer 0 passes the 2, stops at the second 0 and goes
        // before the 2.
        if (at->layer <= rel->layer)
            break;
        higher = at;
    }
    if (higher)
        depth.ListLink(rel, LIST_LINK_BEFORE, higher);
    else
        depth.LinkTail(rel);
}

FrameRel* SkipMarkersForward(const TList<FrameRel>& list, FrameRel* at) {
    while (at && !at->parent)
        at = list.Next(at);
    return at;
}
FrameRel* SkipMarkersBackward(const TList<FrameRel>& list, FrameRel* at) {
    while (at && !at->parent)
        at = list.Prev(at);
    return at;
}

// The flag travels as the pointer's value itself, so a handler casts it back to a number and must
// not read through it.
void SendActivate(FrameRel* rel, uintptr_t active) {
    FrameMsgSend(rel->frame, FRAME_MSG_ACTIVATE, reinterpret_cast<void*>(active), nullptr);
}

// The second test makes sure that the parent is the root. The same child code deeper in the tree
// is an ordinary popup.
bool IsTooltip(const FrameRel* rel) {
    return rel->parent && !rel->parent->parent && rel->childCode == FRAME_CODE_TOOLTIP;
}
bool IsDragFrame(const FrameRel* rel) {
    return rel->parent && !rel->parent->parent && rel->childCode == FRAME_CODE_DRAG;
}

// Steps after the old top popup was told it is no longer active.
void ActivateNode(FrameListNode* node) {
    TList<FrameListNode>& popups = Tables().popups;
    if (IsTooltip(node->rel)) {
        // Taken before the relinking, since afterwards the node is the tail and the comparison
        // would say that nothing moved.
        const bool move = popups.Tail() != node;
        if (move)
            popups.LinkTail(node);
        SendActivate(node->rel, 1);
        if (move)
            FrameRelMarkCacheStale();
        return;
    }
    if (IsDragFrame(node->rel)) {
        // The popup that was on top stays above the drag frame.
        FrameListNode* below = popups.Tail() ? popups.Prev(popups.Tail()) : nullptr;
        // A drag frame that was just registered is the tail, so the node before it is the earlier
        // top: a, b, drag becomes a, drag, b. If it is the sole popup, there is nothing to move.
        const bool move = below && below != node;
        if (move)
            popups.LinkTail(below);
        SendActivate(node->rel, 1);
        if (move)
            FrameRelMarkCacheStale();
        return;
    }
    ASSERTMSG(popups.Tail(), "testNode");
    FrameListNode* above = nullptr;
    // Finds the topmost ordinary popup other than the node. Tooltips and drag frames are passed
    // over, so those above that popup stay above the node as well: for a, b, tip, activating a
    // finds b and gives b, a, tip.
    for (FrameListNode* at = popups.Tail(); at; at = popups.Prev(at)) {
        if (at != node && !IsTooltip(at->rel) && !IsDragFrame(at->rel)) {
            above = at;
            break;
        }
    }
    if (above) {
        popups.ListLink(node, LIST_LINK_AFTER, above);
        SendActivate(node->rel, 1);
        FrameRelMarkCacheStale();
    } else {
        SendActivate(node->rel, 1);
    }
}

void Activate(FrameListNode* node) {
    TList<FrameListNode>& popups = Tables().popups;
    // The tail is told before the order changes. It can be the node itself: a popup being
    // registered is already linked last, so it gets 0 and then 1, and the popup under it hears
    // nothing. With a null node this is all that happens.
    if (FrameListNode* top = popups.Tail())
        SendActivate(top->rel, 0);
    if (node)
        ActivateNode(node);
}

}  // namespace

void (*g_frameCacheStaleHook)() = nullptr;

void FrameRelMarkCacheStale() {
    if (g_frameCacheStaleHook)
        g_frameCacheStaleHook();
}

FrameRel::FrameRel() {
    // Each child sits in both lists at once through two links of its own, so the lists must know
    // which link is theirs before anything is linked.
    childList.SetLinkOffset(LINK_OFFSET(FrameRel, childLink));
    depthList.SetLinkOffset(LINK_OFFSET(FrameRel, depthLink));
}

// Files a relation in the tables by its parent and child code and, when
// asked, by its parent and name (the first frame of a name keeps it).
static void FileByCodeAndName(FrameRelTables& tables, FrameRel* rel, bool byName) {
    const FrameCodeKey code = {rel->parent, rel->childCode};
    tables.codes.HashAdd(rel, code.GetHash());
    ++tables.codeCount;
    GrowCodeTable(tables);
    const FrameNameKey nameKey = {rel->parent, rel->nameHash};
    // A later frame with a taken name is left out of the name table, so once the first one goes,
    // the name finds nothing.
    if (byName && !tables.names.Find(nameKey))
        tables.names.HashAdd(rel, nameKey.GetHash());
}

void FrameRelInit(Frame* frame, Frame* parent, uint32_t childCode, const char16_t name[]) {
    FrameRelTables& tables = Tables();
    FrameRel* rel = &frame->rel;
    // Only the first frame may lack a parent, and it then heads the code table's list, where
    // FrameRelRoot looks for it.
    ASSERTMSG(parent || !tables.codes.Head(), "m_keyCode.m_parent || !s_codeTable.Head()");
    rel->frame = frame;
    rel->parent = parent ? &parent->rel : nullptr;
    rel->childCode = childCode;
    rel->nameHash = name ? StrHashI(name) : 0;
    if (rel->parent) {
        rel->parent->childList.LinkTail(rel);
        InsertByDepth(rel);
    }
    FileByCodeAndName(tables, rel, name != nullptr);
}

void FrameRelMove(Frame* frame, Frame* parent, uint32_t childCode) {
    FrameRelTables& tables = Tables();
    FrameRel* rel = &frame->rel;
    ASSERT(rel->parent && parent);
    // The table places were worked out from the old parent and code, so the relation leaves them
    // before these change and is filed anew below. Its own children need no update: they point to
    // this same relation, and their keys hold that pointer.
    rel->childLink.Unlink();
    rel->depthLink.Unlink();
    rel->codeLink.Unlink();
    --tables.codeCount;
    // Asked before the unlink, which would make the answer false. It tells whether the name was
    // filed, not whether there is one, so a frame that lost its name to an earlier sibling stays
    // unfiled.
    const bool named = rel->nameLink.IsLinked();
    rel->nameLink.Unlink();
    rel->parent = &parent->rel;
    rel->childCode = childCode;
    frame->childCode = childCode;
    rel->parent->childList.LinkTail(rel);
    InsertByDepth(rel);
    FileByCodeAndName(tables, rel, named);
    FrameRelMarkCacheStale();
}

void FrameRelRegisterPopup(Frame* frame) {
    // FrameRelUnlinkPopup reads these flags again to choose the list to search, so a frame must
    // not change between popup and overlay while it is registered.
    const uint32_t styles = frame->styles;
    ASSERTMSG(!((styles & FRAME_STYLE_POPUP) && (styles & FRAME_STYLE_OVERLAY)),
              "A frame cannot be both a popup and an overlay.");
    if (styles & FRAME_STYLE_POPUP) {
        FrameListNode* node = new FrameListNode{&frame->rel, {}};
        Tables().popups.LinkTail(node);
        Activate(node);
    } else if (styles & FRAME_STYLE_OVERLAY) {
        Tables().overlays.LinkTail(new FrameListNode{&frame->rel, {}});
    }
}

void FrameRelUnlinkPopup(Frame* frame) {
    FrameRelTables& tables = Tables();
    if (frame->styles & FRAME_STYLE_POPUP) {
        FrameListNode* node = FindNode(tables.popups, &frame->rel);
        ASSERTMSG(node, "thisNode");
        // Only the loss of the top popup sends messages. For b, a, tip with the tip leaving, the
        // tip gets 0, a is linked again after b and gets 1, and the delete leaves b, a.
        if (node == tables.popups.Tail()) {
            SendActivate(node->rel, 0);
            // The departing node still counts as an ordinary popup, so the one
            // activated lands just above it and ends on top once it is gone.
            if (FrameListNode* below = tables.popups.Prev(node))
                ActivateNode(below);
        }
        delete node;
    } else if (frame->styles & FRAME_STYLE_OVERLAY) {
        FrameListNode* node = FindNode(tables.overlays, &frame->rel);
        ASSERTMSG(node, "thisNode");
        delete node;
    }
}

void FrameRelDestroy(Frame* frame) {
    FrameRel* rel = &frame->rel;
    ASSERTMSG(!rel->parent || rel->childLink.IsLinked(),
              "!m_keyCode.m_parent || m_keyCode.m_parent->m_childList.IsLinked(this)");
    ASSERTMSG(!rel->parent || rel->depthLink.IsLinked(),
              "!m_keyCode.m_parent || m_keyCode.m_parent->m_depthList.IsLinked(this)");
    // FrameRelUnlinkPopup has to run first: a node left in a list would still point to this
    // relation.
    ASSERTMSG(!FindNode(Tables().popups, rel), "!s_popupTable.Find(this)");
    ASSERTMSG(!FindNode(Tables().overlays, rel), "!s_overlayTable.Find(this)");
    rel->childLink.Unlink();
    rel->depthLink.Unlink();
    if (rel->codeLink.IsLinked())
        --Tables().codeCount;
    rel->codeLink.Unlink();
    rel->nameLink.Unlink();
}

Frame* FrameRelRoot() {
    FrameRel* head = Tables().codes.Head();
    ASSERTMSG(head, "s_codeTable.Head()");
    return head->frame;
}

Frame* FrameRelParent(const Frame* frame) {
    return frame->rel.parent ? frame->rel.parent->frame : nullptr;
}

// The relation given is the parent, and the marker is the place to step on from: a child, or an
// iteration marker linked in the list asked about. The first and last queries ignore it.
FrameRel* FrameRelQueryNode(const FrameRel* rel, uint32_t relation, const FrameRel* marker) {
    const TList<FrameRel>& children = rel->childList;
    const TList<FrameRel>& depth = rel->depthList;
    switch (relation) {
    case FRAME_REL_FIRST_BY_DEPTH:
        return SkipMarkersForward(depth, depth.Head());
    case FRAME_REL_FIRST_CHILD:
        return SkipMarkersForward(children, children.Head());
    case FRAME_REL_NEXT_BY_DEPTH:
        ASSERTMSG(marker, "node");
        return SkipMarkersForward(depth, depth.Next(marker));
    case FRAME_REL_LAST_CHILD:
        return SkipMarkersBackward(children, children.Tail());
    case FRAME_REL_PREV_BY_DEPTH:
        ASSERTMSG(marker, "node");
        return SkipMarkersBackward(depth, depth.Prev(marker));
    case FRAME_REL_NEXT_CHILD:
        ASSERTMSG(marker, "node");
        return SkipMarkersForward(children, children.Next(marker));
    case FRAME_REL_PREV_CHILD:
        ASSERTMSG(marker, "node");
        return SkipMarkersBackward(children, children.Prev(marker));
    case FRAME_REL_LAST_BY_DEPTH:
        return SkipMarkersBackward(depth, depth.Tail());
    default:
        FATAL("No valid case for switch variable 'relation'");
    }
}

Frame* FrameRelQuery(const Frame* frame, uint32_t relation, const FrameRel* marker) {
    FrameRel* found = FrameRelQueryNode(&frame->rel, relation, marker);
    return found ? found->frame : nullptr;
}

Frame* FrameRelMoveMarker(const Frame* frame, uint32_t relation, FrameRel* marker) {
    ASSERT(marker);
    FrameRel* rel = const_cast<FrameRel*>(&frame->rel);
    FrameRel* found = FrameRelQueryNode(rel, relation, marker);
    // At the end the marker stays where it is, and the caller has to unlink it.
    if (!found)
        return nullptr;
    switch (relation) {
    case FRAME_REL_FIRST_BY_DEPTH:
    case FRAME_REL_NEXT_BY_DEPTH:
        // Going forward the marker is put behind the frame found, going backward in front of it,
        // so the next call goes on past that frame even if it is destroyed meanwhile.
        rel->depthList.ListLink(marker, LIST_LINK_AFTER, found);
        break;
    case FRAME_REL_FIRST_CHILD:
    case FRAME_REL_NEXT_CHILD:
        rel->childList.ListLink(marker, LIST_LINK_AFTER, found);
        break;
    case FRAME_REL_LAST_CHILD:
    case FRAME_REL_PREV_CHILD:
        rel->childList.ListLink(marker, LIST_LINK_BEFORE, found);
        break;
    default:
        rel->depthList.ListLink(marker, LIST_LINK_BEFORE, found);
        break;
    }
    return found->frame;
}

Frame* FrameRelFindChild(const Frame* parent, uint32_t childCode) {
    FrameRel* found = Tables().codes.Find(FrameCodeKey{&parent->rel, childCode});
    return found ? found->frame : nullptr;
}

Frame* FrameRelFindChildByName(const Frame* parent, uint32_t nameHash) {
    FrameRel* found = Tables().names.Find(FrameNameKey{&parent->rel, nameHash});
    return found ? found->frame : nullptr;
}

bool FrameRelIsPopupActive(const Frame* frame) {
    FrameListNode* top = Tables().popups.Tail();
    // Being active means being the tail, so while a tooltip is on top, the popup under it does not
    // count as active.
    return top && top->rel == &frame->rel;
}

Frame* FrameGetDragFrame() {
    // The head is read directly because FrameRelRoot asserts when no frame exists; here that case
    // gives null.
    FrameRel* head = Tables().codes.Head();
    return head ? FrameRelFindChild(head->frame, FRAME_CODE_DRAG) : nullptr;
}

// Public interface ------------------------------------------------------------

FrameId FrameGetChild(FrameId parent, uint32_t childCode) {
    Frame* p = parent ? FrameLookup(parent) : FrameRelRoot();
    Frame* child = FrameRelFindChild(p, childCode);
    return child ? child->id : 0;
}

uint32_t FrameGetChildCode(FrameId frameId) {
    ASSERT(frameId);
    return FrameLookup(frameId)->childCode;
}

FrameId FrameGetParent(FrameId frameId) {
    ASSERT(frameId);
    Frame* parent = FrameRelParent(FrameLookup(frameId));
    return parent ? parent->id : 0;
}

FrameId FrameGetRelative(FrameId frameId, uint32_t relation, FrameId reference) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    const FrameRel* marker = reference ? &FrameLookup(reference)->rel : nullptr;
    Frame* found = FrameRelQuery(frame, relation, marker);
    return found ? found->id : 0;
}

bool FrameIsDescendant(FrameId ancestor, FrameId frameId) {
    ASSERT(ancestor);
    if (!frameId)
        return false;
    const FrameRel* target = &FrameLookup(ancestor)->rel;
    // The walk starts at the frame itself, so a frame counts as its own descendant.
    for (const FrameRel* at = &FrameLookup(frameId)->rel; at; at = at->parent) {
        if (at == target)
            return true;
    }
    return false;
}

void FrameSetSibling(FrameId frameId, uint32_t mode, FrameId sibling) {
    ASSERT(frameId);
    FrameRel* rel = &FrameLookup(frameId)->rel;
    FrameRel* parent = rel->parent;
    ASSERT(parent);
    FrameRel* sib = sibling ? &FrameLookup(sibling)->rel : nullptr;
    ASSERTMSG(!sib || sib->parent == parent, "!sibling || sibling->relation.GetParent() == parent");
    if (sib == rel)
        return;
    // With sibling 0, "after" means the first place and "before" the last. Any other mode changes
    // nothing, and the depth order is not touched in either case.
    if (mode == FRAME_SIBLING_AFTER) {
        if (sib)
            parent->childList.ListLink(rel, LIST_LINK_AFTER, sib);
        else
            parent->childList.LinkHead(rel);
    } else if (mode == FRAME_SIBLING_BEFORE) {
        if (sib)
            parent->childList.ListLink(rel, LIST_LINK_BEFORE, sib);
        else
            parent->childList.LinkTail(rel);
    }
}

void FrameSetLayer(FrameId frameId, int32_t layer) {
    ASSERT(frameId);
    FrameRel* rel = &FrameLookup(frameId)->rel;
    // Setting the same layer again keeps the frame's place; only a real change sends it to the end
    // of its new layer.
    if (rel->layer == layer)
        return;
    rel->layer = layer;
    if (rel->parent)
        InsertByDepth(rel);
    FrameRelMarkCacheStale();
}

int32_t FrameGetLayer(FrameId frameId) {
    ASSERT(frameId);
    return FrameLookup(frameId)->rel.layer;
}

void FrameActivatePopup(FrameId frameId) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    // The nearest popup counts, starting with the frame itself. With none up to the root, the top
    // popup is just told 0.
    for (Frame* at = frame; at; at = FrameRelParent(at)) {
        if (at->styles & FRAME_STYLE_POPUP) {
            FrameListNode* node = FindNode(Tables().popups, &at->rel);
            ASSERT(node);
            Activate(node);
            return;
        }
    }
    Activate(nullptr);
}

namespace {

unsigned CopyList(TList<FrameListNode>& list, FrameId out[], unsigned capacity) {
    unsigned count = 0;
    for (FrameListNode* node : list) {
        // The count goes on past the capacity, so the caller learns the full number: three popups
        // and a capacity of 2 write the two lowest and return 3.
        if (count < capacity)
            out[count] = node->rel->frame->id;
        ++count;
    }
    return count;
}

}  // namespace

unsigned FrameGetPopups(FrameId out[], unsigned capacity) {
    return CopyList(Tables().popups, out, capacity);
}

unsigned FrameGetOverlays(FrameId out[], unsigned capacity) {
    return CopyList(Tables().overlays, out, capacity);
}
