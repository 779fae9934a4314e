#include "app/render_windows/render_window_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Where a bar goes along the client area's right (vertical) or bottom edge, or just outside it
// when hidden; `along` is its length.
vqRect renderWindowBarRect(bool vertical, bool shown, int clientWidth, int clientHeight,
                           int along) {
    constexpr int t = kRenderWindowBarThickness;
    vqRect r;
    if (vertical) {
        r.setXYWH(shown ? clientWidth - t : clientWidth + 1, 0, t, along);
    } else {
        r.setXYWH(0, shown ? clientHeight - t : clientHeight + 1, along, t);
    }
    return r;
}

}  // namespace

RenderWindowLayout layoutRenderWindow(int clientWidth, int clientHeight, int imageWidth,
                                      int imageHeight) {
    RenderWindowLayout layout;
    const int iw = std::max(0, imageWidth);
    const int ih = std::max(0, imageHeight);
    if (clientWidth > iw || clientHeight > ih) {
        layout.shrink = true;
        layout.growWidth = clientWidth > iw ? iw - clientWidth : 0;
        layout.growHeight = clientHeight > ih ? ih - clientHeight : 0;
        return layout;
    }
    // A bar is needed where the image does not fit in what the other bar leaves; showing one bar
    // can make the other needed, so decide twice.
    constexpr int t = kRenderWindowBarThickness;
    bool horizontal = clientWidth < iw;
    bool vertical = clientHeight < ih;
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = clientWidth - (vertical ? t : 0) < iw;
        vertical = clientHeight - (horizontal ? t : 0) < ih;
    }
    layout.visibleWidth = std::max(0, clientWidth - (vertical ? t : 0));
    layout.visibleHeight = std::max(0, clientHeight - (horizontal ? t : 0));

    layout.horizontal.shown = horizontal;
    layout.horizontal.rect =
        renderWindowBarRect(false, horizontal, clientWidth, clientHeight, layout.visibleWidth);
    layout.horizontal.maximum = std::max(0, iw - layout.visibleWidth);
    layout.horizontal.page = layout.visibleWidth;

    layout.vertical.shown = vertical;
    layout.vertical.rect =
        renderWindowBarRect(true, vertical, clientWidth, clientHeight, layout.visibleHeight);
    layout.vertical.maximum = std::max(0, ih - layout.visibleHeight);
    layout.vertical.page = layout.visibleHeight;
    return layout;
}

vqPoint clampRenderWindowOrigin(const vqPoint& origin, const RenderWindowLayout& layout,
                                int imageWidth, int imageHeight) {
    const int x = std::clamp(origin.x, 0, std::max(0, imageWidth - layout.visibleWidth));
    const int y = std::clamp(origin.y, 0, std::max(0, imageHeight - layout.visibleHeight));
    return vqPoint(x, y);
}

vqPoint fitRenderWindowSize(const vqRect& window, const vqRect& mdiClient, int imageWidth,
                            int imageHeight) {
    constexpr int kMargin = 50;
    const int width = window.left() + imageWidth > mdiClient.right()
                          ? mdiClient.right() - window.left() - 1
                          : imageWidth + kMargin;
    const int height = window.top() + imageHeight > mdiClient.bottom()
                           ? mdiClient.bottom() - window.top() - 1
                           : imageHeight + kMargin;
    return vqPoint(width, height);
}

int renderWindowWheelLines(float notches) {
    return int(notches);
}

std::string proposedPictureName(const char* caption) {
    constexpr size_t kLongestCaption = 255;
    std::string name = caption ? std::string(caption, strnlen(caption, kLongestCaption)) : "";
    const size_t n = name.size();
    const auto letter = [&](size_t i) { return std::isalpha(static_cast<unsigned char>(name[i])); };
    if (n >= 5 && name[n - 4] == '.' && letter(n - 3) && letter(n - 2) && letter(n - 1))
        name.resize(n - 4);
    return name;
}
