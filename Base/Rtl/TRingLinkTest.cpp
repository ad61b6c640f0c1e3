#include "Base/Rtl/TRingLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Owner {
    int id;
};

struct Item {
    int id;
    TRingLink<Owner> link;
};

// Ids around the ring from the head, checked against the walk backwards.
std::vector<int> Ring(Item* items, TRingLink<Owner>* head) {
    std::vector<int> forward;
    const TRingLink<Owner>* link = head;
    do {
        for (int i = 0; i < 4; ++i) {
            if (&items[i].link == link)
                forward.push_back(items[i].id);
        }
        link = link->Next();
    } while (link != head);
    size_t backward = 0;
    link = head;
    do {
        link = link->Prev();
        ++backward;
    } while (link != head);
    EXPECT_EQ(forward.size(), backward);
    return forward;
}

TEST(TRingLink, LinkUnlinkAndOwners) {
    Item items[4] = {{0, {}}, {1, {}}, {2, {}}, {3, {}}};
    TRingLink<Owner>* head = &items[0].link;
    EXPECT_FALSE(head->IsLinked());
    items[1].link.LinkAfter(head);
    items[3].link.LinkBefore(head);  // before the head: at the ring's end
    items[2].link.LinkAfter(&items[1].link);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Ring(items, head));

    Owner owner{7};
    RingSetOwner(head, &owner);
    for (Item& item : items)
        EXPECT_EQ(&owner, item.link.GetOwner());

    items[2].link.Unlink();
    EXPECT_EQ((std::vector<int>{0, 1, 3}), Ring(items, head));
    EXPECT_FALSE(items[2].link.IsLinked());

    RingUnlinkAll(head);
    for (Item& item : items)
        EXPECT_FALSE(item.link.IsLinked());
    EXPECT_EQ(nullptr, items[0].link.GetOwner());
    EXPECT_EQ(nullptr, items[1].link.GetOwner());
    EXPECT_EQ(nullptr, items[3].link.GetOwner());
    EXPECT_EQ(&owner, items[2].link.GetOwner());  // it had left the ring before
}

TEST(TRingLink, DestroyedLinkLeavesItsRing) {
    Item a{0, {}};
    {
        Item b{1, {}};
        b.link.LinkAfter(&a.link);
        EXPECT_TRUE(a.link.IsLinked());
    }
    EXPECT_FALSE(a.link.IsLinked());
}

}  // namespace
