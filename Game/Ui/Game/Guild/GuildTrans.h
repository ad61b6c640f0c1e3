// The guild transaction manager: every request of the guild windows that
// changes guild state is numbered, sent through the guild client and kept
// until the guild client reports its result (GUILD_MSG_REQUEST_FAILED,
// {transaction, code}, 0 for success); the player then reads the outcome as
// a chat line (success) or a message box (failure) chosen by the
// transaction's type and code. One manager lives with the guild window.
// Game thread only.
#pragma once

#include <cstdint>

enum : uint32_t {
    GUILD_TRANSACTION_NONE = 0,
    GUILD_TRANSACTION_PROMOTE = 1,         // member key name
    GUILD_TRANSACTION_MAKE_LEADER = 2,     // member key name
    GUILD_TRANSACTION_DISBAND = 3,         // no operand: the leader leaves
    GUILD_TRANSACTION_ACCEPT_ALLIANCE = 4, // invitation slot
    GUILD_TRANSACTION_ACCEPT_MEMBER = 5,   // invitation slot
    GUILD_TRANSACTION_INVITE_ALLIANCE = 6, // guild name
    GUILD_TRANSACTION_DECLINE_ALLIANCE = 7,  // invitation slot (alliance or guest)
    GUILD_TRANSACTION_DECLINE_MEMBER = 8,  // invitation slot
    GUILD_TRANSACTION_INVITE_GUEST = 9,    // character name
    GUILD_TRANSACTION_INVITE_MEMBER = 10,  // character name
    GUILD_TRANSACTION_REMOVE_GUEST = 11,   // member key name
    GUILD_TRANSACTION_REMOVE_ALLIANCE = 12,  // guild id
    GUILD_TRANSACTION_REMOVE_MEMBER = 13,  // member key name
    GUILD_TRANSACTION_LEAVE_ALLIANCE = 14, // no operand
    GUILD_TRANSACTION_LEAVE = 15,          // no operand
    GUILD_TRANSACTION_DEMOTE = 16,         // member key name
    GUILD_TRANSACTION_CANCEL_ALLIANCE = 17,  // guild name
    GUILD_TRANSACTION_CANCEL_MEMBER = 18,  // character name
    GUILD_TRANSACTIONS = 19,
};

// A pending transaction's name is cut to this many characters.
constexpr unsigned GUILD_TRANSACTION_NAME_CHARS = 31;

// The failure shown when the guild client neither sent a request nor
// answered it (nothing would ever end the transaction).
constexpr uint32_t GUILD_RESULT_NOT_SENT = 20;

// Texts of the outcome: the type's name and success text, the failure text
// of a code (the row's, 71292 for 11, else 617 {10: type name, 8: name,
// 1: code}).
uint32_t GuildTransactionTypeText(uint32_t type);
uint32_t GuildTransactionSuccessText(uint32_t type);
// 0 when the row lists no text for the code.
uint32_t GuildTransactionFailureText(uint32_t type, uint32_t code);

// The manager's lifetime (the guild window's); a second one while one
// exists is a programming error. Destroying it drops pending transactions
// without telling anybody.
void GuildTransactionMgrCreate();
void GuildTransactionMgrDestroy();
bool GuildTransactionMgrExists();

// Begins a transaction of a type whose operand is a text, or that has none
// (types 3, 14, 15: operand null); name (may be null) is only a parameter of
// the result texts. Returns the transaction id, or 0 when it already ended
// before the call returned (refused by the guild client, or not sent).
uint32_t GuildTransactionBegin(uint32_t type, const char16_t* operand, const char16_t* name);
// Begins a transaction of a type whose operand is a value: an invitation
// slot (4, 5, 7, 8) or a guild id (12).
uint32_t GuildTransactionBeginValue(uint32_t type, uint32_t operand, const char16_t* name);
// The guild client's result; an id that is not pending is ignored.
void GuildTransactionOnResult(uint32_t transaction, uint32_t code);
// Whether a transaction is pending (the pages keep their buttons disabled
// while theirs is).
bool GuildTransactionIsPending(uint32_t transaction);
uint32_t GuildTransactionPendingCount();
