// The loading screen's content (see LdFrameContent.h).
#include "Game/Ui/PreGame/LdFrameContent.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/PreGame/LdFrame.h"

#include <utility>

namespace {

constexpr uint32_t kMissionStyles = 0x24000;
constexpr uint32_t kMissionTextStyle = 8;
constexpr uint32_t kMissionColor = 0xFFFFFFFF;
constexpr uint32_t kBarStyles = 0x2100;
constexpr uint32_t kBarSkin = 1;
constexpr uint32_t kStatusStyles = 0x80100;
constexpr uint32_t kFileCountStyles = 0x8100;
constexpr uint32_t kTextFlags = 8;
constexpr uint32_t kBandStyles = 0x100;
constexpr uint32_t kStripStyles = FRAME_STYLE_FILL_PARENT;
// The band's picture: texture flags, layer operation and flags, material
// flags.
constexpr uint32_t kBandTextureFlags = 0x30;
constexpr uint32_t kBandTexOp = 7;
constexpr uint32_t kBandLayerFlags = 0x112;
constexpr uint32_t kBandMaterialFlags = 0x20003E0;
constexpr MathVec2 kBandSize = {512.0f, 128.0f};

// Loads the band art, wraps it in a one-layer material and hands that to the image control. Each
// hook is optional: without loadArt or createMaterial the material stays 0, and the band is still
// given its size below.
void SetBandPicture(FrameId band) {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    uint32_t material = 0;
    if (hooks.loadArt && hooks.createMaterial) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(LD_FRAME_BAND_FILE, path);
        HGrTexture texture = hooks.loadArt(path, kBandTextureFlags);
        const uint32_t texOp = kBandTexOp, layerFlags = kBandLayerFlags;
        // The layer count is 1, so the texture, operation and flags are each passed as the address
        // of a single value, which is why the two constants are copied into locals first.
        material = hooks.createMaterial(1, &texture, &texOp, &layerFlags, kBandMaterialFlags, 0, 0);
        if (texture)
            HandleClose(HandleRecOf(texture));  // the material holds it
    }
    CtlImgSetImage(band, material, kBandSize, {1.0f, 1.0f}, {0.0f, 0.0f});
    // Our own reference is dropped only after the control has been given the material. A zero
    // material has nothing to release.
    if (material && hooks.releaseMaterial)
        hooks.releaseMaterial(material);
}

// Layer 1 keeps a text above the background picture, which sits on layer -1.
FrameId MakeText(FrameId loading, uint32_t styles, uint32_t code, const char16_t* name) {
    const FrameId text = FrameCreate(loading, styles, code, CtlTextProc, 0, name);
    FrameSetLayer(text, 1);
    return text;
}

}  // namespace

// Each child gets a fixed LD_FRAME_CODE_ value, and LdFrameProc's later updates depend on finding
// it under that code. Changing a code or control class here therefore breaks those updates.
void LdFrameBuildContent(FrameId loading, uint32_t mapId) {
    const FrameId mission = MakeText(loading, kMissionStyles, LD_FRAME_CODE_MISSION, u"Mission");
    FrameSetTextStyle(mission, kMissionTextStyle);
    CtlTextSetColor(mission, kMissionColor);
    // The range check comes before the table lookup, so MISSIONS itself, which LdFrameScreenProc
    // passes when it has no parameters, is a valid way to ask for an empty name.
    const ConstMissionData* data = mapId < MISSIONS ? ConstMissionGetClientData(mapId) : nullptr;
    if (data && data->nameTextId != TEXT_ID_NONE)
        CtlTextSetCodedText(mission, TextEncodeId(data->nameTextId));

    const FrameId bar = FrameCreate(loading, kBarStyles, LD_FRAME_CODE_PROGRESS, UiCtlProgressActionProc, 0, nullptr);
    FrameSetLayer(bar, 1);
    // The skin number travels inside the pointer-sized argument itself; it is not the address of a
    // value.
    FrameSend(bar, UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN, reinterpret_cast<void*>(uintptr_t(kBarSkin)), nullptr);

    // Both texts begin as LD_TEXT_STARTING and keep it until the first accepted progress report
    // replaces them. A report with a negative file count then turns the second one into
    // LD_TEXT_NONE.
    for (const auto& [code, styles] : {std::pair{LD_FRAME_CODE_STATUS, kStatusStyles},
                                       std::pair{LD_FRAME_CODE_FILE_COUNT, kFileCountStyles}}) {
        const FrameId text = MakeText(loading, styles, code, nullptr);
        FrameSend(text, CTLTEXT_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(kTextFlags)), nullptr);
        CtlTextSetCodedText(text, TextEncodeId(LD_TEXT_STARTING));
    }

    FrameCreate(loading, kStripStyles, LD_FRAME_CODE_STRIP, LdFrameStripProc, 0, nullptr);
    SetBandPicture(FrameCreate(loading, kBandStyles, LD_FRAME_CODE_BAND, CtlImgProc, 0, nullptr));
    // The form is applied last, when all the children made here exist for it to place.
    FrameApplyForm(loading, LD_FRAME_FORM);
}

// Works as a subclass: it names LdFrameProc as its base when the class is made, adds the content
// on create, and leaves other messages to the base.
int32_t LdFrameScreenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = LdFrameProc;
            return 0;
        case FRAME_MSG_CREATE: {
            // Two steps of indirection: data points to a word, and that word holds the address of
            // the LdCreateParams. Either may be null, in which case the screen is built without a
            // name.
            const auto* params = data ? reinterpret_cast<const LdCreateParams*>(*static_cast<uintptr_t*>(data)) : nullptr;
            const MapId map = params ? params->mapId : MISSIONS;
            LdFrameBuildContent(hdr.frameId, map);
            LogWrite(LOG_DEBUG, "Loading: the loading screen shows map %u", map);
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
    }
}
