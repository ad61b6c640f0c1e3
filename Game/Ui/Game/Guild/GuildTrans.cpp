// The guild transaction manager (see GuildTrans.h).
#include "Game/Ui/Game/Guild/GuildTrans.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Follows guild requests from their start to their result and shows that result as a chat line or
// a message box. The two begin functions check the type, add a pending entry with a fresh id, hand
// the request to the guild client and let Finish settle one that never went out.
// GuildTransactionOnResult takes the entry out again and finds its texts in kRows by type. A
// manager must exist before a transaction begins, while results, queries and destruction do
// nothing harmful without one.
constexpr uint32_t kTextCode11 = 71292;
// Doubles as a marker: ShowResult compares with it to learn that no specific text was found, and
// then fills in the details itself.
constexpr uint32_t kTextUnlisted = 617;
constexpr uint32_t kSoundJoined = 134892;
constexpr uint32_t kInviteKindAlliance = 0, kInviteKindGuest = 1, kInviteKindMember = 2;

struct Failure {
    uint32_t code, text;
};

struct Row {
    uint32_t typeText;
    uint32_t successText;
    std::vector<Failure> failures;
    uint32_t otherText;  // every unlisted code (0: the fallbacks)
};

// Shared by two rows of kRows. It must stay above that table, which copies it during static
// initialisation in the order of definition.
const std::vector<Failure> kInviteFailures = {{12, 629}, {14, 625}, {15, 626}, {16, 628}, {18, 627},
                                              {21, 630}, {23, 631}, {25, 632}, {26, 633}};

// Indexed by type; row 0 stands for TRANSACTION_NONE.
const Row kRows[GUILD_TRANSACTIONS] = {
    {0, 0, {}, 0},
    {595, 1836, {{25, 619}, {26, 620}, {29, 621}}, 0},
    {596, 1837, {{25, 622}, {26, 623}}, 0},
    {605, 27934, {{10, 1852}, {19, 643}}, 641},
    {593, 1846, {{3, 34372}, {17, 642}}, 0},
    {592, 1845, {{17, 1835}}, 0},
    {599, 27935, {{3, 1842}, {4, 32230}, {5, 1843}, {6, 32926}, {7, 28236}, {13, 28234}, {15, 28235},
                  {22, 31698}, {23, 28237}, {25, 632}}, 0},
    {594, 27932, {{3, 34372}, {17, 642}}, 0},
    {607, 27933, {{17, 1835}}, 0},
    {598, 1840, kInviteFailures, 0},
    {600, 1841, kInviteFailures, 0},
    {602, 1847, {{19, 643}, {25, 634}, {26, 635}}, 0},
    {603, 1848, {{13, 28239}, {25, 28238}}, 0},
    {604, 1849, {{19, 643}, {25, 634}, {26, 635}}, 0},
    {610, 27936, {{20, 28240}}, 0},
    {624, 27937, {{19, 643}, {20, 28241}}, 0},
    {606, 1851, {{25, 637}, {26, 638}, {29, 639}}, 0},
    {27532, 27938, {{17, 1838}, {25, 1839}}, 0},
    {27533, 27939, {{17, 27928}, {25, 27929}}, 0},
};

// The name is a copy, so the caller's buffer may be gone by the time the result arrives.
struct Pending {
    uint32_t type;
    uint32_t id;
    std::u16string name;
};

struct Manager {
    // Ids start at 1 because 0 means no transaction, both in GuildTransactionIsPending and in what
    // the begin functions return.
    uint32_t nextId = 1;
    std::vector<Pending> pending;
};

std::unique_ptr<Manager> s_transactionMgr;

// Guards each index into kRows, so both the none value and the count itself are refused.
bool ValidType(uint32_t type) {
    return type > GUILD_TRANSACTION_NONE && type < GUILD_TRANSACTIONS;
}

// Divides the types between the two begin functions: those listed here carry a number, the others
// go through the text version. A new type counts as text until it is listed.
bool TakesText(uint32_t type) {
    switch (type) {
        case GUILD_TRANSACTION_ACCEPT_ALLIANCE:
        case GUILD_TRANSACTION_ACCEPT_MEMBER:
        case GUILD_TRANSACTION_DECLINE_ALLIANCE:
        case GUILD_TRANSACTION_DECLINE_MEMBER:
        case GUILD_TRANSACTION_REMOVE_ALLIANCE: return false;
        default: return true;
    }
}

