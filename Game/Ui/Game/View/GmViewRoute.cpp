// The game view's broadcast routing (see GmViewRoute.h).
#include "Game/Ui/Game/View/GmViewRoute.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharRelay.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewRoutePerson.h"
#include "Game/Ui/Game/View/GmViewRouteWindows.h"
#include "Game/Ui/Game/View/GmViewSalvage.h"
#include "Game/Ui/Game/View/GmViewSkills.h"
#include "Game/Ui/Game/View/GmViewTrade.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiError.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

GmRouteEffects s_effects = {};
bool s_active = false;
FrameProc s_procs[GM_ROUTE_PROCS] = {};
GmRouteNoticeHooks s_notices = {};
uint32_t s_focusAtWindow = 0;

// Child codes and numbers the handlers name.
constexpr uint32_t kCodeDistrict = 78;
constexpr uint32_t kCodeChat = 13, kCodeNpcDialogue1 = 103, kCodeNpcDialogue2 = 104, kCodeHint = 106;
constexpr uint32_t kMsgQueueItem = 89;
constexpr uint32_t kEntryCodeWithoutIcon = 81;
constexpr uint32_t kPrefFirstPickUp = 48, kMsgInventoryShowPickUp = 86;
constexpr uint32_t kItemTypeOutOfBags1 = 6, kItemTypeOutOfBags2 = 0x14;
// Map record flags: the party is out of sight while it enters; no chatter
// over the world.
constexpr uint32_t kMapFlagPartyOutOfSight = 0x80000, kMapFlagNoChatter = 0x40000;
constexpr uint32_t kStatTemplates = 9, kStatTemplatesOpen = 2, kMapNoTemplates = 212;
constexpr uint32_t kAgentLayer = uint32_t(-7);
constexpr uint32_t kAgentFrameStyles = 0x100;
constexpr uint32_t kAccountFeatures = 132;
constexpr uint32_t kFeatureStateHidden = 5;
constexpr uint32_t kChannelErrors = 7, kChannelNotice = 10, kChannelHero = 11;
constexpr uint32_t kTextFeatureCount = 1728, kTextHeroLine = 1643, kTextAiMode = 56359, kTextExamine = 8;
constexpr uint32_t kCameraModeCinematic = 0, kCameraModeDead = 1;
constexpr uint32_t kBubbleMilliseconds = 3000;
// How far a distance-scaled jitter reaches: a unit of distance takes this
// much off its magnitude.
constexpr float kJitterFalloff = 0.0032f;
constexpr uint32_t kMsgAgentSay = CHAR_MSG_AGENT_SAY;
constexpr uint32_t kExamineFlag = 0x8;
constexpr uint32_t kTextPartySearch = 57793;
constexpr uint32_t kTextInviteFromAlly = 32919, kTextInviteToGuild = 1844, kTextInviteToAlliance = 32920;
constexpr uint32_t kMsgWindowParam = 84;
// Closes a hero's commander window: {hero} as the word itself.
constexpr uint32_t kMsgCommanderClose = 0x1000019a;
// The leave question the UI root keeps and asks: {u32 value}.
constexpr uint32_t kMsgLeaveQuestion = 0x10000181;
// The flash of colour over the view: its child, layer and fade.
constexpr uint32_t kCodeFlash = 9;
constexpr int32_t kFlashLayer = 1;
constexpr float kFlashOpacity = 0.5f, kFlashSeconds = 0.25f;
// The boolean preferences behind the view's own options: double-click
// interaction, click-to-walk and the two always-show-name options.
constexpr uintptr_t kPrefDoubleClick = 21, kPrefClickToWalk = 23, kPrefNamesA = 89, kPrefNamesB = 90;
// The developer's skill-use lines: 0x10000023 to 0x10000027.
constexpr uint32_t kMsgSkillUseFirst = 0x10000023;
constexpr uint32_t kChannelDeveloper = 5;
// A text that is its literal parameter; the stand-in for a missing name.
constexpr uint32_t kTextLiteral = 8, kTextNoName = 3;
// A name for a literal parameter: at most its field's units, with units
// that would end the literal replaced.
constexpr unsigned kNameUnits = 64;

void Debug(const char* what, uint32_t id) {
    LogWrite(LOG_DEBUG, "Game view: %s (broadcast 0x%08x)", what, id);
}

// Agent ids come from the server: one past the range of its frames is
// dropped rather than made into another range's code.
bool AgentInRange(uint32_t agent, uint32_t base) {
    if (agent < GM_ROUTE_AGENT_RANGE)
        return true;
    LogWrite(LOG_ERROR, "Game view: agent id 0x%08x is past the frames at 0x%08x; dropped", agent, base);
    return false;
}

void Chat(uint32_t channel, uint32_t textId, TextCodedString coded) {
    if (s_effects.chatLine)
        s_effects.chatLine(channel, textId, coded);
}

uint32_t Word(const void* data, unsigned index) {
    return data ? static_cast<const uint32_t*>(data)[index] : 0;
}

// A payload that is the word itself ("data word" broadcasts).
uint32_t Value(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

float Float(const void* data, unsigned index) {
    return data ? static_cast<const float*>(data)[index] : 0.0f;
}

// Per-agent frames ----------------------------------------------------------------

void OnAgentText(FrameId view, uint32_t msgId, void* data, void*) {
    const GmRouteProc proc = msgId == 0x1000000d   ? GM_ROUTE_PROC_FLOAT_TEXT
                             : msgId == 0x1000000f ? GM_ROUTE_PROC_FLOAT_NUMBER
                                                   : GM_ROUTE_PROC_MODEL_TEXT;
    GmViewAddAgentFrame(view, GM_ROUTE_AGENT_TEXT, Word(data, 0), reinterpret_cast<uintptr_t>(data), proc);
}

void OnAgentTextGone(FrameId view, uint32_t, void* data, void*) {
    GmViewRemoveAgentFrames(view, GM_ROUTE_AGENT_TEXT, Word(data, 0));
}

void OnAgentSay(FrameId view, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* say = static_cast<const CharMsgAgentSay*>(data);
    GmViewShowBubble(view, {say->agent, say->text, 0, 0});
}

void OnBubblesGone(FrameId view, uint32_t, void* data, void*) {
    GmViewRemoveAgentFrames(view, GM_ROUTE_BUBBLE, Word(data, 0));
}

void OnLabelAdd(FrameId view, uint32_t, void* data, void*) {
    GmViewAddAgentFrame(view, GM_ROUTE_NAME_LABEL, Word(data, 0), reinterpret_cast<uintptr_t>(data),
                        GM_ROUTE_PROC_NAME_LABEL);
}

void OnLabelRemove(FrameId view, uint32_t, void* data, void*) {
    GmViewRemoveAgentFrames(view, GM_ROUTE_NAME_LABEL, Word(data, 0));
}

void ForwardToLabel(FrameId view, uint32_t agent, uint32_t msgId, void* data) {
    if (!AgentInRange(agent, GM_ROUTE_NAME_LABEL))
        return;
    if (const FrameId label = FrameGetChild(view, GM_ROUTE_NAME_LABEL + agent))
        FrameSend(label, msgId, data, nullptr);
}

void OnLabelUpdate(FrameId view, uint32_t, void* data, void*) {
    ForwardToLabel(view, Word(data, 0), 0x1000001c, data);
}

void OnAgentValue(FrameId view, uint32_t msgId, void* data, void*) {
    if (int32_t(Word(data, 2)) < 0)
        ForwardToLabel(view, Word(data, 0), msgId, data);
}

void OnAgentCreated(FrameId view, uint32_t, void* data, void*) {
    const uint32_t player = s_effects.playerOfAgent ? s_effects.playerOfAgent(Word(data, 0)) : 0;
    if (player)
        GmViewAddPlayerFrame(view, player);
}

void OnPlayerArrived(FrameId view, uint32_t, void* data, void*) {
    GmViewAddPlayerFrame(view, Value(data));  // CHAR_MSG_PLAYER_GROUP: the player number itself
}

// Speech of a non-player character (channels 1 and 11) and of a player
// (channels 1, 3 and 11) shows over the speaker unless the map keeps its
// chatter off the world.
bool SpeechShows(uint32_t channel, bool player) {
    const GmViewServices& s = GmViewGetServices();
    if (s.inGameMap && s.inGameMap() && s.mapRecordFlags && (s.mapRecordFlags() & kMapFlagNoChatter))
        return false;
    return channel == 1 || channel == 11 || (player && channel == 3);
}

void OnAgentChat(FrameId view, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* chat = static_cast<const CharMsgAgentChat*>(data);
    if (chat->zero == 0 && SpeechShows(chat->value, false))
        GmViewShowBubble(view, {chat->agent, chat->text, kBubbleMilliseconds, 0});
}

// Errors (channel 7) show in the middle of the screen; the chat window
// has the other channels.
void OnCommText(FrameId view, uint32_t, void* data, void*) {
    const auto* text = static_cast<const CommMsgText*>(data);
    if (text && text->channel == kChannelErrors)
        GmViewShowErrorText(view, text->text);
}

void OnPlayerChat(FrameId view, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* chat = static_cast<const CharMsgPlayerChat*>(data);
    if (!SpeechShows(chat->channel, true))
        return;
    uint32_t agent = 0, kind = 0;
    if (s_effects.playerRecord && s_effects.playerRecord(chat->player, &agent, &kind) && agent)
        GmViewShowBubble(view, {agent, chat->text, kBubbleMilliseconds, 1});
}

// Elements ------------------------------------------------------------------------

bool HiddenByUser(uint32_t code) {
    return GmViewGetHideMask(code) & (1u << GM_VIEW_HIDE_CUSTOMIZE);
}

// A non-player character's line goes to its dialogue element, or to the
// chat when the user hid that element or it does not exist (an observer
// has none).
void OnNpcDialogue(FrameId view, uint32_t, void* data, void*) {
    if (!data)
        return;
    auto* line = static_cast<CharMsgAgentText*>(data);
    const bool second = line->value == 0;
    const uint32_t code = second ? kCodeNpcDialogue2 : kCodeNpcDialogue1;
    const FrameId element = FrameGetChild(view, code);
    if (!element || HiddenByUser(code)) {
        CharMsgAgentChat chat = {kChannelHero, reinterpret_cast<TextCodedString>(line->first), line->second,
                                 line->agent, 0};
        FrameBroadcast(CHAR_MSG_AGENT_CHAT, &chat, nullptr);
        return;
    }
    if (!s_procs[GM_ROUTE_PROC_DIALOGUE_LINE]) {
        Debug("no dialogue line builder", CHAR_MSG_AGENT_TEXT);
        return;
    }
    UiPlacementItemRequest item = {second ? 0x1000u : 0u, line->agent, s_procs[GM_ROUTE_PROC_DIALOGUE_LINE],
                                   reinterpret_cast<uintptr_t>(data)};
    FrameSend(element, kMsgQueueItem, &item, nullptr);
}

void OnCompletion(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.completion)
        s_notices.completion(view, msgId, data);
}

