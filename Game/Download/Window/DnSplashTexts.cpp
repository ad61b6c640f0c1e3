// The large splash's progress texts.
#include "Game/Download/Window/DnSplash.h"

#include "Game/Download/DnText.h"
#include "Game/Download/Download.h"

#include <cstdio>

// The two lines are independent: an unknown kind leaves the status empty, and a negative filesLeft
// leaves the detail empty whatever the kind.
DnSplashTexts DnSplashProgressTexts(uint32_t kind, uint32_t bytes, uint32_t bytesPerSecond,
                                    int32_t filesLeft) {
    char status[64] = {};
    switch (kind) {
        case DOWNLOAD_KIND_CONNECTING:
            snprintf(status, sizeof(status), "Connecting to Ostravel");
            break;
        case DOWNLOAD_KIND_DOWNLOADING: {
            // To the nearest KB, 1535 giving 1 and 1536 giving 2; the 64-bit sum can't wrap near
            // the top of the range.
            const uint32_t kbPerSecond = uint32_t((uint64_t(bytesPerSecond) + 512) / 1024);
            // A MB is 1000 KB of 1024 bytes here, so the KB form ends at 999KB. The tenth is cut,
            // not rounded: 2560000 gives 2 and 25 % 10 = 5, thus 2.5MB.
            if (bytes < 1024000)
                snprintf(status, sizeof(status), "Downloading %uKB (%uKB/sec)", bytes / 1024, kbPerSecond);
            else
                snprintf(status, sizeof(status), "Downloading %u.%uMB (%uKB/sec)", bytes / 1024000,
                         (bytes / 102400) % 10, kbPerSecond);
            break;
        }
        case DOWNLOAD_KIND_EXPANDING:
            snprintf(status, sizeof(status), "Decompressing");
            break;
        case DOWNLOAD_KIND_DONE:
            snprintf(status, sizeof(status), "Loading");
            break;
        case DOWNLOAD_KIND_NO_SERVER:
            snprintf(status, sizeof(status), "Download failed!");
            break;
        default:
            break;
    }
    char detail[64] = {};
    if (filesLeft == 1)
        snprintf(detail, sizeof(detail), "%u file remaining", 1u);
    else if (filesLeft >= 0)
        snprintf(detail, sizeof(detail), "%u files remaining", uint32_t(filesLeft));
    return {DnWiden(status), DnWiden(detail)};
}
