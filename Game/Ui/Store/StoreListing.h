// What the store's pages list: the items of a category the player's store
// region offers (its own regional variants and the items of every region),
// in the order the category's offer list ranks them; the start page's
// banner and the item a click on it shows.
#pragma once

#include <cstdint>
#include <vector>

// Catalogue indexes of the category (0 campaigns, 1 upgrades) for the
// region: ranked items first in offer-list order, then any other record of
// the category in catalogue order. Empty for another category.
std::vector<uint32_t> StoreListCategory(unsigned category, uint32_t region);

struct StoreBanner {
    uint32_t promotion;  // the banner's promotion id
    uint32_t item;       // the item a click shows; STORE_NO_ITEM for none
};
// By the store option flags and the second account rights mask.
StoreBanner StoreChooseBanner(uint32_t storeFlags, uint64_t rightsEx);
