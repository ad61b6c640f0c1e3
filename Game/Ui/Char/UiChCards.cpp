// Card places of the character selector and their region pictures.
#include "Game/Ui/Char/UiChCards.h"

#include "Game/Const/ConstMission.h"
#include "Game/Ui/Char/UiChList.h"
#include "Game/Ui/Char/UiChSummary.h"

// Resets the selection together with the names, since an old index would point at whatever card is
// added there next.
void UiChCards::Clear() {
    m_names.clear();
    m_selected = -1;
}

void UiChCards::Add(const NetCharacterSummary* summary) {
    // A null or nameless summary still takes a place, so card indexes keep step with the order of
    // the Add calls.
    if (!summary || !summary->name[0]) {
        m_names.emplace_back();
        return;
    }
    std::u16string name(summary->name, UI_CH_NAME_CHARS);
    // Cuts at the first terminator. A field without one loses its last character, so a stored name
    // is at most UI_CH_NAME_CHARS - 1 long.
    name.resize(name.find(u'\0') == std::u16string::npos ? UI_CH_NAME_CHARS - 1 : name.find(u'\0'));
    m_names.push_back(name);
}

// Returns the first match, or -1. Empty places are skipped, so searching for an empty name finds
// nothing.
int32_t UiChCards::Find(const char16_t name[]) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (!m_names[i].empty() && m_names[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

void UiChCards::Select(const char16_t* name) {
    if (!name || !name[0]) {
        m_selected = -1;
        return;
    }
    int32_t i = Find(name);
    if (i >= 0)
        m_selected = i;
}

void UiChCards::Remove(const char16_t name[]) {
    int32_t i = Find(name);
    if (i < 0)
        return;
    // Cleared rather than erased: erasing would shift the later cards and leave m_selected on the
    // wrong one.
    m_names[static_cast<size_t>(i)].clear();
    if (m_selected == i)
        m_selected = -1;
}

// The card keeps its index, so a selected card stays selected under its new name.
void UiChCards::Rename(const char16_t oldName[], const char16_t newName[]) {
    int32_t i = Find(oldName);
    if (i >= 0)
        m_names[static_cast<size_t>(i)] = std::u16string(newName).substr(0, UI_CH_NAME_CHARS - 1);
}

const char16_t* UiChCards::NameAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_names.size() ||
        m_names[static_cast<size_t>(index)].empty())
        return nullptr;
    // Points into the stored string, so it must not be kept across a later change to the cards.
    return m_names[static_cast<size_t>(index)].c_str();
}

uint32_t UiChCardRegionPicture(const NetCharacterSummary& summary) {
    // Indexed by region, 0 to 25; for example region 3 gives 164418.
    static const uint32_t kPictures[] = {
        164400, 164406, 164414, 164418, 164410, 164402, 164422, 164404, 164420,
        164408, 164416, 164412, 256676, 256674, 256670, 256672, 256678, 283980,
        283986, 283982, 283984, 293931, 256674, 283984, 164412, 164400,
    };
    constexpr uint32_t kOther = 164404;
    UiChSummary s;
    if (!UiChSummaryDecodeRecord(&s, summary) || s.mapId >= UI_CH_SUMMARY_TABLE_MAPS)
        return kOther;
    const ConstMissionData* map = ConstMissionGetClientData(s.mapId);
    if (!map || map->region >= std::size(kPictures))
        return kOther;
    return kPictures[map->region];
}
