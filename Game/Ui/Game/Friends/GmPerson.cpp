// Person notifications: the pending entries in the order they were made.
#include "Game/Ui/Game/Friends/GmPerson.h"

#include <algorithm>
#include <list>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Game/Friend/Friend.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

namespace Person {
// Entries join at the back and leave by erase, so list order is the order in which they were made.
// A std::list also keeps the reference returned by PersonFindOrAdd valid while other entries come
// and go.
struct Context {
    std::list<PersonPending> notifications;
};
// Null whenever no context exists. The functions that use the list assert on it, while the
// callbacks in PersonInstall test it first and do nothing without one.
Context* s_context;
// Kept outside the context, so creating, clearing or destroying a context leaves the hook as it
// was.
void (*s_dispatchHook)(const PersonPending&);
}  // namespace Person

using Person::s_context;

namespace {

// The search stops at the end of the array, so a field filled to its last character yields all
// FRIEND_NAME_CHARS characters and nothing past it is read.
std::u16string FieldText(const char16_t (&field)[FRIEND_NAME_CHARS]) {
    return std::u16string(field, std::find(field, field + FRIEND_NAME_CHARS, u'\0'));
}

PersonPending& PersonFindOrAdd(uint32_t type, const char16_t characterName[]) {
    ASSERT(s_context);
    ASSERT(type < NOTIFICATION_TYPES);
    ASSERT(characterName);
    // The key is type plus character name. Offline and online events of one character therefore
    // make two entries, while a friend event and a guild event of the same type share one.
    for (PersonPending& entry : s_context->notifications) {
        if (entry.type == type && !StrCmpI(entry.characterName.c_str(), characterName))
            return entry;
    }
    // The new entry starts with both display names empty; the caller fills in the one it knows.
    PersonPending& added = s_context->notifications.emplace_back();
    added.type = type;
    added.secondsUntilDispatch = PERSON_DISPATCH_DELAY;
    added.characterName = characterName;
    return added;
}

// Writes friendName alone, so a guildMemberName already stored in a shared entry survives.
void PersonNotifyFriend(uint32_t type, const char16_t friendName[], const char16_t characterName[]) {
    ASSERT(friendName);
    PersonFindOrAdd(type, characterName).friendName = friendName;
}

void PersonNotifyGuildMember(uint32_t type, const char16_t memberName[], const char16_t characterName[]) {
    ASSERT(memberName);
    PersonFindOrAdd(type, characterName).guildMemberName = memberName;
}

void PersonDispatch(const PersonPending& entry) {
    ASSERT(entry.type < NOTIFICATION_TYPES);
    ASSERT(entry.secondsUntilDispatch <= 0);
    // An event about a character without a name cannot be told apart from
    // another; the friend and guild modules never give one.
    ASSERT(!entry.characterName.empty());
    // The entry is still in the list here and is erased once the hook returns, so a hook that
    // needs it later must copy it.
    if (Person::s_dispatchHook)
        Person::s_dispatchHook(entry);
}

}  // namespace

void PersonContextCreate() {
    ASSERT(!s_context);
    s_context = new Person::Context;
}

void PersonContextDestroy() {
    ASSERT(s_context);
    delete s_context;
    s_context = nullptr;
}

void PersonClear() {
    ASSERT(s_context);
    s_context->notifications.clear();
}

void PersonNotifyFriendOffline(const char16_t friendName[], const char16_t characterName[]) {
    PersonNotifyFriend(PERSON_NOTIFY_OFFLINE, friendName, characterName);
}

void PersonNotifyFriendOnline(const char16_t friendName[], const char16_t characterName[]) {
    PersonNotifyFriend(PERSON_NOTIFY_ONLINE, friendName, characterName);
}

void PersonNotifyGuildMemberOffline(const char16_t memberName[], const char16_t characterName[]) {
    PersonNotifyGuildMember(PERSON_NOTIFY_OFFLINE, memberName, characterName);
}

void PersonNotifyGuildMemberOnline(const char16_t memberName[], const char16_t characterName[]) {
    PersonNotifyGuildMember(PERSON_NOTIFY_ONLINE, memberName, characterName);
}

bool PersonContextExists() {
    return s_context != nullptr;
}

void PersonInstall() {
    // Both tables are static because their addresses are handed over and must outlive this call.
    // The callbacks check the context first, since PersonContextCreate asserts that none exists
    // and the other two assert that one does.
    static const GmContextCompanion s_companion = {
        [] {
            if (!s_context)
                PersonContextCreate();
        },
        [] {
            if (s_context)
                PersonClear();
        },
        [] {
            if (s_context)
                PersonContextDestroy();
        }};
    GmContextAddCompanion(&s_companion);
    static const GmRoutePersonHooks s_hooks = {
        [](const void* change) {
            // The routing passes an untyped pointer; it must point to a FriendChange.
            if (s_context)
                PersonOnFriendChanged(*static_cast<const FriendChange*>(change));
        },
        [](bool online, const char16_t* member, const char16_t* character) {
            if (!s_context)
                return;
            if (online)
                PersonNotifyGuildMemberOnline(member, character);
            else
                PersonNotifyGuildMemberOffline(member, character);
        },
        [](float elapsed) {
            if (s_context)
                PersonTick(elapsed);
        }};
    GmViewSetRoutePersonHooks(&s_hooks);
}

void PersonOnFriendChanged(const FriendChange& change) {
    const FriendEntry& entry = change.entry;
    if (entry.category != FRIEND_CATEGORY_FRIEND)
        return;
    // The record's names fill their fields and may have no terminator.
    const std::u16string name = FieldText(entry.friendName);
    const std::u16string character = FieldText(entry.characterName);
    if (character.empty())
        return;  // nothing to tell the events apart by
    // Coming online needs a previous status of exactly OFFLINE, so UNKNOWN to online stays silent.
    // UNKNOWN to OFFLINE is ruled out by the second condition.
    if (change.previousStatus == FRIEND_STATUS_OFFLINE && entry.status != FRIEND_STATUS_OFFLINE)
        PersonNotifyFriendOnline(name.c_str(), character.c_str());
    else if (change.previousStatus != FRIEND_STATUS_OFFLINE && change.previousStatus != FRIEND_STATUS_UNKNOWN &&
             entry.status == FRIEND_STATUS_OFFLINE)
        PersonNotifyFriendOffline(name.c_str(), character.c_str());
}

void PersonTick(float elapsedSeconds) {
    ASSERT(s_context);
    auto& list = s_context->notifications;
    // An entry is due at zero or below: 0.5 seconds left and 0.5 elapsed dispatches it in this
    // pass. The iterator moves by ++ or by the result of erase, never both, so no neighbour is
    // skipped.
    for (auto it = list.begin(); it != list.end();) {
        it->secondsUntilDispatch -= elapsedSeconds;
        if (it->secondsUntilDispatch > 0) {
            ++it;
            continue;
        }
        // The iterator must stay valid across this call, so a hook must not clear the list or
        // destroy the context.
        PersonDispatch(*it);
        it = list.erase(it);
    }
}

uint32_t PersonCount() {
    ASSERT(s_context);
    return static_cast<uint32_t>(s_context->notifications.size());
}

// Walks the list from the front, so the cost grows with the index. The reference holds until that
// entry is dispatched or cleared.
const PersonPending& PersonGet(uint32_t index) {
    ASSERT(s_context);
    ASSERT(index < s_context->notifications.size());
    auto it = s_context->notifications.begin();
    std::advance(it, index);
    return *it;
}

void PersonSetDispatchHook(void (*hook)(const PersonPending& entry)) {
    Person::s_dispatchHook = hook;
}
