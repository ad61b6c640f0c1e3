// The account's campaign masks, from the rights the account client keeps.
#include "Game/Mission/MissionCli.h"

#include "Game/Net/Cli/GcApi.h"

namespace {

constexpr uint32_t CORE_CHAPTER_BIT = 0x1;
constexpr uint64_t OWNED_CAMPAIGN_BITS = 0x3F;

}  // namespace

uint32_t MissionCliAllowedMaskOf(uint64_t rights) {
    return CORE_CHAPTER_BIT | uint32_t(rights & OWNED_CAMPAIGN_BITS);
}

uint32_t MissionCliGetAllowedMask() {
    return MissionCliAllowedMaskOf(NetGameClientGetAccountRights(false));
}