void OnAnimation(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.animation)
        s_notices.animation(view, msgId, data);
}

void OnUnlock(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.unlock)
        s_notices.unlock(view, msgId, data);
}

void OnPromotion(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.promotion)
        s_notices.promotion(view, msgId, data);
}

// A flash of colour over the whole view ({ARGB}): half covering at first,
// gone in a quarter of a second; a new flash replaces one still fading.
void OnFlash(FrameId view, uint32_t, void* data, void*) {
    if (!data || !s_procs[GM_ROUTE_PROC_OVERLAY])
        return;
    if (const FrameId old = FrameGetChild(view, kCodeFlash))
        FrameDestroy(old);
    const FrameId flash = FrameCreate(view, FRAME_STYLE_FILL_PARENT, kCodeFlash, s_procs[GM_ROUTE_PROC_OVERLAY],
                                      Word(data, 0), nullptr);
    if (!flash)
        return;
    FrameSetLayer(flash, kFlashLayer);
    FrameFadeOpacity(flash, kFlashOpacity, 0.0f, kFlashSeconds, FRAME_FADE_FROM_SOURCE | FRAME_FADE_DESTROY);
}

void OnCaption(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.caption && data)
        s_notices.caption(view, msgId, data);
}

void OnScoreSummary(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.scoreSummary && data)
        s_notices.scoreSummary(view, msgId, data);
}

void OnCredits(FrameId view, uint32_t msgId, void* data, void*) {
    if (s_notices.credits && data)
        s_notices.credits(view, msgId, data);
}

void OnCreditsWindow(FrameId view, uint32_t msgId, void*, void*) {
    if (s_notices.credits)
        s_notices.credits(view, msgId, nullptr);
}

// The guild client joined or left a guild: a map name held back until the
// map's guild is known shows now, unless a cinematic still plays first.
void OnGuildKnown(FrameId view, uint32_t, void*, void*) {
    if (!(GmViewGetFlags() & GM_VIEW_FLAG_LABELS_DEFERRED))
        return;
    GmViewSetFlags(0, GM_VIEW_FLAG_LABELS_DEFERRED);
    const GmViewLabelHooks& labels = GmViewGetLabelHooks();
    if (!(GmViewGetFlags() & GM_VIEW_FLAG_LABELS_AFTER_CINEMATIC) && labels.showMapName)
        labels.showMapName(view);
}

// A map of the mission chain: {map id, shown}; only a shown one is an unlock.
void OnMapUnlock(FrameId view, uint32_t msgId, void* data, void* out) {
    if (Word(data, 1))
        OnUnlock(view, msgId, data, out);
}

// The item client's item taken from its slot ({inventory, item, bag,
// slot}), deleted ({item}), changed ({item}) or whose files arrived
// ({item}): the icon cache lets go of the item's icon.
void OnItemIcon(FrameId, uint32_t msgId, void* data, void*) {
    const uint32_t item = Word(data, msgId == ITEM_MSG_ITEM_TAKEN ? 1 : 0);
    if (item && s_effects.itemIconRelease)
        s_effects.itemIconRelease(item, msgId == ITEM_MSG_CHANGED || msgId == ITEM_MSG_FILES_READY);
}

void OnChatMessage(FrameId view, uint32_t, void* data, void*) {
    if (const FrameId chat = FrameGetChild(view, kCodeChat))
        FrameSend(chat, kMsgQueueItem, data, nullptr);
}

// A hint the server takes back leaves the hint queue, unless the user hid
// the hints (then none was queued). The queue takes new hints itself.
void OnHintGone(FrameId view, uint32_t, void* data, void*) {
    const FrameId queue = FrameGetChild(view, kCodeHint);
    if (!data || !queue || HiddenByUser(kCodeHint))
        return;
    const uintptr_t hint = Word(data, 0);  // CharMsgByte: the hint's id, its code in the queue
    FrameSend(queue, UI_FRAME_QUEUE_MSG_DEQUEUE, reinterpret_cast<void*>(hint), nullptr);
}

// A window preference changed ({pref, state}): the element kept in it takes
// its placement and visibility again.
void OnPrefWindowChanged(FrameId view, uint32_t, void* data, void*) {
    if (const auto* msg = static_cast<const PrefChangeMsg*>(data))
        if (msg->pref < PREF_WINDOWS)
            GmViewApplyCustomizationOfPref(view, uint32_t(msg->pref));
}

// Windows -------------------------------------------------------------------------

uint32_t RowOf(uint32_t msgId) {
    switch (msgId) {
        case CHAR_MSG_NOTICE:
            return GM_WINDOW_ANNOUNCEMENT;
        case 0x10000040:
            return 18;  // account storage
        case 0x10000041:
        case 0x1000016d:
        case 0x1000018a:
            return 9;  // automated tournament
        case 0x10000043:
        case 0x10000196:
            return 15;  // hair style
        case 0x10000044:
            return 24;  // mercenary roster
        case 0x10000052:
            return 44;  // skill capture
        case 0x10000190:
            return 10;  // skill template builder
        case 0x10000193:
            return 11;  // dye
        case 0x10000199:
            return GM_WINDOW_HELP_GUIDE;
        default:
            return GM_WINDOWS;
    }
}

