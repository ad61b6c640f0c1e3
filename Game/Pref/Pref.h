// Preferences: the settings that outlive a run. Each has a kind (flag,
// enumeration, value, string, window placement, and the one table of key
// bindings), an id within its kind, a record key and a location: this
// machine (the local profile in the data archive), the account (a record the
// authentication server keeps) or the character (a record the game server
// keeps). Changes are broadcast to the UI and mark their location dirty; a
// timer of the live context flushes each location at most 3 s after its
// first change (30 s when that was a window placement).
//
// Game thread only, except PrefLoad, which runs on the main thread at
// start-up before the live context exists.
#pragma once

#include <cstdint>

#include "Base/Os/OsInput.h"  // KEYS: the key table's size

enum PrefLocation : uint32_t {
    PREF_LOCATION_ACCT = 0,
    PREF_LOCATION_CHAR = 1,
    PREF_LOCATION_LOCAL = 2,
    PREF_LOCATION_COUNT = 3,
};

constexpr uint32_t PREF_FLAGS = 108;
constexpr uint32_t PREF_ENUMS = 8;
constexpr uint32_t PREF_VALUES = 44;
constexpr uint32_t PREF_STRINGS = 3;
constexpr uint32_t PREF_WINDOWS = 105;
constexpr unsigned PREF_STRING_CHARS = 256;

// The UI messages of changes, each carrying a PrefChangeMsg.
enum : uint32_t {
    UI_MSG_PREF_ENUM_CHANGED = 0x1000013E,
    UI_MSG_PREF_FLAG_CHANGED = 0x1000013F,
    UI_MSG_PREF_VALUE_CHANGED = 0x10000140,
    UI_MSG_PREF_WINDOW_CHANGED = 0x10000141,
};
// What a change broadcast carries: the preference and its new value (a
// pointer to the stored PrefWindowState for windows), each a pointer-sized
// word as the client's broadcast writes them.
struct PrefChangeMsg {
    uintptr_t pref;
    uintptr_t value;
};

enum PrefEnum : uint32_t {
    PREF_ENUM_CHAR_SORT_ORDER = 0,
    PREF_ENUM_MULTI_SAMPLE = 1,
    PREF_ENUM_REFLECTIONS = 2,
    PREF_ENUM_SHADER_QUALITY = 3,
    PREF_ENUM_SHADOW_QUALITY = 4,
    PREF_ENUM_TERRAIN_QUALITY = 5,
    PREF_ENUM_UI_SCALE = 6,
    PREF_ENUM_FPS_LIMIT = 7,
};

enum PrefString : uint32_t {
    PREF_STRING_EMAIL = 0,
    PREF_STRING_SLOT_ORDER = 1,
    PREF_STRING_SECURITY_CHARACTER_NAME = 2,
};

enum PrefValue : uint32_t {
    PREF_VALUE_AUTO_TOURN_PARTY_SORT = 0,
    PREF_VALUE_CHAT_STATE = 1,
    PREF_VALUE_CHAT_TAB = 2,
    PREF_VALUE_FLOATER_SCALE = 7,
    PREF_VALUE_FULLSCREEN_GAMMA = 8,
    PREF_VALUE_INVENTORY_BAG = 9,
    PREF_VALUE_LANGUAGE = 10,
    PREF_VALUE_LANGUAGE_AUDIO = 11,
    PREF_VALUE_LAST_DEVICE = 12,
    PREF_VALUE_REFRESH = 13,
    PREF_VALUE_SCREEN_SIZE_X = 14,
    PREF_VALUE_SCREEN_SIZE_Y = 15,
    PREF_VALUE_SKILL_LIST_FILTER_RARITY = 16,
    PREF_VALUE_SKILL_LIST_SORT_METHOD = 17,
    PREF_VALUE_SKILL_LIST_VIEW_MODE = 18,
    PREF_VALUE_SOUND_QUALITY = 19,
    PREF_VALUE_STORAGE_BAG_PAGE = 20,
    PREF_VALUE_TERRITORY = 21,
    PREF_VALUE_TEXTURE_LOD = 22,
    PREF_VALUE_TEX_FILTER_MODE = 23,
    PREF_VALUE_VOL_BACKGROUND = 24,
    PREF_VALUE_VOL_DIALOG = 25,
    PREF_VALUE_VOL_EFFECT = 26,
    PREF_VALUE_VOL_MUSIC = 27,
    PREF_VALUE_VOL_UI = 28,
    PREF_VALUE_VOTE = 29,
    PREF_VALUE_WINDOW_POS_X = 30,
    PREF_VALUE_WINDOW_POS_Y = 31,
    PREF_VALUE_WINDOW_SIZE_X = 32,
    PREF_VALUE_WINDOW_SIZE_Y = 33,
    PREF_VALUE_SEALED_SEED = 34,
    PREF_VALUE_SEALED_COUNT = 35,
    PREF_VALUE_CAMERA_FOV = 36,
    PREF_VALUE_CAMERA_ROTATION_SPEED = 37,
    PREF_VALUE_SCREEN_BORDERLESS = 38,
    PREF_VALUE_VOL_MASTER = 39,
    PREF_VALUE_CLOCK_MODE = 40,
    PREF_VALUE_MOBILE_UI_SCALE = 41,
    PREF_VALUE_GAMEPAD_CURSOR_SPEED = 42,
    PREF_VALUE_LAST_LOGIN_METHOD = 43,
};

