// The game view under random input over a fake world: pointer moves,
// presses and releases with any buttons and masks, drags, the wheel, the
// sticks, the gamepad cursor mode, drag-over queries of types 0 to 15 and
// drops of kinds 0 to 3 with any source, key actions 0 to 330 pressed and
// released with any flags, selections with any flags, gamepad changes,
// ticks, and the player switching between playing and observing. No
// assertion fires; an observer never reaches walking, interactions or
// drops; no registry window exists twice.
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"  // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "fuzz/GameViewFuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// These two flags are the whole state of the fake world. The hooks made in Install read them at
// each call, so changing a flag takes effect at once without installing anything again. Both are
// set from the input before the view is created, so nothing carries over from the previous input.
bool s_observing = false;
bool s_mobile = false;

// Turns the input into values. Reading past the end yields zeros instead of failing, so a step cut
// off by the end of the input still completes and callers need no length checks.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        const uint8_t kind = Byte();
        // Three kinds in four give a small value from one byte, so that ids and counts often land
        // in a useful range; the fourth reads 32 bits, high byte first. Bytes 05 2A give 42, bytes
        // 00 00 00 01 02 give 258.
        if (kind % 4)
            return Byte();
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }
    float Float() {
        const uint8_t kind = Byte() % 4;
        if (kind == 0) {
            const uint32_t w = Word();
            float f;
            memcpy(&f, &w, sizeof(f));
            return f;  // any bits: infinities and not-a-numbers too
        }
        // Kind 1 covers -2 to just under 2 in steps of 1/64, for stick-like values; kinds 2 and 3
        // cover -256 to 254 in steps of 2, for positions. Byte 192 gives 1.0 or 128.0.
        return (float(Byte()) - 128.0f) / (kind == 1 ? 64.0f : 0.5f);
    }
};

// Ends the run only while the player observes; for a playing player the same hooks do nothing, so
// one set serves both states.
void Violation(const char what[]) {
    if (s_observing) {
        fprintf(stderr, "an observer reached %s\n", what);
        abort();
    }
}

