// The map side of a map change: the map information and entry messages, the
// map load the UI is asked for, the ready greeting once both the connection
// and the map information are there, the server's redirects and the player
// flags.
#include <cstring>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Game/Lang/Lang.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Pref/Pref.h"

namespace {

// Shared by the map information and map entry messages. A map id past the table is stored as
// MISSION_MAPS, one past the last valid index, while the mission is kept as received. The last
// mission and map are updated only when not observing, so they still name the last place played
// after a game was watched.
void StoreMapFields(uint32_t player, uint32_t mission, uint32_t map, uint32_t district, uint32_t language,
                    uint32_t observer) {
    MissionCliContext& c = MissionCtx();
    c.playerId = player;
    c.mission = mission;
    c.map = map < MISSION_MAPS ? map : MISSION_MAPS;
    c.district = int32_t(district);
    c.districtLanguage = language;
    if (observer) {
        c.playerFlags |= PLAYER_FLAG_OBSERVER;
    } else {
        c.playerFlags &= ~PLAYER_FLAG_OBSERVER;
        c.lastMission = c.mission;
        c.lastMap = c.map;
    }
}

// The world hook, when set, decides alone and also sees an id of 0. Without it, 0 counts as absent
// and the file system is asked.
bool MapFilePresent(uint32_t fileId) {
    if (MissionWorld().mapFilePresent)
        return MissionWorld().mapFilePresent(fileId);
    return fileId && FileExistsId(nullptr, fileId, 0);
}

}  // namespace

// Only the low byte counts. It spans a full turn from 0 to 255, so 51 gives a fifth of a turn,
// about 1.257, 255 gives 2 pi, and 256 wraps to 0.
float MissionFacingRadians(uint32_t facing) {
    return float(facing & 0xff) * 2.0f * 3.1415927f / 255.0f;
}

void MissionOnPlayerFlags(uint32_t flags) {
    MissionCliContext& c = MissionCtx();
    // The three server-controlled flags are cleared first, so a bit missing from the message
    // switches its flag off. Other flags, such as the observer flag, are kept.
    c.playerFlags &= ~(PLAYER_FLAG_SERVER_1 | PLAYER_FLAG_SERVER_2 | PLAYER_FLAG_GAME_MASTER);
    if (flags & 1)
        c.playerFlags |= PLAYER_FLAG_SERVER_1;
    if (flags & 2)
        c.playerFlags |= PLAYER_FLAG_SERVER_2;
    if (flags & 4)
        c.playerFlags |= PLAYER_FLAG_GAME_MASTER;
    const MissionCliWorld& w = MissionWorld();
    if (w.mapPathInStep && !w.mapPathInStep()) {
        LogWrite(LOG_ERROR,
                 "Client pathing data out of sync with server.  You may observe your character 'warping' during "
                 "movement.");
        if (w.agentPathOutOfStep)
            w.agentPathOutOfStep();
    }
    // Sent without data and after the update, so listeners that read the context find the new
    // flags.
    MissionBroadcast(MISSION_MSG_PLAYER_FLAGS, nullptr);
}

void MissionOnMapInfo(uint32_t player, uint32_t mission, uint32_t map, uint32_t district, uint32_t language,
                      uint32_t observer) {
    StoreMapFields(player, mission, map, district, language, observer);
    // The flag must be set before the ready step, which does nothing until this flag and the
    // connection flag are both there.
    MissionCtx().gameFlags |= GAME_FLAG_MAP_INFO;
    MissionReadyStep();
}

void MissionOnMapEntry(const MissionMapEntry& e) {
    // Stored before the load, because MissionOnMapLoad takes the mission and map for its broadcast
    // from the context. The final false means that a successful load is not reported to the
    // server; a failed one still is.
    StoreMapFields(e.player, e.mission, e.map, e.district, e.language, e.observer);
    MissionCliSetCharacterName(e.name);
    MissionOnMapLoad(e.mapFileId, e.x, e.y, e.facing, e.spawn, e.serverTime, false);
}

