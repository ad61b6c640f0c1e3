// The program's connections of the world's objects (see MainWorldObjects.h).
#include "Game/Main/Program/MainWorldObjects.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Sound/Snd.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvMannequin.h"
#include "Game/AgentView/AvSound.h"
#include "Game/Char/CharMsgRead.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Download/Download.h"
#include "Game/Gadget/GdCli.h"
#include "Game/Item/ItemCli.h"

namespace {

// Sounds of the views: positioned effects.
void PlaySound(uint32_t fileId, const MathVec3& pos, bool) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    SndPlayAt(path, SND_TYPE_EFFECTS | SND_FLAG_NO_HANDLE, pos, SND_DEFAULT_RANGE);
}

// A sound script started at a point, given its values, and left to play on.
void PlayScript(uint32_t fileId, const MathVec3& pos, bool important, const AvScriptValue values[], uint32_t count) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    HSound sound = SndPlayAt(path, SND_TYPE_EFFECTS | (important ? SND_FLAG_IMPORTANT : 0u), pos, SND_DEFAULT_RANGE);
    for (uint32_t i = 0; i < count; ++i)
        SndSetScriptValue(sound, values[i].key, values[i].value);
    SndDetach(sound);
}

bool TerrainLine(MathVec2 from, MathVec2 to, std::vector<MathVec3>* samples) {
    const MapData* map = MapGetCurrent();
    if (!map || !map->terrain) {
        // A map without terrain is flat at 0.
        samples->push_back({from.x, from.y, 0});
        samples->push_back({to.x, to.y, 0});
        return true;
    }
    TrnQueryLine(map->terrain, from, to, samples);
    return !samples->empty();
}

// Items ----------------------------------------------------------------------

bool ItemDataOf(uint32_t item, AvItemData* out) {
    const ItemData* d = ItemCliValidate(item) ? ItemCliGetData(item) : nullptr;
    if (!d)
        return false;
    *out = AvItemData{d->fileId, d->type, d->flags};
    return true;
}

void ItemViewCreate(uint32_t agent, uint32_t item) {
    if (AvIsRunning())
        AvCreateItem(agent, item);
}

void ItemViewRemove(uint32_t agent) {
    if (AvIsRunning())
        AvDestroyItem(agent);
}

void ItemViewRefresh(uint32_t agent) {
    if (AvIsRunning())
        AvItemRebuild(agent);
}

void ItemViewSetAssigned(uint32_t agent, uint32_t holder) {
    if (AvIsRunning())
        AvItemSetOwner(agent, holder);
}

void ItemViewPickUp(uint32_t agent, uint32_t picker) {
    if (AvIsRunning())
        AvPickupItem(agent, picker);
}

// 0x167: the item agent (value) dropped by the agent.
void ItemDropped(uint32_t item, uint32_t dropper) {
    if (AvIsRunning())
        AvItemDropped(item, dropper);
}

// Gadgets --------------------------------------------------------------------

bool GadgetDataOf(uint32_t agent, AvGadgetData* out) {
    const GadgetType* type = GdCliGetAgentType(agent);
    if (!type)
        return false;
    *out = AvGadgetData{type->modelFileId, type->flags, type->scale ? type->scale : 100u};
    return true;
}

void GadgetViewCreate(uint32_t agent) {
    if (AvIsRunning())
        AvCreateGadget(agent);
}

void GadgetViewDestroy(uint32_t agent) {
    if (AvIsRunning())
        AvDestroyGadget(agent);
}

void GadgetViewLaunch(uint32_t agent) {
    if (AvIsRunning())
        AvGadgetLaunch(agent);
}

void GadgetViewSetColor(uint32_t agent, const float adjust[5]) {
    if (AvIsRunning())
        AvGadgetSetTint(agent, adjust);
}

void GadgetViewSetTeam(uint32_t agent, uint32_t team) {
    if (AvIsRunning())
        AvGadgetSetParty(agent, team);
}

void GadgetViewPlayActive(uint32_t agent, uint32_t mode) {
    if (AvIsRunning())
        AvGadgetActivate(agent, mode);
}

void GadgetViewPlayInactive(uint32_t agent, uint32_t mode) {
    if (AvIsRunning())
        AvGadgetDeactivate(agent, mode);
}

