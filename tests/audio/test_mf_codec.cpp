// MP3 and M4A through the Media Foundation layer over FFmpeg, the byte stream it reads through, and set-up.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include "AllocationMeter.hpp"
#include "AudioFileSupport.hpp"
#include "EncodedFixtures.hpp"
#include "audio/CCodec.hpp"
#include "audio/MFReaderStream.hpp"
#include "foundation/Error.hpp"
#include "platform/kernel32/Modules.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"
#include "support/WaitFor.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	using MediaFoundationCodec = AudioFilesEngine;

	// The static local encodes the file once, on first call, and every later call returns the same
	// string, so every test that uses StereoMp3 shares a single encoding.
	const std::string& StereoMp3()
	{
		// Left 440 Hz, right 880 Hz, 0.5 s; the muxer puts an ID3 tag first.
		static const std::string file =
		    Encode({"mp3",
		            "libmp3lame",
		            44100,
		            2,
		            0.5,
		            [](const int c, const double t) { return Sine(c ? 880.0 : 440.0)(c, t); },
		            {{"write_xing", "0"}}});
		return file;
	}

	// MP3 and AAC encoders pad to whole frames, so the expected counts are multiples of the frame
	// length: 24192 is 21 × 1152, while 0.5 s at 44100 Hz is 22050 frames. The 2048-frame slack
	// covers both.
	void ExpectLength(const Wave& wave, const double frames)
	{
		EXPECT_NEAR(static_cast<double>(wave.size()), frames, 2048.0);
	}

	// The address of the left float, offset by the channel, is read with a stride of 2. Channel 1
	// therefore lands on the right value of the same frame, because left and right are adjacent
	// floats of each WaveSample.
	double ChannelPitch(const Wave& wave, const int channel)
	{
		return Pitch(&wave.data()->left + channel, wave.size(), 2, wave.samplingRate());
	}

	// A missing or unreadable corpus file gives an empty string, not an exception. Callers catch
	// this with ASSERT_FALSE(bytes.empty()).
	std::string CorpusFile(const std::string& name)
	{
		std::ifstream in{std::string{ORB_SOURCE_DIR} + "/tests/fuzz/corpus/media/" + name, std::ios::binary};
		return std::string{std::istreambuf_iterator<char>{in}, {}};
	}

	// A FLAC stream of 8-bit mono blocks of a constant: STREAMINFO states one rate, the first frames take it from
	// there and the rest each state another in their header.
	std::string FlacOfRates(const uint32 streamRate, const uint32 block, const uint32 laterRate, const int first,
	                        const int later)
	{
		// MSB-first CRC with a zero start value and no reflection. Width 8 gives top 0x80 and mask
		// 0xFF; width 16 gives top 0x8000 and mask 0xFFFF.
		const auto crc = [](const std::string& bytes, const int width, const uint32 polynomial)
		{
			const uint32 top = 1u << (width - 1), mask = (top << 1) - 1;
			uint32 c = 0;
			for (const char b : bytes)
			{
				// Each byte enters the register's top eight bits: a shift of 0 for CRC-8 and 8 for
				// CRC-16.
				c ^= static_cast<uint32>(static_cast<uint8>(b)) << (width - 8);
				for (int i = 0; i < 8; ++i)
				{
					c = ((c & top) ? (c << 1) ^ polynomial : c << 1) & mask;
				}
			}
			return c;
		};
		// Big-endian bytes of the lowest `bytes` bytes of value. For example, be(4096, 2) gives
		// 0x10 0x00.
		const auto be = [](const uint64 value, const int bytes)
		{
			std::string out;
			for (int i = bytes - 1; i >= 0; --i)
			{
				out += static_cast<char>((value >> (8 * i)) & 0xFF);
			}
			return out;
		};
		// The total is also written into STREAMINFO as block × frames samples, so the stated
		// length covers both groups of frames.
		const int frames = first + later;
		// The "fLaC" marker comes first, then a last-block STREAMINFO header of length 0x22 (34
		// bytes). Next are the minimum and maximum block sizes, 6 zero bytes of frame sizes, and
		// one 64-bit field. That field holds the rate in its top 20 bits, channels − 1 = 0, bits
		// per sample − 1 = 7 at bit 36, and the total samples in the low 36 bits. Sixteen zero
		// bytes of MD5 follow. The 20 bits hold rates up to 1,048,575, so 1 MHz fits.
		std::string out = "fLaC" + std::string("\x80\0\0\x22", 4) + be(block, 2) + be(block, 2) + std::string(6, '\0') +
		                  be((uint64{streamRate} << 44) | (uint64{7} << 36) | (uint64{block} * frames), 8) +
		                  std::string(16, '\0');
		for (int i = 0; i < frames; ++i)
		{
			// The first `first` frames use rate code 0 and take STREAMINFO's rate. Every later
			// frame states laterRate itself, which must fit 16 bits.
			const bool stated = i >= first;
			// Block size code 7 (16 bits follow), rate code 0 (STREAMINFO's) or 13 (16 bits of Hz follow); mono,
			// 8 bits a sample; the frame number fits one byte here.
			std::string frame = std::string("\xFF\xF8", 2) + static_cast<char>(0x70 | (stated ? 13 : 0)) + '\x02' +
			                    static_cast<char>(i) + be(block - 1, 2) + (stated ? be(laterRate, 2) : "");
			// The header CRC-8 (polynomial 0x07) covers every header byte before it.
			frame += static_cast<char>(crc(frame, 8, 0x07));
			frame += std::string("\0\x40", 2); // a CONSTANT subframe of 0x40
			// The footer CRC-16 (polynomial 0x8005) covers the whole frame, header CRC and
			// subframe included, and is appended big-endian.
			out += frame + be(crc(frame, 16, 0x8005), 2);
		}
		return out;
	}

	// An ID3v2.4 tag of ten bytes of padding, as a file named .mp3 begins.
	const std::string Id3Tag = std::string("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0');

	// What a source reader of the test's own gives: a native coding, the duration the container states (100-ns
	// units, negative: none) and that many stereo frames at 44100 Hz, in pieces of 1152.
	struct FakeStream
	{
		// GetNativeMediaType reports this subtype; it selects which frames-a-byte bound the codec
		// applies.
		GUID subtype;
		// A negative value makes GetPresentationAttribute answer MF_E_ATTRIBUTENOTFOUND, so no
		// length is stated. 100,000,000 units are 10 s.
		LONGLONG duration;
		// The total ReadSample hands out before it reports end of stream.
		uint64 frames;
		UINT32 nativeRate = 44100; // the rate of the stream's coding; the output is 44100 Hz
	};
	// The one stream description shared by the test and every FakeReader. The reader reads it on
	// each call, so a case must assign it before calling decode.
	FakeStream g_fake{};
	// A subtype the reader makes for a coding Media Foundation has no name for.
	constexpr GUID OtherCoding{0x0B0A2000u + 0x15000u, 0x4D46, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 0}};

	// A buffer of interleaved floats, all 0.25f, that Lock exposes directly.
	class FakeBuffer final : public platform::ComObject<IMFMediaBuffer>
	{
	public:
		// `floats` is frames × 2, one left and one right value per frame.
		explicit FakeBuffer(const size_t floats) : m_floats(floats, 0.25f) {}
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFMediaBuffer>(riid, object); }
		// The maximum-length argument is ignored. The current length is the whole vector in bytes.
		HRESULT Lock(BYTE** data, DWORD*, DWORD* length) override
		{
			*data = reinterpret_cast<BYTE*>(m_floats.data());
			*length = static_cast<DWORD>(m_floats.size() * sizeof(float));
			return S_OK;
		}
		HRESULT Unlock() override { return S_OK; }
		HRESULT GetCurrentLength(DWORD* length) override
		{
			*length = static_cast<DWORD>(m_floats.size() * sizeof(float));
			return S_OK;
		}

	private:
		std::vector<float> m_floats;
	};

	class FakeSample final : public platform::ComObject<IMFSample>
	{
	public:
		// Attach adopts the reference that new gives, without adding one, so the sample holds the
		// buffer's only reference.
		explicit FakeSample(const size_t frames) { m_buffer.Attach(new FakeBuffer(frames * 2)); }
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFSample>(riid, object); }
		// As a COM out-parameter, the buffer is handed out with an added reference, which the
		// caller releases. The sample keeps its own.
		HRESULT ConvertToContiguousBuffer(IMFMediaBuffer** buffer) override
		{
			*buffer = m_buffer.Get();
			m_buffer->AddRef();
			return S_OK;
		}

	private:
		ComPtr<IMFMediaBuffer> m_buffer;
	};

	// A source reader that answers from g_fake: a native type from the case, and a fixed float
	// output.
	class FakeReader final : public platform::ComObject<IMFSourceReader>
	{
	public:
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFSourceReader>(riid, object); }
		// Stream selection and the current type are accepted without effect. The output type is
		// fixed regardless.
		HRESULT SetStreamSelection(DWORD, BOOL) override { return S_OK; }
		HRESULT GetNativeMediaType(DWORD, DWORD, IMFMediaType** type) override
		{
			return make(g_fake.subtype, g_fake.nativeRate, type);
		}
		HRESULT SetCurrentMediaType(DWORD, DWORD*, IMFMediaType*) override { return S_OK; }
		// Output is always float stereo at 44100 Hz, even when nativeRate is 96000. The native
		// rate only changes which FLAC bound applies.
		HRESULT GetCurrentMediaType(DWORD, IMFMediaType** type) override
		{
			return make(MFAudioFormat_Float, 44100, type);
		}
		// Hands out pieces of up to 1152 frames. Once none remain, it sets the end-of-stream flag
		// with a null sample. For example, 2500 frames come as 1152, 1152, 196, then end.
		HRESULT ReadSample(DWORD, DWORD, DWORD*, DWORD* flags, LONGLONG*, IMFSample** sample) override
		{
			const uint64 n = std::min<uint64>(1152, g_fake.frames - m_given);
			*flags = (n == 0) ? MF_SOURCE_READERF_ENDOFSTREAM : 0;
			*sample = (n == 0) ? nullptr : new FakeSample(n);
			m_given += n;
			return S_OK;
		}
		// Ignores which attribute is asked for and answers every request with the duration, as a
		// VT_UI8.
		HRESULT GetPresentationAttribute(DWORD, REFGUID, PROPVARIANT* value) override
		{
			if (g_fake.duration < 0)
			{
				return MF_E_ATTRIBUTENOTFOUND;
			}
			value->vt = VT_UI8;
			value->uhVal = static_cast<ULONGLONG>(g_fake.duration);
			return S_OK;
		}

	private:
		// Builds a stereo media type with the given subtype and rate. The result of
		// MFCreateMediaType is not checked.
		static HRESULT make(const GUID& subtype, const UINT32 rate, IMFMediaType** type)
		{
			MFCreateMediaType(type);
			(*type)->SetGUID(MF_MT_SUBTYPE, subtype);
			(*type)->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, 2);
			(*type)->SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, rate);
			return S_OK;
		}

		// Frames handed out so far. Each decode creates a new reader, so every decode starts from
		// zero.
		uint64 m_given = 0;
	};

	// A codec whose Media Foundation makes the fake reader.
	class FakeReaderCodec : public ::testing::Test
	{
	protected:
		// The replacement for MFCreateSourceReaderFromByteStream is registered before init(). The
		// unary + turns the capture-less lambda into a function pointer that can be cast to
		// FARPROC. Each call makes a fresh FakeReader, which the caller owns.
		void SetUp() override
		{
			platform::RegisterModuleFunction(
			    "mfreadwrite.dll", "MFCreateSourceReaderFromByteStream",
			    reinterpret_cast<FARPROC>(+[](IMFByteStream*, IMFAttributes*, IMFSourceReader** reader) -> HRESULT
			                              {
				                              *reader = new FakeReader();
				                              return S_OK;
			                              }));
			codec.init();
		}
		// Resetting the module table keeps the fake source reader from reaching later tests.
		void TearDown() override { platform::ResetModuleTable(); }

		// The view takes the string's pointer and size; `bytes` must stay alive for the decode.
		Wave decode(const std::string& bytes)
		{
			ReaderView reader{bytes.data(), static_cast<int64>(bytes.size())};
			return codec.decode(reader);
		}

		CCodec codec;
	};
} // namespace

