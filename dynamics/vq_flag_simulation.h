#pragma once
// A vqFlag behind the objects' FlagSimulation interface, as the flag-unit manager builds it
// (buildFlag): what a flag cluster holds.

#include <memory>

#include "dynamics/vq_flag.h"
#include "objects/flags/flag_simulation.h"

class vqFlagSimulation final : public FlagSimulation {
  public:
    explicit vqFlagSimulation(std::unique_ptr<vqFlag> flag) : flag_(std::move(flag)) {}

    int simulateToFrame(int frame, bool restart, bool simulate) override {
        return flag_->simulateToFrame(frame, restart, simulate, nullptr);
    }
    int getSimulatedFrame() override { return flag_->getSimulatedFrame(); }
    int preRoll(int frames) override { return flag_->preRoll(frames); }
    void setPlacementOnly(const Matrix4& matrix, const Vector3& offset) override {
        flag_->setPlacementOnly(matrix, offset);
    }
    void clearCache() override { flag_->clearCache(); }
    int columns() const override { return flag_->columns; }
    int rows() const override { return flag_->rows; }
    int width() const override { return flag_->width; }
    int height() const override { return flag_->height; }
    Vector3 positionAt(int u, int v, double t) const override { return flag_->positionAt(u, v, t); }
    Vector3 normalAt(int u, int v) const override { return flag_->normalRef(u, v); }
    AttachedSimulation* attachment() override { return flag_->attachment(); }
    const AStringArray& notes() const override { return flag_->getNotes(); }

    vqFlag& flag() { return *flag_; }

  private:
    std::unique_ptr<vqFlag> flag_;
};

// The flag of the unit built, pinned and placed (buildFlag), behind the interface.
inline std::unique_ptr<FlagSimulation> makeFlagSimulation(
    FlagUnit& unit, vqSpringSystem::AbortCallback abort = nullptr) {
    return std::make_unique<vqFlagSimulation>(buildFlag(unit, std::move(abort)));
}
