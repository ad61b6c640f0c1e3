// The quest log, the map markers, the explored-map grid, the mission
// completion bits and the shared map point, as the character messages keep
// them, with the broadcasts that tell the windows and the quest requests.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Char/CharReq.h"

enum : uint32_t {
    CHAR_MSG_MAP_MARKED = 0x1000008e,       // no payload
    CHAR_MSG_MARKER = 0x1000008f,           // the data value is the marker id
    CHAR_MSG_SHARED_POINT = 0x1000009f,     // CharPoint
    CHAR_MSG_MISSION_FIFTH = 0x100000c0,    // {u32 map id, u32 value}
    CHAR_MSG_MISSION = 0x100000c5,          // no payload
    CHAR_MSG_QUEST_ADDED = 0x1000014c,      // CharMsgQuest
    CHAR_MSG_QUEST_DESC = 0x1000014d,       // CharMsgQuest (no map id)
    CHAR_MSG_QUEST_CLEARED = 0x1000014e,    // no payload
    CHAR_MSG_QUEST_MARKER = 0x1000014f,     // CharMsgQuest
    CHAR_MSG_QUEST_REMOVED = 0x10000150,    // {u32 quest id}
    CHAR_MSG_QUEST_CURRENT = 0x10000151,    // CharMsgQuest
    CHAR_MSG_QUEST_MARKER_SET = 0x10000152, // CharMsgQuest
};

constexpr uint32_t CHAR_QUEST_NONE = 0xffffffffu;
// The explored-map transfer never announces more bytes than this.
constexpr uint32_t CHAR_MAP_TRANSFER_MAX = 1u << 20;

struct CharMsgQuest {
    uint32_t quest;
    CharPoint point;
    uint32_t mapId;
    uint32_t flags;
};

struct CharQuestInfo {
    const char16_t* name;
    const char16_t* second;
    uint32_t flags;
};

struct CharQuestDescription {
    const char16_t* description;
    const char16_t* log;
    const char16_t* third;
    uint32_t value;
};

struct CharMarkerInfo {
    uint32_t markerId;
    CharPoint point;
    uint32_t a;
    uint32_t b;
    uint32_t c;
    const char16_t* text;
};

// Quest updates.
void CharCliQuestAdd(uint32_t quest, uint32_t flags, const CharPoint& marker, uint32_t mapId, uint32_t value,
                     const char16_t name[], const char16_t second[], const char16_t third[]);
void CharCliQuestAddNoMarker(uint32_t quest, uint32_t flags, uint32_t value, const char16_t name[],
                             const char16_t second[], const char16_t third[]);
void CharCliQuestSetDescription(uint32_t quest, const char16_t description[], const char16_t log[]);
void CharCliQuestAppendLog(uint32_t quest, const char16_t text[]);
void CharCliQuestSetMarker(uint32_t quest, const CharPoint& marker, uint32_t mapId);
void CharCliQuestMoveMarker(uint32_t quest, const CharPoint& marker, uint32_t mapId);
void CharCliQuestMoveMarkerCurrent(uint32_t quest, const CharPoint& marker, uint32_t mapId);
void CharCliQuestRemove(uint32_t quest);
void CharCliQuestComplete(uint32_t quest);
void CharCliQuestSetCompleted(uint32_t count, const uint32_t words[]);

// Quest getters and requests. A quest that is not in the log reads as
// absent (0, nothing written, nothing sent).
uint32_t CharCliQuestEnum(uint32_t* cursor);
bool CharCliQuestGetInfo(uint32_t quest, CharQuestInfo* out);
uint32_t CharCliQuestGetDescription(uint32_t quest, CharQuestDescription* out);
uint32_t CharCliQuestGetActive(uint32_t* quest, CharPoint* point, uint32_t* mapId);
const std::vector<uint32_t>& CharCliGetCompletedQuests();
bool CharCliQuestIsCompleted(uint32_t quest);
void CharCliQuestSetCurrent(uint32_t quest);
void CharCliQuestClearCurrent();
void CharCliQuestRequest(uint32_t quest);
void CharCliQuestRequestInfo(uint32_t quest);

// Markers.
void CharCliMarkerSet(uint32_t index, const CharPoint& point, uint32_t a, uint32_t b, uint32_t c,
                      const char16_t text[]);
void CharCliMarkerClear(uint32_t index);
void CharCliMarkerSetA(uint32_t index, uint32_t a);
void CharCliMarkerSetC(uint32_t index, uint32_t c);
uint32_t CharCliMarkerEnum(uint32_t* cursor, CharMarkerInfo* out);
uint32_t CharCliMarkerGet(uint32_t markerId, CharMarkerInfo* out);

// The explored map: a transfer announced with its grid size and byte count,
// then its bytes in pieces; decoded once complete. The grid's width must be
// a multiple of 32 cells.
void CharCliMapInitBegin(uint32_t x, uint32_t y, uint32_t totalBytes);
void CharCliMapInitData(uint32_t count, const uint32_t words[]);
void CharCliMapMark(uint32_t x, uint32_t y);
const std::vector<uint32_t>& CharCliGetMapBits();
void CharCliGetMapDims(uint32_t* x, uint32_t* y);
void CharCliSetSharedPoint(const CharPoint& point);
void CharCliGetSharedPoint(CharPoint* out);

// Mission completion.
void CharCliMissionSetAll(const uint32_t counts[5], const uint32_t* const words[5]);
void CharCliMissionSet(uint32_t mapId, uint32_t flags);
void CharCliMissionSetFifth(uint32_t mapId, uint32_t value);
uint32_t CharCliGetMissionCompletion(uint32_t mapId);
uint32_t CharCliGetMissionCompletionHard(uint32_t mapId);
const std::vector<uint32_t>& CharCliGetMissionNormalA();
const std::vector<uint32_t>& CharCliGetMissionNormalB();
const std::vector<uint32_t>& CharCliGetMissionHardA();
const std::vector<uint32_t>& CharCliGetMissionHardB();
const std::vector<uint32_t>& CharCliGetMissionFifth();

void CharCliQuestBind(bool bind);
