// The pages of the control gallery are built alike: dialogs (a panel with a
// title bar) at fixed places in pixels of the 1024 x 768 window, and the
// controls at fixed places in pixels of their dialog, so a page's picture
// depends on no layout but the controls' own. Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"

#include <cstdint>

// A gallery dialog: the panel with its title bar.
int32_t UiGalleryDialogProc(const FrameMsgHdr& hdr, void* data, void* out);

class UiGalleryBuilder {
public:
    explicit UiGalleryBuilder(FrameId parent);

    // A dialog with its top-left corner at (x, y) pixels from the window's
    // top-left corner, and its title.
    FrameId Dialog(float x, float y, const char16_t* title);
    // A control of the current dialog at (x, y) pixels from the dialog's
    // top-left corner.
    FrameId Control(FrameProc proc, uint32_t styles, float x, float y, float w, float h, uintptr_t param = 0);
    FrameId Label(const char16_t* text, float x, float y, float w = 280);
    FrameId Button(const char16_t* text, uint32_t styles, float x, float y, float w = 120);
    float Units(float pixels) const { return pixels * m_u; }

private:
    void Place(FrameId frame, float x, float y, float w, float h, float parentHeight);

    FrameId m_parent;
    FrameId m_dialog = 0;
    uint32_t m_code = 0, m_next = 1;
    float m_u;
};
