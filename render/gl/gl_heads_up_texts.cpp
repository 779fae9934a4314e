#include "render/gl/gl_heads_up_texts.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "animation/anim_globals.h"
#include "animation/current_scene_animation.h"
#include "core/dag_node.h"
#include "core/scene_member.h"
#include "core/timeline_playback.h"
#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_text_labels.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

// Over a background at least this light the texts turn dark.
constexpr float kLightBackground = 0.5f;
const ColorF kDarkText{0.15f, 0.15f, 0.15f, 1.0f};
const ColorF kLightText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr double kMargin = 5;

AString text(const std::string& s) {
    return AString(s.c_str(), int(s.size()));
}

// The title the selection gives: the first selected object of the list by name, or, when the
// selection has two or more tops (selected objects whose parent is not selected), how many
// objects it holds.
AString selectionTitle(const ViewRenderParams& params) {
    AString first;
    int selected = 0, tops = 0;
    for (const NameRef& ref : params.objectList) {
        auto* member = ref.getValueAs<SceneMember>();
        if (!member || !member->isSelected()) continue;
        if (selected++ == 0) first = member->getName();
        const auto* node = dynamic_cast<DAGNode*>(member);
        const DAGNode* parent = node ? node->getParent() : nullptr;
        if (!parent || !parent->isSelected()) ++tops;
    }
    if (tops >= 2) return text("multiple selected (" + std::to_string(selected) + ")");
    return first;
}

AString titleLine(const ViewRenderParams& params) {
    if (!params.hudText2.isEmpty()) return params.hudText2;
    if (params.hudFlag3 && timelinePlayback().isPlaying()) return AString("Animation Playing...");
    if (params.hudFlag2) return params.name;
    if (params.hudFlag1) return selectionTitle(params);
    return AString();
}

}  // namespace

HeadsUpLines headsUpLines(const ViewRenderParams& params) {
    HeadsUpLines lines;
    if (params.showDirectionArrow) {
        const int frame = int(std::trunc(renderServices().sceneCurrentFrame()));
        char timecode[AnimGlobals::kTimecodeBufferSize] = {};
        formatSceneTimecode(frame, timecode, true);
        lines.time = text(std::string("Time: ") + timecode);
        lines.frame = text("Frame: " + std::to_string(frame) + " of " +
                           std::to_string(getSceneFrameEnd()));
        char speed[64];
        std::snprintf(speed, sizeof speed, "Wind Speed: %.2f", params.hudValue);
        lines.wind = AString(speed);
    }
    lines.title = titleLine(params);
    lines.custom = params.hudText;
    return lines;
}

void drawHeadsUpTexts(Scene*, const ViewRenderParams& params) {
    const HeadsUpLines lines = headsUpLines(params);
    if (lines.isEmpty()) return;
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const ColorF& colour =
        colorLuminance(params.backgroundColor) >= kLightBackground ? kDarkText : kLightText;
    const double x = params.letterboxPadX + kMargin, pad = params.letterboxPadY;
    const double height = viewport[3];
    const struct {
        const AString& line;
        double y;
    } placed[] = {{lines.title, pad + kMargin},
                  {lines.custom, pad + 30},
                  {lines.time, height - pad - 50},
                  {lines.frame, height - pad - 35},
                  {lines.wind, height - pad - 20}};
    for (const auto& p : placed)
        if (!p.line.isEmpty()) drawScreenLabel(params, p.line, x, p.y, false, &colour);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glPopMatrix();
}
