/*
 * Computes tab widths and positions from plain numbers; placement asks for the width cap first
 * unless the tabs wrap.
 */
#include "Engine/Controls/CtlPageTabs.h"

#include <algorithm>

float CtlPageFindTabCap(const float widths[], uint32_t count, float spacing, float room) {
    room = std::max(0.0f, room);
    float cap = CTL_PAGE_TAB_NO_CAP;
    if (count == 0)
        return cap;
    const float share = room / float(count);
    // Widths 100, 80, 40, 30, 30 in a room of 200 have a share of 40. The cap goes 100, 80, 40,
    // where the sum of 180 fits. Had the next width been under the share, the share would be the
    // cap.
    for (;;) {
        float sum = 0;
        float widestBelow = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const float capped = std::min(widths[i], cap);
            sum += spacing + capped;
            if (capped < cap)
                widestBelow = std::max(widestBelow, capped);
        }
        if (sum <= room)
            return cap;
        if (widestBelow < share)
            return share;
        // Every tab is already down to nothing (a strip with no room and a
        // positive spacing): no narrower cap can help.
        if (widestBelow <= 0)
            return 0;
        cap = widestBelow;
    }
}

float CtlPagePlaceTabs(const float widths[], uint32_t count, const CtlPageTabMetrics& metrics, float width,
                       float height, bool wrap, CtlPageTabPlace places[]) {
    const float cap =
        wrap ? CTL_PAGE_TAB_NO_CAP : CtlPageFindTabCap(widths, count, metrics.spacing, width - metrics.left);
    float x = metrics.left;
    float y = height - metrics.tabHeight;
    for (uint32_t i = 0; i < count; ++i) {
        const float w = std::max(metrics.minWidth, std::min(widths[i], cap));
        // The test on x keeps a tab wider than the strip from leaving an empty row above it.
        if (wrap && metrics.spacing + x + w > width && x > metrics.left) {
            x = metrics.left;
            y -= metrics.tabHeight;
        }
        places[i] = {x, y, w, metrics.tabHeight};
        x += w + metrics.spacing;
    }
    // y is now the lowest row's.
    return std::max(0.0f, y - metrics.gap);
}
