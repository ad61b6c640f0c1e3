// The skill capture window: after the player defeats bosses the server
// offers skills to capture. The window lists the bosses and the offered
// skills (owned ones greyed and tagged), allows capture only of a skill
// that is not owned and whose campaign the account may use (otherwise the
// capture button says why in its tooltip), and sends the choice (91) or the
// refusal (90, also on closing). The create parameter is the address of the
// offer (CharMsgDualList: bosses, then skills). Bosses and skills come
// from the server: an offer without bosses shows none, and skill ids
// without a table row are left out with a log line. Procedure
// GmSkCaptureProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    GM_SK_CAPTURE_CODE_CAPTURE = 0,
    GM_SK_CAPTURE_CODE_REFUSE = 1,
    GM_SK_CAPTURE_CODE_BOSSES = 2,
    GM_SK_CAPTURE_CODE_SKILLS = 3,
    GM_SK_CAPTURE_CODE_TEXT = 4,
    GM_SK_CAPTURE_CODE_STATUS = 5,
};
enum : uint32_t {
    GM_SK_CAPTURE_TEXT_TITLE = 860,
    GM_SK_CAPTURE_TEXT_INTRO = 861,
    GM_SK_CAPTURE_TEXT_CAPTURE = 863,
    GM_SK_CAPTURE_TEXT_REFUSE = 864,
    GM_SK_CAPTURE_TEXT_CHOOSE = 865,
    GM_SK_CAPTURE_TEXT_ALL_OWNED = 866,
    GM_SK_CAPTURE_TEXT_NONE_OFFERED = 867,
    GM_SK_CAPTURE_TEXT_TWO_PROFESSIONS = 868,  // coded 1 primary, coded 2 secondary
    GM_SK_CAPTURE_TEXT_ONE_PROFESSION = 869,   // coded 1 primary
    GM_SK_CAPTURE_TEXT_CAMPAIGN_LOCKED = 71304,  // coded 1 the skill's name, coded 2 the campaign
};
constexpr uint32_t GM_SK_CAPTURE_OWNED_FLAGS = 3;  // grey and tagged

// What the window reads and sends; defaults to the character and mission
// clients.
struct GmSkCaptureWorld {
    uint32_t (*ownedCopies)(uint32_t skill);
    uint32_t (*allowedMask)();
    uint32_t (*controlledAgent)();
    TextCodedString (*agentName)(uint32_t agent);
    void (*playerProfessions)(uint32_t* primary, uint32_t* secondary);
    void (*sendCapture)(uint32_t skill);
    void (*sendCancel)();
};
void GmSkCaptureSetWorld(const GmSkCaptureWorld* world);  // null: the defaults

// The status line of an offer.
uint32_t GmSkCaptureStatusText(uint32_t offered, uint32_t owned);

int32_t GmSkCaptureProc(const FrameMsgHdr& hdr, void* data, void* out);
