// The character selector (see UiChSelector.h).
#include "Game/Ui/Char/UiChSelector.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Char/UiChCards.h"
#include "Game/Ui/Char/UiChList.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/Char/UiChSelectLogic.h"
#include "Game/Ui/Char/UiChStrip.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextName = 8;      // "%str1%"
constexpr uint32_t kTextCreate = 447;  // an empty slot's caption
constexpr uint32_t kTexOp = 7;
// Pictures are drawn like the UI's other images: texture colour and alpha as
// they are.
constexpr uint32_t kLayerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
constexpr uint32_t kPictureFlags = 0x20003E0;
constexpr uint32_t kTextureFlags = 0;

// The card camera: it looks at the figure's head from in front and a
// little below, through a narrow square view.
constexpr MathVec3 kDefaultTarget = {0, 0, -60};
constexpr MathVec3 kEyeOffset = {0, 77.077f, 27.728f};
constexpr float kViewAngle = 0.21055f;
constexpr float kViewDistance = 1000;
// The figure's light on the cards: from the front, above and to the left.
constexpr MathVec3 kLightDirection = {0.4f, -0.7f, 0.6f};
constexpr uint8_t kLightColor[3] = {255, 244, 224};
constexpr uint8_t kLightSecondColor[3] = {96, 104, 128};

UiChSelectorStrip s_strip;

uint64_t s_renderedCards;
uint32_t s_capsMask = 0xFFFFFFFFu;

struct Card {
    NetCharacterSummary summary;
    uintptr_t picture;              // the region picture's material in the strip, 0 without one
    HGrModel background = nullptr;  // the picture over a whole render target
    uint32_t backgroundMaterial = 0;
    HGrTexture backgroundTexture = nullptr;  // the picture's texture (a reference), to see it arrive
    UiChModel* model = nullptr;  // the character's figure (one reference), null without one
    std::vector<HGrModel> drawList;
    int32_t target = -1;        // the render target holding its picture, -1 for none
    bool renderAgain = false;   // its picture had not arrived when it was rendered
};

// The eight render targets the cards' pictures are drawn into. Each picture
// is copied out of its target into a texture never drawn into, which the
// card shows: a software rasteriser finishes the frame's drawing so far
// before it samples each further texture that has been drawn into.
struct Targets {
    HGrTexture texture[CHSELECTOR_TARGETS] = {};
    HGrTexture picture[CHSELECTOR_TARGETS] = {};  // the copies the cards show
    uintptr_t material[CHSELECTOR_TARGETS] = {};  // the strip's kind, over the copy
    uint32_t next = 0;
    bool available = false;
    HGrLightZone zone = nullptr;  // the figures' light while a card renders
    HGrLight light = nullptr;
};

struct Selector {
    std::vector<std::unique_ptr<Card>> cards;  // null for an empty slot
    Targets targets;
    uint32_t deviceResets = 0;  // the device's resets when the pictures were rendered
};

Selector* Rec(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Selector*>(*hdr.param) : nullptr;
}

FrameId Strip(FrameId frame) {
    return FrameGetChild(frame, CHSELECTOR_CHILD_STRIP);
}

uintptr_t Material(uint32_t fileId) {
    if (s_strip.proc)
        return s_strip.makeMaterial ? s_strip.makeMaterial(fileId) : 0;
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!hooks.loadArt || !hooks.createMaterial)
        return 0;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    HGrTexture texture = hooks.loadArt(path, kTextureFlags);
    const uint32_t texOp = kTexOp, layerFlags = kLayerFlags;
    const uint32_t material = hooks.createMaterial(1, &texture, &texOp, &layerFlags, kPictureFlags, 0, 0);
    if (texture)
        HandleClose(HandleRecOf(texture));  // the material holds it
    return material;
}

void Release(uintptr_t material) {
    if (!material)
        return;
    if (s_strip.proc) {
        if (s_strip.releaseMaterial)
            s_strip.releaseMaterial(material);
        return;
    }
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (hooks.releaseMaterial)
        hooks.releaseMaterial(uint32_t(material));
}

