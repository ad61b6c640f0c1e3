// The match start display (see GmMatch.h).
#include "Game/Ui/Game/Hud/GmMatch.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Mission/MissionTeams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Shows the parties of a starting match on a circle and takes itself down again without outside
// help. GmMatchShow checks the map, collects the parties the client knows, orders them and creates
// the Match frame, which creates one Party frame per slot. Each Party runs on two timers: the
// first fades it in, the second fades it out and destroys it. The destroy notification takes it
// off the Match's list, and the Match destroys itself when the list is empty. Outside data is read
// through s_world, which tests can replace.
constexpr uint32_t kTimerFadeIn = 0, kTimerFadeOut = 1;
constexpr uint32_t kMapKindGame = 1;
constexpr uint32_t kNameStyles = 0x100, kTeamStyles = 0x80100, kRankStyles = 0x100;
constexpr uint32_t kNameTextStyle = 8, kTeamTextStyle = 7, kRankTextStyle = 0;
constexpr float kTextX = 100, kTextGap = 4;

GmMatchWorld DefaultWorld() {
    GmMatchWorld w{};
    w.mapKind = MissionCliGetMap;
    w.mapFlags = MissionCliGetMapFlags;
    w.partyKeys = MissionCliListPartyKeys;
    // The wrapper fixes the second argument at 0, since a function pointer of the world takes the
    // key alone.
    w.findParty = [](uint32_t key) { return MissionCliFindParty(key, 0); };
    w.partyName = MissionCliGetPartyName;
    w.partyTeamColor = MissionCliGetPartyTeamColor;
    w.partyRank = MissionCliGetPartyRank;
    w.partyRating = MissionCliGetPartyRating;
    return w;
}

// Replaced as a whole by GmMatchSetWorld: a member left null in a given world stays null and does
// not fall back to the mission client.
GmMatchWorld s_world = DefaultWorld();

uint32_t Ask(uint32_t (*query)()) {
    return query ? query() : 0;
}
uint32_t AskParty(uint32_t (*query)(uint32_t), uint32_t party) {
    return query ? query(party) : 0;
}

bool MatchMap() {
    if (Ask(s_world.mapKind) != kMapKindGame)
        return false;
    const uint32_t flags = Ask(s_world.mapFlags);
    // The flag word is compared as a whole value, not bit by bit: 16 shows the display, while 19,
    // which has the bits of both 16 and 3, does not.
    return flags == 3 || flags == 12 || flags == 16;
}

// A null string leaves the text frame empty but still creates it, so the layout finds the same
// three children for each party.
FrameId Text(FrameId parent, uint32_t styles, uint32_t code, uint32_t textStyle, TextCodedString coded) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    FrameSetTextStyle(text, textStyle);
    if (coded)
        CtlTextSetCodedText(text, coded);
    return text;
}

