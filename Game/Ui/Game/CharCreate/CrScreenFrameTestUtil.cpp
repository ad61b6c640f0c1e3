/*
 * Builds the small frame tree the creation screen tests run in: a game frame with a scene that
 * logs its messages and, beside it, the real screen on recording hosts. The log and the extent
 * answer are shared statics, so each set-up resets them. Tests move between steps by sending the
 * buttons' notifications, the same way the panels reach the screen.
 */
#include "Game/Ui/Game/CharCreate/CrScreenFrameTestUtil.h"

#include <algorithm>
#include <cstring>

#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/UiGame.h"

namespace {

float s_extent[2] = {0, 0};

int32_t SceneProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId >= FRAME_MSG_EX) {
        // The scene's records as one word each: the piece's item and slot,
        // the appearance's bytes, the value a word points at.
        uint32_t word = 0;
        if (data && hdr.msgId == CR_PREGAME_MSG_PIECE) {
            const auto* piece = static_cast<const UiPregameSetItemRec*>(data);
            // Item 5 in slot 3 logs as 83; 83 / 16 and 83 % 16 give them back as long as slots
            // stay below 16.
            word = piece->item * 16 + piece->index;
        } else if (data && hdr.msgId == CR_PREGAME_MSG_APPEARANCE) {
            const auto* rec = static_cast<const UiPregameAppearanceRec*>(data);
            // Takes at most the first four bytes; with fewer, the rest of the word stays 0.
            memcpy(&word, rec->bytes, std::min<size_t>(rec->count, sizeof(word)));
        } else if (data) {
            // Any other message that carries data must point at four readable bytes or more.
            memcpy(&word, data, sizeof(word));
        }
        CrSceneLog().emplace_back(hdr.msgId, word);
        if (hdr.msgId == CR_PREGAME_MSG_EXTENT && out)
            memcpy(out, s_extent, sizeof(s_extent));
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

void CrForwardingHost::Broadcast(uint32_t msg, uint32_t param) {
    // Recorded first, so the call is in the host's record before any frame reacts to it.
    CrFakeHost::Broadcast(msg, param);
    FrameBroadcast(msg, &param, nullptr);
}

std::vector<std::pair<uint32_t, uint32_t>>& CrSceneLog() {
    static std::vector<std::pair<uint32_t, uint32_t>> log;
    return log;
}

void CrSceneSetExtent(float lower, float upper) {
    s_extent[0] = lower;
    s_extent[1] = upper;
}

void CrScreenFrameTest::SetUp() {
    CtlTest::SetUp();
    CrSceneLog().clear();
    CrSceneSetExtent(0, 0);
    // Set before the screen is created, because it picks its hosts only then.
    CrScreenFrameSetHosts(&contextHost, &host);
    CrDollSetHost(&dollHost);
    CrScreenFrameSetMobile(false);
    game = MakeParent({0, 0}, {1024, 768});
    // The scene comes before the screen, which looks it up while being created.
    scene = FrameCreate(game, 0, UI_GAME_CHILD_PREGAME, SceneProc, 0, nullptr);
    frame = FrameCreate(game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_CHAR_CREATE, CrScreenFrameProc, 0, u"CharCreate");
    screen = CrScreenFrameGetScreen(frame);
    // A failure here leaves only this function, so a derived SetUp has to check HasFatalFailure
    // itself.
    ASSERT_NE(screen, nullptr);
    Pass();
}

void CrScreenFrameTest::TearDown() {
    // The screen goes while its hosts, members of this fixture, are still alive; a test may have
    // destroyed it already.
    if (FrameIsValid(frame))
        FrameDestroy(frame);
    CrScreenFrameSetHosts(nullptr, nullptr);
    CrDollSetHost(nullptr);
    CtlTest::TearDown();
}

bool CrScreenFrameTest::Shown(uint32_t child) {
    const FrameId panel = FrameGetChild(frame, child);
    return panel && FrameIsShown(panel);
}

// The panel must already have been made, which the screen does when a step first shows it.
void CrScreenFrameTest::Click(uint32_t child) {
    FrameNotify(FrameGetChild(frame, child), 7, 0, nullptr);
}

// The step must be one the buttons can reach, since the loops end only when the state equals it.
void CrScreenFrameTest::GoTo(uint32_t step) {
    while (screen->context.state < step)
        Click(CR_PANEL_STATE_NEXT);
    while (screen->context.state > step)
        Click(CR_PANEL_STATE_PREV);
}

int32_t CrScreenFrameTest::LastCamera() {
    for (auto it = CrSceneLog().rbegin(); it != CrSceneLog().rend(); ++it)
        if (it->first == CR_PREGAME_MSG_CAMERA)
            return static_cast<int32_t>(it->second);
    return -1;
}
