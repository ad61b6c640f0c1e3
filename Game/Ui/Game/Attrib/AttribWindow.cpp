// The character window and its statistics header (see AttribWindow.h).
#include "Game/Ui/Game/Attrib/AttribWindow.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Game/Attrib/AttribAccountPage.h"
#include "Game/Ui/Game/Attrib/AttribCharStat.h"
#include "Game/Ui/Game/Attrib/AttribFactionPage.h"
#include "Game/Ui/Game/Attrib/AttribTitlePage.h"
#include "Game/Ui/Game/Attrib/AttribModel.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <algorithm>

namespace {

// Builds the character window from two frame classes, the window itself and the statistics header
// it creates as a child. Each creates its children under fixed codes and keeps no frame ids, so
// every later refresh or layout looks a child up by its code. Shown values come from the table
// behind AttribWorldGet, read once at creation and again when a registered broadcast says that the
// experience or the professions changed. The page last shown lives in a file static and so
// outlasts the window, which saves it as its tab control is destroyed and selects it on the next
// creation.
constexpr uint32_t kStatsStyles = 0x100, kDollStyles = 0x2100, kTextStyles = 0x80100;
constexpr uint32_t kNameTextStyle = 8, kProfessionsTextStyle = 7;
constexpr uint32_t kTabTexts[] = {61659, 27539, 27540};  // by page code
// The order the tabs are added in, which differs from the code order: the faction page comes first
// yet has code 1, so its title is kTabTexts[1], 27539. A new page code needs an entry in both
// arrays and a case in PageProc.
constexpr int32_t kPageOrder[] = {ATTRIB_PAGE_FACTION, ATTRIB_PAGE_TITLES, ATTRIB_PAGE_ACCOUNT};
constexpr float kDollSize = 52, kNameGap = 10, kNameDrop = 8, kProfessionsGap = 6, kStatsGap = 2, kPagesGap = 4;
constexpr float kStatsHeight = 40, kBarHeight = 14;
constexpr uint32_t kBarMouseFlags = 17;

int32_t s_lastPage = ATTRIB_PAGE_FACTION;

// Packs a plain number into a message's pointer argument. There is no memory behind the result, so
// the receiver must convert it back rather than read through it.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// The name of a profession, or none (0) for CHAR_PROFESSION_NONE, 0 as a
// secondary profession, and ids past the profession table.
uint32_t ProfessionText(uint32_t profession) {
    // The range test comes before the table lookup, so 0xFFFFFFFF yields 0 without reaching the
    // table. A secondary of 0 is inside the range and is filtered by RefreshProfessions before the
    // call.
    if (profession >= CHAR_PROFESSIONS)
        return 0;
    return ConstCharGetProfessionTextId(profession);
}

// The titles page is the default case, so a code without a case of its own would show titles
// rather than fail.
FrameProc PageProc(int32_t page) {
    switch (page) {
    case ATTRIB_PAGE_FACTION:
        return AttribFactionPageProc;
    case ATTRIB_PAGE_ACCOUNT:
        return AttribAccountPageProc;
    default:
        return AttribTitlePageProc;
    }
}

class AttribStats : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Each label is told which statistic it shows through its creation parameter, here 9 for
        // the level and 13 for the other.
        for (const auto& [code, stat] : {std::pair{ATTRIB_STATS_CODE_LEVEL, ATTRIB_STAT_LEVEL},
                                         std::pair{ATTRIB_STATS_CODE_STAT13, ATTRIB_STAT_13}})
            FrameCreate(hdr.frameId, 0, code, AttribCharStatProc, stat, nullptr);
        const FrameId bar =
            FrameCreate(hdr.frameId, 0, ATTRIB_STATS_CODE_EXPERIENCE, UiCtlProgressStatProc, 0, nullptr);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, Value(ATTRIB_EXPERIENCE_BAR_SKIN), nullptr);
        FrameSetMouseFlags(bar, kBarMouseFlags, 0);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_STAT);
        // Fills the bar at once instead of waiting for the first broadcast. It has to follow the
        // bar's creation, because the bar is found by its code.
        UpdateExperience();
    }
    // Turns the total experience into a position within the current step. With a step from 2000 to
    // 4600, an experience of 2600 gives a maximum of 2600 and a position of 600. When the
    // experience does not fit the step, as 5000 here, no fill results and the bar keeps its
    // previous maximum, position and text.
    void UpdateExperience() {
        const AttribWorld& w = AttribWorldGet();
        const uint32_t experience = w.stat(ATTRIB_STAT_EXPERIENCE);
        uint64_t start = 0, next = 0;
        w.experienceRange(experience, &start, &next);
        AttribExperienceFill fill;
        if (!AttribExperienceFillOf(experience, start, next, &fill))
            return;
        const FrameId bar = FrameGetChild(m_frameId, ATTRIB_STATS_CODE_EXPERIENCE);
        CtlProgressSetMax(bar, fill.max);
        CtlProgressSetPos(bar, fill.value);
        // The text carries the total experience and not the position: 2600 in the example, while
        // the bar stands at 600.
        CtlProgressSetText(bar, TextEncode(ATTRIB_TEXT_EXPERIENCE, {TextParam::Num(TEXT_PARAM_NUM1, experience)}));
    }
    // The bar across the bottom; above it the level at the left and
    // statistic 13 at the right, each at its measured width (frame
    // rectangles count up from the bottom).
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return result;
        const float width = rec->clientWidth, height = rec->clientHeight;
        // The bar takes its height first and the labels share what is left. At the window's header
        // height of 40 that is 14 for the bar and 26 for the row; a header lower than 14 is all
        // bar, with a row of 0.
        const float bar = std::min(kBarHeight, height), row = std::max(0.0f, height - bar);
        FrameSetRect(FrameGetChild(m_frameId, ATTRIB_STATS_CODE_EXPERIENCE), {0, 0}, {width, bar});
        const FrameId level = FrameGetChild(m_frameId, ATTRIB_STATS_CODE_LEVEL);
        const FrameId stat13 = FrameGetChild(m_frameId, ATTRIB_STATS_CODE_STAT13);
        const float half = width / 2;
        const MathVec2 levelSize = FrameMeasure(level, {half, row}), stat13Size = FrameMeasure(stat13, {half, row});
        // Centres the label in the row above the bar: a label 20 high in a row of 26 starts at 14
        // + 3 = 17 from the bottom.
        FrameSetRect(level, {0, bar + (row - levelSize.y) / 2}, {levelSize.x, levelSize.y});
        FrameSetRect(stat13, {width - stat13Size.x, bar + (row - stat13Size.y) / 2}, {stat13Size.x, stat13Size.y});
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_MSG_STAT) {
            // The statistic's number travels in the pointer value itself. Experience is statistic
            // 0 and therefore arrives as a null pointer, so a null check here would drop its
            // updates.
            if (reinterpret_cast<uintptr_t>(data) == ATTRIB_STAT_EXPERIENCE)
                UpdateExperience();
        }
        return FrameCallBase(hdr, data, out);
    }
};

