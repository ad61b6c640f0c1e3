// The template save dialog ("TempltSaveEquip" and "TempltSaveSkill"): saves
// a character's current build or equipment (or the data the code dialog
// hands over) under a typed name in the template list's folder. Typing an
// existing template's name selects it (the save overwrites it), "name\"
// selects the folder of that name; Open (Back for "..") takes Save's place
// while a folder is selected. The result is reported as a chat line and
// the dialog closes. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Account/AcctTemplate.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    TEMPLATES_SAVE_CODE_CLOSE = 0,
    TEMPLATES_SAVE_CODE_OPEN = 1,
    TEMPLATES_SAVE_CODE_SAVE = 2,
    TEMPLATES_SAVE_CODE_REFRESH = 3,
    TEMPLATES_SAVE_CODE_NAME = 4,
    TEMPLATES_SAVE_CODE_LIST = 5,
    TEMPLATES_SAVE_CODE_SUMMARY = 6,
    TEMPLATES_SAVE_CODE_LEFT_TIP = 7,
    TEMPLATES_SAVE_CODE_LABEL = 8,
};

// UI_MSG_TEMPLATES_SAVE_OPEN's record: the type, the character to take the
// template from (0: the data that follows).
struct TemplatesSaveOpen {
    uint32_t type;
    uint32_t agent;
    union {
        AcctTemplateEquip equip;
        AcctTemplateSkill skill;
    };
};

// Create parameter: const TemplatesSaveOpen*, required.
int32_t TemplatesSaveDialogProc(const FrameMsgHdr& hdr, void* data, void* out);
