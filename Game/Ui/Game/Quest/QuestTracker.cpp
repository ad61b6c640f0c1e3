// The HUD's task tracker (see QuestTracker.h).
#include "Game/Ui/Game/Quest/QuestTracker.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Hud/GmInputGuide.h"
#include "Game/Ui/UiMissionImage.h"
#include "Game/Ui/Game/Quest/QuestModel.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"
#include "Game/Ui/Game/View/GmViewHud.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <string>

namespace {

// Shows the current goal on the HUD as a line of text with an icon, above a gamepad hint. The line
// picks what to show from the quest world, and a broadcast redraws it when that pick changes.
// Quest steps arrive in two stages: Refresh shows the name and starts a decode with the quest id
// as cookie, then OnTextDecoded hands the result to ShowSteps, which writes the whole text again.
// The outer tracker holds no goal itself; it creates the line and the hint and shows or hides them
// by preference.
constexpr uint32_t kMsgFirst = 0x1000014A, kMsgLast = 0x1000015A;
constexpr uint32_t kTextOptions = 16, kTextStyle = 7, kIconLayer = 1;
constexpr float kIconSide = 32, kIconGap = 10, kTextWidth = 243, kTextHeight = 64, kWidth = 275;
constexpr float kTextureSide = 256;
constexpr float kHintGap = 10;
constexpr uint32_t kChildStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;

class QuestTrackerLine : public CtlInstance {
public:
    // What the line shows now. Broadcasts are compared against it, and a text reload draws it
    // again.
    QuestTrackerPair m_pair;
    uint32_t m_icon = 0;
    // The side the icon is on. PlaceSide compares against it and rebuilds the layout on a change.
    bool m_onLeft = true;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        m_pair = Pick();
        FrameRegisterMsg(f, FRAME_MSG_TEXT_RELOAD);
        // Both ends are included, 17 messages in all; OnMessage tests the same range.
        for (uint32_t msg = kMsgFirst; msg <= kMsgLast; ++msg)
            FrameRegisterMsg(f, msg);
        // A new map clears the objectives without one of the broadcasts
        // above; the line would keep the old map's goals.
        FrameRegisterMsg(f, CHAR_MSG_JOURNAL_CLEARED);
        // The goals' text measures itself once decoded; its new height lays
        // the line and the tracker out again, or the line would keep the
        // height of the text it had at the first layout.
        const FrameId text = FrameCreate(f, kChildStyles, QUEST_TRACKER_LINE_CODE_TEXT, CtlTextMlProc, 0, u"TxtGoal");
        CtlTextMlSetOptions(text, kTextOptions);
        FrameSetTextStyle(text, kTextStyle);
        FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
        const FrameId icon = FrameCreate(f, 0, QUEST_TRACKER_LINE_CODE_ICON, CtlImgProc, 0, u"ImgGoal");
        FrameSetLayer(icon, kIconLayer);
        FrameShow(icon, false);
        // Comes after both children exist, because SetText and SetIcon find them by their codes.
        Refresh(m_pair, true);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        // The order of adding sets the order in the row, and the icon's margin goes on the side
        // that faces the text: right when the icon is on the left, left when it is on the right.
        if (m_onLeft) {
            AddIcon(layout, CLayout::PLACE_NEAR, 0, kIconGap);
            AddText(layout);
        } else {
            AddText(layout);
            AddIcon(layout, CLayout::PLACE_FAR, kIconGap, 0);
        }
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        // The base measures first and its height is kept if it exceeds the icon's: 20 becomes 32,
        // while 64 stays 64. The width is fixed, so the line does not shift with the length of its
        // text.
        if (rec && rec->desired) {
            rec->desired[0] = kWidth;
            rec->desired[1] = rec->desired[1] > kIconSide ? rec->desired[1] : kIconSide;
        }
        return result;
    }
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // The cookie is the quest id that Refresh gave to the decode, which may no longer be the
        // quest shown. A missing text counts as empty, so the name still appears without steps.
        if (rec)
            ShowSteps(rec->cookie, rec->text ? rec->text : u"");
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // The pair is unchanged here, so the comparison used for broadcasts would skip the redraw
        // that new texts need.
        Refresh(m_pair, true);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == QUEST_TRACKER_LINE_MSG_GET) {
            if (out)
                *static_cast<QuestTrackerLineState*>(out) = {m_pair, m_icon, m_onLeft};
            return 1;
        }
        // The side is settled before the base lays out the children, and the message still goes on
        // to it.
        if (hdr.msgId == FRAME_MSG_LAYOUT_PRE) {
            if (data)
                PlaceSide(*static_cast<const FrameLayoutPreRec*>(data));
            return FrameCallBase(hdr, data, out);
        }
        // Tested ahead of the range below: a description arriving for the shown quest leaves the
        // pair equal, and that branch would then do nothing. The refresh is not forced, which
        // QuestTrackerAsksDescription is told when it decides about another request.
        if (hdr.msgId == CHAR_MSG_QUEST_DESC) {
            const auto* m = static_cast<const CharMsgQuest*>(data);
            if (m && m_pair.shows == QuestTrackerShows::Quest && m->quest == m_pair.id)
                Refresh(m_pair, false);
            return 1;
        }
        if ((hdr.msgId >= kMsgFirst && hdr.msgId <= kMsgLast) || hdr.msgId == CHAR_MSG_JOURNAL_CLEARED) {
            const QuestTrackerPair pair = Pick();
            // A broadcast that leads to the same pick leaves the text, icon and any running decode
            // alone.
            if (!(pair == m_pair)) {
                m_pair = pair;
                Refresh(m_pair, true);
            }
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    static void AddIcon(Ui::CLayout& layout, uint32_t hPlace, float left, float right) {
        using Ui::CLayout;
        CLayout::SizeNode* n = layout.AddFrame(QUEST_TRACKER_LINE_CODE_ICON, hPlace, CLayout::PLACE_NEAR, true);
        n->SetDims({kIconSide, kIconSide}, CLayout::DIMS_FIXED);
        n->SetMargins(left, 0, right, 0);
    }
    static void AddText(Ui::CLayout& layout) {
        using Ui::CLayout;
        layout.AddFrame(QUEST_TRACKER_LINE_CODE_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetDims({kTextWidth, kTextHeight}, CLayout::DIMS_MAX);
    }
    static QuestTrackerPair Pick() {
        const QuestWorld& world = QuestWorldGet();
        std::vector<QuestObjective> objectives;
        world.enumObjectives(&objectives);
        uint32_t active = 0;
        bool hasMarker = false;
        // The active id counts only together with hasActive, so both go to the pick.
        const bool hasActive = world.getActive(&active, &hasMarker);
        return QuestTrackerPick(objectives, hasActive, active);
    }
    static bool HasQuest(uint32_t quest, QuestInfo* info) { return QuestWorldGet().getInfo(quest, info); }
    void SetText(const std::u16string& coded) {
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, QUEST_TRACKER_LINE_CODE_TEXT), coded.c_str());
        // A new text can change the line's height, so the layout has to run again.
        FrameQueueLayout(m_frameId);
    }
    void SetIcon(uint32_t file) {
        // Stored before the test for 0, so QUEST_TRACKER_LINE_MSG_GET also reports a hidden icon
        // correctly as 0.
        m_icon = file;
        const FrameId icon = FrameGetChild(m_frameId, QUEST_TRACKER_LINE_CODE_ICON);
        if (file == 0) {
            FrameShow(icon, false);
            return;
        }
        FrameShow(icon, true);
        const uint32_t material = UiMaterialFromFileId(file);
        CtlImgSetImage(icon, material, {kTextureSide, kTextureSide}, {1, 1}, {0, 0});
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        if (material && hooks.releaseMaterial)
            hooks.releaseMaterial(material);  // the image holds its own
    }
    // Writes text and icon for the pair it is given and does not change m_pair, so callers store a
    // new pair first. The force flag matters for quests alone, where it goes into the decision to
    // request a description.
    void Refresh(const QuestTrackerPair& pair, bool force) {
        const QuestWorld& world = QuestWorldGet();
        switch (pair.shows) {
        case QuestTrackerShows::Nothing:
            SetText(QuestEmptyText());
            SetIcon(0);
            return;
        case QuestTrackerShows::Quest: {
            QuestInfo info;
            if (!HasQuest(pair.id, &info))
                return;
            // The name and the general quest icon go up at once, so the previous goal does not
            // stay while the steps are decoded or requested. ShowSteps later replaces both.
            SetText(QuestTrackerText(info.name, {}, true));
            SetIcon(QUEST_TRACKER_ICON_QUEST);
            QuestDescription d;
            const bool described = world.getDescription(pair.id, &d);
            // A description with empty steps has nothing to decode and falls through to the
            // request decision, which is told that a description exists.
            if (described && !d.steps.empty())
                FrameDecodeText(m_frameId, d.steps.c_str(), pair.id);
            else if (QuestTrackerAsksDescription(pair.id, described, force))
                world.requestDescription(pair.id);
            return;
        }
        case QuestTrackerShows::Objective: {
            std::vector<QuestObjective> objectives;
            world.enumObjectives(&objectives);
            const uint32_t mapName = world.currentMapName();
            // Name id 0 means the map has no name, and the title is then the empty text.
            const std::u16string title = mapName ? std::u16string(TextEncodeId(mapName)) : QuestEmptyText();
            SetText(QuestTrackerText(title, QuestTrackerObjectiveLines(objectives), false));
            SetIcon(world.currentMapIcon());
            return;
        }
        }
    }
    // The decoded steps of a quest apply while the quest exists, shown or
    // not.
    void ShowSteps(uint32_t quest, const char16_t* steps) {
        const QuestWorld& world = QuestWorldGet();
        QuestInfo info;
        if (!HasQuest(quest, &info)) {
            // The shown quest is gone: the line empties rather than keep
            // its name until the next change.
            if (m_pair.shows == QuestTrackerShows::Quest && m_pair.id == quest) {
                // Cleared before the refresh, so that a later broadcast is compared with an empty
                // line and its pick is drawn.
                m_pair = {};
                Refresh(m_pair, true);
            }
            return;
        }
        QuestDescription d;
        const bool described = world.getDescription(quest, &d);
        // The world is asked for a map icon only when the description names a map; otherwise 0
        // goes on to QuestTrackerQuestIcon.
        const uint32_t mapIcon = described && d.locationMap < QUEST_MAP_NONE ? world.mapIcon(d.locationMap) : 0;
        // SetText replaces the whole text, so the name is put in again along with the steps.
        SetText(QuestTrackerText(info.name, QuestTrackerStepLines(steps), true));
        SetIcon(QuestTrackerQuestIcon(described, d.locationMap, mapIcon));
    }
    void PlaceSide(const FrameLayoutPreRec& rec) {
        const FrameId parent = FrameGetParent(m_frameId);
        const FrameId root = FrameGetRoot();
        // The record's position is in the parent's space, so the line's centre is mapped to the
        // root before it is compared with the root's width. With x 20 and width 275 the centre is
        // 157.5 in the parent.
        const MathVec2 centre = FrameMapPoint(parent, {rec.x + rec.width / 2, rec.y + rec.height / 2}, root);
        MathVec2 rootSize{};
        FrameGetMetrics(root, nullptr, &rootSize, nullptr, nullptr);
        const bool onLeft = QuestTrackerOnLeft(centre.x, rootSize.x);
        // This runs in each layout pass and a change queues another one; without the early return
        // the layout would never settle.
        if (onLeft == m_onLeft)
            return;
        m_onLeft = onLeft;
        // The old nodes go first, or the icon and text would be in the layout twice.
        m_layout.Clear();
        BuildLayout(m_layout);
        FrameQueueLayout(m_frameId);
    }
};

