#include "document/render_progress.h"

#include <algorithm>

void RenderProgress::listen(RenderProgressListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void RenderProgress::stopListening(RenderProgressListener& listener) {
    std::erase(listeners_, &listener);
}

namespace {

// Each listener heard from a copy: one that stops listening while it hears leaves the others
// theirs.
template <typename Tell>
void tellEach(const std::vector<RenderProgressListener*>& listeners, Tell tell) {
    const std::vector<RenderProgressListener*> now = listeners;
    for (RenderProgressListener* listener : now)
        tell(*listener);
}

}  // namespace

RenderRun::RenderRun(RenderProgress& progress, const RenderStart& start) : progress_(progress) {
    ++progress_.running_;
    tellEach(progress_.listeners_,
             [&start](RenderProgressListener& listener) { listener.renderBegan(start); });
}

RenderRun::~RenderRun() {
    --progress_.running_;
    const RenderEnd end = end_;
    tellEach(progress_.listeners_,
             [&end](RenderProgressListener& listener) { listener.renderEnded(end); });
}

void RenderRun::frameReady(const RenderedFrame& frame) {
    tellEach(progress_.listeners_,
             [&frame](RenderProgressListener& listener) { listener.frameReady(frame); });
}
