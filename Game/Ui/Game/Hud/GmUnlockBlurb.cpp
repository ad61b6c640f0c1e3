// The unlock blurb (see GmUnlockBlurb.h).
#include "Game/Ui/Game/Hud/GmUnlockBlurb.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/View/GmApi.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiMissionImage.h"

#include <algorithm>
#include <string>

namespace {

// Shows unlocks as popups with a header, name, description and icon, passed through a queue.
// GmUnlockBlurbShow enqueues a blurb, and its CREATE fills an invisible frame. Two things must
// then happen, in either order: the reading time becomes known, normally when the description is
// decoded, and the queue shows the blurb. Whichever is later leads to Start, which fades in, sets
// the timer and sends the chat line. The timer or the queue's leaving message ends it through
// FadeOut, a left click at once. The BlurbState in the param slot carries all this between
// messages.
constexpr uint32_t kHeaderStyles = 0x80300, kDescriptionStyles = 768, kIconStyles = 0x8000;
constexpr uint32_t kHeaderTextStyle = 9, kNameTextStyle = 8, kDescriptionTextStyle = 0;
constexpr uint32_t kNameColor = 0xffffeab8;
constexpr uint32_t kMsgGetState = 0x7EC40005;  // out: uintptr_t, the blurb's state
constexpr float kIconGap = 8.0f, kHeaderGap = 2.0f, kMinDescriptionWidth = 200.0f, kFade = 1.0f;
// The description stands half a line below the name.
constexpr float kDescriptionGap = 8.0f;

// kTexts is indexed by unlock type, so its rows must keep the order of the GM_UNLOCK_* values, and
// a type has to be checked against GM_UNLOCK_TYPES before it is used there.
struct TypeTexts {
    uint32_t header, chat;
};
constexpr TypeTexts kTexts[GM_UNLOCK_TYPES] = {{55785, 55786}, {1154, 1157}, {1155, 1158}, {1156, 1159}};

void DefaultMessage(uint32_t channel, TextCodedString coded) {
    CommCliShowMessage(channel, coded);
}
GmUnlockWorld s_world = {DefaultMessage, UiMaterialFromFileId};

// Allocated in CREATE and deleted in DESTROY; the frame's param slot holds the owning pointer.
struct BlurbState {
    uint32_t type = 0;
    std::u16string name;  // coded
    float seconds = 0;    // 0 until the description is read
    bool started = false;
    // Set by FadeOut and never cleared, so a late shown message can't fade the blurb in again.
    bool leaving = false;
};

BlurbState* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<BlurbState*>(*hdr.param) : nullptr;
}

// An empty text isn't sent to the control at all. For the description no text notice can then be
// relied on, which is why Create sets the time itself in that case.
FrameId MakeText(FrameId blurb, uint32_t code, uint32_t styles, uint32_t textStyle, const std::u16string& coded) {
    const FrameId text = FrameCreate(blurb, styles, code, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
    FrameSetTextStyle(text, textStyle);
    if (!coded.empty())
        FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(coded.c_str()), nullptr);
    return text;
}

std::u16string Coded(uint32_t textId) {
    if (textId == TEXT_ID_NONE || textId == 0)
        return {};
    return TextEncodeId(textId);
}

void MakeIcon(FrameId blurb, uint32_t fileId) {
    if (!fileId || !s_world.iconMaterial)
        return;
    const uint32_t material = s_world.iconMaterial(fileId);
    if (!material) {
        LogWrite(LOG_ERROR, "Unlock blurb: icon file %u could not be loaded; shown without it", fileId);
        return;
    }
    const FrameId icon = FrameCreate(blurb, kIconStyles, GM_UNLOCK_CHILD_ICON, CtlImgProc, 0, nullptr);
    FrameSetMouseFlags(icon, 0, FRAME_MOUSE_DEFAULT);
    CtlImgSetImage(icon, material, {52, 64}, {1, 1}, {0, 0});
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (hooks.releaseMaterial)
        hooks.releaseMaterial(material);  // the image holds its own
}

// The size follows the icon frame and not the type alone: with no icon made it is zero, and LAYOUT
// and MEASURE then give the texts the full width.
MathVec2 IconSize(FrameId blurb, const BlurbState& state) {
    if (!FrameGetChild(blurb, GM_UNLOCK_CHILD_ICON))
        return {0, 0};
    return state.type == GM_UNLOCK_ITEM ? MathVec2{52, 64} : MathVec2{64, 64};
}