TEST_F(MediaFoundationCodec, StereoMp3WithId3DecodesAtItsRateAndPitch)
{
	const std::string& file = StereoMp3();
	ASSERT_FALSE(file.empty());
	ASSERT_EQ(file.substr(0, 3), "ID3");
	// The name says .wav, yet the content is detected as MP3: format detection goes by the leading
	// bytes, here an ID3 tag.
	EXPECT_EQ(formatOf(file, U"sound.wav"), AudioFormat::MP3);
	const Wave wave = decode(file);
	EXPECT_EQ(wave.samplingRate(), 44100u);
	ExpectLength(wave, 24192);
	EXPECT_NEAR(ChannelPitch(wave, 0), 440.0, 5.0);
	EXPECT_NEAR(ChannelPitch(wave, 1), 880.0, 10.0);
}

TEST_F(MediaFoundationCodec, M4aDecodesMonoAsEqualChannelsAndSurroundDownmixed)
{
	const std::string mono = Encode({"ipod", "aac", 44100, 1, 1.0, Sine(500.0), {}});
	ASSERT_FALSE(mono.empty());
	// The M4A brand sits at offset 4, right after the first box's 4-byte size.
	ASSERT_EQ(mono.substr(4, 8), "ftypM4A ");
	const Wave monoWave = decode(mono);
	EXPECT_EQ(monoWave.samplingRate(), 44100u);
	// 45056 is 44 AAC frames of 1024; one second at 44100 Hz is 44100 frames.
	ExpectLength(monoWave, 45056);
	// A mono source must come out with identical left and right values, compared exactly.
	for (const WaveSample& s : monoWave)
	{
		ASSERT_EQ(s.left, s.right);
	}
	EXPECT_NEAR(ChannelPitch(monoWave, 0), 500.0, 6.0);

	// Six channels: front left and right carry the tone, the others silence.
	const std::string surround = Encode({"ipod",
	                                     "aac",
	                                     48000,
	                                     6,
	                                     1.0,
	                                     [](const int c, const double t) { return (c < 2) ? Sine(600.0)(c, t) : 0.0f; },
	                                     {}});
	ASSERT_FALSE(surround.empty());
	const Wave stereo = decode(surround);
	EXPECT_EQ(stereo.samplingRate(), 48000u);
	// 48000 frames of signal plus one 1024-frame AAC frame of encoder delay.
	ExpectLength(stereo, 48000 + 1024);
	// Both outputs carry the front tone at 600 Hz, so the downmix keeps the front channels in
	// both.
	EXPECT_NEAR(ChannelPitch(stereo, 0), 600.0, 8.0);
	EXPECT_NEAR(ChannelPitch(stereo, 1), 600.0, 8.0);
}

