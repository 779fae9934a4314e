// The timeline's tracks follow the rows: after rows were reordered or moved under another track
// row, each track holds its nodes in row order, with the row hierarchy as their parents, through
// the real track manager and a timeline of the document's tracks.

#include <optional>
#include <string>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "tests/animation/shown_timeline.h"
#include "tests/app/layers/layer_row_fixture.h"
#include "tests/managers/manager_fixture.h"

namespace layer_rows {
namespace {

struct TrackOrderManagers : manager_fixture::ManagerTest {
    TrackOrderManagers() { trackManager.setRowsShown(true); }
    ~TrackOrderManagers() override { trackManager.setRowsShown(false); }
    void TestBody() override {}
    using ManagerTest::addNull;
    using ManagerTest::scene;
    using ManagerTest::trackManager;

    // A track of the node with the elements (the node first) and one pose over frames 0-9.
    AnimTrack* track(DAGNode* node, std::initializer_list<DAGNode*> elements) {
        auto* t = new AnimTrack(&scene(), (std::string(node->getName()) + "_AnimTrack").c_str(),
                                AnimTrack::kObjectTrack);
        t->setTrackNode(node);
        PtrArray<DAGNode*> nodes, cameras;
        for (DAGNode* e : elements)
            nodes.append(e);
        t->setAssociatedObjects(nodes);
        t->insertSegment(nodes, cameras, AnimTrack::kPoseKind, 0, 9);
        t->updateSegments(-1);
        return t;
    }

    ShownTimeline timeline{trackManager};
};

class LayerRowTrackOrder : public LayerRowTest {
  protected:
    void SetUp() override {
        LayerRowTest::SetUp();
        registerAnimTrackClass();
        managers.emplace();
        list.tracks = &managers->trackManager;
    }
    void TearDown() override {
        list.tops.clear();
        rows.clear();
        managers.reset();
        LayerRowTest::TearDown();
    }

    OrvikLayer* trackRowFor(DAGNode* node, std::initializer_list<OrvikLayer*> children) {
        OrvikLayer* row = plainRow(node);
        row->setTrackRow(true);
        for (OrvikLayer* child : children)
            row->addChildRow(child, nullptr, false);
        rows.emplace_back(row);
        list.tops.push_back(row);
        return row;
    }
    OrvikLayer* plainRow(DAGNode* node, std::initializer_list<OrvikLayer*> children = {}) {
        auto* row = new OrvikLayer(vqRect(0, 0, kListWidth, OrvikLayer::kRowHeight), holder.get(),
                                   "OrvikLayer", 0, OrvikLayer::kTrackRow);
        row->setHost(&list);
        row->setMember(node);
        for (OrvikLayer* child : children)
            row->addChildRow(child, nullptr, false);
        return row;
    }
    void applyRowOrder() {
        int rowCounter = -1, trackIndex = -1, elementIndex = -1;
        for (OrvikLayer* top : list.tops)
            top->applyRowOrderToTracks(nullptr, &rowCounter, &trackIndex, &elementIndex);
    }
    // The track's elements at frame 0 as "name<parent" ("name" alone under the track's node).
    static std::vector<std::string> elementsOf(const AnimTrack* track) {
        std::vector<std::string> out;
        PtrArray<DAGNode*> elements;
        track->collectElements(elements, 0.0);
        PtrArray<AnimTrackSegment*> inForce;
        track->segmentsInForce(inForce, 0.0);
        for (DAGNode* e : elements) {
            std::string text = e->getName();
            const AnimElementCache* cache =
                inForce.count() ? inForce[0]->findCacheOfObject(e) : nullptr;
            const char* parent = cache ? cache->getParentRef().getName() : "";
            if (e != track->getTrackNode() && parent[0] &&
                parent != std::string(track->getTrackNode()->getName()))
                text += std::string("<") + parent;
            out.push_back(text);
        }
        return out;
    }

    std::optional<TrackOrderManagers> managers;
};

TEST_F(LayerRowTrackOrder, TracksHoldTheirNodesInRowOrderWithRowParents) {
    TrackOrderManagers& m = *managers;
    DAGNode* g = m.addNull("G");
    DAGNode* a = m.addNull("A", g);
    DAGNode* b = m.addNull("B", g);
    DAGNode* c = m.addNull("C", g);
    DAGNode* h = m.addNull("H");
    DAGNode* d = m.addNull("D", h);
    AnimTrack* first = m.track(g, {g, a, b, c});
    AnimTrack* second = m.track(h, {h, d});
    ASSERT_EQ(elementsOf(first), (std::vector<std::string>{"G", "A", "B", "C"}));

    // The rows: C first, then A with B below it; D moved from the second track to the first.
    OrvikLayer* bRow = plainRow(b);
    trackRowFor(g, {plainRow(c), plainRow(a, {bRow}), plainRow(d)});
    trackRowFor(h, {});
    applyRowOrder();
    EXPECT_EQ(elementsOf(first), (std::vector<std::string>{"G", "C", "A", "B<A", "D"}));
    EXPECT_EQ(elementsOf(second), (std::vector<std::string>{"H"}));
}

}  // namespace
}  // namespace layer_rows
