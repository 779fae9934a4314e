#pragma once
// The note the user reads when Render Movie has ended. Its render window closes with the last
// frame, so without it a long render would end on a screen that looks as if nothing had happened:
// the note says whether the render ran to its end and where its frames are.

#include <string>

struct RenderDoneFacts {
    // A movie (the frames are in one file) or an image sequence (one file per frame).
    bool movie = false;
    // The movie's path; for a sequence, the paths of the first and last file written.
    std::string firstFile;
    std::string lastFile;
    int framesWritten = 0;
    int framesPlanned = 0;
};

// The message box's text, "\r" between lines as message texts have them:
//   "\rThe movie is done: 10 frames in\r  /renders/clip.mov"
//   "\rThe image sequence is done: 10 frames,\r  /renders/shot_0000.png\rto\r  /renders/shot_0009.png"
//   "\rThe render stopped after 3 of 10 frames. The movie holds them:\r  /renders/clip.mov"
// and, when no frame was written, "\rThe render ended before its first frame." (with the movie's
// path for a movie, which is made all the same).
std::string renderDoneNote(const RenderDoneFacts& facts);
