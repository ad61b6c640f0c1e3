// The feat board's fake clients (see FeatTestUtil.h).
#include "Game/Ui/Game/Feat/FeatTestUtil.h"

#include "Engine/Text/Text.h"

namespace {

// Stands in for the clients behind the FeatWorld table while a FeatFakeWorld lives. The table
// holds plain function pointers, which cannot capture an object, so its functions reach the fake
// through s_fake; one fake can be active at a time.
FeatFakeWorld* s_fake = nullptr;

const FeatWorld kWorld = {
    [](uint32_t feat, uint32_t page) { s_fake->requests.push_back(std::to_string(feat) + " " + std::to_string(page)); },
    [](uint32_t feat, uint32_t page, uint32_t position) -> const MissionFeat* {
        const auto it = s_fake->m_entries.find({feat, page});
        // Adding slot 3 first makes slots 0 to 2 as blank entries; the presence flag keeps those
        // from being returned.
        if (it == s_fake->m_entries.end() || position >= it->second.size() || !s_fake->m_present[{feat, page, position}])
            return nullptr;
        return &it->second[position];
    },
    [](uint32_t agent) {
        const auto it = s_fake->agents.find(agent);
        return it == s_fake->agents.end() ? std::u16string() : it->second;
    },
    [] { return s_fake->mapName; },
};

}  // namespace

FeatFakeWorld::FeatFakeWorld() {
    s_fake = this;
    FeatWorldSet(&kWorld);
}

FeatFakeWorld::~FeatFakeWorld() {
    FeatWorldSet(nullptr);
    s_fake = nullptr;
}

void FeatFakeWorld::Add(uint32_t feat, uint32_t page, uint32_t slot, uint32_t score, const std::u16string& name,
                        bool details, const std::vector<std::u16string>& names, uint32_t nameCount) {
    MissionFeat e{};
    e.board = feat;
    e.value = details ? 1 : 0;
    e.page = page;
    e.slot = slot;
    e.number = score;
    // Entries hold bare pointers into m_texts. A deque does not move its elements when it grows at
    // the end, so earlier pointers stay good.
    e.text = m_texts.emplace_back(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())})).c_str();
    for (size_t i = 0; i < names.size() && i < MISSION_FEAT_NAMES; ++i)
        e.names[i] = m_texts.emplace_back(names[i]).c_str();
    // An explicit count may differ from the names stored, which lets a test give a record that
    // claims more than it holds.
    e.nameCount = nameCount == UINT32_MAX ? uint32_t(names.size()) : nameCount;
    auto& entries = m_entries[{feat, page}];
    if (entries.size() <= slot)
        entries.resize(slot + 1);
    entries[slot] = e;
    m_present[{feat, page, slot}] = true;
}

std::vector<std::string> FeatFakeWorld::Take() {
    std::vector<std::string> r;
    r.swap(requests);
    return r;
}
