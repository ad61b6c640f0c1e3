/*
 * Runs the creation screen as one frame instance that sits between the frame system and the
 * CrScreen logic. Panel notifications, broadcasts and the per-frame tick go into the logic; a
 * state message then makes the instance show the new step's panels and apply its form. Hosts are
 * chosen once, when the frame is created, so test hosts have to be set before that. A play result
 * is listened for only between the created message and the result itself.
 */
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/CharCreate/CrFigureArea.h"
#include "Game/Ui/Game/CharCreate/CrHostLive.h"
#include "Game/Ui/Game/CharCreate/CrName.h"
#include "Game/Ui/Game/CharCreate/CrPlaces.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/Game/CharCreate/CrRows.h"
#include "Game/Ui/Game/CharCreate/CrScreenHostLive.h"
#include "Game/Ui/UiGame.h"

namespace {

// A null entry means the panel's default class. The table is read only when a panel is made, so a
// change leaves existing panels as they are.
FrameProc s_panelProc[CR_PANELS] = {};
bool s_mobile = false;
CrHost* s_testContextHost = nullptr;
CrScreenHost* s_testScreenHost = nullptr;
// Points into live instances and owns nothing: OnCreate adds the entry and OnDestroy erases it, so
// a pointer taken from here is good only while its frame lives.
std::map<FrameId, CrScreen*> s_screens;

// FRAME_MSG_APP_EVENT is left out on purpose of the flow: it is registered when the character is
// created and unregistered when the play result arrives.
const uint32_t kSubscriptions[] = {
    CR_MSG_STATE,       CR_MSG_CAN_CREATE,      FRAME_MSG_PRE_RENDER,   70,
    0x10000030,         CR_UI_MSG_PROFESSIONS,  CR_UI_MSG_CREATE_FAILED, CR_UI_MSG_CREATED,
    CR_UI_MSG_ITEM_ADDED, CR_UI_MSG_ITEM_REMOVED, 0x100000f9,           CR_UI_MSG_ITEM_CHANGED,
    CR_UI_MSG_QUERY_CANCELLED, CR_UI_MSG_QUERY_PLAY_PENDING,
};

// Widens byte by byte, which is right for ASCII only; a character of several UTF-8 bytes would
// become several units. The text must not be null.
std::u16string Utf16(const char* text) {
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

class CrScreenFrame : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        // The game frame gives the PvP flag; the pre-game scene is its
        // child beside this screen.
        const uint32_t pvp = data && *static_cast<uintptr_t*>(data) ? 1 : 0;
        // Looked up once, so the scene has to exist before this screen is created.
        const FrameId pregame = FrameGetChild(FrameGetParent(m_frameId), UI_GAME_CHILD_PREGAME);
        if (s_testContextHost) {
            m_contextHost = s_testContextHost;
        } else {
            // The instance owns only the live hosts. A test host is borrowed and has to outlive
            // the frame.
            m_liveContextHost = std::make_unique<CrHostLive>();
            m_contextHost = m_liveContextHost.get();
        }
        if (s_testScreenHost) {
            m_host = s_testScreenHost;
        } else {
            m_liveHost = std::make_unique<CrScreenHostLive>(m_frameId, pregame);
            m_host = m_liveHost.get();
        }
        CrScreenCreate(&m_screen, m_contextHost, m_host, pregame, pvp != 0);
        // Made before UpdatePanels, which hides it when the first step does not show it; made
        // afterwards it would not get that pass.
        MakePanel(CR_PANEL_DOLL);
        // The frame is not yet registered for CR_MSG_STATE, so the first step's panels are set up
        // by a direct call.
        UpdatePanels();
        for (uint32_t msg : kSubscriptions)
            FrameRegisterMsg(m_frameId, msg);
        s_screens[m_frameId] = &m_screen;
        LogWrite(LOG_DEBUG, "Character create: the creation screen shows");
    }

    void OnDestroy() override { s_screens.erase(m_frameId); }

    void OnPreRender(void*) override {
        CrContextTick(&m_screen.context);
        // The scene frames the appearance step's close-up in the room the
        // panels leave (it ignores an area that did not change).
        MathRect area = CrFigureArea(m_frameId);
        CrPregameSend(m_screen.context.pregameFrame, CR_PREGAME_MSG_FIGURE_AREA, &area, nullptr);
        // The step's places, once the step has been laid out.
        if (m_placesDue && --m_placesDue == 0)
            CrLogPlaces(m_frameId, m_screen.context.state);
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // Only direct children count: a notification from the screen itself, as the live host's
        // NotifyOwner sends, or from a frame deeper down is dropped.
        if (n.childFrameId == m_frameId || FrameGetParent(n.childFrameId) != m_frameId)
            return;
        // Filled only for the Create button's notification 7; the logic gets an empty string with
        // all others.
        std::u16string typed;
        if (n.childCode == CR_PANEL_STATE_CREATE && n.notifyId == 7)
            typed = ReadTypedName();
        CrScreenOnNotify(&m_screen, n.childCode, n.notifyId, typed);
    }

