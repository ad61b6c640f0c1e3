// The gadget client's types, records and messages.
#include "Game/Gadget/GdCli.h"

#include <cstring>
#include <map>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Game/Const/ConstAccount.h"

namespace {

// The flags are copied from the type when the agent is created, so a later type message does not
// change gadgets that already exist.
struct GadgetRecord {
    uint32_t flags;
    uint32_t typeId;
    uint32_t state;
    std::u16string name;
};

// The type id is the index into `types`. `longTextPending` tells "no piece arrived" from "the
// pieces were empty", which the length of `longText` alone can't show.
struct Context {
    std::vector<GadgetType> types;
    std::map<uint32_t, GadgetRecord> gadgets;  // by agent id
    std::u16string longText;
    bool longTextPending = false;
    GadgetWorldApi world;
};
Context s_gd;

// Sequences the props' animation indexes stand for; index 0 is none.
constexpr uint32_t PROP_SEQUENCES[GD_PROP_SEQUENCES] = {
    0,          0x35E6AE29, 0x3D1F8A72, 0x31D3EDC8, 0x30502BC2, 0x30B261B9, 0x311497B0,
    0x3176CDA7, 0x31D9039E, 0x36F05E31, 0xF76334BD, 0xCC893A74, 0x30141DF7, 0x6EBF21C4,
    0x3036B0EC, 0x3036B0EC, 0x303419C9, 0x4AB1F342, 0xB303D4B2, 0x8B83B5DE, 0x33DCAD77,
    0x3CAF86A8, 0x45825FD9, 0x316D40A5, 0x3A4019D6, 0x4312F307,
};

// Decoded message layouts: every integer field takes a word, a string its
// field's units.
#pragma pack(push, 1)
struct MsgType {
    uint32_t id, typeId, modelFileId, flags, scale;
    char16_t name[GD_NAME_UNITS];
};
struct MsgText {
    uint32_t id, value;
    char16_t text[GD_TEXT_UNITS];
};
struct MsgDialog {
    uint32_t id, kind;
    char16_t text[GD_TEXT_UNITS];
    // With the 122-unit text taking 244 bytes, this word sits at offset 8 + 244 = 252. The packing
    // and the full field length both matter, since the struct is copied straight over the message.
    uint32_t value, value2;
};
struct MsgPiece {
    uint32_t id;
    char16_t text[GD_TEXT_UNITS];
};
struct MsgWords {
    uint32_t id, a, b, c;
};
struct MsgName {
    uint32_t id, agent;
    char16_t name[GD_NAME_UNITS];
};
#pragma pack(pop)

// A string field as the server sent it, cut at its field's end.
std::u16string Field(const char16_t* text, size_t units) {
    size_t n = 0;
    // The bound is tested before the unit is read, so a field filled to its last unit is never
    // read past its end.
    while (n < units && text[n])
        ++n;
    return std::u16string(text, n);
}

// Copies instead of casting, so the message needs no particular alignment. It must hold all
// sizeof(T) bytes, string field included.
template <typename T>
T Read(const void* msg) {
    T m;
    memcpy(&m, msg, sizeof(m));
    return m;
}

// A message of integer fields only: the id and its first `fields` words;
// the rest of the record stays zero (the decoded message is no longer).
MsgWords ReadWords(const void* msg, unsigned fields) {
    // With `fields` 2 this copies 12 bytes and leaves `c` zero. `fields` must not exceed 3, the
    // words that follow the id in MsgWords.
    MsgWords m{};
    memcpy(&m, msg, 4 * (1 + fields));
    return m;
}

// Finds the entry for writing and grows the table on demand. The pointer lasts until the next
// growth, which may move the entries.
GadgetType* TypeFor(uint32_t typeId) {
    // The limit comes before the resize because the id sets the size of the allocation: 65535 is
    // the last id accepted.
    if (typeId >= GD_MAX_TYPES) {
        LogWrite(LOG_ERROR, "Gadget: type id %u beyond the table's %u entries dropped", typeId, GD_MAX_TYPES);
        return nullptr;
    }
    // Type 10 on an empty table makes 11 entries; 0 to 9 stay default-constructed until their own
    // messages arrive.
    if (typeId >= s_gd.types.size())
        s_gd.types.resize(size_t(typeId) + 1);
    return &s_gd.types[typeId];
}

// The record of a known gadget with a view, or null.
GadgetRecord* Viewed(uint32_t agent) {
    auto it = s_gd.gadgets.find(agent);
    if (it == s_gd.gadgets.end() || (it->second.flags & GD_TYPE_NO_VIEW))
        return nullptr;
    return &it->second;
}

// Stores the new state and plays the matching animation on each message, even when the state did
// not change.
void RecvState(uint32_t agent, uint32_t state) {
    auto it = s_gd.gadgets.find(agent);
    if (it == s_gd.gadgets.end())
        return;
    GadgetRecord& r = it->second;
    const uint32_t before = r.state;
    // Stored before the view check, so GdCliGetState also answers for gadgets without a view.
    r.state = state;
    if (r.flags & GD_TYPE_NO_VIEW)
        return;
    const GadgetWorldApi& w = s_gd.world;
    // The bits switch parts of the mode off: 0x8 removes the 4, and 0x2 (active) or 0x4 (inactive)
    // removes the 3. State 0x1 gives mode 7, 0x3 gives 4 and 0xC gives 0.
    const uint32_t loopMode = (state & 0x8) ? 0 : 4;
    if (state & 0x1) {
        if (w.viewPlayActive)
            w.viewPlayActive(agent, loopMode + ((state & 0x2) ? 0 : 3));
    } else if (w.viewPlayInactive) {
        w.viewPlayInactive(agent, loopMode + ((state & 0x4) ? 0 : 3));
    }
    // Unlike the animation, this is reported on a change only. A new record starts at state 0, so
    // a first state with 0x20 set counts as a change.
    if (((before ^ state) & 0x20) && w.viewSetUnselectable)
        w.viewSetUnselectable(agent, (state & 0x20) != 0);
}

void RecvProp(uint32_t id, const MsgWords& m) {
    const GadgetWorldApi& w = s_gd.world;
    const uint32_t prop = m.a;
    switch (id) {
        case GD_MSG_PROP_SEQUENCE:
            // The server's number indexes PROP_SEQUENCES directly, so 25 is the last one let
            // through.
            if (m.b >= GD_PROP_SEQUENCES) {
                LogWrite(LOG_ERROR, "Gadget: prop animation %u out of range", m.b);
                return;
            }
            // Here set bits add to the mode, the reverse of RecvState: `c` = 3 gives 4 + 3 = 7 and
            // `c` = 0 gives 0.
            if (w.propPlaySequence)
                w.propPlaySequence(prop, PROP_SEQUENCES[m.b], ((m.c & 2) ? 4 : 0) + ((m.c & 1) ? 3 : 0));
            break;
        case GD_MSG_PROP_COLOR:
            // Colour 0 means back to the plain textures in slots 1 and 2. Another id without an
            // adjustment leaves the prop as it is, with no log line.
            if (m.b == 0) {
                if (w.propResetTexture) {
                    w.propResetTexture(prop, 1);
                    w.propResetTexture(prop, 2);
                }
            } else if (const float* adjust = ConstColorGetTeamColorAdjust(m.b)) {
                if (w.propSetColorAdjust)
                    w.propSetColorAdjust(prop, adjust);
            }
            break;
        case GD_MSG_PROP_TEAM_TEXTURE:
            // This message installs or removes the function and checks no team;
            // GadgetTeamColorTexture does that when it runs.
            if (w.propSetTextureFunc)
                w.propSetTextureFunc(prop, m.b ? GadgetTeamColorTexture : nullptr);
            break;
        case GD_MSG_PROP_GATES:
            // `c` selects the gates and `b` holds their new positions. With `b` = 0b100 and `c` =
            // 0b101, gate 0 closes, gate 2 opens and gate 1 is left alone.
            for (uint32_t bit = 0; bit < 32; ++bit) {
                if (!(m.c & (1u << bit)))
                    continue;
                const bool open = (m.b & (1u << bit)) != 0;
                if (w.propSetGate)
                    w.propSetGate(prop, bit, open);
                // Sight belongs to the whole prop, not to a gate, so after several gates the
                // highest selected one has set it last.
                if (w.propSetSight)
                    w.propSetSight(prop, open ? 2 : 1);
            }
            break;
    }
}

// These codes give the field widths of the message definitions. The handlers read the decoded
// form, where a U8 or U16 also fills a whole word.
const uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
const uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
const uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
const uint32_t NAME = MsgFieldCode(MSG_FIELD_STRING, 1, GD_NAME_UNITS);
const uint32_t TEXT = MsgFieldCode(MSG_FIELD_STRING, 1, GD_TEXT_UNITS);
// The fields of each row must keep the order of the struct or words its handler reads; changing
// one side alone shifts all later values.
const uint32_t s_type[] = {GD_MSG_TYPE, U32, U32, U32, U8, NAME};
const uint32_t s_noView[] = {GD_MSG_TYPE_NO_VIEW, U32};
const uint32_t s_text[] = {GD_MSG_TEXT, U32, TEXT};
const uint32_t s_dialog[] = {GD_MSG_DIALOG_ENTRY, U8, TEXT, U32, U16};
const uint32_t s_piece[] = {GD_MSG_LONG_TEXT_PIECE, TEXT};
const uint32_t s_end[] = {GD_MSG_LONG_TEXT_END, U32};
const uint32_t s_launch[] = {GD_MSG_LAUNCH, U32};
const uint32_t s_propSeq[] = {GD_MSG_PROP_SEQUENCE, U16, U8, U32};
const uint32_t s_propColor[] = {GD_MSG_PROP_COLOR, U16, U8};
const uint32_t s_propTeam[] = {GD_MSG_PROP_TEAM_TEXTURE, U16, U32};
const uint32_t s_propGates[] = {GD_MSG_PROP_GATES, U16, U32, U32};
const uint32_t s_color[] = {GD_MSG_COLOR, U32, U8};
const uint32_t s_name[] = {GD_MSG_NAME, U32, NAME};
const uint32_t s_team[] = {GD_MSG_TEAM, U32, U32};
const uint32_t s_state[] = {GD_MSG_STATE, U32, U32};
// The count includes the leading message id, so s_type counts 6. It relies on `def` being a real
// array, as sizeof on a pointer would give a wrong count.
#define GD_ROW(def) {def, sizeof(def) / sizeof(def[0]), GadgetCliRecv}
const MsgRecvDef s_recvs[] = {
    GD_ROW(s_type),     GD_ROW(s_noView),    GD_ROW(s_text),     GD_ROW(s_dialog),     GD_ROW(s_piece),
    GD_ROW(s_end),      GD_ROW(s_launch),    GD_ROW(s_propSeq),  GD_ROW(s_propColor),  GD_ROW(s_propTeam),
    GD_ROW(s_propGates), GD_ROW(s_color),    GD_ROW(s_name),     GD_ROW(s_team),       GD_ROW(s_state),
};
#undef GD_ROW
const GcProtoModule s_module = {"gadget", nullptr, 0, s_recvs, sizeof(s_recvs) / sizeof(s_recvs[0])};

}  // namespace

