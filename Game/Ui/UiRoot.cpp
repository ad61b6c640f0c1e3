// The root frame (see UiRoot.h).
#include "Game/Ui/UiRoot.h"

#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiLanguage.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiRootChat.h"
#include "Game/Ui/UiScreenCapture.h"

#include <cstring>
#include <string>

namespace {

// The interval passed to netFlush when the services give no flushIntervalMs.
constexpr uint32_t kDefaultFlushMs = 16;
constexpr uint32_t kChildLeaveQuestion = 9;
constexpr uint32_t kPrefValueWindowPosX = 30;
constexpr uint32_t kPrefValueWindowPosY = 31;
constexpr uint32_t kPrefValueWindowSizeX = 32;
constexpr uint32_t kPrefValueWindowSizeY = 33;
constexpr uint32_t kPrefFlagWarnUrlGeneric = 67;
constexpr uint32_t kPrefFlagWarnUrlWiki = 68;
// Bits of FrameKeyCodeRec::mods; OnKeyDown masks out the rest before it compares.
constexpr uint32_t kModAlt = 1, kModCtrl = 2, kModShift = 4;

// Title-bar button styles: which picture the button shows.
constexpr uint32_t kStyleRestore = 0x2000000;
constexpr uint32_t kStyleMinimize = 0x1000000;
constexpr uint32_t kTitleArtFile = 143762;

// A system cursor shape with its picture; UiRootProc resolves the file id to a path and registers
// each entry at create.
struct CursorArt {
    uint32_t shape, fileId;
    FrameCursorHotSpot hotSpot;
};
constexpr CursorArt kCursors[] = {
    {0, 8957, {0, 0}},     {1, 134682, {8, 0}},   {2, 134688, {16, 16}},
    {3, 134690, {16, 16}}, {4, 134692, {16, 16}}, {5, 134694, {16, 16}},
};

// Each callback may be empty and is tested before it is called.
UiRootServices s_services;
// Counts live root frames; create and destroy assert that there is one at most.
uint32_t s_count;
// True while the root is the one running the per-frame services, that is, outside the world.
bool s_servicesActive;
bool s_graphs;
// The value last set by UI_MSG_LEAVE_QUESTION, or 1 once the player has confirmed;
// UI_MSG_LEAVE_QUESTION_VALUE reads it back.
uint32_t s_leaveQuestion;
// Shared by the three title buttons; created and closed with their frame class, not with a single
// button.
HFrameImageList s_titleImages;
// Carries the scale from OnDisplayChanged to the tick that applies it in ApplyPendingScale.
int32_t s_pendingScale;

// The three messages are switched together: whichever world-entry message comes first stops the
// pre-render services and the listening for both, and leaving the game starts them again.
void SubscribeWorldEntry(FrameId root, bool subscribe) {
    for (uint32_t msg : {uint32_t(FRAME_MSG_PRE_RENDER), uint32_t(UI_MSG_AGENT_INIT_REPORTING),
                         uint32_t(UI_MSG_CONTROLLED_AGENT_SET)}) {
        if (subscribe)
            FrameRegisterMsg(root, msg);
        else
            FrameUnregisterMsg(root, msg);
    }
    s_servicesActive = subscribe;
}

void OnWindowMoved(const EventInfo&, const void*) {
    const HGrDevice device = UiGetDevice();
    // Only a windowed position is worth keeping; in other modes the saved one stays as it was.
    if (!device || !PrefIsInitialized() || GrDevGetMode(device) != GR_MODE_WINDOWED)
        return;
    PrefSetValue(kPrefValueWindowPosX, GrDevGetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_X));
    PrefSetValue(kPrefValueWindowPosY, GrDevGetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_Y));
}

void MinimizeWindow() {
    const HGrDevice device = UiGetDevice();
    // The one test covers both a missing device and a device without a window.
    if (auto* window = device ? static_cast<OsWindow*>(GrDevGetWindow(device)) : nullptr)
        OsWindowMinimize(window);
}

