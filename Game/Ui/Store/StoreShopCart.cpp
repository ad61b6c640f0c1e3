// The cart's entries, offer rules, prices and regional swap.
#include "Game/Ui/Store/StoreShopCart.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreOfferRule.h"
#include "Game/Ui/Store/StoreProductId.h"

#include <bit>
#include <cmath>
#include <iterator>

namespace {

// The discount group; its order decides the first group item.
constexpr uint32_t kDiscountGroup[] = {14, 7, 8, 9, 10, 11, 12, 31, 32, 33, 34, 35, 36};
// The items whose offer may hang on another item in the cart, in the order
// a removal rechecks them.
constexpr uint32_t kDependents[] = {87, 88, 89, 84, 80, 85, 81, 82, 86, 83, 74, 75, 76, 77, 78, 79, 73, 71, 72,
                                    70, 68, 69, 61, 58, 59, 60, 62, 19, 56, 17, 49, 50, 51, 52, 53, 55, 57};
// Only the first count members are real. The rest of the array is zero, which is also a valid item
// index, so loops must stop at count.
struct ProductGroup {
    uint32_t bit;
    uint32_t members[10];
    unsigned count;
};
// An item may stand in several groups: 63 is in the first three and 67 in all four, so one entry
// in the cart can satisfy or block several rules at once.
constexpr ProductGroup kGroups[] = {
    {STORE_GROUP_FIRST, {31, 32, 33, 34, 35, 36, 63, 18, 64, 67}, 10},
    {STORE_GROUP_SECOND, {7, 8, 9, 10, 11, 12, 63, 65, 67}, 9},
    {STORE_GROUP_THIRD, {14, 63, 66, 67}, 4},
    {STORE_GROUP_ADDON, {17, 18, 64, 65, 66, 67}, 6},
};
// The largest catalogue reply the store accepts; a reply naming more items
// than this cannot be a catalogue of this store.
constexpr uint32_t kMaxReplyItems = 78;

bool InDiscountGroup(uint32_t index) {
    for (uint32_t i : kDiscountGroup)
        if (i == index)
            return true;
    return false;
}

// Subtraction that stops at zero: Left(1, 2) is 0, where the plain unsigned difference would wrap
// to 4294967295.
uint32_t Left(uint32_t max, uint32_t have) {
    return max > have ? max - have : 0;
}

class NetHost final : public StoreCartHost {
public:
    uint64_t AccountRights() const override { return NetGameClientGetAccountRights(false); }
    uint64_t AccountRightsEx() const override { return NetGameClientGetAccountRightsEx(false); }
    uint32_t FeatureCount(uint16_t feature) const override { return NetGameClientGetAccountFeatureCount(feature); }
    // The region follows both the account's territory and the text language, so a language change
    // can call for the swap in UpdateRegion.
    uint32_t StoreRegion() const override {
        return ConstStoreGetRegion(uint32_t(NetGameClientGetAccountTerritory()), TextGetLanguage());
    }
    void Broadcast(uint32_t msgId, void* data) override { FrameBroadcast(msgId, data, nullptr); }
};

}  // namespace

// A function-local static is built on first use and lives until the program ends, so a cart can
// keep its reference to it.
StoreCartHost& StoreCartNetHost() {
    static NetHost s_host;
    return s_host;
}

// The cart stores a reference, so the host must outlive it.
CShopCart::CShopCart(StoreCartHost& host) : m_host(host) {
    m_entries.reserve(32);
}

// The result is a position, not an index, and holds only until the entries change, since
// RemoveItem moves the last entry into the gap.
int CShopCart::FindItem(uint32_t index) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].record->index == index)
            return int(i);
    return -1;
}

uint32_t CShopCart::GetQuantity(uint32_t index) const {
    const int at = FindItem(index);
    return at < 0 ? 0 : m_entries[size_t(at)].quantity;
}

uint32_t CShopCart::TotalUnits() const {
    uint32_t total = 0;
    for (const Entry& e : m_entries)
        total += e.quantity;
    return total;
}

