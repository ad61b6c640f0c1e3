// The realm's accounts file, password check and one-time tokens.
#include "Tools/TestRealm/TestAuthAccounts.h"

#include <array>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Base/Crypt/Crypt.h"
#include "Base/Crypt/CryptSha.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Net/Msg/MsgEntropy.h"
#include "Net/Msg/Password.h"

namespace {

std::u16string Widen(const std::string& text) {
    std::u16string out(text.size() + 1, u'\0');
    unsigned chars = StrFromUtf8(out.data(), text.c_str(), unsigned(out.size()));
    out.resize(chars);
    return out;
}

// A whole word of hexadecimal digits (an optional "0x" first) that fits 64
// bits.
bool ParseHex64(const std::string& word, uint64_t* value) {
    const size_t start = word.rfind("0x", 0) == 0 || word.rfind("0X", 0) == 0 ? 2 : 0;
    if (word.size() <= start || word.size() - start > 16)
        return false;
    uint64_t v = 0;
    for (size_t i = start; i < word.size(); ++i) {
        const char c = word[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        v = v << 4 | uint64_t(digit);
    }
    *value = v;
    return true;
}

// The account lines of rights, features, type and promotion bits.
bool ParseAccountValue(const std::string& kind, std::istringstream& words, std::vector<TestRealmAccount>& accounts) {
    std::string alias, first, second, rest;
    if (!(words >> alias >> first))
        return false;
    TestRealmAccount* owner = nullptr;
    for (TestRealmAccount& account : accounts)
        if (account.alias == Widen(alias))
            owner = &account;
    if (!owner)
        return false;
    const bool two = kind == "rights" || kind == "feature";
    if (two && !(words >> second))
        return false;
    if (words >> rest)
        return false;
    if (kind == "rights")
        return ParseHex64(first, &owner->rightsA) && ParseHex64(second, &owner->rightsB);
    if (kind == "promotion") {
        uint64_t bits = 0;
        if (!ParseHex64(first, &bits) || bits > 0xFFFFFFFFu)
            return false;
        owner->promotionBits = uint32_t(bits);
        return true;
    }
    char* end = nullptr;
    const unsigned long a = strtoul(first.c_str(), &end, 10);
    if (*end || first[0] == '-')
        return false;
    if (kind == "currency") {
        if (a > 3)
            return false;
        owner->currency = int32_t(a);
        return true;
    }
    if (kind == "type") {
        if (a > 0xFFFFFFFFul)
            return false;
        owner->accountType = uint32_t(a);
        return true;
    }
    const unsigned long b = strtoul(second.c_str(), &end, 10);
    if (*end || second[0] == '-' || a < 1 || a > 0xFFFF || b > 0xFFFF)
        return false;
    owner->features.emplace_back(uint16_t(a), uint16_t(b));
    return true;
}

bool ParseDigest(const std::string& hex, uint8_t out[20]) {
    const char* cursor = hex.c_str();
    return hex.size() == 40 && StrParseHex(&cursor, 20, out, nullptr) && !*cursor;
}

// Stable ids from the alias, so a realm restarted on the same file gives the
// same accounts the same ids.
void IdFromText(const std::u16string& text, uint8_t salt, uint8_t out[16]) {
    CryptSha1Digest digest;
    std::vector<uint8_t> bytes(1, salt);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    CryptHashBytes(0, &digest, uint32_t(bytes.size()), bytes.data());
    memcpy(out, &digest, 16);
}

}  // namespace

bool TestRealmAccounts::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        LogWrite(LOG_ERROR, "TestRealm: cannot read accounts file %s", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str());
}