// One party: its texts, fading in at its delay and out ten seconds later.
class Party : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        FrameSetMouseFlags(f, 0, 0xFFFFFFFF);
        // Hidden until the first timer fires; without this the party would be seen during its
        // delay.
        FrameSetOpacity(f, 0);
        // The frame's child code is the party's key, given by Match::OnCreate, and is the only
        // link from this frame to its party.
        const uint32_t party = s_world.findParty ? s_world.findParty(FrameGetChildCode(f)) : 0;
        Text(f, kNameStyles, GM_MATCH_PARTY_NAME, kNameTextStyle, s_world.partyName ? s_world.partyName(party) : nullptr);
        const uint32_t colorText = ConstColorGetTeamColorTextId(AskParty(s_world.partyTeamColor, party));
        Text(f, kTeamStyles, GM_MATCH_PARTY_TEAM, kTeamTextStyle, colorText ? TextEncodeId(colorText) : nullptr);
        const uint32_t rank = AskParty(s_world.partyRank, party);
        uint32_t rating = AskParty(s_world.partyRating, party);
        rating = rating ? rating : GM_MATCH_DEFAULT_RATING;
        const TextCodedString rankText = rank ? TextEncode(GM_MATCH_TEXT_RANK, {TextParam::Num(TEXT_PARAM_NUM1, rank)})
                                              : TextEncodeId(GM_MATCH_TEXT_NO_RANK);
        // The rank text built above goes into this line as a nested coded parameter, beside the
        // rating as a number.
        const uint32_t line = Ask(s_world.mapFlags) == 16 ? GM_MATCH_TEXT_LINE_16 : GM_MATCH_TEXT_LINE;
        Text(f, kRankStyles, GM_MATCH_PARTY_RANK, kRankTextStyle,
             TextEncode(line, {TextParam::Coded(TEXT_PARAM_CODED1, rankText), TextParam::Num(TEXT_PARAM_NUM1, rating)}));
        float delay = 0;
        // The parameter holds the float's bits, not a number to convert; Match::OnCreate packs
        // them with the matching copy.
        std::memcpy(&delay, &param, sizeof(delay));
        FrameSetTimer(f, kTimerFadeIn, delay);
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kTimerFadeIn) {
            FrameFadeOpacity(m_frameId, 0, 1, GM_MATCH_FADE_IN, FRAME_FADE_FROM_SOURCE);
            // Counted from the start of the fade in, so the ten seconds include that one second. A
            // party with a delay of 2 s begins to fade out at 12 s and is gone at 12.5 s.
            FrameSetTimer(m_frameId, kTimerFadeOut, GM_MATCH_SHOWN);
            return 1;
        }
        if (rec && rec->id == kTimerFadeOut) {
            // The destroy flag ends the frame once it has faded, and that is what lets the Match
            // count its parties down.
            FrameFadeOpacity(m_frameId, 1, 0, GM_MATCH_FADE_OUT, FRAME_FADE_FROM_SOURCE | FRAME_FADE_DESTROY);
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        if (rec && rec->desired) {
            rec->desired[0] = GM_MATCH_PARTY_WIDTH;
            rec->desired[1] = GM_MATCH_PARTY_HEIGHT;
        }
        return 1;
    }
    // The texts in a column right of where the figure stands, from the top
    // down (units run upwards).
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        const float width = std::max(rec->clientWidth - kTextX, 0.0f);
        float top = GM_MATCH_PARTY_HEIGHT;
        for (uint32_t code : {GM_MATCH_PARTY_NAME, GM_MATCH_PARTY_TEAM, GM_MATCH_PARTY_RANK}) {
            const FrameId text = FrameGetChild(m_frameId, code);
            if (!text)
                continue;
            // The height is measured at the column's width, 200 for a party 300 wide, so wrapped
            // lines are counted. A name is then cut to two lines, to leave room for the team and
            // the rank.
            float height = FrameMeasure(text, {width, 0}).y;
            if (code == GM_MATCH_PARTY_NAME)
                height = std::min(height, 2 * FrameGetFontHeight(text));
            // A rectangle is placed by its lower corner: with top at 96 and a height of 20 the
            // text starts at y 76, and the next one has its top at 72.
            FrameSetRect(text, {kTextX, top - height}, {width, height});
            top -= height + kTextGap;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
};

// The display: the parties on a circle; it goes with the last of them.
class Match : public CtlInstance {
public:
    std::vector<FrameId> m_parties;