// The table's order decides, not the order of adding: with 9 and 14 in the cart the result is 14.
// With no group item it stays STORE_NO_ITEM.
void CShopCart::RefreshFirstGroupItem() {
    m_firstGroupItem = STORE_NO_ITEM;
    for (uint32_t i : kDiscountGroup) {
        if (InCart(i)) {
            m_firstGroupItem = i;
            return;
        }
    }
}

// Does not ask CanAdd or cap the quantity, so callers check first. A repeated add raises the
// quantity by one and sends the quantity message instead of the add message.
void CShopCart::AddItem(uint32_t index) {
    const int at = FindItem(index);
    if (at >= 0) {
        StoreCartQuantity update = {index, ++m_entries[size_t(at)].quantity};
        m_host.Broadcast(STORE_MSG_UPDATE_QUANTITY, &update);
        return;
    }
    const ConstStoreOffer* record = ConstStoreGetData(index);
    if (!record)
        return;  // refused and logged by the catalogue
    m_entries.push_back({record, 1});
    // Runs after the entry is stored because the rescan looks in the cart. With 31 as the first
    // item, adding 7 makes 7 the first, as it comes earlier in the table.
    if (InDiscountGroup(index)) {
        if (m_firstGroupItem == STORE_NO_ITEM)
            m_firstGroupItem = index;
        else
            RefreshFirstGroupItem();
    }
    Broadcast(STORE_MSG_ADD_TO_CART, index);
}

void CShopCart::RemoveItem(uint32_t index) {
    const int at = FindItem(index);
    ASSERTMSG(at != -1, "index != (unsigned)-1");
    if (at < 0)
        return;
    // The last entry fills the gap, which avoids shifting the others but does not keep the cart's
    // order.
    m_entries[size_t(at)] = m_entries.back();
    m_entries.pop_back();
    if (index == m_firstGroupItem)
        RefreshFirstGroupItem();
    // Sent once the entry is gone, so a listener asking the cart sees it without the item, and
    // before the messages for dependents.
    Broadcast(STORE_MSG_REMOVE_FROM_CART, index);
    // Taking an item out can remove what another one needed. The recursive call runs this list
    // again for each dependent removed, and the InCart test skips those an inner call has already
    // taken. Each call removes an entry, so the recursion ends.
    for (uint32_t dependent : kDependents) {
        if (!InCart(dependent))
            continue;
        const StoreCartAddReason reason = CanAdd(dependent);
        // An item already at its limit reports CART_ADD_UNAVAILABLE although its conditions still
        // hold, so that answer must not remove it. A reason naming a missing campaign does.
        if (reason != CART_ADD_OK && reason != CART_ADD_UNAVAILABLE)
            RemoveItem(dependent);
    }
}

void CShopCart::SetQuantity(uint32_t index, uint32_t quantity) {
    const int at = FindItem(index);
    ASSERTMSG(at != -1, "index != (unsigned)-1");
    if (at < 0)
        return;
    // The item's own units are left out of b here, so with a plain limit of 5 and 3 in the cart, a
    // request for 9 gives 5, not 2. A request for 0 leaves the entry in place with quantity 0.
    const uint32_t max = GetMaxQuantity(index, false);
    m_entries[size_t(at)].quantity = quantity < max ? quantity : max;
    StoreCartQuantity update = {index, m_entries[size_t(at)].quantity};
    m_host.Broadcast(STORE_MSG_UPDATE_QUANTITY, &update);
}

void CShopCart::Clear() {
    // The indexes are copied first, so a listener that changes the cart cannot upset the loop.
    // Unlike in RemoveItem, these messages go out while the entries are still there.
    std::vector<uint32_t> indexes;
    for (const Entry& e : m_entries)
        indexes.push_back(e.record->index);
    for (uint32_t index : indexes)
        Broadcast(STORE_MSG_REMOVE_FROM_CART, index);
    m_entries.clear();
    // Sent after the entries are gone; the value -1 stands for no single item and marks the cart
    // as emptied.
    Broadcast(STORE_MSG_REMOVE_FROM_CART, uintptr_t(-1));
    if (m_firstGroupItem != STORE_NO_ITEM) {
        m_firstGroupItem = STORE_NO_ITEM;
        // The group discount has not been charged: the next purchase may
        // still take it.
        if (m_discountUsed == 0)
            m_discountMode = 2;
    }
}

