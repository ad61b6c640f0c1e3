// The fake shell of the login screens' tests.
#include "Game/Ui/Account/ActLoginTestUtil.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Account/ActLogin.h"

#include <algorithm>
#include <cstring>

namespace {

// Lets tests run the login screens without a real shell: a table of functions either logs a
// request as a text line in the live ActFakeShell or answers from that object's fields. The
// constructor points s_fake at the object and installs the table; the table's functions capture
// nothing, so they reach the object through this pointer. One fake may therefore live at a time. A
// test acts on the screens, collects the log with Take and broadcasts the results itself through
// ActPost.
ActFakeShell* s_fake;

// A null text is logged as "-", so a line tells a null argument from an empty one.
std::string U8(const char16_t* text) {
    return text ? ActUtf8(text) : std::string("-");
}

// Entries are matched to ActShell's members by position alone. Two entries with the same signature
// can be swapped without a compile error, so keep the order when adding or moving one.
const ActShell kFake = {
    [](const char16_t a[], const char16_t p[], const char16_t*) {
        s_fake->requests.push_back("login " + U8(a) + " " + U8(p));
    },
    [](uint32_t kind) { s_fake->requests.push_back("cancel " + std::to_string(kind)); },
    [] { s_fake->requests.push_back("disconnect"); },
    [] { return s_fake->canStore; },
    [] { s_fake->requests.push_back("read"); },
    [](const char16_t a[], const char16_t p[]) { s_fake->requests.push_back("store " + U8(a) + " " + U8(p)); },
    [] { s_fake->requests.push_back("delete"); },
    [] { return s_fake->accountTerritory; },
    [](int32_t* territory) {
        *territory = s_fake->serverTerritoryStatus ? -1 : s_fake->serverTerritory;
        // A nonzero status hides the territory: with status 5 and serverTerritory 2 the caller
        // gets -1 in *territory and 5 back.
        return s_fake->serverTerritoryStatus;
    },
    [] { return s_fake->installTerritory; },
    [](uint32_t version) { s_fake->requests.push_back("eula " + std::to_string(version)); },
    [] { return s_fake->autoLogin; },
    [](uint32_t id) { s_fake->requests.push_back("url " + std::to_string(id)); },
    [](const char address[]) { s_fake->requests.push_back(std::string("open ") + address); },
    [] { return s_fake->now; },
    [](HProfile profile) {
        if (s_fake->motd.empty())
            return false;
        // The mark counts towards the size passed on: a motd of "Hi" adds 3 units.
        const std::u16string text = u"\xFEFF" + s_fake->motd;
        ProfileAddText(profile, text.c_str(), unsigned(text.size()));
        return true;
    },
    [](uint32_t fileId, std::vector<uint8_t>* content) {
        // Unlike operator[], find adds no entry for an unknown id, and content is then left
        // untouched.
        const auto it = s_fake->files.find(fileId);
        if (it == s_fake->files.end())
            return false;
        *content = it->second;
        return true;
    },
    [](uint32_t fileId) {
        s_fake->requests.push_back("file " + std::to_string(fileId));
        return s_fake->canDownload;
    },
    [](char16_t out[], unsigned chars) {
        const size_t n = std::min<size_t>(s_fake->accountName.size(), chars - 1);
        s_fake->accountName.copy(out, n);
        out[n] = 0;
    },
    [](const uint8_t[352]) { s_fake->requests.push_back("done"); },
    [](uint32_t flag) { return s_fake->flags[flag]; },
    [](uint32_t flag, uint32_t value) { s_fake->flags[flag] = value; },
    [](uint32_t pref) { return s_fake->strings[pref].c_str(); },
    [](uint32_t pref, const char16_t text[]) { s_fake->strings[pref] = text; },
    [](uint32_t pref, uint32_t value) { s_fake->values[pref] = value; },
    [](const char16_t code[], bool allowIp) {
        s_fake->requests.push_back("otp " + U8(code) + (allowIp ? " trust" : " once"));
    },
    [](std::vector<std::u16string>* aliases) { *aliases = s_fake->aliases; },
    [](const char16_t alias[]) { s_fake->requests.push_back("account " + U8(alias)); },
    [](const char16_t address[], const char16_t password[]) {
        s_fake->requests.push_back("email " + U8(address) + " " + U8(password));
    },
    [] { s_fake->requests.push_back("resend"); },
    [](const char16_t address[], const char16_t password[]) {
        s_fake->requests.push_back("create " + U8(address) + " " + U8(password));
    },
    [](uint64_t* a, uint64_t* b) {
        *a = s_fake->rightsA;
        *b = s_fake->rightsB;
    },
    [](uint16_t feature) {
        const auto it = s_fake->features.find(feature);
        return it == s_fake->features.end() ? 0u : it->second;
    },
    [] { return s_fake->accountType; },
    [] { return s_fake->loginKind; },
    [] { return s_fake->platformNative; },
    [] { return s_fake->platformNeedsLink; },
    [] { s_fake->requests.push_back("ticket"); },
    [] { s_fake->requests.push_back("cancel ticket"); },
    [](uint32_t create, const char16_t name[]) {
        // A null name adds nothing to the line, where U8 alone would have written "-".
        s_fake->requests.push_back("platform login " + std::to_string(create) + (name ? " " + U8(name) : ""));
    },
    [] { s_fake->requests.push_back("link"); },
    // The platform's texts as literals "platform <kind>".
    [](uint32_t kind) -> std::u16string {
        // The kind is cut to one digit: 12 gives "platform 2".
        const std::u16string literal = u"platform " + std::u16string(1, char16_t(u'0' + kind % 10));
        return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
    },
    [](uint32_t pref) {
        const auto it = s_fake->values.find(pref);
        return it == s_fake->values.end() ? 0u : it->second;
    },
    [] { s_fake->requests.push_back("diag"); },
};

}  // namespace

