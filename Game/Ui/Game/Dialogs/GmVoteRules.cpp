// The vote window's rules (see GmVoteRules.h).
#include "Game/Ui/Game/Dialogs/GmVoteRules.h"

#include "Base/Rtl/Assert.h"

namespace {

// Ties the button order to the reason numbers sent and their texts, and replaces stored reasons
// that cannot be used. The array index is the button's position; each entry holds reason, label
// and description.
constexpr GmVoteButtonDef kButtons[GM_VOTE_BUTTONS] = {
    {2, 77613, 77614}, {1, 77610, 77611}, {4, 77617, 77618},
    {0, 77608, 77609}, {5, 83740, 83741}, {GM_VOTE_REASON_LEECH, 77615, 77616},
};

}  // namespace

const GmVoteButtonDef& GmVoteGetButton(uint32_t button) {
    ASSERT(button < GM_VOTE_BUTTONS);
    return kButtons[button];
}

// Leaves the output untouched when no entry matches. Reason 0 is found at button 3.
bool GmVoteButtonOfReason(uint32_t reason, uint32_t* button) {
    for (uint32_t i = 0; i < GM_VOTE_BUTTONS; ++i) {
        if (kButtons[i].reason == reason) {
            *button = i;
            return true;
        }
    }
    return false;
}

uint32_t GmVoteShownReason(uint32_t stored, bool leechAllowed) {
    uint32_t button = 0;
    // A stored preference may hold any number, so it is checked against the table first.
    if (!GmVoteButtonOfReason(stored, &button))
        return GM_VOTE_REASON_DEFAULT;
    if (stored == GM_VOTE_REASON_LEECH && !leechAllowed)
        return GM_VOTE_REASON_DEFAULT;
    return stored;
}

uint32_t GmVoteSentReason(uint32_t stored) {
    uint32_t button = 0;
    return GmVoteButtonOfReason(stored, &button) ? stored : GM_VOTE_REASON_DEFAULT;
}
