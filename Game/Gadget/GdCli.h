// The gadget client: the interactive objects of the world (chests, levers,
// banners). It keeps the gadget types the game server defines, a small
// record per gadget agent, and turns the server's gadget messages into
// changes of the gadgets' views, of map props (animations, colours, gates)
// and into dialog broadcasts. The agent views, the map's props and the
// mission's teams are reached through hooks until they exist; any hook may
// be null. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Gr/GrTypes.h"
#include "Game/Net/Cli/GcProto.h"

enum : uint32_t {
    UI_MSG_GADGET_DIALOG_ENTRY = 0x100000a1,  // GadgetDialogEntry
    UI_MSG_GADGET_TEXT = 0x100000a2,          // GadgetText
    UI_MSG_GADGET_LONG_TEXT = 0x100000a4,     // GadgetText (text null when none was sent)
};

struct GadgetDialogEntry {
    uint32_t kind;
    const char16_t* text;
    uint32_t value;
    uint32_t value2;
};
struct GadgetText {
    uint32_t zero;
    uint32_t value;
    const char16_t* text;
};

// Message ids (all from the server).
enum : uint32_t {
    GD_MSG_TYPE = 0x106,
    GD_MSG_TYPE_NO_VIEW = 0x107,
    GD_MSG_TEXT = 0x108,
    GD_MSG_DIALOG_ENTRY = 0x109,
    GD_MSG_LONG_TEXT_PIECE = 0x10a,
    GD_MSG_LONG_TEXT_END = 0x10b,
    GD_MSG_LAUNCH = 0x10c,
    GD_MSG_PROP_SEQUENCE = 0x10d,
    GD_MSG_PROP_COLOR = 0x10e,
    GD_MSG_PROP_TEAM_TEXTURE = 0x10f,
    GD_MSG_PROP_GATES = 0x110,
    GD_MSG_COLOR = 0x111,
    GD_MSG_NAME = 0x112,
    GD_MSG_TEAM = 0x113,
    GD_MSG_STATE = 0x114,
};

constexpr uint32_t GD_TYPE_NO_VIEW = 0x1;
constexpr unsigned GD_NAME_UNITS = 32;
constexpr unsigned GD_TEXT_UNITS = 122;
// Type ids the table may reach, and units of a joined long text.
constexpr uint32_t GD_MAX_TYPES = 65536;
constexpr size_t GD_MAX_LONG_TEXT = 8192;
constexpr unsigned GD_PROP_SEQUENCES = 26;

struct GadgetType {
    uint32_t modelFileId = 0;
    uint32_t flags = 0;
    uint8_t scale = 0;  // percent; 100 natural size
    std::u16string name;
};

// The team colouring a prop's texture gets (installed by 0x10f).
using GadgetTextureFunc = void (*)(HGrTexture texture, uint32_t teamToken, uint32_t flag);

struct GadgetWorldApi {
    // The agent views of gadgets.
    void (*viewCreate)(uint32_t agent) = nullptr;
    void (*viewDestroy)(uint32_t agent) = nullptr;
    void (*viewLaunch)(uint32_t agent) = nullptr;
    void (*viewSetColor)(uint32_t agent, const float adjust[5]) = nullptr;
    void (*viewSetTeam)(uint32_t agent, uint32_t teamToken) = nullptr;
    void (*viewPlayActive)(uint32_t agent, uint32_t mode) = nullptr;
    void (*viewPlayInactive)(uint32_t agent, uint32_t mode) = nullptr;
    void (*viewSetUnselectable)(uint32_t agent, bool unselectable) = nullptr;
    // The map's props.
    void (*propPlaySequence)(uint32_t prop, uint32_t sequence, uint32_t mode) = nullptr;
    void (*propResetTexture)(uint32_t prop, uint32_t slot) = nullptr;
    void (*propSetColorAdjust)(uint32_t prop, const float adjust[5]) = nullptr;
    void (*propSetTextureFunc)(uint32_t prop, GadgetTextureFunc func) = nullptr;  // null removes it
    void (*propSetGate)(uint32_t prop, uint32_t gate, bool open) = nullptr;
    void (*propSetSight)(uint32_t prop, uint32_t state) = nullptr;
    // The mission's teams: validity, the team's colour id, and composing
    // its party's cape into a texture (false when the party has none).
    bool (*teamValid)(uint32_t teamToken) = nullptr;
    uint32_t (*teamColor)(uint32_t teamToken) = nullptr;
    bool (*teamComposeTabard)(uint32_t teamToken, HGrTexture texture) = nullptr;
};
void GadgetSetWorldApi(const GadgetWorldApi& api);

// The gadget rows of protocol 0: receive 0x106 to 0x114.
const GcProtoModule* GadgetCliModule();
int GadgetCliRecv(const void* msg, void* param);

// The agent simulation's gadget definition: a gadget agent is created with
// its type id, then appears (event 0) and disappears (event 1).
void GadgetCliAgentCreate(uint32_t agent, uint32_t typeId);
void GadgetCliAgentEvent(uint32_t agent, uint32_t event);

// The type entry, or null for a type id the table does not hold.
const GadgetType* GdCliGetType(uint32_t typeId);
uint32_t GdCliTypeCount();
// The type entry of a gadget agent, or null for an agent that is not a
// known gadget or whose type the table does not hold.
const GadgetType* GdCliGetAgentType(uint32_t agent);
// The gadget's display name (its own, else its type's), or null for an
// agent that is not a known gadget.
const char16_t* GdCliGetName(uint32_t agent);
// The record's last state (0x114), or 0 for an unknown agent.
uint32_t GdCliGetState(uint32_t agent);
// The colouring function 0x10f installs on a prop.
void GadgetTeamColorTexture(HGrTexture texture, uint32_t teamToken, uint32_t flag);

// Everything back to an empty table (the map changes, tests).
void GadgetCliReset();
