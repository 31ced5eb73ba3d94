/*
 * Declares a table of FFmpeg function pointers, each typed with decltype of FFmpeg's own
 * declaration, so a call through it is checked exactly as a direct call would be. LoadFFmpeg fills
 * every field by name from the opened libraries.
 */
#pragma once
// The FFmpeg functions the source reader calls, from libraries opened at run time (never linked).
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace orb::platform
{
	// Fields start null (the loader value-initialises the table), and Bind fills them by name; a
	// field added here also needs a line in Bind, or it stays null.
	struct FFmpeg
	{
		// av_malloc and av_free allocate and release the reader's I/O buffer, so that block comes
		// from and returns to FFmpeg's own allocator.
		decltype(&::av_malloc) av_malloc;
		decltype(&::av_free) av_free;
		decltype(&::av_log_set_level) av_log_set_level;
		// Called once at load to set the largest single block FFmpeg will allocate.
		decltype(&::av_max_alloc) av_max_alloc;
		decltype(&::av_frame_alloc) av_frame_alloc;
		decltype(&::av_frame_free) av_frame_free;
		decltype(&::av_channel_layout_default) av_channel_layout_default;
		decltype(&::av_channel_layout_copy) av_channel_layout_copy;
		decltype(&::av_channel_layout_compare) av_channel_layout_compare;
		decltype(&::av_channel_layout_uninit) av_channel_layout_uninit;
		decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2;
		decltype(&::swr_init) swr_init;
		decltype(&::swr_convert) swr_convert;
		decltype(&::swr_get_out_samples) swr_get_out_samples;
		decltype(&::swr_free) swr_free;
		decltype(&::avcodec_find_decoder) avcodec_find_decoder;
		decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
		decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
		decltype(&::avcodec_open2) avcodec_open2;
		decltype(&::avcodec_send_packet) avcodec_send_packet;
		decltype(&::avcodec_receive_frame) avcodec_receive_frame;
		decltype(&::avcodec_free_context) avcodec_free_context;
		decltype(&::av_packet_alloc) av_packet_alloc;
		decltype(&::av_packet_free) av_packet_free;
		decltype(&::av_packet_unref) av_packet_unref;
		decltype(&::avformat_alloc_context) avformat_alloc_context;
		decltype(&::avformat_open_input) avformat_open_input;
		decltype(&::avformat_find_stream_info) avformat_find_stream_info;
		decltype(&::av_find_best_stream) av_find_best_stream;
		decltype(&::av_read_frame) av_read_frame;
		decltype(&::avformat_close_input) avformat_close_input;
		// The I/O context wraps the reader's read and seek callbacks, so FFmpeg pulls its bytes
		// through them.
		decltype(&::avio_alloc_context) avio_alloc_context;
		decltype(&::avio_context_free) avio_context_free;
	};

	// Opens the libraries at the first call and keeps them; null when one of them is absent or lacks a function.
	[[nodiscard]] const FFmpeg* LoadFFmpeg();
} // namespace orb::platform