// A frame material of the picture (the quad models' kind of material); the
// picture's texture is handed back with its reference.
uint32_t FrameMaterial(uint32_t fileId, HGrTexture* texture) {
    *texture = nullptr;
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!hooks.loadArt || !hooks.createMaterial)
        return 0;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    *texture = hooks.loadArt(path, kTextureFlags);
    const uint32_t texOp = kTexOp, layerFlags = kLayerFlags;
    return hooks.createMaterial(1, texture, &texOp, &layerFlags, kPictureFlags, 0, 0);
}

void ReleaseCard(Card* card) {
    Release(card->picture);
    UiChModelRelease(card->model);
    card->model = nullptr;
    if (card->background)
        GrModelClose(card->background);
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (card->backgroundMaterial && hooks.releaseMaterial)
        hooks.releaseMaterial(card->backgroundMaterial);
    if (card->backgroundTexture)
        HandleClose(HandleRecOf(card->backgroundTexture));
}

void ReleaseCards(Selector* s) {
    for (auto& card : s->cards)
        if (card)
            ReleaseCard(card.get());
    s->cards.clear();
}

void ReleaseTargets(Targets* t) {
    for (uint32_t i = 0; i < CHSELECTOR_TARGETS; ++i) {
        Release(t->material[i]);
        GrTextureClose(t->texture[i]);
        GrTextureClose(t->picture[i]);
        t->material[i] = 0;
        t->texture[i] = nullptr;
        t->picture[i] = nullptr;
    }
    if (t->light)
        GrLightClose(t->light);
    if (t->zone)
        GrLightZoneClose(t->zone);
    t->light = nullptr;
    t->zone = nullptr;
    t->available = false;
}

uintptr_t TargetMaterial(HGrTexture texture) {
    if (s_strip.proc)
        return s_strip.materialFromTexture ? s_strip.materialFromTexture(texture) : 0;
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!hooks.createMaterial)
        return 0;
    const uint32_t texOp = kTexOp, layerFlags = kLayerFlags;
    return hooks.createMaterial(1, &texture, &texOp, &layerFlags, kPictureFlags, 0, 0);
}

// Makes the eight targets when the device renders into textures; each is
// tried by directing rendering to it. Any failure leaves rendering off.
void MakeTargets(Targets* t) {
    const HGrDevice device = FrameGetDevice();
    if (!device || !(GrDevGetMetric(device, GR_METRIC_CAPS) & s_capsMask & CHSELECTOR_CAPS_RENDER_TARGETS))
        return;
    if (s_strip.proc && !s_strip.materialFromTexture)
        return;
    bool ok = GrDevFlush(device);
    for (uint32_t i = 0; ok && i < CHSELECTOR_TARGETS; ++i) {
        t->texture[i] = GrTextureCreateRenderTarget({CHSELECTOR_TARGET_SIZE, CHSELECTOR_TARGET_SIZE}, false);
        t->picture[i] = GrTextureCreateRenderTarget({CHSELECTOR_TARGET_SIZE, CHSELECTOR_TARGET_SIZE}, false);
        if (!t->texture[i] || !t->picture[i]) {
            ok = false;
            break;
        }
        GrDevSetRenderTarget(device, t->texture[i], nullptr, true);
        ok = GrDevFlush(device);
    }
    GrDevSetRenderTarget(device, nullptr, nullptr, true);
    ok = GrDevFlush(device) && ok;
    for (uint32_t i = 0; ok && i < CHSELECTOR_TARGETS; ++i) {
        t->material[i] = TargetMaterial(t->picture[i]);
        ok = t->material[i] != 0;
    }
    if (!ok) {
        LogWrite(LOG_ERROR,
                 "Selector: the card render targets could not be made; cards show their pictures only");
        ReleaseTargets(t);
        return;
    }
    t->zone = GrLightZoneCreate(1);
    t->light = GrLightCreate(t->zone, 0, kLightColor, 1.0f);
    GrLightSetDirection(t->light, kLightDirection, false);
    GrLightSetSecondaryColor(t->light, kLightSecondColor, 1.0f);
    GrLightDisable(t->light);  // lit only while a card renders
    t->available = true;
}

