// Installs the chat, the notices and the combat elements on the game view
// (see GmHud.h).
#include "Game/Ui/Game/Hud/GmHud.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/Chat/GmChat.h"
#include "Game/Ui/Game/Controls/GmCtlCreditsList.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmAgentDialogue.h"
#include "Game/Ui/Game/Hud/GmAgentSelection.h"
#include "Game/Ui/Game/Hud/GmAnim.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Hud/GmBlurb.h"
#include "Game/Ui/Game/Hud/GmBundle.h"
#include "Game/Ui/Game/Hud/GmCinematic.h"
#include "Game/Ui/Game/Hud/GmDmgMonitor.h"
#include "Game/Ui/Game/Hud/GmEffect.h"
#include "Game/Ui/Game/Hud/GmInputGuide.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/Hud/GmLevelProgress.h"
#include "Game/Ui/Game/Hud/GmMatch.h"
#include "Game/Ui/Game/Hud/GmMissionStatus.h"
#include "Game/Ui/Game/Hud/GmMobileCluster.h"
#include "Game/Ui/Game/Hud/GmNotice.h"
#include "Game/Ui/Game/Hud/GmOverlay.h"
#include "Game/Ui/Game/Hud/GmPerf.h"
#include "Game/Ui/Game/Hud/GmProximity.h"
#include "Game/Ui/Game/Hud/GmQuestComplete.h"
#include "Game/Ui/Game/Hud/GmSkMonitor.h"
#include "Game/Ui/Game/Hud/GmStartMenuBtn.h"
#include "Game/Ui/Game/Hud/GmPetCommander.h"
#include "Game/Ui/Game/Hud/GmPromotion.h"
#include "Game/Ui/Game/Hud/GmSwipeZone.h"
#include "Game/Ui/Game/Hud/GmTouchMenu.h"
#include "Game/Ui/Game/Hud/GmUnlockBlurb.h"
#include "Game/Ui/Game/Score/ScoreSummary.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// The view's children made here: the server's captions share the map
// name's label code; the rolling credits have their own.
constexpr uint32_t kCodeCaption = 0, kCodeCredits = 2, kCodeCreditsWindow = 3;
// The credits window: closes, sizes both ways, has a title and a pin; 300
// units square at least, first placed at (362, 234).
constexpr uint32_t kCreditsWindowClassFlags =
    UI_CTL_DLG_CLOSE | UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y | UI_CTL_DLG_TITLE | UI_CTL_DLG_PIN;
constexpr int16_t kCreditsWindowSize = 300;
constexpr MathVec2 kCreditsWindowAt = {362, 234};
constexpr uint32_t kScoreSummaryStyles = 0x100;
constexpr int32_t kScoreSummaryLayer = 3, kCreditsLayer = -4;

void OnAnimation(FrameId view, uint32_t msgId, const void* data) {
    if (msgId == GM_MSG_ANIM_AGENT_GONE)
        GmAnimMonitorAgentGone(view, uint32_t(reinterpret_cast<uintptr_t>(data)));
    else if (data)
        GmAnimMonitorReport(view, *static_cast<const GmAnimReport*>(data));
}

// The unlocks the routing hands on: the account client's skill unlock
// ({skill, 0}) and a map of the mission chain shown ({map id, shown}).
void OnUnlock(FrameId view, uint32_t msgId, const void* data) {
    if (!data)
        return;
    const uint32_t type = msgId == CHAR_MSG_MISSION_FIFTH ? GM_UNLOCK_MAP : GM_UNLOCK_SKILL;
    const GmUnlockRec unlock = {type, *static_cast<const uint32_t*>(data), nullptr, nullptr, 0};
    GmUnlockBlurbShow(view, unlock);
}

void OnPromotion(FrameId view, uint32_t msgId, const void* data) {
    GmPromotionShow(view, msgId, data);
}

// A server's text for a caption or the summary; one that is no coded
// text shows as none.
TextCodedString ServerText(TextCodedString text, const char* what) {
    if (!text || TextValidateCoded(text))
        return text;
    LogWrite(LOG_ERROR, "Game view: the %s is no coded text; shown without it", what);
    return nullptr;
}

