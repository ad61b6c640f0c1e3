/*
 * Exercises the intrusive doubly linked TList with nodes that carry two links, so one node can sit
 * in two lists that use different link offsets. Checks of a list's contents go through Values,
 * which walks it in both directions. Fixed scenarios cover linking, moving, unlinking, copying,
 * destruction and splicing; a seeded random test then mirrors its operations in two vectors and
 * compares them with the lists. The death tests break a precondition and expect exit code 1 with a
 * message naming the failed condition. In link and splice calls a null node stands for the list's
 * terminator.
 */
#include "Base/Rtl/TList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A list works through a link inside the node, so a node can be in one list per link: m_link
// serves the List type, m_other the lists built with its offset.
struct Node {
    explicit Node(int v = 0) : value(v) {}
    virtual ~Node() = default;  // not standard-layout, like many real nodes
    int value;
    TLink<Node> m_link;
    TLink<Node> m_other;
};

using List = LIST_DECLARE(Node, m_link);

// The values head to tail, checked against the walk tail to head.
std::vector<int> Values(const TList<Node>& list) {
    std::vector<int> forward;
    for (Node* node : list)
        forward.push_back(node->value);
    // A forward walk alone would miss a wrong backward link. For 1, 2, 3 this collects 3, 2, 1,
    // which is reversed before the comparison; the walk ends when Prev returns null at the head.
    std::vector<int> backward;
    for (Node* node = list.Tail(); node; node = list.Prev(node))
        backward.push_back(node->value);
    std::reverse(backward.begin(), backward.end());
    // Non-fatal, so the caller still gets the forward values and can report its own mismatch.
    EXPECT_EQ(forward, backward);
    return forward;
}

TEST(TList, LoneNode) {
    List list;
    Node a(1);
    EXPECT_FALSE(a.m_link.IsLinked());
    list.LinkTail(&a);
    EXPECT_TRUE(a.m_link.IsLinked());
    EXPECT_EQ(&a, list.Head());
    EXPECT_EQ(&a, list.Tail());
    // A lone node has the terminator on both sides, which must show up as null and not as a node.
    EXPECT_EQ(nullptr, list.Next(&a));
    EXPECT_EQ(nullptr, list.Prev(&a));
    a.m_link.Unlink();
    EXPECT_FALSE(a.m_link.IsLinked());
    EXPECT_EQ(nullptr, list.Head());
    EXPECT_EQ(nullptr, list.Tail());
    a.m_link.Unlink();  // unlinking an unlinked node changes nothing
    EXPECT_FALSE(a.m_link.IsLinked());
    EXPECT_TRUE(list.Empty());
}

TEST(TList, LinkPositions) {
    List list;
    Node n[6] = {Node(0), Node(1), Node(2), Node(3), Node(4), Node(5)};
    list.ListLink(&n[2], LIST_LINK_AFTER, nullptr);   // after the terminator: first
    list.ListLink(&n[4], LIST_LINK_BEFORE, nullptr);  // before the terminator: last
    list.ListLink(&n[0], LIST_LINK_AFTER, nullptr);
    list.ListLink(&n[3], LIST_LINK_AFTER, &n[2]);
    list.ListLink(&n[1], LIST_LINK_BEFORE, &n[2]);
    list.ListLink(&n[5], LIST_LINK_AFTER, &n[4]);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Values(list));
    // The nodes are not unlinked first; ListLink takes them from their old place. Moving 0 behind
    // 5 gives 1, 2, 3, 4, 5, 0, and moving 3 before 1 then gives 3, 1, 2, 4, 5, 0.
    list.ListLink(&n[0], LIST_LINK_AFTER, &n[5]);  // moving within the list
    list.ListLink(&n[3], LIST_LINK_BEFORE, &n[1]);
    EXPECT_EQ((std::vector<int>{3, 1, 2, 4, 5, 0}), Values(list));
    // Removes an inner node, the tail and the head in turn, so links to nodes and to the
    // terminator are both repaired.
    n[2].m_link.Unlink();
    n[0].m_link.Unlink();
    n[3].m_link.Unlink();
    EXPECT_EQ((std::vector<int>{1, 4, 5}), Values(list));
}

