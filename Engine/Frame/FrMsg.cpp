// The frame message machinery: the frame id table with deferred release, the
// class chain of each frame and the registry of procedures, and the four
// deliveries (send, call base, notify, broadcast) with the subscriptions of
// broadcasts.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

// An id table entry of a destroyed frame whose id waits for release.
Frame* const kDeadFrame = reinterpret_cast<Frame*>(~uintptr_t(0));

// A slot of refArray goes from null to a live frame, then to kDeadFrame, then back to null when
// its id moves from deadIds to freeIds. liveFrames counts issued ids less destroyed frames, so ids
// waiting for release are not in it.
struct FrameIds {
    TArray<Frame*> refArray;   // indexed by id; slot 0 always null
    TArray<FrameId> freeIds;   // the most recently released on top
    TArray<FrameId> deadIds;   // destroyed since the last release
    unsigned liveFrames = 0;
    TArray<FrameProc> registry;  // sorted by address
};

// Never destroyed: a frame outliving static destruction must still find it.
FrameIds& Ids() {
    // The null put in slot 0 makes id 0 invalid for good, which lets headers use 0 for messages
    // that belong to no frame. The first frame therefore gets id 1.
    static FrameIds* ids = [] {
        FrameIds* made = new FrameIds;
        made->refArray.Add(nullptr);
        return made;
    }();
    return *ids;
}

// Broadcast subscriptions of one message id. Entries stay for the run.
struct FrameBcKey {
    uint32_t msgId;
    // The multiplier is odd, so the product modulo 2^32 differs for any two different ids.
    uint32_t GetHash() const { return msgId * 0x9E3779B1u; }
};
// The list is intrusive: a FrameSub sits in its entry's list through entryLink and in its frame's
// list through frameLink, so both must be unlinked before it is deleted.
struct FrameBcEntry : FrameBcKey {
    TList<FrameSub> subs{LINK_OFFSET(FrameSub, entryLink)};
    THashLink<FrameBcEntry> link;
    bool operator==(const FrameBcKey& key) const { return msgId == key.msgId; }
};
using FrameBcTable = HASH_DECLARE(FrameBcEntry, FrameBcKey, link);

FrameBcTable& Broadcasts() {
    static FrameBcTable* table = new FrameBcTable;
    return *table;
}

// Compares addresses as integers, because the language does not promise a usable order for
// function pointers under the less-than operator.
bool ProcLess(FrameProc a, FrameProc b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}

// Records a procedure once and sends it the register message on first sight. The message goes out
// after the insertion, so a procedure that causes another RegistryAdd of itself is found and not
// told twice.
void RegistryAdd(FrameProc proc) {
    TArray<FrameProc>& registry = Ids().registry;
    FrameProc* at = std::lower_bound(registry.begin(), registry.end(), proc, ProcLess);
    if (at != registry.end() && *at == proc)
        return;
    // Kept as an index because Add may move the storage and leave the iterator dangling. Adding 20
    // to [10, 30] gives index 1, then [10, 30, 20], and the rotation of the last two yields [10,
    // 20, 30].
    const unsigned index = unsigned(at - registry.begin());
    registry.Add(proc);
    std::rotate(registry.begin() + index, registry.end() - 1, registry.end());
    const FrameMsgHdr hdr = {0, FRAME_MSG_CLASS_REGISTER, nullptr, 0, 0, 0};
    proc(hdr, nullptr, nullptr);
}

// The newest record with a procedure and the dispatchable bit, or -1.
int FindReceiver(const Frame* frame) {
    for (unsigned i = frame->classes.Count(); i-- > 0;) {
        const FrameClass& c = frame->classes[i];
        if (c.proc && (c.flags & CLASS_FLAG_DISPATCHABLE))
            return int(i);
    }
    return -1;
}

// Calls one class only, the newest that can receive; older ones hear the message only if that
// class passes it on with FrameCallBase. The header carries the record's index for that purpose.
// The frame is not touched after the call, since the procedure may have destroyed it.
int32_t Deliver(Frame* frame, uint32_t msgId, void* data, void* out) {
    const int index = FindReceiver(frame);
    if (index < 0)
        return 0;
    FrameClass& c = frame->classes[unsigned(index)];
    const FrameMsgHdr hdr = {frame->id, msgId, &c.param, frame->styles, c.flags, uint32_t(index)};
    return c.proc(hdr, data, out);
}

}  // namespace

