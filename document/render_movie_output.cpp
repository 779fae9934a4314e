// The movie output of a render to file.

#include "core/user_messages.h"
#include "document/render_output.h"

std::unique_ptr<RenderOutput> makeMovieOutput(const char* /*outputPath*/, int /*batch*/,
                                              int /*width*/, int /*height*/,
                                              const uint8_t* /*settings*/, int /*settingsSize*/,
                                              int& result) {
    showMessage("\rQuickTime is not installed on this computer. Unable to proceed.");
    result = -1;
    return nullptr;
}