void Start(FrameId blurb, BlurbState& state) {
    // Does nothing on a second call, after FadeOut, or while the reading time is unknown; in the
    // last case Known calls again once it has the time.
    if (state.started || state.leaving || !(state.seconds > 0))
        return;
    state.started = true;
    FrameKillTimer(blurb, GM_UNLOCK_TIMER_DONE);
    FrameFadeOpacity(blurb, 0, 1, kFade, FRAME_FADE_FROM_SOURCE);
    // The extra second covers the fade-in, so the reading time counts from full opacity.
    FrameSetTimer(blurb, GM_UNLOCK_TIMER_DONE, state.seconds + 1);
    if (s_world.showMessage && !state.name.empty())
        s_world.showMessage(GM_UNLOCK_CHAT_CHANNEL,
                            TextEncode(kTexts[state.type].chat, {TextParam::Coded(10, state.name.c_str())}));
    FrameActivatePopup(blurb);
    LogWrite(LOG_DEBUG, "Unlock blurb of type %u shown for %.1f s", state.type, double(state.seconds + 1));
}

void FadeOut(FrameId blurb, BlurbState& state) {
    FrameKillTimer(blurb, GM_UNLOCK_TIMER_DONE);
    state.leaving = true;
    // Fades from the present opacity, so a blurb caught halfway through its fade-in doesn't jump
    // to full first.
    FrameFadeOpacity(blurb, FrameGetOpacity(blurb), 0, kFade, FRAME_FADE_DESTROY);
}

// The answer comes back through shown, which stays 0 if there is no parent or nothing answers.
bool IsShown(FrameId blurb) {
    uint32_t shown = 0;
    if (FrameGetParent(blurb))
        FrameNotify(blurb, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN, 0, &shown);
    return shown != 0;
}

void Known(FrameId blurb, BlurbState& state, float seconds) {
    // The first time counts; a later text notice leaves it alone, as it does the least time set in
    // Create.
    if (state.seconds > 0)
        return;
    state.seconds = std::max(seconds, GM_UNLOCK_MIN_SECONDS);
    FrameInvalidateLayout(blurb);
    if (IsShown(blurb))
        Start(blurb, state);
}

void Create(FrameId blurb, BlurbState& state, const GmUnlockRec& rec) {
    state.type = rec.type;
    std::u16string description;
    uint32_t icon = 0;
    switch (rec.type) {
    case GM_UNLOCK_HERO:
        // An id without data leaves both texts empty, so the header still shows and the least time
        // applies.
        if (const ConstHeroData* hero = rec.id < CONST_HEROES ? ConstHeroGetClientData(rec.id) : nullptr) {
            state.name = Coded(hero->textId[0]);
            description = Coded(hero->textId[1]);
        }
        break;
    case GM_UNLOCK_ITEM:
        if (rec.name)
            state.name = rec.name;
        if (rec.description)
            description = rec.description;
        icon = rec.iconFile ? rec.iconFile : GM_UNLOCK_ICON_DEFAULT;
        break;
    case GM_UNLOCK_MAP:
        if (const ConstMissionData* map = ConstMissionGetClientData(rec.id)) {
            state.name = Coded(map->nameTextId);
            description = Coded(map->textId2);
        }
        icon = UiMissionImageFile(rec.id);
        break;
    case GM_UNLOCK_SKILL:
        // Until the skill descriptions (with the skill's numbers filled in)
        // come, the skill's name stands for its description.
        if (const ConstSkillData* skill = ConstSkillGetData(rec.id)) {
            state.name = Coded(skill->nameTextId);
            description = state.name;
            icon = skill->fileId[0];
        }
        break;
    default:
        break;
    }
    MakeText(blurb, GM_UNLOCK_CHILD_HEADER, kHeaderStyles, kHeaderTextStyle, Coded(kTexts[rec.type].header));
    const FrameId name = MakeText(blurb, GM_UNLOCK_CHILD_NAME, kHeaderStyles, kNameTextStyle, state.name);
    FrameSend(name, CTL_TEXTML_MSG_SET_THIRD_COLOR, const_cast<uint32_t*>(&kNameColor), nullptr);
    FrameSetUserData(name, rec.type);
    MakeText(blurb, GM_UNLOCK_CHILD_DESCRIPTION, kDescriptionStyles, kDescriptionTextStyle, description);
    MakeIcon(blurb, icon);
    // Nothing to read: ready at once with the least time.
    if (description.empty())
        state.seconds = GM_UNLOCK_MIN_SECONDS;
}

}  // namespace