TEST(TList, LinkingANodeOfAnotherListMovesIt) {
    List a;
    List b;
    Node x(1), y(2), z(3);
    a.LinkTail(&x);
    a.LinkTail(&y);
    b.LinkTail(&z);
    // x is still the head of a. Both lists thread through m_link, which holds one position at a
    // time, so LinkHead has to detach x from a.
    b.LinkHead(&x);
    EXPECT_EQ((std::vector<int>{2}), Values(a));
    EXPECT_EQ((std::vector<int>{1, 3}), Values(b));
}

TEST(TList, NodeInTwoListsAtOnce) {
    List first;
    TList<Node> second(LINK_OFFSET(Node, m_other));
    Node x(1), y(2);
    first.LinkTail(&x);
    first.LinkTail(&y);
    second.LinkTail(&y);
    second.LinkTail(&x);
    EXPECT_EQ((std::vector<int>{1, 2}), Values(first));
    EXPECT_EQ((std::vector<int>{2, 1}), Values(second));
    // Membership in second runs through m_other, so unlinking m_link must leave second as it was.
    x.m_link.Unlink();
    EXPECT_EQ((std::vector<int>{2}), Values(first));
    EXPECT_EQ((std::vector<int>{2, 1}), Values(second));
}

TEST(TList, DestroyedNodeLeavesItsLists) {
    List list;
    Node a(1), c(3);
    list.LinkTail(&a);
    {
        // b is destroyed at the end of this block while it sits between a and c, so its neighbours
        // have to be joined: 1, 2, 3 becomes 1, 3.
        Node b(2);
        list.LinkTail(&b);
        list.LinkTail(&c);
    }
    EXPECT_EQ((std::vector<int>{1, 3}), Values(list));
}

TEST(TList, DestroyedListLeavesNodesUnlinked) {
    // Declared outside the block so that the nodes outlive the list. Their links must be cleared
    // with it, because their own destructors run when its terminator no longer exists.
    Node a(1), b(2);
    {
        List list;
        list.LinkTail(&a);
        list.LinkTail(&b);
    }
    EXPECT_FALSE(a.m_link.IsLinked());
    EXPECT_FALSE(b.m_link.IsLinked());
}

TEST(TList, UnlinkAll) {
    List list;
    Node n[3] = {Node(0), Node(1), Node(2)};
    for (Node& node : n)
        list.LinkTail(&node);
    list.ListUnlinkAll();
    EXPECT_TRUE(list.Empty());
    for (Node& node : n)
        EXPECT_FALSE(node.m_link.IsLinked());
    // Both the emptied list and its former nodes can be used again, with no trace of the old
    // neighbours.
    list.LinkTail(&n[1]);
    EXPECT_EQ((std::vector<int>{1}), Values(list));
}

TEST(TList, CopiedNodeIsInNoList) {
    List list;
    Node a(1);
    list.LinkTail(&a);
    // Node's copying is the implicit memberwise kind, so TLink decides the result: the copy starts
    // unlinked, as two nodes cannot hold the same place in a list.
    Node copy = a;
    EXPECT_FALSE(copy.m_link.IsLinked());
    copy = a;
    EXPECT_FALSE(copy.m_link.IsLinked());
    EXPECT_EQ((std::vector<int>{1}), Values(list));
}

// One ListSplice call and the contents expected after it. The bounds are exclusive: with 0 to 4 in
// the source, after = 0 and before = 4 move 1, 2, 3.
struct SpliceCase {
    int after;  // index into the source, -1 for its terminator
    int before;
    unsigned linkType;
    int existing;  // index into the destination, -1 for its terminator
    std::vector<int> source;
    std::vector<int> dest;
};

