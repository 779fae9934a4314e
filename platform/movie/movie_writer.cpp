#include "platform/movie/movie_writer.h"

#include "platform/movie/library_functions.h"
#include "platform/movie/library_messages.h"
#include "platform/movie/movie_availability.h"

#include <algorithm>
#include <cmath>

namespace platform::movie {

namespace {

// QuickTime's quality scale (0..1023, 1023 best) as a JPEG quantiser scale (31..1, 1 best).
int jpegQuantiser(int quality) {
    return 31 - int(std::lround(std::clamp(quality, 0, 1023) * 30.0 / 1023.0));
}

// The code in FFmpeg's tag order: the first character in the lowest byte.
uint32_t libraryTag(uint32_t code) {
    return MKTAG(char(code >> 24), char(code >> 16), char(code >> 8), char(code));
}

}  // namespace

// How one codec stores frames: the encoder's pixel format at each depth.
struct MovieWriter::Encoding {
    AVPixelFormat pixelFormat;
    bool fullRange;    // JPEG's full-range YCbCr rather than video's 16..235
    int minimumWidth;  // narrower frames come back in the wrong colours
};

// Photo-JPEG keeps its colour at full resolution: with halved colour the libraries give odd
// widths wrong colours at the right edge. ProRes 422 halves it by definition and gets a frame
// one pixel wide wrong, so it needs two.
MovieWriter::Encoding MovieWriter::encodingFor(uint32_t code, int depth) {
    const bool alpha = depth == 32;
    if (code == fourCC('r', 'l', 'e', ' ')) return {alpha ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24, true, 1};
    if (code == fourCC('p', 'n', 'g', ' ')) return {alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24, true, 1};
    if (code == fourCC('j', 'p', 'e', 'g')) return {AV_PIX_FMT_YUVJ444P, true, 1};
    return {AV_PIX_FMT_YUV422P10LE, false, 2};  // ProRes 422
}

// Everything FFmpeg holds for one open movie, released together.
struct MovieWriter::Session {
    std::string path;
    int width = 0;
    int height = 0;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;  // owned by format
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int jpegQuality = 0;  // lambda for Photo-JPEG frames, 0 for other codecs
    int32_t timeScale = 0;
    bool headerWritten = false;

    ~Session() {
        ffmpeg().av_packet_free(&packet);
        ffmpeg().av_frame_free(&frame);
        ffmpeg().sws_freeContext(scaler);
        ffmpeg().avcodec_free_context(&codec);
        if (format != nullptr) {
            if (format->pb != nullptr) ffmpeg().avio_closep(&format->pb);
            ffmpeg().avformat_free_context(format);
        }
    }
};

MovieWriter::MovieWriter() { quietLibraryLogging(); }

MovieWriter::~MovieWriter() = default;

int MovieWriter::fail(const std::string& what, int code) {
    return fail(what + ": " + libraryErrorText(code));
}

int MovieWriter::fail(const std::string& what) {
    error_ = what;
    close();
    return -1;
}

void MovieWriter::close() { session_.reset(); }

int MovieWriter::open(const std::string& path, int width, int height,
                      const CompressionSettings& settings) {
    clearLibraryMessage();
    if (session_) {
        error_ = "A movie is already being written to " + session_->path;
        return -1;
    }
    error_.clear();
    frameCount_ = 0;
    if (!available()) {
        const std::string& why = libraryLoadError();
        return fail("Movies cannot be written on this system" + (why.empty() ? "" : ": " + why));
    }
    if (!settings.isValid()) return fail("The movie's compression settings are not valid");
    const MovieCodec* codecInfo = findMovieCodec(settings.codec);
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name(codecInfo->encoder);
    if (encoder == nullptr)
        return fail(std::string("The ") + codecInfo->name + " compressor is not installed");
    if (width < 1 || height < 1 || ffmpeg().av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) < 0)
        return fail("A movie cannot be " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels");

    const Encoding encoding = encodingFor(settings.codec, settings.depth);
    if (width < encoding.minimumWidth)
        return fail(std::string(codecInfo->name) + " needs frames at least " +
                    std::to_string(encoding.minimumWidth) + " pixels wide");

    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.path = path;
    s.width = width;
    s.height = height;
    int result = ffmpeg().avformat_alloc_output_context2(&s.format, nullptr, "mov", path.c_str());
    if (result < 0) return fail("Cannot start the movie " + path, result);

    s.timeScale = settings.timeScale();
    if (startEncoder(settings, *encoder, encoding) < 0 || startTrack(settings) < 0) return -1;
    // The file; the container's header follows with the first frame (see writeHeader()).
    result = ffmpeg().avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) return fail("Cannot create the movie " + path, result);
    return startConversion(encoding);
}

