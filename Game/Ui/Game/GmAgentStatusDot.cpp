// The agent status dots (see GmAgentStatusDot.h).
#include "Game/Ui/Game/GmAgentStatusDot.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/GmAgentStatusDotRules.h"
#include "Game/Ui/Game/GmSkHelpers.h"

namespace {

// Keeps a row of five image children in step with one agent's state flags and combo state. The
// children are created once, hidden, and later changes only show, hide or re-image them; their
// visibility is the row's sole record, which measuring and layout read back through Shown.
// ShowAgent reads the views when the agent is set, and afterwards the broadcasts bring the new
// values themselves. The rows share two image lists that live from class registration to
// unregistration.
constexpr uint32_t kKindCharacter = 219;
constexpr uint32_t kListFormat = 19, kListTexOp = 7, kListFlags = 18;

// Create hands both lists to the children without a check, so the class has to be registered
// before a row is made.
HFrameImageList s_dotImageList = nullptr;
HFrameImageList s_comboImageList = nullptr;

// One row's record, owned by the frame's param slot: allocated in Create and deleted on
// FRAME_MSG_DESTROY. Agent 0 means none.
struct Dots {
    FrameId frame = 0;
    uint32_t agent = 0;
};

// Null when the frame has no slot, or when the slot is still or again 0, so callers test the
// result.
Dots* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Dots*>(*hdr.param) : nullptr;
}

// Missing data reads as 0, so a null set-agent message empties the row. The index is not checked:
// the message must have at least i + 1 words.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

HFrameImageList MakeList(uint32_t art, uint32_t images) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(art, path);
    return FrameImageListCreate(kListFormat, kListTexOp, kListFlags, {16, 16}, {32, 32}, path, images);
}

// avValidate runs before avGetKind, so the kind is asked only of an agent that has a view. If
// either entry is null, no agent counts as a character.
bool IsCharacter(uint32_t agent) {
    const GmSkWorld& w = GmSkWorldGet();
    return agent && w.avValidate && w.avValidate(agent) && w.avGetKind && w.avGetKind(agent) == kKindCharacter;
}

// A shown or hidden icon alters the row's width as well as its picture, so both the drawing and
// the layout have to be redone.
void Changed(const Dots& d) {
    FrameInvalidate(d.frame);
    FrameInvalidateLayout(d.frame);
}

// Starts at child 1 and so leaves the combo icon alone. Flags 0x882 give the mask 0b01110:
// children 1, 2 and 3 show and 4 hides.
void SetDots(const Dots& d, uint32_t stateFlags) {
    const uint32_t shown = GmStatusDotShownDots(stateFlags);
    for (uint32_t child = 1; child < GM_STATUS_DOT_CHILDREN; ++child)
        FrameShow(FrameGetChild(d.frame, child), (shown >> child) & 1);
    Changed(d);
}

void SetCombo(const Dots& d, uint32_t comboState) {
    const FrameId combo = FrameGetChild(d.frame, GM_STATUS_DOT_COMBO);
    const int32_t image = GmStatusDotComboImage(comboState);
    // On -1 the old image index stays, which does not matter while the icon is hidden.
    if (image >= 0)
        CtlImageListSetIndex(combo, image);
    FrameShow(combo, image >= 0);
    Changed(d);
}

// Keeps the id even if the agent is no character now, so a later broadcast can still match it once
// its view exists. The other branch clears both parts, or the previous agent's icons would stay.
void ShowAgent(Dots& d, uint32_t agent) {
    d.agent = agent;
    if (IsCharacter(agent)) {
        const GmSkWorld& w = GmSkWorldGet();
        SetDots(d, w.avGetCharFlags ? w.avGetCharFlags(agent) : 0);
        SetCombo(d, w.avGetCharState ? w.avGetCharState(agent) : 0);
    } else {
        SetDots(d, 0);
        SetCombo(d, 0);
    }
}

void Create(const FrameMsgHdr& hdr, uint32_t agent) {
    auto* d = new Dots;
    d->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(d);
    FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    const FrameId combo = FrameCreate(hdr.frameId, 0, GM_STATUS_DOT_COMBO, CtlImageListProc, 0, nullptr);
    CtlImageListSetImage(combo, s_comboImageList, 0);
    FrameShow(combo, false);
    for (uint32_t child = 1; child < GM_STATUS_DOT_CHILDREN; ++child) {
        const FrameId dot = FrameCreate(hdr.frameId, 0, child, CtlImageListProc, 0, nullptr);
        // Dot children count from 1 and images from 0, so child 4 shows image 3.
        CtlImageListSetImage(dot, s_dotImageList, int32_t(child - 1));
        FrameShow(dot, false);
    }
    FrameRegisterMsg(hdr.frameId, UI_MSG_AGENT_MARK);
    FrameRegisterMsg(hdr.frameId, UI_MSG_AGENT_STATE_CHANGED);
    // Comes last because it looks the children up by their codes.
    ShowAgent(*d, agent);
}

