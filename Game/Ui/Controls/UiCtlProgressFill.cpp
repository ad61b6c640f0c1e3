// Fill sources and drawing helpers of the game's progress bars (see
// UiCtlProgressFill.h).
#include "Game/Ui/Controls/UiCtlProgressFill.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Controls/UiIcon.h"

#include <algorithm>
#include <cmath>

namespace {

// Each bar class has one table here, zeroed until its load function runs. A zero material marks an
// entry as unloaded: the load functions assert that they find it, UiCtlProgressBuildFill returns
// null for it, and UiCtlProgressReleaseFills puts it back.
UiCtlFillSource s_actionFills[UI_CTL_PROGRESS_ACTION_FILLS] = {};
UiCtlFillSource s_statFills[UI_CTL_PROGRESS_STAT_FILLS] = {};
UiCtlFillSource s_fadeFills[2] = {};
// Set by the first user and cleared by the last; it stays null if the list could not be created,
// and UiCtlProgressAddRateArrows then draws nothing.
HFrameImageList s_rateArrows = nullptr;
uint32_t s_rateArrowUsers = 0;

constexpr uint32_t kActionFiles[] = {205419, 205420, 205421, 205422};
// The position in this table is the fill index, 0 to 9, so reordering the files changes which
// picture a skin shows. The team-tinted fills follow from index 10.
constexpr uint32_t kStatFiles[] = {205426, 205427, 205428, 205429, 205430, 205431, 205432, 205433, 205434, 205436};
constexpr uint32_t kFadeFiles[] = {198581, 198582};
constexpr uint32_t kTeamHealthFile = 205435;
constexpr uint32_t kRateArrowFile = 31522;

// One size and one pair of head columns serve all images of a class, so a picture added to a class
// must share that layout.
struct ClassImages {
    uint32_t width, height, headStart, headEnd;
};

HGrTexture Open(uint32_t fileId, uint32_t flags) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return UiIconOpenLoaded(path, flags);  // packed into the fill page, then closed
}

// Packs the textures into one image list and gives each fill source its
// material and texture rectangle; the materials keep the page alive.
void Pack(UiCtlFillSource* fills, uint32_t count, const uint32_t* fillIndex, const HGrTexture* textures,
          uint32_t textureCount, ClassImages images) {
    const HFrameImageList list = FrameImageListCreateEmpty(0, 7, 18, {images.width, images.height});
    std::vector<uint32_t> lut;
    // A null texture still takes an image index, so the lookup table stays in step with the list
    // and its fill still gets its size and head columns.
    for (uint32_t i = 0; i < textureCount; ++i) {
        const uint32_t imageIndex = FrameImageListAllocIndex(list);
        ASSERTMSG(lut.size() == imageIndex, "imageIndexToFillSourceIndexLut.Count() == imageIndex");
        lut.push_back(fillIndex[i]);
        if (textures[i])
            FrameImageListSetImage(list, imageIndex, textures[i], {0, 0}, 0, 0);
        UiCtlFillSource& fill = fills[fillIndex[i]];
        fill.width = images.width, fill.height = images.height;
        fill.headStart = images.headStart, fill.headEnd = images.headEnd;
    }
    for (uint32_t imageIndex = 0; imageIndex < lut.size(); ++imageIndex) {
        MathVec2 size = {}, pos = {};
        const uint32_t material = FrameImageListGetTexCoords(list, imageIndex, &size, &pos);
        UiCtlFillSource& fill = fills[lut[imageIndex]];
        ASSERTMSG(!fill.material, "!fillSource->material");
        // Without texture hooks there is no material: a stand-in id keeps
        // the fill loaded (it draws as a shader named by the id).
        fill.material = material ? material : 0xFFFF0000u + lut[imageIndex];
        // The reference must be taken before the list is closed below, because the fills outlive
        // the list.
        if (material)
            GrModelMaterialAddRef(material);
        fill.u0 = pos.x, fill.v0 = pos.y, fill.u1 = pos.x + size.x, fill.v1 = pos.y + size.y;
    }
    FrameImageListClose(list);
    // Checks all slots of the class, not just those packed above: a slot that fillIndex left out
    // still has material 0 and is caught here.
    for (uint32_t i = 0; i < count; ++i)
        ASSERTMSG(fills[i].material, "ptr->material");
}

