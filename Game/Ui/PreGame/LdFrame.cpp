// The loading screen (see LdFrame.h).
#include "Game/Ui/PreGame/LdFrame.h"

#include "Base/Rtl/Assert.h"

#include <cstring>

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Map/Map.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Text/Text.h"
#include "Game/Download/Download.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/PreGame/LdSnapshot.h"
#include "Game/Ui/UiArt.h"

namespace {

constexpr uint32_t SERVER_IP_COLOR = 0xFF7F7F7F;
constexpr uint32_t ART_TEX_OP = 7;
// The picture is drawn like the UI's other images: texture colour and alpha
// as they are (layer flags 9 gave a white rectangle on this renderer).
constexpr uint32_t PICTURE_LAYER_FLAGS = FRAME_IMAGE_LAYER_FLAGS | 0x12;
constexpr uint32_t PICTURE_MATERIAL_FLAGS = 0x20003E0;
// One level: the picture fills the window and is never drawn below 0.7 of
// its size (not even at the smallest window, 800 x 600, where it stands at
// 0.78), so a mip level would never be chosen, while the rasteriser would
// work out the level for every pixel.
constexpr uint32_t REGION_TEXTURE_FLAGS = 0x10 | GR_TEXTURE_NO_MIP_LEVELS;

// State of the one loading screen. The shown fields remember what the child controls last
// received, so that OnTick can skip settings that change nothing.
struct LdState {
    unsigned count;
    FrameId frame;
    LdScreenState screen;
    LdBackground background;
    uint32_t backgroundFile;
    // The status and file-count texts last set (text id 0: none yet).
    LdText shownStatus;
    LdText shownFileCount;
    uint32_t shownPercent;  // the progress last logged (101: none yet)
};
LdState s_ld;

// The size check keeps the copy exact: the connection gives raw bytes, which are taken over as an
// ExeAddr without conversion.
void DefaultServerAddress(ExeAddr* out) {
    static_assert(sizeof(ExeAddr) == MISSION_SERVER_BYTES);
    uint8_t bytes[MISSION_SERVER_BYTES];
    MissionCliGetConnectionServer(bytes);
    std::memcpy(out, bytes, sizeof *out);
}

void DefaultProgress(LdProgressReport* out) {
    DownloadGetProgress(&out->signature, &out->percent, &out->state, &out->bytes, &out->bytesPerSecond,
                        &out->filesLeft);
}

bool DefaultMapLoaded() {
    return MapIsCreated();
}

uint32_t DefaultNowMs() {
    return TimeGetMs();
}

// Filled by position, so the order must match the fields of LdFrameSources.
const LdFrameSources kDefaultSources = {DefaultServerAddress, DefaultProgress, DefaultMapLoaded, DefaultNowMs,
                                        LdSnapshotDeviceCanRead, LdSnapshotTake};
// Where the screen gets its address, progress, clock and snapshots from; never null, as
// LdFrameSetSources puts the defaults back for null.
const LdFrameSources* s_sources = &kDefaultSources;

// Sets a text with none to three numbers, each in the next numbered parameter slot. A missing
// child is ignored. A count above three is treated as three, the same limit SameText compares.
void SetCoded(FrameId child, const LdText& text) {
    if (!child)
        return;
    switch (text.paramCount) {
    case 0:
        CtlTextSetCodedText(child, TextEncode(text.textId, {}));
        break;
    case 1:
        CtlTextSetCodedText(child, TextEncode(text.textId, {TextParam::Num(TEXT_PARAM_NUM1, text.params[0])}));
        break;
    case 2:
        CtlTextSetCodedText(child, TextEncode(text.textId, {TextParam::Num(TEXT_PARAM_NUM1, text.params[0]),
                                                            TextParam::Num(TEXT_PARAM_NUM1 + 1, text.params[1])}));
        break;
    default:
        CtlTextSetCodedText(child, TextEncode(text.textId, {TextParam::Num(TEXT_PARAM_NUM1, text.params[0]),
                                                            TextParam::Num(TEXT_PARAM_NUM1 + 1, text.params[1]),
                                                            TextParam::Num(TEXT_PARAM_NUM1 + 2, text.params[2])}));
        break;
    }
}

// Compares only the parameters in use, so leftovers beyond paramCount do not make equal texts
// differ. A cleared LdText has text id 0 and so differs from any real text.
bool SameText(const LdText& a, const LdText& b) {
    if (a.textId != b.textId || a.paramCount != b.paramCount)
        return false;
    for (unsigned i = 0; i < a.paramCount && i < 3; ++i)
        if (a.params[i] != b.params[i])
            return false;
    return true;
}

// The line's visibility is also the done mark: it is created hidden, shown once the address is
// known, and from then on the source is not asked again. Showing it earlier would stop the polling
// with no address set.
void UpdateServerLine(FrameId frame) {
    FrameId line = FrameGetChild(frame, LD_FRAME_CODE_SERVER_IP);
    if (!line || FrameIsShown(line))
        return;
    ExeAddr addr = {};
    s_sources->serverAddress(&addr);
    if (!reinterpret_cast<const uint8_t*>(&addr)[0])
        return;  // not known yet: asked again next tick
    char16_t text[32] = {};
    ExeAddrToString(&addr, text, 32, 0);
    CtlTextSetCodedText(line, TextEncode(LD_TEXT_SERVER_ADDRESS, {TextParam::Str(TEXT_PARAM_LITERAL1, text)}));
    FrameShow(line, true);
}

// Stops once the screen has finished, so bar and texts stand still during the fade. Otherwise it
// feeds the current report and time to LdScreenTick and touches the controls only when that
// reports an update.
void OnTick(FrameId frame) {
    if (s_ld.screen.gate.finished)
        return;
    UpdateServerLine(frame);
    LdProgressReport report = {};
    s_sources->progress(&report);
    LdTickUpdate update;
    if (!LdScreenTick(&s_ld.screen, report, s_sources->nowMs(), &update))
        return;
    if (FrameId bar = FrameGetChild(frame, LD_FRAME_CODE_PROGRESS))
        FrameSend(bar, CTL_PROGRESS_MSG_SET_PERCENT, reinterpret_cast<void*>(uintptr_t(update.percent)), nullptr);
    // The start value 101 lies outside the percentages, so a first report of 0 is logged too.
    if (update.percent != s_ld.shownPercent) {
        s_ld.shownPercent = update.percent;
        LogWrite(LOG_DEBUG, "Loading: %u %%", update.percent);
    }
    // A text is set again only when it changes: the progress report's
    // signature also moves with the falling speed estimate, and each setting
    // repaints the line.
    if (update.hasStatus && !SameText(update.status, s_ld.shownStatus)) {
        s_ld.shownStatus = update.status;
        SetCoded(FrameGetChild(frame, LD_FRAME_CODE_STATUS), update.status);
    }
    if (!SameText(update.fileCount, s_ld.shownFileCount)) {
        s_ld.shownFileCount = update.fileCount;
        SetCoded(FrameGetChild(frame, LD_FRAME_CODE_FILE_COUNT), update.fileCount);
    }
}

// Everything hangs from the progress bar: the texts take their left and right edges from it and
// are not placed without it. In a 1000 x 768 client area the bar is measured for 800 wide; if it
// takes that, it runs from x = 100 to 900 at y = 16, and the band is 100 high.
void OnLayout(FrameId frame, float w, float h) {
    FrameId bar = FrameGetChild(frame, LD_FRAME_CODE_PROGRESS);
    FrameId status = FrameGetChild(frame, LD_FRAME_CODE_STATUS);
    FrameId files = FrameGetChild(frame, LD_FRAME_CODE_FILE_COUNT);
    if (bar) {
        MathVec2 size = FrameMeasure(bar, {0.8f * w, 0.0f});
        float x = (w - size.x) / 2.0f, y = h * 0.020833334f;
        FrameSetRect(bar, {x, y}, size);
        float top = y + size.y;
        // A missing status line counts as zero wide, so the file count is then hidden only if it
        // is wider than the bar.
        MathVec2 statusSize = status ? FrameMeasure(status, {w, h}) : MathVec2{0, 0};
        if (status)
            FrameSetRect(status, {x, top + 4.0f}, statusSize);
        if (files) {
            MathVec2 filesSize = FrameMeasure(files, {w, h});
            float right = x + size.x;
            // The file count sits right-aligned on the status line and
            // disappears when the two would overlap.
            if (right - filesSize.x < x + statusSize.x) {
                FrameShow(files, false);
            } else {
                FrameSetRect(files, {right - filesSize.x, top + 4.0f}, filesSize);
                // Shown explicitly, since an earlier, narrower layout may have hidden it.
                FrameShow(files, true);
            }
        }
    }
    if (FrameId band = FrameGetChild(frame, LD_FRAME_CODE_BAND))
        FrameSetRect(band, {0.0f, 0.0f}, {w, h * 0.13020833f});
}

// Returns 0 when there is no texture or no hook to make a material; ShowPicture passes that on as
// an image without a picture.
uint32_t PictureMaterial(HGrTexture texture) {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!texture || !hooks.createMaterial)
        return 0;
    const uint32_t texOp = ART_TEX_OP, layerFlags = PICTURE_LAYER_FLAGS;
    return hooks.createMaterial(1, &texture, &texOp, &layerFlags, PICTURE_MATERIAL_FLAGS, 0, 0);
}

