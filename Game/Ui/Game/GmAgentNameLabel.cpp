// The agent name label (see GmAgentNameLabel.h).
#include "Game/Ui/Game/GmAgentNameLabel.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Gadget/GdCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmAgentDollRules.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <algorithm>

namespace {

// Keeps a profession text and an optional name text in step with an agent or a player, or shows
// texts handed in directly. Each frame owns one Label, reached through its param word from
// creation to destruction. Setting an agent or player clears the label, stores the ids and
// refreshes both texts; broadcasts about the same agent refresh them again. A changed text
// invalidates the layout, and Measure and Layout then size and place the children. Names come
// through s_world, which can be replaced, while kinds, levels and professions come from
// GmSkWorldGet.
constexpr uint32_t kTextStyles = 0x2300;
constexpr uint32_t kMarkupOptions = 16;
constexpr uint32_t kKindCharacter = 219, kKindGadget = 512, kKindItem = 1024;
constexpr uint32_t kItemNameQuantity = 255;
constexpr uint32_t kAgentCreated = 0x10000007, kLevelChanged = 0x10000014, kProfessionsChanged = 0x1000001D,
                   kCharDataChanged = 0x1000001E;

// Null when the agent has no item, which RefreshName treats as no name to show.
TextCodedString DefaultItemName(uint32_t agent) {
    const uint32_t item = ItemCliGetAgentItem(agent);
    return item ? ItemCliBuildShortName(item, 0, kItemNameQuantity) : nullptr;
}

GmAgentNameLabelWorld s_world = GmAgentNameLabelDefaultWorld();

// With a player set, agent holds that player's agent, so professions and broadcasts work the same
// way in both cases. The frozen flag stops the refreshes only; texts set by message still go
// through.
struct Label {
    FrameId frame = 0;
    uint32_t agent = 0;
    uint32_t player = 0;  // 0 when set by agent
    bool frozen = false;
};

Label* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Label*>(*hdr.param) : nullptr;
}

// Missing data reads as 0, so a set-agent message without data clears the label. The index is not
// checked: the sender must supply as many words as the message reads.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

FrameId NameText(const Label& l) {
    return FrameGetChild(l.frame, GM_AGENT_NAME_LABEL_CHILD_NAME);
}
FrameId ProfessionText(const Label& l) {
    return FrameGetChild(l.frame, GM_AGENT_NAME_LABEL_CHILD_PROFESSION);
}

// The agent is validated before its kind is asked for. The 0 for an unknown agent matches none of
// the three kinds, so no name source is chosen.
uint32_t Kind(uint32_t agent) {
    const GmSkWorld& w = GmSkWorldGet();
    if (!agent || !w.avValidate || !w.avValidate(agent) || !w.avGetKind)
        return 0;
    return w.avGetKind(agent);
}

// A player counts even while its agent is unknown. With the any-agent style a gadget or item also
// takes its name from agentName, because RefreshName asks this first.
bool CountsAsCharacter(const Label& l) {
    return l.player || FrameTestStyles(l.frame, AGENT_NAME_LABEL_STYLE_ANY_AGENT) || Kind(l.agent) == kKindCharacter;
}

void Changed(const Label& l) {
    FrameInvalidateLayout(l.frame);
}

// A label made without a name has no such child, and the call then does nothing.
void SetName(const Label& l, const char16_t* coded) {
    if (const FrameId name = NameText(l)) {
        CtlTextMlSetCodedText(name, coded);
        Changed(l);
    }
}

void SetProfession(const Label& l, TextCodedString coded) {
    CtlTextMlSetCodedText(ProfessionText(l), coded);
    Changed(l);
}

void RefreshName(const Label& l) {
    if (l.frozen || !NameText(l))
        return;
    const char16_t* name = nullptr;
    if (l.player)
        name = s_world.playerName(l.player);
    else if (l.agent) {
        if (CountsAsCharacter(l))
            name = s_world.agentName(l.agent);
        else if (Kind(l.agent) == kKindGadget)
            name = s_world.gadgetName(l.agent);
        else if (Kind(l.agent) == kKindItem)
            name = s_world.itemName(l.agent);
    }
    // A null or empty name leaves the present text standing, so a refresh never blanks a label.
    // Clearing is the job of Reset.
    if (name && name[0])
        SetName(l, name);
}

void RefreshProfession(const Label& l) {
    if (l.frozen)
        return;
    // This also covers a player without an agent: the name may show while the profession line
    // stays empty.
    if (!l.agent || !CountsAsCharacter(l)) {
        SetProfession(l, TextEncodeId(GM_PROFESSION_TEXT_EMPTY));
        return;
    }
    SetProfession(l, GmAgentDollGetProfessionText(l.agent,
                                                  !FrameTestStyles(l.frame, AGENT_NAME_LABEL_STYLE_NO_LEVEL)));
}