bool TestRealmAccounts::LoadText(const std::string& text) {
    std::vector<TestRealmAccount> accounts;
    std::vector<std::pair<std::string, std::array<uint8_t, 20>>> identities;
    std::istringstream lines(text);
    std::string line;
    unsigned number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        if (kind == "account") {
            std::string login, digest, alias;
            TestRealmAccount account;
            if (!(words >> login >> digest >> alias) || !ParseDigest(digest, account.digest) || alias.size() > 63 ||
                login.size() > 63) {
                LogWrite(LOG_ERROR, "TestRealm: accounts file line %u: expected 'account <login> <digest> <alias>'",
                         number);
                return false;
            }
            account.login = Widen(login);
            account.alias = Widen(alias);
            IdFromText(account.alias, 1, account.userId);
            IdFromText(account.alias, 2, account.accountGuid);
            accounts.push_back(std::move(account));
        } else if (kind == "character") {
            std::string alias, name;
            words >> alias;
            std::getline(words >> std::ws, name);
            const std::u16string wide = Widen(name);
            TestRealmAccount* owner = nullptr;
            for (TestRealmAccount& account : accounts)
                if (account.alias == Widen(alias))
                    owner = &account;
            if (!owner || wide.empty() || wide.size() > 19) {
                LogWrite(LOG_ERROR, "TestRealm: accounts file line %u: expected 'character <alias> <name>'", number);
                return false;
            }
            owner->characters.push_back(wide);
        } else if (kind == "platform") {
            std::string alias, platformId, digest;
            uint8_t ticketDigest[20];
            TestRealmAccount* owner = nullptr;
            const bool parsed = words >> alias >> platformId >> digest && ParseDigest(digest, ticketDigest) &&
                                platformId.size() <= 63;
            if (parsed && alias == "-") {
                // A platform identity with no game account.
                std::array<uint8_t, 20> kept;
                memcpy(kept.data(), ticketDigest, 20);
                identities.emplace_back(platformId, kept);
                continue;
            }
            if (parsed) {
                for (TestRealmAccount& account : accounts)
                    if (account.alias == Widen(alias))
                        owner = &account;
            }
            if (!owner) {
                LogWrite(LOG_ERROR,
                         "TestRealm: accounts file line %u: expected 'platform <alias> <platform id> <ticket digest>'",
                         number);
                return false;
            }
            owner->platformId = platformId;
            memcpy(owner->ticketDigest, ticketDigest, 20);
        } else if (kind == "mail") {
            std::string alias, rest;
            unsigned status = 0;
            TestRealmAccount* owner = nullptr;
            if (words >> alias >> status && status <= 3 && !(words >> rest))
                for (TestRealmAccount& account : accounts)
                    if (account.alias == Widen(alias))
                        owner = &account;
            if (!owner) {
                LogWrite(LOG_ERROR, "TestRealm: accounts file line %u: expected 'mail <alias> <status 0 to 3>'", number);
                return false;
            }
            owner->mailStatus = status;
        } else if (kind == "territory") {
            std::string alias, rest;
            unsigned territory = 0;
            TestRealmAccount* owner = nullptr;
            if (words >> alias >> territory && territory <= 6 && !(words >> rest))
                for (TestRealmAccount& account : accounts)
                    if (account.alias == Widen(alias))
                        owner = &account;
            if (!owner) {
                LogWrite(LOG_ERROR, "TestRealm: accounts file line %u: expected 'territory <alias> <territory 0 to 6>'",
                         number);
                return false;
            }
            owner->territory = territory;
        } else if (kind == "rights" || kind == "feature" || kind == "type" || kind == "promotion" ||
                   kind == "currency") {
            if (!ParseAccountValue(kind, words, accounts)) {
                LogWrite(LOG_ERROR,
                         "TestRealm: accounts file line %u: expected 'rights <alias> <hex> <hex>', 'feature <alias> "
                         "<id 1 to 65535> <count 0 to 65535>', 'type <alias> <type>', 'promotion <alias> <hex>' or 'currency <alias> <0 to 3>'",
                         number);
                return false;
            }
        } else if (kind == "refuse") {
            std::string alias, what, rest;
            unsigned error = 0;
            TestRealmAccount* owner = nullptr;
            if (words >> alias >> what >> error && error && (what == "email" || what == "resend") && !(words >> rest))
                for (TestRealmAccount& account : accounts)
                    if (account.alias == Widen(alias))
                        owner = &account;
            if (!owner) {
                LogWrite(LOG_ERROR,
                         "TestRealm: accounts file line %u: expected 'refuse <alias> <email or resend> <error, not 0>'",
                         number);
                return false;
            }
            (what == "email" ? owner->emailError : owner->resendError) = error;
        } else {
            LogWrite(LOG_ERROR, "TestRealm: accounts file line %u: unknown entry", number);
            return false;
        }
    }
    // Game accounts behind one portal login share the portal's user id.
    for (size_t i = 0; i < accounts.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (!StrCmpI(accounts[i].login.c_str(), accounts[j].login.c_str())) {
                memcpy(accounts[i].userId, accounts[j].userId, 16);
                memcpy(accounts[i].digest, accounts[j].digest, 20);
                break;
            }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts = std::move(accounts);
    m_identities = std::move(identities);
    m_tokens.clear();
    m_eula.assign(m_accounts.size(), -1);
    return true;
}

