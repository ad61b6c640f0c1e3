// The preview driver "Doll" keeps the 3-D character of the pre-game scene in
// step with the creation context: its appearance word and the equipment
// pieces the server put on the creation character, each held back (and
// listed by the download wait "Download", its child 0) until the piece's
// model files are in the data archive; a piece whose files will not come is
// left off. It lifts the renderer's texture update budget while it lives,
// so dyes and looks show without a frame's delay.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Messages to the download wait: an equipment slot whose piece waits, and
// one whose piece arrived.
constexpr uint32_t CR_DOWNLOAD_MSG_WAIT = 84;
constexpr uint32_t CR_DOWNLOAD_MSG_DONE = 85;
constexpr uint32_t CR_DOLL_CHILD_DOWNLOAD = 0;
// The download wait's text, and the first of its icons (child e + 1 for
// equipment slot e).
constexpr uint32_t CR_DOWNLOAD_CHILD_TEXT = 0;

// Where a model file (or all of an item's) stands.
enum CrDollFileState : uint32_t {
    CR_DOLL_FILE_WAITING = 0,  // being fetched or read
    CR_DOLL_FILE_READY = 1,    // in the archive and read
    CR_DOLL_FILE_GIVEN_UP = 2, // its fetch ended without it, or downloads are off
};

// What the driver needs of the item client and the data archive; the
// running program's is CrDollHostLive, tests give their own.
class CrDollHost {
public:
    virtual ~CrDollHost() = default;
    // The item the item client sees in an equipment slot of the player's
    // inventory; 0 for none or before the inventory exists.
    virtual uint32_t EquippedItem(uint32_t equipSlot) = 0;
    virtual bool ItemKnown(uint32_t item) = 0;
    // Whether every model file of the item is in the archive; asks for the
    // missing ones. Given up: one will not come (its fetch ended without it,
    // or downloads are off).
    virtual CrDollFileState ItemFiles(uint32_t item) = 0;
    // The per-frame upkeep of the model system (pending composites, model
    // clock).
    virtual void Tick(float seconds) = 0;
    virtual void SetTextureBudget(uint32_t updatesPerFrame) = 0;
};
class CrDollHostLive : public CrDollHost {
public:
    uint32_t EquippedItem(uint32_t equipSlot) override;
    bool ItemKnown(uint32_t item) override;
    CrDollFileState ItemFiles(uint32_t item) override;
    void Tick(float seconds) override;
    void SetTextureBudget(uint32_t updatesPerFrame) override;
};
// Tests give the drivers created next their own host (null: the live one).
void CrDollSetHost(CrDollHost* host);

// Where a file of the archive stands: a file the archive lacks is fetched
// (asked once, followed to its end); one whose fetch ended without it, or
// that downloads cannot bring, is given up (logged once) and stays given up
// until the cache is cleared; a file once ready stays ready.
CrDollFileState CrDollFileIsReady(uint32_t fileId);
// Forgets the files asked about (at the driver's class unregistration).
void CrDollFileCacheClear();

int32_t CrDollProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrDownloadProc(const FrameMsgHdr& hdr, void* data, void* out);