// Needed before a new agent or player is stored, since RefreshName would otherwise leave the old
// name up when the new one is unknown. It also ends a freeze.
void Reset(Label& l) {
    l.agent = l.player = 0;
    l.frozen = false;
    const TextCodedString empty = TextEncodeId(GM_PROFESSION_TEXT_EMPTY);
    SetName(l, empty);
    SetProfession(l, empty);
}

FrameId MakeText(FrameId label, uint32_t code) {
    const FrameId text = FrameCreate(label, kTextStyles, code, CtlTextMlProc, 0, nullptr);
    CtlTextMlSetOptions(text, kMarkupOptions);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    return text;
}

void Create(const FrameMsgHdr& hdr) {
    auto* l = new Label;
    l->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(l);
    const bool named = !FrameTestStyles(hdr.frameId, AGENT_NAME_LABEL_STYLE_NO_NAME);
    MakeText(hdr.frameId, GM_AGENT_NAME_LABEL_CHILD_PROFESSION);
    if (named)
        MakeText(hdr.frameId, GM_AGENT_NAME_LABEL_CHILD_NAME);
    FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    if (FrameTestStyles(hdr.frameId, AGENT_NAME_LABEL_STYLE_TRANSLUCENT))
        FrameSetOpacity(hdr.frameId, 0.5f);
    FrameRegisterMsg(hdr.frameId, kAgentCreated);
    FrameRegisterMsg(hdr.frameId, kLevelChanged);
    FrameRegisterMsg(hdr.frameId, kProfessionsChanged);
    // Only the name depends on this message, so a label without one does not register for it.
    if (named)
        FrameRegisterMsg(hdr.frameId, kCharDataChanged);
}

void Broadcast(const Label& l, uint32_t msg, const void* data) {
    // The first word of these broadcasts is the agent id. A label without an agent is ruled out
    // first, so a zero word cannot match it.
    if (!data || !l.agent || Word(data, 0) != l.agent)
        return;
    if (msg == kAgentCreated || msg == kCharDataChanged)
        RefreshName(l);
    // An agent set before it validates has kind 0 and no professions, so its creation refreshes
    // both texts. The other messages each touch one.
    if (msg == kAgentCreated || msg == kLevelChanged || msg == kProfessionsChanged)
        RefreshProfession(l);
}

// The profession line first, then the name, one row 6 apart.
void Layout(FrameId frame, const FrameLayoutRec& rec) {
    const float height = rec.clientHeight;
    float x = 0;
    for (uint32_t code : {GM_AGENT_NAME_LABEL_CHILD_PROFESSION, GM_AGENT_NAME_LABEL_CHILD_NAME}) {
        const FrameId text = FrameGetChild(frame, code);
        if (!text || !FrameIsShown(text))
            continue;
        // With a width of 100 and a profession line of 30, the name starts at 36 and gets at most
        // 64. If the first text fills all 100, x reaches 106 and the clamp keeps the room at 0
        // instead of -6.
        const float room = std::max(0.0f, rec.clientWidth - x);
        const float width = std::min(FrameMeasure(text, {room, height}).x, room);
        FrameSetRect(text, {x, -1}, {width, height});
        x += width + GM_AGENT_NAME_LABEL_GAP;
    }
}

void Measure(FrameId frame, FrameMeasureRec& rec) {
    float width = 0, height = 0;
    uint32_t shown = 0;
    for (uint32_t code : {GM_AGENT_NAME_LABEL_CHILD_PROFESSION, GM_AGENT_NAME_LABEL_CHILD_NAME}) {
        const FrameId text = FrameGetChild(frame, code);
        if (!text || !FrameIsShown(text))
            continue;
        const MathVec2 size = FrameMeasure(text, {rec.availableWidth, rec.availableHeight});
        // The gap is added from the second shown text on: 30 and 50 wide give 30 + 6 + 50 = 86, a
        // single text just its own width. It must stay the same gap as in Layout, or the name
        // would be cut short.
        width += size.x + (shown++ ? GM_AGENT_NAME_LABEL_GAP : 0);
        height = std::max(height, size.y);
    }
    rec.desired[0] = width;
    rec.desired[1] = height;
}

// Takes the setter as a pointer so that colour, options and text style share one check for the
// missing name child.
void ForBothTexts(const Label& l, void (*set)(FrameId, uint32_t), uint32_t value) {
    for (FrameId text : {NameText(l), ProfessionText(l)})
        if (text)
            set(text, value);
}

}  // namespace