// The mask may combine several bits; one member of any chosen group is enough.
bool CShopCart::HasGroup(uint32_t mask) const {
    for (const ProductGroup& group : kGroups) {
        if (!(mask & group.bit))
            continue;
        for (unsigned i = 0; i < group.count; ++i)
            if (InCart(group.members[i]))
                return true;
    }
    return false;
}

// A full cart is reported before anything else, even for an item the rules allow. The reasons
// further down are worked out only when the item's limit is zero.
StoreCartAddReason CShopCart::CanAdd(uint32_t index) const {
    if (TotalUnits() >= STORE_CART_MAX_UNITS)
        return CART_ADD_CART_FULL;
    if (GetMaxQuantity(index, true) != 0)
        return CART_ADD_OK;
    const uint32_t owned = Owned();
    const uint32_t high = uint32_t(m_host.AccountRightsEx() >> 32);
    // If the prerequisite is met, the zero limit has another cause and the item is simply
    // unavailable; otherwise the reason names what is missing. RemoveItem relies on this
    // difference.
    auto unavailableElse = [](bool unavailable, StoreCartAddReason reason) {
        return unavailable ? CART_ADD_UNAVAILABLE : reason;
    };
    switch (index) {
        case 17:
        case 56:
            return unavailableElse((owned & 7) || HasGroup(STORE_GROUP_CAMPAIGNS), CART_ADD_NEEDS_CAMPAIGN);
        case 57:
            return unavailableElse((owned & 7) || HasGroup(STORE_GROUP_CAMPAIGNS | STORE_GROUP_ADDON),
                                   CART_ADD_NEEDS_CAMPAIGN);
        case 37: case 38: case 39: case 40: case 41: case 42:
            // Only the account's rights count here: a first campaign that is merely in the cart
            // does not meet the need, as in the owned & 1 test of GetMaxQuantity.
            return unavailableElse(owned & 1, CART_ADD_NEEDS_FIRST_CAMPAIGN);
        case 49:
        case 55:
            return unavailableElse(owned || HasGroup(STORE_GROUP_ANY) || InCart(54), CART_ADD_NEEDS_NAMED_CAMPAIGN);
        case 50: return unavailableElse((owned & 0x8) || HasGroup(STORE_GROUP_FIRST) || InCart(54), CART_ADD_NEEDS_NAMED_CAMPAIGN);
        case 51: return unavailableElse((owned & 0x10) || HasGroup(STORE_GROUP_SECOND) || InCart(54), CART_ADD_NEEDS_NAMED_CAMPAIGN);
        case 52: return unavailableElse((owned & 0x20) || HasGroup(STORE_GROUP_THIRD) || InCart(54), CART_ADD_NEEDS_NAMED_CAMPAIGN);
        case 53: return unavailableElse((high & 1) || HasGroup(STORE_GROUP_ADDON) || InCart(54), CART_ADD_NEEDS_NAMED_CAMPAIGN);
        default: break;
    }
    const bool needsAny = index == 19 || (index >= 58 && index <= 62) || (index >= 68 && index <= 83) || index == 87 ||
                          (index >= 90 && index <= 99);
    if (needsAny)
        return unavailableElse(owned || HasGroup(STORE_GROUP_ANY), CART_ADD_NEEDS_CAMPAIGN);
    return CART_ADD_UNAVAILABLE;
}

