#include "render/kd_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A tree over plain boxes: an object is hit where the ray enters its box (at 0 from inside).
struct BoxSet {
    std::vector<KdBox> boxes;

    static void bounds(void* context, int index, KdBox& box) {
        box = static_cast<BoxSet*>(context)->boxes[index];
    }
    static bool clipped(void* context, int index, const KdBox& clip, KdBox& box) {
        return boxIntersect(static_cast<BoxSet*>(context)->boxes[index], clip, box);
    }
    // The parameter where the ray meets box i, or -1.
    double hitDistance(int i, const Vector3& o, const Vector3& d) const {
        double entry, exit;
        int entryAxis, exitAxis;
        if (!rayBoxIntervalFromDirection(boxes[i], o, d, entry, entryAxis, exit, exitAxis) ||
            exit < 0.0)
            return -1.0;
        return std::max(entry, 0.0);
    }
    double bruteForce(const Vector3& o, const Vector3& d, double limit) const {
        double best = limit;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            double t = hitDistance(i, o, d);
            if (t >= 0.0 && t < best) best = t;
        }
        return best;
    }
};

struct Query {
    const BoxSet* set;
    Vector3 o, d;
    int calls = 0;
};

bool boxCallback(void* context, void* argument, int index, double& nearest) {
    Query& q = *static_cast<Query*>(argument);
    EXPECT_EQ(context, q.set);
    ++q.calls;
    double t = q.set->hitDistance(index, q.o, q.d);
    if (t < 0.0 || !(t < nearest)) return false;
    nearest = t;
    return true;
}

bool leafCallback(void* context, void* argument, int count, const int* indices,
                  double& nearest) {
    bool hit = false;
    for (int i = 0; i < count; ++i)
        hit = boxCallback(context, argument, indices[i], nearest) || hit;
    return hit;
}

// The nearest hit the tree reports (the limit, or the largest double, when none).
double treeNearest(const KdTree& tree, const BoxSet& set, KdStack& stack, const Vector3& o,
                   const Vector3& d, double limit, bool perLeaf) {
    Query q{&set, o, d};
    // The callbacks lower the nearest distance they are given; read it back through a wrapper.
    struct Capture {
        Query* q;
        double best;
    } capture{&q, limit};
    auto objectWrap = [](void* context, void* argument, int index, double& nearest) {
        Capture& c = *static_cast<Capture*>(argument);
        bool hit = boxCallback(context, c.q, index, nearest);
        if (hit) c.best = std::min(c.best, nearest);
        return hit;
    };
    auto leafWrap = [](void* context, void* argument, int count, const int* indices,
                       double& nearest) {
        Capture& c = *static_cast<Capture*>(argument);
        bool hit = leafCallback(context, c.q, count, indices, nearest);
        if (hit) c.best = std::min(c.best, nearest);
        return hit;
    };
    bool limited = limit < std::numeric_limits<double>::max();
    if (perLeaf)
        tree.traverseLeaves(&capture, stack, o, d, leafWrap, limit, limited);
    else
        tree.traverseObjects(&capture, stack, o, d, objectWrap, limit, limited);
    return capture.best;
}

std::unique_ptr<KdTree> buildTree(BoxSet& set, int costModel = 0, int storage = 6) {
    auto tree = std::make_unique<KdTree>();
    tree->setObjects(&set, nullptr, 0);
    tree->setFixedCost(8.0);
    tree->setCostModel(costModel);
    tree->setStorageMultiplier(storage);
    tree->build(static_cast<int>(set.boxes.size()), BoxSet::bounds, BoxSet::clipped);
    return tree;
}

// ------------------------------------------------------------------------------ box sets

BoxSet randomBoxes(int count, double extent, double size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(0, extent), length(0, size);
    BoxSet set;
    for (int i = 0; i < count; ++i) {
        KdBox b;
        for (int a = 0; a < 3; ++a) {
            b[a] = place(random);
            b[a + 3] = b[a] + length(random);
        }
        set.boxes.push_back(b);
    }
    return set;
}

// Boxes flat on one axis (each a square in a plane), many of them in shared planes.
BoxSet flatBoxes(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> plane(0, 9), axisOf(0, 2);
    std::uniform_real_distribution<double> place(0, 10), length(0.1, 2);
    BoxSet set;
    for (int i = 0; i < count; ++i) {
        int flatAxis = axisOf(random);
        KdBox b;
        for (int a = 0; a < 3; ++a) {
            if (a == flatAxis) {
                b[a] = b[a + 3] = plane(random);
            } else {
                b[a] = place(random);
                b[a + 3] = b[a] + length(random);
            }
        }
        set.boxes.push_back(b);
    }
    return set;
}