// Opens the row with the payload.
void OnOpenWindow(FrameId view, uint32_t msgId, void* data, void*) {
    DialogShow(view, RowOf(msgId), true, reinterpret_cast<uintptr_t>(data));
}

// Opens the row anew: an open window is replaced, not raised.
void OnReplaceWindow(FrameId view, uint32_t msgId, void* data, void*) {
    const uint32_t row = RowOf(msgId);
    if (const FrameId open = DialogGetFrame(view, row))
        FrameDestroy(open);
    DialogShow(view, row, true, reinterpret_cast<uintptr_t>(data));
}

void OnOpenWithoutPayload(FrameId view, uint32_t msgId, void*, void*) {
    DialogShow(view, RowOf(msgId), true, 0);
}

void OnToggleWindow(FrameId view, uint32_t msgId, void* data, void*) {
    DialogToggle(view, RowOf(msgId), reinterpret_cast<uintptr_t>(data));
}

void OnOpenAndForward(FrameId view, uint32_t msgId, void* data, void*) {
    if (const FrameId window = DialogShow(view, RowOf(msgId), true, 0))
        FrameSend(window, 84, data, nullptr);
}

// A character's or gadget's dialogue: a text opens the dialogue window with
// the record (the other character windows close), none closes it.
void OnAgentSpeech(FrameId view, uint32_t, void* data, void*) {
    const auto* speech = static_cast<const CharMsgAgentSpeech*>(data);
    if (!speech)
        return;
    if (!speech->text || !speech->text[0]) {
        DialogShow(view, GM_WINDOW_NPC, false, 0);
        return;
    }
    DialogCloseNpcWindows(view);
    DialogShow(view, GM_WINDOW_NPC, true, reinterpret_cast<uintptr_t>(data));
    s_focusAtWindow = speech->agent;
}

// A skill offered by a character: its placement window, whose character
// the view remembers like a dialogue's.
void OnSkillOffer(FrameId view, uint32_t msgId, void* data, void* out) {
    GmViewSkillsOnPlace(view, msgId, data, out);
    if (data)
        s_focusAtWindow = static_cast<const CharMsgSkillOffer*>(data)->agent;
}

// The controlled character stopped: the character windows the routing
// opened close unless the target is still the character they talk with.
// Windows opened otherwise (a merchant's services) stay, since the
// requests made in them stop the character first. Walking stops too, so
// that auto-walk does not start the character again.
void OnControlledStopped(FrameId view, uint32_t, void*, void*) {
    const uint32_t target = s_effects.currentTarget ? s_effects.currentTarget() : 0;
    if (s_focusAtWindow && target != s_focusAtWindow)
        DialogCloseNpcWindows(view);
    if (const auto walkStop = GmViewGetInputServices().walkStop)
        walkStop();
}

bool PartyLeader() {
    return s_effects.partyLeader && s_effects.partyLeader();
}

bool BattleListOpen() {
    return s_effects.partyBattleListOpen && s_effects.partyBattleListOpen();
}

// The battle list closed: the party battle guide closes with it.
void OnBattleList(FrameId view, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgOn*>(data);
    if (msg && !msg->on)
        GmViewOpenBattleGuide(view, false);
}

// The party's entry state: in an outpost whose map keeps the party out of
// sight while it enters, the party window hides while an entry is under
// way; once none is, the battle guide comes back while the battle list is
// open (unless the refusal's box is up, whose closing brings it back).
void OnEntryState(FrameId view, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgOn*>(data);
    if (!msg)
        return;
    const GmViewServices& s = GmViewGetServices();
    if (s.inOutpost && s.inOutpost() && s.mapRecordFlags && (s.mapRecordFlags() & kMapFlagPartyOutOfSight))
        GmViewSetHidden(view, GM_VIEW_CODE_PARTY, msg->on == 0, GM_VIEW_HIDE_RULE);
    if (msg->on == 0 && BattleListOpen() && !FrameGetChild(view, GM_VIEW_CODE_ENTRY_REFUSED))
        GmViewOpenBattleGuide(view, true);
}

// The battle guide shown or hidden on request ({show}).
void OnBattleGuideShow(FrameId view, uint32_t, void* data, void*) {
    if (data)
        GmViewOpenBattleGuide(view, Word(data, 0) != 0);
}

// A party entry refused without a reason of its own (a server's error
// code): the leader reads its text in a box (child 6); the error code 81's
// box has no icon.
void OnEntryRefused(FrameId view, uint32_t msgId, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgEntryEnded*>(data);
    if (!msg || msg->reason != PARTY_REASON_NONE || !PartyLeader())
        return;
    if (!msg->text) {
        LogWrite(LOG_ERROR, "Game view: a refused entry (code %u) without its text (broadcast 0x%08x); dropped",
                 msg->code, msgId);
        return;
    }
    GmViewDestroyChildren(view, GM_VIEW_CODE_ENTRY_REFUSED);
    UiMessageBoxCreate(view, GM_VIEW_CODE_ENTRY_REFUSED, msg->text, msg->code == kEntryCodeWithoutIcon, false);
}

// A statistic changed ({stat}: the statistic itself): when the character's
// skill template state (statistic 9) becomes 2, the template builder opens,
// but not where the map keeps its chatter off the world or on map 212.
void OnStat(FrameId view, uint32_t, void* data, void*) {
    if (Value(data) != kStatTemplates || !s_effects.characterStat ||
        s_effects.characterStat(kStatTemplates) != kStatTemplatesOpen)
        return;
    const GmViewServices& s = GmViewGetServices();
    if ((s.mapRecordFlags && (s.mapRecordFlags() & kMapFlagNoChatter)) || (s.mapId && s.mapId() == kMapNoTemplates))
        return;
    DialogShow(view, GM_WINDOW_DECK_BUILDER, true, 0);
}

// The player picked up an item ({item}), the first since the first
// pick-up's preference was set: outside a game map the preference is just
// cleared; in a game map the inventory opens to show it (the inventory's
// message 86) and the preference is cleared, but for items of types 6 and
// 0x14, which do not go into the bags.
void OnItemPickedUp(FrameId view, uint32_t msgId, void* data, void*) {
    if (!data || !PrefIsInitialized() || !PrefGetFlag(kPrefFirstPickUp))
        return;
    const GmViewServices& s = GmViewGetServices();
    if (!(s.inGameMap && s.inGameMap())) {
        PrefSetFlag(kPrefFirstPickUp, 0);
        return;
    }
    uint32_t type = 0;
    if (!s_effects.itemType || !s_effects.itemType(Word(data, 0), &type)) {
        Debug("a picked-up item the item client does not know", msgId);
        return;
    }
    if (type == kItemTypeOutOfBags1 || type == kItemTypeOutOfBags2)
        return;
    if (const FrameId inventory = DialogShow(view, GM_WINDOW_INVENTORY, true, 0))
        FrameSend(inventory, kMsgInventoryShowPickUp, nullptr, nullptr);
    PrefSetFlag(kPrefFirstPickUp, 0);
}

// The party's membership was locked: the party search closes.
void OnMembershipLock(FrameId view, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgOn*>(data);
    if (msg && msg->on)
        DialogShow(view, GM_WINDOW_PARTY_SEARCH, false, 0);
}

// The party search opens and closes; on touch layouts its window is a page
// of the touch menu, which the toggle opens and closes instead.
void OnPartySearchToggle(FrameId view, uint32_t, void*, void*) {
    DialogToggle(view, GM_WINDOW_PARTY_SEARCH, 0);
}

// A hero's commander window is its slot's row; a hero without a slot has
// none (the party's data can lag its broadcasts).
bool CommanderRow(uint32_t hero, uint32_t msgId, uint32_t* row) {
    const GmCommanderRecord* record = GmContextExists() ? GmContextFindCommander(hero) : nullptr;
    if (!record || record->b >= GM_CONTEXT_COMMANDER_SLOTS) {
        LogWrite(LOG_ERROR, "Game view: hero %u has no commander (broadcast 0x%08x); dropped", hero, msgId);
        return false;
    }
    *row = record->b;
    return true;
}

