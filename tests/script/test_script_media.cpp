/*
 * Tests the script bindings for waves, audio, images, notes and file dialogs. One fixture builds
 * an engine context, initialises its image and audio codecs and writes a one-frame wave file into
 * the test's folder for the scripts to load. Another builds the context with a logger that keeps
 * the Fail lines, so a test can check what an oversized wave reports. The dialog test sets the
 * fake dialog's answer and exit status before each script call and reads back the arguments it was
 * given.
 */
#include "ScriptTestSupport.hpp"
#include "audio/IOrbakAudioFormat.hpp"
#include "audio/IOrbakCodec.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"
#include "support/FakeDialog.hpp"

namespace orb::test
{
	namespace
	{
		// One 16-bit mono frame of 16384 at 8000 Hz.
		const std::string OneFrameWave{"RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x80\x3E\0\0\x02\0\x10\0"
		                               "data\x02\0\0\0\0\x40",
		                               46};

		// A script host inside an engine whose image and audio codecs are ready, with the sound-font cache and
		// the dialog program in folders of the test's own.
		class ScriptMediaTest : public ScriptHostTest
		{
		protected:
			// The base setup runs first; the context must exist before its image and audio
			// components can be fetched and initialised.
			void SetUp() override
			{
				ScriptHostTest::SetUp();
				context = std::make_unique<EngineContext>();
				detail::Engine<IOrbakImageFormat>()->init();
				detail::Engine<IOrbakCodec>()->init();
				detail::Engine<IOrbakAudioFormat>()->init();
				write("sound.wav", OneFrameWave);
			}

			void TearDown() override
			{
				// The host is torn down while the engine context still exists, and the context is
				// released after it.
				ScriptHostTest::TearDown();
				context.reset();
			}

			// Members are built in declaration order, so the folder exists before the data home
			// and the fake dialog are made from paths inside it.
			TempFolder folder;
			ScopedDataHome home{folder.native("data")};
			orbtest::FakeDialog dialog{folder.native("bin")};
			std::unique_ptr<EngineContext> context;
		};

		// Names come in index order; the values are read and dropped.
		std::vector<std::string> EnumNames(const AngelScript::asITypeInfo* type)
		{
			std::vector<std::string> names;
			for (AngelScript::asUINT i = 0; i < type->GetEnumValueCount(); ++i)
			{
				int value = 0;
				names.emplace_back(type->GetEnumValueByIndex(i, &value));
			}
			return names;
		}
	} // namespace

