// libFuzzer target for the notices and the cinematic frame of the game
// view: the input is a list of steps, each one broadcast the server's
// messages lead to (the cinematic client's 0x10000074 to 0x1000007c, a
// notify text, a hint, a blurb line and the blurb's clear, a non-player
// character's line, the relayed quest and mission completions, the
// animation reports and removals) and the unlock blurbs and promotion
// notices the view makes, with ids, counts, medals, flags, times and texts
// from the input (any code units the senders' check lets through, empty,
// zero, negative or NaN times), or frame time moving on.
// They reach a live game view with every heads-up display element built so
// far, on the null device. No assertion fires; the cinematic frame never
// holds a second skip button or a bar without its pair; no frame of the
// view is left once it goes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Hud/GmAgentDialogue.h"
#include "Game/Ui/Game/Hud/GmAnim.h"
#include "Game/Ui/Game/Hud/GmBlurb.h"
#include "Game/Ui/Game/Hud/GmCinematic.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/Hud/GmNotice.h"
#include "Game/Ui/Game/Hud/GmPromotion.h"
#include "Game/Ui/Game/Hud/GmQuestComplete.h"
#include "Game/Ui/Game/Hud/GmUnlockBlurb.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "fuzz/GameViewFuzzCheck.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= uint32_t(Byte()) << (8 * i);
        return w;
    }
    // A time: a few chosen values a server may send, or any bits.
    float Seconds() {
        static const float kPicks[] = {0.0f, -1.0f, 0.25f, 3.0f, 1e30f, __builtin_nanf("")};
        const uint8_t pick = Byte();
        if (pick < 6 * 32)
            return kPicks[pick % 6];
        const uint32_t bits = Word();
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
    // A coded text as the senders hand them on, checked: empty, or up to
    // 40 units of any value, kept when they form a coded string and else
    // the text id their first unit names.
    std::u16string Text() {
        std::u16string text;
        const unsigned length = Byte() % 41;
        for (unsigned i = 0; i < length; ++i)
            text += char16_t(Byte() | (Byte() << 8));
        if (!text.empty() && !TextValidateCoded(text.c_str()))
            text = std::u16string(1, char16_t(WORD_VALUE_BASE + (text[0] & 0x7FFF) % 0x7000));
        if (!text.empty() && !TextValidateCoded(text.c_str()))
            text.clear();
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

uint64_t s_nowMs = 0;
uint16_t s_ownedFeature = 0;

int32_t PlainProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

bool Setup() {
    FrameInputInstall();
    FrameDrawRegister();
    static const GmViewServices none{};
    GmViewSetServices(&none);
    GmHudInstall();
    static GmRouteEffects effects{};
    effects.chatLine = [](uint32_t, uint32_t, TextCodedString) {};
    GmViewSetRouteEffects(&effects);
    for (uint32_t i = 0; i < GM_ROUTE_PROCS; ++i)
        GmViewSetRouteProc(GmRouteProc(i), PlainProc);
    GmViewSetRouteProc(GM_ROUTE_PROC_DIALOGUE_LINE, GmAgentDialogueProc);
    static const GmDialogueWorld dialogue = {[] { return s_nowMs; }, [](uint32_t) {}};
    GmAgentDialogueSetWorld(&dialogue);
    static const GmUnlockWorld unlock = {[](uint32_t, TextCodedString) {}, [](uint32_t) { return 0u; }};
    GmUnlockBlurbSetWorld(&unlock);
    static GmCompleteWorld complete{};
    complete.showMessage = [](uint32_t, TextCodedString) {};
    complete.leaderFlag = [] { return (s_nowMs & 1) != 0; };
    complete.mapKind = [] { return uint32_t(s_nowMs % 6); };
    complete.mapName = [] { return TextEncodeId(1); };
    complete.startAnimation = [](const GmCompletionAnimation&) { return 2.0f; };
    complete.stopAnimation = [] {};
    GmQuestCompleteSetWorld(&complete);
    static GmPromotionWorld promotion{};
    promotion.featureCount = [](uint16_t feature) { return uint32_t(feature == s_ownedFeature); };
    promotion.currentPromotion = [] { return uint32_t(s_nowMs % 12); };
    promotion.openUrl = [](const char*) {};
    promotion.retailerUrl = [](unsigned) { return "https://retailer.example/"; };
    GmPromotionSetWorld(&promotion);
    static const GmCinematicWorld cinematic = {[] { return true; }, [] { return true; }};
    GmCinematicSetWorld(&cinematic);
    return true;
}

void CheckCinematicFrame(FrameId view) {
    const FrameId frame = FrameGetChild(view, GM_VIEW_CODE_CINEMATIC_FX);
    if (!frame)
        return;
    unsigned skips = 0;
    for (FrameId child = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, child))
        skips += !FrameIsDestroying(child) && FrameGetChildCode(child) == GM_CINE_CHILD_SKIP;
    const bool lower = FrameGetChild(frame, GM_CINE_CHILD_BAR_BOTTOM) != 0;
    const bool upper = FrameGetChild(frame, GM_CINE_CHILD_BAR_TOP) != 0;
    if (skips > 1 || lower != upper) {
        fprintf(stderr, "cinematic frame: %u skip buttons, bars %d %d\n", skips, lower, upper);
        abort();
    }
}

void Step(Reader& in, FrameId view) {
    const uint8_t kind = in.Byte() % 24;
    switch (kind) {
    case 0: {
        CineSkipCount count{in.Word(), in.Word()};
        FrameBroadcast(UI_MSG_CINE_SKIP_COUNT, &count, nullptr);
        break;
    }
    case 1:
        FrameBroadcast(UI_MSG_CINE_START, reinterpret_cast<void*>(uintptr_t(in.Byte() % 3)), nullptr);
        break;
    case 2: {
        const std::u16string text = in.Text();
        CineSubtitle rec{text.c_str(), in.Word()};
        FrameBroadcast(UI_MSG_CINE_SUBTITLE, &rec, nullptr);
        break;
    }
    case 3: {
        const std::u16string title = in.Text(), sub = in.Text();
        CineTitle rec{title.c_str(), sub.c_str(), in.Word()};
        FrameBroadcast(UI_MSG_CINE_TITLE, &rec, nullptr);
        break;
    }
    case 4:
        FrameBroadcast(GM_MSG_CINE_BARS, reinterpret_cast<void*>(uintptr_t(in.Byte() & 1)), nullptr);
        break;
    case 5:
        FrameBroadcast(UI_MSG_CINE_END, nullptr, nullptr);
        break;
    case 6:
        FrameBroadcast(UI_MSG_CINE_NO_SKIP, nullptr, nullptr);
        break;
    case 7: {
        CineFadeIn rec{in.Seconds()};
        FrameBroadcast(UI_MSG_CINE_FADE_IN, &rec, nullptr);
        break;
    }
    case 8: {
        CineFadeOut rec{in.Seconds(), in.Word(), in.Word()};
        FrameBroadcast(UI_MSG_CINE_FADE_OUT, &rec, nullptr);
        break;
    }
    case 9: {
        const std::u16string text = in.Text();
        const TextWord* coded = text.c_str();
        FrameBroadcast(GM_MSG_NOTIFY_TEXT, &coded, nullptr);
        break;
    }
    case 10: {
        const std::u16string a = in.Text(), b = in.Text(), c = in.Text();
        UiMsgHint hint{in.Word() % 64, {a.c_str(), b.c_str(), c.c_str()}, {in.Word(), in.Word(), in.Word()},
                       in.Word(), in.Word()};
        FrameBroadcast(GM_MSG_SHOW_HINT_NOTICE, &hint, nullptr);
        break;
    }
    case 11: {
        const std::u16string text = in.Text();
        CharMsgTextValue line{text.c_str(), in.Word()};
        FrameBroadcast(GM_MSG_BLURB_LINE, &line, nullptr);
        break;
    }
    case 12:
        FrameBroadcast(GM_MSG_BLURB_CLEAR, nullptr, nullptr);
        break;
    case 13: {
        const std::u16string first = in.Text(), second = in.Text();
        CharMsgAgentText line{in.Word(), first.c_str(), second.c_str(), in.Byte() % 2 ? in.Word() : 0u,
                              in.Byte() & 1u};
        FrameBroadcast(CHAR_MSG_AGENT_TEXT, &line, nullptr);
        break;
    }
    case 14:
        FrameBroadcast(MISSION_MSG_PLAYER_FLAGS, nullptr, nullptr);
        if (const FrameId frame = FrameGetChild(view, GM_VIEW_CODE_CINEMATIC_FX)) {
            // The bars' key and the skip button's key action.
            FrameKeyCodeRec key{in.Byte() & 1 ? GM_CINE_BARS_KEY : GM_CINE_SKIP_ACTION, 0, 0};
            const FrameId target = key.key == GM_CINE_SKIP_ACTION ? FrameGetChild(frame, GM_CINE_CHILD_SKIP) : frame;
            if (target)
                FrameSendSys(target, FRAME_MSG_CHAR, &key, nullptr);
        }
        break;
    case 15:
    case 16: {
        // A quest or mission completion as the character client relays it.
        const uint32_t id = GM_COMPLETE_QUEST + in.Byte() % 5;
        const CharValueSet set = {in.Word() % 6, {in.Word(), in.Word(), in.Word()}};
        const uint32_t has = in.Byte() & 1;
        const std::u16string notes = in.Text();
        CharRelayRecord records[8] = {};
        const uint32_t count = in.Byte() % 9;
        for (uint32_t i = 0; i < count; ++i)
            records[i] = {in.Word() % 6, in.Word(), in.Word(), in.Word(), {}};
        const CharMsgValueSet quest = {0, has, has ? &set : nullptr};
        const CharMsgRecords medal = {notes.c_str(), count, records, in.Word() % 6};
        const CharMsgValues5 mission = {0, has, has ? &set : nullptr, in.Byte() & 3u, in.Byte() & 3u};
        const void* payload = id == GM_COMPLETE_MISSION_MEDAL ? static_cast<const void*>(&medal)
                              : id == GM_COMPLETE_MISSION     ? static_cast<const void*>(&mission)
                                                              : static_cast<const void*>(&quest);
        FrameBroadcast(id, const_cast<void*>(payload), nullptr);
        break;
    }
    case 17: {
        const std::u16string name = in.Text(), description = in.Text();
        const GmUnlockRec unlock = {in.Byte() % 5u, in.Word() % 4000, name.c_str(), description.c_str(), in.Word()};
        GmUnlockBlurbShow(view, unlock);
        break;
    }
    case 18: {
        // A promotion notice replaces the one before.
        GmViewDestroyChild(view, GM_VIEW_CODE_PROMOTION);
        s_ownedFeature = uint16_t(67 + in.Byte() % 24);
        const uint32_t words[4] = {in.Word() % 12, in.Byte() % 2 ? in.Word() : in.Byte(), in.Byte() & 1u, in.Word()};
        const GmPromotionMsg msg = {in.Byte() % 4u, words};
        FrameCreate(view, 0, GM_VIEW_CODE_PROMOTION, GmPromotionProc, reinterpret_cast<uintptr_t>(&msg), nullptr);
        break;
    }
    case 19:
        if (const FrameId panel = FrameGetChild(view, GM_VIEW_CODE_PROMOTION)) {
            FrameNotifyRec n{};
            n.childFrameId = FrameGetChild(panel, GM_PROMOTION_CHILD_TEXT);
            n.childCode = GM_PROMOTION_CHILD_TEXT;
            n.notifyId = 8;  // a link was followed
            if (n.childFrameId)
                FrameSendSys(panel, FRAME_MSG_NOTIFY, &n, nullptr);
        }
        break;
    case 20: {
        const std::u16string name = in.Text(), sequence = in.Text(), animation = in.Text();
        GmAnimReport report = {in.Byte() % 8u, name.c_str(), sequence.c_str(), animation.c_str()};
        FrameBroadcast(GM_MSG_ANIMATION, &report, nullptr);
        break;
    }
    case 21:
        FrameBroadcast(GM_MSG_ANIM_AGENT_GONE, reinterpret_cast<void*>(uintptr_t(in.Byte() % 8)), nullptr);
        break;
    default: {
        // Frame time moves on: timers, fades and the queues' turns.
        const float seconds = float(in.Byte()) / 16.0f;
        s_nowMs += uint64_t(seconds * 1000);
        FrameTimerTick(seconds);
        FrameContentUpdate(seconds);
        break;
    }
    }
    CheckCinematicFrame(view);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    const FrameId root = FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    const FrameId view = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
    Reader in(data, size);
    for (unsigned steps = 0; in.More() && steps < 256 && FrameIsValid(view); ++steps)
        Step(in, view);
    if (FrameIsValid(view))
        FrameDestroy(view);
    FuzzCheckNoFrameLeft(root);
    FrameRootDestroy();
    TextRecycleBuffers();
    return 0;
}