void OpenCommander(FrameId view, uint32_t hero, uint32_t row, uint32_t msgId) {
    uint32_t agent = s_effects.heroAgent ? s_effects.heroAgent(hero) : 0;
    if (!agent) {
        LogWrite(LOG_ERROR, "Game view: hero %u is not in the world (broadcast 0x%08x); dropped", hero, msgId);
        return;
    }
    // The window reads the agent from the word the data points to.
    if (const FrameId window = DialogShow(view, row, true, 0))
        FrameSend(window, kMsgWindowParam, &agent, nullptr);
}

// {hero}: the hero id itself.
void OnCommanderClose(FrameId view, uint32_t msgId, void* data, void*) {
    uint32_t row = 0;
    if (CommanderRow(Value(data), msgId, &row))
        DialogShow(view, row, false, 0);
}

void OnCommanderOpen(FrameId view, uint32_t msgId, void* data, void*) {
    uint32_t row = 0;
    if (CommanderRow(Value(data), msgId, &row))
        OpenCommander(view, Value(data), row, msgId);
}

void OnCommanderToggle(FrameId view, uint32_t msgId, void* data, void*) {
    uint32_t row = 0;
    if (!CommanderRow(Value(data), msgId, &row))
        return;
    if (DialogGetFrame(view, row))
        DialogShow(view, row, false, 0);
    else
        OpenCommander(view, Value(data), row, msgId);
}

// Player 0 is no player: a record without its owner is nobody's.
bool LocalPlayers(uint32_t player) {
    return player && s_effects.localPlayer && player == s_effects.localPlayer();
}

// A hero joined a party: the skill lists learn it, and one of the local
// player's takes a commander slot.
void OnHeroAdded(FrameId view, uint32_t msgId, void* data, void* out) {
    GmViewSkillsOnHeroAdded(view, msgId, data, out);
    const auto* msg = static_cast<const PartyMsgHero*>(data);
    if (msg && msg->entry && LocalPlayers(msg->entry->ownerPlayerId) && s_effects.commanderAdded)
        s_effects.commanderAdded(msg->entry->heroId);
}

// Another player joined a party the client follows: he is noted among the
// party members met.
void OnPlayerJoined(FrameId, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgPlayer*>(data);
    if (!msg || !msg->entry || !msg->entry->playerId || LocalPlayers(msg->entry->playerId))
        return;
    if (s_effects.noteRecentPlayer)
        s_effects.noteRecentPlayer(msg->entry->playerId, GM_ROUTE_RECENT_PARTY);
}

// One of the player's heroes left the party: its commander window closes
// (found through its slot), then its slot is freed.
void OnHeroRemoved(FrameId, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgHeroRemoved*>(data);
    if (!msg || !LocalPlayers(msg->ownerPlayerId))
        return;
    FrameBroadcast(kMsgCommanderClose, reinterpret_cast<void*>(uintptr_t(msg->heroId)), nullptr);
    if (s_effects.commanderRemoved)
        s_effects.commanderRemoved(msg->heroId);
}

// The mission client's district: the selector shows it with the map,
// territory and language the view's services give; without a selector
// (or without the services' district) it is dropped.
void OnDistrict(FrameId view, uint32_t, void* data, void*) {
    if (const auto* msg = static_cast<const MissionMsgCode*>(data))
        GmViewTellDistrict(FrameGetChild(view, kCodeDistrict), &msg->code);
}

// Template windows ----------------------------------------------------------------

// The template dialogs by index: 0 and 1 show a code, 2 and 3 load, 4 is the
// manager, 5 and 6 save; of each pair the first is for equipment (a
// record's type word 1), the second for skill builds (type 0).
constexpr uint32_t kTemplateDialogs = 7;
constexpr uint32_t kTemplateCode = 0, kTemplateLoad = 2, kTemplateManage = 4, kTemplateSave = 5;
constexpr uint32_t kTemplateTypeSkill = 0, kTemplateTypeEquip = 1;

FrameId TemplateWindow(FrameId view, uint32_t dialog) {
    return DialogGetFrame(view, TemplatesDialogToRegistry(dialog));
}

bool TemplateDialogKnown(uint32_t dialog, uint32_t msgId) {
    if (dialog < kTemplateDialogs)
        return true;
    LogWrite(LOG_ERROR, "Game view: template dialog %u is none of the seven (broadcast 0x%08x); dropped", dialog,
             msgId);
    return false;
}

// The dialog of a pair for a record's type word.
bool TemplatePairDialog(uint32_t first, uint32_t type, uint32_t msgId, uint32_t* dialog) {
    if (type != kTemplateTypeSkill && type != kTemplateTypeEquip) {
        LogWrite(LOG_ERROR, "Game view: template type %u is neither skills nor equipment (broadcast 0x%08x); dropped",
                 type, msgId);
        return false;
    }
    *dialog = first + (type == kTemplateTypeEquip ? 0 : 1);
    return true;
}

// Opens a template dialog with the broadcast's record as its create
// parameter; an open one is replaced.
void OpenTemplateDialog(FrameId view, uint32_t dialog, uintptr_t param) {
    if (const FrameId open = TemplateWindow(view, dialog))
        FrameDestroy(open);
    DialogShow(view, TemplatesDialogToRegistry(dialog), true, param);
}

void OnTemplateClose(FrameId view, uint32_t msgId, void* data, void*) {
    if (!data || !TemplateDialogKnown(Word(data, 0), msgId))
        return;
    if (TemplateWindow(view, Word(data, 0)))
        DialogShow(view, TemplatesDialogToRegistry(Word(data, 0)), false, 0);
}

// {dialog, out open}: the asker's record, written in place.
void OnTemplateQuery(FrameId view, uint32_t msgId, void* data, void*) {
    if (!data)
        return;
    auto* words = static_cast<uint32_t*>(data);
    words[1] = TemplateDialogKnown(words[0], msgId) && TemplateWindow(view, words[0]) ? 1 : 0;
}

// {type, agent}: not in a game map, and not while that load dialog is open.
void OnTemplateLoadOpen(FrameId view, uint32_t msgId, void* data, void*) {
    uint32_t dialog = 0;
    if (!data || !TemplatePairDialog(kTemplateLoad, Word(data, 0), msgId, &dialog))
        return;
    const GmViewServices& s = GmViewGetServices();
    if (s.inGameMap && s.inGameMap()) {
        Debug("no template loads in a game map", msgId);
        return;
    }
    if (TemplateWindow(view, dialog))
        return;
    DialogShow(view, TemplatesDialogToRegistry(dialog), true, reinterpret_cast<uintptr_t>(data));
}

// {type}: the manager takes the type itself (2, or none: skill builds).
void OnTemplateManageOpen(FrameId view, uint32_t, void* data, void*) {
    OpenTemplateDialog(view, kTemplateManage, data ? Word(data, 0) : kTemplateTypeSkill);
}

// {type, agent, data}.
void OnTemplateSaveOpen(FrameId view, uint32_t msgId, void* data, void*) {
    uint32_t dialog = 0;
    if (data && TemplatePairDialog(kTemplateSave, Word(data, 0), msgId, &dialog))
        OpenTemplateDialog(view, dialog, reinterpret_cast<uintptr_t>(data));
}

// {agent, type, code, ...}.
void OnTemplateCodeOpen(FrameId view, uint32_t msgId, void* data, void*) {
    uint32_t dialog = 0;
    if (data && TemplatePairDialog(kTemplateCode, Word(data, 1), msgId, &dialog))
        OpenTemplateDialog(view, dialog, reinterpret_cast<uintptr_t>(data));
}

// Chat lines ----------------------------------------------------------------------

void OnAccountFeature(FrameId, uint32_t msgId, void* data, void*) {
    const uint32_t feature = Word(data, 0);
    if (feature >= kAccountFeatures) {
        LogWrite(LOG_ERROR, "Game view: account feature %u is past the table; dropped", feature);
        return;
    }
    uint32_t state = 0, count = 0, nameText = 0;
    if (!s_effects.accountFeature || !s_effects.accountFeature(feature, &state, &count, &nameText)) {
        Debug("an account feature nobody knows", msgId);
        return;
    }
    if (state == kFeatureStateHidden || count == 0)
        return;
    Chat(kChannelNotice, kTextFeatureCount,
         TextEncode(kTextFeatureCount, {TextParam::Num(TEXT_PARAM_NUM1, count),
                                        TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(nameText))}));
}