// Ids -----------------------------------------------------------------------

bool FrameIsValid(FrameId frameId) {
    const TArray<Frame*>& refs = Ids().refArray;
    return frameId < refs.Count() && refs[frameId] && refs[frameId] != kDeadFrame;
}

// Unlike FrameIsValid, this treats a bad id as a caller's error: 0, an id past the table, a
// released id and a destroyed frame's id all fail the assertion. Code that runs after a handler
// should ask FrameIsValid first.
Frame* FrameLookup(FrameId frameId) {
    FrameCheckThread();
    const TArray<Frame*>& refs = Ids().refArray;
    const bool valid = frameId < refs.Count() && refs[frameId] && refs[frameId] != kDeadFrame;
    ASSERTMSG(valid, "Validate(id)");
    return refs[frameId];
}

FrameId FrameGetId(const Frame* frame) {
    ASSERT(frame);
    return frame->id;
}

// Reuses the most recently released id before growing the table. If ids 2 and 3 were destroyed in
// that order and released, the next frame gets 3 and the one after it 2.
void FrameMsgIssueId(Frame* frame) {
    FrameIds& ids = Ids();
    if (ids.freeIds.Count()) {
        frame->id = ids.freeIds.Last();
        ids.freeIds.SetCount(ids.freeIds.Count() - 1);
        ids.refArray[frame->id] = frame;
    } else {
        frame->id = ids.refArray.Count();
        ids.refArray.Add(frame);
    }
    ++ids.liveFrames;
}

// Until this runs, the id of a destroyed frame stays invalid and cannot be handed to a new frame,
// so a caller still holding it sees a dead frame and not a stranger.
void FrameReleaseDeadIds() {
    FrameIds& ids = Ids();
    if (!ids.liveFrames) {
        // Nothing lives: the next start of the frame system begins afresh,
        // with the root at id 1.
        ids.refArray.SetCount(1);
        // Ids left in either list would point past the table just cut to one slot.
        ids.freeIds.SetCount(0);
        ids.deadIds.SetCount(0);
        return;
    }
    for (FrameId id : ids.deadIds) {
        // The slot must still hold the dead mark. A null here would mean the id was released
        // already and would enter freeIds twice, giving two frames the same id.
        ASSERTMSG(ids.refArray[id], "m_refArray[index]");
        ids.refArray[id] = nullptr;
        ids.freeIds.Add(id);
    }
    ids.deadIds.SetCount(0);
}

// Class chain -----------------------------------------------------------------

void FrameMsgBuildChain(Frame* frame, FrameProc proc, uintptr_t createParam, FrameId parentId) {
    TArray<uintptr_t> params;
    uint32_t flags = 0;
    while (proc) {
        RegistryAdd(proc);
        frame->classes.Add(FrameClass{proc, 0, flags});
        params.Add(createParam);

        FrameProc baseProc = nullptr;
        uint32_t baseFlags = 0;
        uintptr_t baseParam = createParam;
        // The record points at the frame's own styles, so a change made by a procedure here is
        // seen by the later classes' creates and by the state derived below. A procedure that
        // leaves baseProc null ends the chain, and one that leaves baseParam alone hands its own
        // create parameter to its base.
        FrameClassCreateRec rec = {parentId, &frame->styles, createParam, &baseProc, &baseFlags, &baseParam};
        const FrameMsgHdr hdr = {0, FRAME_MSG_CLASS_CREATE, nullptr, 0, 0, 0};
        proc(hdr, &rec, nullptr);
        // Only the create pass may set this bit. A class arriving with it would receive messages
        // before its create.
        ASSERT(!(baseFlags & CLASS_FLAG_DISPATCHABLE));
        ASSERT(baseProc != proc);
        proc = baseProc;
        createParam = baseParam;
        flags = baseFlags;
    }
    // Records were gathered newest first; reversing puts the oldest at index 0, where
    // FrameCallBase expects bases to have lower indices. params is reversed too, so that params[i]
    // still belongs to classes[i].
    std::reverse(frame->classes.begin(), frame->classes.end());
    std::reverse(params.begin(), params.end());

    FramePartsChainBuilt(frame);
    FrameRectConstruct(frame);
    FrameRelRegisterPopup(frame);
    // No class is dispatchable yet, so a message delivered to this frame during these steps finds
    // no receiver.
    uint32_t set = 0;
    if (frame->styles & FRAME_STYLE_HIDDEN)
        set |= FRAME_STATE_HIDDEN;
    if (frame->styles & FRAME_STYLE_DISABLED)
        set |= FRAME_STATE_DISABLED;
    FrameStateChange(frame, set, 0, 0);

    // Oldest first, so each class is created after its bases; a message sent
    // while a class handles its create reaches at most the classes created so
    // far. A class that subclasses the frame from its create has created the
    // new class already (FrameSetClass sends its create): the loop covers the
    // classes the frame was made with and no more.
    const unsigned made = frame->classes.Count();
    // The second condition covers a create handler that shortens the chain.
    for (unsigned i = 0; i < made && i < frame->classes.Count(); ++i) {
        FrameClass& c = frame->classes[i];
        // The create header shows the flags without the dispatchable bit, although the record
        // already has it and the class can receive messages during its own create.
        const uint32_t flagsBefore = c.flags;
        c.flags |= CLASS_FLAG_DISPATCHABLE;
        uintptr_t cell = params[i];
        const FrameMsgHdr hdr = {frame->id, FRAME_MSG_CREATE, &c.param, frame->styles, flagsBefore, i};
        c.proc(hdr, &cell, nullptr);
    }
}

