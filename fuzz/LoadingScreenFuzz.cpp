// The loading screen fed any create words (map ids beyond the mission table,
// any flags) and any sequence of download progress reports, ticks and a
// finish, with no map created: the background is always the region picture
// of a region that has one, a tick changes something only after at least
// 100 ms with a new report, texts carry their parameters, and after the
// finish nothing changes any more.
#include "Game/Ui/PreGame/LdProgress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint32_t Word() {
        uint32_t v = 0;
        for (unsigned i = 0; i < 4; ++i)
            v |= uint32_t(at < end ? *at++ : 0) << (8 * i);
        return v;
    }
    uint8_t Byte() { return at < end ? *at++ : 0; }
    bool More() const { return at < end; }
};

void Check(bool ok) {
    if (!ok)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in = {data, data + size};
    LdCreateParams params;
    params.mapId = in.Word();
    params.snapshotFlag = in.Word();
    params.downloadWait = in.Word();
    uint32_t now = in.Word();

    LdScreenState screen;
    LdScreenBegin(&screen, params, now);
    Check(params.mapId < MISSIONS || screen.region == 0);
    uint32_t file = LdRegionPictureFile(screen.region);
    Check(file != 0);
    unsigned width = in.Byte() * 16u, height = in.Byte() * 16u;
    Check(LdChooseBackground(params.mapId, params.snapshotFlag != 0, false, true, width, height) ==
          LdBackground::Region);
    unsigned tw, th;
    LdSnapshotTextureSize(width, height, &tw, &th);
    Check(tw >= 1 && tw <= LD_SNAPSHOT_MAX_SIDE && (tw & (tw - 1)) == 0 && (tw >= width || tw == 1024));
    Check(th >= 1 && th <= LD_SNAPSHOT_MAX_SIDE && (th & (th - 1)) == 0 && (th >= height || th == 1024));

    uint32_t lastShown = now;
    bool shownOnce = false;
    bool finished = false;
    while (in.More()) {
        uint8_t op = in.Byte();
        now += in.Byte() * ((op & 0x80) ? 64u : 1u);
        if ((op & 0x0F) == 0x0F) {
            LdScreenFinish(&screen);
            finished = true;
            continue;
        }
        LdProgressReport report;
        report.signature = in.Word();
        report.percent = in.Word();
        report.state = in.Byte() & 7;
        report.bytes = in.Word();
        report.bytesPerSecond = in.Word();
        report.filesLeft = int32_t(in.Word());
        uint32_t before = screen.gate.lastSignature;
        LdTickUpdate update;
        bool changed = LdScreenTick(&screen, report, now, &update);
        if (!changed)
            continue;
        Check(!finished);
        Check(report.signature != before);
        Check(!shownOnce || now - lastShown >= LD_UPDATE_INTERVAL_MS);
        Check(update.percent <= 100);
        if (update.hasStatus && update.status.textId == LD_TEXT_RECEIVED_KB)
            Check(report.bytes < LD_MEGABYTE_TEXT_BYTES && update.status.params[0] < 1000);
        if (update.hasStatus && update.status.textId == LD_TEXT_RECEIVED_MB)
            Check(report.bytes >= LD_MEGABYTE_TEXT_BYTES && update.status.params[1] < 10);
        Check(update.fileCount.textId == (report.filesLeft < 0 ? LD_TEXT_NONE : LD_TEXT_FILES_LEFT));
        lastShown = now;
        shownOnce = true;
    }
    return 0;
}