void OnHeroBehaviour(FrameId, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* active = static_cast<const CharHeroActive*>(data);
    const uint32_t hero = active->hero, mode = active->aiMode;
    if (mode > 2) {
        LogWrite(LOG_ERROR, "Game view: hero %u's behaviour %u is none of the three; dropped", hero, mode);
        return;
    }
    const char16_t* name = s_effects.heroName ? s_effects.heroName(hero) : nullptr;
    if (!name) {
        LogWrite(LOG_ERROR, "Game view: hero %u's behaviour changed but the hero is gone; dropped", hero);
        return;
    }
    Chat(kChannelHero, kTextHeroLine,
         TextEncode(kTextHeroLine,
                    {TextParam::Str(TEXT_PARAM_LITERAL1, name),
                     TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(kTextAiMode + mode))}));
}

// The local player's flags changed: the view's key actions are registered
// again (an existing registration stays as it is), and examine mode ends
// for a player who is no longer a game master.
void OnPlayerFlags(FrameId view, uint32_t, void*, void*) {
    GmViewRegisterKeys(view);
    const auto isGameMaster = GmViewGetInputServices().isGameMaster;
    if (!(isGameMaster && isGameMaster()))
        GmViewSetFlags(0, kExamineFlag);
}

void OnExamineToggle(FrameId, uint32_t, void*, void*) {
    const bool on = !(GmViewGetFlags() & kExamineFlag);
    GmViewSetFlags(on ? kExamineFlag : 0, on ? 0 : kExamineFlag);
    Chat(kChannelNotice, kTextExamine,
         TextEncode(kTextExamine, {TextParam::Str(TEXT_PARAM_LITERAL1, on ? u"Examine mode enabled."
                                                                          : u"Examine mode disabled.")}));
}

// A server's name made fit for a literal parameter; false for none.
bool CleanName(const char16_t* name, unsigned units, char16_t (&out)[kNameUnits]) {
    if (!name || !name[0])
        return false;
    unsigned n = 0;
    while (n + 1 < kNameUnits && n < units && name[n])
        out[n] = name[n], ++n;
    out[n] = 0;
    TextCleanLiteral(out);
    return true;
}

// A party error with its text goes to the errors' channel.
void OnPartyError(FrameId, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgError*>(data);
    if (msg && msg->text)
        Chat(kChannelErrors, 0, msg->text);
}

// A guild's invitation, by its kind: from an allied guild's member, into
// a guild, or into an alliance.
void OnGuildInvitation(FrameId, uint32_t msgId, void* data, void*) {
    const auto* msg = static_cast<const GuildMsgInvitation*>(data);
    if (!msg || !msg->invitation) {
        LogWrite(LOG_ERROR, "Game view: a guild invitation without its record (broadcast 0x%08x); dropped", msgId);
        return;
    }
    const GuildInvitation& inv = *msg->invitation;
    char16_t name[kNameUnits], guild[kNameUnits];
    if (!CleanName(inv.inviterName, GUILD_NAME_CHARS, name))
        name[0] = 0;
    if (!CleanName(inv.guildName, GUILD_NAME_CHARS, guild))
        guild[0] = 0;
    switch (inv.kind) {
    case 0:
        Chat(kChannelNotice, kTextInviteFromAlly,
             TextEncode(kTextInviteFromAlly, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}));
        break;
    case 1:
    case 2: {
        const uint32_t text = inv.kind == 1 ? kTextInviteToGuild : kTextInviteToAlliance;
        Chat(kChannelNotice, text,
             TextEncode(text, {TextParam::Str(TEXT_PARAM_LITERAL1, name),
                               TextParam::Str(TEXT_PARAM_LITERAL1 + 1, guild)}));
        break;
    }
    default:
        LogWrite(LOG_ERROR, "Game view: guild invitation of kind %u is none of the three; dropped", inv.kind);
        break;
    }
}

// Another party asked to join the player's listing; a listing gone
// between the broadcast and its handling says nothing.
void OnPartySearchRequest(FrameId, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const PartyMsgIndex*>(data);
    if (!msg)
        return;
    const char16_t* listed = s_effects.searchPartyName ? s_effects.searchPartyName(msg->index) : nullptr;
    char16_t name[kNameUnits];
    if (!CleanName(listed, PARTY_SEARCH_NAME_CHARS, name)) {
        LogWrite(LOG_ERROR, "Game view: party search listing %u is gone; its request is not told", msg->index);
        return;
    }
    Chat(kChannelNotice, kTextPartySearch,
         TextEncode(kTextPartySearch, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}));
}

// The server asks whether to leave: the UI root keeps the value and asks.
void OnLeaveAsked(FrameId, uint32_t, void*, void*) {
    uint32_t ask = 1;
    FrameBroadcast(kMsgLeaveQuestion, &ask, nullptr);
}

// Camera --------------------------------------------------------------------------

void OnCameraForget(FrameId, uint32_t, void* data, void*) {
    if (s_effects.cameraForget)
        s_effects.cameraForget(Word(data, 0));
}

void OnCameraFollow(FrameId, uint32_t, void* data, void*) {
    if (s_effects.cameraFollow)
        s_effects.cameraFollow(Word(data, 0));
}

void OnCameraMarker(FrameId, uint32_t, void* data, void*) {
    if (s_effects.cameraFollowMarker)
        s_effects.cameraFollowMarker(Word(data, 0));
}

void OnCameraEffect(FrameId, uint32_t, void* data, void*) {
    const auto* msg = static_cast<const CharMsgBuffTarget*>(data);
    if (!msg || !msg->target || !msg->agent)
        return;
    if (s_effects.controlledAgent && msg->agent == s_effects.controlledAgent() && s_effects.cameraAddEffect)
        s_effects.cameraAddEffect(msg->target->skill, msg->target->value, msg->target->buffId);
}

void OnCameraEffectGone(FrameId, uint32_t, void* data, void*) {
    if (s_effects.cameraRemoveEffect)
        s_effects.cameraRemoveEffect(Value(data));  // CHAR_MSG_BUFF_TARGET_REMOVED: the effect id itself
}

void OnCameraView(FrameId, uint32_t, void* data, void*) {
    if (!data || !s_effects.cameraGetView)
        return;
    float* words = static_cast<float*>(data);
    MathVec3 eye{}, target{};
    float fov = 0;
    s_effects.cameraGetView(&eye, &target, &fov);
    words[0] = eye.x, words[1] = eye.y, words[2] = eye.z;
    words[3] = target.x, words[4] = target.y, words[5] = target.z;
    words[6] = fov;
}

void Jitter(float magnitude, float duration) {
    if (std::isfinite(magnitude) && std::isfinite(duration) && s_effects.cameraJitter)
        s_effects.cameraJitter(magnitude, duration);
}

void OnJitter(FrameId, uint32_t, void* data, void*) {
    if (data) {
        const auto* rec = static_cast<const CharMsgFloats*>(data);
        Jitter(rec->a, rec->b);
    }
}

void OnShake(FrameId, uint32_t, void* data, void*) {
    if (data && s_effects.cameraShake)
        s_effects.cameraShake(Float(data, 0), Float(data, 1), Float(data, 2));
}

// A jitter from a source further than magnitude / falloff from the focus
// agent is not felt.
void JitterFrom(float magnitude, float duration, float distance) {
    const float felt = magnitude - kJitterFalloff * distance;
    if (felt > 0)
        Jitter(felt, duration);
}

bool FocusPosition(MathVec3* out) {
    const uint32_t focus = s_effects.focusAgent ? s_effects.focusAgent() : 0;
    return focus && s_effects.agentPosition && s_effects.agentPosition(focus, out);
}

