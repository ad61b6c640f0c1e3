// Name tags over agents (see AtName.h).
#include "Game/Ui/Game/AgentText/AtName.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/Ui/Game/AgentText/AtAvoid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Runs the name tag frames: AtNameProc gives each one a Tag on creation, stores its address in the
// frame's parameter word and lists it in s_tags until the frame is destroyed. Records fill the two
// child texts through Apply, while Measure and Layout size and stack them. A tag starts hidden;
// AtNameUpdate, called with the parent view, projects the agents, sweeps the name rectangles
// apart, then moves, fades and shows the frames. The lists are plain globals without locking, so
// calls must not run concurrently.
constexpr uint32_t kTextStyles = 0x300;
constexpr uint32_t kNameOptions = 0x10;
constexpr float kTextLimit = 400;
// The anchor hangs this far below the agent's position (world z grows down).
constexpr float kFeetDrop = 2;
// The text's rectangle is its measured size and this margin.
constexpr float kMargin = 3;
// The distance fade: whole to 1000 units, 0.55 from 3000 on, by the
// squared distance between.
constexpr float kFadeNear2 = 1000.0f * 1000.0f, kFadeSpan2 = 3000.0f * 3000.0f - kFadeNear2, kFadeFloor = 0.55f;

struct Tag {
    FrameId frame = 0;
    uint32_t agent = 0;
    // The name's rectangle with its margin, as the last sweep left it, not the rectangle of the
    // whole frame.
    MathRect rect{};
    // Mirrors the frame's shown state, so AtNameUpdate calls FrameShow only on a change; it has to
    // start true because Create hides the frame.
    bool hidden = true;
    bool background = false;
    bool interactive = false;
};

std::vector<Tag*> s_tags;  // in creation order: the sweep's registry order
AtNameAnchorFn s_anchor = AtNameDefaultAnchor;
// Entry i belongs to s_tags[i] during an update; hidden tags keep an entry so the indices still
// match after the sweep.
std::vector<AtAvoidText> s_texts;
AtAvoidScratch s_scratch;

// Null before Create has stored the Tag and after destruction has cleared the word, so callers
// must test it.
Tag* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Tag*>(*hdr.param) : nullptr;
}

bool HasText(TextCodedString text) {
    return text && text[0];
}

