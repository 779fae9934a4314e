#include "text/glyph_outlines.h"

#include "profiles/outline_storage.h"

namespace tolbrent {

GlyphOutlines::GlyphOutlines(const GlyphOutlines& other) {
    *this = other;
}

GlyphOutlines& GlyphOutlines::operator=(const GlyphOutlines& other) {
    if (this == &other) return *this;
    std::lock_guard<std::mutex> guard(other.lock_);
    outlines_ = other.outlines_;
    contours_ = other.contours_;
    waiting_.store(other.waiting_.load(std::memory_order_relaxed), std::memory_order_release);
    return *this;
}

void GlyphOutlines::setCount(int n) {
    const int old = outlines_.count();
    outlines_.setCount(n);
    for (int i = old; i < outlines_.count(); ++i)
        outlines_[i].clear();
    if (contours_.size() > size_t(outlines_.count())) {
        for (size_t i = size_t(outlines_.count()); i < contours_.size(); ++i) {
            if (contours_[i].waits) waiting_.fetch_sub(1, std::memory_order_relaxed);
        }
        contours_.resize(size_t(outlines_.count()));
    }
}

void GlyphOutlines::removeAll() {
    outlines_.removeAll();
    forgetWaiting();
}

void GlyphOutlines::clearAll() {
    for (InputProfile2& outline : outlines_)
        outline.clear();
    forgetWaiting();
}

void GlyphOutlines::forgetWaiting() {
    contours_.clear();
    waiting_.store(0, std::memory_order_release);
}

void GlyphOutlines::setGlyph(int slot, GlyphContourArray&& contours, double scale,
                             GlyphContourKind kind) {
    if (slot < 0 || slot >= outlines_.count()) return;
    outlines_[slot].clear();
    // Room for every slot, made when a slot first waits (and again once slots were added).
    if (contours_.size() < size_t(outlines_.count())) contours_.resize(size_t(outlines_.count()));
    Contours& waiting = contours_[size_t(slot)];
    if (waiting.waits) waiting_.fetch_sub(1, std::memory_order_relaxed);
    waiting.contours = std::move(contours);
    waiting.scale = scale;
    waiting.kind = kind;
    waiting.waits = waiting.contours.count() > 0;
    if (!waiting.waits) waiting.contours.clear();
    if (waiting.waits) waiting_.fetch_add(1, std::memory_order_relaxed);
}

void GlyphOutlines::buildLocked(int i) const {
    Contours& waiting = contours_[size_t(i)];
    if (!waiting.waits) return;
    builder_.build(waiting.contours, waiting.scale, waiting.kind, outlines_[i]);
    waiting.contours.clear();
    waiting.waits = false;
    waiting_.fetch_sub(1, std::memory_order_release);
}

InputProfile2& GlyphOutlines::outline(int i) const {
    if (waitingCount() > 0) {
        std::lock_guard<std::mutex> guard(lock_);
        if (size_t(i) < contours_.size()) buildLocked(i);
    }
    return outlines_[i];
}

void GlyphOutlines::buildAll() const {
    if (waitingCount() == 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    // Outlines built together are kept together: their arrays share slabs.
    OutlineStorage::Batch batch;
    for (int i = 0; i < int(contours_.size()) && waitingCount() > 0; ++i)
        buildLocked(i);
}

PtrArray<InputProfile2>& GlyphOutlines::built() const {
    buildAll();
    return outlines_;
}

}  // namespace tolbrent
