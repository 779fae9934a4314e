#include "objects/cameras/camera.h"

#include <cmath>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "objects/base/keyword_readers.h"

namespace {

// The names of the modes and projections, by code.
constexpr const char* kModeNames[] = {"ORBIT", "HANDHELD", "LOOKAT", "TRANSFORM"};
constexpr const char* kProjectionNames[] = {"PERSPECTIVE", "ORTHOGRAPHIC"};

// At most kLensTypeSize - 1 characters of text, zero-filled (null: empty).
void copyLensType(char (&out)[Camera::kLensTypeSize], const char* text) {
    std::memset(out, 0, sizeof out);
    if (text) std::memcpy(out, text, strnlen(text, Camera::kLensTypeSize - 1));
}

// Writes "<keyword> <name>" for a code of a name table; a code outside it writes the first name.
template <std::size_t N>
int writeName(CommandIO& io, const char* keyword, const char* const (&names)[N], int32_t code) {
    const char* name = code >= 0 && static_cast<std::size_t>(code) < N ? names[code] : names[0];
    return io.writeFormatted("%s %s\n", keyword, name);
}

}  // namespace

// ------------------------------------------------------------------------------ construction

Camera::Camera(Scene* scene, int memberType, const char* name) : DAGNode(scene, memberType, name) {
    Camera::resetToDefaults();
}

Camera::Camera(Scene* scene, const char* name, const Camera& source)
    : DAGNode(scene, name, source) {
    assignCameraFields(source);
}

Camera::Camera(Scene* target, const Camera& source, int copyMode)
    : DAGNode(target, source, copyMode) {
    assignCameraFields(source);
}

Camera::~Camera() = default;

void Camera::assignCameraFields(const Camera& source) {
    copyCameraSettings(source);
    viewFlag_ = source.viewFlag_;
    viewValueA_ = source.viewValueA_;
    viewValueB_ = source.viewValueB_;
}

void Camera::resetToDefaults() {
    setAperture(35);
    setLens(50);
    setAspect(1);
    setOrthoWidth(400);
    setEye({0, 0, 100});
    setTarget({0, 0, 0});
    // The camera's own orbit distance: a light's reset leaves the light's distance alone.
    distance_ = 100;
    setTumbleLeftRight(0);
    setTumbleUpDown(0);
    setRoll(0);
    setClip(0.1, 30000);
    setMode(TRANSFORM);
    setProjection(PERSPECTIVE);
    setLensType("3");
    setUnderScan(0);
    setScaleVertically(0);
    setViewFlag(0);
    setViewValueA(0);
    setViewValueB(0);
    Transform& transform = DAGNode::getTransform();
    transform.setTransformOrder("trs");
    transform.setRotateOrder("zyx");
}

void Camera::copyCameraSettings(const Camera& other) {
    mode_ = other.mode_;
    std::memcpy(lensType_, other.lensType_, sizeof lensType_);
    projection_ = other.projection_;
    lens_ = other.lens_;
    aperture_ = other.aperture_;
    aspect_ = other.aspect_;
    nearClip_ = other.nearClip_;
    farClip_ = other.farClip_;
    orthoWidth_ = other.orthoWidth_;
    eye_ = other.eye_;
    target_ = other.target_;
    distance_ = other.distance_;
    tumbleLeftRight_ = other.tumbleLeftRight_;
    tumbleUpDown_ = other.tumbleUpDown_;
    roll_ = other.roll_;
    underScan_ = other.underScan_;
    scaleVertically_ = other.scaleVertically_;
}

Camera& Camera::copyFrom(const Camera& other) {
    copyNodeState(other);
    copyCameraSettings(other);
    return *this;
}

// ---------------------------------------------------------------------------------- settings

void Camera::setLensType(const char* text) {
    copyLensType(lensType_, text);
}

int Camera::setLens(double lens) {
    if (!(lens > 0)) return -1;
    lens_ = lens;
    return 0;
}

int Camera::setAperture(double aperture) {
    if (!(aperture > 0)) return -1;
    aperture_ = aperture;
    return 0;
}

int Camera::setOrthoWidth(double width) {
    orthoWidth_ = width;
    return 0;
}

int Camera::setFieldOfView(double degrees) {
    // From 180 degrees on the tangent turns negative (or infinite) and no lens gives the angle.
    if (!(degrees > 0) || !(degrees < 180)) return -1;
    lens_ = (aperture_ * 0.5) / std::tan(0.5 * degrees * kDegreePi / 180.0);
    return 0;
}

double Camera::getFieldOfView() const {
    return 2.0 * std::atan2(aperture_ * 0.5, lens_) * 180.0 / kDegreePi;
}