void MissionOnMapLoad(uint32_t mapFileId, float x, float y, uint32_t facing, uint32_t spawn, uint64_t serverTime,
                      bool greeting) {
    MissionCliContext& c = MissionCtx();
    // The subtraction is unsigned and wraps, and the cast turns it into a signed offset: server
    // time 100 against local time 130 gives -30. It is stored even if the load then fails.
    c.serverTimeOffset = int64_t(serverTime - MissionSys().fileTime());
    if (!mapFileId || mapFileId > FILE_ID_MAX) {
        // No file a path can name: the server hears that the map was not loaded.
        LogWrite(LOG_ERROR, "MissionCli: map load without a map file; answered as not loaded");
        const uint32_t msgId = MISSION_CLI_MAP_NOT_LOADED;
        MissionSend(&msgId, 4);
        return;
    }
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(mapFileId, path);
    uint32_t loaded = 0;
    // Listeners report success by writing through the pointer to loaded. Both that pointer and the
    // path refer to locals, so they are valid only during the broadcast.
    MissionMsgMapLoad msg{path, c.mission, c.map, x, y, MissionFacingRadians(facing), spawn, &loaded};
    MissionBroadcast(MISSION_MSG_MAP_LOAD, &msg);
    // If no listener reported success, the file being present is enough to count the map as
    // loaded.
    if (!loaded && MapFilePresent(mapFileId))
        loaded = 1;
    if (!loaded) {
        // The stored copies are dropped so the next attempt fetches them
        // again; only ids of this map file's own range are touched.
        uint32_t lowest = 0, highest = 0;
        if (FileGetIdRange(nullptr, mapFileId, &lowest, &highest)) {
            // An end of 0 is skipped, and a range of a single id is deleted only once.
            if (lowest)
                FileDelete(nullptr, lowest);
            if (highest && highest != lowest)
                FileDelete(nullptr, highest);
        }
        const uint32_t msgId = MISSION_CLI_MAP_NOT_LOADED;
        MissionSend(&msgId, 4);
    } else if (greeting) {
        MissionCliMsgGuid msgGuid{MISSION_CLI_MAP_LOADED, {}};
        MissionSys().getLoginGuid(msgGuid.guid);
        MissionSend(&msgGuid, sizeof(msgGuid));
    }
}

// Called from both sides, so whichever of the connection and the map information comes last sends
// the greeting. The flags are not cleared here: a further call with both set sends it again.
void MissionReadyStep() {
    const MissionCliContext& c = MissionCtx();
    const uint32_t both = GAME_FLAG_CONNECT_DONE | GAME_FLAG_MAP_INFO;
    if ((c.gameFlags & both) != both)
        return;
    if (c.gameFlags & GAME_FLAG_ALT_READY) {
        const uint32_t msgId = MISSION_CLI_READY_ALT;
        MissionSend(&msgId, 4);
        return;
    }
    uint32_t language = MissionSys().prefValue(PREF_VALUE_LANGUAGE);
    uint32_t audio = MissionSys().prefValue(PREF_VALUE_LANGUAGE_AUDIO);
    // Preferences outside 0 to 10 fall back to language 0, and so does text language 7. Audio is
    // range-checked before LangIsValid, which therefore only sees 0 to 10.
    if (language > 10 || language == 7)
        language = 0;
    if (audio > 10 || !LangIsValid(audio))
        audio = 0;
    const uint32_t msg[3] = {MISSION_CLI_READY, language, audio};
    MissionSend(msg, sizeof(msg));
}

void MissionOnAltReady() {
    // Setting the map information flag as well means that this path waits only for the connection.
    // The alternative flag stays set, so later ready steps take the short message too.
    MissionCtx().gameFlags |= GAME_FLAG_ALT_READY | GAME_FLAG_MAP_INFO;
    MissionReadyStep();
}

void MissionOnDistrict(uint32_t district) {
    MissionCtx().district = int32_t(district);
    MissionMsgCode msg{district};
    MissionBroadcast(MISSION_MSG_DISTRICT, &msg);
}

void MissionOnRedirect(const uint8_t server[24], uint32_t serverKey, int32_t territory, uint32_t mission,
                       uint32_t resumable, uint32_t serverValue) {
    MissionCliContext& c = MissionCtx();
    // A territory of -3 means that the current one is kept.
    if (territory != -3)
        MissionSys().setCurrentTerritory(territory);
    MissionCliConnection conn = {};
    conn.serverKey = serverKey;
    conn.mission = mission;
    conn.resumable = resumable ? 1 : 0;
    memcpy(conn.server, server, MISSION_SERVER_BYTES);
    conn.serverValue = serverValue;
    conn.enterValue = 0;
    // With no connection attempt under way the new one starts right here. Otherwise the redirect
    // is parked in the context, and a second one arriving in the meantime replaces the first.
    if (!(c.gameFlags & GAME_FLAG_CONNECTING)) {
        MissionConnectionStart(conn, 1);
        return;
    }
    conn.guildValue = MissionWorld().guildMaxValue ? MissionWorld().guildMaxValue() : 0;
    c.pendingRedirect = conn;
    c.gameFlags |= GAME_FLAG_REDIRECT_PENDING;
}

void MissionOnErrorRedirect(uint32_t mission) {
    const uint32_t resumable = MissionCliIsResumableMap(mission);
    const uint32_t gameType = MissionCliGetMapGameType(mission, resumable);
    // GAME_TYPES is the count of types and here means that the map has none, so there is nowhere
    // to travel to.
    if (gameType == GAME_TYPES) {
        LogWrite(LOG_ERROR, "OnErrorRedirect: ms%d mp%d", int(mission), int(resumable));
        return;
    }
    MissionCliRequestTravel(gameType, mission, -3, 0, -1);
}
