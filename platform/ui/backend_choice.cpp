#include "platform/ui/backend_choice.h"

#include <cstdio>
#include <string>

#include "platform/ui/backend_gtk.h"
#include "platform/ui/backend_headless.h"

namespace platform::detail {

std::unique_ptr<Backend> makeBackend(const Options& options) {
    if (options.backend != BackendKind::Headless) {
        std::string why;
        if (std::unique_ptr<Backend> gtk = GtkBackend::open(options, &why)) return gtk;
        if (options.backend == BackendKind::Gtk) {
            std::fprintf(stderr, "tolbrent: no display (%s); running without windows on screen\n",
                         why.c_str());
        }
    }
    return std::make_unique<HeadlessBackend>(options.screenSize);
}

}  // namespace platform::detail