// Named flags (the local ones carry names; 2 and 3 hold the chat filter).
enum PrefFlag : uint32_t {
    PREF_FLAG_CHAT_FILTER_HIGH = 2,
    PREF_FLAG_CHAT_FILTER_OFF = 3,
    PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT = 19,
    PREF_FLAG_AUTO_HIDE_UI = 20,
    PREF_FLAG_POST_PROCESS = 44,
    PREF_FLAG_EMAIL_ADDRESS = 45,
    PREF_FLAG_WINDOWED = 46,
    PREF_FLAG_SOUND_EAX = 54,
    PREF_FLAG_SOUND_GLOBAL_FOCUS = 55,
    PREF_FLAG_SOUND_HARDWARE_3D = 56,
    PREF_FLAG_VERTICAL_SYNC = 65,
    PREF_FLAG_SOUND_OPTIMIZE_STEREO = 78,
    PREF_FLAG_NO_LOD = 84,
    PREF_FLAG_POST_PROC_BLOOM_HD = 98,
    PREF_FLAG_POST_PROC_FXAA = 99,
    PREF_FLAG_POST_PROC_SSAO = 100,
    PREF_FLAG_DIALOG_PINNING = 103,
    PREF_FLAG_START_MENU_DRAGGING = 105,
    PREF_FLAG_SOUND_SOFTWARE_3D = 106,
};

// A window's placement: bit 0 visible, bit 1 default placement, bits 2/4
// anchoring of the x pair, 3/5 of the y pair, bit 6 an extra bit the game
// windows keep.
struct PrefWindowState {
    uint32_t flags;
    float x1;
    float y1;
    float x2;
    float y2;
};
static_assert(sizeof(PrefWindowState) == 20);

// What the preferences need from the rest of the client; any may be null.
struct PrefHooks {
    // The UI broadcast of a change (FrameBroadcast).
    void (*broadcast)(uint32_t msg, uint32_t pref, uintptr_t value);
    // The frame system's key remap table.
    void (*setKeyRemapTable)(const uint32_t keys[KEYS]);
    // Hands a built record to its server: the account record to the
    // authentication server, the character record to the game server.
    void (*sendRecord)(uint32_t location, uint32_t bytes, const void* data);
    // The account's territory (chat filter level 3 in territories 5 and 6).
    uint32_t (*getAccountTerritory)();
    // The graphics adapter: capability flags, video memory in bytes and two
    // capability levels; false when there is no adapter information.
    bool (*getAdapterCaps)(bool fromDevice, uint32_t* caps, uint64_t* videoBytes, uint32_t* c, uint32_t* d);
};
void PrefSetHooks(const PrefHooks& hooks);
// The constant default key bindings (all zeros until the key tables set them).
void PrefSetDefaultKeys(const uint32_t keys[KEYS]);
const uint32_t* PrefGetDefaultKeys();

// Life cycle.
void PrefLoad();         // defaults, then the local profile
void PrefSave();         // at shut-down: the local profile when dirty
void PrefClose();        // before the archive closes: save, then uninitialized
void PrefResetRemote();  // each completed login, before the account record
bool PrefIsInitialized();

// Reading.
uint32_t PrefGetFlag(uint32_t pref);
uint32_t PrefGetEnum(uint32_t pref);
uint32_t PrefGetEnumIndex(uint32_t pref);
uint32_t PrefGetValue(uint32_t pref);
const char16_t* PrefGetString(uint32_t pref);
void PrefGetWindow(uint32_t pref, PrefWindowState* out);
bool PrefIsWindowVisible(uint32_t pref);
bool PrefGetWindowExtraFlag(uint32_t pref);
bool PrefIsWindowDefault(uint32_t pref);
const uint32_t* PrefGetKeys();
uint32_t PrefGetChatFilterLevel();
uint32_t PrefGetPostProcMask();
void PrefGetGraphicsDefaults(bool fromDevice, uint32_t out[7]);

// Writing.
void PrefSetFlag(uint32_t pref, uint32_t value);
void PrefSetEnum(uint32_t pref, uint32_t value);
void PrefSetValue(uint32_t pref, uint32_t value);
void PrefSetString(uint32_t pref, const char16_t text[]);
void PrefSetWindow(uint32_t pref, const PrefWindowState* state);
void PrefSetWindowVisible(uint32_t pref, bool visible);
void PrefResetWindow(uint32_t pref);
void PrefSetKeys(uint32_t count, const uint32_t keys[]);
void PrefSetChatFilterLevel(uint32_t level);

// Window placement conversions for the game windows (no side effects).
void PrefWindowStateFromPlacement(const uint32_t placement[5], PrefWindowState* out);
void PrefMergeWindowPlacement(uint32_t pref, const uint32_t placement[5], PrefWindowState* out);

// Dirty tracking. volatility 0: flush within 3 s; 1 (windows): within 30 s.
void PrefMarkDirty(uint32_t location, uint32_t volatility);
uint32_t PrefGetDirtyMask();
// Runs a location's flush now (what its timer does).
void PrefFlush(uint32_t location);
