// The tournament table's records for the tournament window (see the header).
#include "Game/Mission/MissionTournRecord.h"

#include "Game/Mission/MissionCliInt.h"

// Converts table entries and matches into the records the tournament window reads, and forwards
// its queries to the table functions. Each lookup fetches a pointer from the current table and
// then fills the caller's struct, so numbers are copied while party names still point into the
// match. An instance number is passed on unchanged as the stage index.
void MissionTournRecordFrom(const MissionTourn& e, uint32_t seconds, MissionTournRecord* out) {
    *out = MissionTournRecord{};
    out->tournamentId = e.id;
    out->type = e.kind;
    out->nameText = e.nameText;
    out->nameFormat = e.value4;
    // The elapsed time grows with each read: an entry that arrived with 100 gives 130 thirty
    // seconds later.
    out->start = seconds - e.startTime;
    out->time2 = e.value6;
    out->time3 = e.value7;
    out->rounds = e.bytes9to13[2];
    out->progressKind = e.bytes9to13[3];
    out->round = e.bytes9to13[4];
    out->instanceCount = e.words14to18[0];
    out->value1 = e.words14to18[1];
    out->value2 = e.words14to18[2];
    out->optionalValue = e.value19;
    out->ticketCount = e.byte20;
    out->ticketType = e.byte21;
    out->period = e.phase;
}

void MissionTournPartyFrom(const MissionTournMatch& m, MissionTournParty* out) {
    *out = MissionTournParty{};
    // Only the pointers are stored, so the party must not be used after its stage is committed
    // again or its tournament is replaced or removed.
    out->name = m.name;
    out->tag = m.tag;
    out->opponent = m.m4;
    // The order is deliberate: m10 comes before m9 here, and m16 before m15 below.
    const uint32_t set0[MISSION_TOURN_PARTY_STATS] = {m.m5, m.m6, m.m7, m.m8, m.m10, m.m9};
    const uint32_t set1[MISSION_TOURN_PARTY_STATS] = {m.m11, m.m12, m.m13, m.m14, m.m16, m.m15};
    for (unsigned i = 0; i < MISSION_TOURN_PARTY_STATS; ++i) {
        out->stats[0][i] = set0[i];
        out->stats[1][i] = set1[i];
    }
    out->rank = m.m17;
    out->active = m.m18;
    out->seed = m.m19;
    out->status = m.m20;
}

bool MissionCliGetTournament(uint32_t tournamentId, MissionTournRecord* out) {
    // The one-argument overload returns the table's own entry, so this is not a recursive call.
    const MissionTourn* entry = MissionCliGetTournament(tournamentId);
    if (!entry)
        return false;
    MissionTournRecordFrom(*entry, MissionSys().seconds(), out);
    return true;
}

uint32_t MissionCliTournGetPartyCount(uint32_t tournamentId, uint32_t instance) {
    return MissionCliGetTournamentMatchCount(tournamentId, instance);
}

bool MissionCliTournGetParty(uint32_t tournamentId, uint32_t instance, uint32_t index,
                             MissionTournParty* out) {
    const MissionTournMatch* match = MissionCliGetTournamentMatch(tournamentId, instance, index);
    if (!match)
        return false;
    MissionTournPartyFrom(*match, out);
    return true;
}

uint32_t MissionCliTournGetPlayerInstance(uint32_t tournamentId) {
    return MissionCliGetTournamentLabelValue(tournamentId);
}

bool MissionCliTournRequest(uint32_t tournamentId, uint32_t instance) {
    // Any nonzero answer, such as the elapsed milliseconds of a throttled request, becomes false.
    return MissionCliGetTournament(tournamentId) &&
           MissionCliRequestTournamentStage(tournamentId, instance) == 0;
}
