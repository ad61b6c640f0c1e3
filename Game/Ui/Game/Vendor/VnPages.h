// The pages of the service window built here: buying from a merchant,
// selling to one, customizing an item, choosing the account's name, and
// the player's inventory pane the sell and customize pages show.
// Each follows the window's page contract (VnFrame.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Vendor/VnCraftRules.h"

#include <cstdint>

// Buy page (service 1).
enum : uint32_t {
    VN_BUY_CODE_BUY = 0,
    VN_BUY_CODE_EXIT = 1,
    VN_BUY_CODE_LIST = 2,
    VN_BUY_CODE_GOLD_INV = 3,
    VN_BUY_CODE_DETAIL = 4,
    VN_BUY_CODE_HELP = 5,
    VN_BUY_CODE_GOLD_TEXT = 6,
    VN_BUY_CODE_BOX = 7,
};
int32_t VnBuyProc(const FrameMsgHdr& hdr, void* data, void* out);
// The buy page's frame list inside its scroll view.
FrameId VnBuyGetList(FrameId page);

// Sell page (service 11).
enum : uint32_t {
    VN_SELL_CODE_EXIT = 0,
    VN_SELL_CODE_SELL = 1,
    VN_SELL_CODE_DETAIL = 2,
    VN_SELL_CODE_INVENTORY = 3,
    VN_SELL_CODE_HELP = 4,
    VN_SELL_CODE_BOX = 5,
    VN_SELL_CODE_CONFIRM = 6,
};
int32_t VnSellProc(const FrameMsgHdr& hdr, void* data, void* out);

// Customize page (service 4).
enum : uint32_t {
    VN_CUSTOMIZE_CODE_EXIT = 0,
    VN_CUSTOMIZE_CODE_CUSTOMIZE = 1,
    VN_CUSTOMIZE_CODE_DETAIL = 2,
    VN_CUSTOMIZE_CODE_INVENTORY = 3,
    VN_CUSTOMIZE_CODE_HELP = 4,
    VN_CUSTOMIZE_CODE_BOX = 5,
};
// The item flag of the kinds a customizer binds.
constexpr uint32_t VN_ITEM_FLAG_CUSTOMIZABLE = 0x2000000;
int32_t VnCustomizeProc(const FrameMsgHdr& hdr, void* data, void* out);
// Whether the customize page's pane hides an item (nonzero: hidden).
uint32_t VnCustomizeFilter(uint32_t item, uint32_t userValue);

// Account name page (service 0).
enum : uint32_t {
    VN_ACCT_NAME_CODE_HELP = 0,
    VN_ACCT_NAME_CODE_LIST = 1,
    VN_ACCT_NAME_CODE_EXIT = 2,
    VN_ACCT_NAME_CODE_SET = 3,
    VN_ACCT_NAME_CODE_CONFIRM = 4,
    VN_ACCT_NAME_CODE_BOX = 5,
};
// The confirmation dialog's children and notifications.
enum : uint32_t {
    VN_ACCT_CONFIRM_CODE_TEXT = 0,
    VN_ACCT_CONFIRM_CODE_EDIT = 1,
    VN_ACCT_CONFIRM_CODE_OK = 2,
    VN_ACCT_CONFIRM_CODE_CANCEL = 3,
    VN_ACCT_CONFIRM_NOTIFY_OK = 7,
    VN_ACCT_CONFIRM_NOTIFY_CANCEL = 8,
};
// A name entry: children, and 86 (out std::u16string*) reads its name.
enum : uint32_t {
    VN_ACCT_ENTRY_CODE_SELECTION = 0,
    VN_ACCT_ENTRY_CODE_NAME = 1,
    VN_ACCT_ENTRY_CODE_CURRENT = 2,
    VN_ACCT_ENTRY_MSG_GET_NAME = 86,
};
constexpr unsigned VN_ACCT_NAME_CHARS = 20;
int32_t VnAcctNameSetProc(const FrameMsgHdr& hdr, void* data, void* out);
// The name list inside the page's scroll view.
FrameId VnAcctNameSetGetList(FrameId page);

// Collector page (service 2).
enum : uint32_t {
    VN_COLLECT_CODE_WANTED = 0,
    VN_COLLECT_CODE_MISSING = 1,
    VN_COLLECT_CODE_WORDS = 2,
    VN_COLLECT_CODE_TROPHY = 3,
    VN_COLLECT_CODE_LIST = 4,
    VN_COLLECT_CODE_DETAIL = 5,
    VN_COLLECT_CODE_COLLECT = 6,
    VN_COLLECT_CODE_EXIT = 7,
    VN_COLLECT_CODE_BOX = 8,
};
int32_t VnCollectProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnCollectGetList(FrameId page);

