#include <gtest/gtest.h>
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_menu.h"
#include "tests/app/anim_controls/anim_page_test_support.h"
namespace zzscratch {
namespace test = platform::test;
class ZZ : public anim_page_test::AnimPageTest {};
TEST_F(ZZ, ActionMenuClick) {
    showOnlySegmentPanes(*panel, {AnimSegmentPane::advancedPane, AnimSegmentPane::objectTransitionPage});
    test::pumpUntilIdle();
    int popups = 0;
    for (int id : {10109, 10155, 10171, 10321}) {
        auto* m = panel->findControlAs<vqMenu>(id);
        test::respondToPopup([&](const test::PopupRequest&) { ++popups; return 0; });
        test::advance(1000);
        test::mouse(m->getNativeHandle(), test::MouseAction::LeftClick, {5, 5});
        test::pumpUntilIdle();
        test::clearPopupResponders();
        fprintf(stderr, "menu %d popups %d disabled %d\n", id, popups, int(m->isDisabled()));
    }
}
}