// A caption the server puts over the world: a map label, which sends any
// label still showing away first. A hold of 0 or less (the relay's -1) is
// the labels' own.
void OnCaption(FrameId view, uint32_t, const void* data) {
    const auto* notice = static_cast<const CharMsgNotice2*>(data);
    GmLabelCreate(view, kCodeCaption,
                  {ServerText(notice->first, "caption"), ServerText(notice->second, "caption's second line"),
                   notice->byte != 0, notice->minusOne, notice->value});
}

// The match's score summary: made with the first record, updated with the
// next ones.
void OnScoreSummary(FrameId view, uint32_t, const void* data) {
    const auto* texts = static_cast<const CharMsgTexts*>(data);
    const ScoreSummaryRecord record = {texts->first, ServerText(texts->firstText, "score summary's first text"),
                                       texts->second, ServerText(texts->secondText, "score summary's second text")};
    if (const FrameId summary = FrameGetChild(view, GM_VIEW_CODE_SCORE_SUMMARY)) {
        FrameSend(summary, SCORE_SUMMARY_MSG_UPDATE, const_cast<ScoreSummaryRecord*>(&record), nullptr);
        return;
    }
    // The view places the summary at the top of the screen as it lays out.
    if (const FrameId summary = FrameCreate(view, kScoreSummaryStyles, GM_VIEW_CODE_SCORE_SUMMARY, ScoreSummaryProc,
                                            reinterpret_cast<uintptr_t>(&record), nullptr)) {
        FrameSetLayer(summary, kScoreSummaryLayer);
        FrameQueueLayout(view);
    }
}

// The credits window: every chapter's credits to browse, in a game dialog
// that opens on the last chapter; an open one stays as it is.
void OpenCreditsWindow(FrameId view) {
    if (FrameGetChild(view, kCodeCreditsWindow))
        return;
    const FrameId window = FrameCreate(view, GM_CREDITS_STYLE_BROWSE | FRAME_STYLE_POPUP, kCodeCreditsWindow,
                                       GmCtlCreditsListProc, 0, nullptr);
    if (!window)
        return;
    FrameSubclass(window, UiCtlDlgProc, kCreditsWindowClassFlags);
    const FrameSizeI smallest = {kCreditsWindowSize, kCreditsWindowSize};
    FrameSetDefaultSize(window, &smallest);
    FrameSetRect(window, kCreditsWindowAt, {float(kCreditsWindowSize), float(kCreditsWindowSize)});
    FrameSend(window, GM_CREDITS_MSG_SHOW_CATEGORY, reinterpret_cast<void*>(uintptr_t(GM_CREDITS_CATEGORIES)),
              nullptr);
}

// The rolling credits of a chapter ({chapter}); credits already rolling
// roll on undisturbed. The credits window's broadcast has no payload.
void OnCredits(FrameId view, uint32_t msgId, const void* data) {
    if (msgId == GM_ROUTE_MSG_CREDITS_WINDOW) {
        OpenCreditsWindow(view);
        return;
    }
    if (!data || FrameGetChild(view, kCodeCredits))
        return;
    const uint32_t chapter = *static_cast<const uint32_t*>(data);
    const FrameId credits = FrameCreate(view, FRAME_STYLE_FILL_PARENT, kCodeCredits, GmCtlCreditsListProc, 0, nullptr);
    if (!credits)
        return;
    FrameSetLayer(credits, kCreditsLayer);
    FrameSend(credits, GM_CREDITS_MSG_SHOW_CATEGORY, reinterpret_cast<void*>(uintptr_t(chapter)), nullptr);
}

}  // namespace

