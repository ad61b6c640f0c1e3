// The trapezoid builder's finishing steps, run once every segment of a map is
// in: flat trapezoids leave the point-location graph, the trapezoids around
// the seed points are flooded through their neighbour links, and every part
// of the graph that names only unreached trapezoids is removed with them.
#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include "Base/Rtl/Log.h"

#include <algorithm>

using Trapezoid = PathBuilder::Trapezoid;
using Node = PathBuilder::Node;
using IPath::IBuild::SINK_NODE;
using IPath::IBuild::X_NODE;
using IPath::IBuild::Y_NODE;

namespace {

// Flags private to these walks, beside the shared ones.
constexpr uint8_t NODE_EVALUATED = 0x40;  // the unreached marking answered false
constexpr uint8_t NODE_WALKED = 0x80;     // the removal's walk has been here

bool HasPortal(const PathSegment* s) {
    return s && s->portal != -1;
}

// No height, at most one neighbour above and one below, and no portal on either side. The single
// neighbours let Unlink join one directly to the other; a trapezoid beside a portal stays even
// when it has no height.
bool IsFlat(const Trapezoid* t) {
    return t->top.y == t->bottom.y && !t->above[1] && !t->below[1] && !HasPortal(t->left) &&
           !HasPortal(t->right);
}

bool IsFlatSink(const Node* n) {
    return n->type == SINK_NODE && IsFlat(n->trapezoid);
}

// A null first entry takes the second; two equal entries keep one.
void Tidy(Trapezoid* list[2]) {
    if (!list[0] && list[1]) {
        list[0] = list[1];
        list[1] = nullptr;
    }
    if (list[1] == list[0])
        list[1] = nullptr;
}

// Expects a trapezoid that passed IsFlat, so only the first link each way is read. If the upper
// neighbour's list is {t, x} and nothing lies below t, it becomes {null, x}, which Tidy turns into
// {x, null}.
void Unlink(Trapezoid* t) {
    Trapezoid* a = t->above[0];
    Trapezoid* b = t->below[0];
    if (a) {
        for (unsigned i = 0; i < 2; ++i)
            if (a->below[i] == t)
                a->below[i] = b;
        Tidy(a->below);
    }
    if (b) {
        for (unsigned i = 0; i < 2; ++i)
            if (b->above[i] == t)
                b->above[i] = a;
        Tidy(b->above);
    }
}

}  // namespace

// One round of removal, true when it found something. The caller repeats it, because Unlink can
// take away a neighbour's second link and so make that neighbour flat. Freeing waits until the
// walk ends, as the walk still reads the links of flat trapezoids it has passed.
bool PathBuildRemoveFlat(PathBuilder* b) {
    std::vector<Node*> nodeList, stack, collected;
    if (!b->root)
        return false;
    stack.push_back(b->root);
    // Several parents can share a sink; the flag lets it in once, so it is freed once.
    auto collect = [&collected](Node* n) {
        if (!(n->flags & NODE_EVALUATED)) {
            n->flags |= NODE_EVALUATED;
            collected.push_back(n);
        }
    };
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Flag 4 marks nodes this walk has expanded, so shared nodes are handled once. It is
        // cleared below for the next round.
        if (n->flags & 4)
            continue;
        n->flags |= 4;
        nodeList.push_back(n);
        if (n->type == Y_NODE) {
            for (unsigned i = 0; i < 2; ++i) {
                Node* c = n->child[i];
                if (!c)
                    continue;
                if (!IsFlatSink(c)) {
                    stack.push_back(c);
                    continue;
                }
                collect(c);
                // Above the vertex the graph now leads down the flat run's
                // lower neighbours; below it, up its upper ones.
                Trapezoid* t = c->trapezoid;
                Trapezoid* next = i == 0 ? t->below[0] : t->above[0];
                // The step limit ends the search should the links form a ring. If no trapezoid
                // with height is found, the child becomes null, which the walks here and
                // PathBuildLocate accept.
                for (uint32_t steps = 0; next && IsFlat(next) && steps <= b->trapezoidCount; ++steps)
                    next = i == 0 ? next->below[0] : next->above[0];
                n->child[i] = next && !IsFlat(next) ? next->sink : nullptr;
            }
        } else if (n->type == X_NODE) {
            for (unsigned i = 0; i < 2; ++i) {
                Node* c = n->child[i];
                if (!c)
                    continue;
                if (!IsFlatSink(c)) {
                    stack.push_back(c);
                } else {
                    collect(c);
                    // Beside a segment there is no vertex to step across, so the side is simply
                    // left empty.
                    n->child[i] = nullptr;
                }
            }
        }
    }
    for (Node* n : nodeList)
        n->flags &= uint8_t(~4);
    for (Node* n : collected) {
        n->flags &= uint8_t(~NODE_EVALUATED);
        if (n == b->root)
            continue;
        Trapezoid* t = n->trapezoid;
        // Unlinking one at a time also dissolves runs. With flat F1 over flat F2, removing F1
        // gives F2 the neighbour above F1, and removing F2 then joins that one to whatever lies
        // below.
        Unlink(t);
        PathBuildFreeTrapezoid(b, t);
        PathBuildFreeNode(b, n);
    }
    return !collected.empty();
}

