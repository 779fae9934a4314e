#include "app/render_windows/render_done_note.h"

namespace {

std::string frameCount(int count) {
    return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

// Where the frames are, on lines of their own after the sentence that introduces them.
std::string whereTheFramesAre(const RenderDoneFacts& facts) {
    if (facts.movie || facts.firstFile == facts.lastFile) return "\r  " + facts.firstFile;
    return "\r  " + facts.firstFile + "\rto\r  " + facts.lastFile;
}

}  // namespace

std::string renderDoneNote(const RenderDoneFacts& facts) {
    if (facts.framesWritten <= 0) {
        std::string note = "\rThe render ended before its first frame.";
        if (facts.movie) note += " The movie holds none:" + whereTheFramesAre(facts);
        return note;
    }
    const char* what = facts.movie ? "movie" : "image sequence";
    if (facts.framesWritten >= facts.framesPlanned) {
        return std::string("\rThe ") + what + " is done: " + frameCount(facts.framesWritten) +
               (facts.movie ? " in" : ",") + whereTheFramesAre(facts);
    }
    return "\rThe render stopped after " + std::to_string(facts.framesWritten) + " of " +
           frameCount(facts.framesPlanned) + ". " +
           (facts.movie ? "The movie holds them:" : "They are in") + whereTheFramesAre(facts);
}
