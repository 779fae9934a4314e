#pragma once
// The preview of an artwork file in the artwork open dialog: the thumbnail that the drawing
// program writes into its files as PostScript comments, and the framed square it is shown in.
//
// The block reads, lines ending at carriage returns (line feeds are ignored wherever they are):
//   %AI7_Thumbnail: <width> <height> <bits per pixel>
//   %%BeginData: <count of hexadecimal digits> ...
//   %<pairs of hexadecimal digits>          (any number of lines)
//   %%EndData
// An 8-bit thumbnail's data is a palette of 256 red, green, blue triples followed by one index a
// pixel, row by row from the top, or by "RLE" and the indices run-length encoded: 0xFD 0xFD is
// the index 0xFD, 0xFD n v is n copies of v, any other byte an index.
//
// Bad input never raises an error: a file without a readable block has no thumbnail and its
// preview is the empty frame.

#include <memory>
#include <string>
#include <string_view>

class vqPicture;

namespace platform {
class Canvas;
}

// The side of the square the preview is painted in, frame included.
constexpr int kArtworkPreviewSize = 128;

// The thumbnail of the file as a 24-bit picture; null when the file cannot be read or holds no
// thumbnail this program can show (one of another depth than 8 bits per pixel, one whose data
// ends before its palette, or one larger than kMaxArtworkThumbnailSide either way).
std::unique_ptr<vqPicture> loadArtworkThumbnail(const std::string& path);
// The same from the file's bytes.
std::unique_ptr<vqPicture> decodeArtworkThumbnail(std::string_view fileBytes);

// Thumbnails are small; a header asking for more than this either way is taken as damaged rather
// than allocated.
constexpr int kMaxArtworkThumbnailSide = 1024;

// Paints the preview square at the canvas's top-left: a one-pixel black frame and, with a
// thumbnail, a white inside with the thumbnail centred in it (its top-left part when larger than
// the inside). Without a thumbnail the inside is left as it was.
void paintArtworkPreview(platform::Canvas& canvas, const vqPicture* thumbnail);
