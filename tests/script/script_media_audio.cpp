// A script plays, pauses and resumes a sound on the audio device (SDL's dummy driver).
#include "ScriptTestSupport.hpp"
#include "audio/IOrbakAudio.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::test
{
	namespace
	{
		class ScriptAudioTest : public ScriptHostTest
		{
		protected:
			void SetUp() override
			{
				ScriptHostTest::SetUp();
				context = std::make_unique<EngineContext>();
				ASSERT_TRUE(detail::Engine<IOrbakAudio>()->init());
				ASSERT_TRUE(detail::Engine<IOrbakAudio>()->hasAudioDevice());
			}

			void TearDown() override
			{
				ScriptHostTest::TearDown();
				context.reset();
			}

			std::unique_ptr<EngineContext> context;
		};
	} // namespace

	TEST_F(ScriptAudioTest, PauseWithoutFadeTakesEffectAtOnceAndPlayResumes)
	{
		// Silence long enough to be still sounding when the script ends, however slow the machine.
		expectScripts({
		    {"String Main() { WaveSample zero; Audio a(Wave(Duration(60.0), zero, Arg::samplingRate = 8000)); "
		     "String s = Format(a.isPlaying(), a.isPaused(), ' ');"
		     "bool started = a.play(); s += Format(started, a.isPlaying(), ' ');"
		     "a.pause(); s += Format(a.isPaused(), a.isPlaying(), ' ');"
		     "a.play(); s += Format(a.isPlaying(), a.isPaused(), ' ');"
		     "a.stop(); s += Format(a.isPlaying(), a.isPaused());"
		     "return s; }",
		     "falsefalse truetrue truefalse truefalse falsefalse"},
		});
	}
} // namespace orb::test
