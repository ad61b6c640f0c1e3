// The location tag frames of the world map: the tag with its name and icon,
// the icon with one picture per token of the location's image set, and the
// pictures' pulse.
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// These messages are not addressed to one frame: the icon and the tag each register at creation
// for the ones they handle.
constexpr uint32_t MSG_ICON_CHANGED = 0x10000118;
constexpr uint32_t MSG_QUEST_ACTIVE_CLEARED = 0x1000014e;
constexpr uint32_t MSG_QUEST_MARKER_MOVED = 0x10000151;
constexpr uint32_t MSG_HOLDERS_CHANGED = 0x100000cb;
constexpr uint32_t MSG_UNLOCKED = 0x10000150;
constexpr uint32_t MSG_MAP_STATE_A = 0x10000155, MSG_MAP_STATE_B = 0x10000156;
constexpr uint32_t CURSOR_TRAVEL = 36880;
// The two timers of an icon's pulse. Each one's handler starts the other, so at most one is
// pending.
constexpr uint32_t TIMER_RISE = 0, TIMER_FALL = 1;
// 0.2 + 1.1 = 1.3 seconds, the range over which the first rise is delayed at random.
constexpr float PULSE_PERIOD = GM_MAP_TAG_PULSE_RISE + GM_MAP_TAG_PULSE_FALL;
// The quest that stands for map 17's location lives on map 837.
constexpr MapId QUEST_ALIAS_MAP = 17, QUEST_ALIAS_QUEST_MAP = 837;
// Private to the icon class. WND_MSG_FIRST itself is the message that hands a picture its token.
constexpr uint32_t MSG_GET_TOKENS = WND_MSG_FIRST + 1;  // out: std::vector<GmMapImageToken>

// Takes the full-width value so that the range test happens before the narrowing to MapId. A bad
// id is logged, and the frame is still created, with MAP_ID_NONE.
MapId ValidMap(uintptr_t value) {
    if (value >= MISSIONS) {
        LogWrite(LOG_ERROR, "World map: no location tag for map %llu", static_cast<unsigned long long>(value));
        return MAP_ID_NONE;
    }
    return MapId(value);
}

uintptr_t CreateParam(void* data) {
    return data ? *static_cast<const uintptr_t*>(data) : MAP_ID_NONE;
}

// A picture: one token of the icon, drawn from its image list.
struct Picture {
    // The default type is 0, not a list token, so a picture draws nothing until PictureSet has
    // given it one.
    GmMapImageToken token = {};
};

// Owns the Picture through the frame's parameter slot, from create to destroy, and passes each
// message on to the base class.
int32_t PictureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    auto* p = hdr.param ? reinterpret_cast<Picture*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            *hdr.param = reinterpret_cast<uintptr_t>(new Picture);
            break;
        case FRAME_MSG_DESTROY:
            // p may be null here, which delete accepts. The slot is zeroed so that later messages
            // find no picture.
            delete p;
            *hdr.param = 0;
            break;
        case FRAME_MSG_REPAINT:
            // Draws only in the pass for layer bit 0, and only tokens that name a list. The
            // picture is stretched to the frame's size, which IconLayout sets to the list's
            // picture size.
            if (const auto* rec = static_cast<const FrameRepaintRec*>(data);
                rec && p && (rec->layers & 1) && p->token.imageTokenType == IMAGE_TOKEN_TYPE_LIST) {
                // The lookup is null while the lists are not built, and the picture is then
                // skipped.
                if (HFrameImageList list = GmMapLocationImageList(p->token.imageListIndex))
                    FrameAddImageListModel(hdr.frameId, {0, 0, rec->width, rec->height}, list, p->token.imageIndex,
                                           0, nullptr);
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The cast only fits the send's untyped parameter: PictureClassProc copies the token and does not
// write to it.
void PictureSet(FrameId picture, const GmMapImageToken& token) {
    FrameSend(picture, WND_MSG_FIRST, const_cast<GmMapImageToken*>(&token), nullptr);
}

// The class procedure registered for pictures. It consumes the token message and leaves the rest
// to PictureProc. The repaint request is needed because storing a token alone does not change the
// screen.
int32_t PictureClassProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == WND_MSG_FIRST && data) {
        if (auto* p = hdr.param ? reinterpret_cast<Picture*>(*hdr.param) : nullptr) {
            p->token = *static_cast<const GmMapImageToken*>(data);
            FrameInvalidate(hdr.frameId);
        }
        return 1;
    }
    return PictureProc(hdr, data, out);
}