// Long bars crossing each other along all three axes: every split cuts many of them.
BoxSet crossingBars(int perAxis) {
    BoxSet set;
    for (int a = 0; a < 3; ++a) {
        for (int i = 0; i < perAxis; ++i) {
            for (int j = 0; j < perAxis; ++j) {
                KdBox b;
                int u = (a + 1) % 3, v = (a + 2) % 3;
                b[a] = 0;
                b[a + 3] = 10;
                b[u] = 10.0 * i / perAxis;
                b[u + 3] = b[u] + 0.2;
                b[v] = 10.0 * j / perAxis;
                b[v + 3] = b[v] + 0.2;
                set.boxes.push_back(b);
            }
        }
    }
    return set;
}

BoxSet identicalBoxes(int count) {
    BoxSet set;
    set.boxes.assign(count, KdBox{1, 2, 3, 4, 5, 6});
    return set;
}

struct SetCase {
    const char* name;
    BoxSet set;
};

std::vector<SetCase> boxSetCases() {
    return {
        {"random small", randomBoxes(400, 10, 1, 1)},
        {"random large overlapping", randomBoxes(150, 10, 6, 2)},
        {"flat in shared planes", flatBoxes(300, 3)},
        {"crossing bars", crossingBars(8)},
        {"identical", identicalBoxes(50)},
    };
}

// A ray from a random point of [-2, 12]^3 in a random direction.
void randomRay(std::mt19937& random, Vector3& o, Vector3& d) {
    std::uniform_real_distribution<double> place(-2, 12);
    std::normal_distribution<double> gauss;
    o = {place(random), place(random), place(random)};
    d = {gauss(random), gauss(random), gauss(random)};
}

// ------------------------------------------------------------------------------ tests

TEST(KdTree, NearestHitsAgreeWithBruteForceForEverySetCostModelAndStorage) {
    for (SetCase& c : boxSetCases()) {
        for (int model = 0; model <= 3; ++model) {
            for (int storage : {0, 1, 6}) {
                SCOPED_TRACE(std::string(c.name) + " model " + std::to_string(model) +
                             " storage " + std::to_string(storage));
                std::unique_ptr<KdTree> treeOwner = buildTree(c.set, model, storage);
    const KdTree& tree = *treeOwner;
                EXPECT_LE(tree.getStatistics().depth, KdTree::kMaxDepth);
                KdStack stack;
                std::mt19937 random(7);
                for (int r = 0; r < 300; ++r) {
                    Vector3 o, d;
                    randomRay(random, o, d);
                    double limit = r % 3 == 0 ? 4.0 : std::numeric_limits<double>::max();
                    double expected = c.set.bruteForce(o, d, limit);
                    ASSERT_EQ(treeNearest(tree, c.set, stack, o, d, limit, false), expected)
                        << "ray " << r;
                    ASSERT_EQ(treeNearest(tree, c.set, stack, o, d, limit, true), expected)
                        << "ray " << r << " per leaf";
                }
            }
        }
    }
}

TEST(KdTree, RaysLyingInSplitPlanesVisitBothSides) {
    for (SetCase& c : boxSetCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KdTree> treeOwner = buildTree(c.set);
    const KdTree& tree = *treeOwner;
        KdStack stack;
        std::mt19937 random(11);
        int planes = 0;
        for (int i = 0; i < tree.getNodeCount(); ++i) {
            const KdNode& node = tree.getNode(i);
            if (node.kind == KdNode::kLeaf) continue;
            ++planes;
            for (int r = 0; r < 4; ++r) {
                Vector3 o, d;
                randomRay(random, o, d);
                o[node.kind] = node.split;
                d[node.kind] = 0.0;
                double none = std::numeric_limits<double>::max();
                ASSERT_EQ(treeNearest(tree, c.set, stack, o, d, none, false),
                          c.set.bruteForce(o, d, none))
                    << "node " << i;
            }
        }
        if (c.set.boxes.size() > 100) {
            EXPECT_GT(planes, 0);
        }
    }
}

TEST(KdTree, OneObjectIsASingleLeaf) {
    BoxSet set;
    set.boxes = {{0, 0, 0, 1, 2, 3}};
    std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
    ASSERT_EQ(tree.getNodeCount(), 1);
    EXPECT_EQ(tree.getNode(0).kind, KdNode::kLeaf);
    EXPECT_EQ(tree.getNode(0).right, 1u);
    EXPECT_EQ(tree.getNode(0).parent, KdNode::kNone);
    KdTreeStatistics stats = tree.getStatistics();
    EXPECT_EQ(stats.leaves, 1);
    EXPECT_EQ(stats.depth, 0);
}

