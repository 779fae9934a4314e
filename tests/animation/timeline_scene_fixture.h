#pragma once
// A scene of posed tracks with its timeline, for the tests of the timeline's selection, the
// track commands and the rebuild of the rows: services that record what the manager asks of the
// object manager and the panels, posed tracks whose elements move between their poses, and the
// rows' selection written as one short text.

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/object_selection_services.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"

namespace timeline_scene_fixture {

class TimelineServices : public TrackServices, public ObjectSelectionServices {
  public:
    bool clearObjectSelection() override {
        scene->clearSelection(false);
        return true;
    }
    void recordSceneUndo(const UndoAction& /*action*/) override { ++undoRecords; }
    void rebuildFragments(const PtrArray<Object*>& objects) override {
        std::string names;
        for (const Object* object : objects)
            names += std::string(names.empty() ? "" : " ") + object->getName();
        rebuilt.push_back(names);
    }
    // The object manager's copy of a track's objects: each node copied at its place under the
    // root as "<name> copy", the copies put on a new track named from baseName.
    bool duplicateObjectsToNewTrack(const char* baseName,
                                    const PtrArray<DAGNode*>& nodes) override {
        if (!tracks) return false;
        PtrArray<DAGNode*> copies;
        for (DAGNode* node : nodes) {
            auto* copy = new TestMeshObject(scene, (std::string(node->getName()) + " copy").c_str());
            copy->linkParent(scene->getRoot());
            copy->getTransform() = node->getTransform();
            copies.append(copy);
        }
        tracks->createTrack(baseName, copies, AnimTrack::kObjectTrack, true, true, true, false, -1,
                            true);
        return true;
    }
    bool objectListHasLayerFor(DAGNode* node) override {
        for (const std::string& name : layers)
            if (node && name == node->getName()) return true;
        return false;
    }

    OrvikTrackManager* tracks = nullptr;
    int undoRecords = 0;
    std::vector<std::string> rebuilt;
    std::vector<std::string> layers;
};

class TimelineSceneTest : public TrackSceneTest {
  protected:
    TimelineSceneTest()
        : timelineScope_(timelineServices),
          timelineSelectionScope_(timelineServices),
          timelinePlayback_(timelineServices) {
        timelineServices.scene = &scene;
        timelineServices.tracks = &manager;
    }

    // A track on a node of the name holding it and the elements, with segments over the frame
    // ranges (kinds: 'p' pose, 't' transition); each element is moved by `step` in x
    // before each pose is made, so the poses differ.
    AnimTrack* posedTrack(const char* name, std::initializer_list<DAGNode*> elements,
                          const std::string& kinds, std::initializer_list<std::pair<int, int>> ranges,
                          double step = 10.0) {
        AnimTrack* t = track((std::string(name) + "_AnimTrack").c_str());
        TestMeshObject* trackNode = placedObject(name, 0.0);
        t->setTrackNode(trackNode);
        // The track's node leads its elements, as on a track the manager makes.
        PtrArray<DAGNode*> list = nodeList(elements);
        list.insertAfter(trackNode, -1);
        t->setAssociatedObjects(list);
        int k = 0;
        for (const auto& [first, last] : ranges) {
            const bool transition = kinds[k++] == 't';
            if (!transition)
                for (DAGNode* node : elements) {
                    Vector3 at = node->getTransform().getTranslate();
                    at[0] += step;
                    node->getTransform().setTranslate(at);
                }
            addSegment(*t, first, last, transition)->setObjectElements(list);
        }
        return t;
    }
    // A timeline with one row per track of the scene, in order.
    ShownTimeline& timeline() {
        if (!timeline_) {
            timeline_ = std::make_unique<ShownTimeline>(manager);
            manager.setRowsShown(true);
        }
        return *timeline_;
    }
    AnimTrackSegment* control(int row, int segment) {
        return timeline().getRow(row)->getSegment(segment);
    }
    // The rows' states, one word per row: 'R' for a row whose track is selected ('r' not), then
    // one letter per segment: 'C' selected and current, 'S' selected, 'c' current only, '-'.
    std::string states() {
        std::string out;
        for (int r = 0; r < timeline().getRowCount(); ++r) {
            const AnimTrack* row = timeline().getRow(r);
            if (!out.empty()) out += ' ';
            out += row && row->isSelected() ? 'R' : 'r';
            for (int s = 0; s < row->getSegmentCount(); ++s) {
                const AnimTrackSegment* c = row->getSegment(s);
                out += c->isSelected() ? (c->isCurrent() ? 'C' : 'S') : (c->isCurrent() ? 'c' : '-');
            }
        }
        return out;
    }
    // The scene's selection by name, in order.
    std::string selection() {
        std::string out;
        for (int i = 0; i < scene.getSelectionCount(); ++i)
            out += std::string(out.empty() ? "" : " ") + scene.getSelected(i)->getName();
        return out;
    }
    void select(std::initializer_list<SceneMember*> members) {
        scene.clearSelection(false);
        for (SceneMember* member : members)
            scene.addToSelection(member, 0, false);
    }
    // Each track's segments as "kind first-last" words, tracks separated by " | ".
    static std::string layout(const AnimTrack& t) {
        std::string out;
        for (const AnimTrackSegment* s : t.getSegments())
            out += std::string(out.empty() ? "" : " ") + (s->isTransition() ? "t" : "p") +
                   std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd());
        return out;
    }

    TimelineServices timelineServices;
    ScopedService<AnimationServices> timelineScope_;
    ScopedService<ObjectSelectionServices> timelineSelectionScope_;
    ScopedService<TimelinePlayback> timelinePlayback_;
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline_;
};

}  // namespace timeline_scene_fixture
