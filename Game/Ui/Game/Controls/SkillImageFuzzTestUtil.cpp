// The skill image fuzz target's steps (see SkillImageFuzzTestUtil.h).
#include "Game/Ui/Game/Controls/SkillImageFuzzTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Controls/CtlProgress.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Controls/GmCtlSkEffectRules.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"
#include "Game/Ui/Game/Controls/GmCtlSkProgress.h"
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"
#include "Game/Ui/Game/GmClockSweep.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/GmTipSkill.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Turns one byte string into a run of skill images, stat badges, tooltips and casting bars and
// reports whether what they draw stays numeric. SkillImageFuzzOneInput builds a State, points
// s_state at it, installs a skill world whose lambdas read it, and creates the frames under one
// parent. Its loop then lets Reader bytes choose between a control message, a broadcast, a remade
// frame, a rank query and a rendered frame, and checks the frames after the step. The state must
// outlive the frames, so teardown destroys the frames first, then removes the world and clears
// s_state.
constexpr uint32_t kPlayer = 100, kHero = 200, kFoe = 300;
constexpr uint32_t kTableRows = 48;  // skills 0..47 have rows; every other id has none
// Two more badges than there are stat types, so badge kinds just past the last type are created as
// well.
constexpr unsigned kImages = 4, kBadges = GM_CTL_SKILL_STAT_TYPES + 2, kTips = 3, kProgresses = 2;
constexpr unsigned kEndFrames = 60;

// Cursor over the input, passed by reference so that the helpers consume one shared stream. The
// same bytes therefore give the same run, and changing how many bytes a helper reads shifts the
// meaning of everything after it in a stored input.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    // Past the end it yields 0 without moving, so a step that starts on the last byte still
    // completes; callers need no length check.
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Assembled low byte first whatever the host's byte order: bytes 01 02 00 00 give 0x0201, or
    // 513.
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Mostly ids with a row, now and then anything in 32 bits.
    uint32_t Skill() { return Byte() & 1 ? Word() : Byte() % (kTableRows + 4); }
    // Five equal choices: no agent, the hero, the foe, an arbitrary id, and the player. An
    // exhausted input gives 0, no agent.
    uint32_t Agent() {
        switch (Byte() % 5) {
            case 0:
                return 0;
            case 1:
                return kHero;
            case 2:
                return kFoe;
            case 3:
                return Word();
            default:
                return kPlayer;
        }
    }
    // Times as a server sends them: plain seconds, or any bits at all.
    float Seconds() {
        // An exhausted input selects case 0, so missing times read as NaN and not as zero.
        switch (Byte() % 6) {
            case 0:
                return std::numeric_limits<float>::quiet_NaN();
            case 1:
                return std::numeric_limits<float>::infinity();
            case 2:
                // A zero byte gives negative zero here, which compares equal to 0 but carries the
                // sign bit.
                return -float(Byte());
            case 3: {
                const uint32_t bits = Word();
                float f;
                // Copying the bits reaches the float patterns that arithmetic would not give, such
                // as denormals and NaNs with odd payloads, without breaking the aliasing rules.
                memcpy(&f, &bits, 4);
                return f;
            }
            default:
                // Quarter seconds from 0 to 63.75; a byte of 10 gives 2.5.
                return float(Byte()) / 4.0f;
        }
    }
};

// What the skill world answers from during one input. Broadcast changes target and highRes as the
// steps run; the table, titles and tiers are filled before the first frame exists and stay as they
// are.
struct State {
    std::vector<ConstSkillData> table;
    std::vector<GmSkTitleRecord> titles;
    std::vector<GmSkTitleTier> tiers;
    uint32_t target = 0;
    bool highRes = false;
};
// The world's lambdas capture nothing and reach the current input's State through this pointer, so
// it has to be set whenever a frame or a rank query may call them.
State* s_state = nullptr;

