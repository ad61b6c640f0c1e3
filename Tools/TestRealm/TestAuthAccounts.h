// The test realm's accounts, shared by its web portal and its authentication
// server. They come from a small text file that holds password digests
// only, never a password:
//
//   # comment
//   account <login name> <40 hex digits: the password digest> <game alias>
//     (several lines with one login name are one portal account with several
//     game accounts: the portal lists every alias and the player picks one)
//   character <game alias> <character name, to the end of the line>
//   platform <game alias> <platform account id> <SHA-1 of the platform ticket, 40 hex digits>
//     (alias "-": a platform identity with no game account; its login is
//     answered "no game account" (11), and a creation "a display name is
//     needed" (3061), which the realm cannot take)
//   mail <game alias> <e-mail status: 0 to 3; 2 rejected and 3 returned ask the player to check it>
//   territory <game alias> <the account's territory, 0 to 6; 2 when there is no line>
//   refuse <game alias> <email|resend> <error code>: the server refuses that
//                       request of the account with the code
//   rights <game alias> <rights mask A, hex> <rights mask B, hex>
//   feature <game alias> <feature id 1 to 65535> <count 0 to 65535>
//   type <game alias> <account type>
//   promotion <game alias> <the store's promotion bits, hex>
//   currency <game alias> <the store's currency for the account, 0 to 3>
//
// Territories 0 to 4 form one group whose accounts may switch between its
// districts and the international ones; an account of territory 5 or 6
// keeps to its own.
//
// The portal checks a password against the digest and hands out one-time
// game tokens; the authentication server takes each token once.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct TestRealmAccount {
    std::u16string login;
    uint8_t digest[20] = {};
    std::u16string alias;
    uint8_t userId[16] = {};       // the portal's id of the account
    uint8_t accountGuid[16] = {};  // the game account's id
    std::vector<std::u16string> characters;
    std::string platformId;         // the store platform's account id linked to it
    uint8_t ticketDigest[20] = {};  // SHA-1 of the ticket the platform logs in with
    uint32_t mailStatus = 1;        // what the login reports of the account's e-mail address
    uint32_t territory = 2;         // what the login reports as the account's territory
    uint32_t emailError = 0;        // the answer to an e-mail address change, 0: accepted
    uint32_t resendError = 0;       // the answer to a resent validation e-mail
    uint64_t rightsA = 0x0000000100000002ull;  // the login's two rights masks
    uint64_t rightsB = 0x4;
    uint32_t accountType = 3;
    uint32_t promotionBits = 0x55;  // the answer to the store's promotion request
    int32_t currency = -1;          // the store's currency; -1: by the territory
    std::vector<std::pair<uint16_t, uint16_t>> features;  // {id, count} the login reports
};

// The error a change of e-mail address gets when another account already
// logs in with that address.
constexpr uint32_t TEST_REALM_ERROR_ADDRESS_TAKEN = 11;

class TestRealmAccounts {
public:
    // False with a log line naming the line that is wrong.
    bool Load(const std::string& path);
    bool LoadText(const std::string& text);

    // Null when there is no such login or the password does not match.
    const TestRealmAccount* CheckPassword(const char16_t login[], const char16_t password[]);
    // The account linked to the platform id, when the ticket is its ticket.
    const TestRealmAccount* CheckPlatform(const std::string& platformId, const std::string& ticket);
    // The platform account id of an identity without a game account whose
    // ticket this is; empty when there is none.
    std::string FindPlatformIdentity(const std::string& ticket);
    const TestRealmAccount* FindByUserId(const uint8_t userId[16]);
    // The game aliases behind the account's portal login, in file order.
    std::vector<std::u16string> Aliases(const TestRealmAccount* account);
    // The game account with the alias behind the account's portal login.
    const TestRealmAccount* FindAlias(const TestRealmAccount* account, const std::u16string& alias);
    // A new one-time token for the account.
    void IssueToken(const TestRealmAccount* account, uint8_t token[16]);
    // The account of a token that was issued for that user id and not yet
    // taken; the token is spent either way.
    const TestRealmAccount* TakeToken(const uint8_t userId[16], const uint8_t token[16]);

    // The account's characters as they are now (deletes and renames made).
    std::vector<std::u16string> Characters(const TestRealmAccount* account);
    // A delete or rename the server accepted; it lasts while the realm runs.
    // Names are found in any letter case. False when the account holds no
    // such character, or another character already bears the new name.
    bool DeleteCharacter(const TestRealmAccount* account, const char16_t name[]);
    bool RenameCharacter(const TestRealmAccount* account, const char16_t oldName[], const char16_t newName[]);

    // The licence version the account accepted while the realm runs; -1
    // while it accepted none here (the server's default then applies).
    int32_t AcceptedEula(const TestRealmAccount* account);
    void AcceptEula(const TestRealmAccount* account, uint8_t version);

    // A change of the account's e-mail address (its login name): the new
    // name and the password digest that goes with it replace the old ones
    // while the realm runs. Returns the error the server answers: the
    // account's refusal, TEST_REALM_ERROR_ADDRESS_TAKEN, or 0 when done.
    uint32_t ChangeEmail(const TestRealmAccount* account, const char16_t address[], const uint8_t digest[20]);
    uint32_t ResendError(const TestRealmAccount* account);

    size_t Count() const { return m_accounts.size(); }

private:
    struct Token {
        uint8_t token[16];
        size_t account;
    };
    std::mutex m_mutex;
    std::vector<TestRealmAccount> m_accounts;
    std::vector<Token> m_tokens;
    std::vector<int32_t> m_eula;  // by account index
    std::vector<std::pair<std::string, std::array<uint8_t, 20>>> m_identities;  // {platform id, ticket digest}
};

// The accounts-file line for a login and password (tools and tests).
std::string TestRealmAccountLine(const char16_t login[], const char16_t password[], const char alias[]);
// The accounts-file line that links a platform account id and its ticket
// (the lowercase hexadecimal text the client sends) to a game alias.
std::string TestRealmPlatformLine(const char alias[], const char platformId[], const char ticket[]);
void TestRealmTicketDigest(const std::string& ticket, uint8_t digest[20]);