Camera::Window Camera::getOrthoExtents() const {
    Window w;
    w.left = -orthoWidth_ / 2.0;
    w.right = -w.left;
    w.bottom = w.left / aspect_;
    w.top = -w.bottom;
    return w;
}

void Camera::setClip(double nearClip, double farClip) {
    nearClip_ = nearClip;
    farClip_ = farClip;
}

// --------------------------------------------------------------------------------- placement

Matrix4 Camera::viewMatrix() const {
    switch (mode_) {
        case ORBIT:
            return multiplyMatrices(
                multiplyMatrices(makeEulerRotationMatrix(0, 0, roll_),
                                 makeTranslationMatrix(0, 0, distance_)),
                multiplyMatrices(makeEulerRotationMatrix(tumbleUpDown_, tumbleLeftRight_, 0, "zyx"),
                                 makeTranslationMatrix(target_[0], target_[1], target_[2])));
        case HANDHELD:
            return multiplyMatrices(
                multiplyMatrices(
                    makeEulerRotationMatrix(0, 0, roll_),
                    makeEulerRotationMatrix(tumbleUpDown_, tumbleLeftRight_, 0, "zyx")),
                makeTranslationMatrix(eye_[0], eye_[1], eye_[2]));
        default: {
            Vector3 z = normalizeVector3(
                {eye_[0] - target_[0], eye_[1] - target_[1], eye_[2] - target_[2]});
            // An eye on the target looks down -z; a view straight up or down keeps x along x.
            if (dotVector3(z, z) < 1e-5) z = {0, 0, 1};
            Vector3 x = normalizeVector3(crossVector3({0, 1, 0}, z));
            if (dotVector3(x, x) < 1e-5) x = {1, 0, 0};
            Vector3 y = normalizeVector3(crossVector3(z, x));
            Matrix4 m;
            m.setAxesAndOrigin(eye_, x, y, z);
            if (roll_ != 0) m = multiplyMatrices(makeEulerRotationMatrix(0, 0, roll_), m);
            return m;
        }
    }
}

Transform& Camera::getTransform() {
    Transform& transform = DAGNode::getTransform();
    if (mode_ == ORBIT || mode_ == HANDHELD || mode_ == LOOKAT) transform.setMatrix(viewMatrix());
    return transform;
}

const Matrix4& Camera::getWorldMatrix() {
    getTransform();
    return DAGNode::getWorldMatrix();
}

// ---------------------------------------------------------------------------------- keywords

void Camera::registerCommands() {
    DAGNode::registerCommands();
    registerCommand(
        this, "mode",
        +[](CommandIO& io, Camera& camera) {
            const int mode =
                readNamedCode(io, kModeNames, {TRANSFORM, HANDHELD, LOOKAT, ORBIT}, "camera mode");
            if (mode < 0) return -1;
            camera.setMode(mode);
            return 0;
        },
        +[](CommandIO& io, Camera& camera, const char* keyword) {
            return writeName(io, keyword, kModeNames, camera.mode_);
        });
    registerCommand(
        this, "lens-type",
        +[](CommandIO& io, Camera& camera) {
            char token[256];
            if (io.readToken(token, sizeof token) < 0) return -1;
            camera.setLensType(token);
            return 0;
        },
        +[](CommandIO& io, Camera& camera, const char* keyword) {
            // Quoted and escaped like every text, so that it reads back whatever it holds (older
            // files hold it as a bare token, which reads as well).
            return writeField(io, keyword, static_cast<const char*>(camera.lensType_));
        });
    registerCommand(
        this, "projection",
        +[](CommandIO& io, Camera& camera) {
            const int projection = readNamedCode(io, kProjectionNames, {ORTHOGRAPHIC, PERSPECTIVE},
                                                 "camera projection");
            if (projection < 0) return -1;
            camera.setProjection(projection);
            return 0;
        },
        +[](CommandIO& io, Camera& camera, const char* keyword) {
            return writeName(io, keyword, kProjectionNames, camera.projection_);
        });
    registerField<&Camera::aspect_>(this, "aspect", &readNumberInto<&Camera::setAspect>);
    registerField<&Camera::lens_>(this, "lens", &readNumberInto<&Camera::setLens>);
    registerField<&Camera::aperture_>(this, "aperture", &readNumberInto<&Camera::setAperture>);
    registerCommand(
        this, "clip",
        +[](CommandIO& io, Camera& camera) {
            Vector2 clip{};
            if (io.readVector2(clip) == 0) camera.setClip(clip[0], clip[1]);
            return 0;
        },
        +[](CommandIO& io, Camera& camera, const char* keyword) {
            return writeField(io, keyword, Vector2{camera.nearClip_, camera.farClip_});
        });
    registerField<&Camera::eye_>(this, "eye", &readVectorInto<&Camera::setEye>);
    registerField<&Camera::target_>(this, "target", &readVectorInto<&Camera::setTarget>);
    // The orbit distance is written; the line is read through setDistance, which a light
    // answers with its own distance.
    registerField<&Camera::distance_>(this, "distance", &readNumberInto<&Camera::setDistance>);
    registerField<&Camera::tumbleLeftRight_>(this, "tumble-left-right",
                                             &readNumberInto<&Camera::setTumbleLeftRight>);
    registerField<&Camera::tumbleUpDown_>(this, "tumble-up-down",
                                          &readNumberInto<&Camera::setTumbleUpDown>);
    registerField<&Camera::roll_>(this, "roll", &readNumberInto<&Camera::setRoll>);
    registerField<&Camera::orthoWidth_>(this, "ortho-width",
                                        &readNumberInto<&Camera::setOrthoWidth>);
    registerField<&Camera::underScan_>(this, "under-scan", &readNumberInto<&Camera::setUnderScan>);
    registerField<&Camera::scaleVertically_>(
        this, "scale-vertically",
        +[](CommandIO& io, Camera& camera) {
            int on = 0;
            if (io.readOnOff(on) == 0) camera.setScaleVertically(on != 0 ? 1 : 0);
            return 0;
        },
        "%i");
    registerCommand(this, "end", &readBlockEnd);
}