// The leaf that holds object index, or -1.
int leafHolding(const KdTree& tree, int index) {
    for (int i = 0; i < tree.getNodeCount(); ++i) {
        const KdNode& node = tree.getNode(i);
        if (node.kind != KdNode::kLeaf) continue;
        for (uint32_t k = 0; k < node.right; ++k)
            if (tree.getLeafObjects(node)[k] == index) return i;
    }
    return -1;
}

TEST(KdTree, AnObjectFlatInTheSplitPlaneGoesToTheSideOfTheFartherHalf) {
    struct Case {
        double cube, flat, other;
        bool flatGoesLeft;
    };
    // A unit cube with a square flat against one of its faces, and a cube far away: the root
    // splits at the flat square's plane. In the lower half of the interval the square goes left,
    // in the upper half right (with the cube beside it either way).
    for (const Case& c : {Case{0, 1, 9, true}, Case{9, 9, 0, false}}) {
        BoxSet set;
        set.boxes = {{c.cube, 0, 0, c.cube + 1, 1, 1},
                     {c.flat, 0, 0, c.flat, 1, 1},
                     {c.other, 0, 0, c.other + 1, 1, 1}};
        std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
        const KdNode& root = tree.getNode(0);
        ASSERT_EQ(root.kind, 0u);
        EXPECT_EQ(root.split, c.flat);
        int flatLeaf = leafHolding(tree, 1);
        ASSERT_GE(flatLeaf, 0);
        // Climb to the root's child that holds the flat square (the cube beside it may be split
        // off further down).
        int node = flatLeaf;
        while (tree.getNode(node).parent != 0)
            node = static_cast<int>(tree.getNode(node).parent);
        EXPECT_EQ(static_cast<uint32_t>(node), c.flatGoesLeft ? root.left : root.right);
    }
}

TEST(KdTree, RaysOutsideTheRootBoxOrWithoutUsableDirectionVisitNothing) {
    BoxSet set = randomBoxes(50, 10, 1, 5);
    std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Vector3 o, d;
    };
    const Case cases[] = {
        {"parallel to x, outside the y slab", {5, -5, 5}, {1, 0, 0}},
        {"parallel to the z axis, outside the x slab", {20, 5, 5}, {0, 0, -1}},
        {"pointing away from the box", {5, 5, 20}, {0, 0.1, 1}},
        {"no direction", {5, 5, 5}, {0, 0, 0}},
        {"direction not a number", {5, 5, 5}, {nan, 1, 0}},
        {"direction infinite", {5, 5, 5}, {inf, 0, 0}},
        {"origin not a number", {nan, 5, 5}, {1, 0, 0}},
    };
    KdStack stack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query q{&set, c.o, c.d};
        EXPECT_FALSE(tree.traverseObjects(&q, stack, c.o, c.d, boxCallback, 0, false));
        EXPECT_EQ(q.calls, 0);
        // With a limit the answer is that a limit is in force, still without visiting.
        EXPECT_TRUE(tree.traverseObjects(&q, stack, c.o, c.d, boxCallback, 3.0, true));
        EXPECT_EQ(q.calls, 0);
    }
}

TEST(KdTree, ObjectsThatCannotBeHitAreLeftOutAndNoObjectGivesAnEmptyTree) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    BoxSet set;
    set.boxes = {{nan, 0, 0, 1, 1, 1}, {0, 0, 0, inf, 1, 1}, {2, 2, 2, 1, 1, 1},
                 {0, 0, 0, 1, 1, 1}};
    std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
    EXPECT_EQ(tree.getObjectCount(), 4);
    EXPECT_EQ(tree.getStatistics().objectsAtLeaves, 1);
    EXPECT_EQ(tree.getRootBox(), (KdBox{0, 0, 0, 1, 1, 1}));
    KdStack stack;
    EXPECT_EQ(treeNearest(tree, set, stack, {0.5, 0.5, -1}, {0, 0, 1},
                          std::numeric_limits<double>::max(), false),
              1.0);

    BoxSet none;
    std::unique_ptr<KdTree> emptyOwner = buildTree(none);
    const KdTree& empty = *emptyOwner;
    EXPECT_EQ(empty.getStatistics().objectsAtLeaves, 0);
    Query q{&none, {0, 0, 0}, {1, 1, 1}};
    EXPECT_FALSE(empty.traverseObjects(&q, stack, q.o, q.d, boxCallback, 0, false));
    EXPECT_EQ(q.calls, 0);

    std::unique_ptr<KdTree> cleared = buildTree(set);
    cleared->clear();
    EXPECT_FALSE(cleared->traverseObjects(&q, stack, q.o, q.d, boxCallback, 0, false));
}