const TestRealmAccount* TestRealmAccounts::CheckPassword(const char16_t login[], const char16_t password[]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const TestRealmAccount& account : m_accounts) {
        if (StrCmpI(account.login.c_str(), login))
            continue;
        CryptSha1Digest digest;
        PasswordDigest(account.login.c_str(), password, &digest);
        const bool match = !memcmp(&digest, account.digest, 20);
        memset(&digest, 0, sizeof(digest));
        return match ? &account : nullptr;
    }
    return nullptr;
}

const TestRealmAccount* TestRealmAccounts::CheckPlatform(const std::string& platformId, const std::string& ticket) {
    uint8_t digest[20];
    TestRealmTicketDigest(ticket, digest);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const TestRealmAccount& account : m_accounts)
        if (!account.platformId.empty() && account.platformId == platformId)
            return memcmp(digest, account.ticketDigest, 20) ? nullptr : &account;
    return nullptr;
}

std::string TestRealmAccounts::FindPlatformIdentity(const std::string& ticket) {
    uint8_t digest[20];
    TestRealmTicketDigest(ticket, digest);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& identity : m_identities)
        if (!memcmp(digest, identity.second.data(), 20))
            return identity.first;
    return {};
}

const TestRealmAccount* TestRealmAccounts::FindByUserId(const uint8_t userId[16]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const TestRealmAccount& account : m_accounts)
        if (!memcmp(account.userId, userId, 16))
            return &account;
    return nullptr;
}

void TestRealmAccounts::IssueToken(const TestRealmAccount* account, uint8_t token[16]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!EntropyOsRandom(token, 16))
        EntropyFill(16, token);
    Token entry{};
    memcpy(entry.token, token, 16);
    entry.account = size_t(account - m_accounts.data());
    m_tokens.push_back(entry);
}

const TestRealmAccount* TestRealmAccounts::TakeToken(const uint8_t userId[16], const uint8_t token[16]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (memcmp(m_tokens[i].token, token, 16))
            continue;
        const TestRealmAccount* account = &m_accounts[m_tokens[i].account];
        m_tokens.erase(m_tokens.begin() + long(i));
        return memcmp(account->userId, userId, 16) ? nullptr : account;
    }
    return nullptr;
}

namespace {

// The account's index, or the account count for a pointer that is not one.
size_t AccountIndex(const std::vector<TestRealmAccount>& accounts, const TestRealmAccount* account) {
    for (size_t i = 0; i < accounts.size(); ++i)
        if (&accounts[i] == account)
            return i;
    return accounts.size();
}

long FindCharacter(const TestRealmAccount& account, const char16_t name[]) {
    for (size_t i = 0; i < account.characters.size(); ++i)
        if (!StrCmpI(account.characters[i].c_str(), name, 20))
            return long(i);
    return -1;
}

}  // namespace

std::vector<std::u16string> TestRealmAccounts::Characters(const TestRealmAccount* account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t i = AccountIndex(m_accounts, account);
    return i < m_accounts.size() ? m_accounts[i].characters : std::vector<std::u16string>{};
}

int32_t TestRealmAccounts::AcceptedEula(const TestRealmAccount* account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t i = AccountIndex(m_accounts, account);
    return i < m_eula.size() ? m_eula[i] : -1;
}

