// What the loading screen shows, apart from its frames: the background it
// chooses (a snapshot of the loaded map or the destination region's picture),
// the snapshot texture's size, the status and file-count texts for a download
// progress report, and the gate that shows a changed report at most every
// 100 ms and nothing after the screen has finished.
#pragma once

#include <cstdint>

#include "Game/Const/ConstMission.h"

// Maps that never show a snapshot.
constexpr MapId LD_MAP_NO_SNAPSHOT = 855;
constexpr uint32_t LD_UPDATE_INTERVAL_MS = 100;
// Download states the tracker reports.
constexpr uint32_t LD_STATE_STARTING = 0;
constexpr uint32_t LD_STATE_RECEIVING = 2;
constexpr uint32_t LD_STATE_VERIFYING = 3;
constexpr uint32_t LD_STATE_DISABLED = 4;
constexpr uint32_t LD_STATE_DONE = 5;
// Texts of the loading screen.
constexpr uint32_t LD_TEXT_NONE = 1;
constexpr uint32_t LD_TEXT_SERVER_ADDRESS = 8;
constexpr uint32_t LD_TEXT_STARTING = 680;
constexpr uint32_t LD_TEXT_RECEIVED_KB = 681;
constexpr uint32_t LD_TEXT_RECEIVED_MB = 682;
constexpr uint32_t LD_TEXT_VERIFYING = 683;
constexpr uint32_t LD_TEXT_DISABLED = 684;
constexpr uint32_t LD_TEXT_DONE = 685;
constexpr uint32_t LD_TEXT_FILES_LEFT = 686;
// From this many bytes on the amount is shown in megabytes with one decimal.
constexpr uint32_t LD_MEGABYTE_TEXT_BYTES = 1024000;
// The region pictures' natural and texture sizes.
constexpr unsigned LD_REGION_PICTURE_WIDTH = 1024;
constexpr unsigned LD_REGION_PICTURE_HEIGHT = 768;
constexpr unsigned LD_REGION_TEXTURE_WIDTH = 1024;
constexpr unsigned LD_REGION_TEXTURE_HEIGHT = 512;
constexpr unsigned LD_SNAPSHOT_MAX_SIDE = 1024;

// A text id with its number parameters.
struct LdText {
    uint32_t textId;
    unsigned paramCount;
    uint32_t params[3];
};

struct LdProgressReport {
    uint32_t signature;
    uint32_t percent;
    uint32_t state;
    uint32_t bytes;
    uint32_t bytesPerSecond;
    int32_t filesLeft;  // -1 unknown
};

// The region index of a destination map: region 0 for map ids beyond the
// mission table, whatever the server sent.
unsigned LdRegionOfMap(MapId mapId);
// The picture's texture file for a region (region 0's for unknown regions).
uint32_t LdRegionPictureFile(unsigned region);

enum class LdBackground { Snapshot, Region };
// A snapshot needs the flag, a map other than 855 that is loaded, and a device
// that reads pixels back from a back buffer with both sides non-zero. The
// first travel from the pre-game scene has no map yet and shows the region.
LdBackground LdChooseBackground(MapId mapId, bool snapshotFlag, bool mapLoaded, bool canReadPixels,
                                unsigned backBufferWidth, unsigned backBufferHeight);
// Each side rounded up to a power of two and limited to 1024.
void LdSnapshotTextureSize(unsigned width, unsigned height, unsigned* textureWidth, unsigned* textureHeight);

// The status text for a report; false for a state the tracker never reports
// (the text then stays as it was).
bool LdStatusText(uint32_t state, uint32_t bytes, uint32_t bytesPerSecond, LdText* text);
LdText LdFileCountText(int32_t filesLeft);

struct LdProgressGate {
    uint32_t lastSignature;
    uint32_t lastMs;
    bool finished;
};
void LdProgressGateInit(LdProgressGate* gate, uint32_t nowMs);
// True (and remembered) when the report should be shown now.
bool LdProgressGateAccept(LdProgressGate* gate, uint32_t signature, uint32_t nowMs);
void LdProgressGateFinish(LdProgressGate* gate);

// The loading screen's create parameter as it arrives: three words.
struct LdCreateParams {
    MapId mapId;
    uint32_t snapshotFlag;
    uint32_t downloadWait;
};
static_assert(sizeof(LdCreateParams) == 12);

// What one tick changes on the screen.
struct LdTickUpdate {
    uint32_t percent;     // 0..100
    bool hasStatus;       // false: the status text stays as it was
    LdText status;
    LdText fileCount;
};

struct LdScreenState {
    LdCreateParams params;
    unsigned region;
    LdProgressGate gate;
};
void LdScreenBegin(LdScreenState* screen, const LdCreateParams& params, uint32_t nowMs);
// False when the tick changes nothing (too soon, no change, or finished).
bool LdScreenTick(LdScreenState* screen, const LdProgressReport& report, uint32_t nowMs, LdTickUpdate* update);
void LdScreenFinish(LdScreenState* screen);