    void OnAsyncResult(void* data) override {
        if (!data || !(m_screen.flags & CR_SCREEN_PLAY_PENDING))
            return;
        const auto& r = *static_cast<const FrameAppEventRec*>(data);
        if (r.code != CR_RESULT_PLAY)
            return;
        // Starts as a value other than 0, the success code, so a result with missing or short data
        // is not taken for success.
        uint32_t code = 0xffffffffu;
        if (r.data && r.bytes >= sizeof(code))
            memcpy(&code, r.data, sizeof(code));
        // The subscription ends before the logic hears the result. The logic may notify the owner
        // in that call, and nothing of this instance is touched after it.
        FrameUnregisterMsg(m_frameId, FRAME_MSG_APP_EVENT);
        CrScreenOnPlayResult(&m_screen, code);
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) override {
        *result = 0;
        switch (hdr.msgId) {
        case CR_MSG_STATE:
            UpdatePanels();
            return true;
        case CR_MSG_CAN_CREATE:
            LogWrite(LOG_DEBUG, "Character create: %s",
                     CrContextCanCreate(m_screen.context) ? "may create" : "may not create yet");
            // The live host keeps its own copy because its EnablePanels must leave Create disabled
            // when the other panels are enabled again. With a test host there is no copy to
            // update.
            if (m_liveHost)
                m_liveHost->canCreate = CrContextCanCreate(m_screen.context);
            // Before the last step is first shown there may be no button; UpdatePanels then sets
            // its state when it makes one. Once the character is created the button stays
            // disabled, even if the context could create.
            if (const FrameId create = FrameGetChild(m_frameId, CR_PANEL_STATE_CREATE))
                FrameEnable(create, CrContextCanCreate(m_screen.context) && !m_screen.context.created);
            return true;
        case CR_UI_MSG_QUERY_CANCELLED:
            if (out)
                *static_cast<uint32_t*>(out) = (m_screen.flags & CR_SCREEN_CANCELLED) ? 1 : 0;
            return true;
        case CR_UI_MSG_QUERY_PLAY_PENDING:
            if (out)
                *static_cast<uint32_t*>(out) = (m_screen.flags & CR_SCREEN_PLAY_PENDING) ? 1 : 0;
            return true;
        case CR_UI_MSG_PROFESSIONS:
            // 12 bytes are three 32-bit words, such as {agent, profession, 0}.
            CrScreenOnBroadcast(&m_screen, hdr.msgId, data, 12);
            return true;
        case CR_UI_MSG_ITEM_ADDED:
        case CR_UI_MSG_ITEM_REMOVED:
        case CR_UI_MSG_ITEM_CHANGED:
        case CR_UI_MSG_CREATE_FAILED:
            // The code is read for the log only after the logic has accepted the broadcast, so the
            // order of the two conditions matters.
            if (CrScreenOnBroadcast(&m_screen, hdr.msgId, data, 4) && hdr.msgId == CR_UI_MSG_CREATE_FAILED)
                LogWrite(LOG_DEBUG, "Character create: refused with code %u", *static_cast<const uint32_t*>(data));
            return true;
        case CR_UI_MSG_CREATED:
            // Focus is released and the result awaited only if the logic accepts the record.
            // Registering after that call is soon enough, since the result is posted and not
            // delivered within it.
            if (CrScreenOnBroadcast(&m_screen, hdr.msgId, data, sizeof(CrCreatedMsg))) {
                LogWrite(LOG_DEBUG, "Character create: created; playing the new character");
                if (const FrameId name = FrameGetChild(m_frameId, CR_PANEL_NAME))
                    FrameSend(name, CR_NAME_MSG_RELEASE_FOCUS, nullptr, nullptr);
                // The play request's result arrives as a posted result.
                FrameRegisterMsg(m_frameId, FRAME_MSG_APP_EVENT);
            }
            return true;
        default:
            return false;
        }
    }

