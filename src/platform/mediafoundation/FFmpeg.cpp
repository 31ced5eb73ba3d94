/*
 * Opens the four FFmpeg libraries named in FFmpegLibraries once, fills the FFmpeg function table
 * from them, quiets FFmpeg's logging and caps its allocation size, then returns that same table to
 * every later caller. A static mutex serialises the whole call, so a first decode on two threads
 * opens the libraries only once. A failed open or bind returns null without marking the load
 * complete, so the next call starts over from the first library.
 */
#include "platform/mediafoundation/FFmpeg.hpp"
#include <memory>
#include <mutex>
#include "platform/mediafoundation/MediaFoundation.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"

namespace orb::platform
{
	namespace
	{
		struct Loaded
		{
			// One slot per soname, in the order of FFmpegLibraries; Bind depends on indices 0 to 3
			// being avutil, swresample, avcodec and avformat.
			std::unique_ptr<SharedLibrary> libraries[std::size(FFmpegLibraries)];
			FFmpeg functions{};
			bool complete = false;
		};

		// The && chain stops at the first function a library lacks and returns false, leaving the
		// fields after it unbound.
		bool Bind(Loaded& loaded)
		{
			const SharedLibrary& util = *loaded.libraries[0];
			const SharedLibrary& resample = *loaded.libraries[1];
			const SharedLibrary& codec = *loaded.libraries[2];
			const SharedLibrary& format = *loaded.libraries[3];
			FFmpeg& f = loaded.functions;
// Stringizing the member name means each field is looked up under its own identifier as the
// symbol.
#define ORB_BIND(library, name) library.bind(f.name, #name)
			return ORB_BIND(util, av_malloc) && ORB_BIND(util, av_free) && ORB_BIND(util, av_log_set_level) && ORB_BIND(util, av_max_alloc) &&
			       ORB_BIND(util, av_frame_alloc) && ORB_BIND(util, av_frame_free) &&
			       ORB_BIND(util, av_channel_layout_default) && ORB_BIND(util, av_channel_layout_copy) &&
			       ORB_BIND(util, av_channel_layout_compare) && ORB_BIND(util, av_channel_layout_uninit) &&
			       ORB_BIND(resample, swr_alloc_set_opts2) && ORB_BIND(resample, swr_init) &&
			       ORB_BIND(resample, swr_convert) && ORB_BIND(resample, swr_get_out_samples) &&
			       ORB_BIND(resample, swr_free) && ORB_BIND(codec, avcodec_find_decoder) &&
			       ORB_BIND(codec, avcodec_alloc_context3) && ORB_BIND(codec, avcodec_parameters_to_context) &&
			       ORB_BIND(codec, avcodec_open2) && ORB_BIND(codec, avcodec_send_packet) &&
			       ORB_BIND(codec, avcodec_receive_frame) && ORB_BIND(codec, avcodec_free_context) &&
			       ORB_BIND(codec, av_packet_alloc) && ORB_BIND(codec, av_packet_free) &&
			       ORB_BIND(codec, av_packet_unref) && ORB_BIND(format, avformat_alloc_context) &&
			       ORB_BIND(format, avformat_open_input) && ORB_BIND(format, avformat_find_stream_info) &&
			       ORB_BIND(format, av_find_best_stream) && ORB_BIND(format, av_read_frame) &&
			       ORB_BIND(format, avformat_close_input) && ORB_BIND(format, avio_alloc_context) &&
			       ORB_BIND(format, avio_context_free);
#undef ORB_BIND
		}
	} // namespace

	const FFmpeg* LoadFFmpeg()
	{
		static std::mutex mutex;
		static Loaded loaded;
		std::lock_guard lock{mutex};
		// This check runs on every call, even once loading is complete; any soname reported absent
		// gives null and leaves the loaded table untouched.
		for (const char* soname : FFmpegLibraries)
		{
			if (IsSharedLibraryAbsent(soname))
			{
				return nullptr;
			}
		}
		// Opening takes a few hundred milliseconds, so it waits for the first decode.
		if (!loaded.complete)
		{
			for (std::size_t i = 0; i < std::size(FFmpegLibraries); ++i)
			{
				// On a retry after an earlier failure, this assignment replaces the handle opened
				// last time.
				loaded.libraries[i] = std::make_unique<SharedLibrary>(FFmpegLibraries[i]);
				if (!loaded.libraries[i]->isOpen())
				{
					// complete stays false, so a later call retries; libraries opened so far stay
					// held until they are replaced.
					return nullptr;
				}
			}
			if (!Bind(loaded))
			{
				return nullptr;
			}
			loaded.functions.av_log_set_level(AV_LOG_QUIET);
			// A damaged container can state tables of any size: one block past this is refused, not allocated.
			// Decoding audio never needs a block this large (the demuxer's index of an 80-hour file fits).
			loaded.functions.av_max_alloc(std::size_t{256} << 20);
			// Set only after every library opened, every function bound and both settings applied.
			loaded.complete = true;
		}
		// Points into static storage, so the table stays valid for the rest of the program.
		return &loaded.functions;
	}
} // namespace orb::platform
