// The play-mode choice (see UiPlayMode.h).
#include "Game/Ui/PreGame/UiPlayMode.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/PreGame/UiPregame.h"

namespace {

constexpr uint32_t kTextBack = 27;
constexpr uint32_t kTextNext = 28;
constexpr uint32_t kTextTitle = 379;
constexpr uint32_t kTextPveCard = 380;
constexpr uint32_t kTextPvpCard = 382;
constexpr uint32_t kTextPveRestrict = 384;
constexpr uint32_t kTextPvpRestrict = 85988;
// Set for both cards, because AddCard may recolour the texture after loading it.
constexpr uint32_t kCardTextureFlags = GR_TEXTURE_ENABLE_MODIFICATION;
constexpr float kGreySaturation = 0.3f;
constexpr float kGreyLightness = 0.8f;
constexpr uint32_t kTextStyleCards = 9;
// Passed by address as the create parameter, so it has static storage and outlasts Create.
const UiCardSelectParams kCards = {0.6f, 0.6f, -0.2f, 0.0f, 1.0f, 4};

bool AllowAll() {
    return true;
}
// Both kinds are allowed until UiPlayModeSetSources says otherwise.
const UiPlayModeSources kDefaultSources = {AllowAll, AllowAll};
// Shared by all instances and read only in Create, so a change does not affect a screen that
// already exists.
UiPlayModeSources s_sources = kDefaultSources;

struct PlayMode {
    // Index 0 is PvE and 1 is PvP, the same as the card indices. Filled once in Create.
    bool allowed[2];
};

// The frame's parameter slot owns the PlayMode: set on create, and 0 again after destroy.
PlayMode* Of(const FrameMsgHdr& hdr) {
    return reinterpret_cast<PlayMode*>(*hdr.param);
}

// The index must equal the card's position in the control, since the text is set by index after
// the card is added. A texture that fails to load does not skip the add, so later cards keep their
// positions.
void AddCard(FrameId cards, uint32_t file, bool selectable, uint32_t textId, uint32_t index) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(file, 0, path);
    HGrTexture texture = GrTextureCreateFromFile(path, kCardTextureFlags);
    // A kind the account may not create shows greyed and darker.
    if (texture && !selectable)
        GrTextureAdjustColors(texture, 0.0f, 1.0f, 0.0f, kGreySaturation, kGreyLightness);
    // The recolouring has to come before this, as the material is built from the texture. Each
    // handle is closed only after the call that uses it.
    HGrMaterial material = UiCardSelectMakeMaterialFromTexture(texture);
    if (texture)
        GrTextureClose(texture);
    const float whole[4] = {0, 0, 1, 1};
    UiCardSelectAdd(cards, selectable, material, whole);
    if (material)
        GrMaterialClose(material);
    UiCardSelectSetText(cards, index, TextEncode(textId, {}), false);
}

void Create(FrameId frame, PlayMode* mode) {
    // A missing callback counts as not allowed, unlike a null sources pointer, which restores the
    // defaults that allow both.
    mode->allowed[0] = s_sources.pveAllowed && s_sources.pveAllowed();
    mode->allowed[1] = s_sources.pvpAllowed && s_sources.pvpAllowed();
    const FrameId back = FrameCreate(frame, 0x42000, UI_PLAY_MODE_CODE_BACK, UiCtlBtnProc, 0, u"Back");
    CtlBtnSetCodedText(back, TextEncode(kTextBack, {}));
    const FrameId next = FrameCreate(frame, 0x44000, UI_PLAY_MODE_CODE_NEXT, UiCtlBtnProc, 0, u"Next");
    CtlBtnSetCodedText(next, TextEncode(kTextNext, {}));
    const FrameId title = FrameCreate(frame, 0x24000, UI_PLAY_MODE_CODE_TITLE, UiCtlTitleProc, 0, u"Title");
    CtlTextSetCodedText(title, TextEncode(kTextTitle, {}));
    FrameSetLayer(title, 1);
    const FrameId cards = FrameCreate(frame, 128, UI_PLAY_MODE_CODE_CARDS, UiCardSelectProc,
                                      reinterpret_cast<uintptr_t>(&kCards), nullptr);
    FrameSetLayer(cards, -1);
    FrameSetTextStyle(cards, kTextStyleCards);
    // The order of these two calls fixes PvE as card 0 and PvP as card 1, which the allowed array,
    // the hover texts and the reported choice rely on.
    AddCard(cards, UI_PLAY_MODE_CARD_PVE_FILE, mode->allowed[0], kTextPveCard, 0);
    AddCard(cards, UI_PLAY_MODE_CARD_PVP_FILE, mode->allowed[1], kTextPvpCard, 1);
    // Why a card cannot be chosen shows while the pointer is on it.
    const FrameId pve = FrameCreate(frame, FRAME_STYLE_HIDDEN, UI_PLAY_MODE_CODE_PVE_RESTRICT, CtlTextProc, 0,
                                    u"TxtPvmRestrict");
    CtlTextSetCodedText(pve, TextEncode(kTextPveRestrict, {}));
    const FrameId pvp = FrameCreate(frame, FRAME_STYLE_HIDDEN, UI_PLAY_MODE_CODE_PVP_RESTRICT, CtlTextProc, 0,
                                    u"TxtPvpRestrict");
    CtlTextSetCodedText(pvp, TextEncode(kTextPvpRestrict, {}));
    // PvE is preselected when both are allowed; when neither is, no card is selected here.
    if (mode->allowed[0])
        UiCardSelectSetSelected(cards, 0);
    else if (mode->allowed[1])
        UiCardSelectSetSelected(cards, 1);
    FrameApplyForm(frame, u"CharCreate-PvpPvm");
    FrameSetGamepadFlags(frame, FRAME_GAMEPAD_FOCUS_TARGET, 0);
}

