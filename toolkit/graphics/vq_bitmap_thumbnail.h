#pragma once
// Thumbnails of pictures that lower layers keep as plain bitmaps (an image file's preview, a
// library swatch): the same keyword lines as vqPicture::writeThumbnail and readThumbnail write and
// read. A thumbnail that is read and written again unchanged is written as the very JPEG it was
// read from, so a second write of the text is byte for byte the first: the JPEG of each recently
// read picture is remembered with its pixels.

class CommandIO;

namespace platform {
class Bitmap;
}

// "ThumbnailSize", the kind line and the data of the picture. 0; -1 when the picture has no size
// or the stream could not take it.
int vqWriteBitmapThumbnail(CommandIO& io, const platform::Bitmap& picture, bool binary);
// The count and the data after a kind line into the picture (made at the size of its
// "ThumbnailSize" line). 0; -1 when the picture has no size or the data cannot be read (the
// reason recorded in the stream).
int vqReadBitmapThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary);
