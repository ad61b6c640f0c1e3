// The observer list's game card: the sides' names in their team colours with
// their tabards, the map's picture and name, and how long the game has been
// running, advanced every whole minute while the card shows the game.
#include <string>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/Game/Observe/ObWorld.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/UiMissionImage.h"
#include "Game/Ui/UiTabard.h"

namespace {

// Shows one observed game at a time in a fixed set of child frames, which are created once and
// refilled for each game. OB_CARD_MSG_SHOW carries a game's key to ShowGame, which looks the
// record up in the world, fills the children and starts a timer. The timer lets ObCardAdvance move
// the stored minutes on, and the time line is rewritten when they change. A key of 0 means no
// game: the children are hidden and the timer is stopped.
constexpr uint32_t kTextVersus = 833, kTextOpenSide = 834, kTextTime = 829;
// These stand in where a side has no team colour: the first goes to the tabard frame, the second
// colours the name.
constexpr uint32_t kNoSideColor = 7, kPlainColor = 0xFFF0F0F0;
constexpr uint32_t kTextFlags = 64, kNameStyle = 8, kMissionStyle = 7;
constexpr uint32_t kTimer = 0;
// The height of 112 less a gap of 4 at top and bottom leaves 104 for the five text lines, and more
// than the 64 the picture needs.
constexpr float kImageSize = 64, kTabardSize = 40, kCardHeight = 112, kGap = 4;
constexpr uint32_t kTop = 304;

// Messages carry plain numbers in their pointer argument. Going through uintptr_t first widens the
// value to the pointer's size.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// The cleaning works in place, so it is done on a copy and the game record stays as it was. A null
// name becomes an empty string. Cleaning cannot change the string's stored length, so the result
// is read through c_str().
std::u16string Literal(const char16_t* name) {
    std::u16string out(name ? name : u"");
    TextCleanLiteral(out.data());
    return out;
}

class Card : public CtlInstance {
public:
    // Key of the game on show, 0 for none; OnTimer does no work while it is 0.
    uint32_t m_key = 0;
    uint32_t m_minutes = 0;
    // Clock reading that goes with m_minutes. ShowGame sets the two together, and ObCardAdvance
    // moves them on together.
    uint32_t m_stampMs = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    FrameId Text(uint32_t styles, uint32_t code, const char16_t* name) {
        return FrameCreate(m_frameId, styles, code, CtlTextProc, 0, name);
    }

    // Only the versus line gets its text here, since it is the same for all games. The rest is
    // filled by ShowGame, so the card starts hidden.
    void OnCreate(const FrameMsgHdr&, uintptr_t) {
        FrameSetTextStyle(Text(0xA0000, OB_CARD_CODE_TEAM1, u"TxtTeam1"), kNameStyle);
        FrameSetTextStyle(Text(0xA0000, OB_CARD_CODE_TEAM2, u"TxtTeam2"), kNameStyle);
        const FrameId versus = Text(0xA4000, OB_CARD_CODE_VERSUS, u"TxtVersus");
        CtlTextSetCodedText(versus, TextEncodeId(kTextVersus));
        FrameSend(versus, CTLTEXT_MSG_SET_TEXT_FLAGS, V(kTextFlags), nullptr);
        FrameSetTextStyle(Text(0xA0000, OB_CARD_CODE_MISSION, u"TxtMission"), kMissionStyle);
        Text(0xA0000, OB_CARD_CODE_TIME, u"TxtTime");
        // The request is a local passed by address, so it is valid for the tabard frames only
        // until OnCreate returns.
        const UiTabardRequest none = {kNoSideColor, nullptr};
        FrameSetLayer(FrameCreate(m_frameId, 0, OB_CARD_CODE_TABARD1, UiTabardProc,
                                  reinterpret_cast<uintptr_t>(&none), u"TabardTeam1"),
                      -2);
        FrameSetLayer(FrameCreate(m_frameId, 0, OB_CARD_CODE_TABARD2, UiTabardProc,
                                  reinterpret_cast<uintptr_t>(&none), u"TabardTeam2"),
                      -1);
        FrameCreate(m_frameId, 0, OB_CARD_CODE_IMAGE, UiMissionImageProc, UI_MISSION_IMAGE_NONE,
                    u"ImgMission");
        ShowAll(false);
        // The kit's form "ObGameCard" is not there yet: the card places its
        // parts itself (OnLayout).
    }

