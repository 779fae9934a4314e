#pragma once
// Which display backend the layer starts on. Internal to platform/ui.

#include <memory>

#include "platform/ui/backend.h"
#include "platform/ui/platform_ui.h"

namespace platform::detail {

// The backend the options ask for; GTK falls back to the headless backend when no display can be
// reached (with a note on stderr when GTK was asked for explicitly).
std::unique_ptr<Backend> makeBackend(const Options& options);

}  // namespace platform::detail
