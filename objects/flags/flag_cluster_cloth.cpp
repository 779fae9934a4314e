// The cloth half of a flag cluster's rebuild: the simulation kept in step with the flag settings,
// the cluster's motion and the scene's forces recorded frame by frame for it, and the particle
// positions copied into the flag mesh so that the flag plane waves.

#include <cmath>

#include "core/matrix_ops.h"
#include "core/transform.h"
#include "core/user_messages.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object_services.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_simulation.h"
#include "objects/primitives/object_p.h"

namespace {

Vector3 scaled(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

}  // namespace

void FlagCluster::ensureSimulation(bool rebuildAsked, ObjectP* flag) {
    const FlagUnit& unit = *flagUnit_;
    if (rebuildAsked) {
        if (flag) {
            // The plane carries one vertex per particle, in the cloth's grid order: the unit's
            // counts held as the cloth holds them.
            flag->setGridSize(FlagSimulation::gridSide(unit.Nu) - 1,
                              FlagSimulation::gridSide(unit.Nv) - 1);
            flag->setFlagPart(1);
            flag->updatePortSettings();
        }
        replaceSimulation();
        return;
    }
    if (!simulation_) return;
    const bool fits = simulation_->width() == std::trunc(unit.Width) * unit.ScaleX &&
                      simulation_->height() == std::trunc(unit.Height) * unit.ScaleY &&
                      simulation_->columns() == FlagSimulation::gridSide(unit.Nu) &&
                      simulation_->rows() == FlagSimulation::gridSide(unit.Nv);
    if (!fits) replaceSimulation();
}

void FlagCluster::replaceSimulation() {
    ObjectServices& services = objectServices();
    simulation_.reset();
    services.setCurrentFlag(flagUnit_.get(), nullptr);
    simulation_ = services.makeFlagSimulation(*flagUnit_);
    services.setCurrentFlag(nullptr, nullptr);
    if (!simulation_) return;
    // What the cloth could not run with is the user's to know.
    for (const AString& note : simulation_->notes()) showMessage(note.c_str());
}

void FlagCluster::recordMotion() {
    ObjectServices& services = objectServices();
    FlagUnit& unit = *flagUnit_;
    Scene* scene = getScene();
    const int row = services.findTrackRowForNode(this);
    const int currentFrame = services.sceneCurrentFrame(scene);
    if (row < 0) {
        if (simulation_) {
            simulation_->clearCache();
            simulation_->setPlacementOnly(unit.placement.getMatrix(), unit.FlagNudge);
        }
        clearUpdateFlag(kUpdateCapture);
        return;
    }
    unit.clearFrameData();
    if (simulation_) {
        simulation_->clearCache();
        for (int f = services.sceneFrameStart(scene); f < services.sceneFrameEnd(scene); ++f) {
            services.evaluateForSimulation(scene, f, row);
            const Transform now = getTransform();
            const Matrix4& matrix = now.getMatrix();
            const Vector3 nudge = scaled(unit.FlagNudge, unit.ScaleX);
            if (f == services.sceneFrameStart(scene)) {
                if (unit.UseLocalForces) {
                    simulation_->setPlacementOnly(Matrix4(), nudge);
                    unit.simulatedInWorld = 0;
                } else {
                    simulation_->setPlacementOnly(matrix, nudge);
                    unit.simulatedInWorld = 1;
                }
            }
            Vector3 wind = windDirectionFromAngles(services.windDirectionAngle() + 180.0,
                                                   services.windDirectionElevation());
            wind[2] = -wind[2];
            unit.frameWindSpeed.append(services.windSpeedAt(f));
            unit.frameWindDirection.append(wind);
            unit.frameGravity.append(Vector3{0.0, -services.gravity(), 0.0});
            unit.framePoleTransform.append(now);
            unit.framePoleOffset.append(nudge);
            unit.frameExtraVectors.append(scaled(unit.flagPosition, unit.ScaleX));
            unit.frameExtraValues.append(unit.flagPositionExtra);
        }
        simulation_->preRoll(services.isSimulationOn() ? unit.PreRollFrames : 0);
    }
    services.goToFrame(scene, currentFrame);
    clearUpdateFlag(kUpdateCapture);
}

void FlagCluster::copyClothToFlag(int quality, const Matrix4& inverseClusterMatrix) {
    ObjectP* flag = getFlagObject();
    if (!flag || !simulation_) return;
    PackedObjDB* mesh = flag->getDynamicGeometry(quality, nullptr);
    if (!mesh) return;
    const int columns = simulation_->columns(), rows = simulation_->rows();
    // A plane made again while the cloth stayed may have another grid: the cloth waits for the
    // next new simulation, which sets the plane's grid, rather than filling part of the mesh.
    if (columns <= 0 || rows <= 0 || mesh->getVertexCount() != columns * rows) return;
    const double scale = flagUnit_->ScaleX;
    const double inverseScale = scale != 0.0 && std::isfinite(scale) ? 1.0 / scale : 1.0;
    const bool local = flagUnit_->UseLocalForces != 0;
    int i = 0;
    for (int v = 0; v < rows; ++v) {
        for (int u = 0; u < columns; ++u, ++i) {
            Vector3 p = simulation_->positionAt(u, v, frameFraction_);
            if (!local) p = transformPoint(inverseClusterMatrix, p);
            p = scaled(p, inverseScale);
            PackedVertex& out = mesh->vertices[i];
            out.x = float(p[0]);
            out.y = float(p[1]);
            out.z = float(p[2]);
        }
    }
    mesh->computeVertexNormals(180.0);
    if (Object::ObjectDynPort* port = flag->getDynamicGeometryPort(quality != 0))
        port->markComputed();
}