// The icon frame.
struct Icon {
    FrameId frame = 0;
    MapId map = MAP_ID_NONE;
    // Mirrors the picture children: entry i belongs to the child with code
    // GM_MAP_TAG_PICTURE_FIRST + i. ApplyImages keeps the two in step; layout, measuring and pulse
    // rely on it.
    std::vector<GmMapImageToken> current;
    uint32_t compact = 0;
};

bool AnyPulse(const std::vector<GmMapImageToken>& tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [](const GmMapImageToken& t) { return t.pulse != 0; });
}

// The largest visible picture, that is its size less the insets. Layout 1 gives 64 - 8 - 8 = 48
// wide and 64 - 2 - 2 = 60 high. Width and height may come from different tokens.
MathVec2 IconMeasure(const Icon& icon) {
    MathVec2 size = {0, 0};
    for (const GmMapImageToken& t : icon.current) {
        // Owner and solid tokens have no list to measure, so an icon made of them alone is 0 x 0.
        if (t.imageTokenType != IMAGE_TOKEN_TYPE_LIST)
            continue;
        const GmMapImageLayout& l = GmMapGetImageLayout(GmMapGetImageListInfo(t.imageListIndex).layout);
        size.x = std::max(size.x, float(l.imgDims.x) - float(l.insets[0]) - float(l.insets[2]));
        size.y = std::max(size.y, float(l.imgDims.y) - float(l.insets[1]) - float(l.insets[3]));
    }
    return size;
}

// The fade has equal ends and no duration, so it sets the opacity at once. A pulsing picture
// starts at the low end, 0.2; any other gets full opacity, which also undoes what an earlier pulse
// left behind on a reused child.
void UpdatePicture(FrameId child, const GmMapImageToken& token) {
    PictureSet(child, token);
    const float opacity = token.pulse ? GM_MAP_TAG_PULSE_LOW : 1.0f;
    FrameFadeOpacity(child, opacity, opacity, 0, FRAME_FADE_FROM_SOURCE);
}

// Turns the current stack into set by changing only what differs: positions in both are updated in
// place, extra ones created, surplus ones destroyed. Timers and layout are touched only when the
// pulse or the size changes.
void ApplyImages(Icon* icon, const std::vector<GmMapImageToken>& set) {
    // Both values describe the old stack and must be taken before the loops below change current.
    const bool wasPulsing = AnyPulse(icon->current);
    const MathVec2 oldSize = IconMeasure(*icon);
    const size_t kept = std::min(set.size(), icon->current.size());
    for (size_t i = 0; i < kept; ++i) {
        // An equal token is left alone, so a fade running on its picture continues instead of
        // jumping back to the low end.
        if (set[i] == icon->current[i])
            continue;
        if (const FrameId child = FrameGetChild(icon->frame, GM_MAP_TAG_PICTURE_FIRST + uint32_t(i)))
            UpdatePicture(child, set[i]);
        icon->current[i] = set[i];
    }
    for (size_t i = kept; i < set.size(); ++i) {
        const uint32_t code = GM_MAP_TAG_PICTURE_FIRST + uint32_t(i);
        // A child that still holds this code goes first, so that later lookups by code find the
        // new one.
        if (const FrameId stale = FrameGetChild(icon->frame, code))
            FrameDestroy(stale);
        const FrameId child = FrameCreate(icon->frame, 0x300, code, PictureClassProc, 0, nullptr);
        if (!child)
            continue;
        // The layer follows the token's position, which carries the bottom-first order of the set
        // over to the frames.
        FrameSetLayer(child, int32_t(i));
        UpdatePicture(child, set[i]);
        icon->current.push_back(set[i]);
    }
    // Destroys the children past the end of the new set; an empty set removes them all.
    for (size_t i = set.size(); i < icon->current.size(); ++i)
        if (const FrameId child = FrameGetChild(icon->frame, GM_MAP_TAG_PICTURE_FIRST + uint32_t(i)))
            FrameDestroy(child);
    icon->current.resize(set.size());
    const bool pulsing = AnyPulse(icon->current);
    // Timers change only when pulsing starts or stops. If the old and the new stack both pulse,
    // the running cycle goes on undisturbed.
    if (wasPulsing && !pulsing) {
        FrameKillTimer(icon->frame, TIMER_RISE);
        FrameKillTimer(icon->frame, TIMER_FALL);
    } else if (!wasPulsing && pulsing) {
        // The random delay keeps icons created together from pulsing in step.
        FrameSetTimer(icon->frame, TIMER_RISE, RandGetFloat() * PULSE_PERIOD);
    }
    // A new layout is requested only when the measured size really moved; a hover change between
    // two pictures of one list keeps the size and costs none.
    const MathVec2 size = IconMeasure(*icon);
    if (std::fabs(size.x - oldSize.x) > 0.01f || std::fabs(size.y - oldSize.y) > 0.01f)
        FrameInvalidateLayout(icon->frame);
}