TEST_F(MediaFoundationCodec, ARateOrChannelChangeMidStreamEndsTheDecodeAtTheChange)
{
	// Converting a later frame to the first one's rate could make any number of samples of it (the FLAC streams
	// of the corpus: 1 MHz, then frames of 1 Hz); the decode keeps what came before the change instead.
	const std::string lame = "libmp3lame";
	// Only the first half keeps its ID3 tag, so the concatenation is one tag followed by two MP3
	// streams.
	const auto mp3 = [&](const int rate, const int channels, const bool first)
	{
		std::vector<std::pair<std::string, std::string>> options{{"write_xing", "0"}};
		if (!first)
		{
			options.emplace_back("id3v2_version", "0");
		}
		return Encode({"mp3", lame.c_str(), rate, channels, 0.5, Sine(440.0), options});
	};
	const struct
	{
		const char* what;
		std::string bytes;
		uint32 rate;      // of the wave
		double frames;    // what precedes the change
		double tolerance; // frames
		// 2 checks the pitch; 1 also requires equal channels, because the part before the change
		// is mono.
		int toneChannels; // of a 440 Hz tone; 0: not a tone
	} cases[] = {
	    {"FLAC at 1 MHz, then 1 Hz", CorpusFile("flac-1mhz-then-1hz.flac"), 1'000'000, 8000, 0, 0},
	    {"the same in blocks of 100", CorpusFile("flac-1mhz-then-1hz-blocks-of-100.flac"), 1'000'000, 400, 0, 0},
	    {"the same behind an ID3 tag", CorpusFile("flac-1mhz-then-1hz-behind-id3.mp3"), 1'000'000, 8000, 0, 0},
	    {"FLAC at 44.1 kHz, then 22.05 kHz", FlacOfRates(44100, 4096, 22050, 3, 3), 44100, 3 * 4096, 0, 0},
	    {"FLAC stating 1 MHz whose frames all state 8 kHz", FlacOfRates(1'000'000, 2000, 8000, 0, 4), 8000, 8000, 0, 0},
	    {"MP3 at 44.1 kHz, then 22.05 kHz", mp3(44100, 2, true) + mp3(22050, 2, false), 44100, 24192, 1152, 2},
	    {"MP3 in mono, then stereo", mp3(44100, 1, true) + mp3(44100, 2, false), 44100, 24192, 1152, 1},
	};
	for (const auto& c : cases)
	{
		ASSERT_FALSE(c.bytes.empty()) << c.what;
		size_t largest = 0;
		Wave wave;
		{
			// The meter lives only for the decode, so its largest allocation is the decode's own,
			// not the test's.
			const test::AllocationMeter meter;
			wave = decode(c.bytes, AudioFormat::MP3);
			largest = meter.largest();
		}
		// The wave keeps the rate of the part before the change.
		EXPECT_EQ(wave.samplingRate(), c.rate) << c.what;
		EXPECT_NEAR(static_cast<double>(wave.size()), c.frames, c.tolerance) << c.what;
		// Never more than the densest FLAC frames could hold in these bytes.
		EXPECT_LE(largest, c.bytes.size() * 1639 * sizeof(WaveSample)) << c.what;
		// The last 2000 frames, nearest the change, are left out of the pitch. The 4000-frame
		// guard keeps at least 2000 frames to measure.
		if (c.toneChannels > 0 && wave.size() > 4000)
		{
			EXPECT_NEAR(Pitch(&wave.data()->left, wave.size() - 2000, 2, wave.samplingRate()), 440.0, 10.0) << c.what;
		}
		if (c.toneChannels == 1)
		{
			EXPECT_TRUE(std::all_of(wave.begin(), wave.end(), [](const WaveSample& s) { return s.left == s.right; }))
			    << c.what;
		}
	}
}

