// The damage monitor (see GmDmgMonitor.h).
#include "Game/Ui/Game/Hud/GmDmgMonitor.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Hud/GmCombatParts.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <cmath>
#include <string>

namespace {

using namespace gm_combat;

// Shows incoming hits as a list of entry frames with an icon, a name and a hit count. A damage
// message reaches the monitor's procedure, and OnDamage adds the hit to the entry of the same
// skill, fills a faded one, appends a new one or takes over the oldest. The monitor drives its
// entries only by messages, and each entry ages and fades by itself on the prepare message. Skill
// 0 marks an entry as free. The state of both kinds of frame hangs on the frame's parameter slot
// from create to destroy.
constexpr uint32_t kMsgGetMonitor = 0x7EC40401;
constexpr uint32_t kTextStyle = 7;
constexpr float kIconSide = 32;

// ---------------------------------------------------------------------------
// Entry.

struct Entry {
    FrameId frame = 0;
    // Seconds of prepare time since the last Set; it decides when the fade starts and which entry
    // is the oldest.
    float age = 0;
    uint32_t hits = 1;
    // The sum over all hits counted in this entry, reported through DMG_ENTRY_MSG_GET.
    float damage = 0;
    // 0 while the entry is free to take another skill.
    uint32_t skill = 0;
};

// The right side of the screen shows the icon at the entry's right edge and
// its tooltip to the left.
bool OnRightSide(FrameId frame) {
    const MathRect r = FrameGetOuterRect(frame);
    // On a screen 800 wide, an entry whose right edge lies beyond 600 counts as being on the
    // right.
    return r.x1 > 0.75f * FrameGetScreenSize().x;
}

void ShowCount(const Entry& e) {
    const FrameId count = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_COUNT);
    if (!count)
        return;
    CtlTextSetCodedText(count, TextEncode(GM_DMG_TEXT_COUNT, {TextParam::Num(TEXT_PARAM_NUM1, e.hits)}));
    // A single hit shows no number; the count appears from the second hit on.
    FrameShow(count, e.hits > 1);
}

void PlaceTip(FrameId icon, bool right) {
    if (right)
        FrameSetTooltipPlacement(icon, FRAME_TIP_LEFT | FRAME_TIP_TOP, FRAME_TIP_RIGHT | FRAME_TIP_TOP,
                                 {0, 0});
    else
        FrameSetTooltipPlacement(icon, FRAME_TIP_RIGHT | FRAME_TIP_TOP, FRAME_TIP_LEFT | FRAME_TIP_TOP,
                                 {0, 0});
}

// Fills the entry for a hit and restarts its age. The hit count stays as it is, so callers send
// RESET for a new skill or COUNT for a repeated one.
void Set(Entry& e, const GmCombatDamage& hit) {
    // Brings an entry that has begun to fade, or has faded out, back towards full opacity.
    FrameFadeOpacity(e.frame, 1, 1, GM_DMG_FADE_SECONDS, FRAME_FADE_FROM_SOURCE);
    e.age = 0;
    // A NaN or infinite damage counts as 0, since it would otherwise spoil every later sum.
    e.damage = std::isfinite(hit.damage) ? hit.damage : 0;
    e.skill = hit.skill;
    // The new icon takes the same child code, so the old one has to go first. Its tooltip goes
    // with it, and a skill without table data gets none.
    if (const FrameId old = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_ICON))
        FrameDestroy(old);
    const FrameId icon = FrameCreate(e.frame, 0x100, GM_DMG_ENTRY_CODE_ICON, GmPartImageProc, 0, nullptr);
    FrameSend(icon, GM_PART_IMAGE_MSG_SET_SKILL, reinterpret_cast<void*>(uintptr_t(e.skill)), nullptr);
    FrameSetMouseFlags(icon, FRAME_MOUSE_HOVER, FRAME_MOUSE_LEFT);
    // The range is checked before the table is asked, because a skill id may lie beyond its end.
    const ConstSkillData* data = e.skill < SKILLS ? ConstSkillGetData(e.skill) : nullptr;
    // A skill the table does not know (a server's id) shows no name.
    if (const FrameId name = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_NAME)) {
        if (data)
            CtlTextSetCodedText(name, TextEncodeId(data->nameTextId));
        else
            CtlTextSetText(name, u"");
    }
    if (data) {
        const TextCodedString tip = TextEncodeId(data->nameTextId);
        const std::u16string text(tip, TextCodedLength(tip));
        FrameSetTooltip(icon, UI_TIP_STYLE_NARROW, UiTipProc, reinterpret_cast<uintptr_t>(text.c_str()),
                        uint32_t((text.size() + 1) * sizeof(char16_t)));
    }
    PlaceTip(icon, OnRightSide(e.frame));
    ShowCount(e);
    // The new icon has no place of its own until LayoutEntry runs again.
    FrameQueueLayout(e.frame);
}