// Reads the location's state, the compact flag and the pointer anew each time, so callers need not
// say what changed. A map out of range gives an empty set, which removes all pictures.
void Refresh(Icon* icon) {
    std::vector<GmMapImageToken> set;
    if (icon->map < MISSIONS)
        GmMapLocationImageSet(icon->map, GmMapGetLocationState(icon->map), icon->compact != 0,
                              FrameIsMouseOver(icon->frame), &set);
    ApplyImages(icon, set);
}

// Fades only the children whose token pulses; the base and marks keep full opacity.
void Pulse(Icon* icon, float from, float to, float seconds) {
    for (size_t i = icon->current.size(); i-- > 0;)
        if (icon->current[i].pulse)
            if (const FrameId child = FrameGetChild(icon->frame, GM_MAP_TAG_PICTURE_FIRST + uint32_t(i)))
                FrameFadeOpacity(child, from, to, seconds, FRAME_FADE_FROM_SOURCE);
}

// Puts each picture's anchor on the centre of the icon, so pictures of different sizes line up.
// With layout 1 in a 48 x 60 client area the position is (24 - 30, 30 - 40) = (-6, -10): the
// picture reaches past the icon by its insets, which IconMeasure leaves out.
void IconLayout(Icon* icon, const FrameLayoutRec& rec) {
    for (size_t i = icon->current.size(); i-- > 0;) {
        const FrameId child = FrameGetChild(icon->frame, GM_MAP_TAG_PICTURE_FIRST + uint32_t(i));
        if (!child)
            continue;
        const GmMapImageToken& t = icon->current[i];
        // Tokens without a list take the size and anchor of layout 0.
        const GmMapImageLayout& l = GmMapGetImageLayout(
            t.imageTokenType == IMAGE_TOKEN_TYPE_LIST ? GmMapGetImageListInfo(t.imageListIndex).layout : 0);
        FrameSetRect(child, {rec.clientWidth / 2 - float(l.anchorX), rec.clientHeight / 2 - float(l.anchorY)},
                     {float(l.imgDims.x), float(l.imgDims.y)});
    }
}

// Type 2 never takes the pointer. A compact icon takes it only if its record has flag 0x8000000 or
// 0x10000, the same flags that give it special pictures in GmMapLocationImageSet.
bool IconHit(const Icon& icon) {
    if (icon.map >= MISSIONS)
        return false;
    if (GmMapGetLocationState(icon.map).type == 2)
        return false;
    const ConstMissionData* r = GmMapGetRecord(icon.map);
    return !(icon.compact == 1 && r && !(r->flags & 0x8010000));
}