// Sends destroy from the newest class to the oldest, dispatchable or not, so each class goes while
// its bases still work. The bit is cleared after each call: later messages reach only older
// classes.
void FrameMsgTeardown(Frame* frame) {
    for (unsigned i = frame->classes.Count(); i-- > 0;) {
        // A destroy handler may have removed records, so indices beyond the present end are passed
        // over.
        if (i >= frame->classes.Count())
            continue;
        FrameClass& c = frame->classes[i];
        if (!c.proc)
            continue;
        const FrameMsgHdr hdr = {frame->id, FRAME_MSG_DESTROY, &c.param, frame->styles, c.flags, i};
        c.proc(hdr, nullptr, nullptr);
        frame->classes[i].flags &= ~CLASS_FLAG_DISPATCHABLE;
    }
}

// Marks the id dead before anything else, so FrameIsValid is already false when the unregister
// messages go out.
void FrameMsgDestroyPart(Frame* frame) {
    FrameIds& ids = Ids();
    if (frame->id) {
        ids.refArray[frame->id] = kDeadFrame;
        ids.deadIds.Add(frame->id);
    }
    // Unlinking works whichever list holds the entryLink, the entry's own or the private one of a
    // broadcast in progress.
    while (FrameSub* sub = frame->subs.Head()) {
        sub->entryLink.Unlink();
        sub->frameLink.Unlink();
        delete sub;
    }
    ASSERT(ids.liveFrames);
    if (!--ids.liveFrames) {
        // Later frames register their procedures again.
        TArray<FrameProc> registry = std::move(ids.registry);
        // The registry was moved to a local array, so the procedures are called, from the highest
        // address down, while the shared one no longer lists them.
        for (unsigned i = registry.Count(); i-- > 0;) {
            const FrameMsgHdr hdr = {0, FRAME_MSG_CLASS_UNREGISTER, nullptr, 0, 0, 0};
            registry[i](hdr, nullptr, nullptr);
        }
    }
    frame->classes.Clear();
}

// Deliveries ------------------------------------------------------------------

int32_t FrameMsgSend(Frame* frame, uint32_t msgId, void* data, void* out) {
    ASSERT(msgId != FRAME_MSG_CREATE);
    ASSERT(msgId != FRAME_MSG_DESTROY);
    return Deliver(frame, msgId, data, out);
}

int32_t FrameSend(FrameId frameId, uint32_t msgId, void* data, void* out) {
    ASSERT(frameId);
    ASSERT(msgId >= FRAME_MSG_EX);
    return FrameMsgSend(FrameLookup(frameId), msgId, data, out);
}

int32_t FrameSendSys(FrameId frameId, uint32_t msgId, void* data, void* out) {
    ASSERT(frameId);
    return FrameMsgSend(FrameLookup(frameId), msgId, data, out);
}

// The rectangle is copied into a record on the stack, so a paint handler must not keep the pointer
// to it after returning.
int32_t FramePaint(FrameId frameId, uint32_t kind, uint32_t flags, const float rect[4], uint32_t layer,
                   void* extra) {
    ASSERT(frameId);
    ASSERT(rect);
    FramePaintRec rec = {kind, flags, {rect[0], rect[1], rect[2], rect[3]}, layer, extra};
    return FrameMsgSend(FrameLookup(frameId), FRAME_MSG_PAINT, &rec, nullptr);
}

