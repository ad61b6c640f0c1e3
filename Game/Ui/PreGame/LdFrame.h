// The loading screen: the full-screen frame shown while the client travels to
// a map. It shows the destination region's picture (or a snapshot of the
// map being left), the game server's address once known, and the download
// progress (percentage, status text, files left) at most every 100 ms until
// it is told the world is ready, when it fades out over 1.5 seconds. The
// progress bar, map name, status and file-count texts, picture band and strip
// are children the loading content builds; the screen fills those present.
#pragma once

#include <cstdint>

#include "Base/Os/ExeAddr.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Ui/PreGame/LdProgress.h"
#include "Game/Ui/UiMsg.h"  // LD_FRAME_MSG_FINISH

constexpr float LD_FRAME_FADE_SECONDS = 1.5f;

enum : uint32_t {
    LD_FRAME_CODE_BAND = 0,
    LD_FRAME_CODE_SERVER_IP = 1,
    LD_FRAME_CODE_PROGRESS = 2,
    LD_FRAME_CODE_MISSION = 3,
    LD_FRAME_CODE_STATUS = 4,
    LD_FRAME_CODE_FILE_COUNT = 5,
    LD_FRAME_CODE_BACKGROUND = 6,
    LD_FRAME_CODE_STRIP = 8,
};

// Where the screen learns what it shows; the defaults read the world client,
// the download tracker, the loaded map and the clock. Tests replace them.
struct LdFrameSources {
    // The game server's address; a zero first byte means not known yet.
    void (*serverAddress)(ExeAddr* out);
    void (*progress)(LdProgressReport* out);
    bool (*mapLoaded)();
    uint32_t (*nowMs)();
    // Whether the device can read its back buffer back, and its size; and
    // the snapshot of the current map as a texture of that back buffer (the
    // caller owns it; null: none). Either null: the region picture.
    bool (*deviceCanRead)(uint32_t* width, uint32_t* height);
    HGrTexture (*snapshot)(uint32_t width, uint32_t height);
};
void LdFrameSetSources(const LdFrameSources* sources);  // null: the defaults

// Create parameter: a pointer to LdCreateParams.
int32_t LdFrameProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t LdFrameStripProc(const FrameMsgHdr& hdr, void* data, void* out);
// The loading frame, or 0.
FrameId LdFrameGet();
// (Re)builds the background for the current map.
void LdFrameSetBackground(bool snapshotFlag);
// The background chosen by the last LdFrameSetBackground.
LdBackground LdFrameGetBackground();
uint32_t LdFrameGetBackgroundFile();
