#pragma once
// A cloth for flag-cluster tests: a flat grid whose particle (u, v) lies at (u, -v) times the
// cell size, with z the fraction of the frame asked for (0 the previous position, 1 the current),
// counting what its owner asks of it; and object services that build it from a flag unit.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "objects/flags/flag_simulation.h"
#include "objects/flags/flag_unit.h"
#include "tests/objects/fake_object_services.h"

class FakeFlagSimulation : public FlagSimulation {
  public:
    FakeFlagSimulation(int columns, int rows, int width, int height, double cell)
        : columns_(columns), rows_(rows), width_(width), height_(height), cell_(cell) {}

    int simulateToFrame(int frame, bool /*restart*/, bool simulate) override {
        ++simulateCalls;
        frame_ = simulate ? std::max(frame, 0) : 0;
        return 0;
    }
    int getSimulatedFrame() override { return frame_; }
    int preRoll(int frames) override {
        preRolls.push_back(frames);
        frame_ = frames;
        return frames;
    }
    void setPlacementOnly(const Matrix4& matrix, const Vector3& offset) override {
        placements.push_back(matrix);
        offsets.push_back(offset);
    }
    void clearCache() override { ++cacheClears; }
    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    Vector3 positionAt(int u, int v, double t) const override {
        return {u * cell_, -v * cell_, std::clamp(t, 0.0, 1.0)};
    }
    Vector3 normalAt(int, int) const override { return {0.0, 0.0, 1.0}; }
    AttachedSimulation* attachment() override { return nullptr; }
    const AStringArray& notes() const override { return notes_; }

    int simulateCalls = 0;
    int cacheClears = 0;
    std::vector<int> preRolls;
    std::vector<Matrix4> placements;
    std::vector<Vector3> offsets;

  private:
    int columns_, rows_, width_, height_;
    double cell_;
    int frame_ = 0;
    AStringArray notes_;
};

// Object services whose cloth is the fake above (the cell 10 units), and whose animation manager
// animates the nodes named in animatedRow over the frames [frameStart, frameEnd).
class FakeFlagServices : public FakeObjectServices {
  public:
    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override {
        // The grid a cloth takes from the unit's counts.
        auto made = std::make_unique<FakeFlagSimulation>(
            FlagSimulation::gridSide(unit.Nu), FlagSimulation::gridSide(unit.Nv),
            int(std::trunc(unit.Width) * unit.ScaleX), int(std::trunc(unit.Height) * unit.ScaleY),
            10.0);
        last = made.get();
        ++built;
        return made;
    }
    void setCurrentFlag(FlagUnit* unit, FlagSimulation* simulation) override {
        currentUnit = unit;
        currentSimulation = simulation;
    }
    int findTrackRowForNode(SceneMember* node) override { return node == animated ? 3 : -1; }
    int sceneCurrentFrame(Scene*) override { return currentFrame; }
    int sceneFrameStart(Scene*) override { return frameStart; }
    int sceneFrameEnd(Scene*) override { return frameEnd; }
    void evaluateForSimulation(Scene*, int frame, int row) override {
        evaluated.push_back(frame);
        lastRow = row;
        if (onEvaluate) onEvaluate(frame);
    }
    void goToFrame(Scene*, int frame) override { wentTo.push_back(frame); }
    bool isSimulationOn() override { return simulationOn; }
    double windSpeedAt(int frame) override { return 2.0 * frame; }

    FakeFlagSimulation* last = nullptr;
    int built = 0;
    FlagUnit* currentUnit = nullptr;
    FlagSimulation* currentSimulation = nullptr;
    SceneMember* animated = nullptr;
    int currentFrame = 7;
    int frameStart = 0;
    int frameEnd = 0;
    bool simulationOn = true;
    int lastRow = -1;
    std::vector<int> evaluated;
    std::vector<int> wentTo;
    void (*onEvaluate)(int frame) = nullptr;
};
