// Map labels (see GmLabel.h).
#include "Game/Ui/Game/Hud/GmLabel.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/View/GmApi.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextStyles = 0x24100;
constexpr uint32_t kMapWithName = 646;
// All in seconds. For the map's name the main line starts to fade in at 3 and the subtitle at 4.
// The fade out starts at 3 + 6 = 9 and ends at 11.
constexpr float kMapDelay = 3.0f, kMapHold = 6.0f, kMapFade = 2.0f, kFade = 2.0f;

// Holds the labels that GmLabelHideAll still has to send away. A label leaves it when its frame is
// destroyed or as soon as GmLabelHideAll takes it, so one that is fading out on such a call is no
// longer listed.
std::vector<FrameId> s_labels;  // ascending

GmLabelWorld s_world = GmLabelDefaultWorld();

void Register(FrameId label) {
    s_labels.insert(std::lower_bound(s_labels.begin(), s_labels.end(), label), label);
}

// A label that isn't listed is no error: GmLabelHideAll empties the registry first, and the
// destroy message of each label it sent away arrives here later.
void Unregister(FrameId label) {
    const auto it = std::lower_bound(s_labels.begin(), s_labels.end(), label);
    if (it != s_labels.end() && *it == label)
        s_labels.erase(it);
}

// The parameter word: whole seconds of hold and fade.
uint32_t PackTimes(float hold, float fade) {
    // NaN, infinity, zero and negative times become 0, others round to the nearest second, so 2.4
    // gives 2. The cap at 65535 keeps the fade out of the hold's upper 16 bits.
    auto whole = [](float s) { return std::isfinite(s) && s > 0 ? uint32_t(std::min(std::lround(s), 0xFFFFl)) : 0u; };
    // A hold of 6 and a fade of 2 pack to 0x00060002, which HoldOf and FadeOf take apart again.
    return (whole(hold) << 16) | whole(fade);
}

float HoldOf(uintptr_t word) {
    return float((word >> 16) & 0xFFFF);
}

float FadeOf(uintptr_t word) {
    return float(word & 0xFFFF);
}

// Zero passes as a real value; only negative, infinite or NaN times take the fallback.
float Finite(float seconds, float otherwise) {
    return std::isfinite(seconds) && seconds >= 0 ? seconds : otherwise;
}

