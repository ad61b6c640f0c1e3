// What the commander windows share (see GmCommanderWorld.h).
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharReq.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/GmCommanderRules.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmHeroCommander.h"

namespace {

// Keeps the one table of functions through which the commander windows reach the client, and the
// helpers those windows share. Names are looked up through this table after the combat world has
// confirmed the agent; whether a target can be attacked is asked of the combat world alone. The
// button images follow a strict order: create, paint, close.
constexpr uint32_t kHighlightArt = 152636;
constexpr uint32_t kItemNameQuantity = 255;

TextCodedString DefaultItemName(uint32_t item) {
    return ItemCliBuildShortName(item, 0, kItemNameQuantity);
}
uint32_t DefaultHeroNumber(uint32_t hero) {
    const GmCommanderRecord* record = GmHeroCommanderFind(hero);
    // The number is the record's field b; a hero without a record gets GM_HERO_ROSTER_UNKNOWN.
    return record ? record->b : GM_HERO_ROSTER_UNKNOWN;
}

GmCommanderWorld s_world = GmCommanderDefaultWorld();

}  // namespace

GmCommanderWorld GmCommanderDefaultWorld() {
    GmCommanderWorld w;
    w.heroOf = CharCliHeroFindByAgent;
    w.petOf = CharCliPetFindByAgent;
    w.mapKind = MissionCliGetMap;
    w.agentName = CharCliAgentGetName;
    w.itemName = DefaultItemName;
    w.heroNumber = DefaultHeroNumber;
    w.setAiMode = CharCliSetAiMode;
    w.lockTarget = CharCliSetCompanionTarget;
    w.heroDropBundle = CharCliHeroDropBundle;
    return w;
}

void GmCommanderSetWorld(const GmCommanderWorld* world) {
    // The table is copied, so the caller's may be a local variable.
    s_world = world ? *world : GmCommanderDefaultWorld();
}

const GmCommanderWorld& GmCommanderGetWorld() {
    return s_world;
}

bool GmCommanderTargetAttackable(uint32_t agent) {
    const bool valid = agent && gm_combat::AgentIsValid(agent);
    const GmCombatWorld& combat = GmCombatGetWorld();
    // 7 stands in when the agent is not valid or the combat world has no allegiance function.
    // Agent 0 therefore passes on false, 0 and 7.
    const uint32_t allegiance = valid && combat.allegiance ? combat.allegiance(agent) : 7;
    return GmCommanderIsAttackable(valid, valid && gm_combat::AgentIsCharacter(agent) ? 219 : 0, allegiance);
}

std::u16string GmCommanderNameOf(uint32_t agent) {
    TextCodedString name = nullptr;
    // agentName is called without a null check, so a replacement world must set it. A null or
    // empty answer falls through to the substitute text, as an invalid agent does.
    if (agent && gm_combat::AgentIsValid(agent) && gm_combat::AgentIsCharacter(agent))
        name = s_world.agentName(agent);
    if (!name || !name[0])
        name = TextEncodeId(GM_COMMANDER_TEXT_NO_NAME);
    return name;
}

void GmCommanderImagesCreate(GmCommanderImages* images, uint32_t art, FrameImageDims artSize, uint32_t count) {
    // A second create without a close would overwrite both handles and lose the lists.
    ASSERTMSG(!images->buttons, "!sm_buttonImageList");
    ASSERTMSG(!images->highlight, "!sm_highlightImageList");
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(art, path);
    images->buttons = FrameImageListCreate(2, 7, 18, {32, 32}, artSize, path, count);
    FileIdToPath(kHighlightArt, path);
    images->highlight = FrameImageListCreate(21, 14, 0x100000, {32, 32}, {32, 32}, path, 1);
}

void GmCommanderImagesClose(GmCommanderImages* images) {
    ASSERTMSG(images->buttons, "sm_buttonImageList");
    ASSERTMSG(images->highlight, "sm_highlightImageList");
    FrameImageListClose(images->buttons);
    FrameImageListClose(images->highlight);
    // Cleared so that a later create passes its assertions.
    images->buttons = images->highlight = nullptr;
}

void GmCommanderPaintButton(FrameId button, const void* repaintRec, const GmCommanderImages& images, uint32_t image) {
    const auto* rec = static_cast<const FrameRepaintRec*>(repaintRec);
    if (!rec)
        return;
    const float cx = (rec->clientRect[0] + rec->clientRect[2]) / 2, cy = (rec->clientRect[1] + rec->clientRect[3]) / 2;
    // A client rectangle from 0, 0 to 60, 40 has its centre at 30, 20 and gives the square 14, 4
    // to 46, 36, whatever the button's own size.
    const MathRect square = {cx - 16, cy - 16, cx + 16, cy + 16};
    if (rec->layers & 0x01)
        FrameAddImageListModel(button, square, images.buttons, image, 0, nullptr);
    // The last argument matches the layer bit tested: 0x01 is bit 0, 0x20 is bit 5.
    if ((rec->layers & 0x20) && FrameIsMouseOver(button))
        FrameAddImageListModel(button, square, images.highlight, 0, 5, nullptr);
}

void GmCommanderSetTip(FrameId button, const std::u16string& coded) {
    if (coded.empty()) {
        FrameClearTooltip(button);
        return;
    }
    // The size is in bytes and includes the closing zero: 4 characters give 10 bytes.
    FrameSetTooltip(button, 0, UiTipProc, reinterpret_cast<uintptr_t>(coded.c_str()),
                    uint32_t((coded.size() + 1) * sizeof(char16_t)));
}
