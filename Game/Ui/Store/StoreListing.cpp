// The store's listings (see StoreListing.h).
#include "Game/Ui/Store/StoreListing.h"

#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Store/StoreMsg.h"

#include <algorithm>
#include <iterator>

namespace {

// An index's position in its list is its rank, so moving an entry moves the item on the page.
// Membership here does not decide whether an item is listed; the catalogue record does.
constexpr uint32_t kCampaignOffers[] = {17, 66, 14, 65, 7, 8, 9, 10, 11, 12, 64, 31, 32,
                                        33, 34, 35, 36, 0, 1, 2, 3, 4, 5, 67, 63};
constexpr uint32_t kUpgradeOffers[] = {90, 91, 92, 87, 88, 89, 83, 86, 84, 80, 85, 81, 82, 76,
                                       74, 75, 79, 77, 78, 73, 71, 72, 70, 68, 69, 61, 58, 59,
                                       60, 62, 56, 49, 54, 55, 37, 38, 39, 40, 41, 42, 19};

// An index missing from the list ranks at the list's length plus itself, behind the ranked items
// and in catalogue order. Among the 25 campaign entries, 14 ranks 2, while an unlisted 20 would
// rank 45. Any category but 0 reads the upgrade list, so the caller must reject categories above 1
// first.
unsigned Rank(unsigned category, uint32_t index) {
    const uint32_t* begin = category == 0 ? std::begin(kCampaignOffers) : std::begin(kUpgradeOffers);
    const uint32_t* end = category == 0 ? std::end(kCampaignOffers) : std::end(kUpgradeOffers);
    const uint32_t* at = std::find(begin, end, index);
    return at == end ? unsigned(end - begin) + index : unsigned(at - begin);
}

// Row order is priority. Flag 0x100 has two rows: with the rights bit clear it beats 0x80, and
// with the bit set it matches only after 0x80 and 0x80000 have been tried.
struct BannerRow {
    uint32_t flag;
    bool needsRightsBitClear;  // bit 0x20000 of the second rights mask
    uint32_t promotion;
};
// First match wins; nothing set: promotion 12.
constexpr BannerRow kBanners[] = {
    {0x4, false, 1},     {0x8, false, 4},      {0x20, false, 7},     {0x40, false, 8},  {0x40000, false, 20},
    {0x100, true, 10},   {0x80, false, 9},     {0x80000, false, 21}, {0x100, false, 10}, {0x200, false, 11},
    {0x400, false, 12},  {0x4000, false, 16},  {0x8000, false, 17},  {0x10000, false, 18}, {0x20000, false, 19},
};
// These rows have their own priority order and no fallback for 0x100, so with the rights bit set
// that flag yields no item.
struct ClickRow {
    uint32_t flag;
    bool needsRightsBitClear;
    uint32_t item;
};
constexpr ClickRow kClicks[] = {
    {0x20, false, 73}, {0x8, false, 61},     {0x40, false, 76},  {0x40000, false, 95}, {0x100, true, 17},
    {0x80, false, 79}, {0x80000, false, 98}, {0x200, false, 83}, {0x400, false, 87},   {0x20000, false, 92},
};

}  // namespace

std::vector<uint32_t> StoreListCategory(unsigned category, uint32_t region) {
    std::vector<uint32_t> items;
    if (category > 1)
        return items;
    for (uint32_t index = 0; index < CONST_STORE_OFFERS; ++index) {
        const ConstStoreOffer* offer = ConstStoreGetData(index);
        if (offer && ConstStoreOfferCategory(*offer) == category && (offer->region == 0 || offer->region == region))
            items.push_back(index);
    }
    std::stable_sort(items.begin(), items.end(),
                     [category](uint32_t a, uint32_t b) { return Rank(category, a) < Rank(category, b); });
    return items;
}

StoreBanner StoreChooseBanner(uint32_t storeFlags, uint64_t rightsEx) {
    const bool rightsBitClear = (rightsEx & 0x20000) == 0;
    StoreBanner banner = {12, STORE_NO_ITEM};
    for (const BannerRow& row : kBanners) {
        if ((storeFlags & row.flag) && (!row.needsRightsBitClear || rightsBitClear)) {
            banner.promotion = row.promotion;
            break;
        }
    }
    // The item is searched separately from the banner and may come from another flag: 0x8 with
    // 0x20 gives promotion 4 but item 73.
    for (const ClickRow& row : kClicks) {
        if ((storeFlags & row.flag) && (!row.needsRightsBitClear || rightsBitClear)) {
            banner.item = row.item;
            break;
        }
    }
    return banner;
}
