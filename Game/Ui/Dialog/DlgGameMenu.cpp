// The game menu (see DlgGameMenu.h).
#include "Game/Ui/Dialog/DlgGameMenu.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Event/Event.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiPlaces.h"

#include <string>
#include <vector>

namespace {

// Builds the menu from one button table and turns clicks into notifications for the root frame,
// which hands them to DlgGameMenuOnChoice. The menu class itself changes no game state: leaving,
// logging out and quitting happen in that function, after it has destroyed the menu. On ticks the
// menu also logs its button positions when they have changed.
constexpr uint32_t kTextTitle = 1145;
constexpr uint32_t kPrefFlagPlatformAutoLogin = 104;

// The code is the button's child code as well as the number its notification is derived from.
// Creation, layout and the place lines all walk the same table, so its order is the order in the
// column.
struct Button {
    uint32_t code, textId, styles;
    const char* place;  // the name in the "Game menu: place" lines
};
const Button kButtons[4] = {
    {DLG_GAME_MENU_CODE_RESUME, 79596, 0x642000, "Resume"},
    {DLG_GAME_MENU_CODE_SELECT, 58772, 0x640000, "CharSelect"},
    {DLG_GAME_MENU_CODE_LOGOUT, 79595, 0x644000, "Logout"},
    {DLG_GAME_MENU_CODE_QUIT, 79594, 0x648000, "Quit"},
};

class GameMenu : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t uiState) {
        const FrameId text = FrameCreate(hdr.frameId, 0, DLG_GAME_MENU_CODE_TEXT, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(text, TextEncodeId(kTextTitle));
        for (const Button& b : kButtons) {
            // Outside the game world this button is never created, so later code must look a
            // button up before using it.
            if (b.code == DLG_GAME_MENU_CODE_SELECT && uiState != UI_STATE_GAME)
                continue;
            const FrameId button = FrameCreate(hdr.frameId, b.styles, b.code, UiCtlBtnProc, 0, nullptr);
            CtlBtnSetCodedText(button, TextEncodeId(b.textId));
        }
        // Subscribes the menu to the tick that OnTick uses to watch the button positions.
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }
    void OnDestroy(const FrameMsgHdr&) { LogWrite(LOG_DEBUG, "Game menu: closed"); }
    // The scripts that drive the client under a virtual display read where
    // the buttons are: "Game menu: place Resume 640 380", then "Game menu:
    // places logged", whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        for (const Button& b : kButtons)
            UiPlaceAdd(&places, FrameGetChild(m_frameId, b.code), b.place);
        // The list is rebuilt on every tick but logged only when it differs from the last one.
        // m_places starts empty, so the first list with an entry is logged.
        if (places != m_places) {
            m_places = std::move(places);
            for (const std::string& line : m_places)
                LogWrite(LOG_DEBUG, "Game menu: place %s", line.c_str());
            LogWrite(LOG_DEBUG, "Game menu: places logged");
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_GAME_MENU_CODE_TEXT, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true)
            ->SetMargins(10, 10, 10, 10);
        for (const Button& b : kButtons) {
            // Skips the character selection button when OnCreate left it out.
            if (!FrameGetChild(m_frameId, b.code))
                continue;
            // At least 150 wide, while the zero sets no minimum height.
            layout.AddFrame(b.code, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
                ->SetDims({150, 0}, CLayout::DIMS_MIN);
        }
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // The range also keeps out the title, whose child code is 0.
        if (rec && rec->notifyId == CTL_BTN_NOTIFY_CLICK && rec->childCode >= DLG_GAME_MENU_CODE_RESUME &&
            rec->childCode <= DLG_GAME_MENU_CODE_QUIT) {
            // Quit has code 4 and so sends 10, which is DLG_GAME_MENU_NOTIFY_QUIT. The code and
            // notification enums must stay six apart for this to hold.
            FrameNotify(m_frameId, 6 + rec->childCode, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

private:
    std::vector<std::string> m_places;
};

}  // namespace

int32_t UiGameMenuProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<GameMenu>(hdr, data, out);
}

// False means the notification is not one of the menu's and the caller may handle it otherwise.
bool DlgGameMenuOnChoice(FrameId root, const FrameNotifyRec* rec) {
    if (!rec || rec->childCode != UI_ROOT_CHILD_GAME_MENU || rec->notifyId < DLG_GAME_MENU_NOTIFY_RESUME ||
        rec->notifyId > DLG_GAME_MENU_NOTIFY_QUIT)
        return false;
    const uint32_t state = UiGetState();
    // While logging in, loading or leaving, the choice is swallowed: the result is true, but the
    // menu stays open and nothing else happens.
    if (state == UI_STATE_PREGAME_LOGIN || state == UI_STATE_LOADING || state == UI_STATE_GAME_LEAVING)
        return true;
    // Every accepted choice closes the menu. For Resume that is the whole action, so it has no
    // case of its own below.
    if (const FrameId menu = FrameGetChild(root, UI_ROOT_CHILD_GAME_MENU))
        FrameDestroy(menu);
    switch (rec->notifyId) {
    case DLG_GAME_MENU_NOTIFY_SELECT:
    case DLG_GAME_MENU_NOTIFY_LOGOUT: {
        const bool toSelection = rec->notifyId == DLG_GAME_MENU_NOTIFY_SELECT;
        // The second word tells the receivers where to go: 1 for the character selection, 0 for a
        // full logout.
        uint32_t leave[2] = {1, toSelection ? 1u : 0u};
        // Only a logout clears the remembered login method and the automatic login flag; going to
        // the character selection keeps both.
        if (!toSelection) {
            PrefSetValue(PREF_VALUE_LAST_LOGIN_METHOD, 0);
            PrefSetFlag(kPrefFlagPlatformAutoLogin, 0);
        }
        FrameBroadcast(UI_MSG_GAME_LEAVE, leave, nullptr);
        // The options window is a separate child of the root and may be open too, so it is closed
        // along with the game.
        if (const FrameId options = FrameGetChild(root, UI_ROOT_CHILD_OPTIONS))
            FrameDestroy(options);
        break;
    }
    case DLG_GAME_MENU_NOTIFY_QUIT:
        EventQuit();
        break;
    default:
        break;
    }
    return true;
}
