#include "toolkit/dialogs/artwork_thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/draw/canvas.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr std::string_view kThumbnailLine = "%AI7_Thumbnail";
constexpr std::string_view kBeginDataLine = "%%BeginData: ";
constexpr std::string_view kEndDataLine = "%%EndData";
constexpr size_t kNumbersColumn = 15;  // the header's numbers follow "%AI7_Thumbnail: "
constexpr size_t kPaletteBytes = 256 * 3;
constexpr uint8_t kRunMark = 0xFD;

// The text's lines, each ending at a carriage return; line feeds are dropped wherever they are,
// so files written with either ending read the same. A text without any carriage return was
// written with line feeds alone: its lines end at them.
class LineReader {
  public:
    explicit LineReader(std::string_view text)
        : text_(text), end_(text.find('\r') == std::string_view::npos ? '\n' : '\r') {}

    bool next(std::string& line) {
        if (pos_ >= text_.size()) return false;
        line.clear();
        while (pos_ < text_.size() && text_[pos_] != end_) {
            if (text_[pos_] != '\n') line += text_[pos_];
            ++pos_;
        }
        ++pos_;  // past the line's end
        return true;
    }

  private:
    std::string_view text_;
    char end_;
    size_t pos_ = 0;
};

struct ThumbnailHeader {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The numbers of a "%AI7_Thumbnail" line; false unless all three are there and usable.
bool readHeader(const std::string& line, ThumbnailHeader& header) {
    if (line.size() <= kNumbersColumn) return false;
    std::istringstream numbers(line.substr(kNumbersColumn));
    if (!(numbers >> header.width >> header.height >> header.bitsPerPixel)) return false;
    auto usable = [](int side) { return side > 0 && side <= kMaxArtworkThumbnailSide; };
    return usable(header.width) && usable(header.height) && header.bitsPerPixel != 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends the bytes of a data line (pairs of digits after its leading '%'), up to limit bytes in
// all. Characters that are no digits (spaces) are passed over; an odd digit at the end is dropped.
void appendHexLine(const std::string& line, size_t limit, std::vector<uint8_t>& data) {
    int high = -1;
    for (size_t i = 1; i < line.size() && data.size() < limit; ++i) {
        int v = hexValue(line[i]);
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            data.push_back(uint8_t(high << 4 | v));
            high = -1;
        }
    }
}

// The indices of an 8-bit thumbnail after its palette, at most count of them.
std::vector<uint8_t> colorIndices(const std::vector<uint8_t>& data, size_t count) {
    size_t start = std::min(data.size(), kPaletteBytes);
    bool runs = data.size() >= kPaletteBytes + 3 && data[kPaletteBytes] == 'R' &&
                data[kPaletteBytes + 1] == 'L' && data[kPaletteBytes + 2] == 'E';
    if (!runs) {
        size_t n = std::min(count, data.size() - start);
        return {data.begin() + std::ptrdiff_t(start), data.begin() + std::ptrdiff_t(start + n)};
    }
    std::vector<uint8_t> indices;
    size_t i = kPaletteBytes + 3;
    while (indices.size() < count && i < data.size()) {
        uint8_t b = data[i++];
        if (b != kRunMark) {
            indices.push_back(b);
        } else if (i < data.size() && data[i] == kRunMark) {
            indices.push_back(kRunMark);
            ++i;
        } else if (i + 1 < data.size()) {
            size_t n = std::min<size_t>(data[i], count - indices.size());
            indices.insert(indices.end(), n, data[i + 1]);
            i += 2;
        } else {
            break;  // a run cut off by the end of the data
        }
    }
    return indices;
}

// Fills the picture row by row from the top with the palette's colours of the indices; the rest
// stays as it was when the indices run out.
void paintIndices(const std::vector<uint8_t>& data, const std::vector<uint8_t>& indices,
                  vqPicture& picture) {
    int width = picture.getWidth();
    for (size_t k = 0; k < indices.size(); ++k) {
        uint8_t* px = picture.pixelAddress(int(k % size_t(width)), int(k / size_t(width)));
        if (!px) break;
        const uint8_t* entry = &data[size_t(indices[k]) * 3];
        px[0] = entry[2];
        px[1] = entry[1];
        px[2] = entry[0];
    }
}

}  // namespace

std::unique_ptr<vqPicture> decodeArtworkThumbnail(std::string_view fileBytes) {
    LineReader lines(fileBytes);
    std::string line;
    ThumbnailHeader header;
    bool found = false;
    while (!found && lines.next(line)) {
        if (line.starts_with(kThumbnailLine)) found = true;
    }
    if (!found || !readHeader(line, header)) return nullptr;

    if (!lines.next(line) || !line.starts_with(kBeginDataLine)) return nullptr;
    long digits = std::strtol(line.c_str() + kBeginDataLine.size(), nullptr, 10);
    if (digits / 2 <= 0) return nullptr;
    // The data cannot hold more bytes than the file has digits: a larger count is not reserved.
    size_t limit = size_t(digits / 2);
    std::vector<uint8_t> data;
    data.reserve(std::min(limit, fileBytes.size() / 2));
    while (lines.next(line) && !line.starts_with(kEndDataLine))
        appendHexLine(line, limit, data);

    if (header.bitsPerPixel != 8 || data.size() < kPaletteBytes) return nullptr;
    auto picture = std::make_unique<vqPicture>(header.width, header.height, 24);
    if (picture->isEmpty()) return nullptr;
    size_t count = size_t(header.width) * size_t(header.height);
    paintIndices(data, colorIndices(data, count), *picture);
    return picture;
}

std::unique_ptr<vqPicture> loadArtworkThumbnail(const std::string& path) {
    // C streams report a folder or a read error as a short read; the preview wants no exceptions.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::string bytes;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || bytes.empty()) return nullptr;
    return decodeArtworkThumbnail(bytes);
}

void paintArtworkPreview(platform::Canvas& canvas, const vqPicture* thumbnail) {
    using platform::Rect;
    const Rect square{0, 0, kArtworkPreviewSize, kArtworkPreviewSize};
    canvas.frameRect(square, platform::Brush::solid({0, 0, 0}));
    if (!thumbnail || thumbnail->isEmpty()) return;
    const Rect inside{1, 1, kArtworkPreviewSize - 1, kArtworkPreviewSize - 1};
    int saved = canvas.save();
    canvas.intersectClip(inside);
    canvas.fillRect(inside, platform::Brush::solid({255, 255, 255}));
    int w = thumbnail->getWidth();
    int h = thumbnail->getHeight();
    platform::Point at{inside.left + std::max(0, (inside.width() - w) / 2),
                       inside.top + std::max(0, (inside.height() - h) / 2)};
    canvas.drawBitmap(thumbnail->view(), Rect{0, 0, w, h}, at);
    canvas.restore(saved);
}
