// Definition sizing and the program-wide channel list.
#include "Net/Msg/MsgDef.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "Base/Rtl/Assert.h"

// Turns message definitions, arrays of field codes led by the message id, into in-memory sizes,
// and keeps a list of channels found by protocol and owner key. Registration checks and sizes the
// definitions and files them in tables indexed by id, so a later lookup is plain indexing. The
// list owns one reference to a channel, an acquire adds another, and the last release deletes it.
// One mutex covers the list and registration; table lookups take no lock, because registration
// requires that the list's reference is the only one.
unsigned MsgFieldMemBytes(const uint32_t def[], unsigned index) {
    uint32_t code = def[index];
    unsigned n = MSG_FIELD_COUNT_GET(code);
    switch (MSG_FIELD_TYPE_GET(code)) {
        case MSG_FIELD_DWORD:
        case MSG_FIELD_VEC1:
        case MSG_FIELD_INT:
        case MSG_FIELD_INT_ALT:
        case MSG_FIELD_COUNT:
        case MSG_FIELD_STRUCT_ARRAY:
            // An integer's count is its size in bytes, yet it still fills a whole dword here. A
            // struct array yields just its own count dword, without the elements.
            return 4;
        case MSG_FIELD_VEC2:
            return 8;
        case MSG_FIELD_VEC3:
            return 12;
        case MSG_FIELD_BLOB:
        case MSG_FIELD_BLOB_ALT:
            return n;
        case MSG_FIELD_ARRAY:
        case MSG_FIELD_ARRAY_ALT:
            // Entry 0 is the id, so the count field can stand at index 1 at the earliest and the
            // array at 2. A count code with count 8 and shift 2 gives 8 << 2 = 32 bytes.
            ASSERT(index > 1 && MSG_FIELD_TYPE_GET(def[index - 1]) == MSG_FIELD_COUNT);
            return MSG_FIELD_COUNT_GET(def[index - 1]) << MSG_FIELD_INDEX_GET(def[index - 1]);
        case MSG_FIELD_STRING:
            return 2 * n;
        default:
            FATAL("No valid case for switch variable 'cmds[i]'");
    }
}

// Walks the codes once, carrying two things forward: the room a count field promises to the array
// after it, and the offset where struct elements begin. An id, a dword, a count of 8 with shift 2
// and its array come to 4 + 4 + 4 + 32 = 44 bytes.
unsigned MsgDefGetBytes(const uint32_t def[], unsigned count, unsigned maxFieldBytes) {
    ASSERT(count && def);
    unsigned bytes = 4;
    unsigned lastFieldMaxVarBytes = 0;
    unsigned structMaxCount = 0;
    unsigned structCmdStartBytes = 0;
    for (unsigned i = 1; i < count; ++i) {
        uint32_t code = def[i];
        unsigned type = MSG_FIELD_TYPE_GET(code);
        unsigned n = MSG_FIELD_COUNT_GET(code);
        unsigned currFieldMaxVarBytes = 0;
        switch (type) {
            case MSG_FIELD_DWORD:
            case MSG_FIELD_VEC1:
                bytes += 4;
                break;
            case MSG_FIELD_VEC2:
                bytes += 8;
                break;
            case MSG_FIELD_VEC3:
                bytes += 12;
                break;
            case MSG_FIELD_INT:
            case MSG_FIELD_INT_ALT:
                ASSERTMSG(n && n <= maxFieldBytes, "cmdBytes && (cmdBytes <= maxFieldBytes)");
                ASSERTMSG(n <= 4, "cmdBytes <= sizeof(dword)");
                bytes += 4;
                break;
            case MSG_FIELD_BLOB:
            case MSG_FIELD_BLOB_ALT:
                ASSERTMSG(n && n <= maxFieldBytes, "cmdBytes && (cmdBytes <= maxFieldBytes)");
                bytes += n;
                break;
            case MSG_FIELD_ARRAY:
            case MSG_FIELD_ARRAY_ALT:
                ASSERTMSG(lastFieldMaxVarBytes && lastFieldMaxVarBytes <= maxFieldBytes,
                          "lastFieldMaxVarBytes && (lastFieldMaxVarBytes <= maxFieldBytes)");
                bytes += lastFieldMaxVarBytes;
                lastFieldMaxVarBytes = 0;
                break;
            case MSG_FIELD_STRING:
                ASSERTMSG(n && n <= maxFieldBytes / 2, "strChars && (strChars <= maxFieldBytes / sizeof(wchar))");
                // An even number of 2-byte units keeps the string a multiple of 4 bytes long.
                ASSERTMSG(!(n & 1), "! (strChars & (sizeof(dword) / sizeof(wchar) - 1))");
                ASSERTMSG(MSG_FIELD_INDEX_GET(code) == 1, "1 << MSG_FIELD_INDEX_GET(cmds[i]) == sizeof(wchar)");
                bytes += 2 * n;
                break;
            case MSG_FIELD_COUNT:
                currFieldMaxVarBytes = n << MSG_FIELD_INDEX_GET(code);
                ASSERTMSG(currFieldMaxVarBytes && currFieldMaxVarBytes <= maxFieldBytes && n <= 0xffff,
                          "currFieldMaxVarBytes && (currFieldMaxVarBytes <= maxFieldBytes)");
                bytes += 4;
                break;
            case MSG_FIELD_STRUCT_ARRAY:
                ASSERTMSG(n && n <= MSG_FIELD_MAX_STRUCT_COUNT,
                          "structMaxCount && (structMaxCount <= MSG_FIELD_MAX_STRUCT_COUNT)");
                // One struct array per definition: the fields after it, up to the end, make up its
                // element.
                ASSERTMSG(!structCmdStartBytes, "!structCmdStartBytes");
                bytes += 4;
                structMaxCount = n;
                // Taken after the array's own count dword, so it is at least 8 when set and 0 can
                // mean "no struct array".
                structCmdStartBytes = bytes;
                break;
            default:
                FATAL("No valid case for switch variable 'cmds[i]'");
        }
        // A count field must be followed directly by its array; another field in between is fatal
        // here.
        if (type != MSG_FIELD_ARRAY && type != MSG_FIELD_ARRAY_ALT)
            ASSERTMSG(!lastFieldMaxVarBytes, "!lastFieldMaxVarBytes");
        lastFieldMaxVarBytes = currFieldMaxVarBytes;
    }
    // Catches a count field that ends the definition, which the check inside the loop cannot see.
    ASSERTMSG(!lastFieldMaxVarBytes, "!lastFieldMaxVarBytes");
    if (structCmdStartBytes) {
        // The loop has already added one element. With 8-byte elements and a maximum of 4, the
        // line below adds 32 more, 40 in total.
        unsigned structItemBytes = bytes - structCmdStartBytes;
        ASSERTMSG(structItemBytes, "structItemBytes");
        // The element is counted N + 1 times: receive buffers keep that slack.
        bytes += structItemBytes * structMaxCount;
    }
    return bytes;
}