// Takes the new values from the message, not from the views, but asks the views again whether the
// agent is a character.
void Broadcast(Dots& d, uint32_t msg, const void* data) {
    if (!data)
        return;
    if (msg == UI_MSG_AGENT_MARK) {
        // A changed mask of 0x1 shares no bit with 0x8882 and leaves the dots as they are; 0x8000
        // gets through.
        if (Word(data, 0) == d.agent && (Word(data, 2) & GM_STATUS_DOT_WATCHED))
            SetDots(d, IsCharacter(d.agent) ? Word(data, 1) : 0);
    } else if (msg == UI_MSG_AGENT_STATE_CHANGED) {
        // The combo icon belongs to one agent at a time: another agent's
        // combo hides this row's.
        SetCombo(d, Word(data, 0) == d.agent && IsCharacter(d.agent) ? Word(data, 1) : 0);
    }
}

uint32_t Shown(FrameId frame) {
    uint32_t mask = 0;
    for (uint32_t child = 0; child < GM_STATUS_DOT_CHILDREN; ++child)
        if (FrameIsShown(FrameGetChild(frame, child)))
            mask |= 1u << child;
    return mask;
}

}  // namespace

// Messages from 0x10000000 up are answered with 1 and do not reach the base procedure, even when
// the frame has no record.
int32_t GmAgentStatusDotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
        ASSERTMSG(!s_dotImageList, "!s_dotImageList");
        ASSERTMSG(!s_comboImageList, "!s_comboImageList");
        s_dotImageList = MakeList(GM_STATUS_DOT_ART, 4);
        s_comboImageList = MakeList(GM_STATUS_DOT_COMBO_ART, 3);
        return 1;
    case FRAME_MSG_CLASS_UNREGISTER:
        FrameImageListClose(s_dotImageList);
        FrameImageListClose(s_comboImageList);
        s_dotImageList = s_comboImageList = nullptr;
        return 1;
    case FRAME_MSG_CREATE:
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        // The creation parameter arrives through a pointer to a pointer-sized value and is cut to
        // a 32-bit agent id; null data makes a row with no agent.
        Create(hdr, data ? uint32_t(*static_cast<const uintptr_t*>(data)) : 0);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        // Deleting null is harmless. The slot is zeroed so that a message during the base call
        // finds no record instead of a freed one.
        delete Object(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_LAYOUT:
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
            GmStatusDotPlace places[GM_STATUS_DOT_CHILDREN] = {};
            float measured = 0;
            const uint32_t shown = Shown(hdr.frameId);
            GmStatusDotLayout(shown, rec->clientWidth, rec->clientHeight, places, &measured);
            for (uint32_t child = 0; child < GM_STATUS_DOT_CHILDREN; ++child)
                if ((shown >> child) & 1)
                    FrameSetRect(FrameGetChild(hdr.frameId, child), {places[child].x, places[child].y},
                                 {places[child].size, places[child].size});
        }
        return 1;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            GmStatusDotPlace places[GM_STATUS_DOT_CHILDREN] = {};
            float measured = 0;
            // The width of 0 affects only the positions, which are not used here. Four icons at
            // height 20 measure 64, and 64 / 4 gives back the icon size 16 as the row's height;
            // with none shown the division is skipped.
            const uint32_t count = GmStatusDotLayout(Shown(hdr.frameId), 0, rec->availableHeight, places, &measured);
            rec->desired[0] = measured;
            rec->desired[1] = count ? measured / float(count) : 0;
            return 1;
        }
        break;
    case AGENT_STATUS_DOT_MSG_SET_AGENT:
        if (Dots* d = Object(hdr)) {
            ShowAgent(*d, Word(data, 0));
            return 1;
        }
        break;
    default:
        if (hdr.msgId >= 0x10000000) {
            if (Dots* d = Object(hdr))
                Broadcast(*d, hdr.msgId, data);
            return 1;
        }
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmAgentStatusDotSetAgent(FrameId dots, uint32_t agent) {
    // Passes the address of a parameter, so the receiver may read it only during the send.
    FrameSend(dots, AGENT_STATUS_DOT_MSG_SET_AGENT, &agent, nullptr);
}

uint32_t GmAgentStatusDotShown(FrameId dots) {
    return Shown(dots);
}