// The per-frame services outside the world.
void OnPreRender() {
    if (s_services.downloadPump)
        s_services.downloadPump();
    // The queue keeps its own time: it sends once the interval has passed.
    if (s_services.netFlush)
        s_services.netFlush(s_services.flushIntervalMs ? s_services.flushIntervalMs() : kDefaultFlushMs);
    if (s_services.soundTick)
        s_services.soundTick();
}

void OnKeyDown(FrameId root, const FrameKeyCodeRec& rec) {
    // With other bits gone the modifiers can be compared exactly: Shift alone is 4 and toggles the
    // graphs, while Ctrl+Shift is 6 and does not.
    const uint32_t mods = rec.mods & (kModAlt | kModCtrl | kModShift);
    switch (rec.key) {
        case UI_KEY_GRAPHS:
            if (mods == kModShift) {
                s_graphs = !s_graphs;
                if (const HGrDevice device = UiGetDevice())
                    GrDevSetDebugMode(device, s_graphs ? 1 : 0);
            }
            break;
        case UI_KEY_SCREENSHOT:
            // This only files the request. The post-render message is registered for one round:
            // its case in UiRootProc saves the picture and unregisters it.
            UiScreenCaptureRequest(!(mods & kModShift));
            FrameRegisterMsg(root, FRAME_MSG_POST_RENDER);
            break;
        case UI_KEY_LANGUAGE_SWAP:
            // Holds until the key is released, when UiRootProc calls UiLanguageSwapBack.
            UiLanguageSwap();
            break;
        default:
            break;
    }
}

// Title-bar buttons show when the window has no frame of its own.
void PlaceTitleButtons(FrameId root) {
    const HGrDevice device = UiGetDevice();
    if (!device)
        return;
    const uint32_t mode = GrDevGetMode(device);
    // The mode is used to look up a metric, so a value outside the known modes counts as not
    // borderless.
    const uint32_t borderless = mode < GR_MODES ? GrDevGetModeMetric(device, mode, GR_METRIC_BORDERLESS) : 0;
    const bool show = mode == GR_MODE_FULLSCREEN || borderless != 0;
    for (uint32_t code : {UI_ROOT_CHILD_EXIT, UI_ROOT_CHILD_RESTORE, UI_ROOT_CHILD_MINIMIZE})
        if (const FrameId button = FrameGetChild(root, code))
            FrameShow(button, show);
    // A hidden window or an unknown mode must not overwrite the saved display settings.
    if (!PrefIsInitialized() || mode >= GR_MODES || mode == GR_MODE_HIDDEN)
        return;
    PrefSetFlag(PREF_FLAG_WINDOWED, mode == GR_MODE_WINDOWED);
    PrefSetValue(PREF_VALUE_SCREEN_BORDERLESS, borderless);
    const uint32_t width = GrDevGetModeMetric(device, mode, GR_METRIC_WIDTH);
    const uint32_t height = GrDevGetModeMetric(device, mode, GR_METRIC_HEIGHT);
    // A zero size is not stored, though the mode and border flags above already are.
    if (!width || !height)
        return;
    // Windowed and other sizes go to separate preferences, so a 1024 by 768 window is still
    // remembered after a spell in full screen.
    PrefSetValue(mode == GR_MODE_WINDOWED ? kPrefValueWindowSizeX : PREF_VALUE_SCREEN_SIZE_X, width);
    PrefSetValue(mode == GR_MODE_WINDOWED ? kPrefValueWindowSizeY : PREF_VALUE_SCREEN_SIZE_Y, height);
}

// The display's size changed while the frame system applied it (inside
// its render step): the new scale, when there is one, is set at the next
// tick, outside the drawing.
void OnDisplayChanged(FrameId root) {
    uint32_t size[2] = {};
    FrameGetPixelSize(size);
    // Without a pixel size there is nothing to choose a scale for.
    if (!size[0] || !size[1])
        return;
    int32_t preferred = 0;
    if (PrefIsInitialized())
        preferred = int32_t(PrefGetEnum(PREF_ENUM_UI_SCALE));
    // The result is used for this display only; the preference itself is not rewritten.
    s_pendingScale = UiRootScaleForDisplay(size[0], size[1], preferred);
    if (s_pendingScale != preferred)
        LogWrite(LOG_DEBUG, "Ui: UI size %d instead of %d for the display %ux%u", int(s_pendingScale), int(preferred),
                 unsigned(size[0]), unsigned(size[1]));
    // The tick message is registered on demand, so the root gets no ticks while the scale already
    // fits.
    if (s_pendingScale != FrameRefreshUiSize())
        FrameRegisterMsg(root, FRAME_MSG_TICK);
}