// The checks run in order and the first that applies decides, so moving one changes the offers.
// With countCart the units in the cart count against the limit, which is how CanAdd asks; an item
// without a rule or record gets 0.
uint32_t CShopCart::GetMaxQuantity(uint32_t index, bool countCart) const {
    const StoreOfferRule* rule = StoreFindOfferRule(index);
    const ConstStoreOffer* record = rule ? ConstStoreGetData(index) : nullptr;
    if (!rule || !record)
        return 0;
    const uint32_t max = ConstStoreOfferMaxQuantity(*record);
    const uint32_t b = countCart ? GetQuantity(index) : 0;
    const uint32_t owned = Owned();
    const uint64_t rightsEx = m_host.AccountRightsEx();
    const uint32_t low = uint32_t(rightsEx), high = uint32_t(rightsEx >> 32);
    // Bits 0 to 2 line up with the same bits of the owned rights and with the first, second and
    // third product groups.
    const uint32_t campaigns = rule->campaigns;

    if (index == 63 || index == 67) {
        // Owning one campaign is allowed, two are not: owned & 7 equal to 1 passes, while 3 has
        // two bits set and gives 0. Both items are group members themselves, so either one in the
        // cart blocks the other.
        if (std::popcount(owned & 7) > 1 || HasGroup(STORE_GROUP_FIRST | STORE_GROUP_SECOND))
            return 0;
        return HasGroup(STORE_GROUP_THIRD) ? 0 : Left(max, b);
    }
    if (((campaigns & 1) && HasGroup(STORE_GROUP_FIRST)) || ((campaigns & 2) && HasGroup(STORE_GROUP_SECOND)) ||
        ((campaigns & 4) && HasGroup(STORE_GROUP_THIRD)))
        return 0;
    if (owned & campaigns)
        return 0;
    if (index >= 31 && index <= 36)
        return Left(max, b);
    if (index == 57) {
        if (!owned || HasGroup(STORE_GROUP_CAMPAIGNS | STORE_GROUP_ADDON))
            return 0;
        return Owns(87) ? 0 : Left(max, b);
    }
    if (index >= 64 && index <= 66) {
        // Maps 64, 65 and 66 to the first, second and third group by shifting, so the group bits
        // must stay consecutive and in that order.
        const uint32_t group = STORE_GROUP_FIRST << (index - 64);
        if (InCart(17) || HasGroup(group))
            return 0;
        return Owns(uint16_t(rule->feature)) ? 0 : Left(max, b);
    }
    // Refuses an item whose rights, within these masks, the account already has even in part.
    if ((low & rule->rightsLow & 0x33f80) || (high & rule->rightsHigh & 3))
        return 0;
    // With campaigns in the rule this is a bundle, which must not meet 17 or an item of the same
    // campaign in the cart. Without them it needs a campaign, owned or in the cart, and none of
    // the five listed items that already stand in the cart.
    if (rule->rightsLow & 0x20000) {
        if (campaigns) {
            for (uint32_t k = 0; k < 3; ++k)
                if ((campaigns & (1u << k)) && (InCart(17) || HasGroup(STORE_GROUP_FIRST << k)))
                    return 0;
        } else {
            for (uint32_t i : {18u, 64u, 65u, 66u, 67u})
                if (InCart(i))
                    return 0;
            if (!(owned & 7) && !HasGroup(STORE_GROUP_CAMPAIGNS))
                return 0;
        }
    } else if (rule->rightsHigh & 2) {
        if (!(owned & 7) && !HasGroup(STORE_GROUP_CAMPAIGNS))
            return 0;
    }
    if (rule->rightsLow & 0x3f80) {
        if (campaigns)
            return InCart(18) ? 0 : Left(max, b);
        // Without campaigns in the rule the first campaign must be owned; one in the cart is not
        // enough.
        return (owned & 1) ? Left(max, b) : 0;
    }
    return FeatureLimit(index, rule->feature, max, b);
}