std::vector<std::u16string> TestRealmAccounts::Aliases(const TestRealmAccount* account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::u16string> aliases;
    const size_t i = AccountIndex(m_accounts, account);
    if (i == m_accounts.size())
        return aliases;
    for (const TestRealmAccount& other : m_accounts)
        if (!StrCmpI(other.login.c_str(), m_accounts[i].login.c_str()))
            aliases.push_back(other.alias);
    return aliases;
}

const TestRealmAccount* TestRealmAccounts::FindAlias(const TestRealmAccount* account, const std::u16string& alias) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t i = AccountIndex(m_accounts, account);
    if (i == m_accounts.size())
        return nullptr;
    for (const TestRealmAccount& other : m_accounts)
        if (!StrCmpI(other.login.c_str(), m_accounts[i].login.c_str()) && other.alias == alias)
            return &other;
    return nullptr;
}

uint32_t TestRealmAccounts::ChangeEmail(const TestRealmAccount* account, const char16_t address[],
                                       const uint8_t digest[20]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t i = AccountIndex(m_accounts, account);
    if (i == m_accounts.size())
        return TEST_REALM_ERROR_ADDRESS_TAKEN;
    TestRealmAccount& changed = m_accounts[i];
    if (changed.emailError)
        return changed.emailError;
    for (const TestRealmAccount& other : m_accounts)
        if (&other != &changed && !StrCmpI(other.login.c_str(), address))
            return TEST_REALM_ERROR_ADDRESS_TAKEN;
    changed.login = address;
    memcpy(changed.digest, digest, 20);
    return 0;
}

uint32_t TestRealmAccounts::ResendError(const TestRealmAccount* account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t i = AccountIndex(m_accounts, account);
    return i == m_accounts.size() ? 0 : m_accounts[i].resendError;
}

void TestRealmAccounts::AcceptEula(const TestRealmAccount* account, uint8_t version) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t i = AccountIndex(m_accounts, account);
    if (i < m_eula.size())
        m_eula[i] = version;
}

bool TestRealmAccounts::DeleteCharacter(const TestRealmAccount* account, const char16_t name[]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t i = AccountIndex(m_accounts, account);
    if (i == m_accounts.size())
        return false;
    long at = FindCharacter(m_accounts[i], name);
    if (at < 0)
        return false;
    m_accounts[i].characters.erase(m_accounts[i].characters.begin() + at);
    return true;
}

bool TestRealmAccounts::RenameCharacter(const TestRealmAccount* account, const char16_t oldName[],
                                        const char16_t newName[]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t i = AccountIndex(m_accounts, account);
    if (i == m_accounts.size() || !newName[0] || StrLen(newName) > 19)
        return false;
    long at = FindCharacter(m_accounts[i], oldName);
    long taken = FindCharacter(m_accounts[i], newName);
    if (at < 0 || (taken >= 0 && taken != at))
        return false;
    m_accounts[i].characters[size_t(at)] = newName;
    return true;
}

std::string TestRealmAccountLine(const char16_t login[], const char16_t password[], const char alias[]) {
    CryptSha1Digest digest;
    PasswordDigest(login, password, &digest);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&digest);
    std::string hex;
    for (unsigned i = 0; i < 20; ++i) {
        hex += StrHexDigit(bytes[i] >> 4);
        hex += StrHexDigit(bytes[i] & 15);
    }
    char loginText[256];
    StrToUtf8(loginText, login, sizeof(loginText));
    return std::string("account ") + loginText + " " + hex + " " + alias + "\n";
}

void TestRealmTicketDigest(const std::string& ticket, uint8_t digest[20]) {
    CryptShsInfo sha;
    CryptSha1Init(&sha);
    CryptSha1Update(&sha, ticket.data(), uint32_t(ticket.size()));
    CryptSha1Digest out;
    CryptSha1Final(&sha, &out);
    memcpy(digest, &out, 20);
}

std::string TestRealmPlatformLine(const char alias[], const char platformId[], const char ticket[]) {
    uint8_t digest[20];
    TestRealmTicketDigest(ticket, digest);
    std::string hex;
    for (uint8_t byte : digest) {
        hex += StrHexDigit(byte >> 4);
        hex += StrHexDigit(byte & 15);
    }
    return std::string("platform ") + alias + " " + platformId + " " + hex + "\n";
}