void GadgetSetWorldApi(const GadgetWorldApi& api) {
    s_gd.world = api;
}

const GcProtoModule* GadgetCliModule() {
    return &s_module;
}

// Handles all rows of the module and returns 1 in every case, also for dropped messages and
// unknown ids.
int GadgetCliRecv(const void* msg, void*) {
    uint32_t id;
    memcpy(&id, msg, 4);
    const GadgetWorldApi& w = s_gd.world;
    switch (id) {
        case GD_MSG_TYPE: {
            const auto m = Read<MsgType>(msg);
            if (GadgetType* type = TypeFor(m.typeId)) {
                type->modelFileId = m.modelFileId;
                type->flags = m.flags;
                type->scale = uint8_t(m.scale);
                // A repeated definition replaces the numbers, but an empty name keeps the one
                // already known.
                std::u16string name = Field(m.name, GD_NAME_UNITS);
                if (!name.empty())
                    type->name = std::move(name);
            }
            break;
        }
        case GD_MSG_TYPE_NO_VIEW: {
            const auto m = ReadWords(msg, 1);
            if (GadgetType* type = TypeFor(m.a))
                type->flags = GD_TYPE_NO_VIEW;
            break;
        }
        case GD_MSG_TEXT: {
            const auto m = Read<MsgText>(msg);
            const std::u16string text = Field(m.text, GD_TEXT_UNITS);
            // The payload points into a local string, so a listener that wants the text after the
            // broadcast must copy it.
            GadgetText payload{0, m.value, text.c_str()};
            FrameBroadcast(UI_MSG_GADGET_TEXT, &payload, nullptr);
            break;
        }
        case GD_MSG_DIALOG_ENTRY: {
            const auto m = Read<MsgDialog>(msg);
            const std::u16string text = Field(m.text, GD_TEXT_UNITS);
            GadgetDialogEntry payload{m.kind, text.c_str(), m.value, m.value2};
            FrameBroadcast(UI_MSG_GADGET_DIALOG_ENTRY, &payload, nullptr);
            break;
        }
        case GD_MSG_LONG_TEXT_PIECE: {
            const auto m = Read<MsgPiece>(msg);
            const std::u16string piece = Field(m.text, GD_TEXT_UNITS);
            // The cap covers the joined text, not one piece. After 67 full pieces there are 8174
            // units, so the 68th adds its first 18 and later ones add nothing.
            if (s_gd.longText.size() + piece.size() > GD_MAX_LONG_TEXT) {
                LogWrite(LOG_ERROR, "Gadget: long text beyond %zu units cut", GD_MAX_LONG_TEXT);
                s_gd.longText.append(piece, 0, GD_MAX_LONG_TEXT - s_gd.longText.size());
            } else {
                s_gd.longText += piece;
            }
            // Set for an empty piece too, so the end message then carries an empty text and not
            // null.
            s_gd.longTextPending = true;
            break;
        }
        case GD_MSG_LONG_TEXT_END: {
            const auto m = ReadWords(msg, 1);
            // Points into the joined buffer, which is why the clearing has to wait until the
            // broadcast has returned.
            GadgetText payload{0, m.a, s_gd.longTextPending ? s_gd.longText.c_str() : nullptr};
            FrameBroadcast(UI_MSG_GADGET_LONG_TEXT, &payload, nullptr);
            s_gd.longText.clear();
            s_gd.longText.shrink_to_fit();
            s_gd.longTextPending = false;
            break;
        }
        case GD_MSG_LAUNCH: {
            const auto m = ReadWords(msg, 1);
            if (GadgetRecord* r = Viewed(m.a)) {
                if (w.viewLaunch)
                    w.viewLaunch(m.a);
                // The active bit goes without an inactive animation being played; GdCliGetState
                // shows the change at once.
                r->state &= ~1u;
            }
            break;
        }
        case GD_MSG_PROP_SEQUENCE:
        case GD_MSG_PROP_COLOR:
        case GD_MSG_PROP_TEAM_TEXTURE:
        case GD_MSG_PROP_GATES:
            // Colour and team texture carry two fields. Copying a third word would read past the
            // end of their decoded messages.
            RecvProp(id, ReadWords(msg, id == GD_MSG_PROP_COLOR || id == GD_MSG_PROP_TEAM_TEXTURE ? 2 : 3));
            break;
        case GD_MSG_COLOR: {
            const auto m = ReadWords(msg, 2);
            if (!Viewed(m.a))
                break;
            if (const float* adjust = ConstColorGetTeamColorAdjust(m.b)) {
                if (w.viewSetColor)
                    w.viewSetColor(m.a, adjust);
            } else {
                LogWrite(LOG_ERROR, "Gadget: colour %u for agent %u refused", m.b, m.a);
            }
            break;
        }
        case GD_MSG_NAME: {
            const auto m = Read<MsgName>(msg);
            auto it = s_gd.gadgets.find(m.agent);
            std::u16string name = Field(m.name, GD_NAME_UNITS);
            // Needs a record but no view, since names are also asked for gadgets that are not
            // shown.
            if (it != s_gd.gadgets.end() && !name.empty())
                it->second.name = std::move(name);
            break;
        }
        case GD_MSG_TEAM: {
            const auto m = ReadWords(msg, 2);
            if (!Viewed(m.a))
                break;
            // Without the `teamValid` hook every team is refused.
            if (!w.teamValid || !w.teamValid(m.b)) {
                LogWrite(LOG_ERROR, "Gadget: team %u for agent %u is not a team of this map", m.b, m.a);
                break;
            }
            if (w.viewSetTeam)
                w.viewSetTeam(m.a, m.b);
            break;
        }
        case GD_MSG_STATE: {
            const auto m = ReadWords(msg, 2);
            RecvState(m.a, m.b);
            break;
        }
        default:
            break;
    }
    return 1;
}

