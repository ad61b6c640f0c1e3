// The control gallery's skill page: the skill controls in every look they
// take, at fixed places in pixels from the top left of a 1024 x 768 page:
// a skill image of each frame kind; recharge sweeps at a quarter, a half
// and three quarters; the adrenaline fill, a key cap, the not-allowed veil,
// the pending mark, the requirement marks and the download mark; the
// static marks; a skill tooltip and a casting bar. The caller chooses the
// skills (the skill world of GmSkHelpers.h tells what they are). Game
// thread only.
#pragma once

#include "Engine/Frame/Frame.h"

#include <cstdint>

struct GmGallerySkills {
    uint32_t kinds[12];   // one skill for each frame kind 0..11 (typed frames)
    uint32_t plain;       // a skill for the overlays
    uint32_t combo;       // a skill that requires a combo of its target
    uint32_t weapon;      // a skill that requires a weapon
    uint32_t absentIcon;  // a skill whose icon file is not in the archive
    uint32_t keyAction;   // the key action whose key cap shows (128..297)
    uint32_t agent;       // the agent the images speak for
};

FrameId GmGallerySkillsCreate(const GmGallerySkills& skills);
void GmGallerySkillsDestroy();
