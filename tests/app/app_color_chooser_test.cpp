// The application's colour chooser for the materials: the platform's chooser, answered here by
// responders without a display.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/app_services.h"
#include "platform/ui/color_chooser.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_modal.h"

namespace {

namespace T = platform::test;

class AppColorChooserTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Options o;
        o.testClock = true;
        ASSERT_EQ(platform::init(o), 0);
        T::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingResponders(), 0);
        platform::shutdown();
    }
};

TEST_F(AppColorChooserTest, ChosenColourComesBackChannelByChannel) {
    const AppManagers none{};
    AppMaterialServices services(none);
    const uint8_t initial[3] = {10, 20, 30};
    uint8_t chosen[3] = {0, 0, 0};
    platform::Rgb shownInitial{};
    int customShown = 0;
    T::respond([&](const T::ModalRequest& r) {
        ASSERT_NE(r.color, nullptr);
        shownInitial = r.color->initial;
        for (int i = 0; r.color->custom && i < 16; ++i)
            customShown += r.color->custom[i] == platform::Rgb{255, 255, 255};
        r.answer->how = T::ChooserAnswer::How::Color;
        r.answer->color = {200, 100, 50};
    });
    ASSERT_TRUE(services.chooseColor(nullptr, initial, chosen));
    EXPECT_EQ(shownInitial, (platform::Rgb{10, 20, 30}));
    EXPECT_EQ(customShown, 16) << "sixteen custom colours, white until the user picks others";
    EXPECT_EQ(chosen[0], 200);
    EXPECT_EQ(chosen[1], 100);
    EXPECT_EQ(chosen[2], 50);

    // Cancelled: false, the colour left alone.
    T::respond(T::answerCancel());
    EXPECT_FALSE(services.chooseColor(nullptr, initial, chosen));
    EXPECT_EQ(chosen[0], 200);
}

}  // namespace
