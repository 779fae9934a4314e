#include "animation/anim_path_action.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/anim_code_names.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_seed.h"
#include "animation/anim_vectors.h"
#include "animation/anim_version.h"
#include "core/command_io.h"
#include "core/dag_node.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/seeded_random.h"
#include "core/vector_ops.h"

namespace {

using PA = AnimPathAction;

constexpr AnimCodeName kActionTypes[] = {
    {PA::kNone, "None"},
    {PA::kPitch, "Pitch"},
    {PA::kSpin, "Spin"},
    {PA::kTwirl, "Twirl"},
    {PA::kFreeTumble, "FreeTumble"},
    {PA::kFollow2D, "Follow2D"},
    {PA::kFollow3D, "Follow3D"},
    {PA::kFollow3DTwirl, "Follow3DTwirl"},
    {PA::kFaceCamera, "FaceCamera"},
    {PA::kPathWander, "PathWander"},
    {PA::kPathFreeWander, "PathFreeWander"},
    {PA::kPathFreeWanderTumble, "PathFreeWanderTumble"},
    {PA::kPathFreeWanderTumble2, "PathFreeWanderTumble2"},
    {PA::kPoseNone, "PoseNone"},
    {PA::kPoseTitleRollUp, "PoseTitleRollUp"},
    {PA::kPoseTitleRollDown, "PoseTitleRollDown"},
    {PA::kPoseTitleCrawlRight, "PoseTitleCrawlRight"},
    {PA::kPoseTitleCrawlLeft, "PoseTitleCrawlLeft"},
    {PA::kPosePitch, "PosePitch"},
    {PA::kPoseSpin, "PoseSpin"},
    {PA::kPoseTwirl, "PoseTwirl"},
    {PA::kPoseFreeTumble, "PoseFreeTumble"},
    {PA::kPoseWander, "PoseWander"},
    {PA::kPoseFreeWander, "PoseFreeWander"},
    {PA::kPoseFreeWanderTumble, "PoseFreeWanderTumble"},
    {PA::kPoseFreeWanderTumble2, "PoseFreeWanderTumble2"},
};

constexpr AnimCodeName kFaces[] = {
    {PA::kFaceFront, "Front"}, {PA::kFaceBack, "Back"}, {PA::kFaceTop, "Top"},
    {PA::kFaceBottom, "Bottom"}, {PA::kFaceLeft, "Left"}, {PA::kFaceRight, "Right"},
};

constexpr double kTwoPi = 6.2831854;

// ---------------------------------------------------------------- keywords

int readVersion(CommandIO& io, PA&) {
    return readAnimVersion(io);
}

int readActionType(CommandIO& io, PA& action) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    action.actionType = PA::actionTypeFromName(token);
    return 0;
}

int writeActionType(CommandIO& io, PA& action, const char* keyword) {
    return writeField(io, keyword, PA::actionTypeName(action.actionType));
}

int readFace(CommandIO& io, PA& action) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    action.faceValue = animCodeOf(kFaces, token, PA::kFaceFront);
    return 0;
}

int writeFace(CommandIO& io, PA& action, const char* keyword) {
    return writeField(io, keyword, PA::faceName(action.faceValue));
}

// Times and amounts are kept in single precision; a number beyond a float's range is refused.
int readSingle(CommandIO& io, double& field) {
    float value = 0.0f;
    if (io.readFloats(&value, 1) != 0) return -1;
    field = double(value);
    return 0;
}

template <double PathActionSettings::*Field>
int readSingleField(CommandIO& io, PA& action) {
    return readSingle(io, action.*Field);
}

// amount2 ... amount4 also set the far ends of their ranges (amount5 ... amount7), so a block
// without those keywords has single-valued ranges.
template <double PathActionSettings::*Field, double PathActionSettings::*RangeEnd>
int readRangeStart(CommandIO& io, PA& action) {
    if (readSingle(io, action.*Field) != 0) return -1;
    action.*RangeEnd = action.*Field;
    return 0;
}

// ---------------------------------------------------------------- evaluation helpers

using animvec::mul;

double finiteOr(double v) {
    return animvec::finiteOr(v, 0.0);
}

// The axis (0 x, 1 y, 2 z) a turning type turns about; -1 for the other types.
int turnAxis(int32_t type) {
    switch (type) {
        case PA::kPitch:
        case PA::kPosePitch:
            return 0;
        case PA::kSpin:
        case PA::kPoseSpin:
            return 1;
        case PA::kTwirl:
        case PA::kPoseTwirl:
            return 2;
        default:
            return -1;
    }
}