// Takes over the caller's texture handle and closes it in every case, so callers must not use it
// afterwards. The material is made before that close, and its own reference is released only after
// the image control has been given it.
void ShowPicture(FrameId image, HGrTexture texture, MathVec2 naturalSize, MathVec2 windowSize, MathVec2 windowStart) {
    const uint32_t material = PictureMaterial(texture);
    if (texture)
        HandleClose(HandleRecOf(texture));  // the material holds it
    CtlImgSetImage(image, material, naturalSize, windowSize, windowStart);
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (material && hooks.releaseMaterial)
        hooks.releaseMaterial(material);
}

// The snapshot fills the texture and is shown at the back buffer's size.
bool ShowSnapshot(FrameId image, uint32_t width, uint32_t height) {
    HGrTexture texture = s_sources->snapshot(width, height);
    // Nothing is recorded before the snapshot has succeeded, so on false the caller can still
    // choose the region picture for the same image frame.
    if (!texture)
        return false;
    s_ld.background = LdBackground::Snapshot;
    s_ld.backgroundFile = 0;
    ShowPicture(image, texture, {float(width), float(height)}, {1.0f, 1.0f}, {0.0f, 0.0f});
    return true;
}

// Records the region picture as the background even if the art cannot be loaded; the image then
// simply has no material. Reads the region from s_ld.screen, so LdScreenBegin must have run.
void ShowRegionPicture(FrameId image) {
    s_ld.background = LdBackground::Region;
    s_ld.backgroundFile = LdRegionPictureFile(s_ld.screen.region);
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    HGrTexture texture = nullptr;
    if (hooks.loadArt) {
        char16_t path[32];
        FileIdToPath(s_ld.backgroundFile, path);
        texture = hooks.loadArt(path, REGION_TEXTURE_FLAGS);
    }
    // The pictures are 1024 x 768 in a 1024 x 512 texture window, drawn half a
    // texel in from each edge.
    const float tw = float(LD_REGION_TEXTURE_WIDTH), th = float(LD_REGION_TEXTURE_HEIGHT);
    // Going down, the window starts at 0.5/512 and spans 511/512, so it ends at 511.5/512.
    // Filtering at the edge then does not reach past the outermost texels.
    ShowPicture(image, texture, {float(LD_REGION_PICTURE_WIDTH), float(LD_REGION_PICTURE_HEIGHT)},
                {1.0f - 1.0f / tw, 1.0f - 1.0f / th}, {0.5f / tw, 0.5f / th});
}

}  // namespace