// Shared by the Next button and the double click. The index comes from the card control's current
// selection, not from the notification that led here.
void Chosen(FrameId frame) {
    const int32_t index = UiCardSelectGetSelected(FrameGetChild(frame, UI_PLAY_MODE_CODE_CARDS));
    FrameNotify(frame, UI_PLAY_MODE_NOTIFY_CHOSEN, uintptr_t(index), nullptr);
}

void OnNotify(FrameId frame, const PlayMode& mode, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case UI_PLAY_MODE_CODE_CARDS: {
            const auto* rec = reinterpret_cast<const UiCardSelectNotifyRec*>(n.param);
            // Only 0 and 1 are valid in the allowed array, so other indices are dropped before it
            // is read.
            if (!rec || rec->index > 1)
                return;
            if (n.notifyId == UI_CARD_SELECT_NOTIFY_HOVER) {
                // The value is non-zero while the pointer is on the card. With PvE disallowed,
                // hovering card 0 shows the PvE text and hides the PvP one; leaving it sends 0 and
                // hides both. Both texts are updated each time, so one cannot linger when the
                // pointer moves to the other card.
                const bool restricted = !mode.allowed[rec->index] && rec->value;
                FrameShow(FrameGetChild(frame, UI_PLAY_MODE_CODE_PVE_RESTRICT), restricted && rec->index == 0);
                FrameShow(FrameGetChild(frame, UI_PLAY_MODE_CODE_PVP_RESTRICT), restricted && rec->index == 1);
            } else if (n.notifyId == UI_CARD_SELECT_NOTIFY_SELECT && mode.allowed[rec->index] && rec->value) {
                // A double click chooses at once.
                Chosen(frame);
            }
            return;
        }
        case UI_PLAY_MODE_CODE_NEXT:
            if (n.notifyId == 7) {
                Chosen(frame);
                UiPregamePlayUiSound(UI_PLAY_MODE_SOUND);
            }
            return;
        case UI_PLAY_MODE_CODE_BACK:
            if (n.notifyId == 7) {
                // Disabled before the notification, so the screen takes no more input while the
                // parent goes back; nothing here enables it again. The sound call needs no frame
                // and can follow.
                FrameEnable(frame, false);
                FrameNotify(frame, UI_PLAY_MODE_NOTIFY_BACK, 0, nullptr);
                UiPregamePlayUiSound(UI_PLAY_MODE_SOUND);
            }
            return;
        default:
            return;
    }
}

}  // namespace

void UiPlayModeSetSources(const UiPlayModeSources* sources) {
    // The struct is copied, so the caller's need not outlive the call, but the functions it points
    // to must stay callable.
    s_sources = sources ? *sources : kDefaultSources;
}

int32_t UiPlayModeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            // Both kinds start as disallowed. The pointer is stored before Create runs, so a
            // notification raised while the children are being set up already finds its state.
            auto* mode = new PlayMode{};
            *hdr.param = reinterpret_cast<uintptr_t>(mode);
            Create(hdr.frameId, mode);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            // Clearing the slot afterwards makes Of return null, so a late notification is ignored
            // instead of reaching freed memory.
            delete Of(hdr);
            *hdr.param = 0;
            return 1;
        case FRAME_MSG_SHOW:
            // The data pointer itself is the flag: non-zero when the frame is being shown, which
            // restarts the cards' fade. Hiding goes straight to the base handler.
            if (reinterpret_cast<uintptr_t>(data))
                FrameSend(FrameGetChild(hdr.frameId, UI_PLAY_MODE_CODE_CARDS), UI_CARD_SELECT_MSG_RESTART_FADE,
                          nullptr, nullptr);
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_NOTIFY:
            // Needs both the state and a record; the message is reported as handled either way.
            if (Of(hdr) && data)
                OnNotify(hdr.frameId, *Of(hdr), *static_cast<const FrameNotifyRec*>(data));
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
    }
}
