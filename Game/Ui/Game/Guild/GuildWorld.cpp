// The guild windows' view of the chat, the message boxes, the UI sounds and
// the mission client (see GuildWorld.h).
#include "Game/Ui/Game/Guild/GuildWorld.h"

#include "Base/Rtl/Time.h"
#include "Engine/Frame/Frame.h"
#include "Game/Comm/CommCli.h"
#include "Game/Item/ItemBag.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiSound.h"

namespace {

constexpr uint32_t kChatChannel = 10;
// The boxes sit at the root; their child code only has to keep clear of
// the root's own children.
constexpr uint32_t kBoxCode = 0x4755;

const GuildWorld kDefault = {
    [](TextCodedString coded) { CommCliShowMessage(kChatChannel, coded); },
    [](TextCodedString coded) { UiMessageBoxCreate(FrameGetRoot(), kBoxCode, coded, false, false); },
    [](uint32_t fileId) { UiPlaySoundFile(fileId); },
    []() { return MissionCliIsObserver() != 0; },
    TimeGetMs,
    MissionCliGetMapType,
    MissionCliGetMapRegion,
    ItemCliGetGold,
};

const GuildWorld* s_world = &kDefault;

}  // namespace

const GuildWorld& GuildWorldGet() {
    return *s_world;
}

void GuildWorldSet(const GuildWorld* world) {
    s_world = world ? world : &kDefault;
}