// Flag 1 on a sink means reached. The flood uses only the above and below links, so it does not
// pass through the segments at the sides. A second seed in an area already flooded stops at once.
void PathBuildFloodSeeds(PathBuilder* b) {
    std::vector<Trapezoid*> stack;
    for (const PathPointRecord& seed : b->seeds) {
        Trapezoid* start = PathBuildLocate(b, seed.x, seed.y);
        if (!start)
            continue;
        stack.push_back(start);
        while (!stack.empty()) {
            Trapezoid* t = stack.back();
            stack.pop_back();
            // A trapezoid can be pushed by several neighbours before it is first popped, so the
            // mark is tested again here.
            if (t->sink->flags & 1)
                continue;
            t->sink->flags |= 1;
            for (Trapezoid* n : {t->above[0], t->above[1], t->below[0], t->below[1]})
                if (n && !(n->sink->flags & 1))
                    stack.push_back(n);
        }
    }
}

// Iterative, and each node answers once: the graph shares nodes between
// parents, and a map's depth follows its segment count.
bool PathBuildMarkUnreached(PathBuilder* b, Node* root) {
    if (!root)
        return true;
    std::vector<Node*> stack{root};
    std::vector<Node*> evaluated;
    // A node is answered once it carries flag 2, unreached, or NODE_EVALUATED, which means
    // something below it was reached. A null child counts as unreached.
    auto answered = [](const Node* n) { return !n || (n->flags & (2 | NODE_EVALUATED)); };
    auto unreached = [](const Node* n) { return !n || (n->flags & 2); };
    while (!stack.empty()) {
        Node* n = stack.back();
        if (answered(n)) {
            stack.pop_back();
            continue;
        }
        if (n->type == SINK_NODE) {
            stack.pop_back();
            if (n->flags & 1) {
                n->flags |= NODE_EVALUATED;
                evaluated.push_back(n);
            } else {
                n->flags |= 2;
            }
            continue;
        }
        bool pending = false;
        for (Node* c : {n->child[1], n->child[0]}) {
            if (!answered(c)) {
                stack.push_back(c);
                pending = true;
            }
        }
        // The node stays on the stack under its children. When it surfaces again both have answers
        // and it can be decided from them.
        if (pending)
            continue;
        stack.pop_back();
        if (unreached(n->child[0]) && unreached(n->child[1])) {
            n->flags |= 2;
        } else {
            n->flags |= NODE_EVALUATED;
            evaluated.push_back(n);
        }
    }
    // Only the temporary answer is cleared. Flag 2 stays, since PathBuildRemoveUnreached works
    // from it.
    for (Node* n : evaluated)
        n->flags &= uint8_t(~NODE_EVALUATED);
    (void)b;
    return root->flags & 2;
}

// Needs a root, which PathBuildFinish ensures by returning early when the root itself is
// unreached. The trapezoids go without being unlinked: the flood marked each neighbour of a
// reached trapezoid, so no survivor links to one freed here.
void PathBuildRemoveUnreached(PathBuilder* b) {
    std::vector<Node*> stack{b->root}, walked, deleteQueue;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->flags & NODE_WALKED)
            continue;
        n->flags |= NODE_WALKED;
        walked.push_back(n);
        if ((n->flags & 2) && !(n->flags & 0x10)) {
            n->flags |= 0x10;
            deleteQueue.push_back(n);
        }
        if (n->type == SINK_NODE)
            continue;
        for (unsigned i = 0; i < 2; ++i) {
            Node* c = n->child[i];
            if (!c)
                continue;
            // The child is pushed before its link is cut. Otherwise the walk would lose the
            // unreached nodes below it and they would not be queued.
            stack.push_back(c);
            if (c->flags & 2)
                n->child[i] = nullptr;
        }
    }
    for (Node* n : walked)
        n->flags &= uint8_t(~NODE_WALKED);
    // Freeing comes after the walk, because an unreached node may still be named by a parent not
    // yet visited.
    for (Node* n : deleteQueue) {
        if (n == b->root)
            b->root = nullptr;
        if (n->type == SINK_NODE)
            PathBuildFreeTrapezoid(b, n->trapezoid);
        PathBuildFreeNode(b, n);
    }
}

bool PathBuildFinish(PathBuilder* b) {
    if (b->failed)
        return false;
    // Flat trapezoids go before the flood, so that seeds are located and neighbours followed in
    // the reduced graph. The round limit turns a removal that does not settle into a failure.
    for (uint32_t rounds = 0; PathBuildRemoveFlat(b); ++rounds) {
        if (rounds > b->trapezoidCount)
            return PathBuildFail(b, "flat trapezoids keep coming");
    }
    PathBuildFloodSeeds(b);
    // True means no sink was marked, either because there are no seeds or because none was
    // located.
    if (PathBuildMarkUnreached(b, b->root)) {
        LogWrite(2, "Path build: no seed point of map %u reaches a trapezoid", unsigned(b->map));
        b->failed = true;
        return false;
    }
    PathBuildRemoveUnreached(b);
    return true;
}
