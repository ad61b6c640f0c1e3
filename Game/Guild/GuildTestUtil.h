// Hand-built guild messages for the guild client's tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Game/Guild/GuildCli.h"

using GuildTestKey = std::array<uint8_t, GUILD_KEY_BYTES>;
// A key whose bytes are all b.
GuildTestKey GuildTestKeyOf(uint8_t b);

struct GuildTestRecord {
    uint32_t id = 1;
    uint8_t key = 1;
    const char16_t* name = u"Guild";
    const char16_t* tag = u"TAG";
    uint32_t progress = 0;
    uint32_t faction = GUILD_FACTION_NONE;
    uint32_t points = 0;
    uint32_t flags = 0;
};
// 0x11f, or 0x120 with statD 1, statC 2, statB 3, statA 4 when complete.
void GuildTestRecordSend(const GuildTestRecord& r, bool complete = false);
void GuildTestJoin(uint32_t id, uint8_t key, uint32_t rank);
void GuildTestMember(const std::u16string& name, uint32_t rank, uint32_t status = 1);
void GuildTestAlliance(uint32_t id, uint8_t key, uint32_t rank);
void GuildTestInvitation(uint8_t key, uint32_t kind);
