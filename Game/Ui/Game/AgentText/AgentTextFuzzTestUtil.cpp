// The texts over agents' fuzz target's steps (see AgentTextFuzzTestUtil.h).
#include "Game/Ui/Game/AgentText/AgentTextFuzzTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Game/AgentText/AtAvoid.h"
#include "Game/Ui/Game/AgentText/AtName.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned kTags = 12;
constexpr uint32_t kTagBase = 0x3000000;

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    float Bits() {
        const uint32_t w = Word();
        float f;
        memcpy(&f, &w, 4);
        return f;
    }
    // Any finite float (the client's texts have finite rectangles, though
    // of any size).
    float Finite() {
        const float f = Bits();
        return std::isfinite(f) ? f : 0.0f;
    }
    // A value in quarters within +-4096, which the sweep's sums keep exact.
    float Quarter() { return float(int32_t(Word() % 32769) - 16384) / 4; }
    float Size() { return float(Word() % 2001) / 4; }
};

struct Anchor {
    MathVec2 device;
    float distance;
};

struct State {
    std::map<uint32_t, Anchor> anchors;
    std::deque<std::u16string> texts;  // every coded name and description of the input (they stay put)
    bool ok = true;
};
State* s_state = nullptr;

bool AnchorOf(uint32_t agent, MathVec2* device, float* distance) {
    const auto it = s_state->anchors.find(agent);
    if (it == s_state->anchors.end())
        return false;
    *device = it->second.device;
    *distance = it->second.distance;
    return true;
}

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

void RunFrame(uint32_t ms) {
    uint32_t handled = 0;
    const EventInfo tick = {EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr};
    FrameOnTick(tick, &ms);
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    handled = 0;
    const EventInfo render = {EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result};
    FrameOnPostTick(render, &ms);
}

bool DrewNoNan() {
    bool ok = true;
    for (const RecCall& call : RecDdiTakeCalls())
        for (const std::string& line : call.lines)
            if (line.find("nan") != std::string::npos || line.find("NaN") != std::string::npos)
                ok = false;
    return ok;
}

bool Overlap(const MathRect& a, const MathRect& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// A crowd of texts swept apart: crowds in exact quarters are checked, crowds
// of any finite values (whose sums may overflow) only run.
bool Sweep(Reader& in, AtAvoidScratch* scratch) {
    const bool anyBits = in.Byte() % 8 == 0;
    std::vector<AtAvoidText> texts(in.Byte() % 48);
    for (AtAvoidText& t : texts) {
        if (anyBits) {
            t.rect = {in.Finite(), in.Finite(), in.Finite(), in.Finite()};
        } else {
            // Mostly a few rows over a small area, so that they meet.
            const float x = in.Byte() & 1 ? in.Quarter() : float(in.Byte() % 64), y = in.Byte() & 1 ? in.Quarter() : float(in.Byte() % 64);
            t.rect = {x, y, x + in.Size() / 4, y + in.Size() / 16};
        }
        t.hidden = in.Byte() % 5 == 0;
    }
    const std::vector<AtAvoidText> before = texts;
    AtAvoidSweep(&texts, scratch);
    if (anyBits)
        return true;
    for (size_t i = 0; i < texts.size(); ++i) {
        const MathRect &a = texts[i].rect, &b = before[i].rect;
        if (texts[i].hidden != before[i].hidden || a.x0 != b.x0 || a.x1 != b.x1 || a.y0 < b.y0 ||
            a.y1 - a.y0 != b.y1 - b.y0 || (texts[i].hidden && a.y0 != b.y0))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (!texts[i].hidden && !texts[j].hidden && Overlap(a, texts[j].rect))
                return false;
    }
    return true;
}

// A text placed in a view: held inside it horizontally, and vertically too
// for edge texts, wherever its anchor.
bool Place(Reader& in) {
    const MathVec2 view{float(2 + in.Word() % 4000), float(2 + in.Word() % 4000)};
    const MathVec2 anchor{in.Quarter() * 4, in.Quarter() * 4}, offset{in.Quarter(), in.Quarter()};
    const MathVec2 size{in.Size(), in.Size() / 8};
    const bool edge = in.Byte() & 1;
    const MathRect r = AtPlaceRect(anchor, offset, size, view, edge);
    const float slack = 0.01f + 1e-5f * std::fabs(anchor.x);
    // A text narrower than the view lies wholly inside it; a wider one keeps
    // to one side (x1 at W - 1, or else x0 at 1).
    const bool right = r.x1 <= view.x - 1 + slack, left = r.x0 >= 1 - slack;
    if (size.x <= view.x - 2 ? !(right && left) : !(right || left))
        return false;
    const float vslack = 0.01f + 1e-5f * std::fabs(anchor.y);
    return !edge || size.y > view.y - 2 || (r.y1 <= view.y - 1 + vslack && r.y0 >= 1 - vslack);
}

// A server name of any UTF-16 units, cleaned and coded as a literal, kept
// for the input's lifetime; or none.
TextCodedString Name(Reader& in) {
    const unsigned n = in.Byte() % 40;
    if (n == 0)
        return in.Byte() & 1 ? nullptr : u"";
    std::u16string raw(n, u'\0');
    for (char16_t& c : raw)
        c = char16_t(in.Byte() & 1 ? u'a' + in.Byte() % 26 : in.Word());
    raw.push_back(0);
    TextCleanLiteral(raw.data());
    s_state->texts.emplace_back(TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, raw.c_str())}));
    return s_state->texts.back().c_str();
}

