// The character selector (see UiChSelector.h).
#include "Game/Ui/Char/UiChSelector.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Char/UiChCards.h"
#include "Game/Ui/Char/UiChList.h"
#include "Game/Ui/Char/UiChSelectLogic.h"
#include "Game/Ui/Char/UiChStrip.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextName = 8;      // "%str1%"
constexpr uint32_t kTextCreate = 447;  // an empty slot's caption
constexpr uint32_t kTexOp = 7;
constexpr uint32_t kLayerFlags = 9;
constexpr uint32_t kPictureFlags = 0x20003E0;
constexpr uint32_t kTextureFlags = 0x10;

UiChSelectorStrip s_strip;

struct Card {
    NetCharacterSummary summary;
    uintptr_t picture;  // the region picture's material, 0 without one
};

struct Selector {
    std::vector<std::unique_ptr<Card>> cards;  // null for an empty slot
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

void ReleaseCards(Selector* s) {
    for (auto& card : s->cards)
        if (card)
            Release(card->picture);
    s->cards.clear();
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
        // No figure is drawn yet: the card shows its region's picture.
        card->picture = Material(UiChCardRegionPicture(card->summary));
        picture = card->picture;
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
    Release(s->cards[size_t(index)]->picture);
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

void UiChSelectorSetStrip(const UiChSelectorStrip* strip) {
    s_strip = strip ? *strip : UiChSelectorStrip{};
}

int32_t UiChSelectorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    Selector* s = Rec(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            *hdr.param = reinterpret_cast<uintptr_t>(new Selector{});
            FrameCreate(frame, 0x80 | FRAME_STYLE_FILL_PARENT, CHSELECTOR_CHILD_STRIP,
                        s_strip.proc ? s_strip.proc : UiChStripProc, s_strip.proc ? s_strip.createParam : 0,
                        u"Cards");
            return 1;
        case FRAME_MSG_DESTROY:
            if (s)
                ReleaseCards(s);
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