void Install() {
    FrameInputInstall();
    FrameDrawRegister();
    GmViewServices s{};
    s.isObserving = [] { return s_observing; };
    s.isMobilePlatform = [] { return s_mobile; };
    // The platform flag also decides the map kind, so a mobile run is in a game map and any other
    // run in an outpost.
    s.inOutpost = [] { return !s_mobile; };
    s.inGameMap = [] { return s_mobile; };
    s.walkTick = [](float) { Violation("the walking tick"); };
    GmViewSetServices(&s);
    GmViewInputServices in{};
    // A finite x above 0 hits agent 7 and anything else hits nothing, so the input steers whether
    // the pointer is over an agent. Agent 7 and the controlled agent 1 are the valid ones.
    in.pick = [](MathVec2 p, uint32_t, uint32_t) { return std::isfinite(p.x) && p.x > 0 ? 7u : 0u; };
    in.agentValid = [](uint32_t agent) { return agent == 7 || agent == 1; };
    in.agentKind = [](uint32_t) { return 219u; };
    in.agentAllegiance = [](uint32_t) { return 3u; };
    in.controlledAgent = [] { return 1u; };
    in.interactionKind = [](uint32_t) { return 0u; };
    in.startInteraction = [](uint32_t, uint32_t, bool) { Violation("an interaction"); };
    in.walkPointer = [](MathVec2) { Violation("the walking pointer"); };
    in.walkButtons = [](uint32_t, bool) { Violation("the walking buttons"); };
    in.walkRunning = [](bool) { Violation("pointer running"); };
    in.walkTo = [](MathVec2) { Violation("walking to a point"); };
    in.walkKeyDown = [](uint32_t action) {
        Violation("a walking key");
        // Just actions 172 and 173 are reported as handled, so both outcomes of the hook occur.
        return action >= 172 && action <= 173;
    };
    in.walkKeyUp = [](uint32_t) {
        Violation("a walking key release");
        return false;
    };
    in.walkDirection = [](MathVec2) { Violation("the walking direction"); };
    in.walkStop = [] { Violation("stopping the walk"); };
    in.gold = [] { return 3u; };
    in.dropGold = [](uint32_t) { Violation("a gold drop"); };
    in.openGoldDialog = [] { Violation("the gold drop dialog"); };
    in.useSkillOnAgent = [](uint32_t, uint32_t) { Violation("a skill drop"); };
    in.useSkill = [](uint32_t, uint32_t) { Violation("a skill"); };
    in.mapWantsAttackHint = [] { return true; };
    GmViewSetInputServices(&in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; later inputs reuse the installed hooks.
    static const bool installed = (Install(), true);
    (void)installed;
    Reader in = {data, data + size};
    s_observing = in.Byte() & 1;
    s_mobile = in.Byte() & 1;
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    const FrameId view = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, in.Byte() & 1, u"GameView");
    // Three limits end a run: the input is used up, 300 steps are done, or a step has destroyed
    // the view.
    for (unsigned steps = 0; in.at < in.end && steps < 300 && FrameIsValid(view); ++steps) {
        const uint8_t op = in.Byte() % 14;
        // Read for every operation, even those that ignore it, so a step takes at least 10 bytes
        // including its operation byte. The braces fix the order of the reads from left to right.
        FrameMouseRec mouse = {in.Byte() % 4u, in.Byte() % 4u, in.Float(), in.Float(), in.Byte() % 2u,
                               in.Byte() % 8u, in.Byte() % 8u};
        switch (op) {
        case 0:
            FrameSendSys(view, FRAME_MSG_MOUSE_MOVE, &mouse, nullptr);
            break;
        case 1:
            FrameSendSys(view, FRAME_MSG_MOUSE_DOWN, &mouse, nullptr);
            break;
        case 2:
            FrameSendSys(view, FRAME_MSG_MOUSE_UP, &mouse, nullptr);
            break;
        case 3:
            FrameSendSys(view, FRAME_MSG_MOUSE_DELTA, &mouse, nullptr);
            break;
        case 4: {
            const float amount = in.Float() * 120.0f;
            // The wheel amount travels as the bits of a float in the record's button field, hence
            // the copy instead of a conversion. A Float of 1.0 is sent as 120.0.
            memcpy(&mouse.button, &amount, sizeof(amount));
            FrameSendSys(view, FRAME_MSG_WHEEL, &mouse, nullptr);
            break;
        }
        case 5: {
            FrameGamepadAxisRec axis = {0, in.Byte() % 4u, in.Float(), in.Float()};
            FrameSendSys(view, FRAME_MSG_GAMEPAD_AXIS, &axis, nullptr);
            break;
        }
        case 6:
            // The mode itself, 0 or 1, is passed in the pointer argument; it is not an address.
            FrameSendSys(view, FRAME_MSG_GAMEPAD_CURSOR_MODE, reinterpret_cast<void*>(uintptr_t(in.Byte() & 1)),
                         nullptr);
            break;
        case 7:
        case 8: {
            const uint32_t source[2] = {in.Byte() % 16u, in.Word()};
            int32_t answer = -1;
            // Source and answer are each left null for about half of the byte values, so the
            // handlers also meet a drag without a source and a sender that wants no answer.
            FrameDragRec drag = {mouse.x, mouse.y, in.Byte() % 16u, (in.Byte() & 1) ? source : nullptr, 0,
                                 (in.Byte() & 1) ? &answer : nullptr, 0, 0};
            FrameSendSys(view, op == 7 ? FRAME_MSG_DRAG_OVER : FRAME_MSG_DROP, &drag, nullptr);
            break;
        }
        case 9:
        case 10: {
            // Nine bits give 0 to 511, which the remainder folds into 0 to 330: 300 stays 300,
            // while 511 becomes 180.
            FrameKeyCodeRec key = {uint32_t(in.Byte() | (in.Byte() & 1) << 8) % 331, 0, in.Byte() % 8u};
            FrameSendSys(view, op == 9 ? FRAME_MSG_CHAR : FRAME_MSG_KEY_UP, &key, nullptr);
            break;
        }
        case 11: {
            uint32_t pad[2] = {in.Byte() % 4u, in.Byte() & 1u};
            FrameSendSys(view, FRAME_MSG_GAMEPAD_MODE, pad, nullptr);
            break;
        }
        case 12: {
            GmGameSelect select = {in.Byte() % 8u, in.Byte() % 10u};
            FrameBroadcast((in.Byte() & 1) ? GM_MSG_GAME_SELECT : GM_MSG_GAME_SELECT_PLAYER, &select, nullptr);
            break;
        }
        default: {
            if (in.Byte() & 1) {
                // No message announces the switch, so the view can learn of it only by asking
                // isObserving. It may fall between a key's press and its release, and from then on
                // the release must not reach the walking hooks either.
                s_observing = !s_observing;
            } else {
                FrameTickRec tick = {0.016f, 0.016f};
                FrameSendSys(view, FRAME_MSG_TICK, &tick, nullptr);
            }
            break;
        }
        }
        // The step just run may have destroyed the view, whose children can then no longer be
        // walked.
        if (FrameIsValid(view))
            FuzzCheckWindowsOnce(view);
        TextRecycleBuffers();
    }
    // Takes down the root made for this input, with the view if it still exists, so the next input
    // starts from new frames.
    FrameRootDestroy();
    TextRecycleBuffers();
    return 0;
}
