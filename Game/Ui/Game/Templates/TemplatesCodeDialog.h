// The template code dialog ("TempltCodeEquip" and "TempltCodeSkill"): a
// template shown as its code. From a character (TemplatesCodeOpen::agent
// set) it shows that character's current build, or its equipment once the
// server's equipment record arrives; without one it shows the given code
// and name and reads the code again at every edit. Apply puts the template
// on the controlled character, Save opens the save dialog with it, Chat
// puts "[name;code]" into the chat line. The rules are TemplatesCode.h's.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    TEMPLATES_CODE_CODE_CLOSE = 0,
    TEMPLATES_CODE_CODE_APPLY = 1,
    TEMPLATES_CODE_CODE_SAVE = 2,
    TEMPLATES_CODE_CODE_CHAT = 3,
    TEMPLATES_CODE_CODE_EDIT = 4,
    TEMPLATES_CODE_CODE_NAME = 5,
    TEMPLATES_CODE_CODE_SUMMARY = 6,
    TEMPLATES_CODE_CODE_EDIT_LABEL = 8,
    TEMPLATES_CODE_CODE_NAME_LABEL = 9,
};

// The chat window's insertion of a text into the chat line (data: const char16_t*).
constexpr uint32_t UI_MSG_CHAT_INSERT = 0x1000018C;

// Create parameter: const TemplatesCodeOpen* (TemplatesSummary.h), required.
int32_t TemplatesCodeDialogProc(const FrameMsgHdr& hdr, void* data, void* out);