// Keeps the pointer and makes no copy, so the table must live until it is replaced. Only
// deviceCanRead and snapshot may be null, which rules out snapshots; the other entries are called
// unchecked.
void LdFrameSetSources(const LdFrameSources* sources) {
    s_sources = sources ? sources : &kDefaultSources;
}

// The frame is 0 while no loading screen exists. The background values beside it are not cleared
// on destruction and still describe the last screen.
FrameId LdFrameGet() {
    return s_ld.frame;
}

LdBackground LdFrameGetBackground() {
    return s_ld.background;
}

uint32_t LdFrameGetBackgroundFile() {
    return s_ld.backgroundFile;
}

// Builds the background child anew each time, and can be called again while the screen is up. The
// old child goes first, as the new one takes the same child code.
void LdFrameSetBackground(bool snapshotFlag) {
    ASSERT(s_ld.frame);
    FrameId frame = s_ld.frame;
    if (FrameId old = FrameGetChild(frame, LD_FRAME_CODE_BACKGROUND))
        FrameDestroy(old);
    FrameId image = FrameCreate(frame, 0x2080, LD_FRAME_CODE_BACKGROUND, CtlImgProc, 0, nullptr);
    // Layer -1 puts the picture behind the other children; the server line, for one, is on layer
    // 2.
    FrameSetLayer(image, -1);
    FrameSetTransparent(image, false);
    uint32_t width = 0, height = 0;
    // Both hooks are tested before the call. If the device cannot be read, the sizes go on to the
    // choice as 0 unless the hook wrote them.
    const bool canRead = s_sources->deviceCanRead && s_sources->snapshot && s_sources->deviceCanRead(&width, &height);
    const LdBackground chosen =
        LdChooseBackground(s_ld.screen.params.mapId, snapshotFlag, s_sources->mapLoaded(), canRead, width, height);
    // Being chosen is not enough: a snapshot that yields no texture falls through to the region
    // picture, so the screen still gets a background.
    if (chosen == LdBackground::Snapshot && ShowSnapshot(image, width, height))
        return;
    ShowRegionPicture(image);
}