// Loads a class whose fill indices simply follow its file table. The textures are needed only
// until Pack returns, so they are closed here, and files that did not open are passed over.
void LoadPlain(UiCtlFillSource* fills, uint32_t count, const uint32_t* files, ClassImages images) {
    for (uint32_t i = 0; i < count; ++i)
        ASSERTMSG(!fills[i].material, "!ptr->material");
    std::vector<HGrTexture> textures;
    std::vector<uint32_t> index;
    for (uint32_t i = 0; i < count; ++i) {
        textures.push_back(Open(files[i], 0x30));
        index.push_back(i);
    }
    Pack(fills, count, index.data(), textures.data(), count, images);
    for (HGrTexture t : textures)
        if (t)
            GrTextureClose(t);
}

}  // namespace

UiCtlFillSource* UiCtlProgressActionFills() {
    return s_actionFills;
}
UiCtlFillSource* UiCtlProgressStatFills() {
    return s_statFills;
}
UiCtlFillSource* UiCtlProgressFadeFills() {
    return s_fadeFills;
}

void UiCtlProgressActionLoadFills() {
    LoadPlain(s_actionFills, UI_CTL_PROGRESS_ACTION_FILLS, kActionFiles, {256, 16, 180, 186});
}

void UiCtlProgressFadeLoadFills() {
    LoadPlain(s_fadeFills, 2, kFadeFiles, {16, 16, 6, 5});
}

void UiCtlProgressStatLoadFills() {
    for (const UiCtlFillSource& fill : s_statFills)
        ASSERTMSG(!fill.material, "!ptr->material");
    std::vector<HGrTexture> textures;
    std::vector<uint32_t> index;
    for (uint32_t i = 0; i < sizeof(kStatFiles) / sizeof(kStatFiles[0]); ++i) {
        textures.push_back(Open(kStatFiles[i], 0x30));
        index.push_back(i);
    }
    // Team health: one picture tinted per team colour (colour 0 as 7).
    const HGrTexture health = Open(kTeamHealthFile, 0x70);
    // The eight team fills take slots 10 to 17, which with the ten plain ones makes up the 18 that
    // Pack checks. Team 3, for example, lands in slot 13.
    for (uint32_t team = 0; team < 8; ++team) {
        const uint32_t fillIndex = UI_CTL_PROGRESS_TEAM_HEALTH_FIRST + team;
        ASSERTMSG(fillIndex < UI_CTL_PROGRESS_STAT_FILLS, "fillSourceIndex < FILL_SOURCE_INDICES");
        // Each team tints its own clone, so one team's adjustment does not build on another's. If
        // there is no adjustment for the colour the clone is packed untinted.
        HGrTexture tinted = health ? GrTextureClone(health) : nullptr;
        if (tinted)
            if (const float* adjust = ConstColorGetTeamColorAdjust(team ? team : 7))
                GrTextureAdjustColors(tinted, adjust[0], adjust[1], adjust[2], adjust[3], adjust[4]);
        textures.push_back(tinted);
        index.push_back(fillIndex);
    }
    if (health)
        GrTextureClose(health);
    Pack(s_statFills, UI_CTL_PROGRESS_STAT_FILLS, index.data(), textures.data(), uint32_t(textures.size()),
         {16, 16, 5, 4});
    for (HGrTexture t : textures)
        if (t)
            GrTextureClose(t);
    // UiCtlProgressReleaseFills does not give this reference back, so tearing down the stat fills
    // also takes a call to UiCtlProgressRateArrowsRelease. The other two load functions take no
    // such reference.
    UiCtlProgressRateArrowsAddRef();
}

void UiCtlProgressReleaseFills(UiCtlFillSource* fills, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (fills[i].material)
            GrModelMaterialRelease(fills[i].material);
        // Zeroing the whole entry lets the class be loaded again, since loading asserts that the
        // material is 0.
        fills[i] = {};
    }
}

