// The note at the end of Render Movie, in the cases the Output panel's render tests do not reach
// with a real render: a movie stopped part-way or left without frames, and a sequence of one
// frame (one file, one count in the singular).

#include "app/render_windows/render_done_note.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderDoneNoteTest, SaysWhetherTheRenderRanToItsEndAndWhereItsFramesAre) {
    struct Case {
        RenderDoneFacts facts;
        const char* note;
    };
    const Case cases[] = {
        {{true, "/r/clip.mov", "/r/clip.mov", 3, 10},
         "\rThe render stopped after 3 of 10 frames. The movie holds them:\r  /r/clip.mov"},
        {{true, "/r/clip.mov", "/r/clip.mov", 0, 10},
         "\rThe render ended before its first frame. The movie holds none:\r  /r/clip.mov"},
        {{true, "/r/one.mov", "/r/one.mov", 1, 1}, "\rThe movie is done: 1 frame in\r  /r/one.mov"},
        {{false, "/r/s_0004.png", "/r/s_0004.png", 1, 1},
         "\rThe image sequence is done: 1 frame,\r  /r/s_0004.png"},
        {{false, "/r/s_0000.png", "/r/s_0000.png", 1, 5},
         "\rThe render stopped after 1 of 5 frames. They are in\r  /r/s_0000.png"},
        {{false, "", "", 0, 0}, "\rThe render ended before its first frame."},
    };
    for (const Case& c : cases) EXPECT_EQ(renderDoneNote(c.facts), c.note);
}

}  // namespace
