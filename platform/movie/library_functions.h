#pragma once
// FFmpeg's functions, found in its shared libraries the first time a movie is written or read or
// its codecs are asked about, instead of being linked into the program: every program that links
// the document (the application and most test programs) would otherwise load those libraries and
// the eighty more they need each time it starts, whether it makes a movie or not.
//
// The libraries loaded are those of the major versions the headers describe, so that the
// functions have the signatures declared here.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace platform::movie {

// Every FFmpeg function the movie code calls.
#define TOLBRENT_MOVIE_LIBRARY_FUNCTIONS(F)                                                         \
    F(av_dict_free) F(av_dict_set) F(av_dict_set_int) F(av_find_best_stream) F(av_frame_alloc)     \
    F(av_frame_free) F(av_frame_get_buffer) F(av_frame_make_writable) F(av_guess_format)           \
    F(av_image_check_size) F(av_interleaved_write_frame) F(av_log_format_line2)                    \
    F(av_log_set_callback) F(av_opt_set) F(av_packet_alloc) F(av_packet_free)                      \
    F(av_packet_rescale_ts) F(av_packet_unref) F(av_pix_fmt_desc_get) F(av_read_frame)             \
    F(av_seek_frame) F(av_strerror) F(av_write_trailer) F(avcodec_alloc_context3)                  \
    F(avcodec_find_encoder_by_name) F(avcodec_flush_buffers) F(avcodec_free_context)               \
    F(avcodec_open2) F(avcodec_parameters_from_context) F(avcodec_parameters_to_context)           \
    F(avcodec_receive_frame) F(avcodec_receive_packet) F(avcodec_send_frame)                       \
    F(avcodec_send_packet) F(avformat_alloc_output_context2) F(avformat_close_input)               \
    F(avformat_find_stream_info) F(avformat_free_context) F(avformat_index_get_entries_count)      \
    F(avformat_index_get_entry) F(avformat_new_stream) F(avformat_open_input)                      \
    F(avformat_write_header) F(avio_closep) F(avio_flush) F(avio_open) F(sws_freeContext)          \
    F(sws_getCachedContext) F(sws_getCoefficients) F(sws_getContext) F(sws_scale)                  \
    F(sws_setColorspaceDetails)

struct LibraryFunctions {
#define TOLBRENT_MOVIE_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    TOLBRENT_MOVIE_LIBRARY_FUNCTIONS(TOLBRENT_MOVIE_FUNCTION_POINTER)
#undef TOLBRENT_MOVIE_FUNCTION_POINTER
};

// The functions, loaded by the first call of any thread; null when a library or a function is
// missing, and then libraryLoadError() names it.
const LibraryFunctions* libraryFunctions();
// The functions of a program that has checked that they are loaded (available(), or a non-null
// libraryFunctions()).
const LibraryFunctions& ffmpeg();
// Why the libraries could not be loaded ("" when they were).
const std::string& libraryLoadError();

}  // namespace platform::movie
