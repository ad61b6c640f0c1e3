// The parties of one tournament instance: categories by the tournament's
// stage (registration, the current round's matches, the field), each a
// group of party rows, matches as two rows on one band.
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorld.h"

namespace {

constexpr uint32_t kTextEmptyRegistration = 61758, kTextEmpty = 61759;
constexpr uint32_t kTitleRound = 73507, kTitleField = 73508, kTitleFieldRunning = 73509;
constexpr uint32_t kFill = 96, kTop = 304, kLeftFull = 196, kRightFull = 200;
constexpr float kRowHeight = 32;
// Both shades share the low three bytes and differ in the top one, 0x40 against 0x20.
constexpr uint32_t kBandA = 0x40FFFFFF, kBandB = 0x20FFFFFF;
constexpr uint32_t kTitleSeed = 59851, kTipSeed = 61752, kTitleScore = 59853, kTipScore = 61751,
                   kTitleRecord = 59852, kTipRecord = 61753, kTitleStatus = 61754, kTipStatus = 61755,
                   kTitleGuild = 59849, kTipGuild = 61749, kTitleParty = 59850, kTipParty = 61750;
// These codes are numbered separately from ATN_PARTY_ROW_CODE_*: the name is 2 here and 0 in a
// row, the record 4 here and 2 in a row. The two sets can't be interchanged.
enum : uint32_t {
    ATN_HEADER_CODE_SEED = 1,
    ATN_HEADER_CODE_NAME = 2,
    ATN_HEADER_CODE_SCORE = 3,
    ATN_HEADER_CODE_RECORD = 4,
    ATN_HEADER_CODE_STATUS = 5,
};
constexpr uint32_t ATN_HEADER_MSG_TYPE = 84;

// One party's line. It is created empty and filled by ATN_PARTY_ROW_MSG_SET, which Category sends
// right after adding it. Of the record it stores just the kind, which picks the band to paint; the
// rest goes into the child texts.
class PartyRow : public CtlInstance {
public:
    uint32_t m_kind = ATN_ROW_EMPTY;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0xA0000, ATN_PARTY_ROW_CODE_NAME, CtlTextProc, 0, nullptr);
        // This loop and those in Fill rely on the codes from SEED to STATUS being consecutive,
        // with NAME directly before them.
        for (uint32_t code = ATN_PARTY_ROW_CODE_SEED; code <= ATN_PARTY_ROW_CODE_STATUS; ++code)
            FrameCreate(hdr.frameId, 0xA4000, code, CtlTextProc, 0, nullptr);
    }
    // The party pointer is read during this call and not stored, so the row doesn't depend on how
    // long the record lives afterwards.
    void Fill(const AtnPartyRowRecord& row) {
        ASSERTMSG(row.party, "party");
        m_kind = row.kind;
        const MissionTournParty& p = *row.party;
        CtlTextSetCodedText(Child(ATN_PARTY_ROW_CODE_NAME), AtnRowName(p, row.stage));
        // Stage 0 has no statistics. The four columns are hidden rather than blanked, which lets
        // OnLayout give their width to the name.
        const bool stats = row.stage != 0;
        for (uint32_t code = ATN_PARTY_ROW_CODE_SEED; code <= ATN_PARTY_ROW_CODE_STATUS; ++code)
            FrameShow(Child(code), stats);
        if (stats) {
            CtlTextSetCodedText(Child(ATN_PARTY_ROW_CODE_SEED), AtnRowSeed(p));
            CtlTextSetCodedText(Child(ATN_PARTY_ROW_CODE_RECORD), AtnRowRecord(p, row.category));
            CtlTextSetCodedText(Child(ATN_PARTY_ROW_CODE_SCORE), AtnRowScore(p, row.category));
            CtlTextSetCodedText(Child(ATN_PARTY_ROW_CODE_STATUS), TextEncodeId(AtnStatusTextId(p.status)));
        }
        const uint32_t color = AtnRowColor(row.category, row.stage);
        for (uint32_t code = ATN_PARTY_ROW_CODE_NAME; code <= ATN_PARTY_ROW_CODE_STATUS; ++code)
            CtlTextSetColor(Child(code), color);
        // The band depends on m_kind, which the text setters know nothing about, so the row asks
        // for its own repaint.
        FrameInvalidate(m_frameId);
    }
    // Both rows of a match paint the same band, so successive matches
    // alternate between two shades. (A row cannot draw past its own frame,
    // so the first row does not paint the second's band for it.)
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // Relies on the kinds that belong to a match being numbered below ATN_ROW_UNPAIRED. Kinds
        // from there on get no band.
        if (rec && (rec->layers & 0x1) && m_kind < ATN_ROW_UNPAIRED) {
            const float* c = rec->clientRect;
            const bool first = m_kind == ATN_ROW_MATCH_A_FIRST || m_kind == ATN_ROW_MATCH_A_SECOND;
            // The band is inset by 4 at the left and right but covers the full height, so the
            // bands of a match's two rows meet without a gap.
            FrameAddSolidModel(m_frameId, {c[0] + 4, c[1], c[2] - 4, c[3]}, first ? kBandA : kBandB, 0,
                               nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Each placed column takes its width and a gap of 2 off the margins, so the order of calls
    // sets the order on screen: seed, name, score, record, status. In a row 600 wide, 4 to 596 is
    // usable; the seed moves the left edge to 46 and the three right columns move the right edge
    // to 330, leaving the name 284.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_Y0 | FRAME_MARGIN_EDGE_Y1, &margins);
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1, &margins);
        auto place = [&](uint32_t code, uint32_t flags, float width, uint32_t edge) {
            const FrameId child = Child(code);
            // A hidden column takes neither width nor gap. At stage 0 the name therefore gets the
            // full 592 of a 600 wide row.
            if (!FrameIsShown(child))
                return;
            FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_EXACT, width, 0, 0, 0, 0, 0};
            FramePlaceInMargins(child, flags, &margins, &params);
            FrameMarginsInset(2, edge, &margins);
        };
        place(ATN_PARTY_ROW_CODE_SEED, kLeftFull, 40, FRAME_MARGIN_EDGE_X0);
        place(ATN_PARTY_ROW_CODE_STATUS, kRightFull, 100, FRAME_MARGIN_EDGE_X1);
        place(ATN_PARTY_ROW_CODE_RECORD, kRightFull, 80, FRAME_MARGIN_EDGE_X1);
        place(ATN_PARTY_ROW_CODE_SCORE, kRightFull, 80, FRAME_MARGIN_EDGE_X1);
        // Has to come last, because the name fills whatever the fixed columns left over.
        FramePlaceInMargins(Child(ATN_PARTY_ROW_CODE_NAME), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base handler runs first so that the size written below replaces its answer.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kRowHeight;
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == ATN_PARTY_ROW_MSG_SET) {
            // Null data leaves the row as it was, but the message still counts as handled.
            if (data)
                Fill(*static_cast<const AtnPartyRowRecord*>(data));
            return 1;
        }
        if (hdr.msgId == ATN_PARTY_ROW_MSG_GET_KIND) {
            if (out)
                *static_cast<uint32_t*>(out) = m_kind;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The preference flag a category keeps its collapsed state in; false for
// none.
bool CategoryFlag(uint32_t category, uint32_t* flag) {
    // Categories 1 and 2 can be collapsed and have a flag each. For any other category the output
    // is left untouched, so callers must check the result before using it.
    if (category == 1)
        *flag = ATN_PREF_FLAG_CATEGORY1;
    else if (category == 2)
        *flag = ATN_PREF_FLAG_CATEGORY2;
    else
        return false;
    return true;
}

// A group of rows under an optional collapsible header. PartyList creates it, sends
// ATN_CATEGORY_MSG_SET once, then adds rows one at a time. The collapsed state lives in the
// preferences, not in a field, so it survives the rebuild of the categories on each refresh.
class Category : public CtlInstance {
public:
    // 3 has no preference flag, so until Set runs a toggle would not write to the preferences.
    uint32_t m_category = 3;
    // The code for the next row, and so also the number of rows added since the last clear.
    uint32_t m_rows = 0;

    FrameId Header() const { return FrameGetChild(m_frameId, ATN_CATEGORY_CODE_HEADER); }
    FrameId Rows() const { return FrameGetChild(m_frameId, ATN_CATEGORY_CODE_ROWS); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0x300, ATN_CATEGORY_CODE_HEADER, UiCtlGroupHeaderProc, 0, nullptr);
        FrameCreate(hdr.frameId, 0x4200, ATN_CATEGORY_CODE_ROWS, CtlFrameListProc, 0, nullptr);
    }
    // A category without a flag has no header to open it with, so its rows are shown
    // unconditionally.
    void Set(uint32_t category, uint32_t stage) {
        m_category = category;
        uint32_t flag = 0;
        if (!CategoryFlag(category, &flag)) {
            FrameShow(Header(), false);
            FrameShow(Rows(), true);
            return;
        }
        // Category 1 gets the round title whatever the stage. Category 2 gets the running title at
        // stage 2 and the plain field title at other stages.
        const uint32_t title = category == 1 ? kTitleRound : stage == 2 ? kTitleFieldRunning : kTitleField;
        FrameSend(Header(), UI_CTL_GROUP_HEADER_MSG_SET_CODED_NAME,
                  const_cast<char16_t*>(TextEncodeId(title)), nullptr);
        // The flag stores "collapsed", the inverse of open: 0 opens the group and 1 closes it.
        // OnNotify writes it with the same inversion.
        const bool open = PrefGetFlag(flag) == 0;
        UiCtlGroupHeaderSetOpen(Header(), open);
        FrameShow(Header(), true);
        FrameShow(Rows(), open);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != ATN_CATEGORY_CODE_HEADER ||
            rec->notifyId != UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED)
            return FrameCallBase(hdr, rec, out);
        const bool open = rec->param != 0;
        uint32_t flag = 0;
        if (CategoryFlag(m_category, &flag))
            PrefSetFlag(flag, open ? 0 : 1);
        FrameShow(Rows(), open);
        // The measured height counts the rows only while they are shown, so a toggle changes this
        // frame's size and needs a new layout.
        FrameQueueLayout(m_frameId);
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case ATN_CATEGORY_MSG_ADD_ROW: {
                // The counter is read before it is incremented, so rows get the codes 0, 1, 2 in
                // order of arrival. The record is handed on to the new row unchanged.
                const FrameId row = CtlFrameListAddItem(Rows(), 0, m_rows++, AtnPartyRowProc, 0);
                FrameSend(row, ATN_PARTY_ROW_MSG_SET, data, nullptr);
                return 1;
            }
            case ATN_CATEGORY_MSG_CLEAR:
                CtlFrameListClear(Rows());
                // Reset along with the list so that the codes start again at 0.
                m_rows = 0;
                return 1;
            case ATN_CATEGORY_MSG_SET: {
                const auto* words = static_cast<const uint32_t*>(data);
                if (words)
                    Set(words[0], words[1]);
                return 1;
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        // The header goes first because it takes its strip off the top of the margins, and the
        // rows then fill the rest.
        if (FrameIsShown(Header()))
            FramePlaceInMargins(Header(), kTop, &margins, nullptr);
        if (FrameIsShown(Rows()))
            FramePlaceInMargins(Rows(), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Adds up the children that are shown. With a header of 20 and rows of 96, an open category
    // asks for 116 and a collapsed one for 20.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        float height = 0;
        for (FrameId child : {Header(), Rows()}) {
            if (FrameIsShown(child))
                height += FrameMeasure(child, {rec->availableWidth, 0}).y;
        }
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return result;
    }
};

// Declared ahead because PartyList::OnCreate passes it on before the definition further down.
int32_t ColumnHeaderProc(const FrameMsgHdr& hdr, void* data, void* out);

// The party list's column titles, each with its tooltip; the name column's
// title follows the tournament's type.
class ColumnHeader : public CtlInstance {
public:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // A text of 0 creates the column without title or tooltip. The name column uses this and gets
    // both later through ATN_HEADER_MSG_TYPE.
    FrameId Title(uint32_t styles, uint32_t code, uint32_t text, uint32_t tip) {
        const FrameId title = FrameCreate(m_frameId, styles, code, CtlTextProc, 0, nullptr);
        if (text)
            SetTitle(title, text, tip);
        return title;
    }
    static void SetTitle(FrameId title, uint32_t text, uint32_t tip) {
        CtlTextSetCodedText(title, TextEncodeId(text));
        const TextCodedString coded = TextEncodeId(tip);
        FrameSetMouseFlags(title, 16, 0);
        // The tooltip's text is passed as a pointer with its size in bytes. The added 1 counts the
        // terminating word, so a coded text of 5 words is passed as 6 times sizeof(TextWord).
        FrameSetTooltip(title, 0, UiTipProc, uintptr_t(coded),
                        (TextCodedLength(coded) + 1) * sizeof(TextWord));
        FrameSetTooltipPlacement(title, 10, 3, {0, 0});
    }
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetTextStyle(hdr.frameId, 3);
        Title(0, ATN_HEADER_CODE_SEED, kTitleSeed, kTipSeed);
        // Its wording depends on the tournament's type, which isn't known at creation.
        Title(0x82000, ATN_HEADER_CODE_NAME, 0, 0);
        Title(0, ATN_HEADER_CODE_SCORE, kTitleScore, kTipScore);
        Title(0, ATN_HEADER_CODE_RECORD, kTitleRecord, kTipRecord);
        Title(0, ATN_HEADER_CODE_STATUS, kTitleStatus, kTipStatus);
    }
    // The widths 40, 100, 80 and 80, the gap of 2 and the side inset of 4 repeat those of
    // PartyRow::OnLayout, so each title stands over its column. Change them in both places. Hidden
    // columns need no test here, because PartyList hides the whole header at stage 0.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1, &margins);
        auto place = [&](uint32_t code, uint32_t flags, float width, uint32_t edge) {
            FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_EXACT, width, 0, 0, 0, 0, 0};
            FramePlaceInMargins(Child(code), flags, &margins, &params);
            FrameMarginsInset(2, edge, &margins);
        };
        place(ATN_HEADER_CODE_SEED, 148, 40, FRAME_MARGIN_EDGE_X0);
        place(ATN_HEADER_CODE_STATUS, 152, 100, FRAME_MARGIN_EDGE_X1);
        place(ATN_HEADER_CODE_RECORD, 152, 80, FRAME_MARGIN_EDGE_X1);
        place(ATN_HEADER_CODE_SCORE, 152, 80, FRAME_MARGIN_EDGE_X1);
        FramePlaceInMargins(Child(ATN_HEADER_CODE_NAME), 48, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        // The height follows the font of this frame, whose text style OnCreate sets: a font height
        // of 14 gives 20.
        rec->desired[1] = FrameGetFontHeight(m_frameId) + 6;
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId != ATN_HEADER_MSG_TYPE)
            return FrameCallBase(hdr, data, out);
        // Type 1 selects the guild title and tooltip; other types get the party ones.
        const bool guilds = reinterpret_cast<uintptr_t>(data) == 1;
        SetTitle(Child(ATN_HEADER_CODE_NAME), guilds ? kTitleGuild : kTitleParty,
                 guilds ? kTipGuild : kTipParty);
        return 1;
    }
};

