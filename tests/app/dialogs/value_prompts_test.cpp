// The name and number prompts answered as a user answers them: what the dialog shows (title,
// prompt, the default), and what typing, Return, an emptied field and Escape give back.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "app/dialogs/value_prompts.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace value_prompts_test {

namespace T = platform::test;
namespace Key = platform::Key;

// What the user does in the prompt: types a text over the selected default (null: types
// nothing), empties the field first, and ends with Return or Escape.
struct PromptAnswer {
    const char* typed = nullptr;
    bool emptied = false;
    int endKey = Key::Return;
};

// What the prompt showed.
struct PromptSeen {
    std::string title;
    std::string prompt;
    std::string entry;
};

class ValuePromptsTest : public tktest::ToolkitTest {
  protected:
    // Queues the user's answer to the next prompt, noting what it shows.
    void answerNextPrompt(const PromptAnswer& answer) {
        T::respond([this, answer](const T::ModalRequest& request) {
            seen.title = platform::winText(request.dialog);
            seen.prompt = platform::dialogItemText(request.dialog, 1004);
            seen.entry = platform::dialogItemText(request.dialog, 1003);
            if (answer.emptied) T::key(Key::Back);
            if (answer.typed) T::text(answer.typed);
            T::key(answer.endKey);
        });
    }

    PromptSeen seen;
};

TEST_F(ValuePromptsTest, TheTextPromptGivesTheEntryAndRefusesCancelAndAnEmptyEntry) {
    struct Case {
        const char* name;
        PromptAnswer answer;
        bool confirmed;
        const char* result;
    };
    const Case cases[] = {
        {"typed over the default", {"Lower Thirds"}, true, "Lower Thirds"},
        {"the default as it is", {}, true, "My View"},
        {"cancelled", {"Lower Thirds", false, Key::Escape}, false, "unchanged"},
        {"emptied", {nullptr, true}, false, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerNextPrompt(c.answer);
        char result[kPromptTextSize] = "unchanged";
        EXPECT_EQ(askForString(nullptr, "View Name", "Enter View Name:", "My View", result),
                  c.confirmed);
        EXPECT_STREQ(result, c.result);
        EXPECT_EQ(seen.title, "View Name");
        EXPECT_EQ(seen.prompt, "Enter View Name:");
        EXPECT_EQ(seen.entry, "My View");
    }
}

TEST_F(ValuePromptsTest, AnEntryLongerThanTheFieldHoldsIsCutAt255Bytes) {
    const std::string longText(300, 'w');
    answerNextPrompt({longText.c_str()});
    char result[kPromptTextSize] = {};
    EXPECT_TRUE(askForString(nullptr, "Bevel Name", "Set bevel name:", "", result));
    EXPECT_EQ(std::string(result), std::string(255, 'w'));
}

TEST_F(ValuePromptsTest, TheNumberPromptsShowTheDefaultAndReadTheEntry) {
    struct Case {
        const char* name;
        PromptAnswer answer;
        bool confirmed;
        double real;   // askForDouble's result
        int whole;     // askForInteger's result
    };
    // The defaults: 2.5 and 12.
    const Case cases[] = {
        {"a number", {"29.97"}, true, 29.97, 29},
        {"a negative number", {"-7"}, true, -7.0, -7},
        {"letters after the number", {"24fps"}, true, 24.0, 24},
        {"no number at all", {"fast"}, true, 0.0, 0},
        {"the default as it is", {}, true, 2.5, 12},
        {"cancelled", {"100", false, Key::Escape}, false, 2.5, 12},
        {"emptied", {nullptr, true}, false, 2.5, 12},
        {"beyond int", {"99999999999"}, true, 99999999999.0, INT_MAX},
        {"below int", {"-99999999999"}, true, -99999999999.0, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerNextPrompt(c.answer);
        double real = -1.0;
        EXPECT_EQ(askForDouble(nullptr, "Enter FPS", "FPS:", 2.5, &real), c.confirmed);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(seen.entry, "2.5");
        EXPECT_EQ(seen.title, "Enter FPS");

        answerNextPrompt(c.answer);
        int whole = -1;
        EXPECT_EQ(askForInteger(nullptr, "Motion Blur Passes",
                                "Set the number of motion blur passes:", 12, &whole),
                  c.confirmed);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(seen.entry, "12");
        EXPECT_EQ(seen.prompt, "Set the number of motion blur passes:");
    }
}

TEST_F(ValuePromptsTest, TheDoublePromptPassesNotANumberAndInfinityOnToItsCaller) {
    // The prompt does not judge the number: each caller checks the range it needs.
    answerNextPrompt({"nan"});
    double real = 0.0;
    EXPECT_TRUE(askForDouble(nullptr, "Refraction Index", "Refraction Index:", 1.0, &real));
    EXPECT_TRUE(std::isnan(real));
    answerNextPrompt({"1e999"});
    EXPECT_TRUE(askForDouble(nullptr, "Refraction Index", "Refraction Index:", 1.0, &real));
    EXPECT_TRUE(std::isinf(real));
}

}  // namespace value_prompts_test