TEST_F(MediaFoundationCodec, ManyDecodesInARowEachGetTheirWorker)
{
	// A stuck worker would leave a read unanswered and the decode waiting; the CTest timeout catches that.
	const std::string mono = Encode({"ipod", "aac", 22050, 1, 0.1, Sine(300.0), {}});
	ASSERT_FALSE(mono.empty());
	// 0.1 s at 22050 Hz is 2205 frames before padding. The check above 2000 shows the first decode
	// produced the tone.
	const uint64 expected = decode(mono).size();
	ASSERT_GT(expected, 2000u);
	for (int i = 0; i < 200; ++i)
	{
		ASSERT_EQ(decode(mono).size(), expected) << "decode " << i;
	}
}

TEST_F(MediaFoundationCodec, WithoutFFmpegCompressedFilesAreEmptyAndTheRestWorks)
{
	// Marking every FFmpeg library absent affects only the single decode that follows; the
	// libraries are restored before anything else runs.
	for (const char* soname : platform::FFmpegLibraries)
	{
		platform::SetSharedLibraryAbsent(soname, true);
	}
	const Wave mp3 = decode(StereoMp3());
	for (const char* soname : platform::FFmpegLibraries)
	{
		platform::SetSharedLibraryAbsent(soname, false);
	}
	// The failed decode still carries the default rate of 44100 Hz.
	EXPECT_TRUE(mp3.isEmpty());
	EXPECT_EQ(mp3.samplingRate(), 44100u);
	const std::string wave = Riff(Fmt(1, 1, 8000, 16) + Chunk("data", Le(16384, 2)));
	// A RIFF file whose data chunk holds two bytes decodes to exactly one frame.
	EXPECT_EQ(decode(wave).size(), 1u);
	// With the libraries back, MP3 decodes again, so an earlier absence is not remembered.
	EXPECT_FALSE(decode(StereoMp3()).isEmpty());
}

TEST_F(MediaFoundationCodec, NotAudioOrDamagedFromTheStartIsEmpty)
{
	// Three inputs: an ID3 header followed by zeros; 0xFF bytes followed by text; an M4A-looking
	// ftyp box followed by filler.
	const std::string cases[] = {"ID3" + std::string(200, '\0'), std::string(16, '\xFF') + std::string(300, 'x'),
	                             std::string("\0\0\0\x20", 4) + "ftypM4A " + std::string(100, '\x7F')};
	for (const std::string& bytes : cases)
	{
		const Wave wave = decode(bytes);
		EXPECT_TRUE(wave.isEmpty());
		EXPECT_EQ(wave.samplingRate(), 44100u);
	}
	// A default ReaderView has nothing to read. Decoding it through the engine interface gives an
	// empty wave rather than an error.
	EXPECT_TRUE(detail::Engine<IOrbakCodec>()->decode(*std::make_unique<ReaderView>()).isEmpty());
}

TEST_F(MediaFoundationCodec, EveryCodingTheReaderFindsDecodesAtItsRateAndPitch)
{
	// Files named .mp3 and .m4a hold more than MP3 and AAC.
	const struct
	{
		const char* what;
		AudioFormat format;
		const char* muxer;
		const char* encoder;
		// The tag forces the reader to look past it to find the real coding.
		bool id3; // behind an ID3 tag, as a file named .mp3 begins
		// Opus is encoded at 48000 Hz, so its row states that rate.
		int rate = 44100;
	} cases[] = {
	    {"MPEG layer II as MP3", AudioFormat::MP3, "mp2", "mp2", true},
	    {"FLAC as MP3", AudioFormat::MP3, "flac", "flac", true},
	    {"ALAC in M4A", AudioFormat::AAC, "ipod", "alac", false},
	    {"AAC in M4A", AudioFormat::AAC, "ipod", "aac", false},
	    {"MP3", AudioFormat::MP3, "mp3", "libmp3lame", false},
	    {"Opus in Ogg as MP3", AudioFormat::MP3, "ogg", "libopus", true, 48000},
	    {"Vorbis in Ogg as MP3", AudioFormat::MP3, "ogg", "libvorbis", true},
	};
	for (const auto& c : cases)
	{
		const auto signal = [&](const int channel, const double t)
		{ return Sine(channel ? 880.0 : 440.0)(channel, t); };
		const std::string file = Encode({c.muxer, c.encoder, c.rate, 2, 2.0, signal, {}});
		ASSERT_FALSE(file.empty()) << c.what;
		// The format argument is the one a file's name would give, not the coding itself.
		const Wave wave = decode(c.id3 ? Id3Tag + file : file, c.format);
		EXPECT_EQ(wave.samplingRate(), static_cast<uint32>(c.rate)) << c.what;
		EXPECT_NEAR(static_cast<double>(wave.size()), 2.0 * c.rate, 2048.0) << c.what;
		EXPECT_NEAR(ChannelPitch(wave, 0), 440.0, 5.0) << c.what;
		EXPECT_NEAR(ChannelPitch(wave, 1), 880.0, 10.0) << c.what;
	}
}