// Step 11 of the offer rules: the items sold by account feature.
uint32_t CShopCart::FeatureLimit(uint32_t index, uint32_t feature, uint32_t max, uint32_t b) const {
    const uint32_t owned = Owned();
    const bool anyGroup = HasGroup(STORE_GROUP_ANY);
    // For things sold once: 1 while the feature is neither owned nor counted in b, else 0. When b
    // is left at 0 for SetQuantity, an item already in the cart still gets its 1.
    const uint32_t oneTime = (!Owns(uint16_t(feature)) && b == 0) ? 1 : 0;
    const bool entryFails = Owns(uint16_t(feature)) || b != 0 || (owned == 0 && !anyGroup);
    // A feature can be held on the account or be waiting in the cart as its item, so the pair must
    // always name the same product.
    auto neither = [&](uint16_t f, uint32_t item) { return !Owns(f) && !InCart(item); };
    auto have = [&](uint16_t f, uint32_t item) { return Owns(f) || InCart(item); };
    const uint64_t rightsEx = m_host.AccountRightsEx();

    switch (feature) {
        case 1: {
            if (!owned && !anyGroup)
                return 0;
            // Each owned campaign after the first, the 0x20000 right included, takes two units off
            // the count held. With three of these rights and 6 units, bonus is 2 and h is 6 - 4 =
            // 2; a max of 10 then gives 8 while b is below 8. The units in b decide only whether
            // the result is zero.
            const int n = std::popcount(owned & 7) + ((uint32_t(rightsEx) & 0x20000) ? 1 : 0);
            const int64_t bonus = n >= 2 ? n - 1 : 0;
            int64_t h = int64_t(m_host.FeatureCount(1)) - 2 * bonus;
            if (h < 0)
                h = 0;
            return int64_t(b) + h < int64_t(max) ? uint32_t(max - h) : 0;
        }
        case 15: case 17: case 18:
            return oneTime;
        case 28:
            // Feature 28 has this extra condition and then shares the checks of 33 below.
            if (Owns(15) || Owns(17) || Owns(18))
                return 0;
            [[fallthrough]];
        case 33:
            if (owned == 0 && !anyGroup && !InCart(54))
                return 0;
            return oneTime;
        case 29: case 30: case 31: {
            // One offset picks the pack, the right and the group together: feature 30 gives k = 1,
            // so pack 17, right 0x10 and the second group.
            const uint32_t k = feature - 29;
            constexpr uint16_t kPack[] = {15, 17, 18};
            if (Owns(kPack[k]))
                return 0;
            if (!(owned & (0x8u << k)) && !HasGroup(STORE_GROUP_FIRST << k) && !InCart(54))
                return 0;
            return oneTime;
        }
        case 32:
            if (!(uint32_t(rightsEx >> 32) & 1) && !HasGroup(STORE_GROUP_ADDON) && !InCart(54))
                return 0;
            return oneTime;
        case 88:
            // Refused only when all four parts are held; the three with a pack and a single
            // feature count as held through either.
            if ((Owns(15) || Owns(29)) && (Owns(17) || Owns(30)) && Owns(32) && (Owns(18) || Owns(31)))
                return 0;
            return oneTime;
        case 89: case 90: case 91: case 92: case 93: {
            if (!owned && !anyGroup)
                return 0;
            const uint32_t h = m_host.FeatureCount(uint16_t(feature));
            // The sum is taken in 64 bits so a large count cannot wrap round and pass. As with
            // feature 1, the result does not subtract b.
            return uint64_t(b) + h < max ? max - h : 0;
        }
        case 98: case 99: case 108: case 109: case 129: case 130: {
            if (entryFails || Owns(132) || InCart(99))
                return 0;
            const bool first = feature == 98 || feature == 99;
            const bool second = feature == 108 || feature == 109;
            // A single is refused once its bundle is held: 108 and 109 look for feature 110 or
            // item 79.
            const uint16_t bundle = first ? 101 : second ? 110 : 131;
            const uint32_t bundleItem = first ? 70 : second ? 79 : 98;
            return neither(bundle, bundleItem) ? 1 : 0;
        }
        case 101: case 110: case 131: {
            if (entryFails || Owns(132) || InCart(99))
                return 0;
            const uint16_t f0 = feature == 101 ? 98 : feature == 110 ? 108 : 129;
            const uint32_t i0 = feature == 101 ? 68 : feature == 110 ? 77 : 96;
            // The bundle stays on offer while at least one of its two singles is missing from both
            // account and cart: for 110 these are 108 with item 77 and 109 with item 78.
            return (neither(f0, i0) || neither(uint16_t(f0 + 1), i0 + 1)) ? 1 : 0;
        }
        case 102: case 103: case 105: case 106: case 121: case 122: case 124: case 125: {
            if (entryFails)
                return 0;
            // The pair's bundle is the feature (and item) after the pair.
            const bool firstOfPair = feature == 102 || feature == 105 || feature == 121 || feature == 124;
            const uint16_t bundle = uint16_t(feature + (firstOfPair ? 2 : 1));
            // Item indexes are found by offset too, so the catalogue must keep each pair and its
            // bundle in adjacent places. Feature 102 looks two ahead, 103 one ahead, and both find
            // 104.
            const uint32_t bundleItem = index + (firstOfPair ? 2 : 1);
            return neither(bundle, bundleItem) ? 1 : 0;
        }
        case 104: case 107: case 123: case 126:
            if (entryFails)
                return 0;
            // Stricter than the bundles above: one half owned or in the cart already rules this
            // bundle out.
            return (neither(uint16_t(feature - 2), index - 2) && neither(uint16_t(feature - 1), index - 1)) ? 1 : 0;
        case 112: case 114: case 115:
            if (entryFails)
                return 0;
            return neither(117, 83) ? 1 : 0;
        case 117: {
            if (entryFails)
                return 0;
            // Two of the three parts held, in either place, end the offer; one or none leaves it
            // open.
            const int held = int(have(112, 80)) + int(have(114, 81)) + int(have(115, 82));
            return held <= 1 ? 1 : 0;
        }
        case 118: case 119: {
            if (!owned && !anyGroup)
                return 0;
            if (Owns(120) || InCart(89))
                return 0;
            // Adds up units from account and cart, a pack counting as three. Two owned units of
            // 118 and one item 88 in the cart make 5, so feature 119 allows one pack; at 6 it
            // allows none, at 2 or fewer two.
            const uint64_t units = uint64_t(GetQuantity(87)) + 3ull * m_host.FeatureCount(119) +
                                   3ull * GetQuantity(88) + m_host.FeatureCount(118);
            if (feature == 118)
                return units <= max ? uint32_t(max - units) : 0;
            return units >= 6 ? 0 : units > 2 ? 1 : 2;
        }
        case 120:
            if (!owned && !anyGroup)
                return 0;
            if (Owns(118) || Owns(119) || InCart(87) || InCart(88))
                return 0;
            return neither(120, 89) ? 1 : 0;
        case 132: {
            if (entryFails)
                return 0;
            for (uint32_t i : {68u, 69u, 70u, 77u, 78u, 79u, 96u, 97u, 98u})
                if (InCart(i))
                    return 0;
            // Only the account is counted here, a single as 1 and a bundle as 2. Features 98, 99
            // and 110 make 4 and the item is offered; with 131 as well it is 6 and refused.
            int count = 0;
            for (uint16_t f : {98, 99, 108, 109, 129, 130})
                count += Owns(f) ? 1 : 0;
            for (uint16_t f : {101, 110, 131})
                count += Owns(f) ? 2 : 0;
            return count <= 5 ? 1 : 0;
        }
        default:
            return Left(max, b);
    }
}