void ApplyPendingScale(FrameId root) {
    // One tick is enough; unregistering first makes this a single-shot step that the next display
    // change can arm again.
    FrameUnregisterMsg(root, FRAME_MSG_TICK);
    // Compared again because the size may have changed since the tick was asked for.
    if (s_pendingScale != FrameRefreshUiSize())
        FrameSetUiSize(s_pendingScale);
}

void OnNotify(FrameId root, const FrameNotifyRec& rec) {
    switch (rec.childCode) {
        case UI_ROOT_CHILD_EXIT:
            if (rec.notifyId == CTL_BTN_NOTIFY_CLICK)
                EventQuit();
            break;
        case UI_ROOT_CHILD_RESTORE:
            if (rec.notifyId == CTL_BTN_NOTIFY_CLICK) {
                // A borderless window gets its border back and stays in windowed mode; from any
                // other mode the device switches to windowed.
                const HGrDevice device = UiGetDevice();
                if (device && GrDevGetMode(device) == GR_MODE_WINDOWED)
                    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_BORDERLESS, 0);
                else if (device)
                    GrDevSetMode(device, GR_MODE_WINDOWED);
            }
            break;
        case UI_ROOT_CHILD_MINIMIZE:
            if (rec.notifyId == CTL_BTN_NOTIFY_CLICK)
                MinimizeWindow();
            break;
        case UI_ROOT_CHILD_URL_WARNING: {
            const FrameId dialog = rec.childFrameId;
            // The address that UiRootOpenUrl stored with the dialog. The root owns this string and
            // frees it on the dialog's destroy notification, whichever way the dialog goes.
            auto* kept = reinterpret_cast<std::string*>(FrameGetUserData(dialog));
            if (rec.notifyId == FRAME_NOTIFY_DESTROY) {
                delete kept;
                // Cleared so that a later notification finds no address and is ignored by the
                // branches below.
                FrameSetUserData(dialog, 0);
            } else if (rec.notifyId == DLG_MSG_NOTIFY_CANCEL && kept) {
                LogWrite(LOG_DEBUG, "Ui: web page declined: %s", kept->c_str());
                // Broadcast before the dialog is destroyed, as destroying it frees the string that
                // is being sent.
                FrameBroadcast(UI_MSG_URL_DECLINED, const_cast<char*>(kept->c_str()), nullptr);
                FrameDestroy(dialog);
            } else if (rec.notifyId == DLG_MSG_NOTIFY_OK && kept) {
                // Copied first, because destroying the dialog frees kept while the address is
                // still needed for the launch.
                const std::string address = *kept;
                FrameDestroy(dialog);
                UiRootLaunchUrl(address.c_str());
            }
            break;
        }
        case kChildLeaveQuestion:
            if (rec.notifyId == DLG_MSG_NOTIFY_OK) {
                s_leaveQuestion = 1;
                uint32_t words[2] = {1, 1};
                // The root listens for this message as well, so OnBroadcast then does the actual
                // leaving.
                FrameBroadcast(UI_MSG_GAME_LEAVE, words, nullptr);
            }
            // The dialog is closed here for both answers; its other notifications, such as the one
            // for its own destruction, must not destroy it again.
            if (rec.notifyId == DLG_MSG_NOTIFY_OK || rec.notifyId == DLG_MSG_NOTIFY_CANCEL)
                FrameDestroy(rec.childFrameId);
            break;
        default:
            break;
    }
    (void)root;
}