// Continues a message at the next older class, starting below the index in the caller's header.
// From index 2 with an empty slot 1 it calls slot 0. It makes one step only, and gives 0 when no
// older procedure is left. Register and class create messages carry frame id 0 and end at once.
int32_t FrameCallBase(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.frameId || !FrameIsValid(hdr.frameId) || hdr.msgId == FRAME_MSG_CREATE ||
        hdr.msgId == FRAME_MSG_DESTROY)
        return 0;
    Frame* frame = FrameLookup(hdr.frameId);
    ASSERTMSG(hdr.reserved < frame->classes.Count(), "hdr.reserved < frame->msg.m_classes.Count()");
    for (unsigned i = hdr.reserved; i-- > 0;) {
        FrameClass& c = frame->classes[i];
        if (!c.proc)
            continue;
        const FrameMsgHdr base = {hdr.frameId, hdr.msgId, &c.param, hdr.styles, c.flags, i};
        return c.proc(base, data, out);
    }
    return 0;
}

// Offers the notification to the frame's own class first, then to the parent. A result of 0 can
// mean no parent, a notification marked handled, a frame that died, or the parent's own answer.
int32_t FrameMsgNotify(Frame* frame, uint32_t notifyId, uintptr_t param, void* out) {
    Frame* parent = FrameRelParent(frame);
    if (!parent)
        return 0;
    // Both ids are taken before the first delivery, because its handler may destroy either frame
    // and the pointers could not be asked afterwards.
    const FrameId frameId = frame->id;
    const FrameId parentId = parent->id;
    FrameNotifyRec rec = {frameId, frame->childCode, notifyId, param, out, 0};
    Deliver(frame, FRAME_MSG_NOTIFY_PRE, &rec, &rec.handled);
    if (!FrameIsValid(frameId) || rec.handled || !FrameIsValid(parentId))
        return 0;
    return Deliver(parent, FRAME_MSG_NOTIFY, &rec, nullptr);
}

int32_t FrameNotify(FrameId childId, uint32_t notifyId, uintptr_t param, void* out) {
    ASSERT(childId);
    ASSERT(notifyId >= FRAME_NOTIFY_EX);
    return FrameMsgNotify(FrameLookup(childId), notifyId, param, out);
}

int32_t FrameNotifySys(FrameId childId, uint32_t notifyId, uintptr_t param, void* out) {
    ASSERT(childId);
    return FrameMsgNotify(FrameLookup(childId), notifyId, param, out);
}

// Broadcasts ------------------------------------------------------------------

void FrameRegisterMsg(FrameId frameId, uint32_t msgId) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    for (FrameSub* sub : frame->subs) {
        if (sub->msgId == msgId)
            return;
    }
    FrameBcTable& table = Broadcasts();
    const FrameBcKey key = {msgId};
    FrameBcEntry* entry = table.Find(key);
    if (!entry) {
        entry = new FrameBcEntry;
        entry->msgId = msgId;
        table.HashAdd(entry, key.GetHash());
    }
    FrameSub* sub = new FrameSub{frame, msgId, {}, {}};
    // Linking at the tail makes broadcasts serve frames in the order they subscribed.
    entry->subs.LinkTail(sub);
    frame->subs.LinkTail(sub);
}

void FrameUnregisterMsg(FrameId frameId, uint32_t msgId) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    for (FrameSub* sub : frame->subs) {
        if (sub->msgId == msgId) {
            sub->entryLink.Unlink();
            sub->frameLink.Unlink();
            delete sub;
            // The loop must end here, as the node it stands on has been deleted.
            return;
        }
    }
}

