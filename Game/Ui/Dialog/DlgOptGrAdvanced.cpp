// The graphics page's advanced panel: one control per detail setting, read
// back from the device and the preferences, each change applied to both
// at once (see DlgOptGr.h).
#include "Game/Ui/Dialog/DlgOptGr.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Text/Text.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Dialog/DlgLabelColumn.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kTextHeader = 1366;
constexpr uint32_t kTimerRelayout = 1;
constexpr uint32_t kHighlight = 0xFFFFEAB8;
constexpr uint32_t kPrefFlagHdUi = 97;
constexpr uint32_t kPrefFlagPlayerResolution = 82;
constexpr uint32_t kAutoDetectGamma = 166;

// Pending changes that only some controls make.
enum : uint32_t {
    PENDING_GAMMA = 1,
    PENDING_SHADERS = 2,
    PENDING_TEXTURE = 4,
    PENDING_VSYNC = 8,
    PENDING_ALL = 15,
};

struct Item {
    uint32_t textId, value;
};
struct ListRow {
    uint32_t label, list, textId;
    const char16_t *labelName, *listName;
    const Item* items;
    uint32_t count;
};
const Item kTerrain[] = {{1389, 1}, {1390, 2}, {1391, 3}};
const Item kReflections[] = {{1384, 0}, {1385, 1}, {1386, 2}, {1387, 3}};
const Item kTexture[] = {{1407, 2}, {1408, 1}, {1409, 0}};
const Item kShadows[] = {{1401, 0}, {1402, 1}, {1403, 2}, {1404, 3}, {100274, 4}};
const Item kShaders[] = {{44169, 1}, {44170, 2}, {44171, 3}};
const Item kFpsLimit[] = {{1360, 0}, {78866, 1}, {78867, 2}, {78868, 3}};
const ListRow kRows[6] = {
    {1, DLG_OPT_GR_ADV_TERRAIN, 1388, u"TxtTerrainQlty", u"CboTerrainQlty", kTerrain, 3},
    {2, DLG_OPT_GR_ADV_REFLECTIONS, 1383, u"TxtReflectQlty", u"CboReflectQlty", kReflections, 4},
    {3, DLG_OPT_GR_ADV_TEXTURE, 1406, u"TxtTextureQlty", u"CboTextureQlty", kTexture, 3},
    {4, DLG_OPT_GR_ADV_SHADOWS, 1400, u"TxtShadowQlty", u"CboShadowQlty", kShadows, 5},
    {5, DLG_OPT_GR_ADV_SHADERS, 44168, u"TxtShaderQlty", u"CboShaderQlty", kShaders, 3},
    {6, DLG_OPT_GR_ADV_FPS_LIMIT, 78865, u"TxtFps", u"CboFpsLimit", kFpsLimit, 4},
};
constexpr uint32_t kGammaLabel = 7;

struct Check {
    uint32_t code, textId;
    const char16_t* name;
};
// In layout order.
const Check kChecks[8] = {
    {DLG_OPT_GR_ADV_VSYNC, 1369, u"ChkVsync"},
    {DLG_OPT_GR_ADV_HD_UI, 79610, u"ChkHdUi"},
    {DLG_OPT_GR_ADV_POST_PROCESS, 1365, u"ChkPostProcess"},
    {DLG_OPT_GR_ADV_BLOOM_HD, 79608, u"ChkBloomHD"},
    {DLG_OPT_GR_ADV_SSAO, 79609, u"ChkSsao"},
    {DLG_OPT_GR_ADV_FORCE_FILTERING, 73189, u"ChkForceFiltering"},
    {DLG_OPT_GR_ADV_NO_LOD, 78869, u"ChkNoLod"},
    {DLG_OPT_GR_ADV_PLAYER_RESOLUTION, 94122, u"ChkPlayerResolution"},
};

const DlgOptGrServices& S() {
    return DlgOptGrGetServices();
}