GmAgentNameLabelWorld GmAgentNameLabelDefaultWorld() {
    GmAgentNameLabelWorld w;
    w.playerName = CharCliPlayerGetName;
    w.playerAgent = CharCliPlayerGetAgent;
    w.agentName = CharCliAgentGetName;
    w.gadgetName = GdCliGetName;
    w.itemName = DefaultItemName;
    return w;
}

void GmAgentNameLabelSetWorld(const GmAgentNameLabelWorld* world) {
    s_world = world ? *world : GmAgentNameLabelDefaultWorld();
}

TextCodedString GmAgentDollGetProfessionText(uint32_t agent, bool withLevel) {
    const GmSkWorld& w = GmSkWorldGet();
    const bool valid = agent && w.avValidate && w.avValidate(agent);
    // An agent that does not validate gets level 0, not GM_PROFESSION_NO_LEVEL, so with levels on
    // the result is the level-only line showing 0.
    const int32_t level =
        withLevel ? int32_t(valid && w.avGetCharLevel ? w.avGetCharLevel(agent) : 0) : GM_PROFESSION_NO_LEVEL;
    uint32_t primary = 0, secondary = 0;
    if (valid && w.avGetProfessions)
        w.avGetProfessions(agent, &primary, &secondary);
    return GmProfessionTextBuild(primary, secondary, level);
}

int32_t GmAgentNameLabelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        // The param word must still be empty, since Create overwrites it and an earlier Label
        // would be lost.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        Create(hdr);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        // Cleared before the base call, so a later message finds no Label and goes to the base
        // instead of using freed memory.
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    // Layout and measure need only the frame's children, so they are answered before the Label is
    // looked up.
    case FRAME_MSG_LAYOUT:
        if (data)
            Layout(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return 1;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            Measure(hdr.frameId, *rec);
            return 1;
        }
        break;
    default:
        break;
    }
    Label* l = Object(hdr);
    if (!l)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case AGENT_NAME_LABEL_MSG_SET_AGENT:
        // Reset unfreezes the label, so a caller that wants a frozen one has to send set-live 0
        // after the agent, not before.
        Reset(*l);
        l->agent = Word(data, 0);
        RefreshName(*l);
        RefreshProfession(*l);
        return 1;
    case AGENT_NAME_LABEL_MSG_SET_COLOR:
        ForBothTexts(*l, CtlTextMlSetThirdColor, Word(data, 0));
        return 1;
    case AGENT_NAME_LABEL_MSG_SET_LIVE:
        l->frozen = Word(data, 0) == 0;
        // While frozen both refreshes return at once, so these calls matter when going live: they
        // catch up on broadcasts ignored in between.
        RefreshName(*l);
        RefreshProfession(*l);
        return 1;
    case AGENT_NAME_LABEL_MSG_SET_OPTIONS:
        ForBothTexts(*l, CtlTextMlSetOptions, Word(data, 0));
        Changed(*l);
        return 1;
    case AGENT_NAME_LABEL_MSG_SET_PLAYER: {
        const uint32_t player = Word(data, 0);
        Reset(*l);
        l->player = player;
        l->agent = player ? s_world.playerAgent(player) : 0;
        RefreshName(*l);
        RefreshProfession(*l);
        return 1;
    }
    case AGENT_NAME_LABEL_MSG_SET_NAME:
        // Stored nowhere but in the text child, so a later refresh of a live label with an agent
        // or player can replace it.
        SetName(*l, static_cast<const char16_t*>(data));
        return 1;
    case AGENT_NAME_LABEL_MSG_SET_PROFESSION:
        // The cast brings a word of 0xFFFFFFFF back to -1, which leaves the level out.
        SetProfession(*l, GmProfessionTextBuild(Word(data, 0), Word(data, 1), int32_t(Word(data, 2))));
        return 1;
    case AGENT_NAME_LABEL_MSG_SET_TEXT_STYLE:
        ForBothTexts(*l, FrameSetTextStyle, Word(data, 0));
        Changed(*l);
        return 1;
    default:
        // The registered broadcasts all lie in this range. They end here whether or not they
        // concern this agent, and do not reach the base.
        if (hdr.msgId >= 0x10000000) {
            Broadcast(*l, hdr.msgId, data);
            return 1;
        }
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmAgentNameLabelSetAgent(FrameId label, uint32_t agent) {
    FrameSend(label, AGENT_NAME_LABEL_MSG_SET_AGENT, &agent, nullptr);
}
void GmAgentNameLabelSetPlayer(FrameId label, uint32_t player) {
    FrameSend(label, AGENT_NAME_LABEL_MSG_SET_PLAYER, &player, nullptr);
}
void GmAgentNameLabelSetLive(FrameId label, bool live) {
    uint32_t word = live ? 1 : 0;
    FrameSend(label, AGENT_NAME_LABEL_MSG_SET_LIVE, &word, nullptr);
}