void GadgetViewSetUnselectable(uint32_t agent, bool on) {
    if (AvIsRunning())
        AvGadgetDisable(agent, on);
}

// Mannequins: player figures of the composite models, their pieces' files
// asked for (the figure dresses itself as they arrive).
uintptr_t DressMannequin(uint32_t appearance, const MathVec3& pos, uint32_t count, const uint32_t ids[],
                         const uint32_t dyes[], const uint32_t tints[], HModel* model) {
    float scale = 1.0f;
    HCompositePlayer composite = CompositeCreatePlayer(2, 0, appearance, pos, model, &scale);
    if (!composite)
        return 0;
    for (uint32_t i = 0; i < count; ++i)
        CompositeSetItem(composite, ids[i], dyes[i], tints[i]);
    std::vector<uint32_t> files;
    CompositeEnumFiles(count, ids, &files);
    if (!files.empty())
        DownloadRequestFiles(uint32_t(files.size()), files.data(), 0x10);
    return reinterpret_cast<uintptr_t>(CompositeOf(composite));
}

void UndressMannequin(uintptr_t composite) {
    HandleClose(HandleRecOf(reinterpret_cast<HComposite>(composite)));
}

}  // namespace

bool MainWorldObjectsRelay(uint32_t id, const void* msg) {
    switch (id) {
    case 0x86: {
        // {number, appearance, count, five composite ids, five dyes, five tints}
        uint32_t ids[AV_MANNEQUIN_PIECES], dyes[AV_MANNEQUIN_PIECES], tints[AV_MANNEQUIN_PIECES];
        for (uint32_t i = 0; i < AV_MANNEQUIN_PIECES; ++i) {
            ids[i] = CharMsgWord(msg, 4 + i);
            dyes[i] = CharMsgWord(msg, 9 + i);
            tints[i] = CharMsgWord(msg, 14 + i);
        }
        AvMannequinSet(CharMsgWord(msg, 1), CharMsgWord(msg, 2), CharMsgWord(msg, 3), ids, dyes, tints);
        return true;
    }
    case 0x87:
        AvMannequinClear(CharMsgWord(msg, 1));
        return true;
    case 0x88:
        AvMannequinSetPose(CharMsgWord(msg, 1), {CharMsgFloat(msg, 2), CharMsgFloat(msg, 3), CharMsgFloat(msg, 4)},
                           {CharMsgFloat(msg, 5), CharMsgFloat(msg, 6)});
        return true;
    default:
        return false;
    }
}

void MainWorldObjectsInstall(AvWorld* world) {
    world->playSound = PlaySound;
    world->playScript = PlayScript;
    world->modelSound = AvSoundModelFile;
    world->terrainLine = TerrainLine;

    AvItemWorld items;
    items.itemData = ItemDataOf;
    items.createComposite = CompositeCreateItemModel;
    AvItemSetWorld(items);
    ItemCliWorld itemCli = ItemCliGetWorld();
    itemCli.viewCreate = ItemViewCreate;
    itemCli.viewRemove = ItemViewRemove;
    itemCli.viewRefresh = ItemViewRefresh;
    itemCli.viewSetAssigned = ItemViewSetAssigned;
    itemCli.viewPickUp = ItemViewPickUp;
    itemCli.agentItemEvent = ItemDropped;
    ItemCliSetWorld(itemCli);

    AvMannequinWorld mannequins;
    mannequins.dress = DressMannequin;
    mannequins.undress = UndressMannequin;
    AvMannequinSetWorld(mannequins);

    AvGadgetWorld gadgets;
    gadgets.gadgetData = GadgetDataOf;
    AvGadgetSetWorld(gadgets);
    GadgetWorldApi gadgetCli;
    gadgetCli.viewCreate = GadgetViewCreate;
    gadgetCli.viewDestroy = GadgetViewDestroy;
    gadgetCli.viewLaunch = GadgetViewLaunch;
    gadgetCli.viewSetColor = GadgetViewSetColor;
    gadgetCli.viewSetTeam = GadgetViewSetTeam;
    gadgetCli.viewPlayActive = GadgetViewPlayActive;
    gadgetCli.viewPlayInactive = GadgetViewPlayInactive;
    gadgetCli.viewSetUnselectable = GadgetViewSetUnselectable;
    GadgetSetWorldApi(gadgetCli);
}
