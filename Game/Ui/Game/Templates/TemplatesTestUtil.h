// A fake world for the template windows' tests and fuzz targets: the map,
// the agents' professions, the campaign masks, the equipment in each
// inventory, and every request the apply steps send, recorded as lines.
// Installing it (the constructor) replaces the templates' table until it is
// destroyed.
#pragma once

#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TemplatesFakeWorld {
public:
    TemplatesFakeWorld();
    ~TemplatesFakeWorld();

    bool observer = false;
    uint32_t mapKind = 0;  // an outpost
    uint32_t controlled = 1;
    bool flag11 = true;
    uint32_t allowedMask = 0xFFFFFFFFu;
    uint32_t allowedMaskB = 0xFFFFFFFFu;
    std::map<uint32_t, uint32_t> primary;    // agent: profession
    std::map<uint32_t, uint32_t> secondary;  // agent: bits of available secondaries
    std::map<uint32_t, uint32_t> chosenSecondary;  // agent: its secondary profession
    std::map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> attributes;  // agent: {attribute, raised}
    std::map<uint32_t, std::vector<uint32_t>> skillBar;  // agent: skills by slot
    std::map<uint32_t, uint32_t> inventory;  // agent: inventory
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> equipped;  // {inventory, slot}: item
    std::map<uint32_t, uint32_t> itemFlags, itemPvpIndex;
    std::map<uint32_t, uint32_t> pvpItemProfession, unlockProfession;  // default: none (11)
    // "0x85 inventory", "0x41 agent profession", "0x10 agent count id=value ...", "0x5d agent
    // count skill ...", "0x86 inventory index count upgrade ... dye slot value".
    std::vector<std::string> log;
    bool membershipLocked = false;
    std::map<uint32_t, ItemEquipSpec> equipSpecs;  // inventory: the server's record
    // Chat lines shown ("chat <channel>" goes into the log as well).
    std::vector<std::u16string> chat;

    std::vector<std::string> Take();

private:
    TemplatesWorld m_world;
};