// The compressor: one frame per 100 time units, so the track's time scale carries the rate.
int MovieWriter::startEncoder(const CompressionSettings& settings, const AVCodec& encoder,
                              const Encoding& encoding) {
    Session& s = *session_;
    s.codec = ffmpeg().avcodec_alloc_context3(&encoder);
    s.packet = ffmpeg().av_packet_alloc();
    s.frame = ffmpeg().av_frame_alloc();
    if (s.codec == nullptr || s.packet == nullptr || s.frame == nullptr)
        return fail("Out of memory while starting the movie " + s.path);
    s.codec->width = s.width;
    s.codec->height = s.height;
    s.codec->pix_fmt = encoding.pixelFormat;
    s.codec->time_base = AVRational{100, s.timeScale};
    s.codec->framerate = AVRational{s.timeScale, 100};
    s.codec->gop_size = settings.keyFrameRate > 0 ? settings.keyFrameRate : 1;
    s.codec->max_b_frames = 0;
    s.codec->color_range = encoding.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    if (!encoding.fullRange) {
        // swscale converts with the BT.601 matrix; say so, so that players undo the same one.
        s.codec->colorspace = AVCOL_SPC_SMPTE170M;
        s.codec->color_primaries = AVCOL_PRI_SMPTE170M;
        s.codec->color_trc = AVCOL_TRC_SMPTE170M;
    }
    s.codec->codec_tag = libraryTag(settings.codec);
    if (settings.codec == fourCC('j', 'p', 'e', 'g')) {
        s.codec->flags |= AV_CODEC_FLAG_QSCALE;
        s.jpegQuality = FF_QP2LAMBDA * jpegQuantiser(settings.quality);
        s.codec->global_quality = s.jpegQuality;
    }
    if (settings.codec == fourCC('a', 'p', 'c', 'n'))
        ffmpeg().av_opt_set(s.codec->priv_data, "profile", "standard", 0);
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int result = ffmpeg().avcodec_open2(s.codec, &encoder, nullptr);
    if (result < 0)
        return fail(std::string("Cannot start the ") + findMovieCodec(settings.codec)->name + " compressor",
                    result);
    return 0;
}

// The movie's one video track, described by the compressor.
int MovieWriter::startTrack(const CompressionSettings& settings) {
    Session& s = *session_;
    s.stream = ffmpeg().avformat_new_stream(s.format, nullptr);
    if (s.stream == nullptr) return fail("Out of memory while starting the movie " + s.path);
    s.stream->time_base = AVRational{1, s.timeScale};
    s.stream->avg_frame_rate = s.codec->framerate;
    const int result = ffmpeg().avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    if (result < 0) return fail("Cannot start the movie " + s.path, result);
    s.stream->codecpar->codec_tag = libraryTag(settings.codec);
    return 0;
}

// The frame the RGBA rows are converted into, and the conversion.
int MovieWriter::startConversion(const Encoding& encoding) {
    Session& s = *session_;
    s.frame->format = encoding.pixelFormat;
    s.frame->width = s.width;
    s.frame->height = s.height;
    s.frame->color_range = s.codec->color_range;
    const int result = ffmpeg().av_frame_get_buffer(s.frame, 0);
    if (result < 0) return fail("Cannot start the movie " + s.path, result);
    s.scaler = ffmpeg().sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, s.width, s.height, encoding.pixelFormat,
                              SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) return fail("Cannot convert frames for the movie " + s.path);
    return 0;
}