bool isPathWander(int32_t type) {
    return type >= PA::kPathWander && type <= PA::kPathFreeWanderTumble2;
}

// The per-element random values: the stream restarted from the seed plus the index plus 1 (the
// first value discarded), then its next values in order.
class ElementDraws {
  public:
    ElementDraws(int32_t seed, int index) {
        seededRandom(int32_t(uint32_t(seed) + uint32_t(index) + 1u));
    }
    double next() { return double(seededRandom(0)); }
    Vector3 next3() {
        const double a = next();
        const double b = next();
        return {a, b, next()};
    }
    // Three values each brought to [-1, 1).
    Vector3 nextSigned3() {
        const Vector3 r = next3();
        return {2.0 * r[0] - 1.0, 2.0 * r[1] - 1.0, 2.0 * r[2] - 1.0};
    }
};

// An identity transform in the orders the actions write.
}  // namespace

double wrapAngle360(double angle) {
    if (!std::isfinite(angle)) return 0.0;
    // Whole turns at once: stepping a turn at a time never ends for a huge angle.
    double a = std::fmod(angle, 360.0);
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a == 0.0 ? 0.0 : a;  // no -0
}

Vector3 wrapAngles360(const Vector3& a) {
    return {wrapAngle360(a[0]), wrapAngle360(a[1]), wrapAngle360(a[2])};
}

Vector3 turnAnglesToward(const Vector3& a, const Vector3& b) {
    Vector3 out = a;
    for (int i = 0; i < 3; ++i) {
        if (out[i] - b[i] > 180.0) {
            out[i] -= 360.0;
        } else if (b[i] - out[i] > 180.0) {
            out[i] += 360.0;
        }
    }
    return out;
}

// ---------------------------------------------------------------- record

AnimPathAction::AnimPathAction() {
    static const bool registered = (registerKeywords(classCommandTable<AnimPathAction>()), true);
    (void)registered;
}

void AnimPathAction::registerKeywords(CommandTable* table) {
    registerCommand<PA>(table, "animVersion", &readVersion);
    registerCommand(table, "actionType", &readActionType, &writeActionType);
    registerField<&PA::blendingRange, PA>(table, "blendingRange");
    registerField<&PA::randomSeed, PA>(table, "randomSeed");
    registerField<&PA::startTime, PA>(table, "startTime", &readSingleField<&PA::startTime>);
    registerField<&PA::endTime, PA>(table, "endTime", &readSingleField<&PA::endTime>);
    registerField<&PA::amount1, PA>(table, "amount1", &readSingleField<&PA::amount1>);
    registerField<&PA::amount2, PA>(table, "amount2", &readRangeStart<&PA::amount2, &PA::amount5>);
    registerField<&PA::amount3, PA>(table, "amount3", &readRangeStart<&PA::amount3, &PA::amount6>);
    registerField<&PA::amount4, PA>(table, "amount4", &readRangeStart<&PA::amount4, &PA::amount7>);
    registerField<&PA::amount5, PA>(table, "amount5", &readSingleField<&PA::amount5>);
    registerField<&PA::amount6, PA>(table, "amount6", &readSingleField<&PA::amount6>);
    registerField<&PA::amount7, PA>(table, "amount7", &readSingleField<&PA::amount7>);
    registerFlag<&PA::useCommonCenter, PA>(table, "useCommonCenter");
    registerCommand(table, "faceValue", &readFace, &writeFace);
    registerCommand(table, "end", &readBlockEnd);
}

AnimPathAction& AnimPathAction::operator=(const AnimPathAction& other) {
    if (this != &other) {
        // A seed of 0 in the other asks for nothing: this action keeps its own.
        const int32_t ownSeed = randomSeed;
        settings() = other.settings();
        if (other.randomSeed == 0) randomSeed = ownSeed;
    }
    if (randomSeed == 1) randomSeed = newAnimSeed();
    return *this;
}

void AnimPathAction::resetToDefaults() {
    settings() = PathActionSettings{};
}

int AnimPathAction::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const char* AnimPathAction::actionTypeName(int32_t code) {
    return animCodeName(kActionTypes, code, "None");
}

int32_t AnimPathAction::actionTypeFromName(const char* name) {
    return animCodeOf(kActionTypes, name, kNone);
}

const char* AnimPathAction::faceName(int32_t code) {
    return animCodeName(kFaces, code, "Front");
}