void RecordWords(Reader& in, uint32_t agent, uint32_t words[AV_LABEL_RECORD_WORDS]) {
    AvLabelRecord r;
    r.agent = agent;
    r.background = in.Byte() & 1;
    r.interactive = in.Byte() & 1;
    r.name = Name(in);
    r.layer = int32_t(in.Byte() % 16) - 8;
    r.nameColor = in.Word();
    // Styles and options are the agent views' own (their label parts'
    // values), not the server's: a text style id, and the hover flag.
    r.nameStyle = in.Byte() % 16;
    r.nameOptions = in.Byte() & 1 ? 0x100u : 0u;
    r.description = in.Byte() & 1 ? Name(in) : nullptr;
    r.descriptionColor = in.Word();
    r.descriptionStyle = in.Byte() % 16;
    std::memcpy(words, static_cast<const void*>(&r), sizeof r);
}

uint32_t AgentOf(Reader& in) {
    return in.Byte() % 4 == 0 ? in.Word() : 1 + in.Byte() % 16;
}

// Every tag is counted; after a placement a shown tag of an agent on screen
// has a rectangle of numbers and its agent's fade.
bool TagsHold(FrameId view, const FrameId tags[kTags], const uint32_t agents[kTags], bool placed) {
    uint32_t live = 0;
    for (unsigned k = 0; k < kTags; ++k) {
        if (!tags[k])
            continue;
        ++live;
        const auto it = s_state->anchors.find(agents[k]);
        if (!placed || it == s_state->anchors.end())
            continue;
        MathRect r{};
        if (!AtNameGetRect(agents[k], &r) || !std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) ||
            !std::isfinite(r.y1))
            return false;
        const float opacity = FrameGetOpacity(tags[k]);
        if (std::fabs(opacity - AtNameOpacity(it->second.distance)) > 1e-5f)
            return false;
    }
    (void)view;
    return AtNameCount() == live;
}

// The game view's per-frame placement, half of the time.
bool Update(FrameId view, Reader& in) {
    if (!(in.Byte() & 1))
        return false;
    AtNameUpdate(view);
    return true;
}

}  // namespace