void OnJitterAgent(FrameId, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* rec = static_cast<const CharMsgFloatsAgent*>(data);
    MathVec3 focus{}, source{};
    if (!FocusPosition(&focus) || !s_effects.agentPosition(rec->agent, &source))
        return;
    const float dx = source.x - focus.x, dy = source.y - focus.y, dz = source.z - focus.z;
    JitterFrom(rec->a, rec->b, std::sqrt(dx * dx + dy * dy + dz * dz));
}

void OnJitterPoint(FrameId, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* rec = static_cast<const CharMsgFloatsPoint*>(data);
    MathVec3 focus{};
    if (!FocusPosition(&focus))
        return;
    JitterFrom(rec->a, rec->b, std::hypot(rec->x - focus.x, rec->y - focus.y));
}

// Cinematics and death -----------------------------------------------------------

void CameraMode(uint32_t mode, bool on) {
    if (s_effects.cameraMode)
        s_effects.cameraMode(mode, on);
}

void OnCinematicStart(FrameId view, uint32_t, void*, void*) {
    if (GmViewGetFlags() & GM_VIEW_FLAG_CINEMATIC_PENDING) {
        GmViewSetFlags(0, GM_VIEW_FLAG_CINEMATIC_PENDING);
        FrameQueueLayout(view);
    }
    CameraMode(kCameraModeCinematic, true);
    FrameUnregisterMsg(view, kMsgAgentSay);
    GmViewSetHiddenAll(view, GM_VIEW_HIDE_CINEMATIC, false);
    if (s_effects.agentViewsShown)
        s_effects.agentViewsShown(false);
}

void OnCinematicEnd(FrameId view, uint32_t, void*, void*) {
    CameraMode(kCameraModeCinematic, false);
    FrameRegisterMsg(view, kMsgAgentSay);
    GmViewSetHiddenAll(view, GM_VIEW_HIDE_CINEMATIC, true);
    if (s_effects.agentViewsShown)
        s_effects.agentViewsShown(true);
}

void OnDied(FrameId, uint32_t, void*, void*) {
    CameraMode(kCameraModeDead, true);
    const GmViewServices& s = GmViewGetServices();
    if (!(s.isObserving && s.isObserving()) && s_effects.worldDarkened)
        s_effects.worldDarkened(true);
}

void OnLivesAgain(FrameId, uint32_t, void*, void*) {
    CameraMode(kCameraModeDead, false);
    const GmViewServices& s = GmViewGetServices();
    if (!(s.isObserving && s.isObserving()) && s_effects.worldDarkened)
        s_effects.worldDarkened(false);
}

// The developer's skill-use lines ({agent, skill}, only while the developer
// key subscribes them): the agent's name, what it did, the skill's name, on
// the developer channel of the chat.
void OnSkillUse(FrameId, uint32_t msgId, void* data, void*) {
    static const char16_t* const kVerbs[] = {u" canceled ", u" executed ", u" used ",
                                             u" was interrupted while using ", u" is warming up "};
    const uint32_t index = msgId - kMsgSkillUseFirst;
    if (!data || index >= std::size(kVerbs))
        return;
    const uint32_t agent = Word(data, 0), skill = Word(data, 1);
    TextCodedString name = s_effects.agentName ? s_effects.agentName(agent) : nullptr;
    if (!name || !TextValidateCoded(name))
        name = TextEncodeId(kTextNoName);
    const uint32_t skillName = s_effects.skillNameText ? s_effects.skillNameText(skill) : 0;
    TextCodedString line = TextConcat(name, kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, kVerbs[index])});
    line = TextConcatId(line, skillName ? skillName : kTextNoName);
    CommMsgText text = {kChannelDeveloper, line};
    FrameBroadcast(COMM_MSG_TEXT, &text, nullptr);
}

// A boolean preference changed (PrefChangeMsg): the view's own options
// follow it at once. The agent views', the camera's and the walking
// input's options follow their own preferences.
void OnPrefFlagChanged(FrameId, uint32_t msgId, void* data, void*) {
    if (!data)
        return;
    const auto* change = static_cast<const PrefChangeMsg*>(data);
    const bool on = change->value != 0;
    auto follow = [](uint32_t bit, bool set) { GmViewSetFlags(set ? bit : 0, set ? 0 : bit); };
    switch (change->pref) {
    case kPrefDoubleClick:
        follow(GM_VIEW_FLAG_NO_DOUBLE_CLICK, !on);
        break;
    case kPrefClickToWalk:
        follow(GM_VIEW_FLAG_PREF23_OFF, !on);
        break;
    case kPrefNamesA:
    case kPrefNamesB:
        follow(change->pref == kPrefNamesA ? GM_VIEW_FLAG_NAMES_A : GM_VIEW_FLAG_NAMES_B, on);
        GmViewApplyNameMask();
        break;
    default:
        Debug("a preference the view has no option for", msgId);
        break;
    }
}

// A window highlights an agent ({agent}): the agent is the hovered one and
// the world's hover pick leaves it so until the window lets go ({0}).
void OnHighlight(FrameId, uint32_t, void* data, void*) {
    if (!data)
        return;
    if (const uint32_t agent = Word(data, 0)) {
        GmViewSetFlags(GM_VIEW_FLAG_HIGHLIGHT_HELD, 0);
        GmViewSetHoveredAgent(agent);
    } else {
        GmViewSetFlags(0, GM_VIEW_FLAG_HIGHLIGHT_HELD);
    }
}

// Answers and the rest ------------------------------------------------------------

void OnActionsSuppressed(FrameId, uint32_t, void*, void* out) {
    if (out)
        *static_cast<uint32_t*>(out) = (GmViewGetFlags() & GM_VIEW_FLAG_ACTIONS_SUPPRESSED) ? 1 : 0;
}

// The gadget client announces every gadget text of the game server this
// way; the view has nothing to show for it yet, and one server message
// must not end the client.
void OnGadgetText(FrameId, uint32_t msgId, void*, void*) {
    Debug("a gadget text, not shown", msgId);
}