TEST(KdTree, ManyIdenticalObjectsMakeOneLeafQuickly) {
    BoxSet set = identicalBoxes(200000);
    std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
    KdTreeStatistics stats = tree.getStatistics();
    EXPECT_EQ(stats.depth, 0);
    EXPECT_EQ(stats.objectsAtLeaves, 200000);
}

TEST(KdTree, TheIndexTableNamesTheObjectsToTheCallbacks) {
    BoxSet set = randomBoxes(30, 10, 1, 9);
    std::vector<int> table;
    for (int i = 0; i < 30; ++i)
        table.push_back(29 - i);
    // Object i of the tree is box 29 - i: the callbacks must get the table's entries.
    KdTree tree;
    tree.setObjects(&set, table.data(), 30);
    tree.setFixedCost(8.0);
    // Asked for more objects than the table names, the tree takes the table's.
    tree.build(40, BoxSet::bounds, BoxSet::clipped);
    EXPECT_EQ(tree.getObjectCount(), 30);
    KdStack stack;
    std::mt19937 random(3);
    for (int r = 0; r < 200; ++r) {
        Vector3 o, d;
        randomRay(random, o, d);
        double none = std::numeric_limits<double>::max();
        ASSERT_EQ(treeNearest(tree, set, stack, o, d, none, false), set.bruteForce(o, d, none));
    }
}

TEST(KdTree, AFirstHitWalkStopsAtTheFirstHit) {
    BoxSet set = randomBoxes(400, 10, 1, 4);
    std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
    KdStack stack;
    std::mt19937 random(8);
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
        Vector3 o, d;
        randomRay(random, o, d);
        Query q{&set, o, d};
        bool any = tree.traverseObjects(&q, stack, o, d, boxCallback, 0, false, true);
        EXPECT_EQ(any, set.bruteForce(o, d, std::numeric_limits<double>::max()) <
                           std::numeric_limits<double>::max());
        if (any) {
            ++hits;
            EXPECT_EQ(stack.objectsTested > 0, true);
        }
    }
    EXPECT_GT(hits, 50);
}

std::string printed(void (*print)(FILE*, const void*), const void* what) {
    FILE* file = std::tmpfile();
    print(file, what);
    std::string text(std::ftell(file), '\0');
    std::rewind(file);
    size_t read = std::fread(text.data(), 1, text.size(), file);
    text.resize(read);
    std::fclose(file);
    return text;
}

TEST(KdTree, ReportsPrintTheTreeAndRunStatistics) {
    // Two boxes side by side: a root split with two leaves of one object each.
    BoxSet set;
    set.boxes = {{0, 0, 0, 1, 1, 1}, {1, 0, 0, 2, 1, 1}};
    std::unique_ptr<KdTree> treeOwner = buildTree(set);
    const KdTree& tree = *treeOwner;
    EXPECT_EQ(printed([](FILE* f, const void* t) {
                  static_cast<const KdTree*>(t)->printStatistics(f);
              }, &tree),
              "KdTree statistics:\n"
              "       Number of objects: 2.\n"
              "       Number of nodes: 3.\n"
              "       Number of leaves: 2.\n"
              "       Number of empty leaves: 0.\n"
              "       Objects at leaves:  Total number is 2.  Average per leaf: 1.00000.\n"
              "       Depth: 1.\n"
              "       Mean depths: All nodes, 0.66667.  Leaf nodes, 1.00000.\n");

    KdStack stack;
    Query q{&set, {-1, 0.5, 0.5}, {1, 0, 0}};
    tree.traverseObjects(&q, stack, q.o, q.d, boxCallback, 0, false);
    KdRayStats stats;
    stats.raysTraced = 2;
    stats.takeTreeCounters(stack);
    EXPECT_EQ(stats.nodesTraversed, stack.nodesTraversed);
    EXPECT_EQ(printed([](FILE* f, const void* s) {
                  static_cast<const KdRayStats*>(s)->print(f);
              }, &stats),
              "Run time statistics:\n"
              "  Number of rays traced = 2.\n"
              "  Number of shadow feelers = 0.\n"
              "  KdTree: Nodes traversed, 2.  Non-empty leaves traversed, 1.\n"
              "          Objects tested, 1.  Mean number per leaf, 1.000000.\n"
              "  Kd per ray: Nodes, 1.000000. Leaves, 0.500000. Objects, 0.500000.\n");
    stats.clear();
    EXPECT_EQ(stats.raysTraced, 0);
}

}  // namespace
