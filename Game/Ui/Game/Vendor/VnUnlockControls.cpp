// The unlock pages' shared controls (see VnUnlockControls.h).
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <string>

namespace {

// Draws the shared text controls of the unlock pages from whatever VnWorldGet reports at that
// moment. Both classes own a single text child under code 0 and rewrite its whole text from their
// few fields whenever a message changes one of them. Which unlock types are listed, which one pays
// and which text applies is decided by the rule functions; the code here encodes and colours the
// answer. Unlock counts are read again at each rewrite or query and are not kept, while
// VnFormatCost works without a frame and appends to the caller's buffer.
constexpr uint32_t kMsgRelayout = 0x10000001;
constexpr uint32_t kTextLiteral = 8;

// Message payloads here carry plain numbers in the pointer itself, so data is converted and cut to
// 32 bits, never dereferenced.
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

// A fresh snapshot on each call. A changed count shows up at the next rewrite, since neither
// control registers for a message about unlock counts.
VnUnlockAvailable Available() {
    VnUnlockAvailable a{};
    for (uint32_t t = 0; t < VN_UNLOCK_TYPES; ++t)
        a.count[t] = VnWorldGet().unlockAvailable(t);
    return a;
}

// May give 0 for a type without a name: the summary then falls back to VN_TEXT_NONE, while the
// reward points line asserts.
uint32_t TypeName(uint32_t type) {
    return VnWorldGet().unlockTypeName(type);
}

// coded wrapped in a colour tag of the markup.
std::u16string InColor(const char16_t* color, TextCodedString coded) {
    // The tag goes in as a literal parameter, so with color @Quest the coded string holds
    // <c=@Quest> as it stands. The string is a named local because the encoder is given a bare
    // pointer into it.
    const std::u16string open = std::u16string(u"<c=") + color + u">";
    std::u16string s = TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, open.c_str())});
    s = TextConcatCoded(s.c_str(), coded);
    return TextConcat(s.c_str(), kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, u"</c>")});
}

