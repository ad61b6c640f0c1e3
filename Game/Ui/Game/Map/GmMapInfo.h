// The map information and travel popup the world map opens beside a
// location's tag: the map's picture, name and description, the holding
// guild of a town a guild can hold with its cape, the district chooser, and
// for a map reached through ports the list of the port maps on other
// continents. Travel notifies the parent (7); the parent reads the chosen
// destination with GM_MAP_INFO_MSG_DESTINATION. Cancel closes the popup.
//
// Forms: "GmMapInfo", "GmMapInfo-UsingPortList" for a port map and
// "GmMapInfo-GuildHall" for a guild hall (type 4, no district chooser).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Const/ConstMission.h"

#include <cstdint>

// The create record: the map and the tag's point in the parent's client
// coordinates (the callout points there).
struct GmMapInfoCreateRec {
    MapId map;
    float x, y;
};
// The destination (out of GM_MAP_INFO_MSG_DESTINATION).
struct GmMapInfoDestination {
    uint32_t language;
    int32_t district;
    MapId map;
    uint32_t territory;
};
constexpr uint32_t GM_MAP_INFO_MSG_DESTINATION = 84;

enum : uint32_t {
    GM_MAP_INFO_CODE_BORDER = 0,
    GM_MAP_INFO_CODE_CANCEL = 1,
    GM_MAP_INFO_CODE_TRAVEL = 2,
    GM_MAP_INFO_CODE_DISTRICT = 3,
    GM_MAP_INFO_CODE_PORTS_GAP = 4,
    GM_MAP_INFO_CODE_PORTS = 5,
    GM_MAP_INFO_CODE_PICTURE = 6,
    GM_MAP_INFO_CODE_TABARD = 7,
    GM_MAP_INFO_CODE_DESCRIPTION = 8,
    GM_MAP_INFO_CODE_PORTS_TITLE = 9,
    GM_MAP_INFO_CODE_TITLE = 10,
};
constexpr uint32_t GM_MAP_INFO_NOTIFY_TRAVEL = 7;

// Create parameter: a GmMapInfoCreateRec* (copied at creation).
int32_t GmMapInfoProc(const FrameMsgHdr& hdr, void* data, void* out);

// The form a map's popup applies.
const char16_t* GmMapInfoFormName(MapId map);
// The first destination of a map's popup: the map itself, or for a port map
// the first port on another continent; the popup's own map when the port
// list holds none (content and the server's unlocks decide the list).
MapId GmMapInfoFirstDestination(MapId map);
