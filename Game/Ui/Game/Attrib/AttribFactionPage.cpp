// The faction page and its rows (see AttribFactionPage.h).
#include "Game/Ui/Game/Attrib/AttribFactionPage.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"
#include "Game/Ui/UiMissionImage.h"

#include <algorithm>

namespace {

constexpr uint32_t kViewStyles = 0x20080, kNameStyles = 0x80300;
constexpr uint32_t kNameColor = 0xFFFFEAB8, kBarSkin = 6;
constexpr float kEmblemSide = 32, kGap = 4, kMargin = 6, kSeparatorHeight = 1, kBarHeight = 14;
constexpr float kSeparatorOpacity = 0.5f;
constexpr uint32_t kTipAnchor = 10, kTipAlign = 3;
// The character sheet's faction maxima broadcast, one per faction.
constexpr uint32_t kMaxMsgFirst = CHAR_MSG_SHEET_E9;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

int32_t SeparatorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// The row's tooltip tells the faction's total earned, read each time it is
// shown and again when that total changes.
class FactionTip : public UiTipContent {
public:
    explicit FactionTip(unsigned faction) : m_faction(faction) {}
    const char16_t* GetCodedText() override {
        m_text = AttribFactionTipText(m_faction);
        return m_text.c_str();
    }
    bool OnFrameMsg(const FrameMsgHdr& hdr, void* data, void*) override {
        return hdr.msgId == CHAR_MSG_STAT && reinterpret_cast<uintptr_t>(data) == AttribFactionGet(m_faction).earnedStat;
    }
    void GetMsgIds(std::vector<uint32_t>* ids) override { ids->push_back(CHAR_MSG_STAT); }

private:
    unsigned m_faction;
    std::u16string m_text;
};

UiTipContent* MakeFactionTip(const UiTipFactoryParam* param) {
    return new FactionTip(unsigned(param->data));
}

class FactionRow : public CtlInstance {
public:
    unsigned m_faction = 0;
    uint32_t m_position = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_faction = unsigned(param);
        const AttribFactionDef& def = AttribFactionGet(m_faction);
        const FrameId f = hdr.frameId;
        const FrameId name = FrameCreate(f, kNameStyles, ATTRIB_FACTION_CODE_NAME, CtlTextProc, 0, nullptr);
        if (const uint32_t text = ConstCharGetFactionTextId(m_faction))
            CtlTextSetCodedText(name, TextEncodeId(text));
        CtlTextSetColor(name, kNameColor);
        const FrameId bar = FrameCreate(f, 0, ATTRIB_FACTION_CODE_BAR, UiCtlProgressStatProc, 0, nullptr);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, Value(kBarSkin), nullptr);
        FrameSetMouseFlags(bar, 0, 0xFFFFFFFF);
        const FrameId emblem = FrameCreate(f, 0, ATTRIB_FACTION_CODE_EMBLEM, CtlImgProc, 0, nullptr);
        const uint32_t material = UiMaterialFromFileId(def.emblem);
        CtlImgSetImage(emblem, material, {kEmblemSide, kEmblemSide}, {1, 1}, {0, 0});
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        if (material && hooks.releaseMaterial)
            hooks.releaseMaterial(material);  // the image holds its own
        SetSeparator();
        const UiTipFactoryParam tip{MakeFactionTip, m_faction};
        FrameSetTooltip(f, 0, UiTipFactoryProc, reinterpret_cast<uintptr_t>(&tip), sizeof tip);
        FrameSetTooltipPlacement(f, kTipAnchor, kTipAlign, {0, 0});
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        FrameRegisterMsg(f, CHAR_MSG_STAT);
        FrameRegisterMsg(f, kMaxMsgFirst + def.maxIndex);
        Update();
    }
    void SetSeparator() {
        const bool wanted = !(m_position & ATTRIB_POSITION_LAST);
        const FrameId separator = FrameGetChild(m_frameId, ATTRIB_FACTION_CODE_SEPARATOR);
        if (wanted && !separator) {
            const FrameId line = FrameCreate(m_frameId, 0, ATTRIB_FACTION_CODE_SEPARATOR, SeparatorProc, 0, nullptr);
            FrameSubclass(line, UiCtlBorderProc, 0);
            FrameSetOpacity(line, kSeparatorOpacity);
        } else if (!wanted && separator) {
            FrameDestroy(separator);
        }
    }
    void Update() {
        const AttribWorld& w = AttribWorldGet();
        const AttribFactionDef& def = AttribFactionGet(m_faction);
        const uint32_t points = w.stat(def.pointsStat), max = w.factionMax(def.maxIndex);
        const FrameId bar = FrameGetChild(m_frameId, ATTRIB_FACTION_CODE_BAR);
        CtlProgressSetMax(bar, max);
        CtlProgressSetPos(bar, points);
        CtlProgressSetText(bar, TextEncode(ATTRIB_TEXT_FACTION_BAR, {TextParam::Num(TEXT_PARAM_NUM1, points),
                                                                    TextParam::Num(TEXT_PARAM_NUM1 + 1, max)}));
    }
    // The emblem at the left, the name over the bar to its right; a top
    // margin unless first, the separator under it unless last.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        const bool first = m_position & ATTRIB_POSITION_FIRST;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(0, first ? 0 : kMargin, 0, 0);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_FACTION_CODE_EMBLEM, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetDims({kEmblemSide, kEmblemSide}, CLayout::DIMS_MIN);
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(kGap, 0, 0, 0);
        layout.AddFrame(ATTRIB_FACTION_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_FACTION_CODE_BAR, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetDims({0, kBarHeight}, CLayout::DIMS_MIN);
        layout.EndGroup();
        layout.EndGroup();
        CLayout::SizeNode* separator =
            layout.AddFrame(ATTRIB_FACTION_CODE_SEPARATOR, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        separator->SetMargins(0, kMargin, 0, 0);
        separator->SetDims({0, kSeparatorHeight}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const AttribFactionDef& def = AttribFactionGet(m_faction);
        switch (hdr.msgId) {
        case ATTRIB_ROW_MSG_SET_POSITION:
            if (const uint32_t flags = uint32_t(reinterpret_cast<uintptr_t>(data)); flags != m_position) {
                m_position = flags;
                SetSeparator();
                m_layout.Clear();
                BuildLayout(m_layout);
                FrameQueueLayout(m_frameId);
            }
            return 1;
        case ATTRIB_ROW_MSG_GET_POSITION:
            if (out)
                *static_cast<uint32_t*>(out) = m_position;
            return 1;
        case CHAR_MSG_STAT:
            if (reinterpret_cast<uintptr_t>(data) == def.pointsStat)
                Update();
            return FrameCallBase(hdr, data, out);
        default:
            if (hdr.msgId == kMaxMsgFirst + def.maxIndex)
                Update();
            return FrameCallBase(hdr, data, out);
        }
    }
};

class FactionPage : public CtlInstance {
public:
    FrameId Rows() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, ATTRIB_FACTION_PAGE_CODE_VIEW)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId view = FrameCreate(hdr.frameId, kViewStyles, ATTRIB_FACTION_PAGE_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f)
            CtlFrameListAddItem(Rows(), 0, f, AttribFactionRowProc, f);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_STAT);
        ApplyShown();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ATTRIB_FACTION_PAGE_CODE_VIEW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    void ApplyShown() {
        const AttribWorld& w = AttribWorldGet();
        uint32_t earned[ATTRIB_FACTIONS];
        for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f)
            earned[f] = w.stat(AttribFactionGet(f).earnedStat);
        const std::vector<unsigned> shown = AttribFactionsShown(w.mapCountsFactions(), earned);
        const FrameId rows = Rows();
        CtlFrameListMoveItem(rows, ATTRIB_FACTION_ALWAYS, CTL_FRAMELIST_FIRST, 0);
        for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f) {
            const auto at = std::find(shown.begin(), shown.end(), f);
            CtlFrameListShowItem(rows, f, at != shown.end());
            const uint32_t flags = at == shown.end() ? 0 : AttribPositionFlags(size_t(at - shown.begin()), shown.size());
            FrameSend(CtlFrameListGetItemFrameId(rows, f), ATTRIB_ROW_MSG_SET_POSITION, Value(flags), nullptr);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_MSG_STAT) {
            const uintptr_t stat = reinterpret_cast<uintptr_t>(data);
            for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f)
                if (f != ATTRIB_FACTION_ALWAYS && stat == AttribFactionGet(f).earnedStat)
                    ApplyShown();
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t AttribFactionPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<FactionPage>(hdr, data, out);
}

int32_t AttribFactionRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<FactionRow>(hdr, data, out);
}

std::u16string AttribFactionTipText(unsigned faction) {
    const AttribFactionDef& def = AttribFactionGet(faction);
    return TextEncode(def.tipText, {TextParam::Num(TEXT_PARAM_NUM1, AttribWorldGet().stat(def.earnedStat))});
}

FrameId AttribFactionPageGetRows(FrameId page) {
    return CtlViewGetContentFrame(FrameGetChild(page, ATTRIB_FACTION_PAGE_CODE_VIEW));
}