    // Relies on the codes from TEAM1 to IMAGE being consecutive. A part with a code outside that
    // range would not be shown or hidden with the others.
    void ShowAll(bool shown) {
        for (uint32_t code = OB_CARD_CODE_TEAM1; code <= OB_CARD_CODE_IMAGE; ++code)
            FrameShow(Child(code), shown);
    }

    void WriteTime() {
        ConstCodedText elapsed;
        // The formatter takes seconds, so 42 minutes go in as 2520. The result is then set into
        // the time line's own text as a parameter.
        ConstTimeFormatElapsed(m_minutes * 60, &elapsed);
        CtlTextSetCodedText(
            Child(OB_CARD_CODE_TIME),
            TextEncode(kTextTime, {TextParam::Coded(TEXT_PARAM_CODED1, UiConstTextEncode(elapsed))}));
    }

    void Side(uint32_t text, uint32_t tabard, const MissionObserveTeamRecord& team) {
        uint32_t color = kPlainColor;
        // Covers a side without a colour and a colour that has no light variant. The plain colour
        // is set again, so nothing a failed lookup left behind is used.
        if (!team.colorId || !ConstColorGetTeamColorLight(&color, team.colorId))
            color = kPlainColor;
        const std::u16string name = Literal(team.name);
        CtlTextSetText(Child(text), name.c_str());
        CtlTextSetColor(Child(text), color);
        // Declared outside the branch below because the request may point to it until the send
        // returns.
        GuildCape cape = {};
        const uint32_t* w = team.tabard;
        cape = {w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
        UiTabardRequest request = {kNoSideColor, nullptr};
        // There are three cases: a tabard is sent with the side's colour and its cape, a colour
        // without a tabard goes with a null cape, and a side with neither gets kNoSideColor.
        if (team.hasTabard)
            request = {team.colorId, &cape};
        else if (team.colorId)
            request = {team.colorId, nullptr};
        FrameSend(Child(tabard), UI_TABARD_MSG_SET, &request, nullptr);
    }

    void ShowGame(uint32_t key) {
        m_key = key;
        if (!key) {
            ShowAll(false);
            FrameKillTimer(m_frameId, kTimer);
            return;
        }
        MissionObserveRecord game = {};
        if (!ObGetWorld().findGame(key, &game)) {
            // The table changed under the list: the card shows nothing.
            LogWrite(LOG_ERROR, "ObGameCard: game %u is not in the observe table", key);
            // The nested call takes the branch for key 0, so this goes one level deep and leaves
            // m_key at 0 with the timer stopped.
            ShowGame(0);
            return;
        }
        ShowAll(true);
        m_minutes = game.minutes;
        m_stampMs = ObGetWorld().nowMs();
        WriteTime();
        // The old timer is dropped first, so changing from one game to another starts a full
        // interval for the new one.
        FrameKillTimer(m_frameId, kTimer);
        FrameSetTimer(m_frameId, kTimer, OB_CARD_TIMER_SECONDS);
        Side(OB_CARD_CODE_TEAM1, OB_CARD_CODE_TABARD1, game.teams[0]);
        // The second record is read only when the game has two sides. Otherwise the card names the
        // side as open.
        if (game.teamCount >= 2) {
            Side(OB_CARD_CODE_TEAM2, OB_CARD_CODE_TABARD2, game.teams[1]);
        } else {
            CtlTextSetCodedText(Child(OB_CARD_CODE_TEAM2), TextEncodeId(kTextOpenSide));
            // The children are reused, so the colour and the tabard have to be set back too, or
            // the previous game's second side would still show.
            CtlTextSetColor(Child(OB_CARD_CODE_TEAM2), kPlainColor);
            const UiTabardRequest none = {kNoSideColor, nullptr};
            FrameSend(Child(OB_CARD_CODE_TABARD2), UI_TABARD_MSG_SET, const_cast<UiTabardRequest*>(&none),
                      nullptr);
        }
        // A mission without client data gets no name and no picture; the rest of the card is still
        // filled.
        const ConstMissionData* map = ConstMissionGetClientData(game.mission);
        CtlTextSetCodedText(Child(OB_CARD_CODE_MISSION), TextEncodeId(map ? map->nameTextId : TEXT_ID_NONE));
        FrameSend(Child(OB_CARD_CODE_IMAGE), UI_MISSION_IMAGE_MSG_SET,
                  V(map ? game.mission : UI_MISSION_IMAGE_NONE), nullptr);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec || rec->id != kTimer || !m_key)
            return FrameCallBase(hdr, rec, nullptr);
        if (ObCardAdvance(ObGetWorld().nowMs(), &m_stampMs, &m_minutes))
            WriteTime();
        // The timer is set again on each tick, whether or not the minute changed, so the card
        // keeps looking while a game is on show.
        FrameSetTimer(m_frameId, kTimer, OB_CARD_TIMER_SECONDS);
        return 1;
    }