// Crafter page (service 3).
enum : uint32_t {
    VN_CRAFT_CODE_CRAFT = 0,
    VN_CRAFT_CODE_EXIT = 1,
    VN_CRAFT_CODE_LIST = 2,
    VN_CRAFT_CODE_GOLD_INV = 3,
    VN_CRAFT_CODE_DETAIL = 4,
    VN_CRAFT_CODE_HELP = 5,
    VN_CRAFT_CODE_GOLD_TEXT = 6,
    VN_CRAFT_CODE_BOX = 7,
};
int32_t VnCraftProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnCraftGetList(FrameId page);
// The craft entry: children and messages besides the item entry's.
enum : uint32_t {
    VN_CRAFT_ITEM_CODE_FORMULA = 4,
    VN_CRAFT_ITEM_CODE_GOLD = 5,
    VN_CRAFT_ITEM_CODE_QUANTITY = 6,
    VN_CRAFT_ITEM_CODE_SKILL_POINT = 7,
    VN_CRAFT_ITEM_MSG_GET_QUANTITY = 91,  // out: u32
    VN_CRAFT_ITEM_MSG_ELEMENT = 92,       // data: the element that changed (41: any)
    VN_CRAFT_ITEM_MSG_GET_LIMIT = 93,     // out: u32
};
int32_t VnCraftItemProc(const FrameMsgHdr& hdr, void* data, void* out);
// How many times craft entries worked out their limit (tests, benchmarks).
uint64_t VnCraftEvaluations();
// The material row display (4 slots) and one material slot: 84 fills them;
// a slot answers 85 with {image index (-1 hidden), needed, held}.
struct VnCraftRowsParam {
    const VnCraftFormula* formula;
    uint32_t formulaCount, quantity;
};
enum : uint32_t {
    VN_MATERIAL_MSG_SET = 84,  // rows: const VnCraftRowsParam*; slot: const uint32_t[3] {element, needed, held}
    VN_MATERIAL_MSG_GET = 85,  // slot: out int32_t[3]
};
int32_t VnCraftRowsProc(const FrameMsgHdr& hdr, void* data, void* out);
// The tooltip of a cost the player may be short of (a material row in a
// form, the skill points): "<needed> <what>", with how many are missing
// while fewer are held.
TextCodedString VnCraftCostTip(TextBuffer* out, uint32_t needed, uint32_t held, TextCodedString what);
int32_t VnMaterialSlotProc(const FrameMsgHdr& hdr, void* data, void* out);

// Trader pages (services 12 and 13).
enum : uint32_t {
    VN_TRADE_BUY_CODE_BACKGROUND = 0,
    VN_TRADE_BUY_CODE_BUY = 1,
    VN_TRADE_BUY_CODE_EXIT = 2,
    VN_TRADE_BUY_CODE_PROF_FIRST = 3,  // "profBtn0".."profBtn10": 3..13
    VN_TRADE_BUY_CODE_QUOTE = 14,
    VN_TRADE_BUY_CODE_BOX = 15,
    VN_TRADE_BUY_CODE_GOLD_INV = 16,
    VN_TRADE_BUY_CODE_DETAIL = 17,
    VN_TRADE_BUY_CODE_LIST = 18,
    VN_TRADE_BUY_CODE_GOLD_TEXT = 19,
    VN_TRADE_BUY_CODE_HELP = 20,
    VN_TRADE_BUY_CODE_HELP_QUOTE = 21,
};
enum : uint32_t {
    VN_TRADE_SELL_CODE_EXIT = 0,
    VN_TRADE_SELL_CODE_SELL = 1,
    VN_TRADE_SELL_CODE_DETAIL = 2,
    VN_TRADE_SELL_CODE_INVENTORY = 3,
    VN_TRADE_SELL_CODE_BOX = 4,
    VN_TRADE_SELL_CODE_QUOTE = 5,
    VN_TRADE_SELL_CODE_HELP = 6,
    VN_TRADE_SELL_CODE_HELP_QUOTE = 7,
};
// Trader entries: 91 sets the price (0: unknown), 92 the trade unit.
enum : uint32_t {
    VN_TRADE_ITEM_CODE_GOLD_LABEL = 5,
    VN_TRADE_ITEM_CODE_GOLD_UNKNOWN = 6,
    VN_TRADE_ITEM_CODE_UNITS = 7,
    VN_TRADE_ITEM_MSG_SET_PRICE = 91,
    VN_TRADE_ITEM_MSG_SET_UNIT = 92,
};
int32_t VnTradeBuyProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnTradeSellProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnTradeBuyItemProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnTradeSellItemProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnTradeBuyGetList(FrameId page);
// Whether the sell page's pane hides an item (nonzero: hidden); the user
// value is the trader kind.
uint32_t VnTraderFilter(uint32_t item, uint32_t traderKind);