// Holds the selection and turns it into frames. ATN_PARTIES_MSG_SET and ATN_PARTIES_MSG_FILTER
// store what to show, and ATN_PARTIES_MSG_REFRESH reads the parties and rebuilds everything: the
// plan gives the categories, AtnPlaceRows gives each one's rows, and each row travels as a record
// through its Category to a PartyRow.
class PartyList : public CtlInstance {
public:
    uint32_t m_instance = 0;
    // Passed on to AtnPlanCategories. 2 applies until the first ATN_PARTIES_MSG_FILTER.
    uint32_t m_filter = 2;
    uint32_t m_tournId = 0;
    // Worked out by Refresh from the tournament's record. CategoryItem reads it, so it has to be
    // up to date before the first row is added.
    uint32_t m_stage = 0;
    std::vector<MissionTournParty> m_parties;  // the records the rows were filled from

    FrameId View() const { return FrameGetChild(m_frameId, ATN_PARTIES_CODE_VIEW); }
    FrameId Categories() const { return CtlViewGetContentFrame(View()); }
    FrameId Empty() const { return FrameGetChild(m_frameId, ATN_PARTIES_CODE_EMPTY); }

    // Creates two bordered views over the same area, one for the categories and one for a message
    // when there are no parties. The second starts hidden, and Refresh then shows one or the
    // other.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId view =
            FrameCreate(hdr.frameId, 0x20000, ATN_PARTIES_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        CtlViewCreateHeader(view, 0, ColumnHeaderProc, 0);
        FrameSubclass(view, UiCtlBorderProc, 0);
        const FrameId empty =
            FrameCreate(hdr.frameId, 0x20000, ATN_PARTIES_CODE_EMPTY, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(empty, 0, CtlTextMlProc, 0);
        FrameSubclass(empty, UiCtlBorderProc, 0);
        FrameShow(empty, false);
    }

    // The category number doubles as the item's code in the frame list, which is how the second
    // and later rows find the frame the first one created. A category is created on its first row,
    // so one without rows leaves no empty header behind.
    FrameId CategoryItem(uint32_t category) {
        FrameId item = CtlFrameListGetItemFrameId(Categories(), category);
        if (!item) {
            item = CtlFrameListAddItem(Categories(), 0, category, AtnPartyCategoryProc, 0);
            // A new category has to learn its number and stage before its first row, as these
            // decide its title and whether it starts open. The receiver just reads the two words;
            // the cast is there because the message takes a plain void pointer.
            const uint32_t set[2] = {category, m_stage};
            FrameSend(item, ATN_CATEGORY_MSG_SET, const_cast<uint32_t*>(set), nullptr);
        }
        return item;
    }

    void Refresh() {
        // Cleared before the tournament is looked up, so rows of a tournament that is gone don't
        // stay on screen.
        CtlFrameListClear(Categories());
        const AtnWorld& world = AtnGetWorld();
        MissionTournRecord t = {};
        if (!m_tournId || !world.getTournament(m_tournId, &t))
            return;  // the view sends the window back when the tournament is gone
        const uint32_t n = world.partyCount(m_tournId, m_instance);
        m_stage = AtnStage(t);
        m_parties.clear();
        for (uint32_t i = 0; i < n; ++i) {
            MissionTournParty p = {};
            if (!world.getParty(m_tournId, m_instance, i, &p)) {
                LogWrite(LOG_ERROR, "AutoTourn: party %u of %u of tournament %u is missing", i, n, m_tournId);
                // Stops at the first missing record but keeps those already read: if the fourth of
                // 5 fails, the first 3 are still shown.
                break;
            }
            m_parties.push_back(p);
        }
        // At stage 0 the rows hide their statistics, so column titles would have nothing beneath
        // them.
        CtlViewShowHeader(View(), !m_parties.empty() && m_stage != 0);
        for (const AtnCategoryPlan& plan : AtnPlanCategories(m_stage, m_filter)) {
            for (const AtnRow& row : AtnPlaceRows(m_parties, plan.category, plan.matches)) {
                // row.party is an index into m_parties, and the record points straight at that
                // element. The vector must therefore not change during these loops, which is why
                // all parties are loaded first.
                const AtnPartyRowRecord record = {plan.category, m_stage, row.kind, &m_parties[row.party]};
                FrameSend(CategoryItem(plan.category), ATN_CATEGORY_MSG_ADD_ROW,
                          const_cast<AtnPartyRowRecord*>(&record), nullptr);
            }
        }
        // Goes by the parties loaded, not by the rows placed under the current filter.
        const bool any = !m_parties.empty();
        FrameShow(View(), any);
        FrameShow(Empty(), !any);
        if (!any)
            CtlTextMlSetCodedText(CtlViewGetContentFrame(Empty()),
                                  TextEncodeId(m_stage == 0 ? kTextEmptyRegistration : kTextEmpty));
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case ATN_PARTIES_MSG_REFRESH:
                Refresh();
                return 1;
            // Empties the list but doesn't fill it: the new parties appear with the next
            // ATN_PARTIES_MSG_REFRESH. The name column's title is updated here, and stays as it
            // was if the tournament isn't known.
            case ATN_PARTIES_MSG_SET: {
                const auto* words = static_cast<const uint32_t*>(data);
                ASSERTMSG(words, "tournament");
                m_tournId = words[0];
                m_instance = words[1];
                CtlFrameListClear(Categories());
                MissionTournRecord t = {};
                if (AtnGetWorld().getTournament(m_tournId, &t))
                    FrameSend(CtlViewGetHeader(View()), ATN_HEADER_MSG_TYPE,
                              reinterpret_cast<void*>(uintptr_t(t.type)), nullptr);
                return 1;
            }
            case ATN_PARTIES_MSG_FILTER:
                // Stored without redrawing, so the sender must follow it with
                // ATN_PARTIES_MSG_REFRESH for it to show.
                m_filter = uint32_t(reinterpret_cast<uintptr_t>(data));
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        // The two views share the area, so each needs its own copy of the full rectangle.
        MathRect copy = margins;
        FramePlaceInMargins(View(), kFill, &margins, nullptr);
        FramePlaceInMargins(Empty(), kFill, &copy, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

int32_t ColumnHeaderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<ColumnHeader>(hdr, data, out);
}

}  // namespace

int32_t AtnPartyListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PartyList>(hdr, data, out);
}

int32_t AtnPartyCategoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Category>(hdr, data, out);
}

int32_t AtnPartyRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PartyRow>(hdr, data, out);
}

// Reaches from outside the same frame as PartyList::Categories. Its items are coded by category
// number.
FrameId AtnPartyListGetCategories(FrameId partyList) {
    return CtlViewGetContentFrame(FrameGetChild(partyList, ATN_PARTIES_CODE_VIEW));
}

FrameId AtnPartyCategoryGetRows(FrameId category) {
    return FrameGetChild(category, ATN_CATEGORY_CODE_ROWS);
}

uint32_t AtnPartyRowGetKind(FrameId row) {
    // The starting value is what the caller gets if the frame doesn't answer the message.
    uint32_t kind = ATN_ROW_EMPTY;
    FrameSend(row, ATN_PARTY_ROW_MSG_GET_KIND, nullptr, &kind);
    return kind;
}