FrameId MakeText(FrameId tag, uint32_t code) {
    const FrameId text = FrameCreate(tag, kTextStyles, code, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    return text;
}

void SetText(FrameId text, TextCodedString coded, uint32_t color, uint32_t style, uint32_t options) {
    if (!text)
        return;
    CtlTextMlSetOptions(text, options | kNameOptions);
    // A colour whose top byte is zero is not applied: 0x00FF0000 is skipped, 0x80FF0000 is set.
    if (color >> 24)
        CtlTextMlSetThirdColor(text, color);
    FrameSetTextStyle(text, style);
    if (HasText(coded))
        CtlTextMlSetCodedText(text, coded);
}

// Applies a record: both texts, the description shown only when it has
// words, and the tag's layer and flags.
void Apply(Tag& t, const AvLabelRecord& r) {
    const FrameId name = FrameGetChild(t.frame, AT_NAME_CHILD_NAME);
    const FrameId description = FrameGetChild(t.frame, AT_NAME_CHILD_DESCRIPTION);
    SetText(name, r.name, r.nameColor, r.nameStyle, r.nameOptions);
    const bool described = HasText(r.description);
    if (described)
        SetText(description, r.description, r.descriptionColor, r.descriptionStyle, 0);
    // Hiding an empty description also takes it out of Measure and Layout, which skip a
    // description that is not shown.
    if (description)
        FrameShow(description, described);
    FrameSetLayer(t.frame, r.layer);
    t.background = r.background != 0;
    t.interactive = r.interactive != 0;
    // New words or a new style can change the measured size.
    FrameInvalidateLayout(t.frame);
}

void Create(const FrameMsgHdr& hdr, void* data) {
    // The creation data points to a word that itself holds the record's address, hence the two
    // steps to reach it.
    const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
    auto* t = new Tag;
    t->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(t);
    s_tags.push_back(t);
    MakeText(hdr.frameId, AT_NAME_CHILD_NAME);
    MakeText(hdr.frameId, AT_NAME_CHILD_DESCRIPTION);
    FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    // Shown once the first placement finds its agent on screen.
    FrameShow(hdr.frameId, false);
    FrameRegisterMsg(hdr.frameId, AT_NAME_MSG_SET);
    // The Tag is already listed here, so a tag without a record still counts in AtNameCount and
    // keeps agent 0.
    if (!param) {
        LogWrite(LOG_ERROR, "AtName: a name tag without its record; shown empty");
        FrameShow(FrameGetChild(hdr.frameId, AT_NAME_CHILD_DESCRIPTION), false);
        return;
    }
    const AvLabelRecord r = AvLabelRecordFromWords(reinterpret_cast<const uint32_t*>(param));
    // The agent is set only here; later records must name the same one to be applied.
    t->agent = r.agent;
    if (!HasText(r.name))
        LogWrite(LOG_ERROR, "AtName: the name tag of agent %u has no name", r.agent);
    Apply(*t, r);
    LogWrite(LOG_DEBUG, "AtName: the tag of %u made (%u words)", r.agent, r.name ? TextCodedLength(r.name) : 0);
}

void Destroy(Tag* t) {
    // Erasing keeps the remaining tags in creation order, which decides between equal centres in
    // the sweep.
    s_tags.erase(std::remove(s_tags.begin(), s_tags.end(), t), s_tags.end());
    delete t;
}

// The name on top, the description below it.
void Layout(FrameId frame, const FrameLayoutRec& rec) {
    const FrameId name = FrameGetChild(frame, AT_NAME_CHILD_NAME);
    const FrameId description = FrameGetChild(frame, AT_NAME_CHILD_DESCRIPTION);
    if (!name)
        return;
    const float width = std::min(std::max(rec.clientWidth - 2, 0.0f), kTextLimit);
    const MathVec2 size = FrameMeasure(name, {width, std::max(rec.clientHeight - 1, 0.0f)});
    // Heights run upward, so the name's lower edge is found from the top. In a client 30 high with
    // a name 14 high it starts at 15, and the description gets 10 from 1 up, leaving a gap of 4.
    FrameSetRect(name, {1, rec.clientHeight - 1 - size.y}, size);
    if (description && FrameIsShown(description))
        FrameSetRect(description, {1, 1},
                     {std::max(rec.clientWidth - 2, 0.0f), std::max(rec.clientHeight - size.y - 6, 0.0f)});
}

void Measure(FrameId frame, FrameMeasureRec& rec) {
    const FrameId name = FrameGetChild(frame, AT_NAME_CHILD_NAME);
    const FrameId description = FrameGetChild(frame, AT_NAME_CHILD_DESCRIPTION);
    const MathVec2 limit{std::min(rec.availableWidth, kTextLimit), rec.availableHeight};
    const MathVec2 n = name ? FrameMeasure(name, limit) : MathVec2{0, 0};
    const MathVec2 d = description && FrameIsShown(description) ? FrameMeasure(description, limit) : MathVec2{0, 0};
    rec.desired[0] = std::max(n.x, d.x) + 2;
    // Must agree with the offsets in Layout: a name 14 high and a description 10 high ask for 14 +
    // 15 + 1 = 30, and a name alone for 15.
    rec.desired[1] = n.y + (d.y > 0 ? d.y + 5 : 0) + 1;
}

}  // namespace

// Fills distance before the on-screen tests but device only on success, so both outputs count only
// when it returns true.
bool AtNameDefaultAnchor(uint32_t agent, MathVec2* device, float* distance) {
    MathVec3 p;
    if (!AvValidate(agent) || !AvGetPos(agent, &p))
        return false;
    *distance = AvCameraDistance(p);
    p.z += kFeetDrop;
    GrTransformPoints(GR_TRANSFORM_VIEW, false, 1, &p);
    GrTransformPoints(GR_TRANSFORM_PROJECTION, false, 1, &p);
    // Guards the division below; written as a negation so that NaN fails too, as in the range test
    // after it.
    if (!(p.z > 0))
        return false;
    const MathVec2 n{p.x / p.z, p.y / p.z};
    if (!(std::fabs(n.x) <= 1) || !(std::fabs(n.y) <= 1))
        return false;
    *device = n;
    return true;
}