int Camera::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// ----------------------------------------------------------------------------------- CameraX

CameraX::CameraX(Scene* scene, const char* name) : Camera(scene, kMemberTypeCamera, name) {
    setMode(ORBIT);
    registerOncePerClass(this, &CameraX::registerCommands);
}

CameraX::CameraX(Scene* scene, const char* name, const CameraX& source)
    : Camera(scene, name, source) {
    registerOncePerClass(this, &CameraX::registerCommands);
}

CameraX::CameraX(Scene* target, const CameraX& source, int copyMode)
    : Camera(target, source, copyMode) {
    registerOncePerClass(this, &CameraX::registerCommands);
}

CameraX::~CameraX() = default;

CameraX& CameraX::operator=(const CameraX& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

CommandTable* CameraX::getCommandTable() {
    return classCommandTable<CameraX>();
}

void CameraX::resetToDefaults() {
    Camera::resetToDefaults();
    setMode(ORBIT);
}

CameraX* CameraX::fromMember(SceneMember* member) {
    return dynamic_cast<CameraX*>(member);
}

void registerCameraClass() {
    registerMemberClass(CameraX::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new CameraX(&scene, nullptr);
    });
}

// ------------------------------------------------------------------------------- CameraCache

CameraCache& CameraCache::operator=(const CameraCache& other) {
    eye = other.eye;
    target = other.target;
    distance = other.distance;
    tumbleLeftRight = other.tumbleLeftRight;
    tumbleUpDown = other.tumbleUpDown;
    roll = other.roll;
    viewFlag = other.viewFlag;
    viewValueA = other.viewValueA;
    viewValueB = other.viewValueB;
    return *this;
}

void CameraCache::capture(const Camera& camera, bool withLensState) {
    eye = camera.getEye();
    target = camera.getTarget();
    distance = camera.getDistance();
    tumbleLeftRight = camera.getTumbleLeftRight();
    tumbleUpDown = camera.getTumbleUpDown();
    roll = camera.getRoll();
    viewFlag = camera.getViewFlag();
    viewValueA = camera.getViewValueA();
    viewValueB = camera.getViewValueB();
    if (!withLensState) return;
    mode = camera.getMode();
    projection = camera.getProjection();
    copyLensType(lensType, camera.getLensType());
    aperture = camera.getAperture();
    orthoWidth = camera.getOrthoWidth();
}

void CameraCache::apply(Camera& camera, bool withLensState) const {
    camera.setEye(eye);
    camera.setTarget(target);
    camera.setDistance(distance);
    camera.setTumbleLeftRight(tumbleLeftRight);
    camera.setTumbleUpDown(tumbleUpDown);
    camera.setRoll(roll);
    camera.setViewFlag(viewFlag);
    camera.setViewValueA(viewValueA);
    camera.setViewValueB(viewValueB);
    if (!withLensState) return;
    camera.setMode(mode);
    camera.setProjection(projection);
    camera.setLensType(lensType);
    camera.setAperture(aperture);
    camera.setOrthoWidth(orthoWidth);
}