TEST_F(MediaFoundationCodec, EachCodingsDensestRealStreamsDecodeWhole)
{
	// Silence of twenty seconds, mono, at the bit rate, rate and block length that pack a coding's frames
	// tightest, without padding: the most frames a byte real files of each coding carry. A bound of frames a byte
	// set below any of these refuses the stream (an empty wave), so each row is the evidence for its coding's.
	const auto silence = [](int, double) { return 0.0f; };
	const struct
	{
		const char* what;
		EncodedSpec spec;
		// With 20 s at 24000 Hz, 480,000 frames, 23.5 frames a byte allows at most about 20,426
		// bytes. At 8 kbit/s, 20 s is 20,000 bytes.
		double density; // frames a byte the stream carries at least
	} cases[] = {
	    {"MP3: MPEG-2 layer III at 8 kbit/s and 24 kHz",
	     {"mp3", "libmp3lame", 24000, 1, 20.0, silence, {{"write_xing", "0"}, {"id3v2_version", "0"}}, 8000},
	     23.5},
	    {"MPEG-2 layer II at 8 kbit/s and 24 kHz", {"mp2", "mp2", 24000, 1, 20.0, silence, {}, 8000}, 23.5},
	    {"AAC in M4A at 8 kbit/s", {"ipod", "aac", 48000, 1, 20.0, silence, {}, 8000}, 100},
	    {"ALAC in M4A", {"ipod", "alac", 44100, 1, 20.0, silence, {}}, 140},
	    {"FLAC at 44.1 kHz in blocks of 4608",
	     {"flac", "flac", 44100, 1, 20.0, silence, {{"metadata_header_padding", "0"}}, 0, {{"frame_size", "4608"}}},
	     350},
	    {"FLAC at 96 kHz in blocks of 16384",
	     {"flac", "flac", 96000, 1, 20.0, silence, {{"metadata_header_padding", "0"}}, 0, {{"frame_size", "16384"}}},
	     1250},
	    {"Opus in Ogg in packets of 120 ms",
	     {"ogg", "libopus", 48000, 1, 20.0, silence, {}, 128000, {{"frame_duration", "120"}}},
	     280},
	    {"Vorbis in Ogg", {"ogg", "libvorbis", 48000, 1, 20.0, silence, {}, 32000}, 175},
	    {"PCM: 8-bit mu-law", {"wav", "pcm_mulaw", 8000, 1, 20.0, silence, {}}, 0.99},
	    {"a coding without a bound of its own: AC-3 at 32 kbit/s",
	     {"ac3", "ac3", 48000, 1, 20.0, silence, {}, 32000},
	     11.5},
	};
	for (const auto& c : cases)
	{
		const std::string file = Encode(c.spec);
		ASSERT_FALSE(file.empty()) << c.what;
		// seconds × rate gives the number of frames the source holds, before any encoder padding.
		const double frames = c.spec.seconds * c.spec.rate;
		EXPECT_GE(frames / static_cast<double>(file.size()), c.density) << c.what << ": " << file.size() << " bytes";
		// As files named .m4a and .mp3 reach the reader; an M4A's tables place its samples from the file's start.
		const bool m4a = std::string_view{c.spec.muxer} == "ipod";
		const Wave wave = m4a ? decode(file, AudioFormat::AAC) : decode(Id3Tag + file, AudioFormat::MP3);
		EXPECT_EQ(wave.samplingRate(), static_cast<uint32>(c.spec.rate)) << c.what;
		// The wave must be whole to within 1%, which shows no bound cut it short.
		EXPECT_NEAR(static_cast<double>(wave.size()), frames, frames / 100) << c.what;
	}
}

TEST_F(MediaFoundationCodec, TheMediaSeedsOfEachCodingDecode)
{
	// The fuzz target starts from these; a seed that no longer decodes leaves its coding unexplored.
	const struct
	{
		const char* file;
		uint32 rate;
		double seconds; // of the 440 Hz tone encoded
	} cases[] = {
	    {"tone-aac-adts.aac", 22050, 0.2}, {"tone-ac3.ac3", 48000, 0.1},     {"tone-adpcm-ima.wav", 8000, 0.2},
	    {"tone-alac.m4a", 44100, 0.1},     {"tone-flac.flac", 44100, 0.1},   {"tone-mp2.mp2", 22050, 0.2},
	    {"tone-opus.ogg", 48000, 0.2},     {"tone-pcm-mulaw.au", 8000, 0.2}, {"tone-pcm-s16be.aiff", 8000, 0.1},
	    {"tone-vorbis.ogg", 22050, 0.2},
	};
	for (const auto& c : cases)
	{
		const std::string bytes = CorpusFile(c.file);
		ASSERT_FALSE(bytes.empty()) << c.file;
		// An ftyp box at offset 4 marks MP4, which is decoded as AAC. Every other seed goes in as
		// MP3.
		const bool m4a = bytes.substr(4, 4) == "ftyp";
		const Wave wave = decode(bytes, m4a ? AudioFormat::AAC : AudioFormat::MP3);
		EXPECT_EQ(wave.samplingRate(), c.rate) << c.file;
		EXPECT_NEAR(static_cast<double>(wave.size()), c.seconds * c.rate, 2048.0) << c.file;
	}
}