class QuestTaskTracker : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, kChildStyles, QUEST_TRACKER_CODE_LINE, QuestTrackerLineProc, 0, u"TrackerLine");
        // The gamepad hint shows the outposts' button group there and the
        // explorable maps' elsewhere.
        FrameCreate(hdr.frameId, 0, QUEST_TRACKER_CODE_HINT, GmInputGuideProc, QuestWorldGet().inOutpost() ? 1 : 0,
                    u"GamepadHint");
        FrameRegisterMsg(hdr.frameId, UI_MSG_PREF_WINDOW_CHANGED);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        // The preference message tells of changes alone, so the starting state is applied here,
        // once both children can be found.
        ApplyPrefs();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The line above the hint, 10 apart; a hidden one takes no room.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(QUEST_TRACKER_CODE_LINE, CLayout::PLACE_NEAR, CLayout::PLACE_FAR, true);
        layout.AddFrame(QUEST_TRACKER_CODE_HINT, CLayout::PLACE_NEAR, CLayout::PLACE_FAR, true)
            ->SetMargins(0, kHintGap, 0, 0);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_PREF_WINDOW_CHANGED) {
            const auto* m = static_cast<const PrefChangeMsg*>(data);
            // The range is tested before the cast, which would cut 0x100000005 down to 5 and could
            // mistake it for a followed preference.
            if (m && m->pref <= UINT32_MAX && QuestTrackerFollowsPref(uint32_t(m->pref)))
                ApplyPrefs();
            return FrameCallBase(hdr, data, out);
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // Works out both children's visibility together from their two window preferences and the
    // gamepad feature. The feature is read here and not watched, so a change of it shows at the
    // next followed preference change.
    void ApplyPrefs() {
        const QuestTrackerShown shown =
            QuestTrackerVisibility(PrefIsWindowVisible(QUEST_TRACKER_PREF_LINE), PrefIsWindowVisible(QUEST_TRACKER_PREF_HINT),
                                   ClientFeatureIsEnabled(CLIENT_FEATURE_GAMEPAD));
        FrameShow(FrameGetChild(m_frameId, QUEST_TRACKER_CODE_LINE), shown.line);
        FrameShow(FrameGetChild(m_frameId, QUEST_TRACKER_CODE_HINT), shown.hint);
        // Showing or hiding a child changes the room the column needs.
        FrameQueueLayout(m_frameId);
    }
};

}  // namespace

int32_t QuestTaskTrackerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestTaskTracker>(hdr, data, out);
}

// The line is a frame of its own inside the tracker, so it gets its messages and answers
// QUEST_TRACKER_LINE_MSG_GET separately.
int32_t QuestTrackerLineProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestTrackerLine>(hdr, data, out);
}

// Just registers the procedure under the HUD code; no frame is created here.
void QuestTrackerInstall() {
    GmViewRegisterHudProc(QUEST_TRACKER_HUD_CODE, QuestTaskTrackerProc);
}
