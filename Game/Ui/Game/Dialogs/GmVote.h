// The vote window: a vote against a named player with one of six reasons.
// It shows the name, the reasons as radio buttons with the chosen one's
// description, and Cancel and Vote. The chosen reason is kept in the value
// preference "Vote"; voting sends the name and that reason to the game
// server (game-server request 192). Opened by the game view on
// UI_MSG_VOTE_OPEN with that message's record. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The create record: the two words of the view's UI_MSG_VOTE_OPEN.
struct GmVoteCreate {
    uint32_t leechAllowed;  // 0: the leech reason cannot be chosen
    const char16_t* name;   // the player voted against
};

enum : uint32_t {
    GM_VOTE_CODE_REASON_FIRST = 0,  // 0 to 5: the reason buttons
    GM_VOTE_CODE_CANCEL = 6,
    GM_VOTE_CODE_VOTE = 7,
    GM_VOTE_CODE_IMAGE = 8,
    GM_VOTE_CODE_DESCRIPTION = 9,
    GM_VOTE_CODE_HEADER = 10,
};
constexpr uint32_t GM_VOTE_ART = 144535;
constexpr uint32_t GM_VOTE_NAME_CHARS = 31;  // what the request's name field holds

int32_t GmVoteProc(const FrameMsgHdr& hdr, void* data, void* out);

// Where a vote goes (null: the character client's request).
using GmVoteSender = void (*)(const char16_t name[], uint32_t reason);
void GmVoteSetSender(GmVoteSender sender);