TEST(TList, Splice) {
    // Source holds 0..4, the destination 10, 11.
    const SpliceCase kCases[] = {
        {-1, -1, LIST_LINK_BEFORE, -1, {}, {10, 11, 0, 1, 2, 3, 4}},  // everything, at the tail
        {-1, -1, LIST_LINK_AFTER, -1, {}, {0, 1, 2, 3, 4, 10, 11}},   // everything, at the head
        {1, 2, LIST_LINK_AFTER, -1, {0, 1, 2, 3, 4}, {10, 11}},       // neighbours: nothing
        {4, -1, LIST_LINK_AFTER, -1, {0, 1, 2, 3, 4}, {10, 11}},      // after the tail: nothing
        {0, 4, LIST_LINK_AFTER, 0, {0, 4}, {10, 1, 2, 3, 11}},
        {0, 4, LIST_LINK_BEFORE, 0, {0, 4}, {1, 2, 3, 10, 11}},
        {2, -1, LIST_LINK_BEFORE, 1, {0, 1, 2}, {10, 3, 4, 11}},
        {-1, 1, LIST_LINK_AFTER, 1, {1, 2, 3, 4}, {10, 11, 0}},
    };
    for (const SpliceCase& c : kCases) {
        List source;
        List dest;
        Node s[5] = {Node(0), Node(1), Node(2), Node(3), Node(4)};
        Node d[2] = {Node(10), Node(11)};
        for (Node& node : s)
            source.LinkTail(&node);
        for (Node& node : d)
            dest.LinkTail(&node);
        // A negative index becomes null, the terminator. The case {2, -1, LIST_LINK_BEFORE, 1}
        // moves 3 and 4 in front of 11, which gives 10, 3, 4, 11 and leaves 0, 1, 2.
        dest.ListSplice(&source, c.after < 0 ? nullptr : &s[c.after], c.before < 0 ? nullptr : &s[c.before],
                        c.linkType, c.existing < 0 ? nullptr : &d[c.existing]);
        EXPECT_EQ(c.source, Values(source)) << c.after << " " << c.before;
        EXPECT_EQ(c.dest, Values(dest)) << c.after << " " << c.before;
    }
}

TEST(TList, SpliceIntoAnEmptyList) {
    List source;
    List dest;
    Node s[3] = {Node(0), Node(1), Node(2)};
    for (Node& node : s)
        source.LinkTail(&node);
    dest.ListSplice(&source, nullptr, nullptr, LIST_LINK_AFTER, nullptr);
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Values(dest));
    s[1].m_link.Unlink();  // moved links still unlink cleanly
    EXPECT_EQ((std::vector<int>{0, 2}), Values(dest));
}

// Random links, unlinks and splices across two lists against a model.
TEST(TList, MatchesAModel) {
    // The constant seed makes the run repeatable, so a step number printed on failure leads back
    // to the same state.
    std::mt19937 random(11);
    constexpr int kNodes = 40;
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < kNodes; ++i)
        nodes.push_back(std::make_unique<Node>(i));
    List lists[2];
    std::vector<int> model[2];
    // Gives the model list holding a value and its position, or -1 when it is in neither. The
    // first match is enough, since both lists share m_link and a node is in at most one. The
    // iterator is valid only until that vector changes.
    auto where = [&](int value) -> std::pair<int, std::vector<int>::iterator> {
        for (int l = 0; l < 2; ++l) {
            auto it = std::find(model[l].begin(), model[l].end(), value);
            if (it != model[l].end())
                return {l, it};
        }
        return {-1, {}};
    };
    for (int step = 0; step < 4000; ++step) {
        const int op = int(random() % 4);
        const int l = int(random() % 2);
        const int v = int(random() % kNodes);
        if (op == 0) {  // unlink
            nodes[v]->m_link.Unlink();
            auto [ml, it] = where(v);
            if (ml >= 0)
                model[ml].erase(it);
        } else if (op <= 2) {  // link after or before a random node of list l, or its terminator
            const unsigned type = op == 1 ? LIST_LINK_AFTER : LIST_LINK_BEFORE;
            int existing = -1;
            if (!model[l].empty() && random() % 4)
                existing = model[l][random() % model[l].size()];
            // A node cannot be linked relative to itself; ListLink asserts on it.
            if (existing == v)
                continue;
            lists[l].ListLink(nodes[v].get(), type, existing < 0 ? nullptr : nodes[existing].get());
            // The node may come from either list. It is erased before the insertion position is
            // looked up, as the erase would invalidate an iterator found earlier.
            auto [ml, it] = where(v);
            if (ml >= 0)
                model[ml].erase(it);
            if (existing < 0) {
                if (type == LIST_LINK_AFTER)
                    model[l].insert(model[l].begin(), v);
                else
                    model[l].push_back(v);
            } else {
                auto at = std::find(model[l].begin(), model[l].end(), existing);
                model[l].insert(type == LIST_LINK_AFTER ? at + 1 : at, v);
            }
        } else {  // splice a range of the other list into list l
            std::vector<int>& src = model[1 - l];
            const int n = int(src.size());
            int a = int(random() % (n + 1)) - 1;  // -1 is the terminator
            // b falls in a + 1 to n, and n becomes the terminator. With n = 3 and a = 0, b = 1 is
            // a's neighbour and moves nothing, while b = 3 becomes -1 and moves positions 1 and 2.
            // a is at most n - 1, so the divisor is at least 1.
            int b = a + 1 + int(random() % (n + 1 - (a + 1)));
            if (b >= n)
                b = -1;
            // Taken from the destination, so it cannot lie inside the range being moved.
            int existing = -1;
            if (!model[l].empty() && random() % 3)
                existing = model[l][random() % model[l].size()];
            const unsigned type = random() % 2 ? LIST_LINK_AFTER : LIST_LINK_BEFORE;
            lists[l].ListSplice(&lists[1 - l], a < 0 ? nullptr : nodes[src[a]].get(),
                                b < 0 ? nullptr : nodes[src[b]].get(), type,
                                existing < 0 ? nullptr : nodes[existing].get());
            // a = -1 gives begin() without a special case. The values are copied out before the
            // erase invalidates both iterators.
            const auto first = src.begin() + (a + 1);
            const auto last = b < 0 ? src.end() : src.begin() + b;
            std::vector<int> moved(first, last);
            src.erase(first, last);
            auto at = existing < 0 ? (type == LIST_LINK_AFTER ? model[l].begin() : model[l].end())
                                   : std::find(model[l].begin(), model[l].end(), existing) +
                                         (type == LIST_LINK_AFTER ? 1 : 0);
            model[l].insert(at, moved.begin(), moved.end());
        }
        // Both lists are compared because an operation on one can take nodes out of the other.
        ASSERT_EQ(model[0], Values(lists[0])) << step;
        ASSERT_EQ(model[1], Values(lists[1])) << step;
    }
}

