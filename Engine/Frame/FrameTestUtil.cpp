// Test helpers for the frame system (see FrameTestUtil.h).
#include "Engine/Frame/FrameTestUtil.h"

#include "Engine/Frame/FrameForm.h"

namespace {

constexpr unsigned kSlots = 8;
// Outlives each test, so the fixtures clear it on both sides: a handler capturing its fixture
// would otherwise dangle.
FrameTestHandler s_handlers[kSlots];

template <unsigned Slot>
int32_t SlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Logged before the handler runs, so messages the handler sends in turn come later in the log.
    FrameTestLog().push_back({"p" + std::to_string(Slot), hdr.frameId, hdr.msgId, hdr.reserved});
    // A handler replaces the base call; one that still wants the older classes to run calls
    // FrameCallBase itself.
    if (s_handlers[Slot])
        return s_handlers[Slot](hdr, data, out);
    return FrameCallBase(hdr, data, out);
}

// Raising kSlots without adding entries here leaves null procedures at the end.
const FrameProc kProcs[kSlots] = {SlotProc<0>, SlotProc<1>, SlotProc<2>, SlotProc<3>,
                                  SlotProc<4>, SlotProc<5>, SlotProc<6>, SlotProc<7>};

}  // namespace

std::vector<FrameLogEntry>& FrameTestLog() {
    static std::vector<FrameLogEntry> log;
    return log;
}

FrameTestHandler& FrameTestHandlerOf(unsigned slot) {
    return s_handlers[slot];
}

FrameProc FrameTestProc(unsigned slot) {
    return kProcs[slot];
}

std::vector<std::string> FrameTestLogText(std::initializer_list<uint32_t> only) {
    std::vector<std::string> text;
    for (const FrameLogEntry& entry : FrameTestLog()) {
        // An empty list keeps every entry; p0:58@3 is message 58 to frame 3 through slot 0.
        bool keep = only.size() == 0;
        for (uint32_t id : only)
            keep = keep || id == entry.msgId;
        if (keep)
            text.push_back(entry.tag + ":" + std::to_string(entry.msgId) + "@" + std::to_string(entry.frameId));
    }
    return text;
}

void FrameTest::SetUp() {
    for (FrameTestHandler& handler : s_handlers)
        handler = nullptr;
    FrameTestLog().clear();
    FrameFormClearAll();
    m_root = FrameRootCreate();
}

void FrameTest::TearDown() {
    for (FrameTestHandler& handler : s_handlers)
        handler = nullptr;
    FrameRootDestroy();
    FrameReleaseDeadIds();
    // Emptied last, because destroying the root still logs through the slot procedures.
    FrameTestLog().clear();
}
