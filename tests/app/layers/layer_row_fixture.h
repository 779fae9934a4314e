#pragma once
// Layer rows over a real scene on the headless window layer: a scene of a group with children,
// a text-block null with its characters, a camera and a light; rows built for it as a list
// builds them (one row per node, children nested); and a stand-in for the list around the rows
// (the list itself is built elsewhere), answering the row's questions over its top-level rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_host.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace layer_rows {

// The rows' list, reduced to the walks over its top-level rows that a row asks for.
class StandInLayerList : public OrvikLayerHost {
  public:
    std::vector<OrvikLayer*> tops;
    int renamesCommitted = 0;
    int moveToNewTrackRequests = 0;

    void commitRenames() override {
        ++renamesCommitted;
        for (OrvikLayer* top : tops) {
            PtrArray<OrvikLayer*> rows;
            top->collectTree(rows);
            for (OrvikLayer* row : rows)
                row->commitRename();
        }
    }
    OrvikLayer* firstSelectedVisibleRow() override {
        for (OrvikLayer* top : tops)
            if (OrvikLayer* row = top->firstSelectedVisibleRow()) return row;
        return nullptr;
    }
    void deselectAll() override {
        for (OrvikLayer* top : tops)
            top->deselectTree();
    }
    OrvikLayer* findParentRow(OrvikLayer* row) override {
        for (OrvikLayer* top : tops)
            if (OrvikLayer* parent = top->findParentRow(row, nullptr)) return parent;
        return nullptr;
    }
    int visibleIndexOf(OrvikLayer* row) override {
        int first = 0;
        for (OrvikLayer* top : tops) {
            int counter = first;
            const int at = top->visibleIndexOf(row, &counter);
            if (at >= 0) return at;
            first += top->countRows(true);
        }
        return -1;
    }
    OrvikLayer* visibleRowAt(int position) override {
        int first = 0;
        for (OrvikLayer* top : tops) {
            int counter = first;
            if (OrvikLayer* row = top->visibleRowAt(position, &counter)) return row;
            first += top->countRows(true);
        }
        return nullptr;
    }
    void requestMoveToNewTrack() override { ++moveToNewTrackRequests; }
    OrvikTrackManager* trackManager() override { return tracks; }
    bool forwardKeyDown(vqEvent& event) override {
        keysForwarded.push_back(event.keyCode());
        return true;
    }

    std::vector<int> keysForwarded;

    OrvikTrackManager* tracks = nullptr;

    // Lays the list out from y 0 and numbers it from 0, as the list does after every change.
    void layout(int width) {
        int x = 0, y = 0, id = 0;
        for (OrvikLayer* top : tops)
            top->layoutTree(&x, &y, 0, width, false);
        for (OrvikLayer* top : tops)
            top->assignIds(&id);
    }
};

class LayerRowTest : public tktest::ToolkitTest {
  protected:
    static constexpr int kListWidth = 300;

    void SetUp() override {
        tktest::ToolkitTest::SetUp();
        scene = std::make_unique<SceneX>("Layers");
        holder = std::make_unique<tktest::LoggingPanel>(log, vqRect(0, 0, kListWidth, 600));
    }
    void TearDown() override {
        list.tops.clear();
        rows.clear();
        holder.reset();
        scene.reset();
        tktest::ToolkitTest::TearDown();
    }

    DAGNode* topLevel(DAGNode* node) {
        node->linkParent(scene->getRoot());
        return node;
    }
    DAGNode* under(DAGNode* parent, DAGNode* node) {
        node->linkParent(parent);
        return node;
    }
    DAGNode* null3D(const char* name) {
        return ObjectP::createNullObject(scene.get(), name, ObjectP::kNull3D);
    }

    // "Logo" (a null) holding "Ring" and "Star", "Star" holding "Spark"; "Hello" (a text-block
    // null) holding its five characters; "Camera"; "Light".
    void buildFixtureScene() {
        logo = topLevel(null3D("Logo"));
        ring = under(logo, null3D("Ring"));
        star = under(logo, null3D("Star"));
        spark = under(star, null3D("Spark"));
        hello = topLevel(ObjectP::createNullObject(scene.get(), "Hello", ObjectP::kNullTextBlock));
        const char* letters[] = {"H", "e", "l", "l.1", "o"};
        for (const char* letter : letters)
            characters.push_back(under(hello, null3D(letter)));
        camera = topLevel(new CameraX(scene.get(), "Camera"));
        light = topLevel(new LightX(scene.get(), "Light"));
        // Objects start closed; the user opened these.
        for (DAGNode* node : {logo, star, hello})
            node->setOpenHierarchy(true);
    }

    // A row of the kind for the node with a row for every node below it, as the list builds them.
    OrvikLayer* rowFor(DAGNode* node, int kind = OrvikLayer::kObjectRow) {
        auto* row = new OrvikLayer(vqRect(0, 0, kListWidth, OrvikLayer::kRowHeight), holder.get(),
                                   "OrvikLayer", 0, kind);
        row->setHost(&list);
        row->setMember(node);
        for (int i = 0; i < node->countChildren(false); ++i)
            row->addChildRow(rowFor(node->getChild(i), kind), nullptr, false);
        return row;
    }
    // Rows for every top-level node of the scene, laid out and refreshed from the members.
    void buildRows(int kind = OrvikLayer::kObjectRow) {
        list.tops.clear();
        rows.clear();
        DAGNode* root = scene->getRoot();
        for (int i = 0; i < root->countChildren(false); ++i) {
            rows.emplace_back(rowFor(root->getChild(i), kind));
            list.tops.push_back(rows.back().get());
        }
        for (OrvikLayer* top : list.tops)
            top->refreshFromMember();
        list.layout(kListWidth);
    }
    // Takes a top-level row out of the list, for a parent row to own.
    OrvikLayer* takeTopRow(OrvikLayer* row) {
        list.tops.erase(std::find(list.tops.begin(), list.tops.end(), row));
        for (auto& owned : rows)
            if (owned.get() == row) owned.release();
        return row;
    }
    OrvikLayer* rowOf(const DAGNode* node) {
        for (OrvikLayer* top : list.tops) {
            PtrArray<OrvikLayer*> all;
            top->collectTree(all);
            for (OrvikLayer* row : all)
                if (row->getMemberNode() == node) return row;
        }
        return nullptr;
    }
    // The commands the holder heard since the last call, as "id:value".
    std::vector<std::string> commandsHeard() {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("command ", 0) == 0) out.push_back(line.substr(8));
        log.clear();
        return out;
    }
    // Everything the holder heard since the last call, in order: commands as "id:value" and the
    // rows' own changes as "change id:what" (tests/support/control_change_text.h).
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.rfind("command ", 0) == 0) out.push_back(line.substr(8));
            // The changes' lines begin with the id they came under.
            else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                out.push_back("change " + line);
        }
        log.clear();
        return out;
    }
    static std::string cmd(int id, int value) {
        return std::to_string(id) + ":" + std::to_string(value);
    }

    tktest::Log log;
    std::unique_ptr<SceneX> scene;
    std::unique_ptr<tktest::LoggingPanel> holder;
    StandInLayerList list;
    std::vector<std::unique_ptr<OrvikLayer>> rows;
    DAGNode *logo = nullptr, *ring = nullptr, *star = nullptr, *spark = nullptr;
    DAGNode *hello = nullptr, *camera = nullptr, *light = nullptr;
    std::vector<DAGNode*> characters;
};

}  // namespace layer_rows