class AttribWindow : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const AttribWorld& w = AttribWorldGet();
        FrameCreate(f, kStatsStyles, ATTRIB_WINDOW_CODE_STATS, AttribStatsProc, 0, u"Stats");
        const FrameId doll = FrameCreate(f, kDollStyles, ATTRIB_WINDOW_CODE_DOLL, GmAgentDollProc, 0, u"Doll");
        uint32_t agent = w.controlledAgent();
        FrameSend(doll, AGENT_DOLL_MSG_SET_AGENT, &agent, nullptr);
        uint32_t camera[2] = {0, 1};
        FrameSend(doll, AGENT_DOLL_MSG_SET_CAMERA, camera, nullptr);
        uint32_t view[3] = {0, 0, 14};
        FrameSend(doll, AGENT_DOLL_MSG_SET_VIEW, view, nullptr);
        const FrameId pages = FrameCreate(f, 0, ATTRIB_WINDOW_CODE_PAGES, UiCtlPageProc, 0, u"Pages");
        const FrameId professions =
            FrameCreate(f, kTextStyles, ATTRIB_WINDOW_CODE_PROFESSIONS, CtlTextProc, 0, u"TxtProfessions");
        FrameSetTextStyle(professions, kProfessionsTextStyle);
        const FrameId name = FrameCreate(f, kTextStyles, ATTRIB_WINDOW_CODE_NAME, CtlTextProc, 0, u"TxtName");
        FrameSetTextStyle(name, kNameTextStyle);
        // A null or empty name leaves the text control as created, with no coded text set.
        if (const char16_t* player = w.playerName(); player && player[0])
            CtlTextSetCodedText(name, player);

        for (int32_t page : kPageOrder)
            CtlPageAddPage(pages, TextEncodeId(kTabTexts[page]), 0, page, PageProc(page), 0);
        // Selecting comes after the loop, since s_lastPage is a page code that the control must
        // already hold.
        CtlPageSelect(pages, s_lastPage);
        RefreshProfessions();
        FrameRegisterMsg(f, CHAR_MSG_PROFESSIONS);
    }
    // The page the tab control shows as it goes is the one the window
    // opens on next.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // The tab control's own destroy notification is the moment to save the page, while the
        // control can still be found and asked. A negative answer means no current page and keeps
        // the value saved earlier.
        if (rec && rec->childCode == ATTRIB_WINDOW_CODE_PAGES && rec->notifyId == FRAME_NOTIFY_DESTROY) {
            if (const FrameId pages = FrameGetChild(m_frameId, ATTRIB_WINDOW_CODE_PAGES))
                if (const int32_t page = CtlPageGetCurrent(pages); page >= 0)
                    s_lastPage = page;
        }
        return FrameCallBase(hdr, rec, out);
    }
    void RefreshProfessions() {
        const AttribWorld& w = AttribWorldGet();
        // These defaults stand when no character is controlled, and lead to the line for no
        // profession below.
        uint32_t primary = CHAR_PROFESSION_NONE, secondary = 0;
        if (const uint32_t agent = w.controlledAgent())
            w.professions(agent, &primary, &secondary);
        const uint32_t first = ProfessionText(primary), second = secondary ? ProfessionText(secondary) : 0;
        const FrameId text = FrameGetChild(m_frameId, ATTRIB_WINDOW_CODE_PROFESSIONS);
        if (first && second) {
            // The text parameters take raw pointers into these strings, so both must live until
            // TextEncode has returned.
            const std::u16string a = TextEncodeId(first), b = TextEncodeId(second);
            CtlTextSetCodedText(text, TextEncode(ATTRIB_TEXT_PROFESSIONS, {TextParam::Coded(TEXT_PARAM_CODED1, a.c_str()),
                                                                         TextParam::Coded(TEXT_PARAM_CODED1 + 1, b.c_str())}));
        } else if (first) {
            CtlTextSetCodedText(text, TextEncodeId(first));
        } else {
            // A missing primary decides the line alone: a primary of 0xFFFFFFFF with secondary 2
            // still shows text 1.
            CtlTextSetCodedText(text, TextEncodeId(1));
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_MSG_PROFESSIONS) {
            const auto* m = static_cast<const CharMsgProfessions*>(data);
            // The test for a nonzero agent keeps a message for agent 0 from matching when no
            // character is controlled. The refresh reads the professions from the world and not
            // from the message, so the world must hold the new ones before the broadcast.
            if (m && m->agent && m->agent == AttribWorldGet().controlledAgent())
                RefreshProfessions();
        }
        return FrameCallBase(hdr, data, out);
    }
    // The figure at the top left, the name and professions to its right,
    // the header across the width under the taller of the two, the pages
    // in the rest.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return result;
        const float width = rec->clientWidth, height = rec->clientHeight;
        // Frame rectangles count up from the client's bottom edge; the
        // places below are measured down from its top.
        auto place = [&](uint32_t code, float x, float top, float w, float h) {
            // In a client 480 high, the figure at top 0 with height 52 gets the bottom edge 480 -
            // 0 - 52 = 428.
            FrameSetRect(FrameGetChild(m_frameId, code), {x, height - top - h}, {w, h});
        };
        place(ATTRIB_WINDOW_CODE_DOLL, 0, 0, kDollSize, kDollSize);
        // The text column starts at 52 + 10 = 62, leaving 298 in a window 360 wide. A window
        // narrower than 62 gets a width of 0 instead of a negative one.
        const float textX = kDollSize + kNameGap, textWidth = std::max(0.0f, width - textX);
        const MathVec2 nameSize = FrameMeasure(FrameGetChild(m_frameId, ATTRIB_WINDOW_CODE_NAME), {textWidth, height});
        place(ATTRIB_WINDOW_CODE_NAME, textX, kNameDrop, textWidth, nameSize.y);
        const float professionsY = kNameDrop + nameSize.y + kProfessionsGap;
        const MathVec2 professionsSize =
            FrameMeasure(FrameGetChild(m_frameId, ATTRIB_WINDOW_CODE_PROFESSIONS), {textWidth, height});
        place(ATTRIB_WINDOW_CODE_PROFESSIONS, textX, professionsY, textWidth, professionsSize.y);
        // With name and professions 16 high each, the text ends at 8 + 16 + 6 + 16 = 46, above the
        // figure's 52, so the header starts at 54 and the pages at 54 + 40 + 4 = 98. Taller text
        // pushes both down.
        const float statsY = std::max(kDollSize, professionsY + professionsSize.y) + kStatsGap;
        place(ATTRIB_WINDOW_CODE_STATS, 0, statsY, width, kStatsHeight);
        const float pagesY = statsY + kStatsHeight + kPagesGap;
        place(ATTRIB_WINDOW_CODE_PAGES, 0, pagesY, width, std::max(0.0f, height - pagesY));
        return result;
    }
};

}  // namespace

int32_t AttribWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribWindow>(hdr, data, out);
}

int32_t AttribStatsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribStats>(hdr, data, out);
}

int32_t AttribWindowLastPage() {
    return s_lastPage;
}

// Resets the static that would otherwise carry the page of one test into the next.
void AttribWindowForgetLastPage() {
    s_lastPage = ATTRIB_PAGE_FACTION;
}

// Hands the view the procedure for the attributes row; DialogToggle on that row then creates this
// window.
void AttribInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_ATTRIBUTES, AttribWindowProc);
}
