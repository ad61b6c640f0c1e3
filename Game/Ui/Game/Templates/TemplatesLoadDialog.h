// The template load dialog ("TempltLoadEquip" and "TempltLoadSkill"): the
// template list of one type checked against one character (the controlled
// character or a hero), the selected template's summary, and Load, which
// applies it (checked again at the click) and closes the dialog. While a
// folder is selected Open (Back for "..") takes Load's place. A template
// that does not fit leaves Load disabled with the refusal as its tooltip.
// When the hero leaves, a red tip says so and nothing can be loaded.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    TEMPLATES_LOAD_CODE_CLOSE = 0,
    TEMPLATES_LOAD_CODE_LOAD = 1,
    TEMPLATES_LOAD_CODE_OPEN = 2,
    TEMPLATES_LOAD_CODE_REFRESH = 3,
    TEMPLATES_LOAD_CODE_LIST = 4,
    TEMPLATES_LOAD_CODE_SUMMARY = 5,
    TEMPLATES_LOAD_CODE_LEFT_TIP = 6,
};

// {u32 template type, u32 target agent}.
struct TemplatesLoadOpen {
    uint32_t type;
    uint32_t agent;
};

// Create parameter: const TemplatesLoadOpen*, required.
int32_t TemplatesLoadDialogProc(const FrameMsgHdr& hdr, void* data, void* out);

// The red tip the template dialogs show on top of themselves when their
// character has left (a tooltip frame holding the text in the error colour,
// on layer 1, letting the pointer through to nothing below).
FrameId TemplatesMakeLeftTip(FrameId dialog, uint32_t code, TextCodedString text);
