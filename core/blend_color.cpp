#include "core/blend_color.h"

void blendColorOver(const ColorF& front, ColorF& back, bool straight, bool unpremultiply) {
    const float frontAlpha = front[3];
    if (frontAlpha <= 0.0f) return;
    const float backAlpha = back[3];
    const float keep = 1.0f - frontAlpha;
    const float alpha = backAlpha * keep + frontAlpha;
    for (int c = 0; c < 3; ++c) {
        back[c] = straight ? back[c] * backAlpha * keep + front[c] * frontAlpha
                           : back[c] * keep + front[c];
    }
    back[3] = alpha;
    if (unpremultiply && alpha > 0.0f && alpha < 1.0f) {
        for (int c = 0; c < 3; ++c)
            back[c] /= alpha;
    }
}
