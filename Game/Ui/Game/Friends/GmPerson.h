// Person notifications: came-online and went-offline events about friends
// and guild members, each held back for a short delay so that a quick
// log-out and log-in of the same character collapses into one pending
// entry. No window: the game view creates and destroys the context with its
// own, clears it when the player leaves a map, feeds it from the friend and
// guild broadcasts and ticks it every frame. A due entry is dispatched;
// nothing is shown for it yet, so it is dropped. Game thread only.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t NOTIFICATION_TYPES = 2;
enum : uint32_t {
    PERSON_NOTIFY_OFFLINE = 0,
    PERSON_NOTIFY_ONLINE = 1,
};
// How long an event waits before it is dispatched, in seconds.
constexpr float PERSON_DISPATCH_DELAY = 2.0f;

void PersonContextCreate();
void PersonContextDestroy();
// Drops every pending entry; the context stays usable.
void PersonClear();

// One entry per type and character (letter case ignored); a repeated event
// keeps the entry's remaining delay and replaces only the name it carries.
void PersonNotifyFriendOffline(const char16_t friendName[], const char16_t characterName[]);
void PersonNotifyFriendOnline(const char16_t friendName[], const char16_t characterName[]);
void PersonNotifyGuildMemberOffline(const char16_t memberName[], const char16_t characterName[]);
void PersonNotifyGuildMemberOnline(const char16_t memberName[], const char16_t characterName[]);

// The friend module's change of a friend (its friend-changed broadcast):
// a friend of category 1 coming from offline to any other status came
// online; one going from a known status other than offline to offline went
// offline. Other changes notify nothing.
struct FriendChange;
void PersonOnFriendChanged(const FriendChange& change);

// Counts every entry down by the elapsed seconds and dispatches the due ones.
void PersonTick(float elapsedSeconds);

// What is pending, in list order (for the game view's log and the tests).
struct PersonPending {
    uint32_t type;
    float secondsUntilDispatch;
    std::u16string characterName;
    std::u16string friendName;
    std::u16string guildMemberName;
};
uint32_t PersonCount();
const PersonPending& PersonGet(uint32_t index);  // index < PersonCount()

// Makes the tracker the game view's: its context lives with the game-UI
// context (made, cleared and dropped with it), friend changes and guild
// members' online changes reach it through the view's routing, and the
// view's tick counts it down. Outside a context they are ignored.
void PersonInstall();
bool PersonContextExists();

// Called with each dispatched entry (tests); null: none.
void PersonSetDispatchHook(void (*hook)(const PersonPending& entry));