void SetBothModes(uint32_t metric, uint32_t value) {
    S().setMetric(GR_MODE_WINDOWED, metric, value);
    S().setMetric(GR_MODE_FULLSCREEN, metric, value);
}

bool Advanced() {
    return ClientFeatureIsEnabled(CLIENT_FEATURE_ADVANCED_POST_PROCESSING);
}

class AdvancedPanel : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId header = FrameCreate(f, 0, 0, CtlTextProc, 0, u"TxtHeader");
        CtlTextSetCodedText(header, TextEncodeId(kTextHeader));
        FrameSetTextStyle(header, 8);
        for (const ListRow& row : kRows) {
            Label(row.label, row.textId, row.labelName);
            const bool fixed = row.list == DLG_OPT_GR_ADV_FPS_LIMIT && ParamGetValue(PARAM_VALUE_FPS) != 0;
            const FrameId list = FrameCreate(f, fixed ? uint32_t(FRAME_STYLE_DISABLED) : 0u, row.list,
                                             UiCtlDropListProc, 0, row.listName);
            for (uint32_t i = 0; i < row.count; ++i)
                CtlDropListAddItem(list, TextEncodeId(row.items[i].textId), row.items[i].value);
        }
        Label(kGammaLabel, 1368, u"TxtGamma");
        CtlSliderSetRange(FrameCreate(f, 0, DLG_OPT_GR_ADV_GAMMA, UiCtlSliderProc, 0, u"SliderGamma"), 0, 1000);
        for (const Check& c : kChecks) {
            if ((c.code == DLG_OPT_GR_ADV_BLOOM_HD || c.code == DLG_OPT_GR_ADV_SSAO) && !Advanced())
                continue;
            if (c.code == DLG_OPT_GR_ADV_HD_UI && !ClientFeatureIsEnabled(CLIENT_FEATURE_HD_UI))
                continue;
            const FrameId check = FrameCreate(f, CTL_BTN_STYLE_CHECK, c.code, UiCtlBtnProc, 0, c.name);
            CtlBtnSetCodedText(check, TextEncodeId(c.textId));
        }
        const FrameId detect = FrameCreate(f, 0x440000, DLG_OPT_GR_ADV_AUTO_DETECT, UiCtlBtnProc, 0, u"BtnAutoDetect");
        CtlBtnSetCodedText(detect, TextEncodeId(1367));
        FrameRegisterMsg(f, FRAME_MSG_TEXT_RELOAD);
        ReadBack();
    }

    void OnDestroy(const FrameMsgHdr& hdr) { FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD); }

    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        m_labels.Reset();
        auto space = [&] { layout.AddSpace(3, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR); };
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        space();
        layout.AddFrame(0, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(5, 5, 5, 5);
        auto row = [&](uint32_t label, uint32_t control) {
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            m_labels.Add(label, layout.AddFrame(label, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true));
            layout.AddFrame(control, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.EndGroup();
        };
        for (const ListRow& r : kRows)
            row(r.label, r.list);
        row(kGammaLabel, DLG_OPT_GR_ADV_GAMMA);
        layout.EndGroup();
        for (const Check& c : kChecks) {
            if (!Child(c.code))
                continue;
            layout.AddFrame(c.code, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            space();
        }
        layout.AddFrame(DLG_OPT_GR_ADV_AUTO_DETECT, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        space();
        layout.EndGroup();
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        m_labels.Fit(m_frameId);
        return CtlInstance::OnMeasure(hdr, rec);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        m_labels.Fit(m_frameId);
        return CtlInstance::OnLayout(hdr, rec);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const uint32_t code = rec->childCode;
        if (rec->notifyId == FRAME_NOTIFY_RESIZE) {
            if (code < 18 && !m_relayoutPending) {
                m_relayoutPending = true;
                FrameSetTimer(m_frameId, kTimerRelayout, 0);
            }
            return FrameCallBase(hdr, rec, out);
        }
        if (code >= 8 && code <= 15 &&
            (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED)) {
            if (code == DLG_OPT_GR_ADV_VSYNC)
                m_pending |= PENDING_VSYNC;
            Apply();
            return 1;
        }
        if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT && code >= DLG_OPT_GR_ADV_TERRAIN &&
            code <= DLG_OPT_GR_ADV_FPS_LIMIT) {
            if (code == DLG_OPT_GR_ADV_TEXTURE)
                m_pending |= PENDING_TEXTURE;
            if (code == DLG_OPT_GR_ADV_SHADERS)
                m_pending |= PENDING_SHADERS;
            Apply();
            return 1;
        }
        if (code == DLG_OPT_GR_ADV_GAMMA && rec->notifyId == CTL_SLIDER_NOTIFY_CHANGED) {
            m_pending |= PENDING_GAMMA;
            Apply();
            return 1;
        }
        if (code == DLG_OPT_GR_ADV_AUTO_DETECT && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            AutoDetect();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kTimerRelayout) {
            Relayout();
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        Relayout();
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == DLG_OPT_GR_ADV_MSG_READ_BACK) {
            ReadBack();
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void Label(uint32_t code, uint32_t textId, const char16_t* name) const {
        const FrameId label = FrameCreate(m_frameId, 0x20000, code, CtlTextProc, 0, name);
        CtlTextSetCodedText(label, TextEncodeId(textId));
        CtlTextSetColor(label, kHighlight);
    }

    void Relayout() {
        m_layout.Clear();
        BuildLayout(m_layout);
        FrameQueueLayout(m_frameId);
        FrameInvalidateLayout(m_frameId);
        m_relayoutPending = false;
    }

    void SelectValue(uint32_t code, uint32_t value) const {
        const FrameId list = Child(code);
        const uint32_t count = CtlDropListGetCount(list);
        for (uint32_t i = 0; i < count; ++i) {
            if (CtlDropListGetItemData(list, i) == value) {
                CtlDropListSelect(list, i);
                return;
            }
        }
    }
    uint32_t ListValue(uint32_t code) const {
        const FrameId list = Child(code);
        const uint32_t index = CtlDropListGetSelection(list);
        return index < CtlDropListGetCount(list) ? CtlDropListGetItemData(list, index) : 0;
    }
    void SetCheck(uint32_t code, bool checked) const {
        if (const FrameId check = Child(code))
            CtlBtnSetChecked(check, checked);
    }
    bool Checked(uint32_t code) const {
        const FrameId check = Child(code);
        return check && CtlBtnIsChecked(check);
    }

    void ReadBack() const {
        const uint32_t mode = S().getMode();
        SelectValue(DLG_OPT_GR_ADV_FPS_LIMIT, std::min(PrefGetEnum(PREF_ENUM_FPS_LIMIT), 3u));
        SelectValue(DLG_OPT_GR_ADV_SHADERS, S().getMetric(mode, GR_METRIC_SHADER_QUALITY));
        SelectValue(DLG_OPT_GR_ADV_SHADOWS, S().getShadowQuality());
        SelectValue(DLG_OPT_GR_ADV_TERRAIN, S().mapPrefGet(2));
        SelectValue(DLG_OPT_GR_ADV_REFLECTIONS, S().mapPrefGet(1));
        SelectValue(DLG_OPT_GR_ADV_TEXTURE, S().getMetric(mode, GR_METRIC_TEXTURE_LOD));
        SetCheck(DLG_OPT_GR_ADV_FORCE_FILTERING, S().getMetric(mode, GR_METRIC_TEX_FILTER) != 0);
        SetCheck(DLG_OPT_GR_ADV_HD_UI, PrefGetFlag(kPrefFlagHdUi) != 0);
        const bool active = S().postProcIsActive();
        SetCheck(DLG_OPT_GR_ADV_POST_PROCESS, active);
        SetCheck(DLG_OPT_GR_ADV_BLOOM_HD, PrefGetFlag(PREF_FLAG_POST_PROC_BLOOM_HD) != 0);
        SetCheck(DLG_OPT_GR_ADV_SSAO, PrefGetFlag(PREF_FLAG_POST_PROC_SSAO) != 0);
        for (uint32_t code : {DLG_OPT_GR_ADV_BLOOM_HD, DLG_OPT_GR_ADV_SSAO})
            if (const FrameId check = Child(code))
                FrameEnable(check, active);
        SetCheck(DLG_OPT_GR_ADV_PLAYER_RESOLUTION, PrefGetFlag(kPrefFlagPlayerResolution) != 0);
        SetCheck(DLG_OPT_GR_ADV_VSYNC, S().getMetric(mode, GR_METRIC_VSYNC) != 0);
        SetCheck(DLG_OPT_GR_ADV_NO_LOD, S().mapPrefGet(3) != 0);
        const uint32_t metric = S().getMetric(GR_MODE_FULLSCREEN, GR_METRIC_GAMMA);
        const double gamma = metric ? metric / 65536.0 : 1.0;
        CtlSliderSetValue(Child(DLG_OPT_GR_ADV_GAMMA), int32_t(std::floor((gamma - 0.5) / 3 * 1000)));
    }

    void Apply() {
        PrefSetEnum(PREF_ENUM_FPS_LIMIT, ListValue(DLG_OPT_GR_ADV_FPS_LIMIT));
        S().setFrameRate(0);
        if (m_pending & PENDING_SHADERS) {
            const uint32_t shaders = ListValue(DLG_OPT_GR_ADV_SHADERS);
            SetBothModes(GR_METRIC_SHADER_QUALITY, shaders);
            PrefSetEnum(PREF_ENUM_SHADER_QUALITY, shaders);
        }
        const uint32_t shadows = ListValue(DLG_OPT_GR_ADV_SHADOWS);
        S().setShadowQuality(shadows);
        PrefSetEnum(PREF_ENUM_SHADOW_QUALITY, shadows);
        const uint32_t terrain = ListValue(DLG_OPT_GR_ADV_TERRAIN);
        S().mapPrefSet(2, terrain);
        PrefSetEnum(PREF_ENUM_TERRAIN_QUALITY, terrain);
        const uint32_t reflections = ListValue(DLG_OPT_GR_ADV_REFLECTIONS);
        if (reflections != PrefGetEnum(PREF_ENUM_REFLECTIONS))
            LogWrite(LOG_DEBUG, "Options: reflections %u", reflections);
        S().mapPrefSet(1, reflections);
        PrefSetEnum(PREF_ENUM_REFLECTIONS, reflections);
        const bool noLod = Checked(DLG_OPT_GR_ADV_NO_LOD);
        S().mapPrefSet(3, noLod);
        PrefSetFlag(PREF_FLAG_NO_LOD, noLod);
        if (m_pending & PENDING_TEXTURE) {
            const uint32_t texture = ListValue(DLG_OPT_GR_ADV_TEXTURE);
            SetBothModes(GR_METRIC_TEXTURE_LOD, texture);
            PrefSetValue(PREF_VALUE_TEXTURE_LOD, texture);
        }
        const bool filtering = Checked(DLG_OPT_GR_ADV_FORCE_FILTERING);
        SetBothModes(GR_METRIC_TEX_FILTER, filtering);
        PrefSetValue(PREF_VALUE_TEX_FILTER_MODE, filtering);

        const bool postProcess = Checked(DLG_OPT_GR_ADV_POST_PROCESS);
        const uint32_t effects = PrefGetPostProcMask();
        for (uint32_t code : {DLG_OPT_GR_ADV_BLOOM_HD, DLG_OPT_GR_ADV_SSAO})
            if (const FrameId check = Child(code))
                FrameEnable(check, postProcess);
        if (postProcess) {
            if (Child(DLG_OPT_GR_ADV_BLOOM_HD))
                PrefSetFlag(PREF_FLAG_POST_PROC_BLOOM_HD, Checked(DLG_OPT_GR_ADV_BLOOM_HD));
            if (Child(DLG_OPT_GR_ADV_SSAO))
                PrefSetFlag(PREF_FLAG_POST_PROC_SSAO, Checked(DLG_OPT_GR_ADV_SSAO));
            if (PrefGetPostProcMask() != effects && S().postProcIsActive())
                S().postProcStop();
            if (!S().postProcIsActive())
                S().postProcStart(PrefGetPostProcMask());
        } else if (S().postProcIsActive()) {
            S().postProcStop();
        }
        PrefSetFlag(PREF_FLAG_POST_PROCESS, postProcess);
        S().mapApplyTerrainPrefs();

        if (m_pending & PENDING_VSYNC) {
            const bool vsync = Checked(DLG_OPT_GR_ADV_VSYNC);
            SetBothModes(GR_METRIC_VSYNC, vsync);
            PrefSetFlag(PREF_FLAG_VERTICAL_SYNC, vsync);
        }
        if (m_pending & PENDING_GAMMA) {
            const double slider = CtlSliderGetValue(Child(DLG_OPT_GR_ADV_GAMMA));
            const uint32_t gamma = uint32_t(std::floor((slider / 1000 * 3 + 0.5) * 65536));
            SetBothModes(GR_METRIC_GAMMA, gamma);
            PrefSetValue(PREF_VALUE_FULLSCREEN_GAMMA, gamma);
        }
        if (ClientFeatureIsEnabled(CLIENT_FEATURE_HD_UI))
            PrefSetFlag(kPrefFlagHdUi, Checked(DLG_OPT_GR_ADV_HD_UI));
        PrefSetFlag(kPrefFlagPlayerResolution, Checked(DLG_OPT_GR_ADV_PLAYER_RESOLUTION));
        FrameNotify(m_frameId, 7, 0, nullptr);
        m_pending = 0;
    }

    void AutoDetect() {
        uint32_t r[7] = {};
        PrefGetGraphicsDefaults(true, r);
        SelectValue(DLG_OPT_GR_ADV_SHADOWS, r[4]);
        SelectValue(DLG_OPT_GR_ADV_TERRAIN, r[5]);
        SelectValue(DLG_OPT_GR_ADV_REFLECTIONS, r[3]);
        SelectValue(DLG_OPT_GR_ADV_TEXTURE, r[6]);
        SetCheck(DLG_OPT_GR_ADV_FORCE_FILTERING, r[0] != 0);
        SetCheck(DLG_OPT_GR_ADV_POST_PROCESS, r[1] != 0);
        if (Advanced()) {
            SetCheck(DLG_OPT_GR_ADV_BLOOM_HD, r[2] != 0);
            SetCheck(DLG_OPT_GR_ADV_SSAO, r[2] != 0);
        }
        SetCheck(DLG_OPT_GR_ADV_VSYNC, true);
        SetCheck(DLG_OPT_GR_ADV_HD_UI, true);
        SetCheck(DLG_OPT_GR_ADV_PLAYER_RESOLUTION, false);
        SetCheck(DLG_OPT_GR_ADV_NO_LOD, false);
        CtlSliderSetValue(Child(DLG_OPT_GR_ADV_GAMMA), int32_t(kAutoDetectGamma));
        m_pending = PENDING_ALL;
        Apply();
    }

    uint32_t m_pending = 0;
    bool m_relayoutPending = false;
    DlgLabelColumn m_labels{25, 300};  // the rows' labels
};

}  // namespace

int32_t DlgOptGrAdvancedProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AdvancedPanel>(hdr, data, out);
}