struct MsgChannel {
    // Starts at 1 for the reference that the channel list holds.
    std::atomic<int> refCount{1};
    uint32_t protocol = 0;
    const void* ownerKey = nullptr;
    unsigned maxRecvBytes = 0;
    // Indexed by message id; ids without a definition leave slots whose count is 0.
    std::vector<MsgSendDef> m_sendMsgs;
    std::vector<MsgRecvDef> recvMsgs;

    ~MsgChannel() { ASSERTMSG(!refCount.load(), "!m_refCount"); }
};

namespace {

// Declared before the list so that it is still alive when the list's destructor locks it.
std::mutex s_channelLock;

// At process exit the list releases every channel still listed.
struct ChannelList : std::vector<MsgChannel*> {
    // Drops just the list's own references; a channel acquired elsewhere lives until its holder
    // releases it.
    ~ChannelList() {
        std::lock_guard<std::mutex> guard(s_channelLock);
        for (MsgChannel* channel : *this)
            MsgChannelRelease(channel);
        clear();
    }
};
ChannelList s_channels;

// The caller must hold s_channelLock. Owner keys are compared as pointers, and null is a key like
// the others.
MsgChannel* ChannelFind(uint32_t protocol, const void* ownerKey) {
    for (MsgChannel* channel : s_channels)
        if (channel->protocol == protocol && channel->ownerKey == ownerKey)
            return channel;
    return nullptr;
}

// The first pass finds the highest id so the table is resized once; the second fills the slots.
// Ids 1 and 5 in an empty table give 6 slots, four of them empty.
template <class Def>
void TableRegister(std::vector<Def>* table, const Def defs[], unsigned count, unsigned limit, unsigned* maxBytes) {
    // Starting from the current size keeps a later registration with lower ids from cutting off
    // existing entries.
    unsigned needed = (unsigned)table->size();
    for (unsigned i = 0; i < count; ++i) {
        ASSERTMSG(defs[i].count && defs[i].def, "msgs[i].count");
        if (defs[i].def[0] + 1 > needed)
            needed = defs[i].def[0] + 1;
    }
    ASSERT(needed <= 0x10000);
    table->resize(needed, Def{});
    for (unsigned i = 0; i < count; ++i) {
        const Def& src = defs[i];
        if constexpr (requires { src.dispatch; })
            ASSERTMSG(src.dispatch, "src->dispatch");
        Def& dst = (*table)[src.def[0]];
        // Fatal when an id is registered twice, whether in this call or an earlier one.
        ASSERTMSG(!dst.count, "!dst->count");
        dst = src;
        unsigned bytes = MsgDefGetBytes(src.def, src.count, limit);
        ASSERTMSG(bytes <= MSG_MAX_BUFFER_SIZE, "bytes <= MSG_MAX_BUFFER_SIZE");
        if (maxBytes && bytes > *maxBytes)
            *maxBytes = bytes;
    }
}

}  // namespace

