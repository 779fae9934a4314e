// The colour chooser: the display's dialog or a test responder, through the choosers' run.

#include "platform/ui/color_chooser.h"

#include <memory>

#include "platform/ui/chooser_session.h"
#include "platform/ui/platform_ui.h"

namespace platform {

std::optional<Rgb> chooseColor(const ColorRequest& request) {
    if (!isInitialised()) return std::nullopt;
    detail::ChooserSession session;
    session.color = request.initial;
    std::unique_ptr<detail::ShownChooser> shown = detail::showGtkColorChooser(request, session);
    test::ModalRequest modal;
    modal.kind = test::ModalKind::ColorChooser;
    modal.color = &request;
    detail::runChooser(modal, request.owner, shown.get(), session, "the colour chooser");
    shown.reset();
    if (!session.accepted) return std::nullopt;
    return session.color;
}

}  // namespace platform
