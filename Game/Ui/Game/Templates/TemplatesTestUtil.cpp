// The fake world of the template windows' tests.
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

namespace {

// A replacement for the world the template code asks about agents, items and the map. Its
// functions reach the living fake through s_fake: queries answer from the maps and fields a test
// fills in, and sends append a line to the log, which Take hands to the test. Construction
// installs the world and destruction removes it, so only one fake may exist at a time.
TemplatesFakeWorld* s_fake = nullptr;

// Uses find, so asking for a missing key does not add it to the test's map.
uint32_t Lookup(const std::map<uint32_t, uint32_t>& map, uint32_t key, uint32_t otherwise) {
    auto it = map.find(key);
    return it == map.end() ? otherwise : it->second;
}

// Each number brings its own leading space: {5, 7} gives " 5 7" and a count of 0 gives nothing, so
// the result can be appended directly.
std::string Words(uint32_t count, const uint32_t values[]) {
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += " " + std::to_string(values[i]);
    return text;
}

}  // namespace

TemplatesFakeWorld::TemplatesFakeWorld() {
    s_fake = this;
    // Functions not replaced below keep their default behaviour.
    m_world = TemplatesWorldDefault();
    m_world.isObserver = [] { return s_fake->observer; };
    m_world.mapKind = [] { return s_fake->mapKind; };
    m_world.controlledAgent = [] { return s_fake->controlled; };
    m_world.primaryProfession = [](uint32_t agent) { return Lookup(s_fake->primary, agent, 0); };
    m_world.secondaryProfessions = [](uint32_t agent) { return Lookup(s_fake->secondary, agent, 0); };
    m_world.secondaryProfession = [](uint32_t agent) { return Lookup(s_fake->chosenSecondary, agent, 0); };
    // The caller's cursor is the position in the agent's list. With {17, 12} and {18, 3} two calls
    // move it from 0 to 2, and the third returns false with the outputs untouched.
    m_world.attribute = [](uint32_t agent, unsigned* cursor, uint32_t* attrib, uint32_t* raised) {
        const auto& list = s_fake->attributes[agent];
        if (*cursor >= list.size())
            return false;
        *attrib = list[*cursor].first;
        *raised = list[*cursor].second;
        ++*cursor;
        return true;
    };
    m_world.hotkeySkill = [](uint32_t agent, uint32_t slot) {
        // An agent without a bar gets an empty one here, and a slot past the end reads as skill 0.
        const auto& bar = s_fake->skillBar[agent];
        return slot < bar.size() ? bar[slot] : 0u;
    };
    m_world.playerFlag11 = [] { return s_fake->flag11; };
    m_world.allowedMask = [] { return s_fake->allowedMask; };
    m_world.allowedMaskB = [] { return s_fake->allowedMaskB; };
    m_world.agentName = [](uint32_t) { return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Ysolde")}); };
    m_world.inventoryOf = [](uint32_t agent) { return Lookup(s_fake->inventory, agent, 0); };
    m_world.equipped = [](uint32_t inventory, uint32_t slot) {
        // Keyed by inventory and slot together; 0 stands for an empty slot.
        auto it = s_fake->equipped.find({inventory, slot});
        return it == s_fake->equipped.end() ? 0u : it->second;
    };
    m_world.itemFlags = [](uint32_t item) { return Lookup(s_fake->itemFlags, item, 0); };
    m_world.pvpItemIndex = [](uint32_t item) { return Lookup(s_fake->itemPvpIndex, item, 0); };
    // A missing index means no profession is needed, so the fallback is TEMPLATES_PROFESSION_NONE
    // and not 0 as in the lookups above.
    m_world.pvpItemProfession = [](uint32_t index) {
        return Lookup(s_fake->pvpItemProfession, index, TEMPLATES_PROFESSION_NONE);
    };
    m_world.pvpUnlockProfession = [](uint32_t unlock) {
        return Lookup(s_fake->unlockProfession, unlock, TEMPLATES_PROFESSION_NONE);
    };
    m_world.sendSecondary = [](uint32_t agent, uint32_t profession) {
        s_fake->log.push_back("0x41 " + std::to_string(agent) + " " + std::to_string(profession));
    };
    m_world.sendAttributes = [](uint32_t agent, uint32_t count, const uint32_t ids[], const uint32_t values[]) {
        // Two attributes for agent 1 are logged as "0x10 1 2 17=12 18=3".
        std::string line = "0x10 " + std::to_string(agent) + " " + std::to_string(count);
        for (uint32_t i = 0; i < count; ++i)
            line += " " + std::to_string(ids[i]) + "=" + std::to_string(values[i]);
        s_fake->log.push_back(line);
    };
    m_world.sendSkillBar = [](uint32_t agent, uint32_t count, const uint32_t skills[]) {
        s_fake->log.push_back("0x5d " + std::to_string(agent) + " " + std::to_string(count) + Words(count, skills));
    };
    m_world.sendPvpItem = [](uint32_t inventory, uint32_t index, unsigned count, const uint32_t upgrades[],
                             uint32_t dye, uint32_t slot, uint32_t value) {
        // The count stands before the upgrades, so the fields after them can still be told apart:
        // inventory 7, index 20, upgrade 15, dye 0, slot 2 and value 0 give "0x86 7 20 1 15 0 2
        // 0".
        s_fake->log.push_back("0x86 " + std::to_string(inventory) + " " + std::to_string(index) + " " +
                              std::to_string(count) + Words(count, upgrades) + " " + std::to_string(dye) + " " +
                              std::to_string(slot) + " " + std::to_string(value));
    };
    m_world.showMessage = [](uint32_t channel, TextCodedString coded) {
        // The log line keeps the message's place among the sends, while the text itself goes to
        // chat.
        s_fake->log.push_back("chat " + std::to_string(channel));
        s_fake->chat.push_back(coded);
    };
    m_world.membershipLocked = [] { return s_fake->membershipLocked; };
    // The request is only logged and brings no answer; a test supplies one by filling equipSpecs.
    m_world.requestEquipSpec = [](uint32_t inventory) { s_fake->log.push_back("0x85 " + std::to_string(inventory)); };
    m_world.equipSpec = [](uint32_t inventory, ItemEquipSpec* spec) {
        auto it = s_fake->equipSpecs.find(inventory);
        if (it == s_fake->equipSpecs.end())
            return false;
        *spec = it->second;
        return true;
    };
    // The world is installed by address, so the fake must not move while it is in use.
    TemplatesWorldSet(&m_world);
}

TemplatesFakeWorld::~TemplatesFakeWorld() {
    // The world is taken out before s_fake is cleared, since its functions use that pointer
    // unchecked.
    TemplatesWorldSet(nullptr);
    s_fake = nullptr;
}

std::vector<std::string> TemplatesFakeWorld::Take() {
    std::vector<std::string> taken;
    // The swap leaves the log empty, so each call returns just the lines added since the last one.
    taken.swap(log);
    return taken;
}