uint32_t Add(uint32_t type, const char16_t* name) {
    ASSERTMSG(ValidType(type), "type > TRANSACTION_NONE && type < TRANSACTIONS");
    ASSERTMSG(s_transactionMgr, "s_transactionMgr");
    Manager& m = *s_transactionMgr;
    Pending p{type, m.nextId++, {}};
    // The search stops after GUILD_TRANSACTION_NAME_CHARS characters, so a name with no terminator
    // in that range is cut there. A null name stays empty, which ShowResult treats as unnamed.
    if (name)
        p.name.assign(name, std::find(name, name + GUILD_TRANSACTION_NAME_CHARS, u'\0'));
    m.pending.push_back(std::move(p));
    return m.pending.back().id;
}

// The request has been handed to the guild client: the id if the
// transaction is still pending. A request the guild client neither sent nor
// answered ends here with the failure of GUILD_RESULT_NOT_SENT, so that no
// page waits for a result that never comes.
uint32_t Finish(uint32_t id, bool sent) {
    // The client may have answered inside the request call; the result has then been shown already
    // and the entry is gone.
    if (!GuildTransactionIsPending(id))
        return 0;
    if (sent)
        return id;
    LogWrite(LOG_DEBUG, "Guild window: transaction %u was neither sent nor answered", id);
    GuildTransactionOnResult(id, GUILD_RESULT_NOT_SENT);
    return 0;
}

// Works on the copy that GuildTransactionOnResult took out, so it does not depend on the pending
// list while the world's calls run.
void ShowResult(const Pending& p, uint32_t code) {
    const GuildWorld& world = GuildWorldGet();
    const bool named = !p.name.empty();
    if (code == 0) {
        const uint32_t text = GuildTransactionSuccessText(p.type);
        world.showChat(named ? TextEncode(text, {TextParam::Str(TEXT_PARAM_LITERAL1, p.name.c_str())})
                             : TextEncodeId(text));
        if (p.type == GUILD_TRANSACTION_ACCEPT_MEMBER)
            world.playSound(kSoundJoined);
        return;
    }
    const uint32_t text = GuildTransactionFailureText(p.type, code);
    // This text needs the transaction type's own text, the name and the raw code, unlike the
    // others, which take the name at most.
    if (text == kTextUnlisted) {
        world.showMessageBox(
            TextEncode(kTextUnlisted, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(GuildTransactionTypeText(p.type))),
                                       TextParam::Str(TEXT_PARAM_LITERAL1 + 1, p.name.c_str()),
                                       TextParam::Num(TEXT_PARAM_NUM1, code)}));
        return;
    }
    world.showMessageBox(named ? TextEncode(text, {TextParam::Str(TEXT_PARAM_LITERAL1, p.name.c_str())})
                               : TextEncodeId(text));
}

}  // namespace

uint32_t GuildTransactionTypeText(uint32_t type) {
    return ValidType(type) ? kRows[type].typeText : 0;
}

uint32_t GuildTransactionSuccessText(uint32_t type) {
    return ValidType(type) ? kRows[type].successText : 0;
}

// Looks in the row's list first, then at its otherText, then at the fallbacks. In row 3, code 10
// gives 1852 and code 11 gives 641, as otherText wins over the special case; in row 1, code 11
// gives 71292 and code 12 gives 617.
uint32_t GuildTransactionFailureText(uint32_t type, uint32_t code) {
    if (!ValidType(type))
        return 0;
    const Row& row = kRows[type];
    for (const Failure& f : row.failures)
        if (f.code == code)
            return f.text;
    if (row.otherText)
        return row.otherText;
    return code == 11 ? kTextCode11 : kTextUnlisted;
}

void GuildTransactionMgrCreate() {
    ASSERTMSG(!s_transactionMgr, "!s_transactionMgr");
    s_transactionMgr = std::make_unique<Manager>();
}

// Drops what is still pending without showing anything; a result that comes later finds no manager
// and is ignored.
void GuildTransactionMgrDestroy() {
    s_transactionMgr.reset();
}

bool GuildTransactionMgrExists() {
    return s_transactionMgr != nullptr;
}