// Draws the strip only when bit 0 of the requested layers is set; a repaint of other layers adds
// nothing.
int32_t LdFrameStripProc(const FrameMsgHdr& hdr, void* data, void*) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        return 1;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec->layers & 1)
            UiArtAddBottomStrip(hdr.frameId, {rec->width, rec->height}, 0);
        return 1;
    }
    default:
        return 0;
    }
}

// Runs the screen's life: creation starts the state, ticks and download tracking, the finish
// message starts a fade that destroys the frame, and destruction undoes the registrations. All
// state is in s_ld, so only one such frame may exist at a time.
int32_t LdFrameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    (void)out;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERT(!s_ld.count++);
        // The message data points at a word that in turn holds the address of the parameters.
        const auto* params = reinterpret_cast<const LdCreateParams*>(*static_cast<uintptr_t*>(data));
        ASSERT(params);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        FrameId line = FrameCreate(hdr.frameId, 0, LD_FRAME_CODE_SERVER_IP, CtlTextProc, 0, u"ServerIp");
        FrameSetLayer(line, 2);
        CtlTextSetColor(line, SERVER_IP_COLOR);
        // Must start hidden, because UpdateServerLine takes a shown line as already filled.
        FrameShow(line, false);
        // Set before LdFrameSetBackground, which asserts it.
        s_ld.frame = hdr.frameId;
        s_ld.shownStatus = LdText{};
        s_ld.shownFileCount = LdText{};
        s_ld.shownPercent = 101;
        // Must come before the background is chosen, as the choice reads the map id, and the
        // region picture the region, from this state.
        LdScreenBegin(&s_ld.screen, *params, s_sources->nowMs());
        LdFrameSetBackground(params->snapshotFlag != 0);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        // Earlier downloads are cancelled before this screen makes its own manifest request and
        // starts tracking.
        DownloadCancelAll();
        DownloadRequestBaseManifest();
        DownloadTrackStart(params->downloadWait != 0, true);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        ASSERT(s_ld.count == 1);
        --s_ld.count;
        // Tells a screen that went through the finish message from one destroyed before its
        // loading was done, which logs nothing.
        if (s_ld.screen.gate.finished)
            LogWrite(LOG_DEBUG, "Loading: the loading screen has faded out");
        DownloadTrackStop();
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
        s_ld.frame = 0;
        return 1;
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        OnLayout(hdr.frameId, rec->clientWidth, rec->clientHeight);
        return 1;
    }
    case FRAME_MSG_TICK:
        OnTick(hdr.frameId);
        return 1;
    case LD_FRAME_MSG_FINISH:
        if (s_ld.screen.gate.finished)
            return 1;  // fading already
        // Marks the screen finished before the fade starts; ticks during the fade then return at
        // once, and a second finish message does not restart it. The frame destroys itself when
        // the fade ends, so the caller need not.
        LdScreenFinish(&s_ld.screen);
        FrameFadeOpacity(hdr.frameId, 1.0f, 0.0f, LD_FRAME_FADE_SECONDS, FRAME_FADE_DESTROY);
        LogWrite(LOG_DEBUG, "Loading: the world is ready, the loading screen fades out");
        return 1;
    default:
        return 0;
    }
}