ActFakeShell::ActFakeShell() {
    // Set before the table goes in, since its functions dereference s_fake without a check.
    s_fake = this;
    ActShellSet(&kFake);
}

ActFakeShell::~ActFakeShell() {
    // The table is taken out first, so that it is never installed while s_fake is null.
    ActShellSet(nullptr);
    s_fake = nullptr;
}

std::vector<std::string> ActFakeShell::Take() {
    std::vector<std::string> out;
    // Swapping empties the log, so the next Take returns only what was requested since this one.
    out.swap(requests);
    return out;
}

void ActPost(uint32_t code, const void* data, uint32_t bytes) {
    // The record carries the caller's pointer, not a copy, so data must stay valid for the whole
    // call.
    FrameAppEventRec rec = {code, 0, bytes, data};
    FrameBroadcastSys(FRAME_MSG_APP_EVENT, &rec, nullptr);
}

void ActPostWord(uint32_t code, uint32_t value) {
    ActPost(code, &value, 4);
}

std::vector<uint8_t> ActLoginRecord(uint32_t error, const std::u16string& account, uint8_t eulaVersion) {
    std::vector<uint8_t> record(ACT_LOGIN_RECORD_BYTES, 0);
    memcpy(record.data(), &error, 4);
    // Longer names are cut at ACT_ACCOUNT_CHARS units of two bytes each; after a shorter one the
    // zero fill remains.
    memcpy(record.data() + ACT_LOGIN_RECORD_ACCOUNT, account.data(),
           std::min<size_t>(account.size(), ACT_ACCOUNT_CHARS) * 2);
    record[ACT_LOGIN_RECORD_EULA_VERSION] = eulaVersion;
    return record;
}

std::string ActUtf8(const std::u16string& text) {
    std::string out;
    // Works unit by unit, so a surrogate pair becomes two question marks.
    for (char16_t unit : text)
        out += unit < 0x80 ? char(unit) : '?';
    return out;
}
