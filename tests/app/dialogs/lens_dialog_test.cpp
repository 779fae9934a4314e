// The lens dialog on the headless window layer: the focal length typed and OK, the limits it
// takes, and what Cancel leaves.

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/orvik_lens_dialog.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_edit_field.h"

namespace lens_dialog_test {

namespace T = platform::test;
using Dialog = OrvikLensDialog;

class LensDialogTest : public apptest::AppTest {};

TEST_F(LensDialogTest, OkTakesFocalLengthsFromTwoToTenThousandMillimetres) {
    struct Case {
        const char* typed;
        bool takenByOk;  // OK alone ends the dialog
        int32_t stored;  // what the record holds afterwards
    };
    const Case cases[] = {
        {"85", true, 85}, {"2", true, 2},          {"10000", true, 10000},
        {"1", false, 1},  {"10001", false, 10001}, {"lens", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LensValue value{.focalLength = 50};
        Dialog dialog(vqRect(0, 0, 190, 115), "", &value);
        EXPECT_EQ(dialog.valueField()->getInt(), 50) << "the field shows the current length";
        nextIdleStep = [&] {
            dialog.valueField()->setText(c.typed);
            dialog.sendCommand(Dialog::kOkId, 0);
            // A refused value leaves the dialog open: Cancel is what ends it then.
            if (!c.takenByOk) nextIdleStep = [&] { dialog.sendCommand(Dialog::kCancelId, 0); };
        };
        vqRunModalLoop(&dialog);
        ASSERT_FALSE(runaway) << "the dialog did not end";
        EXPECT_EQ(value.accepted, c.takenByOk);
        EXPECT_EQ(value.focalLength, c.stored);
    }
}

TEST_F(LensDialogTest, CancelAcceptsNothingWhateverWasTyped) {
    LensValue value{.focalLength = 35, .accepted = true};
    Dialog dialog(vqRect(0, 0, 190, 115), "", &value);
    EXPECT_FALSE(value.accepted) << "a new dialog has accepted nothing yet";
    nextIdleStep = [&] {
        dialog.valueField()->setText("120");
        dialog.sendCommand(Dialog::kCancelId, 0);
    };
    vqRunModalLoop(&dialog);
    ASSERT_FALSE(runaway);
    EXPECT_FALSE(value.accepted);
    EXPECT_EQ(value.focalLength, 35);
}

}  // namespace lens_dialog_test
