// The routing's effects in the running client (see MainRoute.h).
#include "Game/Main/Program/MainRoute.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Game/Account/AcctCli.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharObject.h"
#include "Game/Char/CharSheet.h"
#include "Game/Comm/CommCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Trade/TradeCli.h"
#include "Game/Ui/Controls/UiIcon.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/Hud/GmHeroCommander.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewSalvage.h"
#include "Game/Ui/UiInput.h"
#include "Game/Ui/UiSound.h"

namespace {

// A feature the account shows nothing for would be state 5; the account
// client keeps no feature states, so every known feature counts.
constexpr uint32_t kFeatureStateShown = 0;

bool AccountFeature(uint32_t feature, uint32_t* state, uint32_t* count, uint32_t* nameText) {
    const uint32_t text = ConstAccountGetFeatureTextId(feature);
    if (text == TEXT_ID_NONE)
        return false;
    *state = kFeatureStateShown;
    *count = AccountCliGetAvailableCount(feature);
    *nameText = text;
    return true;
}

uint32_t PlayerOfAgent(uint32_t agent) {
    const CharObject* object = CharCliObjectFind(agent);
    if (!object || (object->classId & CHAR_CLASS_BASE_MASK) != CHAR_CLASS_PLAYER_BASE)
        return 0;
    return object->classId & ~CHAR_CLASS_BASE_MASK;
}

// The player's agent; the character client keeps no kind of a player
// record besides it, so every record is of kind 0.
bool PlayerRecord(uint32_t player, uint32_t* agent, uint32_t* kind) {
    if (!player || player >= CharCliPlayerCount())
        return false;
    *agent = CharCliPlayerGetAgent(player);
    *kind = 0;
    return true;
}

const char16_t* HeroName(uint32_t hero) {
    const CharHeroData* data = CharHeroFind(CharCliCtx().heroes, hero);
    return data && data->name[0] ? data->name : nullptr;
}

void CameraAddEffect(uint32_t skill, uint32_t value, uint32_t effect) {
    GmCamAddEffect({skill, value, effect});
}

uint64_t NowMs() {
    return TimeGetFileTime() / 10000;  // 100 ns units
}

uint32_t ItemQuantity(uint32_t item) {
    return ItemCliValidate(item) ? ItemCliGetQuantity(item) : 0;
}

// A sound named by its file's two path units, as the view names them.
void PlaySound(uint32_t file, uint32_t kind) {
    const char16_t path[] = {char16_t(file), char16_t(kind), 0};
    UiPlaySound(path);
}

// Lines carry names from the server: one that did not encode is dropped.
void ChatLine(uint32_t channel, uint32_t textId, TextCodedString coded) {
    if (!coded || !TextValidateCoded(coded)) {
        LogWrite(LOG_ERROR, "Game view: chat line of text %u on channel %u did not encode; dropped", textId, channel);
        return;
    }
    CommCliShowMessage(channel, coded);
}

// The name a party search listing shows: the character it contacts.
const char16_t* SearchPartyName(uint32_t index) {
    const PartySearchEntry* entry = PartySearchGetEntry(index);
    return entry ? entry->characterName : nullptr;
}

uint32_t HeroAgent(uint32_t hero) {
    const CharHeroData* data = CharHeroFind(CharCliCtx().heroes, hero);
    return data ? data->agent : 0;
}

// The item id comes from the agent views: one the item client no longer
// holds is no item (the getter would take it for a programming error).
bool ItemType(uint32_t item, uint32_t* type) {
    if (!ItemCliValidate(item))
        return false;
    *type = ItemCliGetData(item)->type;
    return true;
}

// The commander slots live in the game-UI context; without one there is
// nothing to keep.
void CommanderAdded(uint32_t hero) {
    if (GmContextExists())
        GmHeroCommanderSetRosterIndex(hero);
}

void CommanderRemoved(uint32_t hero) {
    if (GmContextExists())
        GmHeroCommanderRemove(hero);
}

uint32_t SkillNameText(uint32_t skill) {
    const ConstSkillData* data = ConstSkillGetData(skill);
    return data && data->nameTextId != TEXT_ID_NONE ? data->nameTextId : 0;
}

uint32_t PetOwner(uint32_t pet) {
    const CharPet* record = CharCliPetFindByAgent(pet);
    return record ? record->owner : 0;
}

uint32_t HeroOfAgent(uint32_t agent) {
    const CharHeroActive* active = CharCliHeroFindByAgent(agent);
    return active ? active->hero : 0;
}

// A member's character is its display name, or its name when it has none;
// a member the chat's name completion offers (status not 0) is online.
bool FindGuildMember(const char16_t* name, const char16_t** character, bool* online) {
    const GuildMember* member = name ? GuildCliFindMember(name) : nullptr;
    if (!member)
        return false;
    *character = member->displayName[0] ? member->displayName : member->memberName;
    *online = member->memberStatus != 0;
    return true;
}

bool PadButtonIcon(uint32_t keyAction, HFrameImageList* list, uint32_t* index) {
    return UiInputGetHotkeyIcon(keyAction, list, index, nullptr, nullptr);
}

// An item known only by its summary has no flags yet: it is no item to
// salvage.
bool SalvageFacts(uint32_t item, uint32_t* flags, bool* hasFormula) {
    if (!ItemCliValidate(item) || !ItemCliIsDetailHigh(item))
        return false;
    *flags = ItemCliGetData(item)->flags;
    *hasFormula = ItemCliGetValue(item) != ITEM_FORMULAS;
    return true;
}

// A kit known without its details is of no kind the salvage names.
uint32_t ToolKind(uint32_t kit) {
    return ItemCliValidate(kit) && ItemCliIsDetailHigh(kit) ? ItemCliGetModValue(kit) : 0;
}

// The item client's answers: cancel, confirm the marked salvage, confirm.
void SalvageAnswer(uint32_t answer) {
    if (answer == GM_SALVAGE_CONFIRM)
        ItemCliCommand7A();
    else if (answer == GM_SALVAGE_CONFIRM_MARKED)
        ItemCliCommand79();
    else
        ItemCliCommand78();
}

GmRouteEffects MakeEffects() {
    GmRouteEffects e{};
    e.chatLine = ChatLine;
    e.accountFeature = AccountFeature;
    e.playerOfAgent = PlayerOfAgent;
    e.localPlayer = MissionCliGetPlayerId;
    e.playerRecord = PlayerRecord;
    e.heroName = HeroName;
    e.agentPosition = AvGetPos;
    e.focusAgent = AvGetFocusAgent;
    e.controlledAgent = MainControlledAgent;
    e.cameraForget = GmCamOnAgentRemoved;
    e.cameraFollow = GmCamSetFocusAgent;
    e.cameraFollowMarker = GmCamSetFocusMarker;
    e.cameraAddEffect = CameraAddEffect;
    e.cameraRemoveEffect = GmCamRemoveEffect;
    e.cameraGetView = GmCamGetView;
    e.cameraJitter = GmCamJitter;
    e.cameraShake = GmCamShake;
    e.cameraMode = [](uint32_t mode, bool on) { GmCamSetMode(mode, on ? 1 : 0); };
    // The cinematic client hides and shows the agent views itself (its
    // world's enter and leave calls), so the routing leaves them alone.
    e.agentViewsShown = nullptr;
    // No darkening of the world's tone exists yet; death only turns the
    // camera.
    e.worldDarkened = nullptr;
    e.nowMs = NowMs;
    e.itemQuantity = ItemQuantity;
    e.itemName = nullptr;  // the question before a drop names no item
    e.dropItem = nullptr;  // the character client sends no drop yet
    e.playSound = PlaySound;
    e.agentValid = AvValidate;
    e.agentViewState = nullptr;  // no agent view is kept from trading yet
    e.currentTarget = AvSelectGetTarget;
    e.tradeRequest = nullptr;  // the trade client asks the server for no trade yet
    e.tradeCancel = [] { TradeCliCancel(); };
    e.searchPartyName = SearchPartyName;
    e.heroAgent = HeroAgent;
    e.commanderAdded = CommanderAdded;
    e.commanderRemoved = CommanderRemoved;
    e.characterStat = CharCliGetStat;
    e.partyBattleListOpen = PartyCliIsBattleListOpen;
    e.partyLeader = PartyCliIsLeader;
    e.itemType = ItemType;
    e.agentName = CharCliAgentGetName;
    e.skillNameText = SkillNameText;
    e.petOwner = PetOwner;
    e.heroOfAgent = HeroOfAgent;
    e.guildMember = FindGuildMember;
    e.ownCharacterName = MissionCliGetCharacterName;
    e.padButtonIcon = PadButtonIcon;
    e.salvageFacts = SalvageFacts;
    e.toolKind = ToolKind;
    e.salvageAnswer = SalvageAnswer;
    e.itemIconRelease = [](uint32_t item, bool changed) { changed ? UiIconForgetItem(item) : UiIconDropItem(item); };
    return e;
}

}  // namespace

const GmRouteEffects* MainRouteEffects() {
    static const GmRouteEffects s_effects = MakeEffects();
    return &s_effects;
}
