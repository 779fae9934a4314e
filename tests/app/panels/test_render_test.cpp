// Where a test render's frame stands in a view: fitted into it by the output's proportions.

#include "app/panels/test_render.h"

#include <gtest/gtest.h>

namespace {

TEST(TestRenderFitTest, TheOutputIsFittedIntoTheViewAndCentred) {
    struct Case {
        const char* name;
        int viewWidth, viewHeight;
        double aspect;
        TestRenderFit fit;
    };
    const Case cases[] = {
        {"a wider output: bands above and below", 400, 300, 16.0 / 9.0, {400, 225, 0, 37}},
        {"a narrower output: bands beside", 400, 300, 1.0, {300, 300, 50, 0}},
        {"the view's own aspect fills it", 400, 300, 4.0 / 3.0, {400, 300, 0, 0}},
        {"sizes truncate toward zero", 401, 300, 1.5, {401, 267, 0, 16}},
        {"an empty view", 0, 300, 1.0, {}},
        {"no aspect", 400, 300, 0.0, {}},
        {"a negative aspect", 400, 300, -2.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestRenderFit fit = fitTestRender(c.viewWidth, c.viewHeight, c.aspect);
        EXPECT_EQ(fit.width, c.fit.width);
        EXPECT_EQ(fit.height, c.fit.height);
        EXPECT_EQ(fit.padX, c.fit.padX);
        EXPECT_EQ(fit.padY, c.fit.padY);
    }
}

}  // namespace