// A table with the spread the images read: types and professions for the
// frame kinds, elites, titles, attributes, adrenaline, combo states, targets
// and weapon compatibility for the requirement marks.
std::vector<ConstSkillData> MakeTable() {
    // The rows depend on the id alone, so a failing input replays against the same table. The
    // differing moduli mix the properties: row 30 is elite, has title 6 and needs 750 adrenaline,
    // while row 31 has none of the three.
    std::vector<ConstSkillData> table(kTableRows);
    for (uint32_t id = 0; id < kTableRows; ++id) {
        ConstSkillData& s = table[id];
        s.id = id;
        s.type = id % 30;
        s.flags = id % 5 == 0 ? uint32_t(SKILLFLAG_ELITE) : 0u;
        s.profession = uint8_t(id % 11);
        // Rows divisible by 4 have no attribute; the others use their id modulo 45, so row 46 has
        // attribute 1.
        s.attribute = id % 4 == 0 ? uint8_t(ATTRIB_NONE) : uint8_t(id % 45);
        // Rows divisible by 6 have a title: 6 gives title 6, 12 gives 4, 18 gives 2 and 24 gives
        // 0. The input makes at most seven title records, so such a title may or may not have one.
        s.title = id % 6 == 0 ? uint8_t(id % 8) : uint8_t(GM_SK_TITLE_NONE);
        s.adrenaline = uint16_t(id % 3 == 0 ? id * 25 : 0);
        s.energyCode = uint8_t(id % 12);
        s.activation = float(id % 4) * 0.75f;
        // Rows divisible by 8 carry the largest signed 32-bit value, to put an extreme recharge
        // through the badges and tooltips; the rest recharge in their own id.
        s.recharge = id % 8 == 0 ? 0x7FFFFFFF : id;
        s.comboState = uint8_t(id % 5);
        s.target = uint8_t(id % 7);
        // Odd rows set all 32 bits and even rows use the id as the mask, so row 0 has no bit set
        // and row 6 has bits 1 and 2.
        s.attackCompat = id % 2 ? 0xFFFFFFFFu : id;
        s.scale1[0] = id;
        s.scale1[1] = id * 3;
        s.nameTextId = 888;
        s.fileId[0] = 800000 + id;
        s.fileId[1] = 900000 + id;
    }
    return table;
}

