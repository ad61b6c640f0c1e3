// The service window: when the player talks to a character that offers
// services (buying, selling, customizing, choosing the account's name, ...),
// the server offers them one at a time, and the window shows one tab page
// per offer in the order of arrival. This unit holds the service numbers,
// the record a page is created from (VendorService), the table that picks
// each service's page and tab text, the refusal texts, the window's
// procedure (Vendor), the rules every page shares for its replies, and the
// game view's half: turning a relayed offer into the record and opening or
// reusing the window for it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CHAR_TRANSACTION_ACCOUNT_NAME = 0,
    CHAR_TRANSACTION_BUY = 1,
    CHAR_TRANSACTION_COLLECT = 2,
    CHAR_TRANSACTION_CRAFT = 3,
    CHAR_TRANSACTION_CUSTOMIZE = 4,
    CHAR_TRANSACTION_GUILD_ADD_SERVICE = 5,
    CHAR_TRANSACTION_GUILD_ADJUST_FACTION = 6,
    CHAR_TRANSACTION_NONE = 7,  // no page: never offered
    CHAR_TRANSACTION_GUILD_REGISTER = 8,
    CHAR_TRANSACTION_GUILD_TABARD = 9,
    CHAR_TRANSACTION_LEARN_SKILL = 10,
    CHAR_TRANSACTION_SELL = 11,
    CHAR_TRANSACTION_TRADE_BUY = 12,
    CHAR_TRANSACTION_TRADE_SELL = 13,
    CHAR_TRANSACTION_UNLOCK_HERO = 14,
    CHAR_TRANSACTION_UNLOCK_ITEM = 15,
    CHAR_TRANSACTION_UNLOCK_SKILL = 16,
    CHAR_TRANSACTIONS = 17,
};

// The replies of the character client, {service, reason} and {service}.
enum : uint32_t {
    UI_MSG_VENDOR_SERVICE = 0x100000b3,
    UI_MSG_TRANSACTION_FAILED = 0x100000b4,
    UI_MSG_TRANSACTION_DONE = 0x100000b9,
};

// An offer as the pages read it. It lives only while it is delivered: a
// page copies what it keeps while it is created.
struct VendorService {
    uint32_t service;
    uint32_t agent;  // the offering character
    uint32_t value;  // the customize price; 0 for most services
    uint32_t first;  // 1 on the first offer of a conversation
    // Buy offers: the price factor and the offered items; collectors and
    // crafters: the rewards and the craftable items.
    float priceFactor;
    uint32_t count;
    const uint32_t* items;
    // Collectors: what the collector says (a coded text, may be null) and
    // the item standing for the wanted trophy (0: none).
    const char16_t* words = nullptr;
    uint32_t trophy = 0;
    // Traders: which goods they deal in and how many of an item one trade
    // moves.
    uint32_t traderKind = 0;
    uint32_t tradeUnit = 1;
    // Trainers: the offered skills as {skill, flag} pairs (count of them).
    const uint32_t* skillPairs = nullptr;
    // Guild services: the offered and the owned services' masks; the
    // faction page's faction.
    uint32_t offeredMask = 0, ownedMask = 0;
    uint32_t faction = 0;
};
// The trader's broadcasts: its list {service, count, ids, prices} and a
// quote {item, price}.
enum : uint32_t {
    UI_MSG_TRADER_LIST = 0x100000b7,
    UI_MSG_TRADER_QUOTE = 0x100000bb,
};

struct VendorTabDesc {
    FrameProc proc;  // null: no page (service 7)
    uint32_t tabText;
};
// The row of a service number; false (no row) for 7 and 17 and above.
bool VendorServiceIsValid(uint32_t service);
const VendorTabDesc& VendorGetTab(uint32_t service);
// Puts a page procedure on a service's row (the pages of other units, and
// tests); returns the previous one.
FrameProc VendorSetPageProc(uint32_t service, FrameProc proc);
// The text id of a refusal's message box.
uint32_t VnTransactErrorText(uint32_t service, uint32_t reason);

// The offer of a relayed dialogue broadcast (the relay row gives the
// payload's shape). False, with one log line, for a record that is no
// service this window has a page for, or whose row does not carry the
// service's data.
bool VendorServiceFromDialogue(uint32_t relayRow, const void* payload, VendorService* service);

// The window procedure (registry rows "Vendor" and "NPCInteract"). Message
// 84 with a VendorService adds its page.
int32_t VendorProc(const FrameMsgHdr& hdr, void* data, void* out);
constexpr uint32_t VENDOR_CODE_PAGES = 0;
constexpr uint32_t VENDOR_MSG_SERVICE = 84;
// The window's pages so far (also the next page code); the tab control.
uint32_t VendorGetPageCount(FrameId window);

// The game view's half: opens or reuses the window for an offer and adds
// its page. Returns the window, 0 when the offer was dropped.
FrameId VendorOpenService(FrameId view, const VendorService& service);

// Registers the window on the registry rows and the view's offer handler.
void VendorInstall();

// What every page does with the replies to its requests. A page with a
// request out (waiting) handles only replies for its own service: a refusal
// replaces its message box (child boxCode) with the refusal's text; a
// completion plays its sound (0: none). Returns 1 for a refusal handled,
// 2 for a completion handled, 0 when the reply was not the page's.
struct VnPageReplyRule {
    uint32_t service;
    uint32_t boxCode;
    uint32_t doneSound;
};
uint32_t VnPageOnReply(FrameId page, uint32_t msgId, const void* data, const VnPageReplyRule& rule, bool* waiting);
// Subscribes a page to the two replies.
void VnPageSubscribeReplies(FrameId page);
// Closes the whole window from a page.
void VnPageClose(FrameId page);

// The page of a service whose page is not built yet: its help text and a
// close button.
int32_t VnStandInPageProc(const FrameMsgHdr& hdr, void* data, void* out);