// Hero unlock page (service 14).
enum : uint32_t {
    VN_HERO_CODE_INTRO = 0,
    VN_HERO_CODE_BALANCE = 1,
    VN_HERO_CODE_STATUS = 2,
    VN_HERO_CODE_LIST = 3,
    VN_HERO_CODE_UNLOCK = 4,
    VN_HERO_CODE_EXIT = 5,
    VN_HERO_CODE_BOX = 6,
};
// A hero entry's children: its label and price line.
enum : uint32_t {
    VN_HERO_ENTRY_CODE_LABEL = 0,
    VN_HERO_ENTRY_CODE_PRICE = 2,
    VN_HERO_ENTRY_CODE_SELECTION = 3,
};
constexpr uint32_t VN_HERO_UNLOCK_SERVICE = 0x0E000000;
int32_t VnUnlockHeroProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnUnlockHeroGetList(FrameId page);

// Skill trainer page (service 10).
enum : uint32_t {
    VN_LEARN_CODE_ACCEPT = 0,
    VN_LEARN_CODE_CANCEL = 1,
    VN_LEARN_CODE_BOX = 2,
    VN_LEARN_CODE_LIST = 3,
    VN_LEARN_CODE_COST = 4,
};
constexpr uint32_t VN_MSG_SKILL_ADDED = 0x10000051;  // {u32 skill, ...}
int32_t VnLearnSkillProc(const FrameMsgHdr& hdr, void* data, void* out);

// Skill unlock page (service 16).
enum : uint32_t {
    VN_UNLOCK_SKILL_CODE_SUMMARY = 0,
    VN_UNLOCK_SKILL_CODE_UNLOCK = 1,
    VN_UNLOCK_SKILL_CODE_EXIT = 2,
    VN_UNLOCK_SKILL_CODE_BOX = 3,
    VN_UNLOCK_SKILL_CODE_LIST = 4,
    VN_UNLOCK_SKILL_CODE_BALANCE = 5,
    VN_UNLOCK_SKILL_CODE_COST = 6,
    VN_UNLOCK_SKILL_CODE_HELP = 7,
    VN_UNLOCK_SKILL_CODE_PROF_FIRST = 8,  // 8..17
};
constexpr uint32_t VN_MSG_SKILL_UNLOCKED = 0x100000c1;  // {u32 skill}
constexpr uint32_t VN_UNLOCK_SKILL_SERVICE = 0x10000000;
int32_t VnUnlockSkillProc(const FrameMsgHdr& hdr, void* data, void* out);

// Item unlock page (service 15).
enum : uint32_t {
    VN_UNLOCK_ITEM_CODE_SUMMARY = 0,
    VN_UNLOCK_ITEM_CODE_UNLOCK = 1,
    VN_UNLOCK_ITEM_CODE_EXIT = 2,
    VN_UNLOCK_ITEM_CODE_BOX = 3,
    VN_UNLOCK_ITEM_CODE_DETAIL = 4,
    VN_UNLOCK_ITEM_CODE_LIST = 5,
    VN_UNLOCK_ITEM_CODE_BALANCE = 6,
    VN_UNLOCK_ITEM_CODE_COST = 7,
    VN_UNLOCK_ITEM_CODE_HELP = 8,
    VN_UNLOCK_ITEM_CODE_TYPE_FIRST = 9,  // 9..20
};
constexpr uint32_t VN_UNLOCK_ITEM_SERVICE = 0x0F000000;
constexpr uint32_t VN_ITEM_TYPE_COMPONENT = 8;
int32_t VnUnlockItemProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnUnlockItemGetList(FrameId page);

// The skill list of the trainer and skill unlock pages: skill names in a
// selectable list. 84 empties it; 85 {skill, marks} adds one; 86 (skill)
// removes one; 88 (out {skill, marks}) the selection, {0, 0} for none;
// 89 (skill; out u32) whether it is listed; 94 (coded text) the title.
// It notifies 9 when the selection changes.
enum : uint32_t {
    VN_SKILLS_MSG_CLEAR = 84,
    VN_SKILLS_MSG_ADD = 85,
    VN_SKILLS_MSG_REMOVE = 86,
    VN_SKILLS_MSG_GET_SELECTION = 88,
    VN_SKILLS_MSG_HOLDS = 89,
    VN_SKILLS_MSG_TITLE = 94,
    VN_SKILLS_NOTIFY_SELECTION = 9,
    VN_SKILLS_CODE_TITLE = 0,
    VN_SKILLS_CODE_LIST = 1,
};
int32_t VnSkillListProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnSkillListGetList(FrameId skills);

// Success sounds.
constexpr uint32_t VN_SOUND_BUY = 144759;
constexpr uint32_t VN_SOUND_SELL = 144761;
constexpr uint32_t VN_SOUND_CUSTOMIZE = 144762;
constexpr uint32_t VN_SOUND_DONE = 144760;