    // The parameter points to a vector that GmMatchShow holds on its stack. It is read during
    // creation and must not be kept.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* slots = reinterpret_cast<const std::vector<GmMatchSlot>*>(param);
        ASSERTMSG(slots && !slots->empty(), "teamCount");
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        for (const GmMatchSlot& slot : *slots) {
            // Cleared first because the float fills only part of a wider uintptr_t, and the
            // remaining bytes would otherwise be undefined.
            uintptr_t delay = 0;
            std::memcpy(&delay, &slot.delay, sizeof(slot.delay));
            m_parties.push_back(FrameCreate(hdr.frameId, 0, slot.key, GmMatchPartyProc, delay, nullptr));
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->notifyId == FRAME_NOTIFY_DESTROY) {
            // The list must lose the frame at this point, since OnLayout measures and places every
            // frame still on it.
            std::erase(m_parties, rec->childFrameId);
            if (m_parties.empty())
                FrameDestroy(m_frameId);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (rec) {
            const MathVec2 size = {rec->clientWidth, rec->clientHeight};
            const size_t count = m_parties.size();
            // Place and count come from the parties still on the list, in the order of their
            // slots, so a layout after one has gone spreads the rest over the circle for the
            // smaller number.
            for (size_t k = 0; k < count; ++k) {
                const MathVec2 party = FrameMeasureUnconstrained(m_parties[k]);
                const MathVec2 centre = GmMatchCentre(k, count, size);
                FrameSetRect(m_parties[k], {centre.x - party.x / 2, centre.y - party.y / 2}, party);
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

void GmMatchSetWorld(const GmMatchWorld* world) {
    s_world = world ? *world : DefaultWorld();
}

// Sorts indices instead of keys, so that a key and its rank stay together. Keys 1 to 6 with ranks
// 0, 5, 2, 0, 9, 2 come out as 3, 6, 2, 5, 1, 4; the stable sort keeps 3 before 6 and 1 before 4.
std::vector<GmMatchSlot> GmMatchOrder(const std::vector<uint32_t>& keys, const std::vector<uint32_t>& ranks) {
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // No rank becomes the largest number and so sorts last. A rank list shorter than the keys is
    // allowed: the keys past its end count as unranked.
    auto rankOf = [&](size_t i) {
        const uint32_t rank = i < ranks.size() ? ranks[i] : 0;
        return rank ? rank : 0xFFFFFFFFu;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rankOf(a) < rankOf(b); });
    std::vector<GmMatchSlot> slots;
    for (size_t k = 0; k < order.size(); ++k) {
        // With six parties the delays run from 2.0 to 3.0 s; with two, both start at 2.0 s.
        const float delay = order.size() > 2 ? GM_MATCH_FIRST_DELAY + GM_MATCH_NEXT_DELAY * float(k) : GM_MATCH_FIRST_DELAY;
        slots.push_back({keys[order[k]], delay});
    }
    return slots;
}

float GmMatchRadius(size_t parties) {
    return parties <= 2 ? 100.0f : parties <= 4 ? 200.0f : 240.0f;
}

// The angle starts at the top and runs clockwise, hence sine for x and cosine for y with units
// running upwards. In 800 x 600 two parties stand at (400, 400) and (400, 200). The test for 0
// parties avoids a division by zero.
MathVec2 GmMatchCentre(size_t k, size_t parties, MathVec2 size) {
    const float step = parties ? 2 * std::numbers::pi_v<float> / float(parties) : 0;
    const float r = GmMatchRadius(parties);
    return {size.x / 2 + r * std::sin(float(k) * step), size.y / 2 + r * std::cos(float(k) * step)};
}

FrameId GmMatchShow(FrameId view) {
    if (!view || !MatchMap())
        return 0;
    std::vector<uint32_t> keys, known, ranks;
    if (s_world.partyKeys)
        s_world.partyKeys(&keys);
    for (uint32_t key : keys) {
        const uint32_t party = s_world.findParty ? s_world.findParty(key) : 0;
        if (!party) {
            // The server named a party the client does not know yet.
            LogWrite(LOG_ERROR, "Match: party key %u unknown; left out", key);
            continue;
        }
        // The two lists grow together, because GmMatchOrder pairs them by index.
        known.push_back(key);
        ranks.push_back(AskParty(s_world.partyRank, party));
    }
    // Counted after the unknown parties are dropped, so two keys with one unknown show nothing. A
    // display already on the view is left standing in that case.
    if (known.size() < 2)
        return 0;
    const std::vector<GmMatchSlot> slots = GmMatchOrder(known, ranks);
    // The new display takes the same child code, so the old one is removed before it is created.
    if (const FrameId old = FrameGetChild(view, GM_MATCH_CODE))
        FrameDestroy(old);
    return FrameCreate(view, GM_MATCH_STYLES, GM_MATCH_CODE, GmMatchProc, reinterpret_cast<uintptr_t>(&slots),
                       nullptr);
}

int32_t GmMatchProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Match>(hdr, data, out);
}

int32_t GmMatchPartyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Party>(hdr, data, out);
}
