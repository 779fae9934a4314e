#include "objects/object_services.h"

#include <atomic>

namespace {

std::atomic<WarpDeformer> installedDeformer{nullptr};

}  // namespace

WarpDeformer setWarpDeformer(WarpDeformer deformer) {
    return installedDeformer.exchange(deformer);
}

WarpDeformer getWarpDeformer() {
    return installedDeformer.load();
}
