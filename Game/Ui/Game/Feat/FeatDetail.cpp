// The feat detail tooltip (see FeatDetail.h).
#include "Game/Ui/Game/Feat/FeatDetail.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/Feat/FeatModel.h"
#include "Game/Ui/Game/Feat/FeatWorld.h"
#include "Game/Ui/UiMissionImage.h"

#include <algorithm>
#include <vector>

namespace {

// Builds, measures and places one tooltip for a feat entry on top of the tip base control.
// FeatDetailProc routes the messages: create makes the child frames once, then measure and layout
// both go through Place, so the height asked for and the positions given come from the same
// arithmetic. Between messages the frame's parameter slot holds the number of names made plus one,
// and while it is zero measure and layout are left to the base. The children are found again by
// their codes.
constexpr uint32_t kNameStyles = 0x80300;
constexpr uint32_t kMapTextStyle = 8, kScoreTextStyle = 7;
constexpr uint32_t kTextName = 8;
constexpr float kGap = 4, kTextGap = 2;
constexpr float kArtWidth = 256, kArtHeight = 128;

uintptr_t* Slot(const FrameMsgHdr& hdr) {
    return hdr.param;
}

FrameId MakeText(FrameId parent, uint32_t code, uint32_t styles, const std::u16string& coded) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    CtlTextSetCodedText(text, coded.c_str());
    return text;
}

void Create(const FrameMsgHdr& hdr, void* data) {
    // data leads to a word that holds the address of the FeatDetailParam, hence the two steps. Its
    // fields are read only during this call.
    const auto* param = data ? reinterpret_cast<const FeatDetailParam*>(*static_cast<uintptr_t*>(data)) : nullptr;
    ASSERTMSG(param, "data.createParam");
    const FrameId f = hdr.frameId;
    const FeatWorld& w = FeatWorldGet();
    const MissionFeat* entry = w.entry(param->feat, param->page, param->rank);
    // Returning here leaves the slot unwritten, which is how measure and layout know there is no
    // entry to show.
    if (!entry)
        return;  // an empty tooltip
    const FrameId medal = FrameCreate(f, 0, FEAT_DETAIL_CODE_MEDAL, CtlImgProc, 0, nullptr);
    const uint32_t material = UiMaterialFromFileId(FEAT_ART_MEDALS);
    // The medals stand side by side in the art: one takes 64 / 256 = 0.25 of its width and 96 /
    // 128 = 0.75 of its height. Rank 2 starts at u 0.5; rank 7 is capped to medal 3 and starts at
    // 0.75.
    const float u = FEAT_DETAIL_MEDAL_WIDTH / kArtWidth;
    CtlImgSetImage(medal, material, {FEAT_DETAIL_MEDAL_WIDTH, FEAT_DETAIL_MEDAL_HEIGHT},
                   {u, FEAT_DETAIL_MEDAL_HEIGHT / kArtHeight}, {u * float(FeatMedalOf(param->rank)), 0});
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (material && hooks.releaseMaterial)
        hooks.releaseMaterial(material);  // the image holds its own
    FrameSetTextStyle(MakeText(f, FEAT_DETAIL_CODE_MAP, 0, w.mapName()), kMapTextStyle);
    const std::u16string tab = TextEncodeId(FeatPageTabText(param->page));
    // Ranks count from 0, shown places from 1. The sum is made in 64 bits and capped, as
    // UINT32_MAX + 1 in 32 bits would wrap to place 0.
    const std::u16string place =
        TextEncode(FEAT_TEXT_RANK, {TextParam::Num(TEXT_PARAM_NUM1, uint32_t(std::min<uint64_t>(param->rank + 1ull, UINT32_MAX)))});
    const std::u16string score =
        TextEncode(FEAT_TEXT_SCORE, {TextParam::Coded(TEXT_PARAM_CODED1, tab.c_str()),
                                     TextParam::Coded(TEXT_PARAM_CODED1 + 1, place.c_str()),
                                     TextParam::Num(TEXT_PARAM_NUM1, entry->number)});
    FrameSetTextStyle(MakeText(f, FEAT_DETAIL_CODE_SCORE, 0, score), kScoreTextStyle);
    // Eight names at most, whatever the record says it holds: the codes
    // after the eighth name are the bullets'.
    const uint32_t count = std::min<uint32_t>(entry->nameCount, FEAT_DETAIL_NAMES);
    uint32_t made = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char16_t* name = entry->names[i];
        // A null name uses up no code: if only names 0 and 2 are set, they get codes 3 and 4, and
        // the bullet between them gets 11. Place walks both runs by index and needs them without
        // holes.
        if (!name)
            continue;
        if (made > 0) {
            const FrameId bullet =
                FrameCreate(f, 0, FEAT_DETAIL_CODE_BULLET_FIRST + made - 1, UiCtlBulletProc, 0, nullptr);
            FrameSend(bullet, UI_CTL_BULLET_MSG_SET_DONE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        }
        MakeText(f, FEAT_DETAIL_CODE_NAME_FIRST + made, kNameStyles,
                 TextEncode(kTextName, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}));
        ++made;
    }
    *Slot(hdr) = made + 1;  // names placed, plus one: the tip has an entry
}