// Nothing but the icon's own state reaches the frames from outside: every
// record is read from the helpers when needed.
int32_t IconMessage(Icon* icon, const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        // Only a miss is answered here, by clearing the result and ending the message. A hit goes
        // on to the base class.
        case FRAME_MSG_HIT_TEST_CLIENT:
            if (auto* rec = static_cast<FrameHitTestRec*>(data); rec && rec->result && !IconHit(*icon)) {
                *rec->result = 0;
                return 1;
            }
            break;
        case FRAME_MSG_MOUSE_DOWN:
            if (const auto* m = static_cast<const FrameMouseRec*>(data); m && m->button == 0) {
                // The low byte of the click flags alternates the two notifications: 0 gives 7, 1
                // gives 8, and 2 gives 7 again.
                FrameNotify(icon->frame, GM_MAP_TAG_NOTIFY_PICK + (m->clickFlags & 0xff) % 2, 0, nullptr);
                return 1;
            }
            break;
        // Hover is part of the token choice, so a pointer change recomputes the stack like any
        // other change.
        case FRAME_MSG_MOUSE_OVER:
        case MSG_ICON_CHANGED:
            Refresh(icon);
            break;
        case FRAME_MSG_LAYOUT:
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                IconLayout(icon, *rec);
            break;
        case FRAME_MSG_MEASURE:
            if (const auto* rec = static_cast<const FrameMeasureRec*>(data); rec && rec->desired) {
                const MathVec2 size = IconMeasure(*icon);
                rec->desired[0] = size.x, rec->desired[1] = size.y;
                return 1;
            }
            break;
        // One cycle: the rise fades from 0.2 to 0.5 and sets the fall for 0.2 s later; the fall
        // fades back and sets the next rise for 1.1 s later. The chain runs until ApplyImages
        // kills both timers.
        case FRAME_MSG_TIMER:
            if (const auto* rec = static_cast<const FrameTimerRec*>(data)) {
                if (rec->id == TIMER_RISE) {
                    Pulse(icon, GM_MAP_TAG_PULSE_LOW, GM_MAP_TAG_PULSE_HIGH, GM_MAP_TAG_PULSE_RISE);
                    FrameSetTimer(icon->frame, TIMER_FALL, GM_MAP_TAG_PULSE_RISE);
                } else if (rec->id == TIMER_FALL) {
                    Pulse(icon, GM_MAP_TAG_PULSE_HIGH, GM_MAP_TAG_PULSE_LOW, GM_MAP_TAG_PULSE_FALL);
                    FrameSetTimer(icon->frame, TIMER_RISE, GM_MAP_TAG_PULSE_FALL);
                }
            }
            return 1;
        case GM_MAP_TAG_MSG_MAP:
            if (out)
                *static_cast<MapId*>(out) = icon->map;
            return 1;
        case GM_MAP_TAG_MSG_COMPACT:
            // The pointer carries the value itself and is never dereferenced. Any nonzero value is
            // stored as 1, which IconHit compares against.
            icon->compact = reinterpret_cast<uintptr_t>(data) ? 1 : 0;
            Refresh(icon);
            FrameInvalidateLayout(icon->frame);
            return 1;
        case MSG_GET_TOKENS:
            if (out)
                *static_cast<std::vector<GmMapImageToken>*>(out) = icon->current;
            return 1;
        // Owner tokens don't name the side, so after a change of owner the new stack can equal the
        // old one and ApplyImages would skip it. Emptying the stack first forces new pictures; a
        // pulse, if there is one, starts again at a random point.
        case MSG_HOLDERS_CHANGED:
            if (const ConstMissionData* r = GmMapGetRecord(icon->map); r && r->field10) {
                ApplyImages(icon, {});
                Refresh(icon);
            }
            break;
        case MSG_UNLOCKED:
            // The message carries the map id. Other icons ignore it, and the helpers must already
            // report the map as unlocked.
            if (data && *static_cast<const uint32_t*>(data) == icon->map && GmMapIsUnlocked(icon->map))
                Refresh(icon);
            break;
        case MSG_MAP_STATE_A:
        case MSG_MAP_STATE_B:
            // Only the icon of the map the player is on reacts to these two messages.
            if (GmMapGetCurrentMap() == icon->map)
                Refresh(icon);
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The tag frame.
struct Tag {
    FrameId frame = 0;
    MapId map = MAP_ID_NONE;
};

// Green marks the map of the quest, with map 837 also counting for the tag of map 17. Any other
// tag gets colour 0, which takes the green away again when the quest moves. Does nothing for a tag
// without a name.
void ColourName(const Tag& tag) {
    const FrameId name = FrameGetChild(tag.frame, GM_MAP_TAG_CODE_NAME);
    if (!name)
        return;
    const MapId quest = GmMapGetQuestMap();
    const bool green = quest == tag.map || (tag.map == QUEST_ALIAS_MAP && quest == QUEST_ALIAS_QUEST_MAP);
    CtlTextSetColor(name, green ? GM_MAP_TAG_NAME_QUEST_COLOR : 0);
}

// Makes the icon child exist exactly when the travel flags ask for one. It can be called
// repeatedly: an existing icon is kept, since it refreshes itself.
void EnsureIcon(const Tag& tag) {
    const uint32_t flags = GmMapGetTravelFlags(tag.map);
    const FrameId icon = FrameGetChild(tag.frame, GM_MAP_TAG_CODE_ICON);
    if (flags & GM_MAP_TRAVEL_ICON) {
        if (icon)
            return;
        const FrameId made =
            FrameCreate(tag.frame, 0x300, GM_MAP_TAG_CODE_ICON, GmMapLocationIconProc, tag.map, nullptr);
        if (!made)
            return;
        FrameSetLayer(made, 0);
        // An icon without its name carries the name as its tooltip.
        const ConstMissionData* r = GmMapGetRecord(tag.map);
        if ((flags & (GM_MAP_TRAVEL_ICON | GM_MAP_TRAVEL_NAME)) == GM_MAP_TRAVEL_ICON && r) {
            // The tooltip data is passed with its size in bytes: one word more than the coded
            // length, times the word size.
            const TextCodedString coded = TextEncodeId(r->nameTextId);
            FrameSetTooltip(made, 0, UiTipProc, reinterpret_cast<uintptr_t>(coded),
                            (TextCodedLength(coded) + 1) * sizeof(TextWord));
        }
    } else if (icon) {
        FrameDestroy(icon);
    }
}

int32_t TagMessage(Tag* tag, const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        // The icon's notifications are sent on under the tag's own frame, so the tag's parent
        // deals with tags only and needs no knowledge of the icon inside.
        case FRAME_MSG_NOTIFY:
            if (const auto* rec = static_cast<const FrameNotifyRec*>(data);
                rec && rec->childCode == GM_MAP_TAG_CODE_ICON &&
                (rec->notifyId == GM_MAP_TAG_NOTIFY_PICK || rec->notifyId == GM_MAP_TAG_NOTIFY_TRAVEL)) {
                FrameNotify(tag->frame, rec->notifyId, 0, nullptr);
                return 1;
            }
            break;
        case FRAME_MSG_LAYOUT:
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data); rec && rec->clientWidth > 0) {
                const FrameId name = FrameGetChild(tag->frame, GM_MAP_TAG_CODE_NAME);
                const FrameId icon = FrameGetChild(tag->frame, GM_MAP_TAG_CODE_ICON);
                const MathVec2 limit = {rec->clientWidth, rec->clientHeight};
                const MathVec2 n = name ? FrameMeasure(name, limit) : MathVec2{0, 0};
                // In a 100 x 84 client area with an icon of 48 x 60 and a name of 80 x 12, the
                // icon goes to (26, 12) and the name to (10, 0).
                const MathVec2 i = icon ? FrameMeasure(icon, limit) : MathVec2{0, 0};
                // The icon in the middle, the name under it.
                if (icon)
                    FrameSetRect(icon, {(rec->clientWidth - i.x) / 2, (rec->clientHeight - i.y) / 2}, i);
                if (name)
                    FrameSetRect(name, {(rec->clientWidth - n.x) / 2, (rec->clientHeight - i.y) / 2 - n.y}, n);
            }
            break;
        case FRAME_MSG_MEASURE:
            if (const auto* rec = static_cast<const FrameMeasureRec*>(data); rec && rec->desired) {
                const MathVec2 limit = {rec->availableWidth, rec->availableHeight};
                const FrameId name = FrameGetChild(tag->frame, GM_MAP_TAG_CODE_NAME);
                const FrameId icon = FrameGetChild(tag->frame, GM_MAP_TAG_CODE_ICON);
                // A hidden name, as in the compact state, takes no room.
                const MathVec2 n = name && FrameIsShown(name) ? FrameMeasure(name, limit) : MathVec2{0, 0};
                if (icon) {
                    // The name's height counts twice because the icon is centred: a 60 high icon
                    // with a 12 high name asks for 84, leaving 12 on either side. With a single 12
                    // the name would fall outside the tag.
                    const MathVec2 i = FrameMeasure(icon, limit);
                    rec->desired[0] = std::max(i.x, n.x), rec->desired[1] = i.y + 2 * n.y;
                } else {
                    rec->desired[0] = n.x, rec->desired[1] = n.y;
                }
                return 1;
            }
            break;
        case GM_MAP_TAG_MSG_MAP:
            if (out)
                *static_cast<MapId*>(out) = tag->map;
            return 1;
        // Compact hides the name and passes the state on to the icon as a value. Both can change
        // the measured size, hence the layout request.
        case GM_MAP_TAG_MSG_COMPACT: {
            const uintptr_t compact = reinterpret_cast<uintptr_t>(data) ? 1 : 0;
            if (const FrameId name = FrameGetChild(tag->frame, GM_MAP_TAG_CODE_NAME))
                FrameShow(name, compact == 0);
            if (const FrameId icon = FrameGetChild(tag->frame, GM_MAP_TAG_CODE_ICON))
                FrameSend(icon, GM_MAP_TAG_MSG_COMPACT, reinterpret_cast<void*>(compact), nullptr);
            FrameInvalidateLayout(tag->frame);
            return 1;
        }
        // The travel flags may now ask for an icon or no longer do. An icon that stays gets this
        // message through its own registration.
        case MSG_ICON_CHANGED:
            EnsureIcon(*tag);
            break;
        case MSG_QUEST_ACTIVE_CLEARED:
        case MSG_QUEST_MARKER_MOVED:
            ColourName(*tag);
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