void Install() {
    // Static because GmSkWorldSet receives its address, which has to stay valid after this
    // function returns. The default is copied on the first call; later calls assign the same
    // lambdas again, and these find the new State through s_state.
    static GmSkWorld world = GmSkWorldDefault();
    world.skillData = [](uint32_t skill) -> const ConstSkillData* {
        // Ids from 48 up get a null row, so the controls also meet skills they know nothing about.
        return skill < s_state->table.size() ? &s_state->table[skill] : nullptr;
    };
    world.currentMission = []() -> uint32_t { return MAP_ID_NONE; };
    // Only preference 97 can be on, and it follows highRes, which Broadcast sets before it
    // announces the change.
    world.prefFlag = [](uint32_t pref) { return pref == 97 && s_state->highRes; };
    world.prefValue = [](uint32_t) -> uint32_t { return 0; };
    world.controlledAgent = []() -> uint32_t { return kPlayer; };
    world.primaryProfession = [](uint32_t agent) -> uint32_t { return agent % 11; };
    world.isHero = [](uint32_t agent) { return agent == kHero; };
    // The rank is written even when the answer is false. Attribute 0 gives -4 and attribute 24
    // gives 20; just the player and the hero count as having ranks.
    world.attributeRank = [](uint32_t agent, uint32_t attribute, int32_t* rank) {
        *rank = int32_t(attribute % 25) - 4;  // negative ranks too
        return agent == kPlayer || agent == kHero;
    };
    // The cursor is the next index into the title records. With two records, successive calls give
    // titles 0 and 1 and then false, leaving the cursor at 2.
    world.titleEnumNext = [](uint32_t* cursor, uint32_t* title) {
        if (*cursor >= s_state->titles.size())
            return false;
        *title = (*cursor)++;
        return true;
    };
    world.titleGet = [](uint32_t title, GmSkTitleRecord* out) {
        if (title >= s_state->titles.size())
            return false;
        *out = s_state->titles[title];
        return true;
    };
    // Title records may name a tier outside this list, since their tier numbers come from the
    // input; the lookup then fails and leaves the output untouched.
    world.titleTierGet = [](uint32_t tier, GmSkTitleTier* out) {
        if (tier >= s_state->tiers.size())
            return false;
        *out = s_state->tiers[tier];
        return true;
    };
    world.titleName = [](uint32_t) { return TextEncodeId(888); };
    world.avValidate = [](uint32_t agent) { return agent != 0; };
    world.avGetManualTarget = []() -> uint32_t { return s_state->target; };
    world.avGetAutoTarget = []() -> uint32_t { return 0; };
    world.avIsAutoTargetFresh = [] { return false; };
    // The three named agents fall into different groups: the player gets 2, the hero 4 and the foe
    // 6. Arbitrary agent ids reach the other values.
    world.avGetAllegiance = [](uint32_t agent) -> uint32_t { return agent % 7; };
    // The unsigned product wraps modulo 2 to the 32nd, which spreads the state bits widely between
    // neighbouring agent ids while staying repeatable.
    world.avGetCharState = [](uint32_t agent) -> uint32_t { return agent * 2654435761u; };
    world.avGetCharFlags = [](uint32_t agent) -> uint32_t { return agent ^ 0x882; };
    world.isObserver = [] { return false; };
    world.weaponItemType = [](uint32_t agent) -> uint32_t { return agent % 40; };
    GmSkWorldSet(&world);
}

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// Puts a plain number into the pointer-sized message argument, for messages that carry a value and
// not an address.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// One frame of the frame system: its tick, then its render step.
void RunFrame(uint32_t ms) {
    // Both events point at this one variable, so it is cleared again before the render step.
    uint32_t handled = 0;
    const EventInfo tick = {EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr};
    FrameOnTick(tick, &ms);
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    handled = 0;
    const EventInfo render = {EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result};
    FrameOnPostTick(render, &ms);
}

// What the frames drew holds no NaN (the recorder writes floats as text).
bool DrewNoNan() {
    // Searching the text also catches a signed "-nan". Infinities are not looked for here; the
    // rectangle and triangle checks cover those for the geometry they read.
    bool ok = true;
    for (const RecCall& call : RecDdiTakeCalls())
        for (const std::string& line : call.lines)
            if (line.find("nan") != std::string::npos || line.find("NaN") != std::string::npos)
                ok = false;
    return ok;
}