void OnBroadcast(FrameId root, uint32_t msgId, void* data, void* out) {
    switch (msgId) {
        case UI_MSG_AGENT_INIT_REPORTING:
        case UI_MSG_CONTROLLED_AGENT_SET:
            // In the world the game view runs the per-frame services.
            SubscribeWorldEntry(root, false);
            UiRootChatRelease();
            break;
        case UI_MSG_GAME_LEAVE:
            // Chat is put on hold before the game is left, and released by the next world entry
            // above.
            UiRootChatHold();
            if (s_services.leaveGame)
                s_services.leaveGame();
            SubscribeWorldEntry(root, true);
            break;
        case UI_MSG_PLAYING_STATE: {
            uint32_t words[2] = {};
            // Null data counts as two zero words, which registers no chat messages below.
            if (data)
                memcpy(words, data, sizeof(words));
            UiRootChatOnPlayingState(words);
            // A nonzero word starts the chat messages coming; they are not in kBroadcasts and
            // reach UiRootChatOnBroadcast through the default case.
            if (words[0] || words[1])
                for (uint32_t msg : {uint32_t(COMM_MSG_TEXT), uint32_t(CHAR_MSG_AGENT_CHAT),
                                     uint32_t(CHAR_MSG_NAMED_CHAT), uint32_t(CHAR_MSG_PLAYER_CHAT)})
                    FrameRegisterMsg(root, msg);
            break;
        }
        case UI_MSG_OPEN_URL: {
            const char* address = nullptr;
            // The data holds a pointer to the address, not its characters, so the pointer is
            // copied out. Null data leads to the empty-address error in UiRootOpenUrl.
            if (data)
                memcpy(&address, data, sizeof(address));
            UiRootOpenUrl(root, address);
            break;
        }
        case UI_MSG_LEAVE_QUESTION: {
            uint32_t value = 0;
            if (data)
                memcpy(&value, data, sizeof(value));
            // Any open question is removed first, so at most one exists. A value of 1 therefore
            // opens a fresh dialog, and 0 merely closes the old one.
            s_leaveQuestion = value;
            if (const FrameId old = FrameGetChild(root, kChildLeaveQuestion))
                FrameDestroy(old);
            if (value)
                UiMessageDialogCreate(root, kChildLeaveQuestion,
                                      DLG_MSG_STYLE_ICON_0 | DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL,
                                      TextEncodeId(87737), 23, 24);
            break;
        }
        case UI_MSG_LEAVE_QUESTION_VALUE:
            if (out)
                *static_cast<uint32_t*>(out) = s_leaveQuestion;
            break;
        default:
            UiRootChatOnBroadcast(msgId, data);
            break;
    }
}

// What the root listens to from its creation. Messages wanted only at times, such as tick,
// post-render and the chat texts, are registered where the need arises.
const uint32_t kBroadcasts[] = {
    UI_MSG_AGENT_INIT_REPORTING, UI_MSG_CONTROLLED_AGENT_SET, UI_MSG_PLAYING_STATE,       UI_MSG_GAME_LEAVE,
    UI_MSG_PREGAME_SELECT_ENTER, UI_MSG_PREGAME_LOGIN_ENTER,  UI_MSG_LEAVE_QUESTION,      UI_MSG_LEAVE_QUESTION_VALUE,
    FRAME_MSG_PRE_RENDER,        UI_MSG_OPEN_URL,             FRAME_MSG_SCREEN_CHANGED,
};

}  // namespace

void UiRootSetServices(const UiRootServices& services) {
    // Replaces the whole set, so a callback left empty in the new one is switched off.
    s_services = services;
}

bool UiRootServicesActive() {
    return s_servicesActive;
}