constexpr GmRouteRow kRows[] = {
    {0x10000001, GM_ROUTE_ALWAYS, OnAccountFeature},
    {0x10000007, GM_ROUTE_ALWAYS, OnAgentCreated},
    {0x10000008, GM_ROUTE_ALWAYS, OnCameraForget},
    {0x10000009, GM_ROUTE_ALWAYS, OnAgentValue},
    {0x1000000c, GM_ROUTE_ALWAYS, OnNpcDialogue},
    {0x1000000d, GM_ROUTE_ALWAYS, OnAgentText},
    {0x1000000e, GM_ROUTE_ALWAYS, OnAgentTextGone},
    {0x1000000f, GM_ROUTE_ALWAYS, OnAgentText},
    {0x10000010, GM_ROUTE_ALWAYS, OnAgentTextGone},
    {0x10000011, GM_ROUTE_ALWAYS, OnAgentText},
    {0x10000012, GM_ROUTE_ALWAYS, OnAgentTextGone},
    {0x10000015, GM_ROUTE_ALWAYS, OnAnimation},
    {0x10000016, GM_ROUTE_ALWAYS, OnAnimation},
    {0x10000017, GM_ROUTE_ALWAYS, OnAgentSay},
    {0x10000018, GM_ROUTE_ALWAYS, OnBubblesGone},
    {0x10000019, GM_ROUTE_ALWAYS, OnLabelAdd},
    {0x1000001a, GM_ROUTE_ALWAYS, OnLabelRemove},
    {0x1000001b, GM_ROUTE_ALWAYS, OnLabelUpdate},
    {0x1000001f, GM_ROUTE_ALWAYS, OnFlash},
    {0x10000020, GM_ROUTE_ALWAYS, GmViewTradeOnTarget},
    {0x10000021, GM_ROUTE_VIEW, nullptr},
    {0x10000022, GM_ROUTE_ALWAYS, OnCameraFollow},
    {0x10000023, GM_ROUTE_DEVELOPER, OnSkillUse},
    {0x10000024, GM_ROUTE_DEVELOPER, OnSkillUse},
    {0x10000025, GM_ROUTE_DEVELOPER, OnSkillUse},
    {0x10000026, GM_ROUTE_DEVELOPER, OnSkillUse},
    {0x10000027, GM_ROUTE_DEVELOPER, OnSkillUse},
    {0x10000028, GM_ROUTE_ALWAYS, OnReplaceWindow},
    {0x10000029, GM_ROUTE_ALWAYS, OnCaption},
    {0x1000002d, GM_ROUTE_ALWAYS, GmViewSkillsOnAttribute},
    {0x10000030, GM_ROUTE_ALWAYS, GmViewSkillsOnAttribute},
    {0x1000003a, GM_ROUTE_ALWAYS, OnHeroBehaviour},
    {0x10000040, GM_ROUTE_ALWAYS, OnReplaceWindow},
    {0x10000041, GM_ROUTE_ALWAYS, OnOpenWindow},
    {0x10000042, GM_ROUTE_ALWAYS, GmViewRouteOnFeatBoard},
    {0x10000043, GM_ROUTE_ALWAYS, OnOpenWithoutPayload},
    {0x10000044, GM_ROUTE_ALWAYS, OnOpenWithoutPayload},
    {0x10000045, GM_ROUTE_ALWAYS, OnLeaveAsked},
    {0x10000048, GM_ROUTE_ALWAYS, OnPlayerArrived},
    {0x1000004f, GM_ROUTE_ALWAYS, OnControlledStopped},
    {0x10000052, GM_ROUTE_ALWAYS, OnReplaceWindow},
    {0x10000055, GM_ROUTE_ALWAYS, OnCameraEffect},
    {0x10000057, GM_ROUTE_ALWAYS, OnCameraEffectGone},
    {0x10000066, GM_ROUTE_ALWAYS, OnStat},
    {0x1000006d, GM_ROUTE_VIEW, nullptr},
    {0x1000006e, GM_ROUTE_ALWAYS, OnCameraView},
    {0x1000006f, GM_ROUTE_ALWAYS, OnCameraMarker},
    {0x10000070, GM_ROUTE_ALWAYS, OnJitter},
    {0x10000071, GM_ROUTE_ALWAYS, OnShake},
    {0x10000072, GM_ROUTE_ALWAYS, OnJitterAgent},
    {0x10000073, GM_ROUTE_ALWAYS, OnJitterPoint},
    {0x10000075, GM_ROUTE_ALWAYS, OnCinematicStart},
    {0x10000079, GM_ROUTE_ALWAYS, OnCinematicEnd},
    {0x1000007e, GM_ROUTE_ALWAYS, OnCommText},
    {0x1000007f, GM_ROUTE_ALWAYS, OnAgentChat},
    {0x10000081, GM_ROUTE_ALWAYS, OnPlayerChat},
    {0x10000083, GM_ROUTE_VIEW, nullptr},
    {0x10000089, GM_ROUTE_ALWAYS, GmViewRouteOnFriendChanged},
    {0x1000008a, GM_ROUTE_ALWAYS, OnPlayerFlags},
    {0x1000008b, GM_ROUTE_ALWAYS, OnDied},
    {0x1000008c, GM_ROUTE_ALWAYS, OnLivesAgain},
    {0x10000090, GM_ROUTE_ALWAYS, OnChatMessage},
    {0x10000091, GM_ROUTE_IGNORED, nullptr},
    {0x10000092, GM_ROUTE_IGNORED, nullptr},
    {0x10000097, GM_ROUTE_ALWAYS, OnCredits},
    {0x100000a0, GM_ROUTE_ELEMENT, nullptr},
    {0x100000a2, GM_ROUTE_ALWAYS, OnGadgetText},
    {0x100000a3, GM_ROUTE_ALWAYS, OnSkillOffer},
    {0x100000a4, GM_ROUTE_ALWAYS, OnAgentSpeech},
    {0x100000b1, GM_ROUTE_VIEW, nullptr},
    {0x100000b2, GM_ROUTE_VIEW, nullptr},
    {0x100000b3, GM_ROUTE_VIEW, nullptr},
    {0x100000c0, GM_ROUTE_ALWAYS, OnMapUnlock},
    {0x100000c1, GM_ROUTE_ALWAYS, OnUnlock},
    {0x100000c3, GM_ROUTE_ALWAYS, OnDistrict},
    {0x100000c9, GM_ROUTE_ALWAYS, OnGuildKnown},
    {0x100000ca, GM_ROUTE_ALWAYS, OnGuildKnown},
    {0x100000d3, GM_ROUTE_ALWAYS, OnGuildInvitation},
    {0x100000d8, GM_ROUTE_ALWAYS, GmViewRouteOnGuildMember},
    {0x100000df, GM_ROUTE_ELEMENT, nullptr},
    {0x100000e0, GM_ROUTE_ALWAYS, OnHintGone},
    {0x100000ef, GM_ROUTE_ALWAYS, OnItemIcon},
    {0x100000f2, GM_ROUTE_ALWAYS, GmViewRouteOnBook},
    {0x100000f4, GM_ROUTE_ALWAYS, OnItemPickedUp},
    {0x100000f7, GM_ROUTE_ALWAYS, OnItemIcon},
    {0x100000fb, GM_ROUTE_ALWAYS, GmViewRouteOnSalvageYield},
    {0x100000fd, GM_ROUTE_IGNORED, nullptr},
    {0x10000100, GM_ROUTE_ALWAYS, GmViewRouteOnSalvageTarget},
    {0x10000101, GM_ROUTE_ALWAYS, GmViewSkillsOnTome},
    {0x10000104, GM_ROUTE_ALWAYS, OnItemIcon},
    {0x10000105, GM_ROUTE_ALWAYS, OnItemIcon},
    {0x1000010a, GM_ROUTE_IGNORED, nullptr},
    {0x10000112, GM_ROUTE_VIEW, nullptr},
    {0x10000116, GM_ROUTE_ALWAYS, OnBattleList},
    {0x10000117, GM_ROUTE_ALWAYS, OnPartyError},
    {0x1000011c, GM_ROUTE_ALWAYS, OnHeroAdded},
    {0x1000011d, GM_ROUTE_ALWAYS, OnHeroRemoved},
    {0x10000121, GM_ROUTE_ALWAYS, OnPlayerJoined},
    {0x10000128, GM_ROUTE_ALWAYS, OnMembershipLock},
    {0x1000012b, GM_ROUTE_IGNORED, nullptr},
    {0x1000012d, GM_ROUTE_ALWAYS, GmViewRouteOnRedirect},
    {0x1000012e, GM_ROUTE_ALWAYS, OnEntryState},
    {0x10000135, GM_ROUTE_ALWAYS, OnPartySearchRequest},
    {0x10000138, GM_ROUTE_ALWAYS, OnEntryRefused},
    {0x1000013f, GM_ROUTE_ALWAYS, OnPrefFlagChanged},
    {0x10000141, GM_ROUTE_ALWAYS, OnPrefWindowChanged},
    {0x10000144, GM_ROUTE_ALWAYS, GmViewRouteOnProximitySelect},
    {0x10000147, GM_ROUTE_ALWAYS, OnPromotion},
    {0x10000148, GM_ROUTE_ALWAYS, OnPromotion},
    {0x10000149, GM_ROUTE_ALWAYS, OnPromotion},
    {0x10000153, GM_ROUTE_ALWAYS, OnCompletion},
    {0x10000154, GM_ROUTE_ALWAYS, OnCompletion},
    {0x10000155, GM_ROUTE_ALWAYS, OnCompletion},
    {0x10000156, GM_ROUTE_ALWAYS, OnCompletion},
    {0x10000157, GM_ROUTE_ALWAYS, OnCompletion},
    {0x1000015b, GM_ROUTE_ALWAYS, OnScoreSummary},
    {0x10000163, GM_ROUTE_ALWAYS, GmViewTradeOnOpened},
    {0x1000016d, GM_ROUTE_ALWAYS, OnToggleWindow},
    {GM_ROUTE_MSG_CREDITS_WINDOW, GM_ROUTE_ALWAYS, OnCreditsWindow},
    {0x10000188, GM_ROUTE_ALWAYS, OnHighlight},
    {0x1000018a, GM_ROUTE_ALWAYS, OnOpenAndForward},
    {0x10000190, GM_ROUTE_ALWAYS, OnToggleWindow},
    {0x10000193, GM_ROUTE_ALWAYS, OnOpenWindow},
    {0x10000195, GM_ROUTE_ALWAYS, OnExamineToggle},
    {0x10000196, GM_ROUTE_ALWAYS, OnOpenWithoutPayload},
    {0x10000199, GM_ROUTE_ALWAYS, OnOpenWithoutPayload},
    {0x1000019a, GM_ROUTE_ALWAYS, OnCommanderClose},
    {0x1000019b, GM_ROUTE_ALWAYS, OnCommanderOpen},
    {0x1000019c, GM_ROUTE_ALWAYS, OnCommanderToggle},
    {0x1000019e, GM_ROUTE_ALWAYS, OnActionsSuppressed},
    {0x100001a0, GM_ROUTE_VIEW, nullptr},
    {0x100001a1, GM_ROUTE_VIEW, nullptr},
    {0x100001a2, GM_ROUTE_IGNORED, nullptr},
    {0x100001a3, GM_ROUTE_ALWAYS, GmViewTradeOnRequest},
    {0x100001a6, GM_ROUTE_ALWAYS, OnBattleGuideShow},
    {0x100001ab, GM_ROUTE_ALWAYS, OnPartySearchToggle},
    {0x100001ad, GM_ROUTE_ALWAYS, GmViewRouteOnPetClose},
    {0x100001b0, GM_ROUTE_ALWAYS, GmViewRouteOnPetOpen},
    {0x100001b2, GM_ROUTE_ALWAYS, GmViewRouteOnPetToggle},
    {0x100001b7, GM_ROUTE_ALWAYS, OnTemplateClose},
    {0x100001b8, GM_ROUTE_ALWAYS, OnTemplateQuery},
    {0x100001b9, GM_ROUTE_ALWAYS, OnTemplateLoadOpen},
    {0x100001ba, GM_ROUTE_ALWAYS, OnTemplateManageOpen},
    {0x100001bb, GM_ROUTE_ALWAYS, OnTemplateSaveOpen},
    {0x100001bc, GM_ROUTE_ALWAYS, OnTemplateCodeOpen},
};

}  // namespace