uint32_t GuildTransactionBegin(uint32_t type, const char16_t* operand, const char16_t* name) {
    ASSERTMSG(ValidType(type) && TakesText(type), "type > TRANSACTION_NONE && type < TRANSACTIONS");
    // These three requests carry no operand, as their calls below pass just the id, so a given
    // operand counts as a caller's mistake.
    const bool noOperand = type == GUILD_TRANSACTION_DISBAND || type == GUILD_TRANSACTION_LEAVE_ALLIANCE ||
                           type == GUILD_TRANSACTION_LEAVE;
    if (noOperand)
        ASSERTMSG(!operand, "!operand");
    else
        ASSERTMSG(operand, "operand");
    // Added before the request goes out, so that an answer given inside the call finds its entry.
    const uint32_t id = Add(type, name);
    bool sent = false;
    switch (type) {
        case GUILD_TRANSACTION_PROMOTE: sent = GuildCliRequestB3(operand, id); break;
        case GUILD_TRANSACTION_MAKE_LEADER: sent = GuildCliRequestB4(operand, id); break;
        // Both types send the same request and differ only in the texts their rows supply.
        case GUILD_TRANSACTION_DISBAND:
        case GUILD_TRANSACTION_LEAVE: sent = GuildCliRequestBB(id); break;
        case GUILD_TRANSACTION_INVITE_ALLIANCE: sent = GuildCliRequestB5(operand, kInviteKindAlliance, id); break;
        case GUILD_TRANSACTION_INVITE_GUEST: sent = GuildCliRequestB5(operand, kInviteKindGuest, id); break;
        case GUILD_TRANSACTION_INVITE_MEMBER: sent = GuildCliRequestB5(operand, kInviteKindMember, id); break;
        case GUILD_TRANSACTION_REMOVE_GUEST: sent = GuildCliRequestB8(operand, id); break;
        case GUILD_TRANSACTION_REMOVE_MEMBER: sent = GuildCliRequestBA(operand, id); break;
        case GUILD_TRANSACTION_LEAVE_ALLIANCE: sent = GuildCliRequestBC(id); break;
        case GUILD_TRANSACTION_DEMOTE: sent = GuildCliRequestBD(operand, id); break;
        case GUILD_TRANSACTION_CANCEL_ALLIANCE: sent = GuildCliRequestBF(kInviteKindAlliance, operand, id); break;
        case GUILD_TRANSACTION_CANCEL_MEMBER: sent = GuildCliRequestBF(kInviteKindMember, operand, id); break;
        // A type without a case leaves sent false, so Finish ends it as not sent instead of
        // leaving it pending.
        default: break;
    }
    return Finish(id, sent);
}

// The counterpart for types whose operand is a number. Alliance and member types share a call for
// accepting and another for declining, so there the type decides only which texts and sound
// follow.
uint32_t GuildTransactionBeginValue(uint32_t type, uint32_t operand, const char16_t* name) {
    ASSERTMSG(ValidType(type) && !TakesText(type), "type > TRANSACTION_NONE && type < TRANSACTIONS");
    const uint32_t id = Add(type, name);
    bool sent = false;
    switch (type) {
        case GUILD_TRANSACTION_ACCEPT_ALLIANCE:
        case GUILD_TRANSACTION_ACCEPT_MEMBER: sent = GuildCliAcceptInvitation(operand, id); break;
        case GUILD_TRANSACTION_DECLINE_ALLIANCE:
        case GUILD_TRANSACTION_DECLINE_MEMBER: sent = GuildCliDeclineInvitation(operand, id); break;
        case GUILD_TRANSACTION_REMOVE_ALLIANCE: sent = GuildCliRequestB9(operand, id); break;
        default: break;
    }
    return Finish(id, sent);
}

void GuildTransactionOnResult(uint32_t transaction, uint32_t code) {
    if (!s_transactionMgr)
        return;
    std::vector<Pending>& pending = s_transactionMgr->pending;
    const auto it =
        std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.id == transaction; });
    // An unknown id is ignored, which covers 0 and a second result for a transaction that has
    // already ended.
    if (it == pending.end())
        return;
    // Taken out before it is shown: a box or chat line may reach code that
    // begins another transaction.
    const Pending p = std::move(*it);
    // Fills the hole with the last entry instead of shifting the rest, so the list keeps no order:
    // removing 1 from 1, 2, 3 leaves 3, 2. The test avoids moving the last entry onto itself.
    if (it != pending.end() - 1)
        *it = std::move(pending.back());
    pending.pop_back();
    ShowResult(p, code);
}

bool GuildTransactionIsPending(uint32_t transaction) {
    if (!s_transactionMgr || transaction == 0)
        return false;
    const std::vector<Pending>& pending = s_transactionMgr->pending;
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& p) { return p.id == transaction; });
}

uint32_t GuildTransactionPendingCount() {
    return s_transactionMgr ? uint32_t(s_transactionMgr->pending.size()) : 0;
}
