// Sent-line history with its browsing position, the fragments, recent
// whisper partners and the name set.
#include "Game/Chat/ChatEdit.h"

#include <list>
#include <optional>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

using History = std::list<std::u16string>;

// Until the guild client keeps the player's name, the own name is the
// character the network client selected.
std::u16string DefaultOwnName() {
    // Zero-filled, so the name is empty if the call writes nothing.
    char16_t name[CHAT_NAME_CHARS] = {};
    NetGameClientGetCharacterName(name, CHAT_NAME_CHARS);
    return name;
}


struct EditState {
    History history;
    // The browsing position sits just before `next` while browsing; the
    // recalled line is the one before it.
    bool browsing = false;
    // Meaningful only while browsing is true. List iterators survive changes to other lines, but
    // not the removal of their own.
    History::iterator next;
    // The line added or sent again last, where the next browsing starts.
    std::optional<History::iterator> anchor;
    std::optional<std::u16string> messageFragment, whisperFragment;
    uint32_t messageFocus = 0, whisperFocus = 0;
    std::list<std::u16string> recentNames;  // most recent first
    bool collecting = false;
    ChatNameSet nameSet;
    ChatNameSources sources{DefaultOwnName, {}, {}};
};

EditState& State() {
    static EditState state;
    return state;
}

// Sits just after the anchor, so the first step older recalls the anchor's line and the first step
// newer the line after it. Without an anchor it starts past the newest line.
void PlacePosition(EditState& s) {
    s.next = s.anchor ? std::next(*s.anchor) : s.history.end();
    s.browsing = true;
}

void AppendName(ChatNameSet* set, const char16_t name[]) {
    std::u16string literal(name);
    TextCleanLiteral(literal.data());
    TextCodedString coded = TextEncode(CHAT_TEXT_NAME, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
    // The extra word copies the terminator, which separates the names in the shared array.
    set->words.insert(set->words.end(), coded, coded + TextCodedLength(coded) + 1);
}

// Rebuilds the set from recent partners, party, friends not offline and guild, in that order,
// leaving out the player's own name. A name found in two sources appears twice.
void UpdateNameSet(EditState& s) {
    if (!s.collecting)
        return;
    ChatNameSet set;
    const std::u16string own = s.sources.ownName ? s.sources.ownName() : std::u16string();
    auto addOther = [&](const char16_t* name) {
        if (name && name[0] && own != name)
            AppendName(&set, name);
    };
    for (const std::u16string& name : s.recentNames)
        addOther(name.c_str());
    if (s.sources.partyNames)
        s.sources.partyNames(addOther);
    uint32_t index = 0;
    while (const FriendEntry* entry = FriendEnum(&index)) {
        if (entry->status != FRIEND_STATUS_OFFLINE)
            addOther(entry->characterName);
    }
    if (s.sources.guildNames)
        s.sources.guildNames(addOther);
    // An unchanged set is not broadcast, so frequent refreshes cost the receivers nothing.
    if (set.words != s.nameSet.words) {
        s.nameSet = std::move(set);
        FrameBroadcast(UI_MSG_CHAT_NAME_SET, &s.nameSet, nullptr);
    }
}

}  // namespace

// History -----------------------------------------------------------------------------

void ChatEditHistoryAdd(const char16_t line[]) {
    ASSERT(line && line[0]);
    EditState& s = State();
    // Sending a recalled line unchanged adds no duplicate; it moves the anchor there. After A, B,
    // C with A recalled and sent, the next browsing starts at A.
    if (s.browsing && s.next != s.history.begin() && *std::prev(s.next) == line) {
        s.anchor = std::prev(s.next);
        return;
    }
    s.history.emplace_back(line);
    if (s.history.size() > CHAT_HISTORY_LINES) {
        // The oldest line is about to be erased, so a position on it must step forward first. An
        // anchor on that line needs no such care, as it is replaced right below.
        if (s.browsing && s.next == s.history.begin())
            ++s.next;
        s.history.pop_front();
    }
    s.anchor = std::prev(s.history.end());
}

// Stops at the oldest line: with A, B, C and no earlier browsing, calls give C, B, A, A. Null
// means there is no line before the position, as in an empty history.
const char16_t* ChatEditHistoryOlder() {
    EditState& s = State();
    if (!s.browsing) {
        PlacePosition(s);
    } else if (std::distance(s.history.begin(), s.next) >= 2) {
        --s.next;
    }
    return s.next == s.history.begin() ? nullptr : std::prev(s.next)->c_str();
}