void UiCtlProgressRateArrowsAddRef() {
    // Only the first user creates the list; later ones just add to the count, even when creation
    // gave null.
    if (!s_rateArrowUsers) {
        ASSERTMSG(!s_rateArrows, "!sm_rateArrowImageList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kRateArrowFile, path);
        s_rateArrows = FrameImageListCreate(17, 7, 18, {10, 16}, {32, 16}, path, 2);
    }
    ++s_rateArrowUsers;
}

void UiCtlProgressRateArrowsRelease() {
    ASSERTMSG(s_rateArrowUsers, "sm_referenceCount");
    // The count is asserted first because it is unsigned: one release too many would wrap it
    // instead of reaching zero.
    if (--s_rateArrowUsers == 0) {
        if (s_rateArrows)
            FrameImageListClose(s_rateArrows);
        s_rateArrows = nullptr;
    }
}

// Places the image so that its head sits at the value, then cuts it to the bar. Example: the stat
// image (16 wide, head 5 to 4) at 50 of 100 in a bar from 0 to 200 has d = -1 and p = 101, so the
// image spans 95 to 113 and the quads are 0-95, 95-113 and 113-200.
uint32_t UiCtlProgressFillQuads(const MathRect& rect, const UiCtlFillSource& fill, uint32_t value, uint32_t max,
                                GrQuad quads[3]) {
    const float x0 = rect.x0, x1 = rect.x1;
    const float f = max ? float(value) / float(max) : 0.0f;
    // Widened to 64 bits because headEnd may be below headStart, and the unsigned difference would
    // wrap.
    const float d = float(int64_t(fill.headEnd) - int64_t(fill.headStart));
    // The travel is the bar's width less the head's, so a head of positive width ends flush with
    // x1 at full value. Rounding keeps the image's texels on whole units.
    const float p = MathRound(x0 + (x1 - x0 - d) * f);
    const float headLeft = d >= 0 ? p : p + d, headRight = d >= 0 ? p + d : p;
    const float width = float(std::max(fill.width, 1u));
    const float left = headLeft - float(fill.headStart);
    const float right = headRight + (float(fill.width) - float(fill.headEnd));
    // The second clamp uses cL as its floor, so the columns stay in order even when the image lies
    // wholly outside the bar.
    const float cL = std::min(std::max(x0, left), x1), cR = std::max(std::min(x1, right), cL);
    const float du = fill.u1 - fill.u0;
    const float uL = fill.u0 + (cL - left) / width * du;
    const float uR = fill.u1 - du * (right - cR) / width;
    // Columns: x0 (when left of the image), cL, cR, x1 (when right of it).
    float xs[4], us[4];
    uint32_t columns = 0;
    if (x0 < cL)
        xs[columns] = x0, us[columns++] = fill.u0;
    xs[columns] = cL, us[columns++] = uL;
    xs[columns] = cR, us[columns++] = uR;
    if (cR < x1)
        xs[columns] = x1, us[columns++] = fill.u1;
    // Neighbouring quads share a column, which leaves no gap between them. An outer quad has the
    // same u on both sides, and that is what stretches the edge texel.
    for (uint32_t k = 0; k + 1 < columns; ++k)
        quads[k] = {{xs[k], rect.y0, xs[k + 1], rect.y1}, us[k], fill.v0, us[k + 1], fill.v1};
    return columns - 1;
}

HGrModel UiCtlProgressBuildFill(const MathRect& rect, const UiCtlFillSource& fill, uint32_t value, uint32_t max) {
    if (!fill.material || !MathRectIsValid(rect))
        return nullptr;
    GrQuad quads[3];
    const uint32_t count = UiCtlProgressFillQuads(rect, fill, value, max, quads);
    return GrModelCreateQuads(count, quads, fill.material, 0);
}

void UiCtlProgressAddMissingFill(FrameId frameId, const MathRect& rect, uint32_t value, uint32_t max, uint32_t layer,
                                 std::vector<HGrModel>* models) {
    // A maximum of 0 counts as empty and a value above the maximum as full. At 50 of 200 in a bar
    // 100 wide the split lies 25 from the left.
    const float f = max ? float(value) / float(max) : 0.0f;
    const float split = rect.x0 + (rect.x1 - rect.x0) * std::min(f, 1.0f);
    HGrModel filled = nullptr, empty = nullptr;
    if (split > rect.x0)
        FrameAddSolidModel(frameId, {rect.x0, rect.y0, split, rect.y1}, UI_CTL_PROGRESS_MISSING_FILLED, layer, &filled);
    if (split < rect.x1)
        FrameAddSolidModel(frameId, {split, rect.y0, rect.x1, rect.y1}, UI_CTL_PROGRESS_MISSING_EMPTY, layer, &empty);
    // Either half may be missing, at an empty or a full bar. Without a list to take the references
    // they are closed here, or they would leak.
    for (HGrModel m : {filled, empty}) {
        if (!m)
            continue;
        if (models)
            models->push_back(m);
        else
            GrModelClose(m);
    }
}

float UiCtlProgressFadeCurve(float remaining, float duration) {
    // Written as a negated comparison so that a NaN duration also counts as a finished fade.
    if (!(duration > 0))
        return 1.0f;
    // The phase is held to [0, 1] before the cubic, which would turn back
    // outside it.
    const float c = std::min(std::max(1.0f - remaining / duration, 0.0f), 1.0f);
    // With 0.15 of 0.3 seconds left c is 0.5, and the result is 0.75 - 0.25 = 0.5.
    return 3 * c * c - 2 * c * c * c;
}

uint32_t UiCtlProgressLerpColor(float remaining, uint32_t a, uint32_t b) {
    if (remaining <= 0)
        return b;
    if (remaining >= 0.5f)
        return a;
    const float s = UiCtlProgressFadeCurve(remaining, 0.5f);
    uint32_t out = 0;
    // Alpha is blended like the other channels. From 0xFF000000 to 0x01FEFEFE with 0.25 seconds
    // left, alpha goes 255 to 128 and each colour channel 0 to 127, giving 0x807F7F7F.
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        const float c = std::min(std::max(ca + (cb - ca) * s, 0.0f), 255.0f);
        out |= (MathFloorToUnsigned(c) & 0xFF) << shift;
    }
    return out;
}