bool AgentTextFuzzOneInput(const uint8_t* data, size_t size) {
    State state;
    s_state = &state;
    AtNameSetAnchor(AnchorOf);
    Reader in = {data, data + size};
    AtAvoidScratch scratch;

    const FrameId view = FrameCreate(0, 0, 1, ParentProc, 0, nullptr);
    FrameSetRect(view, {0, 0}, {float(16 + in.Word() % 1400), float(16 + in.Word() % 1000)});
    FrameId tags[kTags] = {};
    uint32_t agents[kTags] = {};
    bool placed = false;

    for (unsigned steps = 0; in.More() && steps < 300 && state.ok; ++steps) {
        switch (in.Byte() % 10) {
            case 0:
                state.ok = Sweep(in, &scratch);
                break;
            case 1:
                state.ok = Place(in);
                break;
            case 2: {
                const float o = AtNameOpacity(in.Byte() & 1 ? in.Bits() : float(in.Word() % 5000));
                state.ok = o >= 0.55f - 1e-6f && o <= 1 + 1e-6f;
                break;
            }
            case 3: {
                // A tag made (again) from a record, now and then without one.
                const unsigned k = in.Byte() % kTags;
                if (tags[k])
                    FrameDestroy(tags[k]);
                agents[k] = AgentOf(in);
                uint32_t words[AV_LABEL_RECORD_WORDS];
                RecordWords(in, agents[k], words);
                const bool bare = in.Byte() % 16 == 0;
                tags[k] = FrameCreate(view, 0x100, kTagBase + k, AtNameProc,
                                      bare ? 0 : reinterpret_cast<uintptr_t>(words), nullptr);
                if (bare)
                    agents[k] = 0;
                // Its agent on screen now and then, and the tags placed.
                if (in.Byte() & 1)
                    state.anchors[agents[k]] = {{float(in.Byte()) / 127.5f - 1, float(in.Byte()) / 127.5f - 1},
                                                float(in.Word() % 6000)};
                placed = Update(view, in);
                break;
            }
            case 4: {
                // A new record, of its own agent or another's, or no data.
                const unsigned k = in.Byte() % kTags;
                if (!tags[k])
                    break;
                uint32_t words[AV_LABEL_RECORD_WORDS];
                RecordWords(in, in.Byte() & 1 ? agents[k] : AgentOf(in), words);
                FrameSend(tags[k], AT_NAME_MSG_SET, in.Byte() % 8 ? words : nullptr, nullptr);
                break;
            }
            case 5: {
                const unsigned k = in.Byte() % kTags;
                if (tags[k])
                    FrameDestroy(tags[k]);
                tags[k] = 0;
                agents[k] = 0;
                break;
            }
            case 6: {
                // An agent's anchor within the view's device square, at any
                // distance (no number too), or off screen.
                const uint32_t agent = AgentOf(in);
                if (in.Byte() % 4 == 0) {
                    state.anchors.erase(agent);
                } else {
                    const MathVec2 device{float(in.Byte()) / 127.5f - 1, float(in.Byte()) / 127.5f - 1};
                    state.anchors[agent] = {device, in.Byte() & 1 ? in.Bits() : float(in.Word() % 6000)};
                }
                placed = Update(view, in);
                break;
            }
            case 7:
                AtNameUpdate(view);
                placed = true;
                break;
            case 8:
                FrameSetRect(view, {0, 0}, {float(16 + in.Word() % 1400), float(16 + in.Word() % 1000)});
                placed = false;
                break;
            default:
                RunFrame(16);
                state.ok = DrewNoNan();
                break;
        }
        state.ok = state.ok && TagsHold(view, tags, agents, placed);
        TextRecycleBuffers();
    }
    RunFrame(16);
    AtNameUpdate(view);
    state.ok = state.ok && TagsHold(view, tags, agents, true);
    RunFrame(16);
    state.ok = state.ok && DrewNoNan();
    FrameDestroy(view);
    RunFrame(16);
    state.ok = state.ok && AtNameCount() == 0;
    RecDdiReset();
    FrameArtCacheClear();
    TextRecycleBuffers();
    AtNameSetAnchor(nullptr);
    s_state = nullptr;
    return state.ok;
}
