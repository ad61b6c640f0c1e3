// The message property: created empty with every property context and freed
// with it.
#include "Net/Msg/MsgProp.h"

#include <new>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Prop.h"

namespace {

// The object is built in place in a raw block, so MsgPropFree must run the destructor itself
// before freeing the memory. The property system carries the pointer as an integer.
uintptr_t MsgPropCreate() {
    void* block = MEM_ALLOC(sizeof(MsgProp), 0);
    return reinterpret_cast<uintptr_t>(new (block) MsgProp);
}

void MsgPropFree(uintptr_t value) {
    MsgProp* prop = reinterpret_cast<MsgProp*>(value);
    prop->~MsgProp();
    MemFree(prop);
}

// These constants exist for their initializers, which register both functions during static
// initialization.
const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_MSG, MsgPropCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_MSG, MsgPropFree);

}  // namespace

MsgProp* MsgPropGet() {
    return reinterpret_cast<MsgProp*>(PropGet(PROP_SLOT_MSG));
}

// The table is indexed by player id and a null entry marks a free place. With 2 entries, id 5
// grows it to 6 and leaves 2 to 4 null; an id already in use asserts.
void MsgPropAddConn(MsgConn* msgConn, uint32_t playerId) {
    ASSERTMSG(msgConn, "msgConn");
    MsgProp* prop = MsgPropGet();
    ASSERTMSG(prop, "prop");
    TArray<MsgConn*>& conns = prop->msgConns;
    if (playerId >= conns.Count()) {
        const unsigned oldCount = conns.Count();
        conns.SetCount(playerId + 1);
        for (unsigned i = oldCount; i < conns.Count(); ++i)
            conns[i] = nullptr;
    }
    ASSERTMSG(!conns[playerId], "!prop->msgConns[playerId]");
    conns[playerId] = msgConn;
}

MsgConn* MsgPropGetConn(uint32_t playerId) {
    MsgProp* prop = MsgPropGet();
    // A missing property or an unknown id gives null here, whereas adding and removing assert.
    if (!prop || playerId >= prop->msgConns.Count())
        return nullptr;
    return prop->msgConns[playerId];
}

void MsgPropRemoveConn(MsgConn* msgConn, uint32_t playerId) {
    MsgProp* prop = MsgPropGet();
    ASSERTMSG(prop, "prop");
    ASSERTMSG(playerId < prop->msgConns.Count(), "playerId < prop->msgConns.Count()");
    ASSERTMSG(prop->msgConns[playerId] == msgConn, "prop->msgConns[playerId] == msgConn");
    // Clears the entry only: the table keeps its size, so other ids stay valid, and the connection
    // itself is not freed.
    prop->msgConns[playerId] = nullptr;
}