void Age(Entry& e, float elapsed) {
    // A missing, negative or non-finite time step leaves the age unchanged.
    if (std::isfinite(elapsed) && elapsed > 0)
        e.age += elapsed;
    // Entries do not fade while the controlled agent is dead, unless the player is observing. The
    // age grows meanwhile, so an entry past the limit starts to fade at the first prepare after
    // that.
    const bool watching = Observing() || !AgentIsDead(ControlledAgent());
    const FrameId icon = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_ICON);
    if (watching && !(icon && FrameIsMouseOver(icon)) && e.skill) {
        // The tests for a running fade and for full opacity keep the fade from being started anew
        // on each prepare.
        if (e.age > GM_DMG_FADE_AFTER && !FrameIsFading(e.frame) && FrameGetOpacity(e.frame) >= 1)
            FrameFadeOpacity(e.frame, 1, 0, GM_DMG_FADE_SECONDS, 0);
        // The faded entry stays in the list as a free one, and OnDamage prefers it to adding a
        // frame.
        if (FrameGetOpacity(e.frame) < 0.05f) {
            e.skill = 0;
            FrameInvalidate(e.frame);
        }
    }
}

// Places the icon at the outer edge, then the count, then the name, shrinking the margins from
// that side each time. With a font height of 16 and a size of 200 x 40 on the left, the top moves
// to 8, the count's margins start at 40 and the name's at 56.
void LayoutEntry(const Entry& e, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    const bool right = OnRightSide(e.frame);
    const float font = FrameGetFontHeight(e.frame);
    MathRect margins = {0, 0, width, height};
    FrameMarginsInset(font / 2, FRAME_MARGIN_EDGE_Y0, &margins);
    const uint32_t side = right ? FRAME_MARGIN_EDGE_X1 : FRAME_MARGIN_EDGE_X0;
    if (const FrameId icon = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_ICON)) {
        FrameMarginsParams params{
            FrameMarginsParams::INPUT_WIDTH_EXACT | FrameMarginsParams::INPUT_HEIGHT_EXACT,
            kIconSide,
            kIconSide,
            0,
            0,
            0,
            0};
        // The left and right variants differ only in two bits: 20, 134 and 6 carry 4 where 24, 138
        // and 10 carry 8.
        FramePlaceInMargins(icon, right ? 24 : 20, &margins, &params);
        // Set again at each layout because the entry may have moved to the other side of the
        // screen since its icon was made.
        PlaceTip(icon, right);
    }
    FrameMarginsInset(font / 2 + kIconSide, side, &margins);
    if (!MathRectIsValid(margins))
        return;
    if (const FrameId count = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_COUNT)) {
        FrameMarginsParams params{FrameMarginsParams::INPUT_WIDTH_MIN, 25.0f, 0, 0, 0, 0, 0};
        FramePlaceInMargins(count, right ? 138 : 134, &margins, &params);
    }
    FrameMarginsInset(font, side, &margins);
    if (const FrameId name = FrameGetChild(e.frame, GM_DMG_ENTRY_CODE_NAME)) {
        // The name needs 100 units. At font height 16 a width of 200 leaves 144 and shows it; a
        // width of 150 leaves 94 and hides it.
        const bool room = MathRectIsValid(margins) && margins.x1 - margins.x0 >= 100;
        FrameShow(name, room);
        if (room)
            FramePlaceInMargins(name, right ? 10 : 6, &margins, nullptr);
    }
}

Entry* EntryOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Entry*>(*hdr.param);
}

FrameId MakeText(FrameId entry, uint32_t code, uint32_t styles) {
    const FrameId text = FrameCreate(entry, styles, code, CtlTextProc, 0, nullptr);
    FrameSetTextStyle(text, kTextStyle);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    return text;
}

// ---------------------------------------------------------------------------
// Monitor.

struct Monitor {
    FrameId frame = 0;
    // The last layout's size, 0 before the first; OnDamage takes its room from it and the measure
    // message its answer.
    float width = 0, height = 0;
    // Only counts up, so entries keep distinct codes, which ForEachEntry needs to find the one
    // after.
    uint32_t nextCode = 0;
};

FrameId ListOf(const Monitor& m) {
    return FrameGetChild(m.frame, GM_DMG_MONITOR_CODE_LIST);
}

