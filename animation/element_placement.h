#pragma once
// What a segment's evaluation writes onto an element's nodes: the visibility of its ramp, which
// reaches the object and every object below it (a text unit's characters, an object's fragments),
// and a transform only when every component is a finite number, so that bad settings never carry
// a node off.

#include <cmath>

#include "core/dag_node.h"
#include "core/transform.h"
#include "objects/base/object.h"

inline void setElementVisibility(DAGNode* node, double value) {
    if (Object* object = node->asObject()) object->setOpacity(value);
    const int n = node->countChildren(false);
    for (int i = 0; i < n; ++i) {
        if (DAGNode* child = node->getChild(i)) setElementVisibility(child, value);
    }
}

inline bool isFiniteTransform(const Transform& t) {
    for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()}) {
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return false;
    }
    return true;
}

// Puts the transform on the node when it is finite; true when it did.
inline bool placeNode(Transform& node, const Transform& t) {
    if (!isFiniteTransform(t)) return false;
    node = t;
    return true;
}