// Makes the record only; the view follows with event 0. Creating an agent id again replaces its
// record, name and state included.
void GadgetCliAgentCreate(uint32_t agent, uint32_t typeId) {
    GadgetRecord record{0, typeId, 0, {}};
    // An entry that exists only because the table grew past it counts as known, with flags 0.
    if (typeId < s_gd.types.size()) {
        record.flags = s_gd.types[typeId].flags;
    } else {
        // Without its type there is no model to show.
        LogWrite(LOG_ERROR, "Gadget: agent %u of unknown type %u has no view", agent, typeId);
        record.flags = GD_TYPE_NO_VIEW;
    }
    s_gd.gadgets[agent] = std::move(record);
}

void GadgetCliAgentEvent(uint32_t agent, uint32_t event) {
    auto it = s_gd.gadgets.find(agent);
    if (it == s_gd.gadgets.end())
        return;
    const bool view = !(it->second.flags & GD_TYPE_NO_VIEW);
    if (event == 0) {
        if (view && s_gd.world.viewCreate)
            s_gd.world.viewCreate(agent);
    } else if (event == 1) {
        // The hook runs before the record is erased, so it can still ask for the gadget's name,
        // type or state.
        if (view && s_gd.world.viewDestroy)
            s_gd.world.viewDestroy(agent);
        s_gd.gadgets.erase(it);
    }
}

