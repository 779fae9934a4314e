#include "platform/movie/movie_reader.h"

#include "platform/movie/library_functions.h"
#include "platform/movie/library_messages.h"

namespace platform::movie {

namespace {

double seconds(int64_t value, AVRational unit) { return double(value) * av_q2d(unit); }

bool isPositive(AVRational rate) { return rate.num > 0 && rate.den > 0; }

}  // namespace

// Everything FFmpeg holds for one open movie, and where decoding stands.
struct MovieReader::Session {
    std::string path;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;  // owned by format
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int decodedIndex = -1;  // the frame now in `frame`, or -1
    int nextIndex = 0;      // the frame the decoder gives next
    bool inputEnded = false;

    ~Session() {
        ffmpeg().sws_freeContext(scaler);
        ffmpeg().av_frame_free(&frame);
        ffmpeg().av_packet_free(&packet);
        ffmpeg().avcodec_free_context(&codec);
        ffmpeg().avformat_close_input(&format);
    }
};

MovieReader::MovieReader() { quietLibraryLogging(); }

MovieReader::~MovieReader() = default;

int MovieReader::fail(const std::string& what, int code) {
    return fail(what + ": " + libraryErrorText(code));
}

int MovieReader::fail(const std::string& what) {
    error_ = what;
    return -1;
}

int MovieReader::open(const std::string& path) {
    clearLibraryMessage();
    session_.reset();
    error_.clear();
    if (libraryFunctions() == nullptr)
        return fail("Movies cannot be read on this system: " + libraryLoadError());
    auto session = std::make_unique<Session>();
    Session& s = *session;
    s.path = path;
    int result = ffmpeg().avformat_open_input(&s.format, path.c_str(), nullptr, nullptr);
    if (result < 0) return fail("Cannot open the movie " + path, result);
    result = ffmpeg().avformat_find_stream_info(s.format, nullptr);
    if (result < 0) return fail("Cannot read the movie " + path, result);
    const AVCodec* decoder = nullptr;
    result = ffmpeg().av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (result < 0) return fail("The movie " + path + " has no video that can be read", result);
    s.stream = s.format->streams[result];
    s.codec = ffmpeg().avcodec_alloc_context3(decoder);
    s.packet = ffmpeg().av_packet_alloc();
    s.frame = ffmpeg().av_frame_alloc();
    if (s.codec == nullptr || s.packet == nullptr || s.frame == nullptr)
        return fail("Out of memory while opening the movie " + path);
    result = ffmpeg().avcodec_parameters_to_context(s.codec, s.stream->codecpar);
    if (result >= 0) result = ffmpeg().avcodec_open2(s.codec, decoder, nullptr);
    if (result < 0) return fail("Cannot decode the movie " + path, result);
    if (s.codec->width < 1 || s.codec->height < 1)
        return fail("The movie " + path + " does not give its frame size");
    session_ = std::move(session);
    return 0;
}

int MovieReader::width() const { return session_ ? session_->codec->width : 0; }

int MovieReader::height() const { return session_ ? session_->codec->height : 0; }

int MovieReader::frameCount() const {
    if (!session_) return 0;
    if (session_->stream->nb_frames > 0) return int(session_->stream->nb_frames);
    return ffmpeg().avformat_index_get_entries_count(session_->stream);
}

double MovieReader::framesPerSecond() const {
    // Without frames the libraries guess a rate from the time scale alone; better none.
    if (!session_ || frameCount() == 0) return 0;
    if (isPositive(session_->stream->avg_frame_rate)) return av_q2d(session_->stream->avg_frame_rate);
    if (isPositive(session_->stream->r_frame_rate)) return av_q2d(session_->stream->r_frame_rate);
    return 0;
}

double MovieReader::duration() const {
    if (!session_) return 0;
    const AVStream* stream = session_->stream;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return seconds(stream->duration, stream->time_base);
    if (session_->format->duration != AV_NOPTS_VALUE && session_->format->duration > 0)
        return seconds(session_->format->duration, AV_TIME_BASE_Q);
    return 0;
}

const std::string& MovieReader::error() const { return error_; }

int MovieReader::readFrame(int index, std::vector<uint8_t>& rgba) {
    clearLibraryMessage();
    if (!session_) return fail("No movie is open");
    Session& s = *session_;
    if (index < 0 || index >= frameCount())
        return fail("The movie " + s.path + " has no frame " + std::to_string(index));
    if (index != s.decodedIndex && seekBefore(index) < 0) return -1;
    while (s.decodedIndex < index)
        if (decodeNext() < 0) return -1;
    return convert(rgba);
}

// Goes back, or skips ahead, to the last key frame at or before `index` when decoding on from
// where the decoder stands cannot reach it or would decode more than needed.
int MovieReader::seekBefore(int index) {
    Session& s = *session_;
    const int entries = ffmpeg().avformat_index_get_entries_count(s.stream);
    int key = -1;
    for (int i = std::min(index, entries - 1); i >= 0 && key < 0; --i) {
        const AVIndexEntry* entry = ffmpeg().avformat_index_get_entry(s.stream, i);
        if (entry != nullptr && (entry->flags & AVINDEX_KEYFRAME)) key = i;
    }
    if (index >= s.nextIndex && (key < 0 || key <= s.nextIndex)) return 0;  // decoding on is best
    int64_t target = s.stream->start_time != AV_NOPTS_VALUE ? s.stream->start_time : 0;
    if (key >= 0) target = ffmpeg().avformat_index_get_entry(s.stream, key)->timestamp;
    else key = 0;
    const int result = ffmpeg().av_seek_frame(s.format, s.stream->index, target, AVSEEK_FLAG_BACKWARD);
    if (result < 0) return fail("Cannot find frame " + std::to_string(index) + " of " + s.path, result);
    ffmpeg().avcodec_flush_buffers(s.codec);
    s.decodedIndex = -1;
    s.nextIndex = key;
    s.inputEnded = false;
    return 0;
}

int MovieReader::decodeNext() {
    Session& s = *session_;
    for (;;) {
        int result = ffmpeg().avcodec_receive_frame(s.codec, s.frame);
        if (result == 0) {
            s.decodedIndex = s.nextIndex++;
            return 0;
        }
        if (result == AVERROR_EOF)
            return fail("The movie " + s.path + " ends before frame " + std::to_string(s.nextIndex));
        if (result != AVERROR(EAGAIN)) return fail("Cannot decode the movie " + s.path, result);

        result = ffmpeg().av_read_frame(s.format, s.packet);
        if (result == AVERROR_EOF) {
            // No more input: let the decoder hand out what it still holds.
            if (s.inputEnded) return fail("The movie " + s.path + " ends early");
            s.inputEnded = true;
            ffmpeg().avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        if (result < 0) return fail("Cannot read the movie " + s.path, result);
        if (s.packet->stream_index == s.stream->index) result = ffmpeg().avcodec_send_packet(s.codec, s.packet);
        ffmpeg().av_packet_unref(s.packet);
        if (result < 0) return fail("Cannot decode the movie " + s.path, result);
    }
}

int MovieReader::convert(std::vector<uint8_t>& rgba) {
    Session& s = *session_;
    const AVFrame& frame = *s.frame;
    const int w = width();
    const int h = height();
    const auto source = AVPixelFormat(frame.format);
    s.scaler = ffmpeg().sws_getCachedContext(s.scaler, frame.width, frame.height, source, w, h,
                                    AV_PIX_FMT_RGBA, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT,
                                    nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) return fail("Cannot convert the frames of " + s.path);
    const AVPixFmtDescriptor* descriptor = ffmpeg().av_pix_fmt_desc_get(source);
    if (descriptor != nullptr && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB)) {
        // Undo the YCbCr matrix and range the movie was made with.
        const int space = frame.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(frame.colorspace);
        const int* coefficients = ffmpeg().sws_getCoefficients(space);
        const int fullRange = frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        ffmpeg().sws_setColorspaceDetails(s.scaler, coefficients, fullRange, ffmpeg().sws_getCoefficients(SWS_CS_DEFAULT),
                                 1, 0, 1 << 16, 1 << 16);
    }
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    uint8_t* const rows[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {w * 4, 0, 0, 0};
    ffmpeg().sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, rows, strides);
    return 0;
}

}  // namespace platform::movie