TEST_F(MediaFoundationCodec, ForgedFlacBlocksBehindAnId3TagAreRefused)
{
	// Blocks of 65535 samples of a constant in 16 bytes each: 16,924 bytes would decode to 65,535,000 frames.
	const std::string forged = CorpusFile("id3-forged-flac-blocks.mp3");
	// The size is pinned because the allocation bound below is computed from exactly 16,924 bytes.
	ASSERT_EQ(forged.size(), 16924u);
	// Without a name, detection from the ID3 tag alone reports MP3.
	EXPECT_EQ(formatOf(forged), AudioFormat::MP3);
	const test::AllocationMeter meter;
	const Wave wave = decode(forged);
	EXPECT_TRUE(wave.isEmpty());
	EXPECT_EQ(wave.samplingRate(), 44100u);
	// Refused once past what the bytes can hold as FLAC at 44.1 kHz: 461 frames a byte.
	EXPECT_LE(meter.largest(), size_t{16924} * 461 * sizeof(WaveSample));
}

TEST_F(MediaFoundationCodec, FilesAreDecodedIntoTheRoomTheirStatedLengthReserves)
{
	// One block for the whole wave, written once, rather than a wave that grows step by step.
	const struct
	{
		const char* what;
		EncodedSpec spec;
	} cases[] = {
	    {"MP3 with its length in a header", {"mp3", "libmp3lame", 44100, 2, 3.0, Sine(440.0), {}}},
	    {"MP3 whose length comes from its bit rate",
	     {"mp3", "libmp3lame", 44100, 2, 3.0, Sine(440.0), {{"write_xing", "0"}}}},
	    {"M4A", {"ipod", "aac", 44100, 2, 3.0, Sine(440.0), {}}},
	};
	for (const auto& c : cases)
	{
		const std::string file = Encode(c.spec);
		ASSERT_FALSE(file.empty()) << c.what;
		// Counts only allocations of at least 64 KiB. Three seconds of stereo, 132,300 frames, is
		// far above that, so only the wave's own block counts.
		const test::AllocationMeter meter{1 << 16};
		const Wave wave = decode(file);
		ExpectLength(wave, 3 * 44100);
		// A single large allocation shows the wave was reserved from the stated length and never
		// grown.
		EXPECT_EQ(meter.count(), 1u) << c.what;
	}
}

TEST_F(FakeReaderCodec, StreamsThatDecodeToMoreThanTheirBytesCanHoldAreRefused)
{
	const struct
	{
		const char* what;
		GUID subtype;
		size_t bytes;
		uint64 frames;
		uint64 decoded; // 0: refused
		uint64 bound;   // the most frames the bytes can hold
		UINT32 nativeRate = 44100;
	} cases[] = {
	    {"MP3 within 64 frames a byte", MFAudioFormat_MP3, 1000, 64000, 64000, 64000},
	    {"MP3 beyond", MFAudioFormat_MP3, 1000, 640000, 0, 64000},
	    {"AAC within 512 frames a byte", MFAudioFormat_AAC, 1000, 512000, 512000, 512000},
	    {"AAC beyond", MFAudioFormat_AAC, 1000, 5120000, 0, 512000},
	    {"MPEG layers I and II as MP3", MFAudioFormat_MPEG, 1000, 64000, 64000, 64000},
	    {"MPEG layers I and II beyond", MFAudioFormat_MPEG, 1000, 64001, 0, 64000},
	    {"ALAC within 820 frames a byte", MFAudioFormat_ALAC, 1000, 820000, 820000, 820000},
	    {"ALAC beyond", MFAudioFormat_ALAC, 1000, 820001, 0, 820000},
	    {"FLAC within 461 frames a byte", MFAudioFormat_FLAC, 1000, 461000, 461000, 461000},
	    {"FLAC beyond", MFAudioFormat_FLAC, 1000, 461001, 0, 461000},
	    {"FLAC at 48 kHz beyond", MFAudioFormat_FLAC, 1000, 461001, 0, 461000, 48000},
	    {"FLAC above 48 kHz within 1639 frames a byte", MFAudioFormat_FLAC, 1000, 1639000, 1639000, 1639000, 96000},
	    {"FLAC above 48 kHz beyond", MFAudioFormat_FLAC, 1000, 1639001, 0, 1639000, 96000},
	    {"PCM within a frame a byte", MFAudioFormat_PCM, 5000, 5000, 5000, 5000},
	    {"PCM beyond", MFAudioFormat_PCM, 5000, 5001, 0, 5000},
	    {"Opus within 1920 frames a byte", MFAudioFormat_Opus, 1000, 1920000, 1920000, 1920000},
	    {"Opus beyond", MFAudioFormat_Opus, 1000, 1920001, 0, 1920000},
	    {"Vorbis within 2048 frames a byte", MFAudioFormat_Vorbis, 1000, 2048000, 2048000, 2048000},
	    {"Vorbis beyond", MFAudioFormat_Vorbis, 1000, 2048001, 0, 2048000},
	    {"a coding of the reader's own within 64 frames a byte", OtherCoding, 1000, 64000, 64000, 64000},
	    {"a coding of the reader's own beyond", OtherCoding, 1000, 64001, 0, 64000},
	    {"an empty stream", MFAudioFormat_MP3, 0, 1, 0, 0},
	};
	for (const auto& c : cases)
	{
		// A duration of −1 states no length, so only the frames-a-byte bound limits what is kept.
		g_fake = {c.subtype, -1, c.frames, c.nativeRate};
		// The fake reader ignores the bytes. Only their count matters, because the bound is frames
		// a byte × bytes.
		const std::string bytes(c.bytes, 'x');
		size_t largest = 0;
		Wave wave;
		{
			const test::AllocationMeter meter;
			wave = decode(bytes);
			largest = meter.largest();
		}
		EXPECT_EQ(wave.size(), c.decoded) << c.what;
		// The bound is in WaveSamples, with a 64 KiB floor. For "MP3 beyond", no allocation may
		// exceed 64,000 frames' worth, although the stream offers 640,000 frames. "An empty
		// stream" has zero bytes and therefore a bound of zero, so only the floor applies.
		EXPECT_LE(largest, std::max<uint64>(c.bound * sizeof(WaveSample), 1u << 16)) << c.what;
	}
}

