// The tournament window's world (see AtnWorld.h).
#include "Game/Ui/Game/AutoTourn/AtnWorld.h"

namespace {

// Holds the table of functions through which the tournament window reaches the game, with the
// mission client as the default, and lets a caller swap the whole table.
bool Next(uint32_t* cursor, MissionTournRecord* out) {
    const MissionTourn* entry = MissionCliNextTournament(cursor);
    return entry && MissionCliGetTournament(entry->id, out);
}
bool Get(uint32_t id, MissionTournRecord* out) {
    return MissionCliGetTournament(id, out);
}

const AtnWorld kDefault = {
    Get,
    MissionCliGetTournamentCount,
    Next,
    MissionCliTournGetPartyCount,
    MissionCliTournGetParty,
    MissionCliTournGetPlayerInstance,
    MissionCliTournRequest,
};
const AtnWorld* s_world = &kDefault;

}  // namespace

// Keeps the pointer, not a copy, so the table must outlive its use.
void AtnSetWorld(const AtnWorld* world) {
    s_world = world ? world : &kDefault;
}

const AtnWorld& AtnGetWorld() {
    return *s_world;
}