// The container leaves out a track without samples, which would leave a movie without frames
// with no video at all; such a movie is written with its track described up front instead (as a
// fragmented movie with no fragments), so that readers still find its size and codec. Movies with
// frames keep the plain layout every player reads.
int MovieWriter::writeHeader(bool empty) {
    Session& s = *session_;
    AVDictionary* options = nullptr;
    // Without this the container would double a small time scale until it passes 10000.
    ffmpeg().av_dict_set_int(&options, "video_track_timescale", s.timeScale, 0);
    if (empty) ffmpeg().av_dict_set(&options, "movflags", "empty_moov", 0);
    const int result = ffmpeg().avformat_write_header(s.format, &options);
    ffmpeg().av_dict_free(&options);
    if (result < 0) return fail("Cannot write the movie " + s.path, result);
    s.headerWritten = true;
    return 0;
}

int MovieWriter::addFrame(const uint8_t* rgba, size_t stride) {
    clearLibraryMessage();
    if (!session_) {
        if (error_.empty()) error_ = "No movie is open";
        return -1;
    }
    Session& s = *session_;
    if (rgba == nullptr || stride < size_t(s.width) * 4 || stride > size_t(INT32_MAX)) {
        error_ = "A movie frame must be " + std::to_string(s.width) + " x " +
                 std::to_string(s.height) + " RGBA pixels";
        return -1;
    }
    if (!s.headerWritten && writeHeader(false) < 0) return -1;
    // The encoder may still hold the previous frame's buffer.
    int result = ffmpeg().av_frame_make_writable(s.frame);
    if (result < 0) return fail("Cannot add a frame to the movie " + s.path, result);
    const uint8_t* const sourceRows[4] = {rgba, nullptr, nullptr, nullptr};
    const int sourceStrides[4] = {int(stride), 0, 0, 0};
    ffmpeg().sws_scale(s.scaler, sourceRows, sourceStrides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = frameCount_;
    s.frame->quality = s.jpegQuality;
    result = ffmpeg().avcodec_send_frame(s.codec, s.frame);
    if (result < 0) return fail("Cannot compress a frame of the movie " + s.path, result);
    if (writePackets() < 0) return -1;
    ++frameCount_;
    return 0;
}

int MovieWriter::writePackets() {
    Session& s = *session_;
    for (;;) {
        int result = ffmpeg().avcodec_receive_packet(s.codec, s.packet);
        // Drained: EAGAIN when the encoder wants the next frame, EOF once it has been flushed
        // (EAGAIN cannot come while flushing, but waiting for it then would never end).
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
        if (result < 0) return fail("Cannot compress a frame of the movie " + s.path, result);
        ffmpeg().av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        result = ffmpeg().av_interleaved_write_frame(s.format, s.packet);
        if (result < 0) return fail("Cannot write the movie " + s.path, result);
    }
}

int MovieWriter::finish() {
    clearLibraryMessage();
    if (!session_) {
        if (error_.empty()) error_ = "No movie is open";
        return -1;
    }
    Session& s = *session_;
    if (!s.headerWritten && writeHeader(true) < 0) return -1;
    int result = ffmpeg().avcodec_send_frame(s.codec, nullptr);
    if (result < 0) return fail("Cannot finish the movie " + s.path, result);
    if (writePackets() < 0) return -1;
    result = ffmpeg().av_write_trailer(s.format);
    if (result < 0) return fail("Cannot write the movie " + s.path, result);
    // Closing the file does not report a failed last write: ask before.
    ffmpeg().avio_flush(s.format->pb);
    if (s.format->pb->error < 0) return fail("Cannot write the movie " + s.path, s.format->pb->error);
    result = ffmpeg().avio_closep(&s.format->pb);
    if (result < 0) return fail("Cannot close the movie " + s.path, result);
    close();
    return 0;
}

int MovieWriter::frameCount() const { return frameCount_; }

const std::string& MovieWriter::error() const { return error_; }

}  // namespace platform::movie
