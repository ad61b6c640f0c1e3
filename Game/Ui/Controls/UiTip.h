// The game's tooltip frames, for FrameSetTooltip: UiTipProc shows a fixed
// coded text (the create parameter is the text, its byte count the text's);
// UiTipFactoryProc asks a factory for a content object that gives the text,
// names the broadcasts the tip must hear and may change the text while the
// tip is open. Both are tooltip frames (UiCtlTipProc) with a markup text.
// The tip's styles UI_TIP_STYLE_NARROW and UI_TIP_STYLE_WIDE choose the
// width the text wraps at. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

constexpr uint32_t UI_TIP_STYLE_NARROW = 0x1000;  // 200 units
constexpr uint32_t UI_TIP_STYLE_WIDE = 0x2000;    // 600 units; 400 without either

class UiTipContent {
public:
    virtual ~UiTipContent() = default;
    // The coded text; the tip copies it during the call.
    virtual const char16_t* GetCodedText() = 0;
    // A message the tip received: true when the text changed.
    virtual bool OnFrameMsg(const FrameMsgHdr& hdr, void* data, void* out) {
        (void)hdr, (void)data, (void)out;
        return false;
    }
    // The broadcasts the tip subscribes to.
    virtual void GetMsgIds(std::vector<uint32_t>* ids) { (void)ids; }
};

// The factory's create parameter: the factory, then the caller's own words
// (FrameSetTooltip copies as many bytes as the caller gives).
struct UiTipFactoryParam;
using UiTipFactory = UiTipContent* (*)(const UiTipFactoryParam* param);
struct UiTipFactoryParam {
    UiTipFactory factory;
    uintptr_t data;
};

int32_t UiTipProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiTipFactoryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The width the text of a tip with these styles wraps at.
float UiTipWidthLimit(uint32_t styles);