// Arrows start beside the centre gap and run outwards; when the run is too long for that, its
// start moves inwards from the edge. Zero arrows is a caller's error and asserts.
void UiCtlProgressRateArrowRects(const MathRect& rect, int32_t arrows, float height, float aspect, float textWidth,
                                 std::vector<MathRect>* out) {
    ASSERTMSG(out, "out");
    ASSERTMSG(MathRectIsValid(rect), "MathRectIsValid(boundingRect)");
    ASSERTMSG(arrows != 0, "arrows");
    ASSERTMSG(height > 0, "arrowHeight > 0");
    ASSERTMSG(textWidth >= 0, "textWidth >= 0");
    // |INT_MIN| does not fit an int32: the count is worked out in 64 bits.
    const int64_t k = arrows < 0 ? -int64_t(arrows) : int64_t(arrows);
    const float a = height * aspect;
    if (!(a > 0))
        return;
    const float cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    // One arrow width more than the arrows need, so a run moved in from the edge still keeps a
    // width of free space there.
    const float run = float(k) * a + a;
    const float gap = textWidth > 0 ? 2 * a + textWidth : 3 * a;
    float left, right, step;
    // Three arrows 10 wide in a bar from 0 to 100 without text: run is 40 and gap 30, so left is
    // min(60, 65) = 60 and the arrows cover 60 to 90.
    if (arrows > 0) {
        left = std::min(rect.x1 - run, cx + gap / 2);
        right = left + a;
        step = a;
    } else {
        right = std::max(rect.x0 + run, cx - gap / 2);
        left = right - a;
        step = -a;
    }
    // Count what fits before reserving room for it.
    int64_t fit = 0;
    // The loop ends at the first arrow outside the bar, so a huge count costs no time or memory.
    // With ten arrows in the bar above left is -10, the first one already fails and none is drawn.
    for (float l = left, r = right; fit < k && l >= rect.x0 && r <= rect.x1; l += step, r += step)
        ++fit;
    out->reserve(out->size() + size_t(fit));
    const float y0 = cy - height / 2;
    for (int64_t i = 0; i < fit; ++i, left += step, right += step)
        out->push_back({left, y0, right, y0 + height});
}

void UiCtlProgressAddRateArrows(FrameId frameId, uint32_t layer, const MathRect& rect, int32_t arrows, float height,
                                float textWidth, std::vector<HGrModel>* models) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < 10, "layer < FRAME_CONTENT_LAYERS");
    if (!s_rateArrows)
        return;
    const MathVec2 dims = FrameImageListGetImageDims(s_rateArrows);
    if (!(dims.y > 0))
        return;
    std::vector<MathRect> rects;
    UiCtlProgressRateArrowRects(rect, arrows, height, dims.x / dims.y, textWidth, &rects);
    if (models)
        models->reserve(models->size() + rects.size());
    // Image 1 goes with positive counts, drawn right of the centre, and image 0 with negative
    // ones.
    const uint32_t image = arrows > 0 ? 1 : 0;
    for (const MathRect& r : rects) {
        HGrModel model = nullptr;
        // A model reference is asked for only when there is a list to hold it; otherwise nothing
        // here would close it.
        FrameAddImageListModel(frameId, r, s_rateArrows, image, layer, models ? &model : nullptr);
        if (models && model)
            models->push_back(model);
    }
}