// Rejects infinities as well as NaN in each of the four edges.
bool Finite(const MathRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// What an image draws from the server's values is a number: its overlays'
// rectangles, the fill's fraction within 0..1, and the recharge clock's
// times (elapsed within 0..total) and the sweep's triangles.
bool ImageDrawsNumbers(FrameId image) {
    if (!Finite(FrameGetOuterRect(image)))
        return false;
    // An image creates its overlays as needed, so a code without a child is skipped and does not
    // count as a failure.
    for (uint32_t code = 0; code < GM_CTL_SK_CHILDREN; ++code)
        if (const FrameId child = FrameGetChild(image, code); child && !Finite(FrameGetOuterRect(child)))
            return false;
    if (const FrameId fill = FrameGetChild(image, GM_CTL_SK_CHILD_FILL)) {
        GmCtlSkFill state;
        FrameSend(fill, GM_CTL_SK_FILL_MSG_GET_STATE, nullptr, &state);
        // Written as a negated range test so that NaN fails: both comparisons are false for NaN,
        // which the plain form, less than 0 or greater than 1, would let through.
        if (!(state.fraction >= 0 && state.fraction <= 1))
            return false;
    }
    if (const FrameId recharge = FrameGetChild(image, GM_CTL_SK_CHILD_RECHARGE)) {
        GmCtlSkRecharge clock;
        FrameSend(recharge, GM_CTL_SK_RECHARGE_MSG_GET_STATE, nullptr, &clock);
        // NaN needs its own tests because the comparisons after them are false for it. An infinite
        // total passes this check, and the sweep below must then still produce finite points.
        if (std::isnan(clock.elapsed) || std::isnan(clock.total) || clock.elapsed < 0 ||
            clock.elapsed > clock.total)
            return false;
        GmClockTriangle triangles[GM_CLOCK_MAX_TRIANGLES];
        // The sweep fills the first count entries of the array; the rest stay uninitialised and
        // must not be read.
        const unsigned count = GmClockSweep(clock.elapsed, clock.total, {0, 0, 56, 56}, triangles);
        for (unsigned t = 0; t < count; ++t)
            for (const MathVec2& p : triangles[t].p)
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    return false;
    }
    return true;
}

void ImageMessage(FrameId image, Reader& in) {
    // Values 0 to 7 pick one message each and the other twelve go to the flags, so flag changes
    // make up about three fifths of the image messages.
    switch (in.Byte() % 20) {
        case 0:
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_SKILL, Value(in.Skill()), nullptr);
            break;
        case 1: {
            const float pair[2] = {in.Seconds(), in.Seconds()};
            // About one message in five passes null in place of the pair. The pair is read from
            // the input first, so both outcomes consume the same bytes.
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, in.Byte() % 5 ? (void*)pair : nullptr,
                      nullptr);
            break;
        }
        case 2: {
            const float pair[2] = {in.Seconds(), in.Seconds()};
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_DURATION, in.Byte() % 5 ? (void*)pair : nullptr,
                      nullptr);
            break;
        }
        case 3: {
            // The two halves choose their size independently, so a small value can meet a huge
            // one, or a nonzero value a zero.
            const uint32_t pair[2] = {in.Byte() & 1 ? in.Word() : in.Byte(),
                                      in.Byte() & 1 ? in.Word() : in.Byte()};
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, in.Byte() % 5 ? (void*)pair : nullptr,
                      nullptr);
            break;
        }
        case 4: {
            float seconds = in.Seconds();
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE_TIMER, &seconds, nullptr);
            break;
        }
        case 5: {
            // Key action ids, which the bars choose from the key table: none
            // or any action.
            const uint32_t action = in.Byte() % 5 == 0 ? 0u : 128u + uint32_t(in.Word() % 170);
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY, Value(action), nullptr);
            break;
        }
        case 6:
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, Value(in.Agent()), nullptr);
            break;
        case 7:
            FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_FLASH, nullptr, nullptr);
            break;
        default: {
            // The flags: hotkey disabled, desaturated, not allowed, mark 5,
            // hover, pending, activating, highlight, clickable.
            static const uint32_t kFlags[] = {
                GM_CTL_SKILL_IMAGE_MSG_SHOW_HOTKEY_DISABLED, GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED,
                GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED,     GM_CTL_SKILL_IMAGE_MSG_SHOW_MARK_5,
                GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER,           GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING,
                GM_CTL_SKILL_IMAGE_MSG_SHOW_ACTIVATING,      GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT,
                GM_CTL_SKILL_IMAGE_MSG_SET_CLICKABLE};
            const uint32_t msg = kFlags[in.Byte() % (sizeof(kFlags) / sizeof(kFlags[0]))];
            // An odd byte sends an arbitrary word, so a flag may arrive as something other than 0
            // or 1; otherwise the low bit of the next byte is the flag.
            FrameSend(image, msg, Value(in.Byte() & 1 ? in.Word() : in.Byte() & 1), nullptr);
            break;
        }
    }
}