float AtNameOpacity(float distance) {
    // The blend follows the squared distance: 2000 gives t = 3/8 and an opacity of 0.83125.
    // Infinity clamps to t = 1, while NaN passes through clamp and gets the floor from the next
    // line.
    const float t = std::clamp((distance * distance - kFadeNear2) / kFadeSpan2, 0.0f, 1.0f);
    return std::isfinite(t) ? (1 - t) * (1 - kFadeFloor) + kFadeFloor : kFadeFloor;
}

void AtNameSetAnchor(AtNameAnchorFn anchor) {
    // Null restores the default, so s_anchor can be called without a test.
    s_anchor = anchor ? anchor : AtNameDefaultAnchor;
}

void AtNameUpdate(FrameId view) {
    if (!view || s_tags.empty())
        return;
    const MathRect client = FrameGetClientRect(view);
    const MathVec2 size{client.x1 - client.x0, client.y1 - client.y0};
    s_texts.resize(s_tags.size());
    for (size_t i = 0; i < s_tags.size(); ++i) {
        Tag& t = *s_tags[i];
        MathVec2 device;
        float distance = 0;
        // The parent is checked first, so tags of another view are hidden without asking for their
        // anchor.
        const bool placed = FrameGetParent(t.frame) == view && s_anchor(t.agent, &device, &distance);
        if (!placed) {
            if (!t.hidden)
                FrameShow(t.frame, false);
            t.hidden = true;
            s_texts[i] = {t.rect, true};
            continue;
        }
        const FrameId name = FrameGetChild(t.frame, AT_NAME_CHILD_NAME);
        const MathVec2 text = FrameMeasureUnconstrained(name ? name : t.frame);
        const MathVec2 anchor = FrameNormToClient(view, device);
        // Only the name and its margin enter the sweep; the description takes no part. The tag is
        // held horizontally but may leave the view at the top or bottom.
        t.rect = AtPlaceRect(anchor, {0, 0}, {text.x + kMargin, text.y + kMargin}, size, false);
        s_texts[i] = {t.rect, false};
        FrameSetOpacity(t.frame, AtNameOpacity(distance));
    }
    AtAvoidSweep(&s_texts, &s_scratch);
    // A second loop is needed because no position is final until the sweep has seen every
    // rectangle.
    for (size_t i = 0; i < s_tags.size(); ++i) {
        Tag& t = *s_tags[i];
        if (s_texts[i].hidden)
            continue;
        t.rect = s_texts[i].rect;
        // The name is centred on the anchor; the rest of the tag hangs below.
        const FrameId name = FrameGetChild(t.frame, AT_NAME_CHILD_NAME);
        const MathVec2 whole = FrameMeasureUnconstrained(t.frame);
        const float nameHeight = name ? FrameMeasureUnconstrained(name).y : whole.y;
        // Lowers the frame by the height the name does not use: with a tag 30 high, a name 14 high
        // and y0 at 200, the frame starts at 184.
        FrameSetRect(t.frame, {t.rect.x0, t.rect.y0 - (whole.y - nameHeight)}, whole);
        if (t.hidden)
            FrameShow(t.frame, true);
        t.hidden = false;
    }
}

uint32_t AtNameCount() {
    return uint32_t(s_tags.size());
}

// With several shown tags for one agent the first created wins; out is left untouched when none is
// found.
bool AtNameGetRect(uint32_t agent, MathRect* out) {
    for (const Tag* t : s_tags)
        if (t->agent == agent && !t->hidden) {
            *out = t->rect;
            return true;
        }
    return false;
}

int32_t AtNameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        // Only an empty parameter word gets a Tag, so a repeated create message cannot replace one
        // that is still listed.
        if (hdr.param && !*hdr.param)
            Create(hdr, data);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        if (Tag* t = Object(hdr)) {
            // The word is cleared right after, so later messages find no Tag instead of a deleted
            // one.
            Destroy(t);
            *hdr.param = 0;
        }
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_LAYOUT:
        if (data)
            Layout(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return 1;
    case FRAME_MSG_MEASURE:
        // Without a place for the result, the message goes on to the base handler.
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            Measure(hdr.frameId, *rec);
            return 1;
        }
        break;
    case AT_NAME_MSG_SET:
        if (Tag* t = Object(hdr); t && data) {
            const AvLabelRecord r = AvLabelRecordFromWords(static_cast<const uint32_t*>(data));
            // A record for another agent is dropped, though the message still counts as handled.
            if (r.agent == t->agent)
                Apply(*t, r);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
