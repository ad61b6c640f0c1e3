// The skill tome window: using a tome item lists the skills of the tome's
// profession (elite or not, as the tome says) that the account has
// unlocked and whose campaign it may use; the chosen skill is sent with the
// tome (109). The list is filled again when skills are learned or unlocked
// (keeping the selection); the window goes with the tome item or when the
// character's professions no longer include the tome's. The create
// parameter is the address of a GmSkTomeOffer. Procedure GmSkTomeProc.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

struct GmSkTomeOffer {
    uint32_t tomeItem;    // not 0
    uint32_t profession;  // below CHAR_PROFESSIONS
    uint32_t elite;       // non-zero: a tome of elite skills
};

enum : uint32_t {
    GM_SK_TOME_CODE_USE = 0,
    GM_SK_TOME_CODE_CANCEL = 1,
    GM_SK_TOME_CODE_SKILLS = 2,
    GM_SK_TOME_CODE_TEXT = 3,
};
enum : uint32_t {
    GM_SK_TOME_TEXT_USE = 58763,
    GM_SK_TOME_TEXT_CHOOSE = 58764,
    GM_SK_TOME_TEXT_ELITE_HEADER = 58898,   // coded 1 the profession
    GM_SK_TOME_TEXT_NORMAL_HEADER = 58899,  // coded 1 the profession
    GM_SK_TOME_TEXT_CANCEL = 24,
};

struct GmSkTomeWorld {
    const std::vector<uint32_t>& (*unlockedSkills)();  // bit s of word s / 32
    uint32_t (*allowedMask)();
    uint32_t (*ownedCopies)(uint32_t skill);
    uint32_t (*controlledAgent)();
    bool (*useTome)(uint32_t tomeItem, uint32_t skill);
};
void GmSkTomeSetWorld(const GmSkTomeWorld* world);  // null: the defaults

// The tome message comes from the server: an item of 0 or a profession past
// the professions is refused with a log line, and the window is not opened.
bool GmSkTomeOfferIsValid(const GmSkTomeOffer& offer);
// The skills a tome lists, in ascending id order.
std::vector<uint32_t> GmSkTomeSkills(const GmSkTomeOffer& offer, const std::vector<uint32_t>& unlocked,
                                     uint32_t allowedMask);

int32_t GmSkTomeProc(const FrameMsgHdr& hdr, void* data, void* out);