void GmHudInstall() {
    GmChatInstall();
    GmViewRegisterHudProc(GM_HUD_CODE_EFFECTS, GmEffectBarProc);
    GmViewRegisterHudProc(GM_HUD_CODE_UPKEEP, GmEffectBarProc);
    GmViewRegisterHudProc(GM_HUD_CODE_STAT_ENERGY, GmAgentStatusProc);
    GmViewRegisterHudProc(GM_HUD_CODE_STAT_HEALTH, GmAgentStatusProc);
    GmViewRegisterHudProc(GM_HUD_CODE_TARGET, GmAgentSelectionProc);
    GmViewRegisterHudProc(GM_HUD_CODE_DAMAGE_MONITOR, GmDmgMonitorProc);
    GmViewRegisterHudProc(GM_HUD_CODE_PROXIMITY, GmProximityListProc);
    GmViewRegisterHudProc(GM_HUD_CODE_BUNDLE, GmBundleProc);
    GmViewRegisterHudProc(GM_HUD_CODE_SKILL_MONITOR, GmSkMonitorProc);
    GmViewRegisterHudProc(GM_HUD_CODE_SKILL_WARMUP, GmSkWarmupProc);
    GmViewRegisterHudProc(GM_HUD_CODE_LEVEL_PROGRESS, GmLevelProgressProc);
    GmViewRegisterHudProc(GM_HUD_CODE_INPUT_GUIDE, GmInputGuideProc);
    GmViewRegisterHudProc(GM_NOTICE_QUEUE_NOTIFY, GmNoticeQueueProc);
    GmViewRegisterHudProc(GM_NOTICE_QUEUE_HINT, GmNoticeQueueProc);
    GmViewRegisterHudProc(GM_BLURB_QUEUE, GmBlurbQueueProc);
    GmViewRegisterHudProc(GM_START_MENU_CODE_BAR, GmStartMenuBtnProc);
    GmViewRegisterHudProc(GM_HUD_CODE_SWIPE_ZONE, GmSwipeZoneProc);
    GmViewRegisterHudProc(GM_VIEW_CODE_CINEMATIC_FX, GmCinematicEffectsProc);
    GmViewRegisterHudProc(GM_HUD_CODE_MOBILE_CLUSTER, GmMobileClusterProc);
    GmViewRegisterHudProc(GM_HUD_CODE_MISSION_STATUS, GmMissionStatusProc);
    GmViewRegisterHudProc(GM_HUD_CODE_PERF, GmPerfProc);
    GmViewRegisterHudProc(GM_VIEW_CODE_TOUCH_MENU, GmTouchMenuProc);
    // The hero commanders open on their slots' rows of the window registry.
    for (uint32_t slot = 0; slot < GM_CONTEXT_COMMANDER_SLOTS; ++slot)
        GmViewRegisterWindowProc(GM_WINDOW_AGENT_COMMANDER_FIRST + slot, GmAgentCommanderProc);
    // So do the pet commanders, the player's first.
    for (uint32_t row = 0; row < GM_WINDOW_PET_COMMANDERS; ++row)
        GmViewRegisterWindowProc(GM_WINDOW_PET_COMMANDER_PLAYER + row, GmPetCommanderProc);
    // The start menu's key opens and closes the menu of the view's button.
    GmViewInputServices input = GmViewGetInputServices();
    input.toggleStartMenu = [] {
        if (const FrameId view = GmViewGet())
            GmStartMenuToggle(FrameGetChild(view, GM_START_MENU_CODE_BAR));
    };
    GmViewSetInputServices(&input);
    GmViewSetRouteProc(GM_ROUTE_PROC_DIALOGUE_LINE, GmAgentDialogueProc);
    GmViewSetRouteProc(GM_ROUTE_PROC_OVERLAY, GmOverlayProc);
    static const GmRouteNoticeHooks s_notices = {GmQuestCompleteOnRelay, OnAnimation,      OnUnlock, OnPromotion,
                                                 OnCaption,              OnScoreSummary, OnCredits};
    GmViewSetRouteNoticeHooks(&s_notices);
    static const GmViewLabelHooks s_labels = {GmLabelShowMapName, GmLabelHideAll, GmMatchShow};
    GmViewSetLabelHooks(&s_labels);
}
