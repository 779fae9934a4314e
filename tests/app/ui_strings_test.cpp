#include "app/ui_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "toolkit/strings/vq_string_table.h"

namespace {

TEST(UIStrings, OnlyWhileTheProgramRuns) {
    ASSERT_FALSE(isTolbrentStarted());
    for (int id : {0, 5, 378, 515}) {
        EXPECT_EQ(GetUIString(id), nullptr) << id;
    }
    {
        StartedProgram program;
        ASSERT_NE(uiStringTable(), nullptr);
        const char* ok = GetUIString(5);
        ASSERT_NE(ok, nullptr);
        EXPECT_STREQ(ok, "OK");
        // The text stays where it is while the table lives: a second lookup answers the same.
        EXPECT_EQ(GetUIString(5), ok);
    }
    EXPECT_EQ(uiStringTable(), nullptr);
    EXPECT_EQ(GetUIString(5), nullptr);
}

TEST(UIStrings, TheTableByNumber) {
    StartedProgram program;
    struct Case {
        int id;
        const char* text;  // null: no record
    };
    for (const Case& c : {
             Case{0, "Orvikalunde"},
             Case{33, "The font '%s' is missing its printer font.  Please choose another."},
             Case{59, "Maintain edge propor-\r\ntions as depth changes"},
             Case{244, "\rDo you want to save the material (%s) in the editor? If not it will be "
                       "permanently removed."},
             Case{378, "Num Rotations"},
             Case{442, "Select \\ Structure"},
             Case{515, "You are about to Tweak something. Using Tweaks may make it difficult to "
                       "make changes or apply the animation to other objects. We recommend that "
                       "you use the Pose controls for positioning objects. \r\r\r\rSee the User "
                       "Guide for more about Tweaks."},
             // Filled with nothing: empty, not missing.
             Case{359, ""},
             Case{411, ""},
             Case{487, ""},
             // Never filled, or outside the table.
             Case{233, nullptr},
             Case{271, nullptr},
             Case{419, nullptr},
             Case{516, nullptr},
             Case{-1, nullptr},
         }) {
        const char* got = GetUIString(c.id);
        if (!c.text) {
            EXPECT_EQ(got, nullptr) << c.id;
        } else {
            ASSERT_NE(got, nullptr) << c.id;
            EXPECT_STREQ(got, c.text) << c.id;
        }
    }
}

TEST(UIStrings, EveryRecordInItsOrder) {
    const platform::ResourceTables* before = platform::Resources::install(&productResources());
    vqStringTable table;
    BuildUIStringTable(&table);
    BuildUIStringTable(nullptr);  // no table: nothing to fill
    platform::Resources::install(before);
    // Ids 0 to 515 less the three without a record, and 378 twice.
    EXPECT_EQ(table.count(), 516u - 3u + 1u);
    int filled = 0;
    for (int id = 0; id <= 515; ++id) {
        if (table.getString(id, nullptr)) ++filled;
    }
    EXPECT_EQ(filled, 513);
}

}  // namespace
