// The pre-game scene's frame procedure: screens, slots and notifications
// (see UiPregame.h). The 3-D side is in UiPregameRender.cpp.
#include "Game/Ui/PreGame/UiPregame.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Sound/Snd.h"
#include "Game/Download/Download.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/PreGame/UiPregameScene.h"
#include "Game/Ui/UiSound.h"

namespace {

// Styles of the screens.
constexpr uint32_t kStyleScreen = FRAME_STYLE_FILL_PARENT;
// The class's own style bit: the frame draws 3-D content in its client rect.
constexpr uint32_t kStyle3d = FRAME_STYLE_MOUSE_NDC;
// Mouse input the scene takes: middle and right buttons and the wheel.
constexpr uint32_t kMouseFlags = FRAME_MOUSE_MIDDLE | FRAME_MOUSE_RIGHT | FRAME_MOUSE_WHEEL;
// The selection screen's arrow hotkeys, whatever the modifiers.
constexpr uint32_t kHotkeys[] = {0x1C, 0x1D, 0x1E, 0x1F};
// What logging out resets: the remembered character and automatic play.
constexpr uint32_t kPrefValueLastCharacter = 43;
constexpr uint32_t kPrefFlagAutoPlay = 104;
constexpr float kLoginFadeSeconds = 0.25f;

// Notifications passed on to the game frame.
enum : uint32_t {
    // These ids are the scene's own and do not line up with the ones the screens send. Login's 8
    // (quit) leaves as 7, while the selection's 7 (play) leaves as 8, so an id must go through
    // OnNotify's mapping and never be forwarded as it came.
    PARENT_LOGIN_QUIT = 7,
    PARENT_PLAY = 8,
    PARENT_ACCOUNT = 10,
    PARENT_SELECT_11 = 11,
    PARENT_LOGIN_DONE = 12,
    PARENT_SELECT_13 = 13,
    PARENT_SELECT_14 = 14,
    PARENT_CREATE_15 = 15,
};

// What CreateScreen needs for one child code. The table is independent of any scene, so a screen
// can be registered before the scene is created.
struct ScreenReg {
    FrameProc proc;
    const char16_t* name;
};

// The one live scene: set in OnCreate, null again after OnDestroy. Most helpers below use it
// unchecked and rely on UiPregameProc having found it; those reachable from outside test it
// themselves.
UiPregameScene* s_scene;
ScreenReg s_screens[UI_PREGAME_CHILDREN] = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
                                            {nullptr, u"DnStat"}};
// Static, so every hook is null until UiPregameSetModelHooks runs; each use tests the member it
// calls.
UiPregameModelHooks s_hooks;

void DefaultLogout() {
    NetGameClientDisconnect();
}

// File id 0 means no file and is answered without asking the archive.
bool DefaultFileExists(uint32_t fileId) {
    return fileId && FileExistsId(nullptr, fileId, 0);
}

// The sound system logs nothing per sound, so the scene says which of its
// sounds it started (while sound is on).
void DefaultPlaySound(uint32_t fileId, uint32_t flags) {
    if (SndIsOff())
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    // Nothing here keeps the sound's handle, so it is detached as soon as the sound has started.
    if (HSound sound = SndPlay(path, flags))
        SndDetach(sound);
    LogWrite(LOG_DEBUG, "Pre-game: sound %u started (flags %#x)", fileId, flags);
}

void DefaultRequestFile(uint32_t fileId, uint32_t flags) {
    if (DownloadIsEnabled())
        DownloadRequestFiles(1, &fileId, flags);
}

// The null member is setListener: by default the sound listener is not moved.
const UiPregameServices kDefaultServices = {DefaultLogout, DefaultFileExists, DefaultPlaySound, nullptr,
                                            DefaultRequestFile};
UiPregameServices s_services = kDefaultServices;

// Character operations of the slots, on the registered hooks.
void OpAddRef(void*, UiPregameModel model) {
    if (s_hooks.addRef)
        s_hooks.addRef(model);
}
void OpRelease(void*, UiPregameModel model) {
    if (s_hooks.release)
        s_hooks.release(model);
}
UiPregameModel OpCreate(void*) {
    return s_hooks.create ? s_hooks.create() : nullptr;
}
// Without the hook every item is of kind 0.
unsigned OpItemKind(void*, uint32_t item) {
    return s_hooks.itemKind ? s_hooks.itemKind(item) : 0;
}
// Without the hook files count as ready, so a model class that does not track its files is not
// held up by them.
bool OpFilesReady(void*, const UiPregameSummary& summary, bool request) {
    return s_hooks.filesReady ? s_hooks.filesReady(summary, request) : true;
}
void OpEquip(void*, UiPregameModel model, const UiPregameEquipEntry& entry) {
    if (s_hooks.equip)
        s_hooks.equip(model, entry);
}
void OpResetEquipment(void*, UiPregameModel model) {
    if (s_hooks.resetEquipment)
        s_hooks.resetEquipment(model);
}
void OpDressDefault(void*, UiPregameModel model, uint32_t chapter) {
    if (s_hooks.dressDefault)
        s_hooks.dressDefault(model, chapter);
}
// The slots' timers run on the scene's own frame and come back through FRAME_MSG_TIMER to OnTimer.
// s_scene must therefore be set before the slots start one, which rules out doing so while the
// scene is being constructed.
void OpStartTimer(void*, unsigned timer, float seconds) {
    FrameSetTimer(s_scene->frame, timer, seconds);
}
void OpKillTimer(void*, unsigned timer) {
    FrameKillTimer(s_scene->frame, timer);
}