    // The picture at the left; beside it the first side over the versus
    // line over the second side, each with its tabard; the map's name and
    // the time under them.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The parts are placed in the card's own coordinates: a card from 10 to 210 gets margins
        // from 0 to 200.
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FrameMarginsInset(kGap, EDGE_FLAGS, &margins);
        FrameMarginsParams image = {
            FrameMarginsParams::INPUT_WIDTH_EXACT | FrameMarginsParams::INPUT_HEIGHT_EXACT,
            kImageSize,
            kImageSize,
            0,
            0,
            0,
            0};
        FramePlaceInMargins(Child(OB_CARD_CODE_IMAGE), 0x80 | 0x4 | 0x10, &margins, &image);
        FrameMarginsInset(kGap, FRAME_MARGIN_EDGE_X0, &margins);
        // The tabards are placed in a copy, so they do not narrow the margins of the text column.
        // Their room is taken off by hand below: 2 * 40 + 4 = 84 from the right.
        MathRect tabards = margins;
        FrameMarginsParams tabard = {
            FrameMarginsParams::INPUT_WIDTH_EXACT | FrameMarginsParams::INPUT_HEIGHT_EXACT,
            kTabardSize,
            kTabardSize,
            0,
            0,
            0,
            0};
        FramePlaceInMargins(Child(OB_CARD_CODE_TABARD1), 0x80 | 0x8 | 0x10, &tabards, &tabard);
        FramePlaceInMargins(Child(OB_CARD_CODE_TABARD2), 0x80 | 0x8 | 0x10, &tabards, &tabard);
        FrameMarginsInset(2 * kTabardSize + kGap, FRAME_MARGIN_EDGE_X1, &margins);
        // Each line is placed in what the one before left over, so the order of this list is the
        // order on the card from top to bottom.
        for (uint32_t code : {OB_CARD_CODE_TEAM1, OB_CARD_CODE_VERSUS, OB_CARD_CODE_TEAM2,
                              OB_CARD_CODE_MISSION, OB_CARD_CODE_TIME})
            FramePlaceInMargins(Child(code), kTop, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first, and its wishes are then replaced: the card takes the whole width
        // offered and a fixed height.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kCardHeight;
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == OB_CARD_MSG_SHOW) {
            // The message carries the key itself in the data pointer, not an address.
            ShowGame(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t ObGameCardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Card>(hdr, data, out);
}