// Return values are dropped and all subscribers share the same data and out. With subscribers c,
// a, b, where c adds d and removes b, the private list shrinks to a while the entry holds c, d; a
// is then served and d waits.
void FrameMsgBroadcast(uint32_t msgId, void* data, void* out) {
    ASSERT(msgId != FRAME_MSG_CREATE);
    ASSERT(msgId != FRAME_MSG_DESTROY);
    FrameCheckThread();
    FrameBcEntry* entry = Broadcasts().Find(FrameBcKey{msgId});
    if (!entry)
        return;
    // Detach the list, then put each subscription back before serving it: a
    // subscription added meanwhile waits for the next broadcast, and one
    // removed meanwhile (its frame destroyed) has left the private list.
    TList<FrameSub> pending(LINK_OFFSET(FrameSub, entryLink));
    pending.ListSplice(&entry->subs, nullptr, nullptr, LIST_LINK_BEFORE, nullptr);
    while (FrameSub* sub = pending.Head()) {
        ASSERTMSG(sub->msgId == entry->msgId, "node->id == GetValue()");
        // Moving the node first also means it need not be touched after the delivery, which may
        // delete it.
        entry->subs.LinkTail(sub);
        Deliver(sub->frame, msgId, data, out);
    }
}

void FrameBroadcast(uint32_t msgId, void* data, void* out) {
    ASSERT(msgId >= FRAME_MSG_EX);
    FrameMsgBroadcast(msgId, data, out);
}

void FrameBroadcastSys(uint32_t msgId, void* data, void* out) {
    FrameMsgBroadcast(msgId, data, out);
}

// Classes ---------------------------------------------------------------------

void FrameSetClass(FrameId frameId, uint32_t index, FrameProc proc, uint32_t classFlags) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    ASSERTMSG(index < frame->classes.Count(), "index < m_classes.Count()");
    ASSERTMSG(!frame->classes[index].param, "!m_classes[index].param");
    if (FrameProc old = frame->classes[index].proc) {
        FrameClass& c = frame->classes[index];
        const FrameMsgHdr hdr = {frameId, FRAME_MSG_DESTROY, &c.param, frame->styles, c.flags, index};
        old(hdr, nullptr, nullptr);
        if (!FrameIsValid(frameId))
            return;
    }
    frame->classes[index].proc = proc;
    // Set before the create, so here, unlike in FrameMsgBuildChain, the create header already
    // shows the dispatchable bit.
    frame->classes[index].flags = classFlags | CLASS_FLAG_DISPATCHABLE;
    if (!proc)
        return;
    RegistryAdd(proc);
    FrameClass& c = frame->classes[index];
    uintptr_t cell = 0;
    const FrameMsgHdr hdr = {frameId, FRAME_MSG_CREATE, &c.param, frame->styles, c.flags, index};
    proc(hdr, &cell, nullptr);
    // The create handler may have destroyed the frame or shortened the chain.
    if (FrameIsValid(frameId) && index < frame->classes.Count())
        frame->classes[index].flags |= CLASS_FLAG_DISPATCHABLE;
}

// Appends an empty record and lets FrameSetClass fill it; with no old procedure in the slot, no
// destroy is sent.
uint32_t FrameSubclass(FrameId frameId, FrameProc proc, uint32_t classFlags) {
    ASSERT(frameId);
    ASSERT(proc);
    Frame* frame = FrameLookup(frameId);
    frame->classes.Add(FrameClass{nullptr, 0, 0});
    const uint32_t index = frame->classes.Count() - 1;
    FrameSetClass(frameId, index, proc, classFlags);
    return index;
}

// Only the newest record can go, so the indices of the others stay right. The removed class is
// sent no destroy.
void FrameUnsubclass(FrameId frameId, uint32_t index) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    ASSERTMSG(index == frame->classes.Count() - 1, "index == m_classes.Count() - 1");
    frame->classes.SetCount(index);
}

// Changes every record with this procedure, as one may occur several times in a chain. Clearing
// comes before setting, so a bit in both masks ends up set.
void FrameSubclassFlags(FrameId frameId, FrameProc proc, uint32_t set, uint32_t clear) {
    ASSERT(frameId);
    ASSERTMSG(proc, "subclassFrameProc");
    ASSERT(!(set & CLASS_FLAG_DISPATCHABLE));
    ASSERT(!(clear & CLASS_FLAG_DISPATCHABLE));
    for (FrameClass& c : FrameLookup(frameId)->classes) {
        if (c.proc == proc)
            c.flags = set | (c.flags & ~clear);
    }
}

bool FrameHasClass(FrameId frameId, FrameProc proc) {
    ASSERT(frameId);
    for (const FrameClass& c : FrameLookup(frameId)->classes) {
        if (c.proc == proc)
            return true;
    }
    return false;
}

unsigned FrameMsgLiveFrames() {
    return Ids().liveFrames;
}