	TEST_F(ScriptMediaTest, InitIsQuietAndTheMediaTypesHaveTheirMembers)
	{
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		AngelScript::asIScriptEngine* engine = host.getEngine();
		const struct
		{
			const char* type;
			AngelScript::asUINT behaviours;
			AngelScript::asUINT methods;
		} counts[] = {{"Wave", 9, 8}, {"Audio", 5, 33}, {"Image", 14, 48}};
		for (const auto& c : counts)
		{
			const AngelScript::asITypeInfo* type = engine->GetTypeInfoByName(c.type);
			ASSERT_NE(type, nullptr) << c.type;
			EXPECT_EQ(type->GetBehaviourCount(), c.behaviours) << c.type;
			EXPECT_EQ(type->GetMethodCount(), c.methods) << c.type;
		}

		// The names are in registration order, and one value can carry several names, as the
		// equality expressions of the next test check.
		const std::vector<std::string> keys = EnumNames(engine->GetTypeInfoByName("PianoKey"));
		ASSERT_EQ(keys.size(), 203u);
		EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 10),
		          (std::vector<std::string>{"C_1", "CS_1", "DF_1", "D_1", "DS_1", "EF_1", "E_1", "FF_1", "F_1", "ES_1"}));
		EXPECT_EQ(keys.back(), "G9");
		const std::vector<std::string> programs = EnumNames(engine->GetTypeInfoByName("GMInstrument"));
		ASSERT_EQ(programs.size(), 128u);
		EXPECT_EQ(programs[28], "PianMutedGuitaro1");
		EXPECT_EQ(programs[79], "PiaOcarinano1");
		EXPECT_EQ(programs[127], "Gunshot");

		int dialogs = 0;
		for (AngelScript::asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
		{
			// The comparison adds 1 for each global function in the Dialog namespace and 0 for any
			// other.
			dialogs += (std::string{engine->GetGlobalFunctionByIndex(i)->GetNamespace()} == "Dialog");
		}
		EXPECT_EQ(dialogs, 5);
	}

	TEST_F(ScriptMediaTest, NoteAndWaveExpressions)
	{
		// Worked numbers: a wave of 0.5 s at 8000 Hz holds 0.5 × 8000 = 4000 samples; 22050
		// samples at the default rate of 44100 last 0.5 s; a held part of 0.2 s at 44100 Hz is
		// 8820 samples.
		expectExpressions({
		    {"int(PianoKey::A4)", "69"},
		    {"int(PianoKey::C_1)", "0"},
		    {"PianoKey::FF4 == PianoKey::E4", "true"},
		    {"PianoKey::ES4 == PianoKey::F4", "true"},
		    {"int(PianoKey::DF0) + int(PianoKey::BF8)", "131"},
		    {"int(PianoKey::G9)", "127"},
		    {"int(GMInstrument::PianMutedGuitaro1) + int(GMInstrument::PiaOcarinano1)", "107"},
		    {"Wave::MinSamplingRate + Wave::DefaultSamplingRate + Wave::MaxSamplingRate", "240100"},
		    {"bool(Wave())", "false"},
		    {"Wave().samples() + Wave().lengthSample() + Wave().lengthSec()", "0"},
		    {"Wave().samplingRate()", "44100"},
		    {"Wave(Duration(0.5), Arg::samplingRate = 8000).lengthSample()", "4000"},
		    {"Wave(uint32(3), Arg::samplingRate = 8000).samplingRate()", "8000"},
		    {"Wave(Duration(-1)).samples()", "0"},
		    {"Wave(\"sound.wav\").samplingRate()", "8000"},
		    {"Wave(\"sound.wav\").samples()", "1"},
		    {"bool(Wave(\"missing.wav\"))", "false"},
		    // A held note with its release, cut where it falls silent: more than the held part, less than a second
		    // more.
		    {"Wave(GMInstrument::Flute, PianoKey::A4, Duration(0.2)).samples() > 8820", "true"},
		    {"Wave(GMInstrument::Flute, PianoKey::A4, Duration(0.2)).samples() < 8820 + 44100", "true"},
		    {"Wave(GMInstrument::Piano1, PianoKey::C4, Duration(0.1), 0.5, Arg::samplingRate = 22050).samplingRate()",
		     "22050"},
		    {"bool(Audio())", "false"},
		    {"Audio().isEmpty()", "true"},
		    {"Audio().id()", "0"},
		    {"Audio(\"missing.wav\").id()", "0"},
		    {"Audio(Wave(uint32(100))).samples()", "100"},
		    {"Audio(Wave(uint32(22050))).lengthSec()", "0.5"},
		    {"Audio(\"sound.wav\").samplingRate()", "8000"},
		    {"Audio(\"sound.wav\").getWave().samples()", "1"},
		});
		// After setRate, 44100 samples at 22050 Hz last 2 s: the samples stay and the length
		// follows the rate.
		expectScripts({
		    {"String Main() { Wave w(44100); w.setSamplingRate(22050); return Format(w.lengthSec(), ' ', w.samples()); }",
		     "2 44100"},
		    // Assignment takes the samples and keeps the target's rate.
		    {"String Main() { Wave w(uint32(5), Arg::samplingRate = 8000); Wave v; v = w; return Format(v.samples(), ' ', "
		     "v.samplingRate()); }",
		     "5 44100"},
		    {"String Main() { WaveSample s; Wave w(Duration(0.25), s, Arg::samplingRate = 4000); Wave c(w); "
		     "return Format(c.samples(), ' ', c.samplingRate()); }",
		     "1000 4000"},
		    {"bool Main() { Audio a(Wave(uint32(10))); Audio b = a; Audio c; c = a; "
		     "return a.id() != 0 && a == b && c == a && b.id() == a.id(); }",
		     "true"},
		    // release empties that copy only; the sound stays with the others.
		    {"String Main() { Audio a(Wave(uint32(10))); Audio b(a); b.release(); "
		     "return Format(b.isEmpty(), ' ', a.isEmpty(), ' ', a.samples(), ' ', a == b); }",
		     "true false 10 false"},
		    {"bool Main() { Audio a(Wave(uint32(10))); Audio b(Wave(uint32(10))); return a == b; }", "false"},
		});
	}

	namespace
	{
		// Keeps the text of Fail lines only, in the order written; writeOnce forwards each call to
		// write, ignoring its number, so each such call is kept.
		class FailRecorder final : public IOrbakLogger
		{
		public:
			std::vector<std::string> fails;

			void setOutputLevel(LogOutputLevel) override {}
			void write(const LogLevel level, const String& text) override
			{
				if (level == LogLevel::Fail)
				{
					fails.push_back(text.toUTF8());
				}
			}
			void writeOnce(const LogLevel level, uint32, const String& text) override { write(level, text); }
			void writeRawHTML(std::string_view) override {}
		};

		// A script host inside an engine whose logger keeps the Fail lines.
		class ScriptWaveSizeTest : public ScriptHostTest
		{
		protected:
			// The override is set only while this context is built and cleared right after, so
			// contexts built later get the usual logger while this one holds a FailRecorder.
			void SetUp() override
			{
				ScriptHostTest::SetUp();
				EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakLogger>::value,
				                                  []() -> void* { return static_cast<IOrbakLogger*>(new FailRecorder()); });
				context = std::make_unique<EngineContext>();
				EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakLogger>::value, nullptr);
			}

			void TearDown() override
			{
				ScriptHostTest::TearDown();
				context.reset();
			}

			std::vector<std::string>& fails() const
			{
				// The cast holds only because SetUp made this context's logger a FailRecorder, and
				// only while that context lives.
				return static_cast<FailRecorder*>(detail::Engine<IOrbakLogger>())->fails;
			}

			std::unique_ptr<EngineContext> context;
		};
	} // namespace

	TEST_F(ScriptWaveSizeTest, AbsurdWaveSizesGiveTheEmptyWaveBeforeAllocating)
	{
		const struct
		{
			const char* wave;
			const char* samples; // what the Fail line names
		} cases[] = {
		    {"Wave(uint32(4294967295))", "4294967295"},
		    {"Wave(uint32(4294967295), s, Arg::samplingRate = 8000)", "4294967295"},
		    {"Wave(Duration(1), Arg::samplingRate = 4294967295)", "4294967295"},
		    {"Wave(Duration(2), s, Arg::samplingRate = 4294967295)", "8589934590"},
		    {"Wave(Duration(1e300))", "9007199254740992"},
		    {"Wave(GMInstrument::Piano1, PianoKey::A4, Duration(0), 1.0, Arg::samplingRate = 4294967295)", "4294967295"},
		    {"Wave(uint32(268435457))", "268435457"},
		};
		// Each case starts from no Fail lines and expects exactly one, naming the samples asked
		// for, with an empty wave whose rate is still positive.
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.wave);
			fails().clear();
			EXPECT_EQ(evaluate(std::string{"String Main() { WaveSample s; Wave w = "} + c.wave +
			                   "; return Format(w.samples(), ' ', w.samplingRate() > 0); }"),
			          "0 true");
			// Worked number: 2 s at 4294967295 Hz asks for 2 × 4294967295 = 8589934590 samples;
			// 268435457 is one above the limit of 268435456.
			EXPECT_EQ(fails(), std::vector<std::string>{std::string{"Wave: "} + c.samples +
			                                            " samples are more than a script wave holds (268435456)"});
		}
		// Large but within the limit: allocated, nothing logged.
		fails().clear();
		// 10 s at 192000 Hz is 1920000 samples, under the limit, so it is allocated.
		EXPECT_EQ(expression("Wave(Duration(10), Arg::samplingRate = 192000).samples()"), "1920000");
		// A rate of 4294967295 is accepted with 3 samples: the limit applies to samples, not to
		// the rate.
		EXPECT_EQ(expression("Wave(uint32(3), Arg::samplingRate = 4294967295).samplingRate()"), "4294967295");
		EXPECT_TRUE(fails().empty());
	}

	TEST_F(ScriptMediaTest, DialogsLoadTheChosenFileAndGiveEmptyObjectsOnCancel)
	{
		const orbtest::ScopedPath path{dialog.dir().string()};
		write("picture.png", "");
		// The saved image is 2 pixels across with every pixel of that colour, so its pixel [1, 1]
		// reads back as (9, 8, 7, 255).
		expectExpressions({{"Image(uint32(2), Color(9, 8, 7, 255)).save(\"picture.png\")", "true"}});
		const std::string dir = m_dir.string() + "/";

		const struct
		{
			std::string answer;
			int status;
			std::string expression;
			std::string text;
		} cases[] = {
		    {dir + "picture.png", 0, "Dialog::OpenImage()[1, 1]", "(9, 8, 7, 255)"},
		    {"", 1, "Dialog::OpenImage().isEmpty()", "true"},
		    {dir + "sound.wav", 0, "Dialog::OpenWave(\"\", \"Pick a sound\").samplingRate()", "8000"},
		    {"", 1, "Dialog::OpenWave().samples()", "0"},
		    {dir + "sound.wav", 0, "Dialog::OpenAudio().samples()", "1"},
		    {"", 1, "Dialog::OpenAudio().id()", "0"},
		    {dir + "missing.wav", 0, "Dialog::OpenAudio().isEmpty()", "true"},
		};
		// The answer and status are set before each call; an empty answer with status 1 gives an
		// empty object, and a path to a missing file gives an empty one as well.
		for (const auto& c : cases)
		{
			dialog.answer(c.answer, c.status);
			EXPECT_EQ(expression(c.expression), c.text) << c.expression;
		}
		// This last call is made only for the arguments the dialog receives: the title given by
		// the script and the filter for audio files.
		dialog.answer(dir + "sound.wav", 0);
		expression("Dialog::OpenWave(\"" + dir + "\", \"Pick a sound\")");
		const std::vector<std::string> args = dialog.arguments();
		ASSERT_GE(args.size(), 4u);
		EXPECT_EQ(args[1], "--title=Pick a sound");
		EXPECT_EQ(args[3], "--file-filter=All Audio Files | *.wav *.mp3 *.m4a *.ogg");
	}
} // namespace orb::test
