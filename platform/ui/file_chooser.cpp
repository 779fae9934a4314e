// The file and folder choosers: the run shared with the colour chooser (responders, the nested
// loop, the owner kept from input), and the layer's finishing of an answer.

#include "platform/ui/file_chooser.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/chooser_session.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"

namespace platform {

namespace detail {

namespace {

void takeAnswer(const test::ChooserAnswer& answer, ChooserSession& session) {
    session.closed = true;
    session.accepted = answer.how == test::ChooserAnswer::How::Path ||
                       answer.how == test::ChooserAnswer::How::Color;
    if (answer.checkState) session.checkState = *answer.checkState;
    if (answer.how == test::ChooserAnswer::How::Path) {
        session.path = answer.path;
        if (answer.filterIndex >= 0) session.filterIndex = answer.filterIndex;
    }
    if (answer.how == test::ChooserAnswer::How::Color) session.color = answer.color;
}

}  // namespace

void runChooser(test::ModalRequest request, Win* owner, ShownChooser* shown,
                ChooserSession& session, const std::string& what) {
    // Like a dialog, the chooser keeps its owner from input while it is up, which takes the focus
    // from it; the activation stays, the chooser being the display's window, not the layer's.
    const FocusBeforeModal before = focusBeforeModal();
    Win* top = isWin(owner) ? topLevelOf(owner) : nullptr;
    bool wasEnabled = top && enableWin(top, false);

    test::ChooserAnswer answer;
    request.answer = &answer;
    if (request.file) answer.items = &session.items;
    test::Responder responder;
    bool hadResponder = takeResponder(responder);
    if (hadResponder) responder(request);

    if (answer.how != test::ChooserAnswer::How::LetUser) {
        takeAnswer(answer, session);
    } else if (!shown || (!hadResponder && respondersRequired())) {
        // Nobody can answer a chooser that no display shows.
        reportUnanswered(what + " was shown with no responder to answer it");
        session.closed = true;
        session.accepted = false;
    } else {
        EventLoop::runNested([&] { return session.closed; });
        if (!session.closed) {
            session.closed = true;
            session.accepted = false;
        }
    }
    if (answer.checkState) session.checkState = *answer.checkState;
    if (wasEnabled && isWin(top)) enableWin(top, true);
    returnFocusAfterModal(owner, before);
}

std::string finishedPath(const FileRequest& request, const std::string& path, int filterIndex) {
    if (request.kind != ChooserKind::Save) return path;
    if (request.typeSetsExtension) {
        if (filterIndex < 0 || filterIndex >= int(request.filters.size())) return path;
        return withTypeExtension(path, request.filters[size_t(filterIndex)]);
    }
    return withDefaultExtension(path, request.defaultExtension);
}

}  // namespace detail

std::string pathLastComponent(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p == "/") return p;
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty() || extension == "*" || path.empty() || path.back() == '/') return path;
    std::string name = pathLastComponent(path);
    // A leading dot names a hidden file, not an extension.
    if (name.find('.', 1) != std::string::npos) return path;
    return path + "." + extension;
}

std::string withTypeExtension(const std::string& path, const FileFilter& filter) {
    std::string first = filter.patterns.substr(0, filter.patterns.find(';'));
    size_t star = first.rfind("*.");
    if (star == std::string::npos) return path;
    std::string extension = first.substr(star + 2);
    if (extension.empty() || extension.find_first_of("*?[") != std::string::npos) return path;
    if (path.empty() || path.back() == '/') return path;
    size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    size_t dot = path.rfind('.');
    // A dot at the name's start marks a hidden file, not an extension.
    size_t stemEnd = dot != std::string::npos && dot > nameStart ? dot : path.size();
    return path.substr(0, stemEnd) + "." + extension;
}

namespace {

// A chosen path as the caller receives it, whoever answered.
FileChoice finish(const FileRequest& request, const detail::ChooserSession& session) {
    FileChoice choice;
    choice.checkState = session.checkState;
    choice.filterIndex = session.filterIndex;
    choice.items = session.items;
    if (!session.accepted || session.path.empty()) return choice;
    choice.chosen = true;
    choice.path = detail::finishedPath(request, session.path, session.filterIndex);
    choice.name = pathLastComponent(choice.path);
    return choice;
}

const char* kindName(ChooserKind kind) {
    switch (kind) {
        case ChooserKind::Open:
            return "the open chooser";
        case ChooserKind::Save:
            return "the save chooser";
        case ChooserKind::Folder:
            return "the folder chooser";
    }
    return "a chooser";
}

FileChoice run(const FileRequest& request) {
    if (!isInitialised()) return {};
    detail::ChooserSession session;
    session.filterIndex = request.filterIndex;
    session.checkState = request.checkState;
    session.items = request.items;
    if (request.onTypeChanged) request.onTypeChanged(session.filterIndex, session.items);
    std::unique_ptr<detail::ShownChooser> shown = detail::showGtkFileChooser(request, session);
    test::ModalRequest modal;
    modal.kind = request.kind == ChooserKind::Folder ? test::ModalKind::FolderChooser
                                                     : test::ModalKind::FileChooser;
    modal.file = &request;
    std::string what = std::string(kindName(request.kind)) + " (\"" + request.title + "\")";
    int startIndex = session.filterIndex;
    detail::runChooser(modal, request.owner, shown.get(), session, what);
    // A responder that chose another type leaves the items to follow it, as the display's do.
    if (!shown && request.onTypeChanged && session.filterIndex != startIndex) {
        request.onTypeChanged(session.filterIndex, session.items);
    }
    shown.reset();
    return finish(request, session);
}

}  // namespace

FileChoice chooseFile(const FileRequest& request) {
    if (request.kind == ChooserKind::Folder) return chooseFolder(request);
    return run(request);
}

namespace detail {

void paintPreview(const ChooserPreview& preview, Canvas& canvas) {
    canvas.fillRect(Rect{0, 0, preview.width, preview.height}, Brush::solid(preview.background));
    if (preview.paint) preview.paint(canvas);
}

}  // namespace detail

namespace test {

void clickChooserItem(const ModalRequest& request, int id) {
    if (!request.answer || !request.answer->items || !request.file) return;
    std::vector<ChooserItem>& items = *request.answer->items;
    auto item = std::find_if(items.begin(), items.end(), [id](const ChooserItem& i) {
        return i.id == id && i.kind == ChooserItem::Kind::Check && i.enabled;
    });
    if (item == items.end()) return;
    item->checked = !item->checked;
    if (request.file->onItemChanged) request.file->onItemChanged(id, items);
}

Bitmap selectInChooser(const ModalRequest& request, const std::string& path) {
    if (!request.file) return {};
    const ChooserPreview& preview = request.file->preview;
    if (preview.width <= 0 || preview.height <= 0) return {};
    if (preview.onSelectionChanged) preview.onSelectionChanged(path);
    Bitmap shown(preview.width, preview.height, 24, true);
    Canvas canvas(shown);
    detail::paintPreview(preview, canvas);
    return shown;
}

}  // namespace test

FileChoice chooseFolder(const FileRequest& request) {
    FileRequest folder = request;
    folder.kind = ChooserKind::Folder;
    folder.filters.clear();
    folder.defaultExtension.clear();
    return run(folder);
}

}  // namespace platform