int32_t UiRootScaleForDisplay(uint32_t width, uint32_t height, int32_t preferred) {
    // Either side being small is enough: 1024 by 600 gives -1, while 1024 by 768 goes on to the
    // preferred size.
    if (width <= 800 || height <= 600)
        return -1;
    // A size whose fonts leave the screen fewer units than the UI is laid
    // out for would put dialogs and their fields off its edges: the largest
    // size the screen holds is used instead (the preference stays).
    int32_t scale = preferred;
    // Steps down until the screen holds the UI: with 2 preferred, and 2 too large but 1 fitting,
    // the result is 1. The loop ends at 0 without testing it, and a preference of 0 or less is
    // returned unchanged.
    while (scale > 0 && !FrameScreenHoldsUi(width, height, FrameFontGetScaleOfUiSize(scale)))
        --scale;
    return scale;
}

// Every case ends at FrameCallBase, so the base procedure sees each message after the root has
// handled it.
int32_t UiRootProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId root = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            ASSERTMSG(!s_count++, "!s_count++");
            EventAddHandler(EVENT_WINDOW_MOVE, OnWindowMoved, 0);
            for (const CursorArt& cursor : kCursors) {
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(cursor.fileId, path);
                FrameSetSystemCursorFile(cursor.shape, path, cursor.hotSpot);
            }
            FrameRegisterHotkey(root, UI_KEY_SCREENSHOT, 5);
            FrameRegisterHotkey(root, UI_KEY_LANGUAGE_SWAP, 5);
            FrameRegisterHotkey(root, UI_KEY_HIDE_UI, 41);
            FrameRegisterHotkey(root, UI_KEY_GRAPHS, 33);
            // This includes the three messages of SubscribeWorldEntry, hence the flag set directly
            // after the loop.
            for (uint32_t msg : kBroadcasts)
                FrameRegisterMsg(root, msg);
            s_servicesActive = true;
            FrameCreate(root, CTL_BTN_STYLE_NO_BOX, UI_ROOT_CHILD_EXIT, UiRootTitleButtonProc, 0, u"BtnExit");
            FrameCreate(root, CTL_BTN_STYLE_NO_BOX | kStyleRestore, UI_ROOT_CHILD_RESTORE, UiRootTitleButtonProc, 0,
                        u"BtnRestore");
            FrameCreate(root, CTL_BTN_STYLE_NO_BOX | kStyleMinimize, UI_ROOT_CHILD_MINIMIZE, UiRootTitleButtonProc, 0,
                        u"BtnMin");
            const FrameId game = FrameCreate(root, FRAME_STYLE_FILL_PARENT, UI_ROOT_CHILD_GAME, UiGameProc, 0, u"Game");
            FrameSetLayer(game, -1);
            FrameApplyForm(root, u"UiRoot");
            // Looks the buttons up by child code, so it has to come after their creation.
            PlaceTitleButtons(root);
            // The display may have its size already (no change will tell).
            if (PrefIsInitialized())
                OnDisplayChanged(root);
            break;
        }
        case FRAME_MSG_DESTROY:
            ASSERTMSG(!--s_count, "!--s_count");
            // Undoes the registration made at create, so no window move is handled without a root.
            EventRemoveHandler(EVENT_WINDOW_MOVE, OnWindowMoved);
            UiRootChatShutdown();
            s_servicesActive = false;
            break;
        case FRAME_MSG_CHAR:
            if (data)
                OnKeyDown(root, *static_cast<const FrameKeyCodeRec*>(data));
            break;
        case FRAME_MSG_KEY_UP:
            if (data && static_cast<const FrameKeyCodeRec*>(data)->key == UI_KEY_LANGUAGE_SWAP)
                UiLanguageSwapBack();
            break;
        case FRAME_MSG_NOTIFY:
            if (data)
                OnNotify(root, *static_cast<const FrameNotifyRec*>(data));
            break;
        case FRAME_MSG_LAYOUT:
            // Besides showing or hiding the buttons, this stores the current mode and size in the
            // preferences on every layout.
            PlaceTitleButtons(root);
            break;
        case FRAME_MSG_SCREEN_CHANGED:
            OnDisplayChanged(root);
            break;
        case FRAME_MSG_TICK:
            ApplyPendingScale(root);
            break;
        case FRAME_MSG_PRE_RENDER:
            OnPreRender();
            break;
        case FRAME_MSG_POST_RENDER:
            UiScreenCaptureSave();
            FrameUnregisterMsg(root, FRAME_MSG_POST_RENDER);
            break;
        default:
            // Lower ids that have no case above go straight to the base procedure.
            if (hdr.msgId >= UI_MSG_FIRST)
                OnBroadcast(root, hdr.msgId, data, out);
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// A button class on top of CtlBtnProc that adds only the picture; clicks and the pushed state come
// from the base.
int32_t UiRootTitleButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlBtnProc;
            return 0;
        case FRAME_MSG_CLASS_REGISTER: {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(kTitleArtFile, path);
            s_titleImages = FrameImageListCreate(0, 7, 18, {21, 21}, {128, 32}, path, 6);
            return 0;
        }
        case FRAME_MSG_CLASS_UNREGISTER:
            // Reset to null after closing, so the repaint below draws no picture without a list.
            if (s_titleImages)
                FrameImageListClose(s_titleImages);
            s_titleImages = nullptr;
            return 0;
        case FRAME_MSG_REPAINT: {
            const auto* request = static_cast<const FrameRepaintRec*>(data);
            // The picture is added only when its layer is being repainted; the base procedure runs
            // either way.
            if (s_titleImages && (request->layers & 1)) {
                // Pictures come in pairs, normal then pushed: exit uses 0 and 1, restore 2 and 3,
                // minimize 4 and 5. The value chosen here is the pushed one, and one less is the
                // normal one.
                const uint32_t image = (hdr.styles & kStyleRestore) ? 3 : (hdr.styles & kStyleMinimize) ? 5 : 1;
                const bool pushed = CtlBtnIsPushed(hdr.frameId);
                FrameAddImageListModel(hdr.frameId, {0, 0, request->width, request->height}, s_titleImages,
                                       pushed ? image : image - 1, 0, nullptr);
            }
            return FrameCallBase(hdr, data, out);
        }
        default:
            return FrameCallBase(hdr, data, out);
    }
}