template <class F>
void ForEachEntry(FrameId list, F&& f) {
    FrameId item = 0;
    uint32_t code = 0;
    if (!CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &item, &code))
        return;
    while (item) {
        // The successor is fetched before the callback runs, so the walk does not depend on the
        // current item afterwards. The callback returns false to stop.
        FrameId next = 0;
        uint32_t nextCode = 0;
        CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, &next, &nextCode);
        if (!f(item, code))
            return;
        item = next;
        code = nextCode;
    }
}

float EntryHeight(FrameId list) {
    return GmDmgEntryHeight(FrameGetFontHeight(list));
}

void OnDamage(Monitor& m, const GmCombatDamage& hit) {
    // Skill 0 is the mark of a free entry and cannot be shown as a hit.
    if (hit.skill == 0)
        return;
    NoteSkill(hit.skill);
    const FrameId list = ListOf(m);
    if (!list)
        return;
    FrameId free = 0, oldest = 0;
    // Below any real age, so even an entry of age 0 becomes the oldest. Of equal ages the first in
    // the list wins.
    float oldestAge = -1;
    unsigned count = 0;
    bool done = false;
    ForEachEntry(list, [&](FrameId item, uint32_t) {
        ++count;
        const GmDmgEntryInfo info = GmDmgEntryGet(item);
        if (info.skill == hit.skill) {
            // An entry holding 30 that is hit for 12 is set to 42, and the COUNT message then
            // raises its hits from 1 to 2. SET also restarts its age and fade.
            const GmCombatDamage sum{info.damage + (std::isfinite(hit.damage) ? hit.damage : 0), hit.skill};
            FrameSend(item, DMG_ENTRY_MSG_SET, const_cast<GmCombatDamage*>(&sum), nullptr);
            FrameSend(item, DMG_ENTRY_MSG_COUNT, nullptr, nullptr);
            done = true;
            return false;
        }
        if (info.skill == 0 && !free)
            free = item;
        float age = 0;
        FrameSend(item, DMG_ENTRY_MSG_GET_AGE, nullptr, &age);
        if (age > oldestAge) {
            oldestAge = age;
            oldest = item;
        }
        return true;
    });
    if (done)
        return;
    FrameId reuse = free;
    // Without a free entry the height decides. At font height 16 an entry takes 40, so a monitor
    // 100 high adds a second entry (80 fits) but not a third (120 does not), and the oldest is
    // taken over instead.
    if (!reuse) {
        // An empty monitor takes its first entry even before its first
        // layout gives it a height; the layout keeps what fits.
        if (count == 0 || m.height >= float(count + 1) * EntryHeight(list)) {
            // The entry gets the address of the hit, not a copy, and reads it while handling its
            // create message.
            CtlFrameListAddItem(list, 0, m.nextCode++, GmDmgEntryProc, reinterpret_cast<uintptr_t>(&hit));
            return;
        }
        if (!oldest)
            return;
        reuse = oldest;
    }
    // Puts the count back to 1 first, because SET leaves the former skill's hits standing.
    FrameSend(reuse, DMG_ENTRY_MSG_RESET, nullptr, nullptr);
    FrameSend(reuse, DMG_ENTRY_MSG_SET, const_cast<GmCombatDamage*>(&hit), nullptr);
}

void LayoutMonitor(Monitor& m, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    // Empty sizes have returned above, so the last usable size stays in force.
    m.width = width;
    m.height = height;
    const FrameId list = ListOf(m);
    if (!list)
        return;
    FrameSetRect(list, {0, 0}, {width, height});
    // One more than fits whole: the last kept entry may show only in part.
    const unsigned keep = unsigned(height / EntryHeight(list)) + 1;
    // Removes entries from the end of the list, whatever their age, and collects the codes anew
    // after each removal. A height of 100 with entries of 40 keeps 3, so of 5 entries the last two
    // go.
    for (;;) {
        std::vector<uint32_t> codes;
        ForEachEntry(list, [&](FrameId, uint32_t code) {
            codes.push_back(code);
            return true;
        });
        if (codes.size() <= keep)
            break;
        CtlFrameListDestroyItem(list, codes.back());
    }
}

}  // namespace

float GmDmgEntryHeight(float fontHeight) {
    // A font height of 16 gives 40: half a line above the icon, where LayoutEntry insets the top,
    // and the icon's 32.
    return fontHeight * 0.5f + kIconSide;
}