// The world is shared by all blurbs and copied, so the caller's struct may go afterwards. The icon
// hook is read at creation and the message hook in Start, so a change in between reaches a waiting
// blurb's chat line but not its icon.
void GmUnlockBlurbSetWorld(const GmUnlockWorld* world) {
    s_world = world ? *world : GmUnlockWorld{DefaultMessage, UiMaterialFromFileId};
}

int32_t GmUnlockBlurbProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId blurb = hdr.frameId;
    BlurbState* state = StateOf(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data)) {
            *rec->styles |= 0x20;
            if (rec->baseProc)
                *rec->baseProc = UiCtlTipProc;
        }
        break;
    case FRAME_MSG_CREATE: {
        auto* fresh = new BlurbState;
        *hdr.param = reinterpret_cast<uintptr_t>(fresh);
        FrameSetOpacity(blurb, 0);
        FrameSetMouseFlags(blurb, FRAME_MOUSE_LEFT, 0);
        // data points at the record's address, not at the record. A missing record or an unknown
        // type becomes an empty item with the header, the default icon and the least time, which
        // also keeps the index into kTexts in range.
        const auto* rec = data ? reinterpret_cast<const GmUnlockRec*>(*static_cast<uintptr_t*>(data)) : nullptr;
        const GmUnlockRec empty = {GM_UNLOCK_ITEM, 0, nullptr, nullptr, 0};
        Create(blurb, *fresh, rec && rec->type < GM_UNLOCK_TYPES ? *rec : empty);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        delete state;
        *hdr.param = 0;
        break;
    case kMsgGetState:
        if (out)
            *static_cast<uintptr_t*>(out) = reinterpret_cast<uintptr_t>(state);
        return 1;
    case FRAME_MSG_MOUSE_DOWN: {
        const auto* mouse = static_cast<const FrameMouseRec*>(data);
        if (mouse && mouse->button == 0) {
            // Goes at once with no fade; nothing here may use state after this call.
            FrameDestroy(blurb);
            return 1;
        }
        break;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        // The header and the name are text controls of the same class, so the child code is
        // checked to keep their texts from setting the reading time.
        if (!n || !state || n->childCode != GM_UNLOCK_CHILD_DESCRIPTION || n->notifyId != CTL_TEXTML_NOTIFY_TEXT)
            break;
        // The whole decoded description counts, however long.
        std::u16string text;
        FrameSend(n->childFrameId, CTL_TEXTML_MSG_GET_TEXT, nullptr, &text);
        Known(blurb, *state, GmApiGetTextDisplaySeconds(text.c_str()));
        return 1;
    }
    case UI_FRAME_QUEUE_ITEM_SHOWN:
        if (state)
            Start(blurb, *state);
        return 1;
    case UI_FRAME_QUEUE_ITEM_LEAVING:
        if (out)
            *static_cast<uint32_t*>(out) = 0;
        if (state)
            FadeOut(blurb, *state);
        return 1;
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec || rec->id != GM_UNLOCK_TIMER_DONE || !state)
            break;
        // leaving is set before the queue is told to step back, so a shown message sent in reply
        // can't restart the blurb.
        FadeOut(blurb, *state);
        FrameNotify(blurb, UI_FRAME_QUEUE_NOTIFY_STEP_BACK, 0, nullptr);
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec || !state)
            return r;
        // The icon on the left, the texts to its right from the top down
        // (frame y grows upward).
        const MathVec2 icon = IconSize(blurb, *state);
        if (const FrameId frame = FrameGetChild(blurb, GM_UNLOCK_CHILD_ICON))
            FrameSetRect(frame, {rec->x0, rec->y1 - icon.y}, icon);
        const float x = rec->x0 + (icon.x > 0 ? icon.x + kIconGap : 0);
        const float width = std::max(0.0f, rec->x1 - x);
        float top = rec->y1;
        // Works down from the top edge. With y1 at 100, a header 12 high and a name 16 high, the
        // header starts at y 88, the name at 70, and the description ends at 62 after its gap of
        // 8.
        for (uint32_t code : {GM_UNLOCK_CHILD_HEADER, GM_UNLOCK_CHILD_NAME}) {
            const FrameId text = FrameGetChild(blurb, code);
            // The height of 10000 stands for no limit: the text is measured for this width and
            // gives the height it needs.
            const float height = text ? FrameMeasure(text, {width, 10000.0f}).y : 0;
            if (text)
                FrameSetRect(text, {x, top - height}, {width, height});
            top -= height + (code == GM_UNLOCK_CHILD_HEADER ? kHeaderGap : 0);
        }
        if (const FrameId text = FrameGetChild(blurb, GM_UNLOCK_CHILD_DESCRIPTION)) {
            top -= kDescriptionGap;
            FrameSetRect(text, {x, rec->y0}, {width, std::max(0.0f, top - rec->y0)});
        }
        return r;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired || !state)
            break;
        const MathVec2 icon = IconSize(blurb, *state);
        const float room = std::max(0.0f, rec->availableWidth - (icon.x > 0 ? icon.x + kIconGap : 0));
        auto measure = [&](uint32_t code, float width) {
            const FrameId text = FrameGetChild(blurb, code);
            return text ? FrameMeasure(text, {width, 10000.0f}) : MathVec2{0, 0};
        };
        const MathVec2 header = measure(GM_UNLOCK_CHILD_HEADER, room);
        const MathVec2 name = measure(GM_UNLOCK_CHILD_NAME, room);
        float width = std::max(header.x, name.x);
        float height = header.y + name.y + kHeaderGap * 2;
        // The description is measured at a width from 200 to 400: room of 600 gives 400, and room
        // of 150 gives 200, so in a narrow space the blurb may ask for more than the available
        // width.
        const MathVec2 description = measure(GM_UNLOCK_CHILD_DESCRIPTION, std::max(std::min(room, 400.0f), kMinDescriptionWidth));
        width = std::max(width, description.x);
        if (FrameGetChild(blurb, GM_UNLOCK_CHILD_DESCRIPTION))
            height += kDescriptionGap + description.y;
        rec->desired[0] = width + (icon.x > 0 ? icon.x + kIconGap : 0);
        rec->desired[1] = std::max(height, icon.y);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

