// The one-time offer of concise skill descriptions: one skill described in
// the concise and in the full wording, and two buttons. The choice is
// stored (account preference flag 50: concise wording on), the offer is
// cleared (flag 37) and the dialog closes itself after telling its parent
// (notification 7: concise, 8: full). The game frame shows it as its
// child 7 while flag 37 is set. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    ACT_CONCISE_CHILD_USE = 0,
    ACT_CONCISE_CHILD_KEEP = 1,
    ACT_CONCISE_CHILD_INTRO = 2,
    ACT_CONCISE_CHILD_CONCISE = 3,
    ACT_CONCISE_CHILD_FULL = 4,
};
enum : uint32_t {
    ACT_CONCISE_NOTIFY_CONCISE = 7,
    ACT_CONCISE_NOTIFY_FULL = 8,
};
constexpr uint32_t ACT_PREF_FLAG_CONCISE_OFFER = 37;
constexpr uint32_t ACT_PREF_FLAG_CONCISE_TEXT = 50;
// The skill shown and the dialog's smallest width.
constexpr uint32_t ACT_CONCISE_SKILL = 345;
constexpr float ACT_CONCISE_MIN_WIDTH = 400.0f;

int32_t ActDlgConciseOfferProc(const FrameMsgHdr& hdr, void* data, void* out);

// The coded description of a skill, concise or full (null: the skill's
// name stands alone until the skill texts exist).
using ActSkillDescriber = std::u16string (*)(uint32_t skill, bool concise);
void ActDlgConciseOfferSetDescriber(ActSkillDescriber describer);

// Whether the offer is due (flag 37 set, preferences loaded).
bool ActDlgConciseOfferDue();
