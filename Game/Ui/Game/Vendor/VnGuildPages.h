// The guild registrar's pages of the service window: founding a guild
// (service 8), buying guild services (service 5), giving faction points to
// the guild's alliance (service 6), and designing and buying the guild's
// cape (service 9), with the tabard editor's three pickers. Each follows the window's page
// contract (VnFrame.h); the rules they apply are VnGuildRules.h's.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Vendor/VnGuildRules.h"

#include <cstdint>

// Guild services page (service 5).
enum : uint32_t {
    VN_GUILD_SERVICES_CODE_HEADER = 0,
    VN_GUILD_SERVICES_CODE_BUY = 1,
    VN_GUILD_SERVICES_CODE_CLOSE = 2,
    VN_GUILD_SERVICES_CODE_LIST = 3,  // scroll view of the entries (child code: the service)
    VN_GUILD_SERVICES_CODE_DETAIL = 4,
    VN_GUILD_SERVICES_CODE_BOX = 5,
};
// A service entry, in the list or in detail style: 84 not selected, 85
// selected, 86 (value) owned, 87 (value) the service shown, 88 (out u32[2])
// {service, owned}.
constexpr uint32_t VN_GUILD_SERVICE_STYLE_DETAIL = 0x1000;
enum : uint32_t {
    VN_GUILD_SERVICE_CODE_ICON = 0,
    VN_GUILD_SERVICE_CODE_OWNED = 1,
    VN_GUILD_SERVICE_CODE_NAME = 2,
    VN_GUILD_SERVICE_CODE_DESCRIPTION = 3,
    VN_GUILD_SERVICE_CODE_GOLD = 4,
    VN_GUILD_SERVICE_CODE_SELECTION = 5,
    VN_GUILD_SERVICE_MSG_DESELECT = 84,
    VN_GUILD_SERVICE_MSG_SELECT = 85,
    VN_GUILD_SERVICE_MSG_OWNED = 86,
    VN_GUILD_SERVICE_MSG_SHOW = 87,
    VN_GUILD_SERVICE_MSG_GET = 88,
};
int32_t VnGuildServicesProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId VnGuildServicesGetList(FrameId page);
// The buy button as the page last decided it.
VnGuildBuyButton VnGuildServicesGetBuyButton(FrameId page);

// Faction page (service 6).
enum : uint32_t {
    VN_GUILD_FACTION_CODE_DESCRIPTION = 0,
    VN_GUILD_FACTION_CODE_HEADER = 1,
    VN_GUILD_FACTION_CODE_GIVE = 2,
    VN_GUILD_FACTION_CODE_CLOSE = 3,
    VN_GUILD_FACTION_CODE_PANEL = 4,
    VN_GUILD_FACTION_CODE_BOX = 5,
};
// The confirmation panel: its title, prompt and the edit the player types
// the name into; 84 (out u32) whether the typed text matches, 85 (const
// char16_t*) the player's name. It notifies 7 (param: the match) when the
// match changes, 8 on Enter with a matching text.
enum : uint32_t {
    VN_GUILD_CONFIRM_CODE_TITLE = 0,
    VN_GUILD_CONFIRM_CODE_PROMPT = 1,
    VN_GUILD_CONFIRM_CODE_EDIT = 2,
    VN_GUILD_CONFIRM_MSG_GET_MATCH = 84,
    VN_GUILD_CONFIRM_MSG_SET_NAME = 85,
    VN_GUILD_CONFIRM_NOTIFY_MATCH = 7,
    VN_GUILD_CONFIRM_NOTIFY_ENTER = 8,
};
constexpr unsigned VN_GUILD_FACTION_NAME_CHARS = 19;
int32_t VnGuildFactionProc(const FrameMsgHdr& hdr, void* data, void* out);

// Registration page (service 8).
enum : uint32_t {
    VN_GUILD_REGISTER_CODE_REGISTER = 0,
    VN_GUILD_REGISTER_CODE_CLOSE = 1,
    VN_GUILD_REGISTER_CODE_NAMES = 2,  // scroll view of the name panel
    VN_GUILD_REGISTER_CODE_MEMBER = 3, // the line naming the own guild (mode 1)
    VN_GUILD_REGISTER_CODE_GOLD = 4,
    VN_GUILD_REGISTER_CODE_BOX = 5,
};
// The page's modes: not built yet, the player has a guild, the form.
enum : uint32_t {
    VN_GUILD_REGISTER_MODE_UNINITIALIZED = 0,
    VN_GUILD_REGISTER_MODE_MEMBER = 1,
    VN_GUILD_REGISTER_MODE_FORM = 2,
};
// The name panel inside the scroll view: the name and tag creators and
// their labels. 84 (capacity as the data word; out char16_t[]) the name,
// 85 the tag, 86 (out u32) whether both are valid. It notifies 7 when
// either changes.
enum : uint32_t {
    VN_GUILD_NAMES_CODE_NAME = 0,
    VN_GUILD_NAMES_CODE_TAG = 1,
    VN_GUILD_NAMES_CODE_NAME_LABEL = 2,
    VN_GUILD_NAMES_CODE_TAG_LABEL = 3,
    VN_GUILD_NAMES_MSG_GET_NAME = 84,
    VN_GUILD_NAMES_MSG_GET_TAG = 85,
    VN_GUILD_NAMES_MSG_IS_VALID = 86,
    VN_GUILD_NAMES_NOTIFY_CHANGED = 7,
};
constexpr unsigned VN_GUILD_REGISTER_NAME_UNITS = 32;
constexpr unsigned VN_GUILD_REGISTER_TAG_UNITS = 5;
int32_t VnGuildRegisterProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t VnGuildRegisterGetMode(FrameId page);
// The name panel of a page in registration mode (0 otherwise).
FrameId VnGuildRegisterGetNames(FrameId page);

