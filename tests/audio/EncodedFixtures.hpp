#pragma once
// MP3, MP2, M4A (AAC, ALAC), FLAC, Ogg (Opus, Vorbis), AC-3 and PCM files made in memory with the FFmpeg encoders
// linked into the test executables only, and Ogg Vorbis streams of any channel count.
#include <functional>
#include <string>
#include <vector>

namespace orb::test
{
	struct EncodedSpec
	{
		const char* muxer;   // "mp3", "mp2", "ipod", "flac", "ogg", "ac3", "wav"
		const char* encoder; // "libmp3lame", "mp2", "aac", "alac", "flac", "libopus", "libvorbis", "ac3", ...
		int rate;
		int channels; // 6 is 5.1
		double seconds;
		// The sample of a channel at a time in seconds.
		std::function<float(int channel, double t)> signal;
		// Muxer options, such as {"write_xing", "0"}.
		std::vector<std::pair<std::string, std::string>> options;
		int bitRate = 128000;
		// Encoder options, such as {"frame_size", "16384"}.
		std::vector<std::pair<std::string, std::string>> codecOptions = {};
	};

	// The file's bytes; empty when FFmpeg refused something (the test then fails on it).
	std::string Encode(const EncodedSpec& spec);

	// An Ogg Vorbis stream of any channel count made by libvorbis itself, at quality 0.4.
	std::string EncodeVorbis(int channels, int frames, long rate, const std::function<float(int, double)>& signal);

	// A sine wave of the frequency at half scale on every channel.
	std::function<float(int, double)> Sine(double hz);

	// The frequency of a sine wave (amplitude well above 0.1) from its rising crossings.
	double Pitch(const float* samples, std::size_t count, std::size_t stride, double rate);
} // namespace orb::test
