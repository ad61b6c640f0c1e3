// The skill list's frames (see StoreSkillListFrame.h): a caption over a
// frame list of header rows (the profession's name) and pair rows (two
// skills, each its icon under the list's frame and its name, gold for the
// marked skills).
#include "Game/Ui/Store/StoreSkillListFrame.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Ui/Store/StoreFile.h"

#include <vector>

namespace {

using Ui::CLayout;

constexpr uint32_t kTextCaption = 353, kCaptionColor = 0xFFFFEAB8, kCaptionStyle = 8;
constexpr uint32_t kGold = 0xFFE6B932, kGrey = 0xFFF0F0F0;
constexpr uint32_t kOverlayArt = 104946;
constexpr float kIcon = 32, kRowHeight = 40;
// Header text ids, indexed directly by the row's profession, so the order must follow the
// profession numbers 0 to 10.
constexpr uint32_t kProfessionText[STORE_SKILL_PROFESSIONS] = {57818, 2041, 2042, 2043, 2044, 2045,
                                                               2046,  2047, 2048, 31548, 31549};

// A pair row: the two halves' names as text children 0 and 1; the icons
// are drawn once their files are in.
class PairRow : public CtlInstance {
public:
    uint32_t m_skills[2] = {SKILL_NONE, SKILL_NONE};
    // Set for a half whose icon file was not ready when the row was filled. It is set only when
    // the skill has a record, which OnTick relies on.
    bool m_pending[2] = {};