// Tabard editor (service 9).
enum : uint32_t {
    VN_TABARD_CODE_HELP = 0,
    VN_TABARD_CODE_DOLL = 1,
    VN_TABARD_CODE_COLORS = 2,
    VN_TABARD_CODE_EMBLEMS = 3,
    VN_TABARD_CODE_PATTERNS = 4,
    VN_TABARD_CODE_ZOOM = 5,
    VN_TABARD_CODE_ACCEPT = 6,
    VN_TABARD_CODE_RANDOM = 7,
    VN_TABARD_CODE_CANCEL = 8,
    VN_TABARD_CODE_GOLD = 9,
};
// The editor's modes: none yet, the player has no guild, the editor.
enum : uint32_t {
    VN_TABARD_MODE_NONE = 0,
    VN_TABARD_MODE_NO_GUILD = 1,
    VN_TABARD_MODE_EDITOR = 2,
};
// The preview's camera views.
constexpr uint32_t VN_TABARD_VIEW_FULL = 1, VN_TABARD_VIEW_ZOOMED = 6;
int32_t VnGuildTabardProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t VnGuildTabardGetMode(FrameId page);
// The cape being edited (a GuildCape); false outside the editor.
struct GuildCape;
bool VnGuildTabardGetCape(FrameId page, GuildCape* cape);
// The preview's camera view.
uint32_t VnGuildTabardGetView(FrameId page);

// The three pickers share their messages: 84 randomise the picker's part,
// 85 (out GuildCape*) write its fields into the record, 86 (const
// GuildCape*) take them from it. Each notifies 7 when the player changes
// its part. Create parameter: the guild's current cape (const GuildCape*,
// null without one).
enum : uint32_t {
    VN_TABARD_PICKER_MSG_RANDOMIZE = 84,
    VN_TABARD_PICKER_MSG_WRITE = 85,
    VN_TABARD_PICKER_MSG_READ = 86,
    VN_TABARD_PICKER_NOTIFY_CHANGED = 7,
};
// Colour picker: three buttons choosing the edited colour, the brightness
// slider and the grid of the 16 colour ids. 87 (out u32) the edited colour
// (VN_TABARD_COLOR_*).
enum : uint32_t {
    VN_TABARD_COLOR_CODE_BACKGROUND = 0,
    VN_TABARD_COLOR_CODE_EMBLEM = 1,
    VN_TABARD_COLOR_CODE_PATTERN = 2,
    VN_TABARD_COLOR_CODE_BRIGHTNESS = 3,
    VN_TABARD_COLOR_CODE_GRID = 4,
    VN_TABARD_COLOR_MSG_GET_EDITED = 87,
};
int32_t VnGuildTabardColorProc(const FrameMsgHdr& hdr, void* data, void* out);
// Emblem picker: a horizontally scrolling view of the choosable emblems in
// two rows. 87 (out u32) the selected emblem; 88 (index as the data word)
// is a click on an item.
enum : uint32_t {
    VN_TABARD_EMBLEM_CODE_VIEW = 0,
    VN_TABARD_EMBLEM_MSG_GET = 87,
    VN_TABARD_EMBLEM_MSG_CLICK = 88,
};
int32_t VnGuildTabardEmblemProc(const FrameMsgHdr& hdr, void* data, void* out);
// Pattern picker: its label and four arrows.
enum : uint32_t {
    VN_TABARD_PATTERN_CODE_TEXT = 1,
    VN_TABARD_PATTERN_CODE_LEFT_LARGE = 2,
    VN_TABARD_PATTERN_CODE_LEFT = 3,
    VN_TABARD_PATTERN_CODE_RIGHT = 4,
    VN_TABARD_PATTERN_CODE_RIGHT_LARGE = 5,
};
int32_t VnGuildTabardPatternProc(const FrameMsgHdr& hdr, void* data, void* out);