// Keeps one field, the cost kind to highlight; counts and names are looked up on each Rebuild. A
// new cost kind therefore repaints the whole text and not just one line.
class Summary : public CtlInstance {
public:
    uint32_t m_costKind = VN_COST_KIND_NONE;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        ASSERTMSG(FrameTestStyles(hdr.frameId, VN_SUMMARY_STYLE_INCLUDE_ALL),
                  "ACCOUNT_FEATURES_SUMMARY_STYLE_INCLUDE_ALL");
        // The text child must exist before Rebuild, which finds it by code 0 and writes into it.
        FrameCreate(hdr.frameId, 0, 0, CtlTextMlProc, 0, nullptr);
        FrameRegisterMsg(hdr.frameId, kMsgRelayout);
        Rebuild();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(0, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }
    std::u16string Line(uint32_t type, uint32_t count, uint32_t highlighted) {
        const uint32_t name = TypeName(type);
        std::u16string line = TextEncode(VN_TEXT_SUMMARY_LINE,
                                         {TextParam::Num(TEXT_PARAM_NUM1, count),
                                          TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(name ? name : VN_TEXT_NONE))});
        // The colour wraps the complete line, count and name together, so the joins in Rebuild
        // treat highlighted and plain lines alike.
        return type == highlighted ? InColor(u"@Quest", line.c_str()) : line;
    }
    void Rebuild() {
        const VnUnlockAvailable available = Available();
        // The highlighted type depends on the counts as well as on the kind, so both it and the
        // list of types are taken from the same snapshot.
        const uint32_t highlighted = VnCostKindUnlockType(m_costKind, available);
        const std::vector<uint32_t> types = VnSummaryTypes(available);
        std::vector<std::u16string> lines;
        for (uint32_t t : types)
            lines.push_back(Line(t, available.count[t], highlighted));
        std::u16string text;
        if (lines.empty()) {
            text = TextEncodeId(VN_TEXT_NONE);
        } else if (lines.size() == 1) {
            text = lines[0];
        } else if (lines.size() == 2) {
            text = TextEncode(VN_TEXT_SUMMARY_TWO, {TextParam::Coded(TEXT_PARAM_CODED1, lines[0].c_str()),
                                                    TextParam::Coded(TEXT_PARAM_CODED1 + 1, lines[1].c_str())});
        } else {
            // From the last line: the one before it joins with the last-pair
            // text, every earlier one with the plain join.
            text = lines.back();
            // The index drops before the body runs, so the first pass is at size - 2. With lines
            // A, B, C the text starts as C, i = 1 gives LAST(B, C), and i = 0 gives JOIN(A,
            // LAST(B, C)).
            for (size_t i = lines.size() - 1; i-- > 0;) {
                const uint32_t join = i == lines.size() - 2 ? VN_TEXT_SUMMARY_LAST : VN_TEXT_SUMMARY_JOIN;
                text = TextEncode(join, {TextParam::Coded(TEXT_PARAM_CODED1, lines[i].c_str()),
                                         TextParam::Coded(TEXT_PARAM_CODED1 + 1, text.c_str())});
            }
        }
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, 0),
                              TextEncode(VN_TEXT_SUMMARY, {TextParam::Coded(TEXT_PARAM_CODED1, text.c_str())}));
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case kMsgRelayout:
            // The text is rebuilt before the base handles the message, so the base already works
            // with the new content.
            Rebuild();
            return FrameCallBase(hdr, data, out);
        case VN_SUMMARY_MSG_DEPLETED:
            // Answered from the current counts and not from the text on screen, which may be
            // older.
            if (out)
                *static_cast<uint32_t*>(out) = VnSummaryDepleted(Available());
            return 1;
        case VN_SUMMARY_MSG_COST_KIND:
            if (Word(data) != m_costKind) {
                m_costKind = Word(data);
                Rebuild();
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// m_value has two meanings: the balance under VN_REWARD_STYLE_BALANCE, else the cost the owner
// sends. The style is tested at each use, and the cost messages assert that it is absent.
class RewardPoints : public CtlInstance {
public:
    uint32_t m_value = 0;
    uint32_t m_costKind = VN_COST_KIND_NONE;

    bool IsBalance() const { return FrameTestStyles(m_frameId, VN_REWARD_STYLE_BALANCE); }
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0x380, 0, CtlTextProc, 0, nullptr);
        // A balance line alone registers for stat changes. The handler overwrites m_value with the
        // balance, which on a cost line would destroy the cost.
        if (IsBalance()) {
            FrameRegisterMsg(hdr.frameId, CHAR_MSG_STAT);
            m_value = VnWorldGet().stat(VN_STAT_REWARD_POINTS);
        }
        Rewrite();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(0, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    // Reads the balance and the unlock counts at the time of the call, so the answer can change
    // without a new cost or kind being sent.
    bool Affordable() const {
        return VnCostAffordable(m_costKind, m_value, VnWorldGet().stat(VN_STAT_REWARD_POINTS), Available());
    }
    void Rewrite() {
        const VnRewardPointsText t = IsBalance() ? VnRewardPointsBalanceText(m_value)
                                                 : VnRewardPointsCostText(m_costKind, m_value, Available());
        const FrameId text = FrameGetChild(m_frameId, 0);
        // The order matters: a paying unlock type needs a number and a name, VN_TEXT_NONE takes no
        // parameters, and the remaining texts take the number alone.
        if (t.unlockType != VN_UNLOCK_TYPE_NONE) {
            const uint32_t name = TypeName(t.unlockType);
            ASSERTMSG(name, "TEXTSTRS != accountUnlockTextStr");
            CtlTextSetCodedText(text, TextEncode(t.textId, {TextParam::Num(TEXT_PARAM_NUM1, t.number),
                                                            TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(name))}));
        } else if (t.textId == VN_TEXT_NONE) {
            CtlTextSetCodedText(text, TextEncodeId(t.textId));
        } else {
            CtlTextSetCodedText(text, TextEncode(t.textId, {TextParam::Num(TEXT_PARAM_NUM1, t.number)}));
        }
        // Without the coloured style the line stays in the label colour even at a balance of 0.
        // With it, a balance is good when not 0 and a cost when it can be paid.
        bool good = true;
        if (FrameTestStyles(m_frameId, VN_REWARD_STYLE_COLORED))
            good = IsBalance() ? m_value != 0 : Affordable();
        CtlTextSetColor(text, good ? VN_COLOR_LABEL : VN_COLOR_WARNING);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_STAT:
            // The message names the stat but carries no value, so the value is read from the
            // world; changes of other stats leave the text alone.
            if (Word(data) == VN_STAT_REWARD_POINTS) {
                m_value = VnWorldGet().stat(VN_STAT_REWARD_POINTS);
                Rewrite();
            }
            return FrameCallBase(hdr, data, out);
        case VN_REWARD_MSG_AFFORDABLE:
            ASSERTMSG(!IsBalance(), "!FrameTestStyles(m_frameId, REWARD_POINTS_STYLE_SHOW_POINTS_AVAIL)");
            ASSERTMSG(out, "canBeAfforded");
            *static_cast<uint32_t*>(out) = Affordable() ? 1 : 0;
            return 1;
        case VN_REWARD_MSG_SET_COST:
        case VN_REWARD_MSG_SET_KIND: {
            ASSERTMSG(!IsBalance(), "!FrameTestStyles(m_frameId, REWARD_POINTS_STYLE_SHOW_POINTS_AVAIL)");
            // Cost and kind may arrive in either order, as each is stored in its own field and
            // rewrites the line with the other as it stands. Sending an unchanged value rewrites
            // nothing.
            uint32_t& field = hdr.msgId == VN_REWARD_MSG_SET_COST ? m_value : m_costKind;
            if (field != Word(data)) {
                field = Word(data);
                Rewrite();
            }
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t VnAccountFeaturesSummaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Summary>(hdr, data, out);
}

int32_t VnRewardPointsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<RewardPoints>(hdr, data, out);
}

bool VnFormatCost(TextBuffer* buffer, uint32_t gold, uint32_t skillPoints, bool warn) {
    const VnWorld& w = VnWorldGet();
    // A price without skill points counts as paid on that side. Holding exactly the price is
    // enough: 1 free point pays a cost of 1.
    const bool pointsPaid = !skillPoints || w.stat(VN_STAT_FREE_SKILL_POINTS) >= skillPoints;
    const bool goldPaid = w.gold() >= gold;
    // The separator belongs to the skill point part, so a price in gold alone is not led by one.
    // The gold part is written even when it is 0.
    if (skillPoints) {
        const std::u16string points = TextEncode(VN_TEXT_SKILL_POINTS, {TextParam::Num(TEXT_PARAM_NUM1, skillPoints)});
        // The pointer into the temporary from InColor is valid until the end of this full
        // expression, which covers the append; it must not be stored for later use.
        TextAppendCodedTo(buffer, warn && !pointsPaid ? InColor(u"@Warning", points.c_str()).c_str() : points.c_str());
        TextAppendIdTo(buffer, VN_TEXT_SEPARATOR);
    }
    const std::u16string amount = ItemCliFormatGold(gold, false);
    TextAppendCodedTo(buffer, warn && !goldPaid ? InColor(u"@Warning", amount.c_str()).c_str() : amount.c_str());
    // The result does not depend on warn. With 50 gold and no free points, a price of 80 gold and
    // 1 point returns false whether or not the parts are coloured.
    return pointsPaid && goldPaid;
}