// The figure's renderer models under the card camera: it looks at the
// head (or where a head would be) from in front; the models' transforms
// are captured under it. False when the card has no figure to draw.
bool CaptureFigure(Card* card, const Targets& t) {
    card->drawList.clear();
    if (!card->model || !UiChModelGetInstance(card->model))
        return false;
    UiChModelAppendRenderModels(card->model, &card->drawList);
    // Figures nobody animates (the scene's are) are posed here.
    if (card->drawList.empty())
        UiChModelUpdate(card->model, 0, &card->drawList);
    if (card->drawList.empty())
        return false;
    MathVec3 target = kDefaultTarget;
    UiChModelFindAttachment(card->model, UI_CH_MODEL_ATTACH_HEAD, &target);
    const MathVec3 eye = {target.x + kEyeOffset.x, target.y + kEyeOffset.y, target.z + kEyeOffset.z};
    const float h = std::tan(kViewAngle / 2) * kViewDistance;
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {-h, -h, h, h}, kViewDistance);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, -1});
    // The figure's detail follows this camera.
    const MathVec3 look = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const float length = std::sqrt(look.x * look.x + look.y * look.y + look.z * look.z);
    ModelSetView(eye.x, eye.y, eye.z, look.x / length, look.y / length, look.z / length);
    for (HGrModel m : card->drawList)
        GrModelCaptureTransform(m);
    GrModelSetLightZone(uint32_t(card->drawList.size()), card->drawList.data(), t.zone);
    return true;
}

// The card's picture into a target: the region picture over the whole
// target (a quad model drawn under the transforms current at the draw),
// then the figure in front of it.
void RenderCard(HGrDevice device, Card* card, const Targets& t, HGrTexture target, HGrTexture picture) {
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformPush(GR_TRANSFORM_WORLD);
    ModelPushView();
    const bool figure = CaptureFigure(card, t);
    GrDevFlush(device);
    GrDevSetRenderTarget(device, target, nullptr, true);
    GrDevClear(device, DDI_CLEAR_DEPTH, 0);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    FrameUseScreenTransform({-1, -1, 1, 1});
    GrDevDrawModels(device, 1, &card->background, 0);
    if (figure) {
        GrDevClear(device, DDI_CLEAR_DEPTH, 0);
        GrLightEnable(t.light);
        GrDevPushFog(device);
        GrDevSetFog(device, 0, 0.0f, 0.0f);
        GrDevSetHaze(device, 0.0f, 0.0f);
        GrDevDrawModels(device, uint32_t(card->drawList.size()), card->drawList.data(), 0);
        GrDevPopFog(device);
        GrLightDisable(t.light);
    }
    // The queued draws go to the target before rendering returns.
    GrDevFlush(device);
    GrDevCopyBackBuffer(device, picture);
    GrDevSetRenderTarget(device, nullptr, nullptr, true);
    GrDevFlush(device);
    card->drawList.clear();
    ModelPopView();
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    ++s_renderedCards;
}

// The next target for a picture: one no other card's picture is in, when
// there is one; a card whose target is taken renders again when in view.
uint32_t TakeTarget(Selector* s, const Card* taker) {
    Targets& t = s->targets;
    auto holder = [s, taker](uint32_t target) -> Card* {
        for (auto& card : s->cards)
            if (card && card.get() != taker && card->target == int32_t(target))
                return card.get();
        return nullptr;
    };
    uint32_t pick = (t.next + 1) % CHSELECTOR_TARGETS;
    for (uint32_t tried = 0; tried < CHSELECTOR_TARGETS && holder(pick); ++tried)
        pick = (pick + 1) % CHSELECTOR_TARGETS;
    if (Card* card = holder(pick))
        card->target = -1;
    t.next = pick;
    return pick;
}

// Before each frame: every card in view whose picture can have changed gets
// it rendered into a target. A card without a figure keeps its picture once
// its art has arrived (re-rendering it would split the frame's drawing on
// each change of render target for the same pixels); a figure is posed and
// drawn every frame.
void Prepare(FrameId frame, Selector* s) {
    Targets& t = s->targets;
    const HGrDevice device = FrameGetDevice();
    if (!t.available || !device || !FrameIsShownInTree(frame))
        return;
    // A reset may leave the targets without their pictures.
    if (const uint32_t resets = GrDevGetResetCount(device); resets != s->deviceResets) {
        s->deviceResets = resets;
        for (auto& card : s->cards)
            if (card)
                card->target = -1;
    }
    for (uint32_t i = 0; i < s->cards.size(); ++i) {
        Card* card = s->cards[i].get();
        if (!card || !card->background)
            continue;
        uint32_t inView = 0;
        FrameSend(Strip(frame), UI_CH_STRIP_MSG_IS_IN_VIEW, &i, &inView);
        if (!inView)
            continue;
        const bool figure = card->model && UiChModelGetInstance(card->model);
        if (card->target >= 0 && !card->renderAgain && !figure)
            continue;
        const uint32_t target = TakeTarget(s, card);
        RenderCard(device, card, t, t.texture[target], t.picture[target]);
        card->target = int32_t(target);
        card->renderAgain = !card->backgroundTexture || !GrTextureIsReady(card->backgroundTexture);
        UiChStripMaterial picture = {i, t.material[target]};
        FrameSend(Strip(frame), UI_CH_STRIP_MSG_SET_MATERIAL, &picture, nullptr);
    }
}