FrameId MakeText(FrameId label, uint32_t code, TextCodedString coded, uint32_t style, uint32_t color) {
    const FrameId text = FrameCreate(label, kTextStyles, code, CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
    FrameSetTextStyle(text, style);
    // Both texts start invisible, so nothing shows until the label's timers fade them in.
    FrameSetOpacity(text, 0.0f);
    if (color)
        CtlTextSetColor(text, color);
    if (coded && coded[0])
        CtlTextSetCodedText(text, coded);
    return text;
}

// Centres the two texts as one block, each also centred across the label. It needs both children
// and moves nothing when one is absent.
void Layout(FrameId label) {
    const FrameId main = FrameGetChild(label, GM_LABEL_CHILD_MAIN);
    const FrameId sub = FrameGetChild(label, GM_LABEL_CHILD_SUB);
    if (!main || !sub) {
        LogWrite(LOG_ERROR, "Label %u without its texts", label);
        return;
    }
    const MathRect rect = FrameGetClientRect(label);
    const float width = rect.x1 - rect.x0, height = rect.y1 - rect.y0;
    const MathVec2 mainSize = FrameMeasure(main, {width, height});
    const MathVec2 subSize = FrameMeasure(sub, {width, height});
    // The subtitle is the lower text, as y grows upwards. With a height of 720, a main line of 40
    // and a subtitle of 20, the block is 72 high: subY is 360 - 36 = 324, the main line starts at
    // 324 + 20 + 12 = 356, and 324 remains above it. The gap counts even when the subtitle is
    // empty.
    const float subY = height / 2 - (mainSize.y + subSize.y + GM_LABEL_GAP) / 2;
    FrameSetRect(sub, {(width - subSize.x) / 2, subY}, subSize);
    FrameSetRect(main, {(width - mainSize.x) / 2, subY + subSize.y + GM_LABEL_GAP}, mainSize);
}

bool InMapKinds(uint32_t kind, std::initializer_list<uint32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

uint32_t DefaultMapId() {
    return MissionCliGetMission();
}
bool DefaultOutpost() {
    // The map type is asked for only while connected.
    return MissionCliIsConnected() && MissionCliGetMap() == MISSION_MAP_OUTPOST;
}
uint32_t DefaultMapNameText(uint32_t mapId) {
    const ConstMissionData* data = ConstMissionGetClientData(mapId);
    // A map without data and one whose text id is TEXT_ID_NONE both give 0, which
    // GmLabelShowMapName takes as no name.
    return data && data->nameTextId != TEXT_ID_NONE ? data->nameTextId : 0;
}

}  // namespace

GmLabelWorld GmLabelDefaultWorld() {
    return {DefaultMapId, DefaultOutpost, GmApiGetMapUnlockState, DefaultMapNameText};
}

void GmLabelSetWorld(const GmLabelWorld* world) {
    // The struct is copied, so the caller's may be a local.
    s_world = world ? *world : GmLabelDefaultWorld();
}

// Runs a label's life by timers. Create registers it, makes both texts and starts the main timer,
// which in turn starts the subtitle and hide timers. The hide timer fades the whole frame and has
// it destroyed, and the destroy message unregisters it. Hold and fade live packed in the frame's
// parameter word, so they are whole seconds from then on.
int32_t GmLabelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId label = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (data)
            *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_FILL_PARENT;
        break;
    case FRAME_MSG_CREATE: {
        FrameSetMouseFlags(label, 0, FRAME_MOUSE_DEFAULT);
        Register(label);
        // The data points at a word that holds the record's address. The record is read only
        // during this message, which lets callers pass one from their stack.
        const auto* rec = data ? reinterpret_cast<const GmLabelCreateRec*>(*static_cast<uintptr_t*>(data)) : nullptr;
        const GmLabelCreateRec empty = {};
        if (!rec)
            rec = &empty;
        MakeText(label, GM_LABEL_CHILD_MAIN, rec->main, GM_LABEL_STYLE_MAIN, rec->color);
        MakeText(label, GM_LABEL_CHILD_SUB, rec->sub, rec->subStyle, rec->color);
        *hdr.param = PackTimes(Finite(rec->hold, GM_LABEL_DEFAULT_HOLD), Finite(rec->fade, kFade));
        FrameSetTimer(label, GM_LABEL_TIMER_MAIN, Finite(rec->delay, 0));
        return 1;
    }
    case FRAME_MSG_DESTROY:
        Unregister(label);
        break;
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec)
            break;
        const float fade = FadeOf(*hdr.param);
        switch (rec->id) {
        case GM_LABEL_TIMER_MAIN:
            FrameFadeOpacity(FrameGetChild(label, GM_LABEL_CHILD_MAIN), 0, 1, fade, FRAME_FADE_FROM_SOURCE);
            // Both timers count from the start of the main line's fade, not from the label's
            // creation. The hold therefore includes the time the texts take to fade in.
            FrameSetTimer(label, GM_LABEL_TIMER_SUB, GM_LABEL_SUB_AFTER);
            FrameSetTimer(label, GM_LABEL_TIMER_HIDE, HoldOf(*hdr.param));
            return 1;
        case GM_LABEL_TIMER_SUB:
            FrameFadeOpacity(FrameGetChild(label, GM_LABEL_CHILD_SUB), 0, 1, fade, FRAME_FADE_FROM_SOURCE);
            return 1;
        case GM_LABEL_TIMER_HIDE:
            // This fades the label itself, which takes both texts with it, and the destroy flag
            // ends the frame once the fade is done.
            FrameFadeOpacity(label, 1, 0, fade, FRAME_FADE_FROM_SOURCE | FRAME_FADE_DESTROY);
            return 1;
        default:
            break;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
        // The base handles the layout first, so the places Layout gives the texts are the last
        // ones set.
        const int32_t result = FrameCallBase(hdr, data, out);
        Layout(label);
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

FrameId GmLabelCreate(FrameId parent, uint32_t code, const GmLabelRequest& request) {
    // This must come before FrameCreate: the new label registers itself while it is created and
    // would otherwise be sent away with the old ones.
    GmLabelHideAll();
    const bool hasSub = request.sub && request.sub[0];
    // A hold of zero or less, or one that isn't finite, is replaced here because the create
    // message accepts zero as it stands, and the label would start to fade out along with its main
    // line's fade in. The large style counts only when there is a subtitle.
    const GmLabelCreateRec rec = {request.main,
                                  request.sub,
                                  hasSub && request.largeSub ? GM_LABEL_STYLE_SUB_LARGE : GM_LABEL_STYLE_SUB,
                                  request.color,
                                  0.0f,
                                  std::isfinite(request.hold) && request.hold > 0 ? request.hold : GM_LABEL_DEFAULT_HOLD,
                                  kFade};
    return FrameCreate(parent, 0, code, GmLabelProc, reinterpret_cast<uintptr_t>(&rec), nullptr);
}

// Several kinds share a text. Kinds 3, 16, 17 and those above 19 have none and give 0.
uint32_t GmLabelSubTextOfKind(uint32_t kind) {
    switch (kind) {
    case 0: return 819;
    case 1: case 12: case 15: return 23682;
    case 2: case 14: return 23681;
    case 4: return 510;
    case 5: case 6: return 31435;
    case 7: return 818;
    case 8: return 1213;
    case 9: return 820;
    case 10: return 32240;
    case 11: return 31434;
    case 13: return 32241;
    case 18: return 71287;
    case 19: return 77605;
    default: return 0;
    }
}

bool GmLabelMapShowsName(uint32_t mapId, bool outpost, uint32_t kind) {
    return outpost || InMapKinds(kind, {2, 14, 18}) || mapId == kMapWithName;
}

// Returns 0 if the map doesn't show its name or has none. Both checks come before GmLabelHideAll,
// so in those cases a label already showing stays.
FrameId GmLabelShowMapName(FrameId parent) {
    const uint32_t mapId = s_world.mapId ? s_world.mapId() : 0;
    const uint32_t kind = s_world.labelKind ? s_world.labelKind(mapId) : 0;
    const bool outpost = s_world.inOutpost && s_world.inOutpost();
    if (!GmLabelMapShowsName(mapId, outpost, kind))
        return 0;
    const uint32_t name = s_world.mapNameText ? s_world.mapNameText(mapId) : 0;
    if (!name)
        return 0;
    // A guild hall's subtitle names its guild; until the guild is known the
    // subtitle is left out rather than shown with empty names.
    const uint32_t subId = kind == 4 ? 0 : GmLabelSubTextOfKind(kind);
    // The record holds bare pointers into these two strings, so they must live until FrameCreate
    // returns. An empty subtitle is passed on and its text child stays unset.
    const std::u16string main = TextEncodeId(name);
    const std::u16string sub = subId ? std::u16string(TextEncodeId(subId)) : std::u16string();
    GmLabelHideAll();
    const GmLabelCreateRec rec = {main.c_str(), sub.c_str(), GM_LABEL_STYLE_SUB, 0, kMapDelay, kMapHold, kMapFade};
    const FrameId label = FrameCreate(parent, 0, 0, GmLabelProc, reinterpret_cast<uintptr_t>(&rec), nullptr);
    LogWrite(LOG_DEBUG, "Label: the map's name shows for map %u", mapId);
    return label;
}

void GmLabelHideAll() {
    // The list is moved out before the loop, so changes to the registry can't disturb the walk,
    // and a second call doesn't restart the fade of a label already leaving. The clear is needed
    // since a moved-from vector has no guaranteed content.
    const std::vector<FrameId> labels = std::move(s_labels);
    s_labels.clear();
    for (FrameId label : labels) {
        if (!FrameIsValid(label))
            continue;
        // A main timer left running would still fade the text in and start the hide timer, and
        // that would begin a second fade on a label already leaving. A label caught in its delay
        // goes without having been seen.
        for (uint32_t timer : {GM_LABEL_TIMER_MAIN, GM_LABEL_TIMER_SUB, GM_LABEL_TIMER_HIDE})
            FrameKillTimer(label, timer);
        FrameFadeOpacity(label, 1, 0, GM_LABEL_HIDE_SECONDS, FRAME_FADE_FROM_SOURCE | FRAME_FADE_DESTROY);
    }
}

uint32_t GmLabelCount() {
    return uint32_t(s_labels.size());
}

FrameId GmLabelAt(uint32_t index) {
    return index < s_labels.size() ? s_labels[index] : 0;
}