// The pointer leads into the table, so don't keep it across a type message that may grow the
// table, or across a reset.
const GadgetType* GdCliGetType(uint32_t typeId) {
    return typeId < s_gd.types.size() ? &s_gd.types[typeId] : nullptr;
}

uint32_t GdCliTypeCount() {
    return uint32_t(s_gd.types.size());
}

const GadgetType* GdCliGetAgentType(uint32_t agent) {
    auto it = s_gd.gadgets.find(agent);
    return it == s_gd.gadgets.end() ? nullptr : GdCliGetType(it->second.typeId);
}

// The text belongs to the record or the type and lasts until that name changes or its owner goes.
// A known gadget without any name gives an empty string, not null.
const char16_t* GdCliGetName(uint32_t agent) {
    auto it = s_gd.gadgets.find(agent);
    if (it == s_gd.gadgets.end())
        return nullptr;
    if (!it->second.name.empty())
        return it->second.name.c_str();
    const GadgetType* type = GdCliGetType(it->second.typeId);
    return type ? type->name.c_str() : u"";
}

uint32_t GdCliGetState(uint32_t agent) {
    auto it = s_gd.gadgets.find(agent);
    return it == s_gd.gadgets.end() ? 0 : it->second.state;
}

void GadgetTeamColorTexture(HGrTexture texture, uint32_t teamToken, uint32_t flag) {
    const GadgetWorldApi& w = s_gd.world;
    if (!w.teamValid || !w.teamValid(teamToken)) {
        LogWrite(LOG_ERROR, "Gadget: prop coloured for team %u, which is not a team of this map", teamToken);
        return;
    }
    // A composed cape finishes the texture. With no flag, no hook or no cape, the team's colour is
    // applied instead.
    if (flag && w.teamComposeTabard && w.teamComposeTabard(teamToken, texture))
        return;
    // Without the `teamColor` hook colour 0 is looked up; a null adjustment leaves the texture
    // untouched.
    const float* adjust = ConstColorGetTeamColorAdjust(w.teamColor ? w.teamColor(teamToken) : 0);
    if (adjust)
        GrTextureAdjustColors(texture, adjust[0], adjust[1], adjust[2], adjust[3], adjust[4]);
}

void GadgetCliReset() {
    // The hooks are saved across the wipe, so they need not be installed again after a map change.
    const GadgetWorldApi world = s_gd.world;
    s_gd = Context{};
    s_gd.world = world;
}