void Broadcast(Reader& in) {
    switch (in.Byte() % 7) {
        case 5: {
            // An attribute of an agent changed (the tooltips at the agent's
            // rank read it again).
            CharAttribEntry entry{};
            // Attributes 0 to 49 reach past the 0 to 44 that the skill table uses.
            entry.attrib = in.Byte() % 50;
            // A quarter of the messages carry a null entry. The entry and the message are locals,
            // so their addresses hold only while the broadcast runs.
            CharMsgAttribEntry msg = {in.Agent(), in.Byte() % 4 ? &entry : nullptr};
            FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &msg, nullptr);
            break;
        }
        case 6:
            FrameBroadcast(CHAR_MSG_TITLE, Value(in.Byte() & 1 ? in.Word() : in.Byte() % 8), nullptr);
            break;
        case 0: {
            // A mark on an agent, maybe the target's.
            uint32_t mark[4] = {in.Byte() & 1 ? s_state->target : in.Agent(), in.Word(), in.Word(),
                                in.Word()};
            FrameBroadcast(0x10000009, mark, nullptr);
            break;
        }
        case 1: {
            uint32_t words[4] = {in.Agent(), in.Word(), in.Word(), in.Word()};
            FrameBroadcast(0x1000000A, words, nullptr);
            break;
        }
        case 2: {
            // The new target is stored before the broadcast, so an image that asks the world for
            // the target while handling the message gets the new one.
            s_state->target = in.Agent();
            uint32_t words[2] = {s_state->target, in.Word()};
            FrameBroadcast(0x10000020, words, nullptr);
            break;
        }
        case 3: {
            uint32_t words[4] = {in.Word(), in.Word(), in.Word(), in.Word()};
            FrameBroadcast(in.Byte() & 1 ? 0x100000ED : 0x100000F0, words, nullptr);
            break;
        }
        default: {
            // Set before the broadcast for the same reason as the target. It changes whichever
            // preference is announced, so the flag may already differ when the next message for 97
            // arrives.
            s_state->highRes = in.Byte() & 1;
            // {pref, value} in pointer-sized words, as the client sends it:
            // 97 the icons' resolution, 50 the concise descriptions.
            const uint32_t pref = in.Byte() % 3 == 0 ? 50u : 97u;
            uintptr_t change[2] = {in.Byte() & 1 ? pref : in.Word(), s_state->highRes};
            FrameBroadcast(0x1000013F, change, nullptr);
            break;
        }
    }
}

// A tooltip of power type k made anew: a skill (callers make no tooltip
// for none), at most one hint (the callers choose them), any agent and rank.
FrameId MakeTip(FrameId parent, unsigned k, Reader& in) {
    const uint32_t skill = in.Skill();
    // The fields are read in the order written, as a braced list guarantees, so reordering them
    // would change what a stored input means. Skill 0 becomes 1, and the rank is an arbitrary word
    // or 0 to 19.
    const TipSkillMsgCreate tip = {skill ? skill : 1u, uint32_t(in.Byte() % 3), k, in.Agent(),
                                   in.Byte() & 1 ? in.Word() : uint32_t(in.Byte() % 20)};
    // The creation argument is the address of a local, valid during this call. The child code 50 +
    // k belongs to the slot, so the old tooltip must be destroyed before its slot is made again.
    const FrameId frame = FrameCreate(parent, 0, 50 + k, GmTipSkillProc, uintptr_t(&tip), nullptr);
    FrameSetRect(frame, {float(k) * 260, 200}, {250, 120});
    return frame;
}

// The casting bar's messages with the server's skill ids and times.
void ProgressMessage(FrameId progress, Reader& in) {
    switch (in.Byte() % 5) {
        case 0:
            FrameSend(progress, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(in.Skill()), nullptr);
            break;
        case 1: {
            const float seconds = in.Seconds();
            // The time is null in about one message of five; otherwise it may be NaN, infinite or
            // negative, which the bar's maximum has to survive.
            FrameSend(progress, GM_CTL_SK_PROGRESS_MSG_SET_TIME, in.Byte() % 5 ? (void*)&seconds : nullptr,
                      nullptr);
            break;
        }
        default: {
            static const uint32_t kMsgs[] = {GM_CTL_SK_PROGRESS_MSG_INTERRUPTED, GM_CTL_SK_PROGRESS_MSG_COMPLETED,
                                             GM_CTL_SK_PROGRESS_MSG_STARTED};
            FrameSend(progress, kMsgs[in.Byte() % 3], nullptr, nullptr);
            break;
        }
    }
}