// The first switch makes and frees the Entry; the second handles messages that need one.
int32_t GmDmgEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    Entry* e = EntryOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            e = new Entry;
            e->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(e);
            MakeText(hdr.frameId, GM_DMG_ENTRY_CODE_NAME, 0x100);
            MakeText(hdr.frameId, GM_DMG_ENTRY_CODE_COUNT, 0x8101);
            FrameRegisterMsg(hdr.frameId, FRAME_MSG_PREPARE);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            // The create data points to a word that holds the address of the hit. Without a hit
            // the entry starts out free.
            const auto* hit =
                data ? reinterpret_cast<const GmCombatDamage*>(*static_cast<uintptr_t*>(data)) : nullptr;
            // Runs after the two text frames exist, since Set looks them up by code and skips
            // those it does not find.
            if (hit)
                Set(*e, *hit);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            // The local pointer keeps the old address, so the second switch must have no case for
            // destroy; the message goes on to the base class only.
            delete e;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!e)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_PREPARE:
            Age(*e, data ? static_cast<const FramePrepareRec*>(data)->elapsed : 0);
            break;
        case FRAME_MSG_LAYOUT: {
            // The base class lays out first, so that the placements made here are the ones that
            // stand.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                LayoutEntry(*e, rec->clientWidth, rec->clientHeight);
            return r;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (rec && rec->desired) {
                rec->desired[0] = -1;
                rec->desired[1] = GmDmgEntryHeight(FrameGetFontHeight(hdr.frameId));
            }
            return 1;
        }
        case DMG_ENTRY_MSG_RESET:
            e->hits = 1;
            ShowCount(*e);
            return 1;
        case DMG_ENTRY_MSG_GET_AGE:
            if (out)
                *static_cast<float*>(out) = e->age;
            return 1;
        case DMG_ENTRY_MSG_GET:
            if (out)
                *static_cast<GmDmgEntryInfo*>(out) = {e->damage, e->skill, e->hits};
            return 1;
        case DMG_ENTRY_MSG_COUNT:
            ++e->hits;
            ShowCount(*e);
            return 1;
        case DMG_ENTRY_MSG_SET:
            if (data)
                Set(*e, *static_cast<const GmCombatDamage*>(data));
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmDmgMonitorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    auto* m = reinterpret_cast<Monitor*>(*hdr.param);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            m = new Monitor;
            m->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(m);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            const FrameId list =
                FrameCreate(hdr.frameId, 0, GM_DMG_MONITOR_CODE_LIST, CtlFrameListProc, 0, nullptr);
            FrameSetMouseFlags(list, 0, 0xFFFFFFFF);
            FrameRegisterMsg(hdr.frameId, GM_COMBAT_MSG_DAMAGE);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            delete m;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!m)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case kMsgGetMonitor:
            // The Monitor handed out stays owned by the frame and is gone once the frame is
            // destroyed.
            if (out)
                *static_cast<Monitor**>(out) = m;
            return 1;
        case GM_COMBAT_MSG_DAMAGE:
            if (data)
                OnDamage(*m, *static_cast<const GmCombatDamage*>(data));
            return 1;
        case FRAME_MSG_LAYOUT: {
            const int32_t r = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                LayoutMonitor(*m, rec->clientWidth, rec->clientHeight);
            return r;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            // Asks for the size of the last layout; before the first one the desired size is left
            // untouched.
            if (rec && rec->desired && m->width > 0 && m->height > 0) {
                rec->desired[0] = m->width;
                rec->desired[1] = m->height;
            }
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Counts faded entries too, as they stay in the list.
unsigned GmDmgMonitorCount(FrameId monitor) {
    unsigned n = 0;
    if (const FrameId list = FrameGetChild(monitor, GM_DMG_MONITOR_CODE_LIST))
        ForEachEntry(list, [&n](FrameId, uint32_t) { return ++n, true; });
    return n;
}

FrameId GmDmgMonitorEntry(FrameId monitor, unsigned index) {
    FrameId found = 0;
    unsigned i = 0;
    if (const FrameId list = FrameGetChild(monitor, GM_DMG_MONITOR_CODE_LIST))
        ForEachEntry(list, [&](FrameId item, uint32_t) {
            if (i++ == index)
                found = item;
            // Stops the walk at the entry found; an index past the end gives 0.
            return !found;
        });
    return found;
}

GmDmgEntryInfo GmDmgEntryGet(FrameId entry) {
    GmDmgEntryInfo info{0, 0, 0};
    // A frame of another class is never sent the message and yields all zeros, which reads like a
    // free entry.
    if (entry && FrameHasClass(entry, GmDmgEntryProc))
        FrameSend(entry, DMG_ENTRY_MSG_GET, nullptr, &info);
    return info;
}