void UiRootLaunchUrl(const char address[]) {
    const HGrDevice device = UiGetDevice();
    // A full-screen window is minimized before the page is opened; a windowed one stays where it
    // is.
    if (device && GrDevGetMode(device) == GR_MODE_FULLSCREEN)
        MinimizeWindow();
    UrlOpenAddress(address);
    // Sent whatever comes of opening the address, and also when no warning was shown.
    FrameBroadcast(UI_MSG_URL_LAUNCHED, const_cast<char*>(address), nullptr);
}

void UiRootOpenUrl(FrameId root, const char address[]) {
    if (!address || !address[0]) {
        LogWrite(LOG_ERROR, "Ui: asked to open an empty web address");
        return;
    }
    const bool wiki = UiUrlIsWiki(address);
    // Wiki and other addresses have separate warning flags. Before the preferences are initialized
    // there is no warning, and the page opens at once.
    const bool warn = PrefIsInitialized() && PrefGetFlag(wiki ? kPrefFlagWarnUrlWiki : kPrefFlagWarnUrlGeneric);
    if (!warn) {
        UiRootLaunchUrl(address);
        return;
    }
    // A new request replaces an unanswered warning; the old dialog's destroy notification frees
    // its address.
    if (const FrameId old = FrameGetChild(root, UI_ROOT_CHILD_URL_WARNING))
        FrameDestroy(old);
    std::u16string text = TextEncodeId(68604);
    // The wiki warning is the general text with two more pieces appended.
    if (wiki) {
        text = TextConcatId(text.c_str(), 7);
        text = TextConcatId(text.c_str(), 69099);
    }
    const FrameId dialog =
        UiMessageDialogCreate(root, UI_ROOT_CHILD_URL_WARNING,
                              DLG_MSG_STYLE_ICON_1 | DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL, text.c_str(), 23, 24);
    // The dialog outlives this call, so it gets its own copy of the address; OnNotify takes it
    // back and deletes it.
    FrameSetUserData(dialog, reinterpret_cast<uintptr_t>(new std::string(address)));
    LogWrite(LOG_DEBUG, "Ui: web page warning for %s", address);
}