const char16_t* ChatEditHistoryNewer() {
    EditState& s = State();
    if (!s.browsing)
        PlacePosition(s);
    if (s.next == s.history.end())
        return nullptr;
    // Returns the line at the position and then passes it, which keeps the recalled line just
    // before the position. After going back to A in A, B, C, calls give B, C and then null.
    return (s.next++)->c_str();
}

// The anchor is kept, so the next browsing starts from it again.
void ChatEditHistoryReset() {
    State().browsing = false;
}

// Fragments ---------------------------------------------------------------------------

void ChatEditSetMessageFragment(const char16_t text[], uint32_t focus) {
    ASSERT(text);
    // An empty text also counts as kept, which is distinct from no fragment at all.
    State().messageFragment = text;
    State().messageFocus = focus;
}

void ChatEditSetWhisperFragment(const char16_t text[], uint32_t focus) {
    ASSERT(text);
    State().whisperFragment = text;
    State().whisperFocus = focus;
}

uint32_t ChatEditGetMessageFragment(std::u16string* text) {
    // None kept yet (a game just started): nothing to restore.
    if (!State().messageFragment) {
        text->clear();
        return 0;
    }
    *text = *State().messageFragment;
    return State().messageFocus;
}

uint32_t ChatEditGetWhisperFragment(std::u16string* text) {
    // None kept yet (a game just started): nothing to restore.
    if (!State().whisperFragment) {
        text->clear();
        return 0;
    }
    *text = *State().whisperFragment;
    return State().whisperFocus;
}

// Names -------------------------------------------------------------------------------

void ChatEditAddRecentName(const char16_t name[]) {
    EditState& s = State();
    if (!s.collecting)
        return;
    for (auto it = s.recentNames.begin(); it != s.recentNames.end(); ++it) {
        if (StrCmp(it->c_str(), name, CHAT_NAME_CHARS) == 0) {
            // Moves the existing node to the front, so a repeated partner neither takes a second
            // place nor pushes out another name.
            s.recentNames.splice(s.recentNames.begin(), s.recentNames, it);
            return;
        }
    }
    if (s.recentNames.size() >= CHAT_RECENT_NAMES)
        s.recentNames.pop_back();
    std::u16string copy(name);
    // Cuts the name to leave room for a terminator within CHAT_NAME_CHARS.
    if (copy.size() >= CHAT_NAME_CHARS)
        copy.resize(CHAT_NAME_CHARS - 1);
    s.recentNames.push_front(std::move(copy));
    UpdateNameSet(s);
}

// The pointer belongs to the list entry and ends with it, when the name is pushed out or the state
// is reset.
const char16_t* ChatEditGetLastWhisperName() {
    EditState& s = State();
    return s.recentNames.empty() ? nullptr : s.recentNames.front().c_str();
}

void ChatEditGetNameSet(ChatNameSet* out) {
    ASSERT(out);
    *out = State().nameSet;
}

void ChatEditEnableNames() {
    // Has to come first, since UpdateNameSet does nothing while collecting is off.
    State().collecting = true;
    UpdateNameSet(State());
}

// The names and the last set are kept, but they no longer change through new partners or
// refreshes.
void ChatEditDisableNames() {
    State().collecting = false;
}

void ChatEditRefreshNames() {
    UpdateNameSet(State());
}

void ChatEditOnPosted(uint32_t code) {
    if (code == NET_EVENT_FRIEND || code == NET_EVENT_FRIEND_PUSH)
        UpdateNameSet(State());
}

void ChatEditReset() {
    EditState& s = State();
    s.recentNames.clear();
    s.history.clear();
    s.browsing = false;
    // The anchor pointed into the cleared list. The position did too, but with browsing off it is
    // placed anew before its next use.
    s.anchor.reset();
    s.messageFragment.reset();
    s.whisperFragment.reset();
    UpdateNameSet(s);
}

// A missing own-name source falls back to the default, while missing party or guild sources are
// skipped. The set is not rebuilt here; new sources count from the next update.
void ChatEditSetNameSources(ChatNameSources sources) {
    if (!sources.ownName)
        sources.ownName = DefaultOwnName;
    State().sources = std::move(sources);
}
