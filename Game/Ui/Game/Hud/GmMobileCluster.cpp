// The mobile action cluster (see GmMobileCluster.h).
#include "Game/Ui/Game/Hud/GmMobileCluster.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <algorithm>

// Builds a grid-placed cluster of child frames and turns their clicks into notifications of its
// own. Creation makes the slots, the weapon-set bar, the weapon button and the action buttons, and
// a child's code then decides everything about it: its cells in GmClusterCells, its rectangle in
// Layout and the meaning of its click. An agent change travels down as a message to the slots,
// while clicks travel up through the notify case, where an action button's code becomes an index
// into this table. No state is kept for the cluster itself; it lives in the children's frame
// parameters.
const uint32_t kGmClusterActions[GM_CLUSTER_ACTIONS] = {158, 147, 149};

namespace {

constexpr uint32_t kSlotStyleMask = 0x6000, kSlotStyle = 0x8000;
// The stand-in slots show where they lie: a faint box.
constexpr uint32_t kSlotColor = 0x50101820;
// Marks that no press is held. Being distinct from 0, it lets a button numbered 0 be recorded like
// another.
constexpr uint32_t kNoButton = 0xFFFFFFFF;

// Slot -> {column, row}.
constexpr uint32_t kSlotCells[GM_CLUSTER_SLOTS][2] = {{2, 2}, {3, 2}, {2, 1}, {3, 1},
                                                       {4, 4}, {5, 4}, {4, 3}, {5, 3}};

// Owned by its frame: SlotProc allocates it on create, keeps the address in the frame's parameter
// word and deletes it on destroy.
struct SlotState {
    GmClusterSlotState state{};
};

// A skill slot's stand-in: keeps its agent and mode, paints its box.
int32_t SlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Null until the create message has stored a state and again after destroy, so the cases below
    // test it before use.
    auto* slot = hdr.param ? reinterpret_cast<SlotState*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        if (!hdr.param)
            break;
        slot = new SlotState;
        // On create, data points to a word holding the value given to FrameCreate, unlike the
        // agent message, where the pointer itself is the value.
        slot->state.slot = data ? uint32_t(*static_cast<uintptr_t*>(data)) : 0;
        *hdr.param = reinterpret_cast<uintptr_t>(slot);
        return 1;
    case FRAME_MSG_DESTROY:
        delete slot;
        // Clearing the word keeps a later message from reaching the deleted state; the base still
        // gets the destroy message afterwards.
        if (hdr.param)
            *hdr.param = 0;
        break;
    case GM_CLUSTER_SLOT_MSG_AGENT:
        if (slot)
            slot->state.agent = uint32_t(reinterpret_cast<uintptr_t>(data));
        return 1;
    case GM_CLUSTER_SLOT_MSG_MODE:
        // Both words are copied, so the sender's array need not outlive the call.
        if (slot && data)
            std::copy_n(static_cast<const uint32_t*>(data), 2, slot->state.mode);
        return 1;
    case GM_CLUSTER_SLOT_MSG_GET:
        if (slot && out)
            *static_cast<GmClusterSlotState*>(out) = slot->state;
        return 1;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // The box is inset by 2 on each side: a 100 by 50 slot is painted from (2, 2) to (98, 48).
        if (rec && (rec->layers & 0x1))
            FrameAddSolidModel(hdr.frameId, {2, 2, rec->width - 2, rec->height - 2}, kSlotColor, 0, nullptr);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The weapon-set bar: four slots side by side.
int32_t WeaponSetsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        for (uint32_t set = 0; set < GM_CLUSTER_WEAPON_SETS; ++set)
            FrameCreate(hdr.frameId, 0, set, SlotProc, set, nullptr);
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
            // With four sets a client width of 200 gives 50 each, so set 3 starts at 150.
            const float width = rec->clientWidth / float(GM_CLUSTER_WEAPON_SETS);
            for (uint32_t set = 0; set < GM_CLUSTER_WEAPON_SETS; ++set)
                if (const FrameId child = FrameGetChild(hdr.frameId, set))
                    FrameSetRect(child, {width * float(set), 0}, {width, rec->clientHeight});
        }
        return result;
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// The weapon button: a press and a release of the same button is a click.
int32_t WeaponProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        // Here the parameter word holds the pressed button's number directly, not an address, so
        // there is nothing to free on destroy.
        if (hdr.param)
            *hdr.param = kNoButton;
        FrameCreate(hdr.frameId, 0, 0, SlotProc, 0, nullptr);
        return 1;
    case FRAME_MSG_MOUSE_DOWN:
        // A second button pressed while the first is held is not recorded. Down 0, down 1, up 1,
        // up 0 therefore notifies once, at the last release.
        if (const auto* rec = static_cast<const FrameMouseRec*>(data); rec && hdr.param && *hdr.param == kNoButton)
            *hdr.param = rec->button;
        return 1;
    case FRAME_MSG_MOUSE_UP:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data); rec && hdr.param && *hdr.param == rec->button) {
            *hdr.param = kNoButton;
            // The press is cleared before this call, so whatever handles the click finds the
            // button ready for a new press.
            FrameNotify(hdr.frameId, GM_CLUSTER_NOTIFY_WEAPON, 0, nullptr);
        }
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (const FrameId child = FrameGetChild(hdr.frameId, 0); child && rec)
            FrameSetRect(child, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return result;
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// Reaches the cluster's direct slot children; the slots nested in the weapon button and the
// weapon-set bar are not addressed.
void TellSlots(FrameId cluster, uint32_t agent) {
    for (uint32_t slot = 0; slot < GM_CLUSTER_SLOTS; ++slot)
        if (const FrameId child = FrameGetChild(cluster, slot))
            FrameSend(child, GM_CLUSTER_SLOT_MSG_AGENT, reinterpret_cast<void*>(uintptr_t(agent)), nullptr);
}

void Create(FrameId cluster, const GmClusterCreate& rec) {
    // Two style bits come from the caller and one is always added: styles of 0x2001 give the slots
    // 0xA000.
    const uint32_t slotStyles = (rec.styles & kSlotStyleMask) | kSlotStyle;
    const uint32_t mode[2] = {0, (rec.styles & GM_CLUSTER_STYLE_OUTPOST) ? 1u : 0u};
    for (uint32_t slot = 0; slot < GM_CLUSTER_SLOTS; ++slot) {
        const FrameId child = FrameCreate(cluster, slotStyles, slot, SlotProc, slot, nullptr);
        FrameSend(child, GM_CLUSTER_SLOT_MSG_MODE, const_cast<uint32_t*>(mode), nullptr);
    }
    // The slots must exist by now, because TellSlots looks them up by code. An agent of 0 sends
    // nothing and leaves their initial state.
    if (rec.agent)
        TellSlots(cluster, rec.agent);
    FrameCreate(cluster, 0, GM_CLUSTER_CODE_WEAPON_SETS, WeaponSetsProc, 0, nullptr);
    FrameCreate(cluster, 0, GM_CLUSTER_CODE_WEAPON, WeaponProc, 0, nullptr);
    // The codes run on from the first action code in the order of kGmClusterActions; the notify
    // case depends on that match.
    for (uint32_t i = 0; i < GM_CLUSTER_ACTIONS; ++i)
        FrameCreate(cluster, 0, GM_CLUSTER_CODE_ACTION_FIRST + i, UiCtlBtnProc, 0, nullptr);
}

void Layout(FrameId cluster, float width, float height) {
    const float cellWidth = width / GM_CLUSTER_COLUMNS, cellHeight = height / GM_CLUSTER_ROWS;
    for (FrameId child = FrameGetRelative(cluster, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(cluster, FRAME_REL_NEXT_CHILD, child)) {
        const uint32_t code = FrameGetChildCode(child);
        uint32_t cells[4];
        // A child whose code has no cells keeps the rectangle it had.
        if (!GmClusterCells(code, cells))
            continue;
        const MathVec2 at = {float(cells[0]) * cellWidth, float(cells[1]) * cellHeight};
        // The last column and row are inclusive, hence the + 1: the weapon button's columns 4 to 5
        // and rows 1 to 2 span two cells each way.
        const MathVec2 span = {float(cells[2] - cells[0] + 1) * cellWidth, float(cells[3] - cells[1] + 1) * cellHeight};
        // Relies on the bar's and the weapon button's codes lying below the first action code.
        // With cells 60 wide the shared span is 120, so the buttons start at 120, 160 and 200.
        if (code >= GM_CLUSTER_CODE_ACTION_FIRST) {
            // The three buttons share their rectangle, a third of its width each.
            const float third = span.x / float(GM_CLUSTER_ACTIONS);
            FrameSetRect(child, {at.x + third * float(code - GM_CLUSTER_CODE_ACTION_FIRST), at.y}, {third, span.y});
        } else {
            FrameSetRect(child, at, span);
        }
    }
}

}  // namespace

// Fills cells with first column, first row, last column, last row, or returns false and leaves
// them untouched. Together the entries tile columns 2 to 5 and rows 0 to 4 without overlap, so
// enlarging one means moving its neighbours.
bool GmClusterCells(uint32_t code, uint32_t cells[4]) {
    if (code < GM_CLUSTER_SLOTS) {
        cells[0] = cells[2] = kSlotCells[code][0];
        cells[1] = cells[3] = kSlotCells[code][1];
        return true;
    }
    switch (code) {
    case GM_CLUSTER_CODE_WEAPON_SETS:
        cells[0] = 2, cells[1] = 0, cells[2] = 5, cells[3] = 0;
        return true;
    case GM_CLUSTER_CODE_WEAPON:
        cells[0] = 4, cells[1] = 1, cells[2] = 5, cells[3] = 2;
        return true;
    case GM_CLUSTER_CODE_ACTION_FIRST:
    case GM_CLUSTER_CODE_ACTION_FIRST + 1:
    case GM_CLUSTER_CODE_ACTION_FIRST + 2:
        cells[0] = 2, cells[1] = 3, cells[2] = 3, cells[3] = 4;
        return true;
    default:
        return false;
    }
}

int32_t GmMobileClusterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId cluster = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // Two steps: data points to a word, and that word holds the record's address. If either is
        // null, the cluster starts with no agent and the touch style. The record is not kept after
        // creation.
        const auto* rec = data ? reinterpret_cast<const GmClusterCreate*>(*static_cast<uintptr_t*>(data)) : nullptr;
        Create(cluster, rec ? *rec : GmClusterCreate{0, GM_CLUSTER_STYLE_TOUCH});
        return 1;
    }
    case GM_CLUSTER_MSG_AGENT:
        TellSlots(cluster, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (!rec)
            break;
        if (rec->childCode == GM_CLUSTER_CODE_WEAPON && rec->notifyId == GM_CLUSTER_NOTIFY_WEAPON)
            return FrameNotify(cluster, GM_CLUSTER_NOTIFY_WEAPON, 0, rec->out);
        // The range test also guards the table index: the first action code plus 1 reports 147.
        // Other notifications go on to the base.
        if (rec->childCode >= GM_CLUSTER_CODE_ACTION_FIRST &&
            rec->childCode < GM_CLUSTER_CODE_ACTION_FIRST + GM_CLUSTER_ACTIONS && rec->notifyId == CTL_BTN_NOTIFY_CLICK)
            return FrameNotify(cluster, GM_CLUSTER_NOTIFY_ACTION,
                               kGmClusterActions[rec->childCode - GM_CLUSTER_CODE_ACTION_FIRST], rec->out);
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            Layout(cluster, rec->clientWidth, rec->clientHeight);
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
