// The attribute tooltip (see AttribTip.h).
#include "Game/Ui/Game/Attrib/AttribTip.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAttr.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Attrib/AttribModel.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"

#include <algorithm>

namespace {

// Builds the coded text of an attribute tip and hooks it to a frame. AttribTipAttach hands
// MakeTip, the agent, the attribute and the line flags to the tip factory; the AttribTipContent
// made from them calls AttribTipText whenever its text is asked for. That function reads the
// record through AttribWorldGet each time, so no attribute values are kept between calls. Lines
// remain coded text throughout and are joined by Append, never as plain characters.
constexpr uint32_t kTextLineBreak = 2;
constexpr uint32_t kTipAnchor = 10;

// Where each part's tip stands: beside the row, its right edge at the
// part's own place.
struct Placement {
    uint32_t lines, align;
    float offsetX;
};
// AttribTipAttach compares lines for equality, not bit by bit, and falls back on the first entry.
// A mix such as ATTRIB_TIP_RANK | ATTRIB_TIP_NEXT therefore stands where the name's tip does.
constexpr Placement kPlacements[] = {
    {0, 3, 0},
    {ATTRIB_TIP_COST, 5, -13},
    {ATTRIB_TIP_NEXT, 5, -46},
    {ATTRIB_TIP_RANK, 5, -79},
};

// Takes 64 bits so that callers can subtract int32 values without overflow before the clamp. An
// input of -1 gives 0, where a bare cast would give 4294967295.
uint32_t NonNegative(int64_t value) {
    return uint32_t(std::clamp<int64_t>(value, 0, UINT32_MAX));
}

std::u16string Name(uint32_t attrib) {
    const uint32_t text = ConstAttribGetTextId(attrib);
    return text == TEXT_ID_NONE ? std::u16string() : std::u16string(TextEncodeId(text));
}

// Breaks go in only when there is already text, so callers can append optional lines in turn
// without tracking which came first.
std::u16string Append(const std::u16string& text, const std::u16string& line, unsigned breaks) {
    if (text.empty())
        return line;
    std::u16string joined = text;
    for (unsigned i = 0; i < breaks; ++i)
        joined = TextConcatId(joined.c_str(), kTextLineBreak);
    return line.empty() ? joined : std::u16string(TextConcatCoded(joined.c_str(), line.c_str()));
}

// With a base value of 3 and a refund of 2 the numbers are 2, 3 and 2: the refund, the rank now
// and the rank after. At rank 0 the rank after would be -1 and is shown as 0.
std::u16string CostLine(const CharAttribEntry& entry, const std::u16string& name) {
    const AttribWorld& w = AttribWorldGet();
    const int64_t rank = std::max(entry.baseValue, 0);
    std::u16string line = TextEncode(ATTRIB_TEXT_TIP_COST, {TextParam::Num(TEXT_PARAM_NUM1, NonNegative(entry.refundCost)),
                                                           TextParam::Num(TEXT_PARAM_NUM1 + 1, NonNegative(rank)),
                                                           TextParam::Num(TEXT_PARAM_NUM1 + 2, NonNegative(rank - 1)),
                                                           TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
    // Away from an outpost points come back only while the server allows it.
    if (!w.inOutpost() && !w.gameFlag())
        line = Append(line, TextEncodeId(ATTRIB_TEXT_TIP_COST_OUTPOST), 1);
    return line;
}

std::u16string NextLine(uint32_t agent, const CharAttribEntry& entry, const std::u16string& name) {
    const int64_t rank = std::max(entry.baseValue, 0), cost = std::max(entry.raiseCost, 0);
    std::u16string line = TextEncode(ATTRIB_TEXT_TIP_NEXT, {TextParam::Num(TEXT_PARAM_NUM1, NonNegative(cost)),
                                                           TextParam::Num(TEXT_PARAM_NUM1 + 1, NonNegative(rank)),
                                                           TextParam::Num(TEXT_PARAM_NUM1 + 2, NonNegative(rank + 1)),
                                                           TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
    // Kept signed, because unspent points can be negative: with a cost of 4, 1 point leaves 3
    // missing and -2 points leave 6. Points equal to the cost add no line.
    const int64_t points = AttribWorldGet().pointsAvail(agent);
    if (points < cost)
        line = Append(line,
                      TextEncode(ATTRIB_TEXT_TIP_MISSING, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                                           TextParam::Num(TEXT_PARAM_NUM1, NonNegative(cost - points))}),
                      1);
    return line;
}

// The tip reads the attribute each time it is shown and again when the
// agent's points or this attribute's record change.
class AttribTipContent : public UiTipContent {
public:
    AttribTipContent(uint32_t agent, uint32_t attrib, uint32_t lines) : m_agent(agent), m_attrib(attrib), m_lines(lines) {}
    // The returned pointer refers to m_text, so it holds only until the next call or the end of
    // this object. Empty text is reported as null.
    const char16_t* GetCodedText() override {
        m_text = AttribTipText(m_agent, m_attrib, m_lines);
        return m_text.empty() ? nullptr : m_text.c_str();
    }
    // Returns true for a broadcast that can change this tip. A points message needs only the agent
    // to match, since the missing points depend on the total; an entry message must match the
    // attribute too. Messages without data are ignored.
    bool OnFrameMsg(const FrameMsgHdr& hdr, void* data, void*) override {
        if (hdr.msgId == CHAR_MSG_ATTRIB_POINTS) {
            const auto* m = static_cast<const CharMsgAttribPoints*>(data);
            return m && m->agent == m_agent;
        }
        if (hdr.msgId == CHAR_MSG_ATTRIB_ENTRY) {
            const auto* m = static_cast<const CharMsgAttribEntry*>(data);
            return m && m->entry && m->agent == m_agent && m->entry->attrib == m_attrib;
        }
        return false;
    }
    // Must name the same broadcasts that OnFrameMsg tests for.
    void GetMsgIds(std::vector<uint32_t>* ids) override {
        ids->push_back(CHAR_MSG_ATTRIB_POINTS);
        ids->push_back(CHAR_MSG_ATTRIB_ENTRY);
    }

private:
    uint32_t m_agent, m_attrib, m_lines;
    std::u16string m_text;
};

// The factory's words: the agent, the attribute and the lines.
struct TipParam {
    // Has to stay the first member: MakeTip receives a pointer to it and casts that back to the
    // whole TipParam.
    UiTipFactoryParam base;
    uint32_t agent, attrib, lines;
};

// The content is allocated with new and ownership passes to the caller.
UiTipContent* MakeTip(const UiTipFactoryParam* param) {
    const auto* p = reinterpret_cast<const TipParam*>(param);
    return new AttribTipContent(p->agent, p->attrib, p->lines);
}

}  // namespace

std::u16string AttribTipText(uint32_t agent, uint32_t attrib, uint32_t lines) {
    ASSERTMSG(attrib < CHAR_ATTRIBS, "attrib < CHAR_ATTRIBS");
    CharAttribEntry entry{attrib, 0, 0, 0, 0};
    // The record is zeroed again on failure, so nothing a failed lookup may have written reaches
    // the text.
    if (!AttribWorldGet().getAttrib(agent, attrib, &entry))
        entry = CharAttribEntry{attrib, 0, 0, 0, 0};
    // The lines describe the attribute that was asked for, whatever id the record carries.
    entry.attrib = attrib;
    const std::u16string name = Name(attrib);
    if (!(lines & (ATTRIB_TIP_RANK | ATTRIB_TIP_COST | ATTRIB_TIP_NEXT))) {
        const uint32_t desc = ConstAttribGetDescTextId(attrib);
        return Append(name, desc == TEXT_ID_NONE ? std::u16string() : std::u16string(TextEncodeId(desc)), 1);
    }
    // The order is fixed as rank, cost, next, whatever the flags' order at the call. Two breaks
    // leave one blank line between neighbours.
    std::u16string text;
    if (lines & ATTRIB_TIP_RANK)
        text = Append(text, AttribRankLine(entry), 2);
    if (lines & ATTRIB_TIP_COST)
        text = Append(text, CostLine(entry, name), 2);
    if (lines & ATTRIB_TIP_NEXT)
        text = Append(text, NextLine(agent, entry, name), 2);
    return text;
}

void AttribTipAttach(FrameId frame, uint32_t agent, uint32_t attrib, uint32_t lines) {
    ASSERTMSG(attrib < CHAR_ATTRIBS, "attrib < CHAR_ATTRIBS");
    const TipParam param{{MakeTip, 0}, agent, attrib, lines};
    FrameSetTooltip(frame, 0, UiTipFactoryProc, reinterpret_cast<uintptr_t>(&param), sizeof param);
    const Placement* placement = &kPlacements[0];
    for (const Placement& p : kPlacements)
        if (p.lines == lines)
            placement = &p;
    FrameSetTooltipPlacement(frame, kTipAnchor, placement->align, {placement->offsetX, 0});
}
