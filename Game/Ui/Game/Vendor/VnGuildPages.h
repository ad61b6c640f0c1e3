// The guild registrar's pages of the service window: founding a guild
// (service 8) and designing and buying the guild's cape (service 9), with
// the tabard editor's three pickers. Each follows the window's page
// contract (VnFrame.h); the rules they apply are VnGuildRules.h's.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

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
