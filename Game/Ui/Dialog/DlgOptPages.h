// The pages of the options window and what their tests and the window
// share: the page procedures, and the child codes of the general page.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t DlgOptGeneralProc(const FrameMsgHdr& hdr, void* data, void* out);

// General page children: labels 0..3 and 29..31, check boxes 5..28, the
// header 32 and the lists and sliders 33..38 (the clock list is 4).
enum : uint32_t {
    DLG_OPT_GENERAL_LANGUAGES_TEXT = 0,
    DLG_OPT_GENERAL_AUDIO_TEXT = 1,
    DLG_OPT_GENERAL_FILTER_TEXT = 2,
    DLG_OPT_GENERAL_CLOCK_TEXT = 3,
    DLG_OPT_GENERAL_CLOCK_LIST = 4,
    DLG_OPT_GENERAL_CHECK_FIRST = 5,
    DLG_OPT_GENERAL_CHECK_KOREAN_RATINGS = 10,
    DLG_OPT_GENERAL_CHECK_LAST = 28,
    DLG_OPT_GENERAL_FLOATER_TEXT = 29,
    DLG_OPT_GENERAL_FOV_TEXT = 30,
    DLG_OPT_GENERAL_ROTATE_TEXT = 31,
    DLG_OPT_GENERAL_HEADER = 32,
    DLG_OPT_GENERAL_LANGUAGES_LIST = 33,
    DLG_OPT_GENERAL_AUDIO_LIST = 34,
    DLG_OPT_GENERAL_FILTER_LIST = 35,
    DLG_OPT_GENERAL_FLOATER_SLIDER = 36,
    DLG_OPT_GENERAL_FOV_SLIDER = 37,
    DLG_OPT_GENERAL_ROTATE_SLIDER = 38,
};

// A check box row of the general page: its child code, frame name, text,
// flag preference and whether checked means the flag is clear.
struct DlgOptGeneralCheck {
    uint32_t childCode;
    const char16_t* name;
    uint32_t textId;
    uint32_t flag;
    bool inverted;
};
extern const DlgOptGeneralCheck kDlgOptGeneralChecks[24];

// The audio list's item that makes the audio follow the text language.
constexpr uint32_t DLG_OPT_AUDIO_MATCH_TEXT = 0xFFFF;

// The key-binding page: pick an action, see its keys, capture a key in the
// small field and assign it (a key bound to another action moves), remove
// a key, restore the defaults or undo every change since the page opened.
// Every change is stored at once. At most one page exists.
int32_t DlgKeyProc(const FrameMsgHdr& hdr, void* data, void* out);
// The capture field: swallows characters, captures the key pressed and
// tells its parent DLG_KEY_NOTIFY_CAPTURED with the key (0xFFFFFFFF when
// Backspace cleared a shown key).
int32_t DlgKeyCaptureProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    DLG_KEY_CODE_HEADER = 0,
    DLG_KEY_CODE_ACTION_LABEL = 1,
    DLG_KEY_CODE_ACTIONS = 2,
    DLG_KEY_CODE_DESCRIPTION = 3,
    DLG_KEY_CODE_KEYS_LABEL = 4,
    DLG_KEY_CODE_KEYS = 5,
    DLG_KEY_CODE_CAPTURE_LABEL = 6,
    DLG_KEY_CODE_CAPTURE_TEXT = 7,
    DLG_KEY_CODE_CAPTURE = 8,
    DLG_KEY_CODE_ASSIGN = 9,
    DLG_KEY_CODE_REMOVE = 10,
    DLG_KEY_CODE_DEFAULTS = 11,
    DLG_KEY_CODE_UNDO = 12,
    DLG_KEY_NOTIFY_CAPTURED = 13,
};
// The key that can never be bound (the frame system's unknown key).
constexpr uint32_t DLG_KEY_UNBINDABLE = 116;

// The sound page: master and channel volumes, muting in the background,
// quality, software 3-D sound, stereo optimisation, the device in use, a
// button that restores the sound defaults and the music plug-in's state.
// Every change goes to the sound system and the preferences at once.
int32_t DlgOptSoundProc(const FrameMsgHdr& hdr, void* data, void* out);
// Sets every control from the sound system's current values.
void DlgOptSoundRefresh(FrameId page);

enum : uint32_t {
    DLG_OPT_SOUND_HEADER = 0,
    DLG_OPT_SOUND_MASTER = 2,
    DLG_OPT_SOUND_MUSIC = 4,
    DLG_OPT_SOUND_BACKGROUND = 6,
    DLG_OPT_SOUND_EFFECTS = 8,
    DLG_OPT_SOUND_DIALOG = 10,
    DLG_OPT_SOUND_INTERFACE = 12,
    DLG_OPT_SOUND_MUTE_INACTIVE = 13,
    DLG_OPT_SOUND_QUALITY = 17,
    DLG_OPT_SOUND_STEREO = 18,
    DLG_OPT_SOUND_DEVICE = 19,
    DLG_OPT_SOUND_SOFTWARE_3D = 20,
    DLG_OPT_SOUND_DEFAULTS = 21,
    DLG_OPT_SOUND_PLUGIN_STATUS = 22,
};
// The device line's text for a sound device kind.
uint32_t DlgOptSoundDeviceTextId(uint32_t kind);

// The gamepad page (with the gamepad feature): the gamepad switch, cursor
// speed presets with a custom slider, and the advanced targeting mode.
int32_t DlgOptGamepadProc(const FrameMsgHdr& hdr, void* data, void* out);
enum : uint32_t {
    DLG_OPT_GAMEPAD_HEADER = 0,
    DLG_OPT_GAMEPAD_ENABLE = 2,
    DLG_OPT_GAMEPAD_PRESET = 4,
    DLG_OPT_GAMEPAD_SPEED = 5,
    DLG_OPT_GAMEPAD_SPEED_TEXT = 6,
    DLG_OPT_GAMEPAD_TARGETING = 7,
};