int32_t GmMapLocationIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_REGISTER:
            // The image lists are shared by all icons and tied to the class, not to a frame, so
            // they exist before the first icon and are released with the class.
            GmMapLocationImageListsBuild();
            return 1;
        case FRAME_MSG_CLASS_UNREGISTER:
            GmMapLocationImageListsRelease();
            return 1;
        case FRAME_MSG_CREATE: {
            auto* icon = new Icon;
            icon->frame = hdr.frameId;
            icon->map = ValidMap(CreateParam(data));
            *hdr.param = reinterpret_cast<uintptr_t>(icon);
            // Only a map open for travel changes the pointer's image. This is decided once, at
            // creation.
            if (GmMapGetTravelFlags(icon->map) & GM_MAP_TRAVEL_OPEN) {
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(CURSOR_TRAVEL, path);
                FrameSetCursorImage(hdr.frameId, path, {0, 0});
            }
            // Starts from an empty stack, so it creates all pictures and, for an open goal, the
            // first pulse timer. Frame and map must be set by now.
            Refresh(icon);
            for (uint32_t msg : {MSG_HOLDERS_CHANGED, MSG_ICON_CHANGED, MSG_UNLOCKED, MSG_MAP_STATE_A, MSG_MAP_STATE_B})
                FrameRegisterMsg(hdr.frameId, msg);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            // The state goes before the base class runs; with the slot zeroed, further messages
            // take the path without an Icon.
            delete reinterpret_cast<Icon*>(*hdr.param);
            *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    // Messages that arrive before create or after destroy have no Icon and go straight to the base
    // class.
    Icon* icon = hdr.param ? reinterpret_cast<Icon*>(*hdr.param) : nullptr;
    return icon ? IconMessage(icon, hdr, data, out) : FrameCallBase(hdr, data, out);
}

