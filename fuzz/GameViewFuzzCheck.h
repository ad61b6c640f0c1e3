// Shared by the fuzz targets that drive a live game view: no registry
// window may exist twice among the view's children, and once the view is
// destroyed no frame of it is left under the root.
#pragma once

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameObj.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <cstdio>
#include <cstdlib>

inline void FuzzCheckWindowsOnce(FrameId view) {
    unsigned seen[GM_WINDOWS] = {};
    for (FrameId child = FrameGetRelative(view, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(view, FRAME_REL_NEXT_CHILD, child)) {
        const uint32_t code = FrameGetChildCode(child);
        if (code >= GM_VIEW_CODE_WINDOW_FIRST && code < GM_VIEW_CODE_WINDOW_FIRST + GM_WINDOWS &&
            !FrameIsDestroying(child) && ++seen[code - GM_VIEW_CODE_WINDOW_FIRST] > 1) {
            fprintf(stderr, "registry window %u exists twice\n", code - GM_VIEW_CODE_WINDOW_FIRST);
            abort();
        }
    }
}

inline void FuzzCheckNoFrameLeft(FrameId root) {
    for (FrameId child = FrameGetRelative(root, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(root, FRAME_REL_NEXT_CHILD, child)) {
        if (!FrameIsDestroying(child)) {
            fprintf(stderr, "frame of code %u is left after the view went\n", FrameGetChildCode(child));
            abort();
        }
    }
}
