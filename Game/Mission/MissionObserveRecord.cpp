// The observe table's records for the observer windows (see the header).
#include "Game/Mission/MissionObserveRecord.h"

void MissionObserveRecordFrom(const MissionObserveData& data, MissionObserveRecord* out) {
    *out = MissionObserveRecord{};
    out->key = data.gameKey;
    out->mission = data.value1;
    out->minutes = data.value2;
    out->type = data.byte1;
    // Narrowing to a signed byte first makes 0xff come out as -1, while 24 stays 24.
    out->event = int32_t(int8_t(uint8_t(data.byte2)));
    out->spare = data.byte3;
    // Limits the count to the array, as the table keeps the number it was given.
    out->teamCount = data.teamCount < MISSION_OBSERVE_TEAMS ? data.teamCount : MISSION_OBSERVE_TEAMS;
    for (unsigned t = 0; t < MISSION_OBSERVE_TEAMS; ++t) {
        MissionObserveTeamRecord& team = out->teams[t];
        // Set before the skip below, so that the name is non-null for teams past the count and for
        // teams without a name.
        team.name = u"";
        if (t >= out->teamCount)
            continue;
        const MissionObserveTeam& in = data.teams[t];
        team.colorId = in.byte2;
        team.flag = in.bit0;
        team.hasTabard = in.bit1;
        for (unsigned i = 0; i < 5; ++i)
            team.tabard[i] = in.bytes3to7[i];
        // The last two of the seven words come from fields of their own, after the five bytes.
        team.tabard[5] = in.value16;
        team.tabard[6] = in.lastByte;
        if (in.name)
            team.name = in.name;
    }
}

// The numbers are copied but the team names still point into the table, so the record's names last
// only until the next commit.
bool MissionCliObserveGetGame(uint32_t index, MissionObserveRecord* out) {
    const MissionObserveData* data = MissionCliGetObserveGame(index);
    if (!data)
        return false;
    MissionObserveRecordFrom(*data, out);
    return true;
}

bool MissionCliObserveFindGame(uint32_t gameKey, MissionObserveRecord* out) {
    const MissionObserveData* data = MissionCliFindObserveGame(gameKey);
    if (!data)
        return false;
    MissionObserveRecordFrom(*data, out);
    return true;
}