TEST_F(FakeReaderCodec, TheStatedLengthIsReservedOnceButNeverBeyondTheBytes)
{
	const struct
	{
		const char* what;
		LONGLONG duration;
		size_t bytes;
		uint64 frames;
		size_t blocks;  // wave blocks of 64 KiB or more
		size_t largest; // bytes
	} cases[] = {
	    {"ten seconds stated and given", 100'000'000, 100'000, 441'000, 1, (441'000 + 44'100) * 8},
	    {"a stated length the bytes cannot hold", 10'000'000'000'000, 1'000, 1'000, 1, 64'000 * 8},
	};
	for (const auto& c : cases)
	{
		// nativeRate keeps its default of 44100, so the MP3 bound of 64 frames a byte applies.
		g_fake = {MFAudioFormat_MP3, c.duration, c.frames};
		const std::string bytes(c.bytes, 'x');
		const test::AllocationMeter meter{1 << 16};
		const Wave wave = decode(bytes);
		EXPECT_EQ(wave.size(), c.frames) << c.what;
		EXPECT_EQ(meter.count(), c.blocks) << c.what;
		EXPECT_EQ(meter.largest(), c.largest) << c.what;
	}
}

TEST(MediaFoundationSetup, AMissingModuleOrFunctionStopsTheSetUp)
{
	struct Case
	{
		const char* module;
		// Null marks the whole module absent; otherwise only that function is absent.
		const char* function; // null: the whole module
		const char32_t* error;
	};
	const Case cases[] = {
	    {"mfplat.dll", nullptr, U"Failed to load `Mfplat.dll`"},
	    {"mf.dll", nullptr, U"Failed to load `Mf.dll`"},
	    {"mfreadwrite.dll", nullptr, U"Failed to load `Mfreadwrite.dll`"},
	    {"mf.dll", "MFGetService", U"Failed to get function: `MFGetService`"},
	    {"mfreadwrite.dll", "MFCreateSinkWriterFromURL", U"Failed to get function: `MFCreateSinkWriterFromURL`"},
	};
	for (const Case& c : cases)
	{
		// The reset before each case leaves only the current case's module or function missing.
		platform::ResetModuleTable();
		if (c.function)
		{
			platform::SetModuleFunctionAbsent(c.module, c.function, true);
		}
		else
		{
			platform::SetModuleAbsent(c.module, true);
		}
		CCodec codec;
		try
		{
			codec.init();
			// Reached only if init() did not throw, which is itself the failure.
			ADD_FAILURE() << c.module << " " << (c.function ? c.function : "");
		}
		catch (const EngineError& e)
		{
			EXPECT_EQ(e.what(), String{c.error});
		}
	}
	// A start-up that fails.
	platform::ResetModuleTable();
	// The module loads and the function resolves, but MFStartup reports failure, which init turns
	// into an EngineError.
	platform::RegisterModuleFunction("mfplat.dll", "MFStartup",
	                                 reinterpret_cast<FARPROC>(+[](ULONG, DWORD) -> HRESULT { return E_FAIL; }));
	try
	{
		CCodec codec;
		codec.init();
		ADD_FAILURE() << "MFStartup failing";
	}
	catch (const EngineError& e)
	{
		EXPECT_EQ(e.what(), String{U"MFStartup() failed"});
	}
	platform::ResetModuleTable();
	CCodec codec;
	// After a reset, setup succeeds again, so nothing from the failing cases persists.
	EXPECT_NO_THROW(codec.init());
}

TEST(MFReaderStreamTest, AnswersAsAByteStreamOverTheReader)
{
	// The stream calls through these pointers, so they are set to the real functions before
	// start().
	detail::g_MFCreateAsyncResult = &MFCreateAsyncResult;
	detail::g_MFInvokeCallback = &MFInvokeCallback;
	const std::string bytes = "0123456789";
	ReaderView reader{bytes.data(), 10};
	auto* stream = new MFReaderStream(reader);
	// start() must succeed before any read; BeginRead is served by the worker it starts.
	ASSERT_TRUE(stream->start());

	struct SeekCase
	{
		MFBYTESTREAM_SEEK_ORIGIN origin;
		LONGLONG offset;
		HRESULT hr;
		QWORD position;
	};
	// Positions carry over from case to case, clamped to [0, 10]: 4, 7, then −100 from 7 gives 0,
	// +100 gives 10. Begin −1 gives 0, and INT64_MAX gives 10. INT64_MIN from 0 gives 0 without
	// overflow. Origin 2 is refused and the position stays at 0.
	const SeekCase seeks[] = {
	    {msoBegin, 4, S_OK, 4},           {msoCurrent, 3, S_OK, 7},
	    {msoCurrent, -100, S_OK, 0},      {msoCurrent, 100, S_OK, 10},
	    {msoBegin, -1, S_OK, 0},          {msoBegin, INT64_MAX, S_OK, 10},
	    {msoCurrent, INT64_MIN, S_OK, 0}, {static_cast<MFBYTESTREAM_SEEK_ORIGIN>(2), 1, E_INVALIDARG, 0}};
	for (const SeekCase& c : seeks)
	{
		// 999 is a sentinel that shows whether the call wrote the position.
		QWORD position = 999;
		EXPECT_EQ(stream->Seek(c.origin, c.offset, 0, &position), c.hr) << c.offset;
		QWORD current = 999;
		stream->GetCurrentPosition(&current);
		EXPECT_EQ(current, c.position) << c.offset;
	}
	// A position past the end is accepted, and IsEndOfStream then reports the end.
	EXPECT_EQ(stream->SetCurrentPosition(50), S_OK);
	BOOL end = FALSE;
	EXPECT_EQ(stream->IsEndOfStream(&end), S_OK);
	EXPECT_TRUE(end);
	stream->SetCurrentPosition(8);
	BYTE buffer[8] = {};
	ULONG read = 0;
	EXPECT_EQ(stream->Read(buffer, 8, &read), S_OK);
	// From position 8, a read of 8 gets only the 2 bytes that remain.
	EXPECT_EQ(read, 2u);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "89");

	DWORD capabilities = 0;
	EXPECT_EQ(stream->GetCapabilities(&capabilities), S_OK);
	// 5 is readable (1) together with seekable (4). The stream cannot be written.
	EXPECT_EQ(capabilities, 5u);
	EXPECT_EQ(stream->GetCapabilities(nullptr), E_POINTER);
	QWORD length = 0;
	EXPECT_EQ(stream->GetLength(&length), S_OK);
	EXPECT_EQ(length, 10u);
	EXPECT_EQ(stream->SetLength(3), E_NOTIMPL);
	EXPECT_EQ(stream->Write(buffer, 1, &read), E_NOTIMPL);
	EXPECT_EQ(stream->Flush(), E_NOTIMPL);

	ComPtr<IMFAsyncResult> foreign;
	ASSERT_EQ(MFCreateAsyncResult(nullptr, stream, nullptr, foreign.GetAddressOf()), S_OK);
	// EndRead refuses an async result that BeginRead did not create.
	EXPECT_EQ(stream->EndRead(foreign.Get(), &read), E_FAIL);
	EXPECT_EQ(stream->BeginRead(nullptr, 1, stream, nullptr), E_POINTER);

	EXPECT_EQ(stream->Close(), S_OK);
	QWORD position = 1;
	stream->GetCurrentPosition(&position);
	// Close resets the position to 0.
	EXPECT_EQ(position, 0u);
	// The foreign result holds a reference to the stream, so it is dropped first for Release to
	// free the stream.
	foreign.Reset();
	stream->Release();

	ReaderView closed;
	auto* closedStream = new MFReaderStream(closed);
	// A stream over a closed view answers E_HANDLE instead of reading.
	EXPECT_EQ(closedStream->GetCapabilities(&capabilities), E_HANDLE);
	EXPECT_EQ(closedStream->Read(buffer, 1, &read), E_HANDLE);
	closedStream->Release();
}

