// The pre-game scene: the frame (child 5 of the game frame) that owns the
// 3-D backdrop behind the login, character selection and character creation
// screens and hosts those screens as its children. It keeps one slot per
// character of the account (UiPregameSlots), frames the focused character
// with the orbit camera (UiPregameCamera), draws the backdrop and the focused
// character in its 3-D pass, switches between the screens when they ask, and
// passes their notifications on to the game frame.
//
// How the screens plug in:
// - each screen registers its frame procedure for its child code with
//   UiPregameSetScreenProc (login 0, selection 1, creation 2, download status
//   3); a screen without a procedure is an empty frame;
// - the character model class registers UiPregameModelHooks; without them
//   every slot is empty and only the backdrop shows;
// - the screens talk to the scene with FrameSend (the UI_PREGAME_MSG_*
//   messages) and FrameNotify (the notification ids below, as the parent
//   sees them).
//
// Scene models whose data files are not in the archive are left out: the
// backdrop then is the fog colour. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Ui/PreGame/UiPregameCamera.h"
#include "Game/Ui/PreGame/UiPregameSlots.h"
#include "Game/Ui/UiMsg.h"

// Children of the scene, by child code.
enum : uint32_t {
    UI_PREGAME_CHILD_LOGIN = 0,
    UI_PREGAME_CHILD_SELECT = 1,
    UI_PREGAME_CHILD_CREATE = 2,
    UI_PREGAME_CHILD_DOWNLOAD = 3,
    UI_PREGAME_CHILDREN = 4,
};

// The scene's messages besides those of UiMsg.h (84, 85, 92-94, 96, 97).
enum : uint32_t {
    UI_PREGAME_MSG_CREATION_GET_HEIGHT = 86,     // out: float
    UI_PREGAME_MSG_CREATION_GET_SPAN = 87,       // out: float[2], screen y low and high
    UI_PREGAME_MSG_CREATION_SET_APPEARANCE = 88, // data: UiPregameAppearanceRec
    UI_PREGAME_MSG_CREATION_SET_ITEM = 89,       // data: UiPregameSetItemRec
    UI_PREGAME_MSG_CREATION_FOCUS = 90,          // data: uint32_t flag
    UI_PREGAME_MSG_CREATION_GET_SLOT = 91,       // out: uint32_t
    UI_PREGAME_MSG_SET_CAMERA_MODE = 95,         // data: uint32_t mode
    // data: const MathRect*, the part of the screen (UI units) the close-up
    // keeps the figure in, clear of the screens' panels; null or empty: all
    UI_PREGAME_MSG_CREATION_SET_FIGURE_AREA = 98,
};

// Notifications of the login screen (child 0) to the scene.
enum : uint32_t {
    UI_PREGAME_LOGIN_NOTIFY_DONE = 7,     // passed on as 12
    UI_PREGAME_LOGIN_NOTIFY_QUIT = 8,     // passed on as 7
    UI_PREGAME_LOGIN_NOTIFY_ACCOUNT = 9,  // passed on as 10 with 0
};
// Notifications of the selection screen (child 1) to the scene.
enum : uint32_t {
    UI_PREGAME_SELECT_NOTIFY_PLAY = 7,         // passed on as 8 with 0
    UI_PREGAME_SELECT_NOTIFY_ADD = 8,          // param: const UiPregameAddCharacterRec*
    UI_PREGAME_SELECT_NOTIFY_CREATE = 9,       // param: the slot for the new character
    UI_PREGAME_SELECT_NOTIFY_DROP_ALL = 10,
    UI_PREGAME_SELECT_NOTIFY_REMOVE = 11,      // param: const char16_t* name
    UI_PREGAME_SELECT_NOTIFY_LOGOUT = 12,
    UI_PREGAME_SELECT_NOTIFY_PASS_11 = 13,     // passed on as 11
    UI_PREGAME_SELECT_NOTIFY_RENAME = 14,      // param: const char16_t[40]: old name, new name
    UI_PREGAME_SELECT_NOTIFY_PASS_13 = 15,     // passed on as 13
    UI_PREGAME_SELECT_NOTIFY_FOCUS = 16,       // param: const char16_t* name, or 0
    UI_PREGAME_SELECT_NOTIFY_PASS_14 = 17,     // passed on as 14
};
// Notifications of the creation screen (child 2) to the scene.
enum : uint32_t {
    UI_PREGAME_CREATE_NOTIFY_END = 7,
    UI_PREGAME_CREATE_NOTIFY_PASS_15 = 8,  // passed on as 15
};
// Messages the scene sends the selection screen.
enum : uint32_t {
    UI_PREGAME_SELECT_MSG_GET_SLOT = 84,   // out: uint32_t, the selected slot (-1 none)
    UI_PREGAME_SELECT_MSG_FOCUSED = 86,    // data: const char16_t* name of the focused slot, or null
    UI_PREGAME_SELECT_MSG_REFRESH = 87,
};
// The login screen's dialog (its child 11) takes the prefilled password as
// its message 84.
constexpr uint32_t UI_PREGAME_LOGIN_DIALOG_CODE = 11;
constexpr uint32_t UI_PREGAME_LOGIN_DIALOG_MSG_PASSWORD = 84;