int32_t Find(const Selector* s, const char16_t name[]) {
    for (size_t i = 0; i < s->cards.size(); ++i)
        if (s->cards[i] && StrCmp(s->cards[i]->summary.name, name, UI_CH_NAME_CHARS) == 0)
            return int32_t(i);
    return -1;
}

void SetCaption(FrameId frame, uint32_t index, const char16_t* name) {
    const std::u16string coded =
        name ? std::u16string(TextEncode(kTextName, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}))
             : std::u16string(TextEncodeId(kTextCreate));
    UiChStripText text = {index, 0, 0, coded.c_str()};
    FrameSend(Strip(frame), UI_CH_STRIP_MSG_SET_TEXT, &text, nullptr);
}

void Add(FrameId frame, Selector* s, const UiChSelectorAdd& add) {
    std::unique_ptr<Card> card;
    uintptr_t picture = 0;
    if (add.summary) {
        card = std::make_unique<Card>();
        card->summary = *add.summary;
        card->summary.name[UI_CH_NAME_CHARS - 1] = 0;
        card->model = static_cast<UiChModel*>(add.model);
        if (card->model)
            UiChModelAddRef(card->model);
        // Without render targets the card shows its region's picture.
        const uint32_t region = UiChCardRegionPicture(card->summary);
        card->picture = Material(region);
        picture = card->picture;
        if (s->targets.available) {
            card->backgroundMaterial = FrameMaterial(region, &card->backgroundTexture);
            // Drawn under the screen transform (y grows downward), the
            // picture's top row at the top of the target.
            const GrQuad quad = {{-1, -1, 1, 1}, 0, 0, 1, 1};
            card->background = GrModelCreateQuads(1, &quad, card->backgroundMaterial, 0);
        }
    }
    const uint32_t index = uint32_t(s->cards.size());
    const char16_t* name = card ? card->summary.name : nullptr;
    s->cards.push_back(std::move(card));
    UiChStripAdd stripAdd = {1, picture, {0, 0, 1, 1}};
    FrameSend(Strip(frame), UI_CH_STRIP_MSG_ADD, &stripAdd, nullptr);
    SetCaption(frame, index, name);
}

void Remove(FrameId frame, Selector* s, const char16_t name[]) {
    const int32_t index = Find(s, name);
    if (index < 0)
        return;
    ReleaseCard(s->cards[size_t(index)].get());
    s->cards[size_t(index)].reset();
    // The place stays, showing the bare card.
    UiChStripMaterial bare = {uint32_t(index), 0};
    FrameSend(Strip(frame), UI_CH_STRIP_MSG_SET_MATERIAL, &bare, nullptr);
    SetCaption(frame, uint32_t(index), nullptr);
}

void Rename(FrameId frame, Selector* s, const UiChRenameRecord& names) {
    char16_t oldName[UI_CH_NAME_CHARS], newName[UI_CH_NAME_CHARS];
    StrCopy(oldName, names.oldName, UI_CH_NAME_CHARS);
    StrCopy(newName, names.newName, UI_CH_NAME_CHARS);
    const int32_t index = Find(s, oldName);
    if (index < 0)
        return;
    StrCopy(s->cards[size_t(index)]->summary.name, newName, UI_CH_NAME_CHARS);
    SetCaption(frame, uint32_t(index), newName);
}