TEST(MFReaderStreamTest, AsyncReadsComeBackThroughTheCallbackAgainAndAgain)
{
	detail::g_MFCreateAsyncResult = &MFCreateAsyncResult;
	detail::g_MFInvokeCallback = &MFInvokeCallback;
	const std::string bytes = "abcdefghijklmnopqrstuvwxyz";
	ReaderView reader{bytes.data(), static_cast<int64>(bytes.size())};
	auto* stream = new MFReaderStream(reader);
	ASSERT_TRUE(stream->start());

	struct Completion final : platform::ComObject<IMFAsyncCallback>
	{
		explicit Completion(IMFByteStream* s) : stream{s} {}
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFAsyncCallback>(riid, object); }
		HRESULT GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
		// Runs on the callback's thread. Count and hr are stored before done, so once the test
		// sees done it also sees both.
		HRESULT Invoke(IMFAsyncResult* result) override
		{
			ULONG n = 0;
			hr = stream->EndRead(result, &n);
			count = static_cast<int>(n);
			done = true;
			return S_OK;
		}
		// Not owned; the test releases the stream after every read has completed.
		IMFByteStream* stream;
		std::atomic<bool> done{false};
		std::atomic<int> count{-1};
		std::atomic<HRESULT> hr{E_FAIL};
	};
	// Every read is its own wake of the worker: each must be served, with the position moving on.
	std::string got;
	// Nine reads of 3 bytes cover the 26 letters; the last read returns only "yz".
	for (int i = 0; i < 9; ++i)
	{
		// A new callback for each read, so a late Invoke of an earlier read cannot set this read's
		// done flag.
		ComPtr<Completion> completion;
		completion.Attach(new Completion(stream));
		char chunk[3] = {};
		ASSERT_EQ(stream->BeginRead(reinterpret_cast<BYTE*>(chunk), 3, completion.Get(), nullptr), S_OK);
		// If done never becomes true within WaitFor's wait, the worker missed this read and the
		// test stops here.
		ASSERT_TRUE(orbtest::WaitFor([&] { return completion->done.load(); })) << "read " << i;
		EXPECT_EQ(completion->hr.load(), S_OK);
		// Only `count` bytes are appended, so the short last read adds no zero bytes.
		got.append(chunk, static_cast<size_t>(completion->count.load()));
	}
	EXPECT_EQ(got, bytes);
	stream->Release();
}
