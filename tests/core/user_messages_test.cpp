// The program's messages while no window is installed: they become diagnostic notes.

#include "core/user_messages.h"

#include <gtest/gtest.h>

#include "core/diagnostics.h"

namespace {

TEST(UserMessagesDefaults, AMessageBecomesOneNoteWithItsBreaksAsLineEnds) {
    const struct {
        const char* text;
        const char* note;
    } kCases[] = {
        {"\rUnable to open this image.\r\rPlease select another image.",
         "Unable to open this image.\n\nPlease select another image.\n"},
        {"Double create!", "Double create!\n"},
        {"", "\n"},
        {"100% done", "100% done\n"},
    };
    for (const auto& c : kCases) {
        DiagnosticsRecorder said;
        showMessage(c.text);
        EXPECT_EQ(said.text(), c.note) << c.text;
    }
}

TEST(UserMessagesDefaults, EscapeIsNeverDown) {
    EXPECT_FALSE(userMessages().isEscapeKeyDown());
}

}  // namespace