int32_t GmMapLocationTagProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            auto* tag = new Tag;
            tag->frame = hdr.frameId;
            tag->map = ValidMap(CreateParam(data));
            *hdr.param = reinterpret_cast<uintptr_t>(tag);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            const ConstMissionData* r = GmMapGetRecord(tag->map);
            // The name is created here and nowhere else, while the icon can come and go later
            // through EnsureIcon.
            if (r && (GmMapGetTravelFlags(tag->map) & GM_MAP_TRAVEL_NAME)) {
                const FrameId name = FrameCreate(hdr.frameId, 0x300, GM_MAP_TAG_CODE_NAME, CtlTextProc, 0, nullptr);
                CtlTextSetCodedText(name, TextEncodeId(r->nameTextId));
                FrameSetLayer(name, 1);
            }
            EnsureIcon(*tag);
            // Needs the name child, so it has to follow its creation.
            ColourName(*tag);
            for (uint32_t msg : {MSG_ICON_CHANGED, MSG_QUEST_MARKER_MOVED, MSG_QUEST_ACTIVE_CLEARED})
                FrameRegisterMsg(hdr.frameId, msg);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            delete reinterpret_cast<Tag*>(*hdr.param);
            *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    Tag* tag = hdr.param ? reinterpret_cast<Tag*>(*hdr.param) : nullptr;
    return tag ? TagMessage(tag, hdr, data, out) : FrameCallBase(hdr, data, out);
}

// The class test keeps the private message from reaching a frame that would read the number
// differently. On false, tokens is left as it was.
bool GmMapLocationIconGetTokens(FrameId icon, std::vector<GmMapImageToken>* tokens) {
    if (!icon || !FrameHasClass(icon, GmMapLocationIconProc))
        return false;
    FrameSend(icon, MSG_GET_TOKENS, nullptr, tokens);
    return true;
}

MapId GmMapLocationTagGetMap(FrameId frame) {
    if (!frame || !(FrameHasClass(frame, GmMapLocationTagProc) || FrameHasClass(frame, GmMapLocationIconProc)))
        return MAP_ID_NONE;
    // Preset in case the frame leaves the answer unwritten, as one without its state would.
    MapId map = MAP_ID_NONE;
    FrameSend(frame, GM_MAP_TAG_MSG_MAP, nullptr, &map);
    return map;
}
