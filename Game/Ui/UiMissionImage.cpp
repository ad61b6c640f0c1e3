// The mission picture (see UiMissionImage.h).
#include "Game/Ui/UiMissionImage.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Download/Download.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

namespace {

// Shows a mission's picture in an image child, framed and captioned as the styles ask. The create
// parameter and the set message both end in SetMission, which goes from mission to file, from file
// to material and from material to the image child. References are handed along this path: each
// step closes its own once the next holder has the object.
constexpr uint32_t kImageStyles = 0x80;
constexpr uint32_t kCaptionStyles = 0xA4080;
constexpr uint32_t kCaptionStyle = 8;
constexpr uint32_t kCaptionColor = 0xFFE6E6E6;
constexpr uint32_t kMissingColor = 0xFFFF00FF;
constexpr uint32_t kDownloadFlags = 16;
constexpr uint32_t kTexOp = 7;
constexpr uint32_t kLayerFlags = 402;
constexpr uint32_t kMaterialFlags = 0x20003E0;
// Passed as the natural size of whatever picture is set, without asking the file for its own size.
constexpr float kNaturalSide = 256.0f;

class MissionImage : public UiCtlInstance {
public:
    // The image child is made before SetMission runs, because SetMission finds it by its child
    // code.
    void OnCreate(void* data) override {
        const FrameId image = FrameCreate(m_frameId, kImageStyles, UI_MISSION_IMAGE_CODE_IMAGE, CtlImgProc, 0, nullptr);
        FrameSetLayer(image, 1);
        if (!FrameTestStyles(m_frameId, UI_MISSION_IMAGE_STYLE_NO_BORDER))
            FrameSubclass(image, UiCtlBorderProc, 1);
        if (!FrameTestStyles(m_frameId, UI_MISSION_IMAGE_STYLE_NO_CAPTION)) {
            const FrameId caption =
                FrameCreate(m_frameId, kCaptionStyles, UI_MISSION_IMAGE_CODE_CAPTION, CtlTextProc, 0, nullptr);
            CtlTextSetCodedText(caption, TextEncodeId(UI_MISSION_IMAGE_CAPTION_TEXT));
            FrameSetTextStyle(caption, kCaptionStyle);
            CtlTextSetColor(caption, kCaptionColor);
        }
        // The data points at the create parameter. Without data the mission is 0, which has a
        // picture of its own; an empty start needs the value 877.
        const uint32_t mission = data ? uint32_t(*static_cast<uintptr_t*>(data)) : 0;
        if (mission != UI_MISSION_IMAGE_NONE)
            SetMission(mission);
        FrameSetMouseFlags(m_frameId, 0, 0xFFFFFFFF);
    }
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) override {
        (void)out;
        if (hdr.msgId != UI_MISSION_IMAGE_MSG_SET)
            return false;
        // The message carries the number in the pointer itself, so null data is mission 0 and not
        // a missing value.
        SetMission(uint32_t(uintptr_t(data)));
        *result = 1;
        return true;
    }
    // Takes the smaller side for both directions: 200 by 120 available gives 120 by 120.
    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return;
        const float side = rec->availableWidth < rec->availableHeight ? rec->availableWidth : rec->availableHeight;
        rec->desired[0] = rec->desired[1] = side;
    }

private:
    // A mission past the table is logged and the picture set before stays. Otherwise the image is
    // given the material and the reference made here is released.
    void SetMission(uint32_t mission) {
        if (mission >= MISSIONS) {
            LogWrite(LOG_ERROR, "UiMissionImage: mission %u is past the mission table; not shown", mission);
            return;
        }
        // A mission without a picture gives file 0, which becomes the solid material, so the image
        // is set in that case too.
        const uint32_t material = UiMaterialFromFileId(UiMissionImageFile(mission));
        CtlImgSetImage(FrameGetChild(m_frameId, UI_MISSION_IMAGE_CODE_IMAGE), material, {kNaturalSide, kNaturalSide},
                       {1, 1}, {0, 0});
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        if (material && hooks.releaseMaterial)
            hooks.releaseMaterial(material);  // the image holds its own
    }
};

}  // namespace

// Mission 0 is answered before the table is asked. The range is checked before the lookup, so a
// number past the table gives 0, as does a mission without client data.
uint32_t UiMissionImageFile(uint32_t mission) {
    if (mission == 0)
        return UI_MISSION_IMAGE_FILE_FIRST;
    const ConstMissionData* data = mission < MISSIONS ? ConstMissionGetClientData(mission) : nullptr;
    return data ? data->mapFileId : 0;
}

// Returns 0 when the renderer offers no createMaterial hook, before any file is requested.
// Otherwise the texture comes from the fixed texels for file 0 or from the art file.
uint32_t UiMaterialFromFileId(uint32_t fileId) {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!hooks.createMaterial)
        return 0;
    HGrTexture texture = nullptr;
    if (fileId == 0) {
        // The smallest texture the renderer makes, all of the one colour.
        static const uint32_t kTexels[4 * 4] = {kMissingColor, kMissingColor, kMissingColor, kMissingColor,
                                                kMissingColor, kMissingColor, kMissingColor, kMissingColor,
                                                kMissingColor, kMissingColor, kMissingColor, kMissingColor,
                                                kMissingColor, kMissingColor, kMissingColor, kMissingColor};
        if (hooks.createImage)
            texture = hooks.createImage(kTexels, 4, 4, 0);
    } else {
        // The request goes out before the path is loaded, so the download manager knows of the
        // file first.
        DownloadRequestFiles(1, &fileId, kDownloadFlags);
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(fileId, path);
        if (hooks.loadArt)
            texture = hooks.loadArt(path, 0);
    }
    const uint32_t texOp = kTexOp, layerFlags = kLayerFlags;
    // One layer only, so the addresses of single values serve as arrays of length 1.
    const uint32_t material = hooks.createMaterial(1, &texture, &texOp, &layerFlags, kMaterialFlags, 0, 0);
    if (texture)
        HandleClose(HandleRecOf(texture));  // the material holds it
    return material;
}

int32_t UiMissionImageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<MissionImage>(hdr, data, out);
}