bool CShopCart::IsOnSale(uint32_t index, bool countCart) const {
    switch (index) {
        case 17: case 63: return TestStoreFlags(0x10) != 0;
        case 19: return TestStoreFlags(0x2000) != 0;
        case 49: case 50: case 51: case 52: case 53: case 87: return TestStoreFlags(0x800) != 0;
        case 61: return TestStoreFlags(0x8 | 0x2000) != 0;
        case 70: case 79: case 98: return TestStoreFlags(0x1000) != 0;
        default: break;
    }
    if (!InDiscountGroup(index))
        return false;
    if (TestStoreFlags(0x10))
        return true;
    if (!TestStoreFlags(0x4))
        return false;
    // Without the cart, each group item is shown as on sale; which one really gets the discount
    // depends on what is in the cart.
    if (!countCart)
        return true;
    // In mode 2 the discount falls on the first group item itself, or on any group item while the
    // cart has none.
    if (m_discountMode == 2)
        return index == m_firstGroupItem || m_firstGroupItem == STORE_NO_ITEM;
    if (index == m_firstGroupItem)
        return false;
    // In the other modes it falls on the next group item in table order. With 7 first and 9 and 31
    // also in the cart, 9 is on sale and 31 is not.
    for (uint32_t i : kDiscountGroup) {
        if (i == m_firstGroupItem)
            continue;
        if (InCart(i))
            return i == index;
    }
    // Only the first group item is in the cart, so whichever group item joins it would take the
    // discount; with no first item there is none.
    return m_firstGroupItem != STORE_NO_ITEM;
}