void OnStripChoice(FrameId frame, Selector* s, const UiChStripChoice& choice) {
    if (choice.index < 0 || size_t(choice.index) >= s->cards.size()) {
        LogWrite(LOG_ERROR, "Selector: a choice of card %d of %zu dropped", choice.index, s->cards.size());
        return;
    }
    const Card* card = s->cards[size_t(choice.index)].get();
    // The name is copied: the screen may rebuild the cards when told.
    char16_t name[UI_CH_NAME_CHARS] = {};
    if (card)
        StrCopy(name, card->summary.name, UI_CH_NAME_CHARS);
    UiChSelectorChoice out = {card ? name : nullptr, choice.activated, choice.index};
    FrameNotify(frame, CHSELECTOR_NOTIFY_CHOICE, reinterpret_cast<uintptr_t>(&out), nullptr);
}

}  // namespace

bool UiChSelectorRendersTargets(FrameId selector) {
    if (!FrameIsValid(selector) || !FrameHasClass(selector, UiChSelectorProc))
        return false;
    bool renders = false;
    FrameSend(selector, 0x7FFFFF01, nullptr, &renders);
    return renders;
}

void UiChSelectorSetCapsMask(uint32_t mask) {
    s_capsMask = mask;
}

uint64_t UiChSelectorRenderedCards() {
    return s_renderedCards;
}

void UiChSelectorSetStrip(const UiChSelectorStrip* strip) {
    s_strip = strip ? *strip : UiChSelectorStrip{};
}

int32_t UiChSelectorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    Selector* s = Rec(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            auto* created = new Selector{};
            *hdr.param = reinterpret_cast<uintptr_t>(created);
            FrameCreate(frame, 0x80 | FRAME_STYLE_FILL_PARENT, CHSELECTOR_CHILD_STRIP,
                        s_strip.proc ? s_strip.proc : UiChStripProc, s_strip.proc ? s_strip.createParam : 0,
                        u"Cards");
            MakeTargets(&created->targets);
            FrameRegisterMsg(frame, FRAME_MSG_PREPARE);
            return 1;
        }
        case FRAME_MSG_PREPARE:
            if (s)
                Prepare(frame, s);
            break;
        case FRAME_MSG_DESTROY:
            if (s) {
                ReleaseCards(s);
                ReleaseTargets(&s->targets);
            }
            delete s;
            *hdr.param = 0;
            break;
        case FRAME_MSG_SHOW:
            if (data)
                FrameSend(Strip(frame), UI_CH_STRIP_MSG_RESTART_FADE, nullptr, nullptr);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (s && n.childFrameId == Strip(frame) && n.notifyId == UI_CH_STRIP_NOTIFY_SELECT && n.param) {
                OnStripChoice(frame, s, *reinterpret_cast<const UiChStripChoice*>(n.param));
                return 1;
            }
            break;
        }
        case 0x7FFFFF01:
            if (s && out)
                *static_cast<bool*>(out) = s->targets.available;
            return 1;
        case CHSELECTOR_MSG_ADD:
            if (s && data)
                Add(frame, s, *static_cast<const UiChSelectorAdd*>(data));
            return 1;
        case CHSELECTOR_MSG_CLEAR:
            if (s) {
                FrameSend(Strip(frame), UI_CH_STRIP_MSG_CLEAR, nullptr, nullptr);
                {
                    // A strip may keep its selected index over a clear.
                    int32_t none = -1;
                    FrameSend(Strip(frame), UI_CH_STRIP_MSG_SET_SELECTED, &none, nullptr);
                }
                ReleaseCards(s);
            }
            return 1;
        case CHSELECTOR_MSG_SELECT:
            if (s) {
                const auto* name = static_cast<const char16_t*>(data);
                const int32_t index = name ? Find(s, name) : -1;
                // A name no card bears changes nothing.
                if (!name || index >= 0) {
                    int32_t chosen = index;
                    FrameSend(Strip(frame), UI_CH_STRIP_MSG_SET_SELECTED, &chosen, nullptr);
                }
            }
            return 1;
        case CHSELECTOR_MSG_GET_SELECTION:
            if (out) {
                int32_t selected = -1;
                FrameSend(Strip(frame), UI_CH_STRIP_MSG_GET_SELECTED, nullptr, &selected);
                *static_cast<int32_t*>(out) = selected;
            }
            return 1;
        case CHSELECTOR_MSG_REMOVE:
            if (s && data)
                Remove(frame, s, static_cast<const char16_t*>(data));
            return 1;
        case CHSELECTOR_MSG_RENAME:
            if (s && data)
                Rename(frame, s, *static_cast<const UiChRenameRecord*>(data));
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
