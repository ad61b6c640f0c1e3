// The chat's word lists: the player's file, looked at no more than once a
// second, and the server's, read once per run.
#include "Game/Chat/ChatFilterLists.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Base/Services/Profile.h"
#include "Game/Main/MainInst.h"
#include "Game/Net/Cli/GcApi.h"
#include "Net/GameLib/ChatFilter.h"

namespace {

constexpr char16_t kUserFile[] = u"ChatFilter.ini";
constexpr char16_t kSection[] = u"ChatFilter";

bool ServerProfilePresent() {
    return NetGameClientGetProfileState() == 0;
}

void ServerProfilePath(char16_t out[]) {
    FileIdToPath(FILE_ID_MOTD, out);
}

const ChatFilterSources kProgramSources = {MainInstGetUserDataFolder, ServerProfilePresent, ServerProfilePath,
                                           TimeGetMs};

struct FilterState {
    const ChatFilterSources* sources = &kProgramSources;
    ChatFilterList userCensor, userSuppress, serverCensor, serverSuppress;
    bool userRead = false;
    bool userLooked = false;  // the folder was looked at (file or not) at userLookMs
    uint32_t userLookMs = 0;
    uint64_t userStamp = 0;
    bool serverRead = false;
};

FilterState& State() {
    static FilterState state;
    return state;
}

// The unit before or after a whole word.
bool IsWordEdge(char16_t ch) {
    switch (ch) {
        case u' ': case u'"': case u',': case u'-': case u'.': case u':': case u';': case u'<': case u'>':
            return true;
        default:
            return false;
    }
}

void AppendEntry(ChatFilterList* list, char16_t mode, const char16_t word[]) {
    std::vector<char16_t>& units = list->units;
    units.pop_back();  // the end unit
    units.push_back(mode);
    for (const char16_t* p = word; *p; ++p)
        units.push_back(*p);
    units.push_back(0);
    units.push_back(0);
}

void LookAtUserFile(FilterState& s) {
    s.userLooked = true;
    s.userLookMs = s.sources->nowMs();
    const char16_t* folder = s.sources->userFolder();
    if (!folder || !folder[0])
        return;
    char16_t path[MAX_PATH];
    StrPrintf(path, MAX_PATH, u"%s%s", folder, kUserFile);
    HFile file = FileOpen(path, FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr);
    if (!file)
        return;
    const uint64_t stamp = FileGetTime(file);
    HandleClose(HandleRecOf(file));
    if (s.userRead && stamp <= s.userStamp)
        return;
    s.userStamp = stamp;
    s.userCensor = ChatFilterList{};
    s.userSuppress = ChatFilterList{};
    ChatFilterLoad(path, &s.userCensor, &s.userSuppress, false);
    s.userRead = true;
}

}  // namespace

namespace {

// Letters fold as StrStrI folds them: A to Z only.
inline char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

constexpr unsigned PAIR_BITS = 4096;

inline unsigned PairHash(char16_t a, char16_t b) {
    return (unsigned(a) * 31u + unsigned(b)) % PAIR_BITS;
}

// The first place where the word stands in the folded line; -1 when it
// does not.
ptrdiff_t FindFolded(const char16_t* folded, size_t length, const char16_t* word, size_t wordLength) {
    const char16_t first = Fold(word[0]);
    for (size_t i = 0; i + wordLength <= length; ++i) {
        if (folded[i] != first)
            continue;
        size_t k = 1;
        while (k < wordLength && folded[i + k] == Fold(word[k]))
            ++k;
        if (k == wordLength)
            return ptrdiff_t(i);
    }
    return -1;
}

}  // namespace