bool CShopCart::SetPrices(const NetShopCatalog& reply) {
    // All three fields are checked before anything is written, so a refused reply leaves the
    // earlier prices, currency and mode in place. The currency is later used by callers as an
    // array index.
    if (reply.currency >= STORE_CURRENCIES || reply.discount >= 4 || reply.count > kMaxReplyItems) {
        LogWrite(1, "Store: catalogue reply refused (currency %u, discount %u, %u items)", reply.currency,
                 reply.discount, reply.count);
        return false;
    }
    // Zeroed first, so an item the new reply leaves out does not keep its old price.
    for (auto& prices : m_prices)
        for (float& p : prices)
            p = 0;
    for (uint32_t item = 0; item < reply.count; ++item) {
        float prices[STORE_CURRENCIES];
        for (unsigned c = 0; c < STORE_CURRENCIES; ++c) {
            const float p = reply.groups[c][item];
            // A price that is no number, endless or below zero prices nothing.
            prices[c] = std::isfinite(p) && p > 0 ? p : 0;
        }
        // One product can fill several catalogue entries: product 1 sets the prices of indexes 0
        // to 5. If a reply names a product twice, the later row wins.
        for (uint32_t index = 0; index < CONST_STORE_OFFERS; ++index)
            if (StoreGetProductId(index) == reply.items[item])
                for (unsigned c = 0; c < STORE_CURRENCIES; ++c)
                    m_prices[index][c] = prices[c];
    }
    m_currency = reply.currency;
    m_discountMode = reply.discount;
    return true;
}

void CShopCart::GetPrices(uint32_t index, float out[STORE_CURRENCIES]) const {
    for (unsigned c = 0; c < STORE_CURRENCIES; ++c)
        out[c] = index < CONST_STORE_OFFERS ? m_prices[index][c] : 0;
}

void CShopCart::GetHalfPrices(uint32_t index, float out[STORE_CURRENCIES]) const {
    GetPrices(index, out);
    for (unsigned c = 0; c < STORE_CURRENCIES; ++c)
        out[c] *= 0.5f;
}

float CShopCart::GetListPrice(float price) const {
    switch (m_currency) {
        case 0:
        case 1:
            if (price == 4.95f)
                return 9.95f;
            if (price == 4.99f || price == 7.49f)
                return 9.99f;
            return 0;
        case 2: return (price == 4.49f || price == 6.74f) ? 8.99f : 0;
        case 3: return (price == 2.99f || price == 4.49f) ? 5.99f : 0;
        default: return 0;
    }
}

void CShopCart::UpdateRegion() {
    const uint32_t region = m_host.StoreRegion();
    // When the front entry already has the region, nothing is swapped or sent. An empty cart goes
    // on and sends just the closing message.
    if (!m_entries.empty() && m_entries.front().record->region == region)
        return;
    const ConstStoreOffer* const* ordered = ConstStoreGetOrdered();
    for (Entry& entry : m_entries) {
        const uint32_t oldIndex = entry.record->index;
        const uint32_t product = StoreGetProductId(oldIndex);
        if (const ConstStoreCategory* category = ConstStoreGetCategory(ConstStoreOfferCategory(*entry.record))) {
            for (uint32_t i = category->first; i < category->end; ++i) {
                const ConstStoreOffer* candidate = ordered[i];
                if (StoreGetProductId(candidate->index) == product &&
                    (candidate->region == region || candidate->region == 0)) {
                    // Only the record changes; the quantity stays. When no candidate fits, the
                    // entry keeps its record and the message below carries the same index twice.
                    entry.record = candidate;
                    break;
                }
            }
        }
        // The remembered item must follow the swap, or IsOnSale would compare against an index no
        // longer in the cart.
        if (oldIndex == m_firstGroupItem)
            m_firstGroupItem = entry.record->index;
        StoreCartReplaced replaced = {oldIndex, entry.record->index};
        m_host.Broadcast(STORE_MSG_CART_ITEM_REPLACED, &replaced);
    }
    m_host.Broadcast(STORE_MSG_CART_REGION_DONE, nullptr);
}

void CShopCart::NoteSaleCost(float saleCost) {
    // Nothing here sets it back. Clear reads it to decide whether an uncharged discount returns to
    // mode 2.
    if (saleCost > 0)
        m_discountUsed = 1;
}