// ---------------------------------------------------------------- evaluation

void AnimPathAction::evaluate(Transform& out, const Inputs& in) const {
    evaluateWith(out, in, false);
}

void AnimPathAction::evaluateLegacy(Transform& out, const Inputs& in) const {
    evaluateWith(out, in, true);
}

Vector3 AnimPathAction::computeFacingRotation(const Transform& current, const Transform& frame,
                                              const Vector3& dirA, const Vector3& dirB,
                                              double roll, double rollRate) const {
    const Matrix4& frameMatrix = frame.getMatrix();
    Vector3 x = transformPoint(frameMatrix, crossVector3(dirA, dirB));
    Vector3 y = transformPoint(frameMatrix, dirA);
    Vector3 z = transformPoint(frameMatrix, dirB);
    const Vector3 oldX = x, oldY = y;
    switch (faceValue) {
        case kFaceBack:
            x = mul(x, -1.0);
            z = mul(z, -1.0);
            break;
        case kFaceTop:
            x = mul(x, -1.0);
            std::swap(y, z);
            break;
        case kFaceBottom:
            y = mul(z, -1.0);
            z = oldY;
            break;
        case kFaceLeft:
            x = mul(z, -1.0);
            z = oldX;
            break;
        case kFaceRight:
            x = z;
            z = mul(oldX, -1.0);
            break;
        default:
            break;
    }
    Matrix4 m = current.getMatrix();
    const Vector3* rows[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const double v = (*rows[r])[c];
            m.at(r, c) = std::fabs(v) < 1e-5 ? 0.0 : v;
        }
    }
    Vector3 angles = m.getEulerAngles("xyz");
    angles[2] += roll * rollRate;
    return angles;
}