// The fog colour, also the backdrop's clear colour.
constexpr uint32_t UI_PREGAME_FOG_COLOR = 0xFF111523u;
constexpr float UI_PREGAME_FOG_START = 1190.0f;
constexpr float UI_PREGAME_FOG_END = 13503.0f;
// The stance every character stands in.
constexpr uint32_t UI_PREGAME_STAND_SEQUENCE = 0x8985FC38u;
// Music and ambient sound files.
constexpr uint32_t UI_PREGAME_MUSIC_FILE = 134812;
constexpr uint32_t UI_PREGAME_AMBIENT_FILE = 96693;
// How they are played: music, and an effect; neither keeps a handle.
constexpr uint32_t UI_PREGAME_MUSIC_FLAGS = 0x43;
constexpr uint32_t UI_PREGAME_AMBIENT_FLAGS = 0x41;
// The music is fetched at once (cancelable, ahead of the usual files).
constexpr uint32_t UI_PREGAME_MUSIC_DOWNLOAD_FLAGS = 0x11;
constexpr uint32_t UI_PREGAME_MUSIC_TIMER = 2;
// Back from the game world, the selection is entered on the scene's first
// timer tick rather than inside its creation: the select screen announces
// its characters at once, and the scene's subclass that turns those
// announcements into characters exists only once the creation has returned.
constexpr uint32_t UI_PREGAME_SELECT_TIMER = 3;

// The scene models, by index, and their data files.
enum : uint32_t {
    UI_PREGAME_MODEL_BACKDROP = 0,
    UI_PREGAME_MODEL_EFFECT = 1,
    UI_PREGAME_MODEL_PART_PLAIN = 2,
    UI_PREGAME_MODEL_PART_CAPABLE = 3,
    UI_PREGAME_MODEL_REFLECTIVE = 4,
    UI_PREGAME_MODEL_PEDESTAL = 5,
    UI_PREGAME_MODEL_SKY = 6,
    UI_PREGAME_MODEL_PART_A = 7,
    UI_PREGAME_MODEL_PART_B = 8,
    UI_PREGAME_MODELS = 9,
};
extern const uint32_t kUiPregameModelFiles[UI_PREGAME_MODELS];

// Data of UI_PREGAME_SELECT_NOTIFY_ADD: the raw character summary record and
// the character model the selection screen built (either may be null: the
// scene then appends an empty slot).
struct UiPregameAddCharacterRec {
    const void* summary;
    uint32_t summaryBytes;
    UiPregameModel model;
};

// Data of UI_PREGAME_MSG_CREATION_SET_APPEARANCE: the packed appearance in
// the character model's own format.
struct UiPregameAppearanceRec {
    const uint8_t* bytes;
    uint32_t count;
};

// Data of UI_PREGAME_MSG_CREATION_SET_ITEM.
struct UiPregameSetItemRec {
    uint32_t item;
    uint32_t index;
};

// A decoded summary as the scene uses it.
struct UiPregameCharacter {
    char16_t name[UI_PREGAME_NAME_UNITS];
    uint32_t appearanceSlot4;  // below 3: the model takes the packed appearance
    std::vector<uint8_t> appearance;
    UiPregameSummary summary;
};