    // The row starts with two empty texts and no skills, so it paints blank until the list sends
    // it STORE_SKILL_LIST_MSG_FILL. The tick is registered here because OnTick is what notices a
    // late icon file.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        for (uint32_t half = 0; half < 2; ++half)
            FrameCreate(hdr.frameId, 0x300, half, CtlTextProc, 0, half ? u"TxtRight" : u"TxtLeft");
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }
    // The base measures first and only the height is then replaced, so the width it asked for
    // stands.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[1] = kRowHeight;
        return result;
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float half = (rec->x1 - rec->x0) / 2;
        // Each name starts 38 units into its half, past the 32 unit icon and a gap of 6, and is
        // narrowed by the same amount. In a row 400 wide the names start at 38 and 238 and are 162
        // wide.
        for (uint32_t i = 0; i < 2; ++i)
            FrameSetRect(FrameGetChild(hdr.frameId, i), {rec->x0 + half * float(i) + kIcon + 6, rec->y0},
                         {half - kIcon - 6, kRowHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Takes over both halves of a completed row. An empty half gets an empty text and is never
    // pending, so a row can be filled again without keeping its old name.
    void Set(const StoreSkillRow& row) {
        for (uint32_t half = 0; half < 2; ++half) {
            m_skills[half] = row.skills[half];
            const FrameId text = FrameGetChild(m_frameId, half);
            const ConstSkillData* r = row.skills[half] == SKILL_NONE ? nullptr : ConstSkillGetData(row.skills[half]);
            CtlTextSetText(text, r ? row.names[half].c_str() : u"");
            CtlTextSetColor(text, r && (r->flags & SKILLFLAG_ELITE) ? kGold : kGrey);
            // Asks for the icon file at once; a half whose file is already in skips the wait and
            // is painted by the invalidate below.
            m_pending[half] = r && !StoreFileRequest(r->fileId[0], true);
        }
        FrameInvalidate(m_frameId);
    }
    // Asks again on each tick for the files still missing and repaints once per file that comes
    // in. Halves that are not pending cost only the flag test.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        for (uint32_t half = 0; half < 2; ++half)
            if (m_pending[half] && StoreFileRequest(ConstSkillGetData(m_skills[half])->fileId[0], true)) {
                m_pending[half] = false;
                FrameInvalidate(hdr.frameId);
            }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 1)) {
            char16_t overlay[FILE_ID_MAX_PATH];
            FileIdToPath(kOverlayArt, overlay);
            for (uint32_t half = 0; half < 2; ++half) {
                // A pending half draws neither icon nor overlay, so no empty frame shows while the
                // file is on its way.
                if (m_skills[half] == SKILL_NONE || m_pending[half])
                    continue;
                const ConstSkillData* r = ConstSkillGetData(m_skills[half]);
                const float x = rec->width / 2 * float(half), y = kRowHeight / 4;
                const MathRect square = {x, y, x + kIcon, y + kIcon};
                char16_t icon[FILE_ID_MAX_PATH];
                FileIdToPath(r->fileId[0], icon);
                FrameAddArtModel(hdr.frameId, square, icon, {64, 64}, {0, 0}, {64, 64}, 7, 0, 0, nullptr);
                // Overlay images are 56 x 56 cells of the 256 x 128 art:
                // image 0 frames every icon, image 2 the marked skills'.
                FrameAddArtModel(hdr.frameId, square, overlay, {256, 128}, {0, 0}, {56, 56}, 7, 0, 0, nullptr);
                // Image 2 starts at x = 2 * 56 = 112 in the overlay art. It is added after image
                // 0, on the same square.
                if (r->flags & SKILLFLAG_ELITE)
                    FrameAddArtModel(hdr.frameId, square, overlay, {256, 128}, {112, 0}, {56, 56}, 7, 0, 0, nullptr);
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The same message id means something else to SkillList, which reads data as a catalogue
        // index; here it points to a row that need only live for the call, since Set copies what
        // it keeps.
        if (hdr.msgId == STORE_SKILL_LIST_MSG_FILL) {
            if (const auto* row = static_cast<const StoreSkillRow*>(data))
                Set(*row);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

int32_t PairRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PairRow>(hdr, data, out);
}

// Joins the StoreSkillList model to the frames that show it. A fill message builds both, then each
// decoded name goes through the model, and a completed group is pushed out to its pair rows.
class SkillList : public CtlInstance {
public:
    StoreSkillList m_list;
    // Runs parallel to m_list.Rows(): the frame at index i shows row i. Fill rebuilds both
    // together, and OnTextDecoded depends on the match.
    std::vector<FrameId> m_rows;  // by row of the list

    FrameId Rows() const { return FrameGetChild(m_frameId, STORE_SKILL_LIST_CODE_ROWS); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId caption = FrameCreate(hdr.frameId, 0x300, STORE_SKILL_LIST_CODE_CAPTION, CtlTextProc, 0,
                                            u"TxtCaption");
        CtlTextSetCodedText(caption, TextEncodeId(kTextCaption));
        CtlTextSetColor(caption, kCaptionColor);
        FrameSetTextStyle(caption, kCaptionStyle);
        FrameCreate(hdr.frameId, 0x300, STORE_SKILL_LIST_CODE_ROWS, CtlFrameListProc, 0, u"Rows");
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(STORE_SKILL_LIST_CODE_CAPTION, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(STORE_SKILL_LIST_CODE_ROWS, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    void Fill(uint32_t index, StoreSkillCounts* counts) {
        // Pending decodes must go before the list changes. A key does not tell which pack asked:
        // skill 20 of campaign 1 has the same key in packs 27 and 50, so OnName could not tell a
        // late name from a new one.
        FrameTextCancelDecodes(m_frameId);
        CtlFrameListClear(Rows());
        m_rows.clear();
        std::vector<StoreSkillNameRequest> names;
        const StoreSkillCounts c = m_list.Fill(index, &names);
        if (counts)
            *counts = c;
        uint32_t code = 0;
        for (const StoreSkillRow& row : m_list.Rows()) {
            // The running code equals the row's index. Header rows are plain texts and get their
            // profession name right away; pair rows stay blank.
            const FrameId frame = CtlFrameListAddItem(Rows(), 0x300, code++, row.header ? CtlTextProc : PairRowProc, 0);
            if (row.header)
                CtlTextSetCodedText(frame, TextEncodeId(kProfessionText[row.profession]));
            m_rows.push_back(frame);
        }
        // Asked for last, when every row already has its frame, so a group that completes finds
        // all its rows in m_rows.
        for (const StoreSkillNameRequest& name : names)
            FrameDecodeText(m_frameId, TextEncodeId(name.textId), name.key);
    }
    // Most names only get stored and end here. The one that completes a group makes OnName return
    // true, and the group's rows are then sent out.
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        if (!rec || !m_list.OnName(rec->cookie, rec->text))
            return 0;
        // Takes the key apart just as StoreSkillNameKey put it together: 0x0101000A gives campaign
        // 1 and profession 1.
        const uint32_t campaign = rec->cookie >> 24, profession = (rec->cookie >> 16) & 0xFF;
        const std::vector<StoreSkillRow>& rows = m_list.Rows();
        for (size_t i = 0; i < rows.size() && i < m_rows.size(); ++i)
            if (!rows[i].header && rows[i].campaign == campaign && rows[i].profession == profession)
                FrameSend(m_rows[i], STORE_SKILL_LIST_MSG_FILL, const_cast<StoreSkillRow*>(&rows[i]), nullptr);
        (void)hdr;
        return 0;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == STORE_SKILL_LIST_MSG_FILL) {
            // The catalogue index travels in the pointer itself and is never dereferenced.
            Fill(uint32_t(reinterpret_cast<uintptr_t>(data)), static_cast<StoreSkillCounts*>(out));
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t StoreSkillListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SkillList>(hdr, data, out);
}