// Protocol bit 0x80 lifts both directions to the large limit. Otherwise the end with an owner key
// sends up to 4096 bytes per field and the end without one up to 512.
unsigned MsgChannelSendLimit(uint32_t protocol, const void* ownerKey) {
    if (protocol & 0x80)
        return MSG_LARGE_FIELD_BYTES;
    return ownerKey ? MSG_LARGE_FIELD_BYTES : MSG_SMALL_FIELD_BYTES;
}

// Mirrors the send limit, so what one end may send, the other may receive.
unsigned MsgChannelRecvLimit(uint32_t protocol, const void* ownerKey) {
    if (protocol & 0x80)
        return MSG_LARGE_FIELD_BYTES;
    return ownerKey ? MSG_SMALL_FIELD_BYTES : MSG_LARGE_FIELD_BYTES;
}

// Repeated calls for the same pair add to the same channel's tables.
void MsgChannelRegister(uint32_t protocol, const void* ownerKey, const MsgSendDef sendDefs[], unsigned sendCount,
                        const MsgRecvDef recvDefs[], unsigned recvCount) {
    std::lock_guard<std::mutex> guard(s_channelLock);
    MsgChannel* channel = ChannelFind(protocol, ownerKey);
    if (!channel) {
        channel = new MsgChannel;
        channel->protocol = protocol;
        channel->ownerKey = ownerKey;
        s_channels.push_back(channel);
    }
    // Holders read the tables unlocked and keep pointers into them, which a resize could
    // invalidate.
    ASSERTMSG(channel->refCount.load() == 1, "channel->GetRefCount() == 1");
    if (sendCount)
        TableRegister(&channel->m_sendMsgs, sendDefs, sendCount, MsgChannelSendLimit(protocol, ownerKey), nullptr);
    if (recvCount)
        TableRegister(&channel->recvMsgs, recvDefs, recvCount, MsgChannelRecvLimit(protocol, ownerKey),
                      &channel->maxRecvBytes);
}

void MsgChannelUnregister(uint32_t protocol, const void* ownerKey) {
    MsgChannel* channel;
    {
        std::lock_guard<std::mutex> guard(s_channelLock);
        channel = ChannelFind(protocol, ownerKey);
        if (!channel)
            return;
        std::erase(s_channels, channel);
    }
    // Deletes the channel only if nobody else holds it; otherwise the last holder's release does.
    MsgChannelRelease(channel);
}

MsgChannel* MsgChannelAcquire(uint32_t protocol, const void* ownerKey, unsigned* maxRecvBytes) {
    std::lock_guard<std::mutex> guard(s_channelLock);
    MsgChannel* channel = ChannelFind(protocol, ownerKey);
    if (!channel) {
        *maxRecvBytes = 0;
        return nullptr;
    }
    // Counted under the lock, so an unregister cannot free the channel between the search and this
    // step.
    channel->refCount.fetch_add(1);
    *maxRecvBytes = channel->maxRecvBytes;
    return channel;
}

void MsgChannelRelease(MsgChannel* channel) {
    // fetch_sub returns the earlier value, so 1 means this was the last reference.
    if (channel->refCount.fetch_sub(1) == 1)
        delete channel;
}

// An unknown id is fatal here, unlike in the receive lookup, which returns null. The pointer leads
// into the channel's table, so it must not outlive the caller's reference.
const MsgSendDef* MsgChannelGetSendDef(const MsgChannel* channel, unsigned msgId) {
    ASSERTMSG(msgId < channel->m_sendMsgs.size(), "messageId < channel->m_sendMsgs.Count()");
    const MsgSendDef* sendMsg = &channel->m_sendMsgs[msgId];
    ASSERTMSG(sendMsg->count, "sendMsg->count");
    return sendMsg;
}

const MsgRecvDef* MsgChannelGetRecvDef(const MsgChannel* channel, unsigned msgId) {
    if (msgId >= channel->recvMsgs.size() || !channel->recvMsgs[msgId].count)
        return nullptr;
    return &channel->recvMsgs[msgId];
}

unsigned MsgChannelSendSlots(const MsgChannel* channel) {
    return (unsigned)channel->m_sendMsgs.size();
}

unsigned MsgChannelRecvSlots(const MsgChannel* channel) {
    return (unsigned)channel->recvMsgs.size();
}