namespace {

// What every handler of one evaluation reads: the settings and inputs with values that are not
// numbers taken as 0, the start and end rotations, and the rotation along the path at the
// element's progress.
struct ActionFrame {
    const PA& action;
    const PA::Inputs& in;
    PA::ElementState* state;  // null in pose mode
    bool legacy;
    bool transition;
    int32_t type;
    double U, A;
    double b, invB;  // the blending range (at most 0.49) and its inverse (0 for none)
    double a1, a2, a3, a4, a5, a6, a7;
    Vector3 S, E, D;  // start and end rotations, and the turn between them
    Vector3 pathRotation;
    // The transition's own form of a rotation: along the path, not about the common centre.
    bool transitionForm;
    double w;    // how far a wandering element is off its path
    Vector3 B0;  // where a wandering element starts from
    bool settlingPhase;
};

// An action's motion of the element, before it is placed in the pose or along the path.
struct ActionMotion {
    Vector3 R{0, 0, 0};
    Vector3 T{0, 0, 0};
    bool hasT = false;
    bool settles = false;
    bool wholeTurn = false;  // a turn of whole revolutions needs no easing into the end pose
    bool written = false;    // the rotation was written at once (placement skipped)
    bool finished = false;   // the transform is final (no placement, no common centre)
};

// A tumbling rotation: in a transition's own form added to the path's rotation, else alone.
Vector3 tumbleAlongPath(const ActionFrame& f, const Vector3& rho) {
    if (!f.transitionForm) return mul(rho, f.A);
    return f.legacy ? addVectors3(f.S, mul(addVectors3(f.D, rho), f.U))
                    : addVectors3(f.pathRotation, mul(rho, f.A));
}

// The same, held at the settling values once they are taken.
Vector3 tumbleRotation(const ActionFrame& f, const Vector3& rho) {
    const Vector3 r = tumbleAlongPath(f, rho);
    if (f.transition && f.state->settleTaken && f.settlingPhase) return f.state->settleFrom;
    return r;
}

// The rotation of the types that move without turning: the path's in a transition's own form.
Vector3 pathOrNoRotation(const ActionFrame& f) {
    return f.transitionForm ? f.pathRotation : Vector3{0, 0, 0};
}

// Pitch, Spin, Twirl: amount1 degrees about one axis over the window.
ActionMotion turnMotion(const ActionFrame& f) {
    ActionMotion m;
    const int axis = turnAxis(f.type);
    Vector3 turn{0, 0, 0};
    turn[axis] = f.a1;
    if (f.transitionForm && f.legacy) {
        m.R = addVectors3(f.S, mul(addVectors3(f.D, turn), f.U));
    } else if (f.transitionForm) {
        // The element turns about its own axis: the axis turn applied before the path's
        // rotation (row vectors).
        Transform along = f.in.startTransform ? *f.in.startTransform : Transform();
        along.setRotate(f.pathRotation);
        Vector3 angles{0, 0, 0};
        angles[axis] = f.a1 * f.A;
        const Matrix4 rotation = multiplyMatrices(
            makeEulerRotationMatrix(angles[0], angles[1], angles[2], "xyz"), along.getMatrix());
        m.R = Transform::fromMatrix(rotation, {0, 0, 0}, "trs", "xyz").getRotate();
    } else {
        m.R[axis] = f.a1 * f.A;
        if (f.action.useCommonCenter && f.in.result && !f.legacy) *f.in.result = 1;
    }
    m.settles = true;
    m.wholeTurn = !f.legacy && std::fmod(std::fabs(f.a1), 360.0) == 0.0;
    return m;
}

// FreeTumble: random rates up to amount1 about each axis.
ActionMotion freeTumbleMotion(const ActionFrame& f) {
    ActionMotion m;
    ElementDraws draws(f.action.randomSeed, f.in.elementIndex);
    m.R = tumbleAlongPath(f, mul(draws.nextSigned3(), f.a1));
    m.settles = true;
    return m;
}

// Follow2D, Follow3D, Follow3DTwirl, FaceCamera: blending from the stored follow rotation, then
// the chosen face along the path (rolled by amount1 for the twirl), or toward the first camera.
ActionMotion followMotion(const ActionFrame& f, Transform& out) {
    ActionMotion m;
    // A pose gives no path frame, directions or follow store: the element stays as it is.
    if (!f.transition) {
        out = Transform();
        m.finished = true;
        return m;
    }
    m.settles = true;
    if (f.A < f.b) {
        const double k = f.A * f.invB;
        out.setRotate(addVectors3(mul(f.state->followStart, k), mul(wrapAngles360(f.S), 1.0 - k)));
        m.R = f.state->followStart;
        m.written = true;
    } else if (f.type == PA::kFaceCamera) {
        m.R = out.getRotate();
        if (DAGNode* camera = animlookup::getCamera(f.in.scene, 0)) {
            Transform facing;
            camera->getTransform().lookAt(facing, out, true, true);
            m.R = facing.getRotate();
        }
    } else if (f.in.frameTransform && f.in.dirA && f.in.dirB) {
        m.R = f.action.computeFacingRotation(out, *f.in.frameTransform, *f.in.dirA, *f.in.dirB, f.A,
                                             f.type == PA::kFollow3DTwirl ? f.a1 : 0.0);
    } else {
        m.R = out.getRotate();  // no path frame given: the rotation stays
    }
    return m;
}

// The title rolls and crawls: amount1 up, down, right or left over the window.
ActionMotion titleMotion(const ActionFrame& f) {
    ActionMotion m;
    const double d = f.a1 * f.A;
    switch (f.type) {
        case PA::kPoseTitleRollUp:
            m.T = {0, d, 0};
            break;
        case PA::kPoseTitleRollDown:
            m.T = {0, -d, 0};
            break;
        case PA::kPoseTitleCrawlRight:
            m.T = {d, 0, 0};
            break;
        default:
            m.T = {-d, 0, 0};
            break;
    }
    m.hasT = true;
    m.R = pathOrNoRotation(f);
    return m;
}

// Wander: an offset drawn between the amounts' ranges (the ranges' starts by the older rules).
ActionMotion wanderMotion(const ActionFrame& f) {
    ActionMotion m;
    Vector3 o{f.a4, f.a3, f.a2};
    if (!f.legacy) {
        ElementDraws draws(f.action.randomSeed, f.in.elementIndex);
        const Vector3 r = draws.next3();
        o = {(f.a7 - f.a4) * r[0] + f.a4, (f.a6 - f.a3) * r[1] + f.a3, (f.a5 - f.a2) * r[2] + f.a2};
    }
    m.T = addVectors3(f.B0, mul(o, f.w));
    m.hasT = true;
    m.R = pathOrNoRotation(f);
    return m;
}

// FreeWander: a random offset up to amount2 along each axis.
ActionMotion freeWanderMotion(const ActionFrame& f) {
    ActionMotion m;
    ElementDraws draws(f.action.randomSeed, f.in.elementIndex);
    m.T = addVectors3(f.B0, mul(draws.nextSigned3(), f.a2 * f.w));
    m.hasT = true;
    m.R = pathOrNoRotation(f);
    return m;
}

// FreeWanderTumble: a free wander while tumbling.
ActionMotion wanderTumbleMotion(const ActionFrame& f) {
    ActionMotion m;
    ElementDraws draws(f.action.randomSeed, f.in.elementIndex);
    const Vector3 rho = mul(draws.nextSigned3(), f.a1);
    const Vector3 o = draws.nextSigned3();
    m.T = addVectors3(f.B0, mul(o, f.a2 * f.w));
    m.hasT = true;
    m.R = tumbleRotation(f, rho);
    m.settles = true;
    return m;
}

// FreeWanderTumble2: the offset itself turned by the tumble, with an extra spin over the second
// half of a transition's window.
ActionMotion wanderTumble2Motion(const ActionFrame& f) {
    ActionMotion m;
    ElementDraws draws(f.action.randomSeed, f.in.elementIndex);
    const Vector3 rho = mul(draws.nextSigned3(), f.a1);
    const Vector3 k = draws.next3();
    const Vector3 o = draws.nextSigned3();
    Vector3 omega{0, 0, 0};
    if (f.transition && f.A > 0.5) omega = mul(k, 0.5 * f.a1 * std::sin(kTwoPi * (f.A - 0.5)));
    const Vector3 spin = addVectors3(mul(rho, f.w), omega);
    const Matrix4 turn = makeEulerRotationMatrix(spin[0], spin[1], spin[2], "xyz");
    m.T = addVectors3(f.B0, transformPoint(turn, mul(o, f.a2 * f.w)));
    m.hasT = true;
    m.R = tumbleRotation(f, rho);
    m.settles = true;
    return m;
}

ActionMotion motionOf(const ActionFrame& f, Transform& out) {
    switch (f.type) {
        case PA::kPitch:
        case PA::kSpin:
        case PA::kTwirl:
        case PA::kPosePitch:
        case PA::kPoseSpin:
        case PA::kPoseTwirl:
            return turnMotion(f);
        case PA::kFreeTumble:
        case PA::kPoseFreeTumble:
            return freeTumbleMotion(f);
        case PA::kFollow2D:
        case PA::kFollow3D:
        case PA::kFollow3DTwirl:
        case PA::kFaceCamera:
            return followMotion(f, out);
        case PA::kPoseTitleRollUp:
        case PA::kPoseTitleRollDown:
        case PA::kPoseTitleCrawlRight:
        case PA::kPoseTitleCrawlLeft:
            return titleMotion(f);
        case PA::kPathWander:
        case PA::kPoseWander:
            return wanderMotion(f);
        case PA::kPathFreeWander:
        case PA::kPoseFreeWander:
            return freeWanderMotion(f);
        case PA::kPathFreeWanderTumble:
        case PA::kPoseFreeWanderTumble:
            return wanderTumbleMotion(f);
        case PA::kPathFreeWanderTumble2:
        case PA::kPoseFreeWanderTumble2:
            return wanderTumble2Motion(f);
        default: {  // PoseNone: the element keeps its rotation
            ActionMotion m;
            m.R = f.transition ? out.getRotate() : Vector3{0, 0, 0};
            return m;
        }
    }
}

// The settling of a transition's rotation into the end pose over the last part of the path.
Vector3 settleRotation(const ActionFrame& f, const ActionMotion& m) {
    PA::ElementState& state = *f.state;
    if (!state.settleTaken) {
        state.settleTaken = true;
        state.settleFrom = wrapAngles360(m.R);
        state.settleTo = turnAnglesToward(wrapAngles360(f.E), state.settleFrom);
    }
    if (f.legacy) {
        const Vector3 C = turnAnglesToward(wrapAngles360(m.R), state.settleFrom);
        const double k = (1.0 - f.U) * f.invB;
        return addVectors3(mul(state.settleTo, f.U * (1.0 - k)), mul(C, k));
    }
    if (m.settles && !m.wholeTurn) {
        const double q = std::min(1.0 - (1.0 - f.U) * f.invB, 1.0);
        const double h = 3.0 * q * q - 2.0 * q * q * q;
        return addVectors3(state.settleFrom,
                           mul(subtractVectors3(state.settleTo, state.settleFrom), h));
    }
    return m.R;
}

// The motion placed: a pose's own transform of the action, or the element along the path.
void placeMotion(const ActionFrame& f, ActionMotion m, Transform& out) {
    if (m.written) return;
    if (!f.transition) {
        out = Transform();
        if (f.action.useCommonCenter) return;
    } else {
        if (f.action.useCommonCenter) return;
        if (f.settlingPhase) m.R = settleRotation(f, m);
    }
    out.setRotate(m.R);
    if (m.hasT) out.setTranslate(m.T);
}

// The rotation about the common centre, and in a transition's settling part the blend onto the
// end transform.
void turnAboutCommonCentre(const ActionFrame& f, const Vector3& R, bool settles, Transform& out) {
    const PA::Inputs& in = f.in;
    Vector3 c = animvec::isFinite(f.action.actionCenter) ? f.action.actionCenter : Vector3{0, 0, 0};
    if (in.centreRelative && in.reference) {
        c = subtractVectors3(c,
                             addVectors3(in.reference->getOrigin(), in.reference->getTranslate()));
    }
    const Matrix4 about =
        multiplyMatrices(multiplyMatrices(makeTranslationMatrix(-c[0], -c[1], -c[2]),
                                          makeEulerRotationMatrix(R[0], R[1], R[2], "xyz")),
                         makeTranslationMatrix(c[0], c[1], c[2]));
    out.setMatrix(multiplyMatrices(out.getMatrix(), about));
    if (!f.settlingPhase) return;
    PA::ElementState& state = *f.state;
    if (!state.settleTaken) {
        state.settleTaken = true;
        state.settleTo = out.getRotate();
    }
    const double g = f.U >= 1.0 ? 1.0 : (f.U - (1.0 - f.b)) * f.invB;
    const Vector3 G = wrapAngles360(f.E);
    const Vector3 F = turnAnglesToward(wrapAngles360(state.settleTo), G);
    if (settles) out.setRotate(addVectors3(mul(F, 1.0 - g), mul(G, g)));
    if (in.endTransform) {
        out.setTranslate(
            addVectors3(mul(out.getTranslate(), 1.0 - g), mul(in.endTransform->getTranslate(), g)));
        out.setOrigin(
            addVectors3(mul(out.getOrigin(), 1.0 - g), mul(in.endTransform->getOrigin(), g)));
    }
}

}  // namespace