FrameId GmUnlockBlurbShow(FrameId view, const GmUnlockRec& unlock) {
    if (unlock.type >= GM_UNLOCK_TYPES) {
        LogWrite(LOG_ERROR, "Unlock blurb: unlock type %u is none the blurb knows; dropped", unlock.type);
        return 0;
    }
    FrameId queue = FrameGetChild(view, GM_UNLOCK_QUEUE);
    // A queue that is being destroyed may still be found by its code and can't take new blurbs, so
    // another is made. The form is applied just when a queue is made.
    if (!queue || FrameIsDestroying(queue)) {
        const UiFrameQueueParams params = {1, 0};
        queue = FrameCreate(view, UI_FRAME_QUEUE_STYLE_AUTO_DESTROY, GM_UNLOCK_QUEUE, UiFrameQueueProc,
                            reinterpret_cast<uintptr_t>(&params), u"UnlockBlurb");
        if (!queue)
            return 0;
        FrameApplyForm(view, u"GmView-Popup");
    }
    // A new code per blurb keeps the queued ones distinct. The record goes by address, so it must
    // stay valid until the blurb's CREATE has read it.
    static uint32_t s_nextCode = 1;
    return UiFrameQueueEnqueue(queue, 0, s_nextCode++, GmUnlockBlurbProc, reinterpret_cast<uintptr_t>(&unlock));
}

// 0 means either no such blurb or a description not decoded yet; slot stays 0 when the frame is
// invalid or doesn't answer.
float GmUnlockBlurbGetSeconds(FrameId blurb) {
    uintptr_t slot = 0;
    if (blurb && FrameIsValid(blurb))
        FrameSend(blurb, kMsgGetState, nullptr, &slot);
    const auto* state = reinterpret_cast<const BlurbState*>(slot);
    return state ? state->seconds : 0;
}
