// The game view's own small flows: the error text in the middle of the
// screen, the full-screen world map's fades, the question before an item
// is dropped, the leave confirmation, and the notifications of the
// children these make. They run through the routing's effects
// (GmViewRoute.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Child codes of the flows.
enum : uint32_t {
    GM_FLOW_CODE_TRADE = 73,  // the trade window (registry row 54)
    GM_FLOW_CODE_LEAVE = 97,
    GM_FLOW_CODE_DROP_CONFIRM = 101,
    GM_FLOW_CODE_DROP_SPLIT = 117,
};
// The full-screen world map's user value.
enum : uintptr_t {
    GM_WORLD_MAP_OPENING = 0,
    GM_WORLD_MAP_CLOSING = 1,
    GM_WORLD_MAP_OPEN = 2,
};
constexpr uint32_t GM_MSG_LEAVE_GAME = 0x1000017b;
constexpr float GM_ERROR_TEXT_SECONDS = 1.5f;
constexpr float GM_WORLD_MAP_FADE_SECONDS = 0.3f;

// Error text: replaces the one shown and starts its time again.
void GmViewShowErrorText(FrameId view, TextCodedString text);
// The error text's time is up: it fades out.
void GmViewErrorTextTimeUp(FrameId view);

void GmViewShowWorldMap(FrameId view, bool show);
void GmViewToggleWorldMap(FrameId view);

// The player arrived on a map, or completed a trade: a single item dropped
// within the next minute (45 s after arriving) asks first.
void GmViewNoteEntered();
void GmViewNoteTradeCompleted();
// An item dropped on the world: a stack asks how many, a single item asks
// whether (while trading, or soon after arriving or trading) or goes.
void GmViewDropItem(FrameId view, uint32_t item);

// Who opens the item split dialog (the dialogs' unit); null: nobody, and a
// stack is not dropped.
using GmItemSplitOpener = FrameId (*)(FrameId view, uint32_t code, uint32_t styles, uint32_t item,
                                      uint32_t okText, uint32_t promptText);
void GmViewSetItemSplitOpener(GmItemSplitOpener open);

// A yes-or-no box as the view's child (any earlier child of that code
// goes), its answer notified as 12 or 10; 0 when it could not be made.
FrameId GmViewConfirm(FrameId view, uint32_t code, uint32_t styles, TextCodedString text);

void GmViewConfirmLeave(FrameId view);

// A child's notification the flows handle; false when it is not theirs.
bool GmViewFlowNotify(FrameId view, const FrameNotifyRec& rec);
