// The vote window's rules: its six reason buttons in the order they stand,
// which reason the window shows as chosen and which one a vote sends. The
// reason lives in the value preference "Vote", which comes back from the
// account server: a value with no button shows and sends reason 2 until the
// player chooses one, and the stored value is kept.
#pragma once

#include <cstdint>

constexpr uint32_t GM_VOTE_BUTTONS = 6;
constexpr uint32_t GM_VOTE_REASON_LEECH = 3;    // not offered when the create record's leech flag is 0
constexpr uint32_t GM_VOTE_REASON_DEFAULT = 2;  // the first button

struct GmVoteButtonDef {
    uint32_t reason;
    uint32_t labelText;
    uint32_t descriptionText;
};
const GmVoteButtonDef& GmVoteGetButton(uint32_t button);
// False for a reason without a button (6 and up).
bool GmVoteButtonOfReason(uint32_t reason, uint32_t* button);

// The reason whose button is checked: the stored one, or the first button's
// when the stored one has no button or is the leech reason while that
// button is disabled.
uint32_t GmVoteShownReason(uint32_t stored, bool leechAllowed);
// The reason a vote sends: the stored one when it names a reason, else the
// first button's.
uint32_t GmVoteSentReason(uint32_t stored);
