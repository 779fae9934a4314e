#pragma once
// The three thumbnail keywords for a class that keeps a picture as a thumbnail:
//
//     registerThumbnail<&Swatch::thumbnail>(this);   // std::unique_ptr<vqPicture> thumbnail
//
// "ThumbnailSize <w> <h>" makes the holder's picture (24 bits, replacing any previous one);
// "JPEGThumbnail" (hexadecimal text) and "JPEGBinaryThumbnail" (raw bytes) read the data into it,
// and a picture whose data cannot be read is dropped (the reason is in the stream's errors, and
// the read goes on with the next keyword). Written in the registration's place: the picture's
// lines in the text form when the stream asks for thumbnails as text
// (CommandIO::thumbnailsAsText), else in the binary form; nothing without a picture.

#include <memory>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "toolkit/graphics/vq_picture.h"

// The handlers behind registerThumbnail, on the holder's picture.
int readThumbnailSize(CommandIO& io, std::unique_ptr<vqPicture>& picture);
int readThumbnailData(CommandIO& io, std::unique_ptr<vqPicture>& picture, bool binary);
int writeThumbnailLines(CommandIO& io, const std::unique_ptr<vqPicture>& picture);

template <auto Member, typename Destination>
void registerThumbnail(Destination* destination) {
    using Holder = detail::FieldClass<Member>;
    registerCommand(
        destination, "ThumbnailSize",
        +[](CommandIO& io, Holder& h) { return readThumbnailSize(io, h.*Member); },
        +[](CommandIO& io, Holder& h, const char*) {
            return writeThumbnailLines(io, h.*Member);
        });
    registerCommand(
        destination, "JPEGThumbnail",
        +[](CommandIO& io, Holder& h) { return readThumbnailData(io, h.*Member, false); });
    registerCommand(
        destination, "JPEGBinaryThumbnail",
        +[](CommandIO& io, Holder& h) { return readThumbnailData(io, h.*Member, true); });
}
