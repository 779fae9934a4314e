#pragma once
// The keyword lines that the panels' UI-state records share: the shelf's mode and tool fields,
// written as the tools' keywords, and the background picture's thumbnail. A workspace's
// background picture belongs to one project, so these records leave it out while the preferences
// file is written (writesProjectBackground).

#include <memory>

#include "app/views/tool_modes.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/graphics/vq_thumbnail_keywords.h"

// False while the document scene is being written as the preferences file.
bool writesProjectBackground();

// The same, as the write condition of a record's field.
template <typename State>
bool writesProjectBackgroundOf(const State&) {
    return writesProjectBackground();
}

// The picture's thumbnail lines: none without a picture or while the preferences are written;
// the binary form unless the text form is asked for, by the stream or by the SaveMode setting.
int writeBackgroundThumbnail(CommandIO& io, const std::unique_ptr<vqPicture>& thumbnail);

// A mode or tool id field written as the tool's keyword ("" for an id without one); a word that
// names no tool reads as Tumble.
template <auto Field, typename State = detail::FieldClass<Field>>
void registerToolField(State* state, const char* keyword) {
    registerCommand(
        state, keyword,
        +[](CommandIO& io, State& s) {
            char word[kMaxFieldText + 1];
            if (io.readToken(word, sizeof word) < 0) return -1;
            s.*Field = ToolNameToId(word);
            return 0;
        },
        +[](CommandIO& io, State& s, const char* kw) {
            return writeField(io, kw, ToolIdToName(s.*Field));
        });
}

// ThumbnailSize, JPEGThumbnail and JPEGBinaryThumbnail of the record's background thumbnail,
// written through writeBackgroundThumbnail.
template <auto Member, typename State = detail::FieldClass<Member>>
void registerBackgroundThumbnail(State* state) {
    registerCommand(
        state, "ThumbnailSize",
        +[](CommandIO& io, State& s) {
            // A new size always drops the picture held, even when the line then cannot be read.
            (s.*Member).reset();
            return readThumbnailSize(io, s.*Member);
        },
        +[](CommandIO& io, State& s, const char*) {
            return writeBackgroundThumbnail(io, s.*Member);
        });
    registerCommand(state, "JPEGThumbnail", +[](CommandIO& io, State& s) {
        return readThumbnailData(io, s.*Member, false);
    });
    registerCommand(state, "JPEGBinaryThumbnail", +[](CommandIO& io, State& s) {
        return readThumbnailData(io, s.*Member, true);
    });
}
