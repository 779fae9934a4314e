// The factory layouts on the screens the program is used on: every panel's controls, with the
// program's real panels, lie inside the frame that shows the panel, unless the panel's holder
// scrolls that way. A layout that cut a panel off (the timeline's start, duration and frame-rate
// controls hang from the right end of a 975-pixel row) would hide controls the user cannot reach.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/command_lists/program_panels.h"
#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "platform/gl/gl_display.h"
#include "tests/app/menu_app_fixture.h"

namespace factory_layout_fit_test {

namespace gl = platform::gl;

const PanelType& typeOf(int id) {
    return *findPanelType(programPanels(), id);
}

// What of the panel's controls lies outside the area its holder shows: one line per control.
std::string controlsOutside(vqPanel& holder) {
    vqPanelChild* content = dynamic_cast<vqPanelChild*>(holder.getContent());
    if (!content) return {};
    const PanelType& type = typeOf(holder.getPanelId());
    vqRect shown;
    holder.getClientRect(shown);
    vqRect place;
    content->getRect(place);
    std::string outside;
    for (int i = 0; i < content->childCount(); ++i) {
        vqWindow* control = content->childAt(i);
        vqRect rect;
        control->getRect(rect);
        if (control->isHidden()) continue;
        // In the holder's client coordinates.
        const int left = place.left() + rect.left(), right = place.left() + rect.right();
        const int top = place.top() + rect.top(), bottom = place.top() + rect.bottom();
        const bool acrossCut = !type.horizontalBar && (left < 0 || right > shown.width());
        const bool downCut = !type.verticalBar && (top < 0 || bottom > shown.height());
        if (acrossCut || downCut)
            outside += std::string(control->getName() ? control->getName() : "?") + " at (" +
                       std::to_string(left) + ", " + std::to_string(top) + ")-(" +
                       std::to_string(right) + ", " + std::to_string(bottom) + ") in " +
                       std::to_string(shown.width()) + " x " + std::to_string(shown.height()) +
                       "\n";
    }
    return outside;
}

class FactoryLayoutFitTest : public menutest::MenuAppTest {};

TEST_F(FactoryLayoutFitTest, EveryPanelsControlsLieInsideItsFrameOnBothScreens) {
    if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    OrvikFrameManager& frames = *app->frameManager();
    frames.createFrameWindow(false, false);
    frames.makePanels();
    frames.showFrameWindow();
    vqFrameWindow& workspace = *frames.getWorkspace();
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{1280, 1024}, Screen{1920, 1080}}) {
        // The workspace of a first start on that screen.
        const OrvikFrameManager::WindowPlace place =
            OrvikFrameManager::firstStartPlace(screen.width, screen.height);
        workspace.setClientSize(place.width, place.height);
        for (int index = 0; index < factoryLayoutCount(); ++index) {
            SCOPED_TRACE(std::string(factoryLayout(index)->name) + " at " +
                         std::to_string(screen.width) + " x " + std::to_string(screen.height));
            std::unique_ptr<vqFrameTree> layout = makeFactoryLayout(index);
            ASSERT_TRUE(frames.applyLayout(*layout));
            for (vqFrame* frame : workspace.getTree()->frames()) {
                for (int tab = 0; tab < frame->panelCount(); ++tab) {
                    frame->selectPanel(tab, false);
                    vqPanel* holder = frame->getPanelAt(tab);
                    EXPECT_EQ(controlsOutside(*holder), "") << holder->getName();
                }
            }
        }
    }
    frames.destroyPanels();
}

}  // namespace factory_layout_fit_test