void AnimPathAction::evaluateWith(Transform& out, const Inputs& in, bool legacy) const {
    out = in.source ? *in.source : Transform();
    ElementState* state = in.state;
    const bool transition = state != nullptr;
    const int32_t type = animCodeName(kActionTypes, actionType, nullptr) ? actionType : kNone;

    // Settings that are not numbers act as 0 (a window that is not one does nothing).
    const double U = finiteOr(in.U);
    const double A = legacy ? U : finiteOr(in.A);
    const double s = finiteOr(startTime) * 0.01, e = finiteOr(endTime) * 0.01;

    // No action, an empty window or a path not begun.
    if (type == kNone && state) state->settleTaken = true;
    if (type == kNone || !(e > s)) {
        if (!transition) out = Transform();
        return;
    }
    const Vector3 S = in.startTransform ? in.startTransform->getRotate() : Vector3{0, 0, 0};
    const Vector3 E = in.endTransform ? in.endTransform->getRotate() : Vector3{0, 0, 0};
    if (!(U > 0.0)) {
        if (!transition) {
            out = Transform();
        } else if (in.startTransform) {
            out.setRotate(S);
        }
        return;
    }

    const double b = std::min(finiteOr(blendingRange), 0.49);
    const bool pathWander = isPathWander(type);
    const Vector3 D = subtractVectors3(E, S);
    const ActionFrame f{
        *this,
        in,
        state,
        legacy,
        transition,
        type,
        U,
        A,
        b,
        b > 0.0 ? 1.0 / b : 0.0,
        finiteOr(amount1),
        finiteOr(amount2),
        finiteOr(amount3),
        finiteOr(amount4),
        finiteOr(amount5),
        finiteOr(amount6),
        finiteOr(amount7),
        S,
        E,
        D,
        addVectors3(S, mul(D, U)),
        transition && !useCommonCenter,
        pathWander ? (2.5 / std::sqrt(kTwoPi)) * std::exp(-25.0 * (A - 0.5) * (A - 0.5)) : A,
        pathWander ? out.getTranslate() : Vector3{0, 0, 0},
        transition && U >= 1.0 - b};

    const ActionMotion motion = motionOf(f, out);
    if (motion.finished) return;
    placeMotion(f, motion, out);
    if (useCommonCenter && in.centreMode) turnAboutCommonCentre(f, motion.R, motion.settles, out);
}