TEST(TListDeathTest, UnsetLinkOffset) {
    // Without an offset the list cannot find the link inside a node. EXPECT_EXIT runs the
    // statement in a child process and searches its error output for the pattern.
    TList<Node> list;
    Node a;
    EXPECT_EXIT(list.LinkTail(&a), testing::ExitedWithCode(1), "m_linkOffset != LINK_OFFSET_UNINIT");
}

TEST(TListDeathTest, LinkRelativeToItself) {
    List list;
    Node a;
    EXPECT_EXIT(list.ListLink(&a, LIST_LINK_AFTER, &a), testing::ExitedWithCode(1), "node != existingNode");
}

TEST(TListDeathTest, BadLinkType) {
    List list;
    Node a;
    EXPECT_EXIT(list.ListLink(&a, 3, nullptr), testing::ExitedWithCode(1), "linkType == LIST_LINK_AFTER");
}

TEST(TListDeathTest, SetLinkOffsetOnANonEmptyList) {
    List list;
    Node a;
    list.LinkTail(&a);
    // The linked node hangs on m_link; with a new offset the list would look for its neighbours in
    // m_other. The backslashes make the parentheses literal in the pattern.
    EXPECT_EXIT(list.SetLinkOffset(LINK_OFFSET(Node, m_other)), testing::ExitedWithCode(1), "!Head\\(\\)");
}

TEST(TListDeathTest, SpliceIntoItself) {
    List list;
    Node a;
    list.LinkTail(&a);
    // The destination would be part of the range being moved, so a list cannot be its own source.
    EXPECT_EXIT(list.ListSplice(&list, nullptr, nullptr, LIST_LINK_AFTER, nullptr),
                testing::ExitedWithCode(1), "sourceTerminator != &m_terminator");
}

TEST(TListDeathTest, SpliceBetweenListsOfDifferentOffsets) {
    List list;
    TList<Node> other(LINK_OFFSET(Node, m_other));
    // Both lists are empty here, so the offsets have to match even when there is no node to move.
    EXPECT_EXIT(list.ListSplice(&other, nullptr, nullptr, LIST_LINK_AFTER, nullptr),
                testing::ExitedWithCode(1), "m_linkOffset == list->m_linkOffset");
}

}  // namespace