bool ChatFilterApply(char16_t text[], const ChatFilterList& list, bool censor) {
    const std::vector<char16_t>& units = list.units;
    ASSERT(!units.empty() && units.back() == 0);
    // The line folded once for all the list's words; the buffer stays with
    // the thread, so filtering allocates nothing once it has grown.
    thread_local std::vector<char16_t> folded;
    const size_t textLength = StrLen(text);
    if (folded.size() < textLength)
        folded.resize(textLength);
    for (size_t i = 0; i < textLength; ++i)
        folded[i] = Fold(text[i]);
    // Which pairs of letters the line holds (hashed): most listed words share
    // no first pair with a line and are passed over without a scan.
    uint64_t pairs[PAIR_BITS / 64] = {};
    for (size_t i = 0; i + 1 < textLength; ++i) {
        const unsigned h = PairHash(folded[i], folded[i + 1]);
        pairs[h / 64] |= uint64_t(1) << (h % 64);
    }
    size_t at = 0;
    while (units[at]) {
        const char16_t mode = units[at];
        const char16_t* word = &units[at + 1];
        const unsigned length = StrLen(word);
        at += 2 + length;
        if (!length)
            continue;
        if (length >= 2) {
            const unsigned h = PairHash(Fold(word[0]), Fold(word[1]));
            if (!(pairs[h / 64] & (uint64_t(1) << (h % 64))))
                continue;
        }
        const ptrdiff_t pos = FindFolded(folded.data(), textLength, word, length);
        if (pos < 0)
            continue;
        char16_t* found = text + pos;
        if (mode == u'w') {
            const bool startOk = found == text || IsWordEdge(found[-1]);
            const bool endOk = !found[length] || IsWordEdge(found[length]);
            if (!startOk || !endOk)
                continue;
        }
        if (!censor) {
            text[0] = 0;
            return true;
        }
        for (unsigned i = 0; i < length; ++i) {
            found[i] = u'-';
            folded[size_t(pos) + i] = u'-';
        }
    }
    return false;
}

void ChatFilterLoad(const char16_t path[], ChatFilterList* censor, ChatFilterList* suppress, bool report) {
    HProfile profile = ProfileCreate();
    if (!ProfileAddFile(profile, path)) {
        if (report)
            LogWrite(LOG_PERF, "%s", "Failed to load message of the day file.");
        ProfileClose(profile);
        return;
    }
    HProfKeyEnum keys = ProfileEnumKeys(profile, kSection);
    while (const char16_t* key = ProfileEnumNextKey(keys)) {
        if (!key[0])
            continue;
        const char16_t* kind = ProfileGetString(profile, kSection, key, u"Censor", 0);
        const char16_t* match = ProfileGetString(profile, kSection, key, u"", 1);
        ChatFilterList* list = nullptr;
        if (StrCmpI(kind, u"Censor") == 0)
            list = censor;
        else if (StrCmpI(kind, u"Suppress") == 0)
            list = suppress;
        if (list)
            AppendEntry(list, StrCmpI(match, u"Word") == 0 ? u'w' : u'a', key);
    }
    ProfileEnumClose(keys);
    ProfileClose(profile);
}

void ChatFilterText(char16_t text[], uint32_t level) {
    ASSERT(text);
    FilterState& s = State();
    ChatFilterBuiltIn(text, level);
    // At most one look a second, whether or not the file exists: most players
    // have none, and every chat line would otherwise try to open it.
    if (!s.userLooked || s.sources->nowMs() - s.userLookMs >= CHAT_FILTER_RECHECK_MS)
        LookAtUserFile(s);
    if (s.userRead && !ChatFilterApply(text, s.userSuppress, false))
        ChatFilterApply(text, s.userCensor, true);
    if (level == 0)
        return;
    if (!s.serverRead) {
        if (!s.sources->serverProfilePresent())
            return;
        char16_t path[MAX_PATH] = {};
        s.sources->serverProfilePath(path);
        ChatFilterLoad(path, &s.serverCensor, &s.serverSuppress, true);
        s.serverRead = true;
    }
    if (!ChatFilterApply(text, s.serverSuppress, false))
        ChatFilterApply(text, s.serverCensor, true);
}

void ChatFilterSetSources(const ChatFilterSources* sources) {
    FilterState& s = State();
    s = FilterState{};
    s.sources = sources ? sources : &kProgramSources;
}
