// The match start display: when a competitive game begins, each party
// fades in on a circle around the middle of the view with its name, its
// team and its rank and rating, stays ten seconds and fades out; the
// display goes with the last party. Parties come ranked first (unranked
// last), one by one 0.2 s apart when there are more than two. The game
// view shows it on entering a game map whose flag word is 3, 12 or 16.
// What it reads of the parties comes through GmMatchWorld. Game thread
// only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>
#include <vector>

constexpr uint32_t GM_MATCH_CODE = 0;
constexpr uint32_t GM_MATCH_STYLES = 0xA0;
constexpr float GM_MATCH_FIRST_DELAY = 2.0f, GM_MATCH_NEXT_DELAY = 0.2f;
constexpr float GM_MATCH_FADE_IN = 1.0f, GM_MATCH_SHOWN = 10.0f, GM_MATCH_FADE_OUT = 0.5f;
constexpr float GM_MATCH_PARTY_WIDTH = 300, GM_MATCH_PARTY_HEIGHT = 96;
constexpr uint32_t GM_MATCH_TEXT_RANK = 4, GM_MATCH_TEXT_NO_RANK = 537;
constexpr uint32_t GM_MATCH_TEXT_LINE = 531, GM_MATCH_TEXT_LINE_16 = 61746;
constexpr uint32_t GM_MATCH_DEFAULT_RATING = 1000;

// Children of a party frame.
enum : uint32_t {
    GM_MATCH_PARTY_NAME = 0,
    GM_MATCH_PARTY_TEAM = 1,
    GM_MATCH_PARTY_RANK = 2,
};

// What the display reads (null members answer 0 / none).
struct GmMatchWorld {
    uint32_t (*mapKind)();   // 1: a game map
    uint32_t (*mapFlags)();  // the map record's flag word
    void (*partyKeys)(std::vector<uint32_t>* keys);
    // The party of a key, 0 when the client knows none.
    uint32_t (*findParty)(uint32_t key);
    TextCodedString (*partyName)(uint32_t party);
    uint32_t (*partyTeamColor)(uint32_t party);
    uint32_t (*partyRank)(uint32_t party);    // 0: none
    uint32_t (*partyRating)(uint32_t party);  // 0: the default
};
// Null puts the mission client's answers back.
void GmMatchSetWorld(const GmMatchWorld* world);

// One party of the display in showing order and when it fades in.
struct GmMatchSlot {
    uint32_t key;
    float delay;
};
// The parties sorted by rank (0, none, after every rank; equal ranks in
// list order) with their delays.
std::vector<GmMatchSlot> GmMatchOrder(const std::vector<uint32_t>& keys, const std::vector<uint32_t>& ranks);
float GmMatchRadius(size_t parties);
// The centre of the k-th party on the circle of a display of size.
MathVec2 GmMatchCentre(size_t k, size_t parties, MathVec2 size);

// Shows the display on the view when the map calls for one; the match
// frame, or 0.
FrameId GmMatchShow(FrameId view);
int32_t GmMatchProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMatchPartyProc(const FrameMsgHdr& hdr, void* data, void* out);
