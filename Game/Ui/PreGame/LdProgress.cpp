// Loading-screen choices and texts (see LdProgress.h).
#include "Game/Ui/PreGame/LdProgress.h"

#include "Base/Rtl/Log.h"

namespace {

// Indexed by region number, so the order of the entries matters: region 8 gives 164522. Entry 0 is
// also the fallback for a region beyond the table.
const uint32_t kRegionPictures[] = {
    134761, 134767, 134771, 134773, 134769, 134763, 134775, 134765, 164522,
    164516, 164520, 164518, 205497, 205495, 205491, 205493, 205499, 283969,
    283975, 283971, 283973, 293929, 337363, 337357, 337361, 337359, 369352,
};
constexpr unsigned REGIONS = sizeof(kRegionPictures) / sizeof(kRegionPictures[0]);

// Doubles from 1 until the side is covered or the cap is reached: 5 gives 8, 8 stays 8 and 0 gives
// 1, cap permitting. A side beyond the cap gets a texture smaller than itself.
unsigned TextureSide(unsigned side) {
    unsigned t = 1;
    while (t < side && t < LD_SNAPSHOT_MAX_SIDE)
        t <<= 1;
    return t;
}

}  // namespace

unsigned LdRegionOfMap(MapId mapId) {
    if (mapId >= MISSIONS) {
        LogWrite(2, "Loading screen: map id %u is beyond the mission table; showing region 0", mapId);
        return 0;
    }
    const ConstMissionData* data = ConstMissionGetClientData(mapId);
    return data ? data->region : 0;
}

uint32_t LdRegionPictureFile(unsigned region) {
    return region < REGIONS ? kRegionPictures[region] : kRegionPictures[0];
}

// Falls back to the region picture unless every condition for a snapshot holds. Only a snapshot
// requested with no map loaded is logged; the other refusals are ordinary cases.
LdBackground LdChooseBackground(MapId mapId, bool snapshotFlag, bool mapLoaded, bool canReadPixels,
                                unsigned backBufferWidth, unsigned backBufferHeight) {
    if (mapId == LD_MAP_NO_SNAPSHOT || !snapshotFlag)
        return LdBackground::Region;
    if (!mapLoaded) {
        LogWrite(2, "Loading screen: a snapshot was asked for with no map loaded; showing the region picture");
        return LdBackground::Region;
    }
    if (!canReadPixels || backBufferWidth == 0 || backBufferHeight == 0)
        return LdBackground::Region;
    return LdBackground::Snapshot;
}

void LdSnapshotTextureSize(unsigned width, unsigned height, unsigned* textureWidth, unsigned* textureHeight) {
    *textureWidth = TextureSide(width);
    *textureHeight = TextureSide(height);
}

// The text is cleared first, so an unknown state returns false with an empty result, not a stale
// one.
bool LdStatusText(uint32_t state, uint32_t bytes, uint32_t bytesPerSecond, LdText* text) {
    *text = {};
    switch (state) {
    case LD_STATE_STARTING:
        text->textId = LD_TEXT_STARTING;
        return true;
    case LD_STATE_RECEIVING: {
        uint32_t kb = bytes / 1024;
        // Rounded to the nearest kilobyte per second, in 64 bits so that no
        // rate wraps.
        uint32_t rate = uint32_t((uint64_t(bytesPerSecond) + 512) / 1024);
        // The choice is made on bytes, but the megabyte figures count 1000 KB each and cut off
        // after one decimal: 1590 KB gives 1 and 5, followed by the rate.
        if (bytes < LD_MEGABYTE_TEXT_BYTES) {
            *text = {LD_TEXT_RECEIVED_KB, 2, {kb, rate, 0}};
        } else {
            *text = {LD_TEXT_RECEIVED_MB, 3, {kb / 1000, (kb / 100) % 10, rate}};
        }
        return true;
    }
    case LD_STATE_VERIFYING:
        text->textId = LD_TEXT_VERIFYING;
        return true;
    case LD_STATE_DISABLED:
        text->textId = LD_TEXT_DISABLED;
        return true;
    case LD_STATE_DONE:
        text->textId = LD_TEXT_DONE;
        return true;
    default:
        LogWrite(2, "Loading screen: download state %u has no status text", state);
        return false;
    }
}

// A negative count means the number is not known and shows no text; 0 is a real count and is
// shown.
LdText LdFileCountText(int32_t filesLeft) {
    if (filesLeft < 0)
        return {LD_TEXT_NONE, 0, {0, 0, 0}};
    return {LD_TEXT_FILES_LEFT, 1, {uint32_t(filesLeft), 0, 0}};
}

void LdProgressGateInit(LdProgressGate* gate, uint32_t nowMs) {
    // Signature 0 counts as already shown, so a report still carrying 0 is not displayed.
    gate->lastSignature = 0;
    // The first changed report shows at once.
    gate->lastMs = nowMs - LD_UPDATE_INTERVAL_MS;
    gate->finished = false;
}

// After an update at 5016 ms, a change seen at 5066 is refused and one at 5116 is accepted. A
// refusal leaves the gate untouched, so a later tick can still show the change. The unsigned
// subtraction stays correct when the clock wraps.
bool LdProgressGateAccept(LdProgressGate* gate, uint32_t signature, uint32_t nowMs) {
    if (gate->finished)
        return false;
    if (nowMs - gate->lastMs < LD_UPDATE_INTERVAL_MS || signature == gate->lastSignature)
        return false;
    gate->lastSignature = signature;
    gate->lastMs = nowMs;
    return true;
}

void LdProgressGateFinish(LdProgressGate* gate) {
    gate->finished = true;
}

// Must run before the first LdScreenTick, as it sets up the gate; running it again also reopens a
// finished one.
void LdScreenBegin(LdScreenState* screen, const LdCreateParams& params, uint32_t nowMs) {
    screen->params = params;
    screen->region = LdRegionOfMap(params.mapId);
    LdProgressGateInit(&screen->gate, nowMs);
}

// The update is written only when the result is true; on false the caller must not read it.
bool LdScreenTick(LdScreenState* screen, const LdProgressReport& report, uint32_t nowMs, LdTickUpdate* update) {
    if (!LdProgressGateAccept(&screen->gate, report.signature, nowMs))
        return false;
    update->percent = report.percent > 100 ? 100 : report.percent;
    // An unknown state clears hasStatus, yet the percentage and file count still go through and
    // the signature is used up.
    update->hasStatus = LdStatusText(report.state, report.bytes, report.bytesPerSecond, &update->status);
    update->fileCount = LdFileCountText(report.filesLeft);
    return true;
}

void LdScreenFinish(LdScreenState* screen) {
    LdProgressGateFinish(&screen->gate);
}
