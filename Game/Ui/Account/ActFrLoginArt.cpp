// The login screen's logo and bottom bar (see ActFrLoginArt.h).
#include "Game/Ui/Account/ActFrLoginArt.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"

namespace {

// Picks, places and draws the logo, and draws the bar as a frame procedure. ActLogoArtFor gives a
// file with its offset, but ActLogoAdd takes only the file and looks the offset up again, so both
// must keep using the same constants.
constexpr uint32_t kLanguage6 = 6, kLanguage7 = 7;
constexpr float kOffsetLanguage6 = 0, kOffsetLanguage7 = 26, kOffset = 33;
constexpr uint32_t kTexOp = 7;
constexpr uint32_t kArtFlags = 18;
constexpr FrameArtDims kBarDims = {512, 64};

}  // namespace

ActLogoArt ActLogoArtFor(uint32_t textLanguage, uint32_t systemLanguage) {
    // Language 6 is tested against both arguments before 7, so text 7 with system 6 still gives
    // the language 6 logo.
    if (textLanguage == kLanguage6 || systemLanguage == kLanguage6)
        return {ACT_LOGO_FILE_LANGUAGE_6, kOffsetLanguage6};
    if (textLanguage == kLanguage7 || systemLanguage == kLanguage7)
        return {ACT_LOGO_FILE_LANGUAGE_7, kOffsetLanguage7};
    return {ACT_LOGO_FILE, kOffset};
}

MathRect ActLogoRect(MathVec2 frameSize, float offset) {
    // Frame units grow upwards: the top edge is the frame's height.
    const float centre = frameSize.x / 2;
    // A 1024 x 768 frame with offset 33 gives x 256 to 768 and y 545 to 801, so the top 33 units
    // lie beyond the frame.
    return {centre - ACT_LOGO_WIDTH / 2, frameSize.y + offset - ACT_LOGO_HEIGHT, centre + ACT_LOGO_WIDTH / 2,
            frameSize.y + offset};
}

void ActLogoAdd(FrameId frame, MathVec2 frameSize, uint32_t fileId) {
    // Any file id other than the two language ones gets the usual offset of 33.
    const float offset = fileId == ACT_LOGO_FILE_LANGUAGE_6   ? kOffsetLanguage6
                         : fileId == ACT_LOGO_FILE_LANGUAGE_7 ? kOffsetLanguage7
                                                              : kOffset;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    FrameAddArtModel(frame, ActLogoRect(frameSize, offset), path,
                     {uint32_t(ACT_LOGO_WIDTH), uint32_t(ACT_LOGO_HEIGHT)}, {0, 0}, {ACT_LOGO_WIDTH, ACT_LOGO_HEIGHT},
                     kTexOp, kArtFlags, 0, nullptr);
}

int32_t ActFrLoginBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            // Clicks on the bar reach what lies under it.
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
            // Leaves the switch instead of returning, so the base still receives the create
            // message.
            break;
        case FRAME_MSG_REPAINT: {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (rec && (rec->layers & 1)) {
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(ACT_BAR_ART_FILE, path);
                FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, kBarDims, {0, 0},
                                 {float(kBarDims.x), float(kBarDims.y)}, kTexOp, kArtFlags, 0, nullptr);
            }
            // The repaint ends here even when nothing was added; the base is not called for it.
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