// The bar's maximum fits a day in milliseconds, and its rectangles are numbers.
bool ProgressHolds(FrameId progress) {
    const FrameId bar = FrameGetChild(progress, GM_CTL_SK_PROGRESS_CHILD_BAR);
    // The bar has to exist, and a missing one fails before its maximum is asked for. The limit is
    // 24 x 60 x 60 x 1000 = 86,400,000 ms, and a maximum of exactly that passes.
    if (!bar || CtlProgressGetMax(bar) > 86400000u || !Finite(FrameGetOuterRect(bar)))
        return false;
    // Covers the children with codes below the bar's. They may be absent, as with the style
    // without an icon, and are then skipped.
    for (uint32_t code = 0; code < GM_CTL_SK_PROGRESS_CHILD_BAR; ++code)
        if (const FrameId child = FrameGetChild(progress, code); child && !Finite(FrameGetOuterRect(child)))
            return false;
    return true;
}

}  // namespace

// Runs one input from a fresh State to full teardown. A failed check ends the steps but does not
// return early, so the cleanup at the end runs either way and the next input starts without this
// one's frames. An empty input still creates the frames and runs the closing ones.
bool SkillImageFuzzOneInput(const uint8_t* data, size_t size) {
    State state;
    state.table = MakeTable();
    // Set before the frames are created, because their creation may already ask the world about a
    // skill.
    s_state = &state;
    Install();
    Reader in = {data, data + size};
    // The title records of the player: any tier, any divisor.
    state.titles.resize(in.Byte() % 8);
    // Half of the tier numbers are 0 to 5 and half are arbitrary, while the list below holds 0 to
    // 7 tiers, so lookups both hit and miss. The divisor can be 0.
    for (GmSkTitleRecord& t : state.titles)
        t = {in.Byte() & 1 ? in.Word() : in.Byte() % 6, in.Byte() & 1 ? in.Word() : in.Byte() % 4};
    state.tiers.resize(in.Byte() % 8);
    for (GmSkTitleTier& t : state.tiers)
        t = {in.Byte(), in.Word()};

    // The controls are children of this one frame, so destroying it at the end takes them along.
    // Their codes start at 10, 30, 50 and 60; a group that grows must not run into the next.
    const FrameId parent = FrameCreate(0, 0, 1, ParentProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {800, 600});
    // The four combinations of typed frame and requirement warning, one per image, so a message
    // can be tried against both settings of each.
    static const uint32_t kStyles[kImages] = {
        0, GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME, GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS,
        GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME | GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS};
    FrameId images[kImages];
    for (unsigned i = 0; i < kImages; ++i) {
        images[i] = FrameCreate(parent, kStyles[i], 10 + i, GmCtlSkImageProc, 0, nullptr);
        FrameSetRect(images[i], {float(i) * 70, 10}, {64, 64});
    }
    FrameId badges[kBadges];
    for (unsigned k = 0; k < kBadges; ++k) {
        // The kind is the slot number here, which covers the stat types and the two values past
        // them; badges remade later may take an arbitrary kind.
        const GmCtlSkStatCreateParam param = {in.Skill(), k};
        badges[k] = FrameCreate(parent, 0, 30 + k, GmCtlSkStatProc, uintptr_t(&param), nullptr);
        FrameSetRect(badges[k], {float(k) * 40, 100}, {38, 16});
    }

    FrameId tips[kTips];
    for (unsigned k = 0; k < kTips; ++k)
        tips[k] = MakeTip(parent, k, in);
    FrameId progresses[kProgresses];
    for (unsigned i = 0; i < kProgresses; ++i) {
        progresses[i] = FrameCreate(parent, i ? GM_CTL_SK_PROGRESS_STYLE_NO_ICON : 0u, 60 + i, GmCtlSkProgressProc,
                                    0, nullptr);
        FrameSetRect(progresses[i], {10, 340 + float(i) * 60}, {i ? 60.0f : 300.0f, 48});
    }
    // Checks the images and then the casting bars; after the first failure the remaining checks
    // are skipped.
    const auto holds = [&] {
        bool good = true;
        for (FrameId image : images)
            good = good && ImageDrawsNumbers(image);
        for (FrameId progress : progresses)
            good = good && ProgressHolds(progress);
        return good;
    };

    bool ok = true;
    // Stops when the input runs out, after 300 steps, or at the first failed check. The step cap
    // bounds the time that a long input can take.
    for (unsigned steps = 0; in.at < in.end && steps < 300 && ok; ++steps) {
        switch (in.Byte() % 10) {
            case 0:
            case 1:
            case 2:
                ImageMessage(images[in.Byte() % kImages], in);
                break;
            case 3:
                Broadcast(in);
                break;
            case 4: {
                const unsigned k = in.Byte() % kTips;
                // The old tooltip goes first, since the new one takes the same child code under
                // the same parent.
                FrameDestroy(tips[k]);
                tips[k] = MakeTip(parent, k, in);
                break;
            }
            case 7:
            case 8:
                ProgressMessage(progresses[in.Byte() % kProgresses], in);
                break;
            case 5: {
                // Its callers ask for a skill and an agent. A title's rank
                // (from the server's tier records) stays within 0..15; an
                // attribute's is the agent's, bonuses and all.
                const uint32_t skill = in.Skill(), agent = in.Agent();
                const ConstSkillData* row = GmSkWorldGet().skillData(skill);
                // Only a skill with a row and a title has its rank held to the limit. For other
                // skills the call is made and its result dropped, so that path still runs under
                // the sanitizers.
                if (skill && agent && row && row->title != GM_SK_TITLE_NONE)
                    ok = GmSkGetRank(skill, agent) <= GM_SK_RANK_MAX;
                else if (skill && agent)
                    (void)GmSkGetRank(skill, agent);
                break;
            }
            case 6: {
                // A badge made anew for any skill.
                const unsigned k = in.Byte() % kBadges;
                FrameDestroy(badges[k]);
                const GmCtlSkStatCreateParam param = {in.Skill(), in.Byte() & 1 ? in.Word() : k};
                badges[k] = FrameCreate(parent, 0, 30 + k, GmCtlSkStatProc, uintptr_t(&param), nullptr);
                FrameSetRect(badges[k], {float(k) * 40, 100}, {38, 16});
                break;
            }
            default:
                // A third of the frames jump 0 to 10,200 ms in steps of 40, which can carry a
                // clock past its end in one tick; the rest advance by 16 ms.
                RunFrame(in.Byte() % 3 == 0 ? in.Byte() * 40u : 16u);
                // Plain assignment loses no earlier failure, because the loop enters a step only
                // while ok is true.
                ok = DrewNoNan();
                break;
        }
        ok = ok && holds();
    }
    for (unsigned f = 0; f < kEndFrames && ok; ++f) {
        // Frames 0, 10, 20, 30, 40 and 50 take 250 ms and the other 54 take 16 ms, about 2.4 s
        // together, so sweeps and flashes started by the last steps move on under the same checks.
        RunFrame(f % 10 == 0 ? 250 : 16);
        ok = DrewNoNan() && holds();
    }
    FrameDestroy(parent);
    // One more frame after the destroy, run while the world and the State still exist, in case the
    // frame system finishes its work on the removed frames there.
    RunFrame(16);
    // The recorder keeps every call it was given until it is reset; the
    // calls of this input are looked at.
    RecDdiReset();
    // The frame art's materials go, as a test's end takes them (a process
    // that ends without the frame system's shut-down would leave them).
    FrameArtCacheClear();
    // The texts made for this input go back, as the client's text event
    // hands them back each frame.
    TextRecycleBuffers();
    // The world is taken out before s_state is cleared and the State goes out of scope, so no
    // lambda can be called through a null or stale pointer.
    GmSkWorldSet(nullptr);
    s_state = nullptr;
    return ok;
}