// Takes back the plus one of Create: 9 in the slot means eight names, 1 an entry without names. A
// zero slot also gives 0, so callers that must tell the two apart look at the slot itself.
uint32_t Names(const FrameMsgHdr& hdr) {
    return hdr.param && *hdr.param ? uint32_t(*hdr.param - 1) : 0;
}

// A child that was not made counts as zero size, so sums and maxima need no special case.
MathVec2 SizeOf(FrameId frame) {
    return frame ? FrameMeasureUnconstrained(frame) : MathVec2{0, 0};
}

// The column right of the medal is as wide as the wider of the map and score lines, and at least
// 224. Names do not widen it; they wrap inside it.
float TextWidth(FrameId f) {
    return std::max({FEAT_DETAIL_MIN_TEXT_WIDTH, SizeOf(FrameGetChild(f, FEAT_DETAIL_CODE_MAP)).x,
                     SizeOf(FrameGetChild(f, FEAT_DETAIL_CODE_SCORE)).x});
}

std::vector<MathVec2> NameSizes(FrameId f, uint32_t names) {
    std::vector<MathVec2> sizes;
    for (uint32_t i = 0; i < names; ++i)
        sizes.push_back(SizeOf(FrameGetChild(f, FEAT_DETAIL_CODE_NAME_FIRST + i)));
    return sizes;
}

// The medal at the top left; to its right the map's name over the score
// line, a font height of space, then the names on lines. Places are
// measured down from the top; frame rectangles count up from the bottom.
// Without a layout record it only measures the height.
float Place(const FrameMsgHdr& hdr, const FrameLayoutRec* rec) {
    const FrameId f = hdr.frameId;
    if (!Names(hdr) && !FrameGetChild(f, FEAT_DETAIL_CODE_MEDAL))
        return 0;
    const float x = FEAT_DETAIL_MEDAL_WIDTH + kGap, width = TextWidth(f);
    const MathVec2 map = SizeOf(FrameGetChild(f, FEAT_DETAIL_CODE_MAP));
    const MathVec2 score = SizeOf(FrameGetChild(f, FEAT_DETAIL_CODE_SCORE));
    // The names start below both text lines: with a map line of 20, a score line of 16 and a font
    // height of 14 that is 20 + 2 + 16 + 14 = 52 from the top.
    const float namesY = map.y + kTextGap + score.y + FrameGetFontHeight(f);
    const FeatNameFlow flow = FeatFlowNames(NameSizes(f, Names(hdr)), width);
    if (rec) {
        const float height = rec->clientHeight;
        auto place = [&](FrameId child, float left, float top, MathVec2 size) {
            FrameSetRect(child, {left, height - top - size.y}, size);
        };
        place(FrameGetChild(f, FEAT_DETAIL_CODE_MEDAL), 0, 0, {FEAT_DETAIL_MEDAL_WIDTH, FEAT_DETAIL_MEDAL_HEIGHT});
        place(FrameGetChild(f, FEAT_DETAIL_CODE_MAP), x, 0, map);
        place(FrameGetChild(f, FEAT_DETAIL_CODE_SCORE), x, map.y + kTextGap, score);
        for (size_t i = 0; i < flow.names.size(); ++i) {
            const FrameId name = FrameGetChild(f, FEAT_DETAIL_CODE_NAME_FIRST + uint32_t(i));
            place(name, x + flow.names[i].x, namesY + flow.names[i].y, SizeOf(name));
        }
        for (size_t i = 0; i < flow.bullets.size(); ++i) {
            const FrameId bullet = FrameGetChild(f, FEAT_DETAIL_CODE_BULLET_FIRST + uint32_t(i));
            // Hidden bullets keep their index and rectangle, so the i-th bullet frame matches the
            // i-th flow entry wherever the lines break.
            FrameShow(bullet, flow.bulletShown[i]);
            place(bullet, x + flow.bullets[i].x, namesY + flow.bullets[i].y, {FEAT_BULLET_SIDE, FEAT_BULLET_SIDE});
        }
    }
    // Few names leave the text shorter than the medal, which then sets the height.
    return std::max(FEAT_DETAIL_MEDAL_HEIGHT, namesY + flow.height);
}

}  // namespace

int32_t FeatDetailProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    case FRAME_MSG_CREATE:
        Create(hdr, data);
        return 0;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired && hdr.param && *hdr.param) {
            // The extra 68 is the medal's 64 plus the gap of 4, the same offset at which Place
            // starts the text column.
            rec->desired[0] = TextWidth(hdr.frameId) + FEAT_DETAIL_EXTRA_WIDTH;
            rec->desired[1] = Place(hdr, nullptr);
            return 1;
        }
        break;
    case FRAME_MSG_LAYOUT:
        // Unlike measure, which answers by itself, layout goes on to the base after the children
        // are placed.
        if (data && hdr.param && *hdr.param)
            Place(hdr, static_cast<const FrameLayoutRec*>(data));
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