    // Each panel is given the address of the context in here and s_screens the address of the
    // whole, so it must stay in place for the instance's life.
    CrScreen m_screen;

private:
    // Returns the existing panel or makes it, so callers may ask repeatedly. The child code
    // doubles as the index into the panel tables and must be below CR_PANELS.
    FrameId MakePanel(uint32_t child) {
        FrameId panel = FrameGetChild(m_frameId, child);
        if (panel)
            return panel;
        const CrPanelRow& row = CrPanelGetRow(child);
        const FrameProc proc = s_panelProc[child] ? s_panelProc[child] : CrRowDefaultProc(child);
        panel = FrameCreate(m_frameId, CrRowButtonStyles(child), child, proc,
                            reinterpret_cast<uintptr_t>(&m_screen.context), Utf16(row.name).c_str());
        if (row.dialog)
            FrameSubclass(panel, CtlDefDlgProc, 0);
        if (row.layer)
            FrameSetLayer(panel, static_cast<int32_t>(row.layer));
        return panel;
    }

    void UpdatePanels() {
        const uint32_t step = m_screen.context.state;
        // Guards the step table: a state outside it leaves the panels as they were.
        if (step >= CREATE_STATES)
            return;
        // One bit per child code: with a mask of 5, children 0 and 2 are shown, and the others are
        // hidden if they exist.
        const uint32_t shown = CrPanelsShownInStep(step, s_mobile);
        for (uint32_t child = 0; child < CR_PANELS; ++child) {
            if (shown >> child & 1) {
                const FrameId panel = MakePanel(child);
                FrameShow(panel, true);
                // A can-create message sent before the button existed found nothing to enable, so
                // the state is read afresh here.
                if (child == CR_PANEL_STATE_CREATE)
                    FrameEnable(panel, CrContextCanCreate(m_screen.context) && !m_screen.context.created);
                // If a step shows several dialog panels, the one with the highest child code is
                // focused last.
                if (CrPanelGetRow(child).dialog)
                    FrameSetFocus(panel);
                if (child == CR_PANEL_STATE_TITLE)
                    FrameSend(panel, CR_TITLE_MSG_SET_TEXT,
                              const_cast<char16_t*>(TextEncodeId(CrStepGetRow(step).titleTextId)), nullptr);
            } else if (const FrameId panel = FrameGetChild(m_frameId, child)) {
                FrameShow(panel, false);
            }
        }
        // Applied after the loop, when every panel the step shows exists.
        FrameApplyForm(m_frameId, Utf16(CrStepGetRow(step).form).c_str());
        // The next pre-render counts this to 1 and the one after to 0, when the places are logged.
        // Another state message in between starts the count again.
        m_placesDue = 2;
    }

    std::u16string ReadTypedName() {
        const FrameId name = FrameGetChild(m_frameId, CR_PANEL_NAME);
        char16_t buffer[CR_NAME_UNITS] = {};
        if (name) {
            CrNameRead read{CR_NAME_UNITS, buffer};
            FrameSend(name, CR_NAME_MSG_READ, &read, nullptr);
        }
        // Forces an end within the buffer whatever the panel wrote, so a name has at most
        // CR_NAME_UNITS - 1 units. Without a name panel the result is empty.
        buffer[CR_NAME_UNITS - 1] = 0;
        return buffer;
    }

    unsigned m_placesDue = 0;  // frames until the step's places are logged
    std::unique_ptr<CrHostLive> m_liveContextHost;
    std::unique_ptr<CrScreenHostLive> m_liveHost;
    CrHost* m_contextHost = nullptr;
    CrScreenHost* m_host = nullptr;
};

}  // namespace

int32_t CrScreenFrameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrScreenFrame>(hdr, data, out);
}

// A child code outside the table is ignored.
void CrScreenFrameSetPanelProc(unsigned child, FrameProc proc) {
    if (child < CR_PANELS)
        s_panelProc[child] = proc;
}

// Takes effect the next time a screen updates its panels, not at once.
void CrScreenFrameSetMobile(bool mobile) {
    s_mobile = mobile;
}

// Both pointers are read only in OnCreate, so screens already open keep their hosts. Either may be
// null by itself.
void CrScreenFrameSetHosts(CrHost* contextHost, CrScreenHost* screenHost) {
    s_testContextHost = contextHost;
    s_testScreenHost = screenHost;
}

CrScreen* CrScreenFrameGetScreen(FrameId frame) {
    const auto it = s_screens.find(frame);
    return it == s_screens.end() ? nullptr : it->second;
}

void CrScreenFrameInstall() {
    UiGameSetScreenProc(UI_GAME_CHILD_CHAR_CREATE, CrScreenFrameProc);
}