const GmRouteRow* GmRouteGetRows(uint32_t* count) {
    *count = uint32_t(std::size(kRows));
    return kRows;
}

const GmRouteRow* GmRouteFind(uint32_t id) {
    const auto* end = std::end(kRows);
    const auto* row = std::lower_bound(std::begin(kRows), end, id,
                                       [](const GmRouteRow& r, uint32_t key) { return r.id < key; });
    return row != end && row->id == id ? row : nullptr;
}

void GmViewSetRouteProc(GmRouteProc kind, FrameProc proc) {
    if (kind < GM_ROUTE_PROCS)
        s_procs[kind] = proc;
}

void GmViewSetRouteNoticeHooks(const GmRouteNoticeHooks* hooks) {
    s_notices = hooks ? *hooks : GmRouteNoticeHooks{};
}

void GmViewSetRouteEffects(const GmRouteEffects* effects) {
    s_effects = effects ? *effects : GmRouteEffects{};
    s_active = effects != nullptr;
}

const GmRouteEffects& GmViewGetRouteEffects() {
    return s_effects;
}

FrameProc GmViewGetRouteProc(GmRouteProc kind) {
    return kind < GM_ROUTE_PROCS ? s_procs[kind] : nullptr;
}

bool GmViewRouteActive() {
    return s_active;
}

uint32_t GmViewRouteFocusAtWindow() {
    return s_focusAtWindow;
}

void GmViewRouteSubscribe(FrameId view, bool observing) {
    s_focusAtWindow = 0;
    GmViewSalvageForget();
    if (!s_active)
        return;
    for (const GmRouteRow& row : kRows) {
        const bool wanted = row.subscribe == GM_ROUTE_ALWAYS || row.subscribe == GM_ROUTE_IGNORED ||
                            (row.subscribe == GM_ROUTE_PLAYING && !observing) ||
                            (row.subscribe == GM_ROUTE_OBSERVING && observing);
        if (wanted)
            FrameRegisterMsg(view, row.id);
    }
}

void GmViewRouteSetDeveloper(FrameId view, bool on) {
    const uint32_t lines = GM_VIEW_FLAG_SKILL_LINES;
    GmViewSetFlags(on ? lines : 0, on ? 0 : lines);
    for (const GmRouteRow& row : kRows) {
        if (row.subscribe != GM_ROUTE_DEVELOPER)
            continue;
        if (on)
            FrameRegisterMsg(view, row.id);
        else
            FrameUnregisterMsg(view, row.id);
    }
}

void GmViewOpenBattleGuide(FrameId view, bool show) {
    if (PartyLeader())
        DialogShow(view, GM_WINDOW_PARTY_BATTLE, show, 0);
}

bool GmViewRouteEntryRefusedClosed(FrameId view) {
    if (BattleListOpen())
        GmViewOpenBattleGuide(view, true);
    return true;
}

bool GmViewRouteDispatch(FrameId view, uint32_t msgId, void* data, void* out) {
    if (!s_active)
        return false;
    const GmRouteRow* row = GmRouteFind(msgId);
    if (!row || row->subscribe == GM_ROUTE_VIEW || row->subscribe == GM_ROUTE_ELEMENT)
        return false;
    if (row->handler)
        row->handler(view, msgId, data, out);
    return true;
}

void GmViewAddAgentFrame(FrameId view, uint32_t base, uint32_t agent, uintptr_t record, GmRouteProc proc) {
    if (!AgentInRange(agent, base))
        return;
    GmViewDestroyChildren(view, base + agent);
    if (!s_procs[proc]) {
        LogWrite(LOG_DEBUG, "Game view: no frame procedure %u for agent %u", uint32_t(proc), agent);
        return;
    }
    const uint32_t styles = base == GM_ROUTE_AGENT_TEXT || base == GM_ROUTE_BUBBLE ? 0 : kAgentFrameStyles;
    // A name tag takes the layer its record names (the hovered above the
    // targeted above the rest).
    if (const FrameId frame = FrameCreate(view, styles, base + agent, s_procs[proc], record, nullptr);
        frame && base != GM_ROUTE_NAME_LABEL)
        FrameSetLayer(frame, int32_t(kAgentLayer));
}

void GmViewRemoveAgentFrames(FrameId view, uint32_t base, uint32_t agent) {
    if (AgentInRange(agent, base))
        GmViewDestroyChildren(view, base + agent);
}

void GmViewShowBubble(FrameId view, const GmBubbleRecord& record) {
    GmViewAddAgentFrame(view, GM_ROUTE_BUBBLE, record.agent, reinterpret_cast<uintptr_t>(&record),
                        GM_ROUTE_PROC_BUBBLE);
}

void GmViewAddPlayerFrame(FrameId view, uint32_t player) {
    const GmViewServices& s = GmViewGetServices();
    if (!(s.inOutpost && s.inOutpost()))
        return;
    if (s.mapRecordFlags && (s.mapRecordFlags() & 0x80010))
        return;
    uint32_t agent = 0, kind = 0;
    if (!s_effects.playerRecord || !s_effects.playerRecord(player, &agent, &kind) || !agent)
        return;
    if (!AgentInRange(agent, GM_ROUTE_PLAYER_NAME))
        return;
    GmViewDestroyChildren(view, GM_ROUTE_PLAYER_NAME + agent);
    if (s_effects.localPlayer && player == s_effects.localPlayer())
        return;
    if (!s_procs[GM_ROUTE_PROC_PARTY_TEXT]) {
        LogWrite(LOG_DEBUG, "Game view: no player name frame procedure for player %u", player);
        return;
    }
    const GmPlayerNameRecord record = {player, kind, kind == 1 ? 0xFFFFFFFFu : 0xFF00FFFFu};
    if (const FrameId frame =
            FrameCreate(view, kAgentFrameStyles, GM_ROUTE_PLAYER_NAME + agent,
                        s_procs[GM_ROUTE_PROC_PARTY_TEXT], reinterpret_cast<uintptr_t>(&record), nullptr))
        FrameSetLayer(frame, int32_t(kAgentLayer));
}
