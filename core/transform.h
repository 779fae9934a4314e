#pragma once
// Transform: the placement of a node or element: origin (the pivot), translate, rotate (degrees)
// and scale, three doubles each, a transform-order text ("trs" by default) and a rotate-order
// text ("xyz" by default), with the composed matrix cached (row vectors, Matrix4's convention).
//
// Either side may be the value: setting a component marks the matrix stale; setMatrix stores a
// matrix and marks the components as derived from it, so the next component read decomposes the
// matrix about the origin in the current orders.
//
// The composed matrix. The orders read like the rotate order of makeEulerRotationMatrix: the
// last letter acts first. With T the translation, R the rotation of the angles in the rotate
// order, S the scale and o the origin, "trs" gives
//     M = T(-o) x S x R x T(translate) x T(o)
// (scale, then rotate, both about the origin, then translate), "tsr" gives T(-o) x R x S x T x
// T(o), and so on for every arrangement. The origin brackets the whole product, so the pivot
// point o lands on o + translate whenever translate acts last. A transform-order text whose first
// three characters are not t, r and s in some order (either case) composes as "trs"; a
// rotate-order text that is not three distinct axis letters composes as "xyz". Either text keeps
// up to four characters as given.
//
// Decomposition (when a component is read from a matrix-only transform). The origin is never
// derived: the matrix is taken apart about the stored origin. With the linear part L = S x R
// (scale acting first) the rows of L are orthonormalised in the order x, y, z (Gram-Schmidt) to
// give R, and each scale is the row's length along its own orthonormal axis; with L = R x S the
// same is done on the columns. A shear in the matrix is thereby dropped (only the translation
// and the diagonal survive), so rebuilding gives back a shear-free matrix. A mirroring matrix
// (negative determinant) puts the sign on exactly one scale: the axis whose choice leaves the
// rotation nearest the identity (x before y before z when equal), so scale (1, -1, 1) with a
// small rotation comes back as given. A zero scale gives 0 on that axis, its rotation axis being
// completed from the others. The angles are those of Matrix4::getEulerAngles: within
// (-180, 180], the middle letter's within [-90, 90].
//
// Threads: getMatrix and the getters are const but fill the caches, so a Transform must not be
// read on one thread while it is read or written on another. Copies may go to other threads.

#include <atomic>
#include <cstdint>

#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"

class Transform {
  public:
    explicit Transform(const char* transformOrder = "trs", const char* rotateOrder = "xyz");
    // Decomposes the matrix into translate, rotate and scale about the origin in the given orders.
    Transform(const Matrix4& matrix, const Vector3& origin, const char* transformOrder,
              const char* rotateOrder);
    static Transform fromMatrix(const Matrix4& matrix, const Vector3& origin,
                                const char* transformOrder, const char* rotateOrder);

    Transform(const Transform&) = default;
    Transform& operator=(const Transform&) = default;
    // Every component and both orders exactly equal, no tolerance.
    bool operator==(const Transform& other) const;

    Vector3 getOrigin() const;
    Vector3 getTranslate() const;
    Vector3 getRotate() const;
    Vector3 getScale() const;
    // Each setter first derives the other components when only the matrix was valid, so they
    // keep their values. A new origin moves the pivot of the rotation and scale, and with them a
    // rotated or scaled placement; to move the pivot and keep the placement, read the matrix, set
    // the origin and set the matrix back.
    void setOrigin(const Vector3& origin);
    void setTranslate(const Vector3& translate);
    void setRotate(const Vector3& degrees);
    void setScale(const Vector3& scale);

    // The composed matrix, rebuilt when stale.
    const Matrix4& getMatrix() const;
    void setMatrix(const Matrix4& matrix);
    // The rotation of the rotate angles, always composed in the axis order "xyz".
    Matrix4 getRotationMatrix() const;

    // Orders are stored without marking the matrix stale: a valid matrix stays as it was until a
    // component is set, and a matrix-only transform is decomposed in the new orders. Null means
    // the default text.
    void setTransformOrder(const char* order);
    void setRotateOrder(const char* order);
    const char* getTransformOrder() const;
    const char* getRotateOrder() const;

    // True when every translate, rotate and scale component (and the origin when asked) is within
    // the tolerance of the other's.
    bool isNear(const Transform& other, bool includeOrigin, double tolerance) const;

    // out becomes this transform moved toward b by t, with orders "trs" and "xyz": origin,
    // translate, scale and each angle as a + (b - a) x t. With wrapAngles each pair of angles is
    // first brought into [0, 360) and, when more than 180 apart, the one below 180 goes up a
    // turn; then, when x and z are both more than 175 apart and y less than 175, the unwrapped
    // angles are blended instead, b's x and z first moved 180 toward a's. Returns out, which may
    // be this transform or b.
    Transform& interpolate(Transform& out, const Transform& b, double t, bool wrapAngles) const;

    // out becomes the identity ("trs", "xyz") turned so that its local -z axis points from this
    // transform's position to the target's, its local y axis up; a position is the translate,
    // plus the origin with addOrigins. A direction within 0.0001 of vertical turns by (90, 0, 0)
    // up or (-90, 0, 0) down; coinciding positions give no turn. With withScale every scale is
    // the distance. Returns out, which may be this transform or the target.
    Transform& lookAt(Transform& out, const Transform& target, bool addOrigins,
                      bool withScale) const;

    // A count that grows whenever any transform's placement may have changed (a setter, setMatrix,
    // an assignment), so that caches built from placements (the nodes' world matrices) know when
    // to recompute. Node hierarchies bump it as well when a parent link changes.
    static uint64_t changeEpoch() { return changeEpoch_.load(std::memory_order_relaxed); }
    static void noteChange() { changeEpoch_.fetch_add(1, std::memory_order_relaxed); }

  private:
    static constexpr int kOrderSize = 5;  // up to four characters and the terminator
    static inline std::atomic<uint64_t> changeEpoch_{1};

    // Assigning a transform is a change of placement.
    struct ChangeNote {
        ChangeNote() = default;
        ChangeNote(const ChangeNote&) = default;
        ChangeNote& operator=(const ChangeNote&) {
            noteChange();
            return *this;
        }
    };

    // Brings the components up to date from the matrix when only the matrix is valid.
    void ensureComponents() const;
    void decompose() const;
    Matrix4 compose() const;

    // At least one of the two is always true. Every read of a component asks the first, so they
    // stand next to the components: a component read touches two cache lines, not three.
    mutable bool componentsValid_ = true;
    mutable bool matrixValid_ = true;
    Vector3 origin_{0, 0, 0};
    mutable Vector3 translate_{0, 0, 0};
    mutable Vector3 rotate_{0, 0, 0};
    mutable Vector3 scale_{1, 1, 1};
    char transformOrder_[kOrderSize] = "trs";
    char rotateOrder_[kOrderSize] = "xyz";
    mutable Matrix4 matrix_;
    // Read by nobody: it is there for what its assignment does.
    [[no_unique_address, maybe_unused]] ChangeNote changeNote_;
};

using TransformArray = PtrArray<Transform>;