// What the scene asks of the character models. Every member may be null
// (that step is skipped); without references (addRef and release) slots hold
// no model at all.
struct UiPregameModelHooks {
    void (*addRef)(UiPregameModel model);
    void (*release)(UiPregameModel model);
    UiPregameModel (*create)();  // with one reference held
    // Decodes a raw summary record; false when it is corrupt (what was
    // decoded is still used).
    bool (*decodeSummary)(const void* raw, uint32_t bytes, UiPregameCharacter* out);
    // Stands the model at the position facing forward in the stance, with a
    // random phase.
    void (*place)(UiPregameModel model, const MathVec3& position, const MathVec3& forward, uint32_t sequence);
    // Packed appearance bytes (empty: the default appearance).
    void (*setAppearance)(UiPregameModel model, const uint8_t* appearance, uint32_t bytes);
    void (*setItem)(UiPregameModel model, uint32_t item, uint32_t index);
    void (*setActive)(UiPregameModel model);
    // Height and the two reference heights; references of 0: not loaded.
    void (*getHeights)(UiPregameModel model, float* height, float* ref1, float* ref2);
    // Steps the model by seconds and appends its renderer models.
    void (*tick)(UiPregameModel model, float seconds, std::vector<HGrModel>* list);
    // Appends the model's renderer models as they are (for drawing).
    void (*addToList)(UiPregameModel model, std::vector<HGrModel>* list);
    float (*getScale)(UiPregameModel model);
    // Equipment: item kinds, the data files of a summary, dressing.
    unsigned (*itemKind)(uint32_t item);
    bool (*filesReady)(const UiPregameSummary& summary, bool request);
    void (*equip)(UiPregameModel model, const UiPregameEquipEntry& entry);
    void (*resetEquipment)(UiPregameModel model);
    void (*dressDefault)(UiPregameModel model, uint32_t chapter);
    // Half the figure's width about where it stands (0: not known yet); the
    // close-up keeps the figure clear of the screens' panels with it.
    float (*getRadius)(UiPregameModel model);
};
void UiPregameSetModelHooks(const UiPregameModelHooks* hooks);  // null: none

// What the scene does outside the UI when it returns to the login screen
// (the defaults log out of the authentication server) and which files it
// finds in the archive (default: the default archive).
struct UiPregameServices {
    void (*logout)();
    bool (*fileExists)(uint32_t fileId);
    // Starts a sound file with the sound system's flags (default: the sound
    // system's SndPlay; null: silent).
    void (*playSound)(uint32_t fileId, uint32_t flags);
    // Where the sound listener stands and faces (null: not moved).
    void (*setListener)(const MathVec3& position, const MathVec3& facing);
    // Asks the file servers for a data file the archive lacks, with the
    // download flags (default: the download front end, when it is enabled).
    void (*requestFile)(uint32_t fileId, uint32_t flags);
};
void UiPregameSetServices(const UiPregameServices* services);  // null: defaults
// An interface sound (UiSound.h's flags) through the services' player
// (nothing without one): the screens' clicks and the cards' sounds.
void UiPregamePlayUiSound(uint32_t fileId);

// The procedure of a screen (null: an empty frame) and the name its forms
// know it by (null: none; the download status frame is "DnStat").
void UiPregameSetScreenProc(uint32_t childCode, FrameProc proc, const char16_t* name = nullptr);

int32_t UiPregameProc(const FrameMsgHdr& hdr, void* data, void* out);

// The scene frame, or 0 while there is none.
FrameId UiPregameGetFrame();
// 1 login, 2 selection, 3 creation, 5 none (the UI_STATE_PREGAME_* values).
uint32_t UiPregameGetState();
// The slots and the camera of the live scene (null while there is none).
const UiPregameSlots* UiPregameGetSlots();
const UiPregameCamera* UiPregameGetCamera();
// Whether the shown scene's camera still glides (UiPregameCameraIsMoving),
// for scripts that wait for the screen to stand still.
bool UiPregameIsMoving();
// Whether the scene stands still and shows the picture kept of it
// (UiPregameStill.h).
bool UiPregameShowsKeptPicture();
// Focuses a slot (-1: none); with tellSelection the selection screen hears
// the focused character's name.
void UiPregameSelectSlot(unsigned slot, bool tellSelection);