// Taking references is of use only if they can be given back, so one hook without the other counts
// as having neither.
bool ModelsHeld() {
    return s_hooks.addRef && s_hooks.release;
}

// A screen that is alive and not on its way out.
FrameId Screen(uint32_t code) {
    // UiPregameGetState may ask while there is no scene; every screen is then absent.
    if (!s_scene)
        return 0;
    const FrameId child = FrameGetChild(s_scene->frame, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

// Looks the old child up directly rather than through Screen, so a screen already on its way out
// is found as well and two children do not share a code. A code without a registered procedure
// passes null and gives an empty frame.
FrameId CreateScreen(uint32_t code, uint32_t styles, uintptr_t param) {
    if (const FrameId old = FrameGetChild(s_scene->frame, code))
        FrameDestroy(old);
    return FrameCreate(s_scene->frame, styles, code, s_screens[code].proc, param, s_screens[code].name);
}

// Goes through Screen, so a missing child or one already being destroyed is left alone.
void DestroyScreen(uint32_t code) {
    if (const FrameId child = Screen(code))
        FrameDestroy(child);
}

// Pairs with FrameUnregisterHotkeys in ReturnToLogin. It runs both when the selection is entered
// and when creation ends.
void RegisterHotkeys() {
    for (uint32_t key : kHotkeys)
        FrameRegisterHotkey(s_scene->frame, key, FRAME_HOTKEY_ANY_MODIFIERS);
}

// Stands the model on the camera's pivot, facing the way the camera code names as forward, so
// figure and orbit share one centre. Every character is placed this way, whether added or newly
// created.
void StandModel(UiPregameModel model) {
    if (s_hooks.place)
        s_hooks.place(model, s_scene->camera.pivot, UiPregameStandForward(&s_scene->camera),
                      UI_PREGAME_STAND_SEQUENCE);
}

// The select screen announces its characters while it is being created, so AddCharacter may
// already run inside CreateScreen. Whatever those notifications rely on has to be ready before
// that call.
void EnterSelection() {
    FrameBroadcast(UI_MSG_PREGAME_SELECT_ENTER, nullptr, nullptr);
    RegisterHotkeys();
    CreateScreen(UI_PREGAME_CHILD_SELECT, kStyleScreen, 0);
    UiPregameSetCameraMode(s_scene, UI_PREGAME_CAMERA_SELECT);
}

// Goes back from creation to the selection screen, which was only hidden meanwhile and still knows
// its slot. When the selection is gone too, as on leaving the game, only the creation screen's
// removal and the hotkeys remain.
void CreationEnd() {
    DestroyScreen(UI_PREGAME_CHILD_CREATE);
    RegisterHotkeys();
    const FrameId select = Screen(UI_PREGAME_CHILD_SELECT);
    if (!select)
        return;
    // Starts as none, so a selection screen that does not answer the message leaves no slot
    // focused.
    uint32_t slot = UI_PREGAME_SLOT_NONE;
    FrameSend(select, UI_PREGAME_SELECT_MSG_GET_SLOT, nullptr, &slot);
    // With 3 slots, 0 to 2 pass and 3 or more is logged and turned into none. None itself is a
    // valid answer and is not logged. UiPregameSelectSlot asserts the same range, so the value is
    // checked before it gets there.
    if (slot != UI_PREGAME_SLOT_NONE && slot >= s_scene->slots.Count()) {
        LogWrite(LOG_ERROR, "Pre-game: the selection screen names slot %u of %u", slot, s_scene->slots.Count());
        slot = UI_PREGAME_SLOT_NONE;
    }
    // The slot came from the selection screen itself, so it need not be told.
    UiPregameSelectSlot(slot, false);
    if (UiPregameModel model = s_scene->slots.Model(slot); model && s_hooks.setActive)
        s_hooks.setActive(model);
    FrameShow(select, true);
    FrameEnable(select, true);
    UiPregameSetCameraMode(s_scene, UI_PREGAME_CAMERA_SELECT);
}

// Tears the account's state down and shows a fresh login screen. Slots and selection go before the
// logout, and the login screen is created after it, so it never starts under the old session. It
// gets no login data.
void ReturnToLogin(bool hidden) {
    const FrameId frame = s_scene->frame;
    s_scene->slots.Reset();  // the deferred loads and their timer go too
    FrameUnregisterHotkeys(frame);
    DestroyScreen(UI_PREGAME_CHILD_SELECT);
    // Cleared through UiPregameSelectSlot rather than on the slots directly, so the camera's
    // framing follows the loss of focus.
    if (s_scene->slots.Focused() != UI_PREGAME_SLOT_NONE)
        UiPregameSelectSlot(UI_PREGAME_SLOT_NONE, false);
    if (s_services.logout)
        s_services.logout();
    CreateScreen(UI_PREGAME_CHILD_LOGIN, hidden ? kStyleScreen | 0x1 : kStyleScreen, 0);
    UiPregameCameraToLogin(s_scene);
    FrameBroadcast(UI_MSG_PREGAME_LOGIN_ENTER, nullptr, nullptr);
}

// Turns one announced character into a slot. When the summary, the model or a needed hook is
// missing, an empty slot is still appended: skipping it would move every later character down by
// one index.
void AddCharacter(const UiPregameAddCharacterRec* rec) {
    UiPregameSlots& slots = s_scene->slots;
    if (!rec || !rec->summary || !rec->model || !ModelsHeld() || !s_hooks.decodeSummary) {
        slots.AddCharacter(nullptr, nullptr, nullptr);
        return;
    }
    UiPregameCharacter character = {};
    const bool valid = s_hooks.decodeSummary(rec->summary, rec->summaryBytes, &character);
    // Done before the validity check because a corrupt record is used as well. It guarantees the
    // name ends inside the array, which the loop below relies on.
    character.name[UI_PREGAME_NAME_UNITS - 1] = 0;
    if (!valid) {
        char name[UI_PREGAME_NAME_UNITS * 3] = {};
        size_t n = 0;
        // Makes a plain name for the log: each unit gives one character, and anything from 0x80 up
        // becomes a question mark. A character stored as a surrogate pair thus shows as two. The
        // zeroed buffer and the n + 1 bound keep a terminator at the end.
        for (unsigned i = 0; character.name[i] && n + 1 < sizeof(name); ++i)
            name[n++] = character.name[i] < 0x80 ? char(character.name[i]) : '?';
        // Only reported: the character still gets its slot, with whatever was decoded.
        LogWrite(LOG_ERROR, "Character summary invalid for '%s'.  Please log in with this character to correct the problem.",
                 name);
    }
    // The model is dressed before it is equipped, so it stands first.
    StandModel(rec->model);
    if (s_hooks.setAppearance) {
        // A value of 2 passes the packed bytes on; 3 or more passes none, which the hook takes as
        // the default appearance.
        if (character.appearanceSlot4 < 3)
            s_hooks.setAppearance(rec->model, character.appearance.data(), uint32_t(character.appearance.size()));
        else
            s_hooks.setAppearance(rec->model, nullptr, 0);
    }
    // The name and summary point into the local character, which ends with this function.
    slots.AddCharacter(character.name, rec->model, &character.summary);
}

// Opens the creation screen for a slot the selection screen chose. The selection is disabled
// first, so it takes no further input while the switch is under way, and is enabled again if the
// slot is refused.
void BeginCreation(uintptr_t slot) {
    const FrameId select = Screen(UI_PREGAME_CHILD_SELECT);
    if (select)
        FrameEnable(select, false);
    // Compared at full pointer width before it is narrowed. Where pointers have 64 bits,
    // 0x100000000 would otherwise shrink to slot 0 and pass.
    if (slot >= s_scene->slots.Count()) {
        LogWrite(LOG_ERROR, "Pre-game: creation asked in slot %u of %u", unsigned(slot), s_scene->slots.Count());
        if (select)
            FrameEnable(select, true);
        return;
    }
    // Only notes where the new character will go; its model is made later, in CreationBegin.
    s_scene->slots.SetCreateSlot(unsigned(slot));
    // Hidden rather than destroyed, because CreationEnd asks this screen for its slot and shows it
    // again.
    if (select)
        FrameShow(select, false);
    CreateScreen(UI_PREGAME_CHILD_CREATE, kStyleScreen, 0);
    UiPregameCameraToLogin(s_scene);
    UiPregameSelectSlot(UI_PREGAME_SLOT_NONE, false);
}

// Puts the screens away and makes the new character's model in the slot BeginCreation noted.
// Without such a slot the message does nothing.
void CreationBegin() {
    UiPregameSlots& slots = s_scene->slots;
    if (slots.CreateSlot() == UI_PREGAME_SLOT_NONE)
        return;
    for (uint32_t code : {UI_PREGAME_CHILD_CREATE, UI_PREGAME_CHILD_SELECT}) {
        if (const FrameId screen = Screen(code)) {
            FrameEnable(screen, false);
            FrameShow(screen, false);
        }
    }
    // A creation is already running, so a repeated message hides the screens again but does not
    // make a second model.
    if (slots.CharCreation() != UI_PREGAME_SLOT_NONE)
        return;
    if (!s_hooks.create || !ModelsHeld()) {
        LogWrite(LOG_ERROR, "Pre-game: no character model class to create a character with");
        return;
    }
    if (!slots.CreationBegin())
        return;
    UiPregameModel model = slots.Model(slots.CharCreation());
    if (!model)
        return;
    if (s_hooks.setActive)
        s_hooks.setActive(model);
    StandModel(model);
}

// Leaves the making of a character. If the creation screen still lives, the player returns to its
// play-mode choice; otherwise CreationEnd brings the selection back. In both cases the slots drop
// their creation state first, before CreationEnd focuses a slot.
void CreationReset() {
    if (const FrameId create = Screen(UI_PREGAME_CHILD_CREATE)) {
        FrameShow(create, true);
        FrameEnable(create, true);
        s_scene->slots.CreationReset();
        LogWrite(LOG_DEBUG, "Pre-game: creation left; the play-mode choice shows again");
    } else {
        s_scene->slots.CreationReset();
        CreationEnd();
        LogWrite(LOG_DEBUG, "Pre-game: creation left; the select screen shows again");
    }
    s_scene->slots.Select(UI_PREGAME_SLOT_NONE);
}

// Shows or hides the screen of the current state. UiPregameGetState has just found that screen
// alive, so Screen does not give 0 here. For the selection the slots are told as well, before the
// frame changes.
void ShowScreen(bool show) {
    switch (UiPregameGetState()) {
        case UI_STATE_PREGAME_LOGIN:
            FrameShow(Screen(UI_PREGAME_CHILD_LOGIN), show);
            break;
        case UI_STATE_PREGAME_CHAR_SELECT:
            if (show)
                s_scene->slots.ShowSelection();
            else
                s_scene->slots.HideSelection();
            FrameShow(Screen(UI_PREGAME_CHILD_SELECT), show);
            break;
        case UI_STATE_PREGAME_CHAR_CREATE_PREPARE:
            FrameShow(Screen(UI_PREGAME_CHILD_CREATE), show);
            break;
        default:
            break;
    }
}

void LoginDone() {
    DestroyScreen(UI_PREGAME_CHILD_SELECT);
    if (const FrameId login = Screen(UI_PREGAME_CHILD_LOGIN)) {
        // Disabled at once so it takes no input during the 0.25 second fade, at whose end it is
        // destroyed. Until then it lives beside the new selection screen, which is why
        // UiPregameGetState looks for the selection first.
        FrameEnable(login, false);
        FrameFadeOpacity(login, 1.0f, 0.0f, kLoginFadeSeconds, FRAME_FADE_DESTROY);
    }
    EnterSelection();
}

// Hands the password to the login screen's dialog, a grandchild of the scene. It belongs to the
// login state only, hence the assertion. The cast is needed because message data is an untyped,
// non-const pointer.
void LoginPrefill(const UiLoginPrefill* prefill) {
    ASSERTMSG(!Screen(UI_PREGAME_CHILD_SELECT), "IsStateLogin()");
    const FrameId login = Screen(UI_PREGAME_CHILD_LOGIN);
    const FrameId dialog = login ? FrameGetChild(login, UI_PREGAME_LOGIN_DIALOG_CODE) : 0;
    if (prefill && dialog)
        FrameSend(dialog, UI_PREGAME_LOGIN_DIALOG_MSG_PASSWORD, const_cast<char16_t*>(prefill->password), nullptr);
}

void Rename(const char16_t* names) {
    if (!names)
        return;
    // Both names come in one buffer: the new one starts UI_PREGAME_NAME_UNITS after the old,
    // however short the old one is.
    s_scene->slots.Rename(names, names + UI_PREGAME_NAME_UNITS);
}

// Used when the player logs out from the selection screen. Leaving through UI_MSG_GAME_LEAVE calls
// ReturnToLogin directly and so keeps both preferences.
void Logout() {
    PrefSetValue(kPrefValueLastCharacter, 0);
    PrefSetFlag(kPrefFlagAutoPlay, 0);
    ReturnToLogin(false);
}

int32_t OnNotify(const FrameNotifyRec& n) {
    const FrameId frame = s_scene->frame;
    // Child codes are unique only among the children of one parent. A deeper frame with code 0
    // would otherwise be taken for the login screen.
    if (FrameGetParent(n.childFrameId) != frame)
        return 0;
    switch (n.childCode) {
        case UI_PREGAME_CHILD_LOGIN:
            switch (n.notifyId) {
                case UI_PREGAME_LOGIN_NOTIFY_DONE: return FrameNotify(frame, PARENT_LOGIN_DONE, n.param, n.out);
                case UI_PREGAME_LOGIN_NOTIFY_QUIT: return FrameNotify(frame, PARENT_LOGIN_QUIT, n.param, n.out);
                case UI_PREGAME_LOGIN_NOTIFY_ACCOUNT: return FrameNotify(frame, PARENT_ACCOUNT, 0, n.out);
                default: return 0;
            }
        case UI_PREGAME_CHILD_SELECT:
            switch (n.notifyId) {
                case UI_PREGAME_SELECT_NOTIFY_PLAY: return FrameNotify(frame, PARENT_PLAY, 0, n.out);
                case UI_PREGAME_SELECT_NOTIFY_ADD:
                    // The parameter's meaning depends on the id: here a record, for CREATE a plain
                    // slot number, for REMOVE, RENAME and FOCUS text.
                    AddCharacter(reinterpret_cast<const UiPregameAddCharacterRec*>(n.param));
                    return 1;
                case UI_PREGAME_SELECT_NOTIFY_CREATE: BeginCreation(n.param); return 1;
                case UI_PREGAME_SELECT_NOTIFY_DROP_ALL: s_scene->slots.DropAll(); return 1;
                case UI_PREGAME_SELECT_NOTIFY_REMOVE:
                    s_scene->slots.RemoveByName(reinterpret_cast<const char16_t*>(n.param));
                    return 1;
                case UI_PREGAME_SELECT_NOTIFY_LOGOUT: Logout(); return 1;
                case UI_PREGAME_SELECT_NOTIFY_PASS_11: return FrameNotify(frame, PARENT_SELECT_11, n.param, n.out);
                case UI_PREGAME_SELECT_NOTIFY_RENAME: Rename(reinterpret_cast<const char16_t*>(n.param)); return 1;
                case UI_PREGAME_SELECT_NOTIFY_PASS_13: return FrameNotify(frame, PARENT_SELECT_13, n.param, n.out);
                case UI_PREGAME_SELECT_NOTIFY_FOCUS:
                    // The selection screen asked for this focus itself, so it is not told of it
                    // again.
                    UiPregameSelectSlot(s_scene->slots.FindSlot(reinterpret_cast<const char16_t*>(n.param)), false);
                    return 1;
                case UI_PREGAME_SELECT_NOTIFY_PASS_14: return FrameNotify(frame, PARENT_SELECT_14, n.param, n.out);
                default: return 0;
            }
        case UI_PREGAME_CHILD_CREATE:
            switch (n.notifyId) {
                case UI_PREGAME_CREATE_NOTIFY_END: CreationEnd(); return 1;
                case UI_PREGAME_CREATE_NOTIFY_PASS_15: return FrameNotify(frame, PARENT_CREATE_15, n.param, n.out);
                default: return 0;
            }
        default:
            return 0;
    }
}

void OnTimer(uint32_t timer) {
    if (timer == UI_PREGAME_DEFERRED_TIMER) {
        s_scene->slots.OnDeferredTimer();
    } else if (timer == UI_PREGAME_SELECT_TIMER) {
        // A login or selection screen may have come up between setting the timer and its tick; it
        // is then left as it is.
        if (!Screen(UI_PREGAME_CHILD_SELECT) && !Screen(UI_PREGAME_CHILD_LOGIN)) {
            LogWrite(LOG_DEBUG, "Pre-game: back from the game; the select screen shows");
            EnterSelection();
        }
    } else if (timer == UI_PREGAME_MUSIC_TIMER) {
        // Keeps the music from starting twice if the timer comes again.
        if (s_scene->musicStarted)
            return;
        if (s_services.fileExists && s_services.fileExists(UI_PREGAME_MUSIC_FILE)) {
            // Set even when there is no player: the file is there, so there is nothing more to
            // wait for.
            s_scene->musicStarted = true;
            if (s_services.playSound)
                s_services.playSound(UI_PREGAME_MUSIC_FILE, UI_PREGAME_MUSIC_FLAGS);
        } else {
            // The file may still be on its way from the request made in OnCreate, so the archive
            // is asked again after a second until it is found.
            FrameSetTimer(s_scene->frame, UI_PREGAME_MUSIC_TIMER, 1.0f);
        }
    }
}

// Builds the scene for its frame. Login data other than 0 opens the login screen; 0 means a return
// from the game world, where the selection is entered on a timer tick instead.
void OnCreate(FrameId frame, uintptr_t loginData) {
    const UiPregameCharOps ops = {nullptr, OpAddRef,         OpRelease,      OpCreate,     OpItemKind, OpFilesReady,
                                  OpEquip, OpResetEquipment, OpDressDefault, OpStartTimer, OpKillTimer};
    s_scene = new UiPregameScene(ops);
    // Set before anything below, since CreateScreen and the slots' timers reach the frame through
    // s_scene.
    s_scene->frame = frame;
    UiPregameCameraInit(&s_scene->camera);

    FrameSetTransparent(frame, false);
    FrameRegisterMsg(frame, FRAME_MSG_PREPARE);
    FrameSetMouseFlags(frame, kMouseFlags, 0);
    FrameEnableRender3D(frame, true);
    UiPregameSceneCreateResources(s_scene);
    if (loginData)
        CreateScreen(UI_PREGAME_CHILD_LOGIN, kStyleScreen, loginData);
    else
        FrameSetTimer(frame, UI_PREGAME_SELECT_TIMER, 0.0f);
    const FrameId download = CreateScreen(UI_PREGAME_CHILD_DOWNLOAD, 0, 0);
    // CreateScreen gives the frame no fill style, and the layer is set apart from the screens,
    // which keep their default one.
    FrameSetLayer(download, 1);
    FrameApplyForm(frame, u"UiPregame");
    // Requested before the music timer is set, so the first look, and each later one, can find a
    // file that has arrived.
    if (s_services.requestFile)
        s_services.requestFile(UI_PREGAME_MUSIC_FILE, UI_PREGAME_MUSIC_DOWNLOAD_FLAGS);
    if (s_services.playSound)
        s_services.playSound(UI_PREGAME_AMBIENT_FILE, UI_PREGAME_AMBIENT_FLAGS);
    FrameSetTimer(frame, UI_PREGAME_MUSIC_TIMER, 0.0f);
    FrameRegisterMsg(frame, UI_MSG_GAME_LEAVE_REQUEST);
    FrameRegisterMsg(frame, UI_MSG_GAME_LEAVE);
}

void OnDestroy() {
    UiPregameSceneDestroyResources(s_scene);
    delete s_scene;  // drops every slot's model and the deferred loads
    // Cleared only after the delete: dropping the deferred loads can stop their timer, and
    // OpKillTimer reads the frame through s_scene.
    s_scene = nullptr;
}

}  // namespace

// Indexed by UI_PREGAME_MODEL_*, so the order must follow that enum: the pedestal, index 5, is
// 164377.
const uint32_t kUiPregameModelFiles[UI_PREGAME_MODELS] = {301007, 301072, 300852, 300851, 229360,
                                                           164377, 301069, 301016, 301026};

UiPregameScene* UiPregameSceneGet() {
    return s_scene;
}

const UiPregameModelHooks& UiPregameHooks() {
    return s_hooks;
}

const UiPregameServices& UiPregameServicesGet() {
    return s_services;
}

// Copies the whole table, so the caller's struct need not live on. The slot operations read
// s_hooks at each call, so a change reaches a live scene at once: models referenced with the old
// addRef would be given back with the new release.
void UiPregameSetModelHooks(const UiPregameModelHooks* hooks) {
    s_hooks = hooks ? *hooks : UiPregameModelHooks{};
}

// Replaces the table as a whole. A null member is not filled from the defaults; that service is
// simply skipped.
void UiPregameSetServices(const UiPregameServices* services) {
    s_services = services ? *services : kDefaultServices;
}

void UiPregamePlayUiSound(uint32_t fileId) {
    if (s_services.playSound)
        s_services.playSound(fileId, UI_SOUND_FLAGS);
}

// Takes effect the next time CreateScreen makes this child; a living screen keeps its procedure.
// Only the name's pointer is stored, so the text must stay valid. The download status frame falls
// back to "DnStat" when no name is given.
void UiPregameSetScreenProc(uint32_t childCode, FrameProc proc, const char16_t* name) {
    ASSERT(childCode < UI_PREGAME_CHILDREN);
    s_screens[childCode] = {proc, name ? name : (childCode == UI_PREGAME_CHILD_DOWNLOAD ? u"DnStat" : nullptr)};
}

FrameId UiPregameGetFrame() {
    return s_scene ? s_scene->frame : 0;
}

// The order matters because two screens can be alive at once. During creation the hidden selection
// still exists, and after a login the fading login screen does; the later stage is reported in
// both cases.
uint32_t UiPregameGetState() {
    if (Screen(UI_PREGAME_CHILD_CREATE))
        return UI_STATE_PREGAME_CHAR_CREATE_PREPARE;
    if (Screen(UI_PREGAME_CHILD_SELECT))
        return UI_STATE_PREGAME_CHAR_SELECT;
    if (Screen(UI_PREGAME_CHILD_LOGIN))
        return UI_STATE_PREGAME_LOGIN;
    return UI_STATE_PREGAME_NONE;
}

// The pointer is good only while the scene lives; OnDestroy deletes what it points to.
const UiPregameSlots* UiPregameGetSlots() {
    return s_scene ? &s_scene->slots : nullptr;
}

const UiPregameCamera* UiPregameGetCamera() {
    return s_scene ? &s_scene->camera : nullptr;
}

bool UiPregameShowsKeptPicture() {
    return s_scene && s_scene->still.IsKept();
}

bool UiPregameIsMoving() {
    return s_scene && FrameIsShownInTree(s_scene->frame) && UiPregameCameraIsMoving(&s_scene->camera);
}

// The common way to change focus: the slot, the selection effect and the camera's framing change
// together. Nothing happens without a scene, and when Select answers false the effect, the framing
// and the selection screen are left as they were.
void UiPregameSelectSlot(unsigned slot, bool tellSelection) {
    if (!s_scene)
        return;
    UiPregameSlots& slots = s_scene->slots;
    ASSERTMSG(slot == UI_PREGAME_SLOT_NONE || slot < slots.Count(),
              "index == (unsigned)-1 || index < m_charSlots.Count()");
    if (!slots.Select(slot))
        return;
    // An empty slot, or none, has no model to place the effect on; the framing is updated all the
    // same.
    if (UiPregameModel model = slots.Model(slot))
        UiPregamePlaceSelectionEffect(s_scene, model);
    UiPregameUpdateFraming(s_scene);
    if (!tellSelection)
        return;
    if (const FrameId select = Screen(UI_PREGAME_CHILD_SELECT))
        FrameSend(select, UI_PREGAME_SELECT_MSG_FOCUSED, const_cast<char16_t*>(slots.Name(slot)), nullptr);
}

// Creation and destruction are handled first because they run without a live scene or end it.
// Every other message must belong to the live scene's frame, or it goes to the base. After that
// each case may use s_scene unchecked.
int32_t UiPregameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->styles |= kStyle3d;
            return 0;
        case FRAME_MSG_CREATE:
            ASSERTMSG(!s_scene, "!s_scene");
            // Data points at the login word, so a null pointer and a stored 0 both lead to the
            // selection.
            OnCreate(hdr.frameId, data ? *static_cast<const uintptr_t*>(data) : 0);
            return 1;
        case FRAME_MSG_DESTROY:
            // A frame that is not the live scene's must not tear that scene down.
            if (s_scene && s_scene->frame == hdr.frameId)
                OnDestroy();
            return 1;
        default:
            break;
    }
    if (!s_scene || s_scene->frame != hdr.frameId)
        return FrameCallBase(hdr, data, out);
    // What the screens ask of the scene (a character focused, dressed or
    // added, the camera's mode, the layout) may change its picture: the kept
    // one is let go at once rather than at its next comparison. The mouse's
    // camera moves are seen by the camera itself.
    if (hdr.msgId == FRAME_MSG_NOTIFY || hdr.msgId == FRAME_MSG_LAYOUT || hdr.msgId >= FRAME_MSG_EX)
        s_scene->still.Drop();
    switch (hdr.msgId) {
        case FRAME_MSG_ENABLE: {
            // The flag is the data pointer's own value here, not something it points to as in most
            // messages below. The children are set one by one, so the screens follow the scene.
            const bool enable = reinterpret_cast<uintptr_t>(data) != 0;
            for (FrameId child = FrameGetRelative(hdr.frameId, FRAME_REL_FIRST_CHILD, 0); child;
                 child = FrameGetRelative(hdr.frameId, FRAME_REL_NEXT_CHILD, child))
                FrameEnable(child, enable);
            return 1;
        }
        case FRAME_MSG_MOUSE_DOWN:
        case FRAME_MSG_MOUSE_DELTA:
        case FRAME_MSG_WHEEL:
            return UiPregameMouse(s_scene, hdr.msgId, data);
        case FRAME_MSG_NOTIFY:
            return data ? OnNotify(*static_cast<const FrameNotifyRec*>(data)) : 0;
        case FRAME_MSG_RENDER_3D:
            UiPregameRender(s_scene, data ? static_cast<const float*>(data)[0] : 0.0f);
            return 1;
        case FRAME_MSG_LAYOUT:
            UiPregameUpdateFraming(s_scene);
            return 1;
        case FRAME_MSG_TIMER:
            if (data)
                OnTimer(static_cast<const FrameTimerRec*>(data)->id);
            return 1;
        case FRAME_MSG_PREPARE:
            UiPregamePrepare(s_scene, data ? static_cast<const FramePrepareRec*>(data)->elapsed : 0.0f);
            return 1;
        case UI_PREGAME_MSG_CREATION_RESET:
            CreationReset();
            return 1;
        case UI_PREGAME_MSG_CREATION_BEGIN:
            CreationBegin();
            return 1;
        case UI_PREGAME_MSG_CREATION_GET_HEIGHT:
            if (out)
                *static_cast<float*>(out) = UiPregameCreationHeight(s_scene);
            return 1;
        case UI_PREGAME_MSG_CREATION_GET_SPAN:
            if (out)
                UiPregameCreationSpan(s_scene, static_cast<float*>(out));
            return 1;
        case UI_PREGAME_MSG_CREATION_SET_APPEARANCE: {
            UiPregameModel model = s_scene->slots.Model(s_scene->slots.CharCreation());
            // Without a character model class the creation has no figure
            // (logged when the creation began): nothing to dress.
            if (!model)
                return 1;
            // With null data the figure keeps its appearance, but the steps below still run.
            if (s_hooks.setAppearance && data) {
                const auto* rec = static_cast<const UiPregameAppearanceRec*>(data);
                s_hooks.setAppearance(model, rec->bytes, rec->count);
            }
            if (s_hooks.tick) {
                s_scene->list1.clear();
                // Stepping by 0 seconds lets the model work through the change without time
                // passing. The renderer models it appends are not wanted here, so the shared list
                // is emptied before the call and again after it.
                s_hooks.tick(model, 0.0f, &s_scene->list1);
                s_scene->list1.clear();
            }
            // A new appearance can change the figure's measures, so the view is framed anew,
            // except in the wide and close modes.
            if (s_scene->camera.mode != UI_PREGAME_CAMERA_WIDE && s_scene->camera.mode != UI_PREGAME_CAMERA_CLOSE)
                UiPregameUpdateFraming(s_scene);
            // The pedestal takes the figure's scale, so the two stay in proportion.
            if (s_scene->models[UI_PREGAME_MODEL_PEDESTAL] && s_hooks.getScale)
                ModelSetScale(s_scene->models[UI_PREGAME_MODEL_PEDESTAL], s_hooks.getScale(model));
            return 1;
        }
        case UI_PREGAME_MSG_CREATION_SET_ITEM: {
            UiPregameModel model = s_scene->slots.Model(s_scene->slots.CharCreation());
            if (!model)
                return 1;
            if (s_hooks.setItem && data) {
                const auto* rec = static_cast<const UiPregameSetItemRec*>(data);
                s_hooks.setItem(model, rec->item, rec->index);
            }
            return 1;
        }
        case UI_PREGAME_MSG_CREATION_FOCUS: {
            // Null data counts as a flag of 0 and takes the focus away.
            const bool focus = data && *static_cast<const uint32_t*>(data);
            const unsigned slot = focus ? s_scene->slots.CharCreation() : UI_PREGAME_SLOT_NONE;
            UiPregameSelectSlot(slot, false);
            return 1;
        }
        case UI_PREGAME_MSG_CREATION_GET_SLOT:
            if (out)
                *static_cast<uint32_t*>(out) = s_scene->slots.CharCreation();
            return 1;
        case UI_PREGAME_MSG_GET_STATE:
            if (out)
                *static_cast<uint32_t*>(out) = UiPregameGetState();
            return 1;
        case UI_PREGAME_MSG_LOGIN_PREFILL:
            LoginPrefill(static_cast<const UiLoginPrefill*>(data));
            return 1;
        case UI_PREGAME_MSG_LOGIN_DONE:
            LoginDone();
            return 1;
        case UI_PREGAME_MSG_CREATION_SET_FIGURE_AREA:
            // Null data gives an empty rectangle, which stands for the whole screen.
            UiPregameSetFigureArea(s_scene, data ? *static_cast<const MathRect*>(data) : MathRect{});
            return 1;
        case UI_PREGAME_MSG_SET_CAMERA_MODE:
            if (data)
                UiPregameSetCameraMode(s_scene, *static_cast<const uint32_t*>(data));
            return 1;
        case UI_PREGAME_MSG_SELECT_REFRESH:
            if (const FrameId select = Screen(UI_PREGAME_CHILD_SELECT))
                FrameSend(select, UI_PREGAME_SELECT_MSG_REFRESH, nullptr, nullptr);
            return 1;
        case UI_PREGAME_MSG_SHOW_SCREEN:
            // Null data hides the screen, the same as a flag of 0.
            ShowScreen(data && *static_cast<const uint32_t*>(data));
            return 1;
        case UI_MSG_GAME_LEAVE: {
            const auto* words = static_cast<const uint32_t*>(data);
            // Acts only when the first word is not 0.
            if (!words || !words[0])
                return 1;
            if (UiPregameGetState() == UI_STATE_PREGAME_CHAR_CREATE_PREPARE) {
                // The selection is destroyed first on purpose. CreationEnd then finds none and
                // stops after removing the creation screen, instead of focusing a slot and showing
                // a screen that is about to go. The hotkeys it registers are taken off again by
                // ReturnToLogin.
                DestroyScreen(UI_PREGAME_CHILD_SELECT);
                CreationEnd();
            }
            ReturnToLogin(false);
            return 1;
        }
        case UI_MSG_GAME_LEAVE_REQUEST: {
            // Both words are 0, so when this broadcast reaches the scene's own UI_MSG_GAME_LEAVE
            // case it returns at the check of the first word and the login screen is not opened.
            uint32_t words[2] = {0, 0};
            FrameBroadcast(UI_MSG_GAME_LEAVE, words, nullptr);
            return 1;
        }
        default:
            return 0;
    }
}
