// A whole-engine program that sweeps the bindings that need a running engine: time, images, input, textures,
// fonts, audio, transforms, pictographs, system, window, cursor, graphics, scene and profiler. Every method,
// constructor and namespace function is called from generated scripts with sample values. A CALL line names each
// declaration before its script runs; each call that does not compile or finish gives a FAIL line, each
// declaration without samples an UNSAMPLED line, then the counts.
#include <Orbak.hpp>
#include <angelscript.h>
#include <set>
#include <string>
#include "runtime/EngineContext.hpp"
#include "script/IOrbakScript.hpp"
#include "script/ScriptData.hpp"
#include "script/ScriptSweep.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Say;

namespace
{
	// Types and namespaces swept; names that are not registered (yet) are reported as such and skipped.
	const char* const Swept[] = {"Duration", "Date", "DateTime", "Time", "Stopwatch", "CustomStopwatch", "Timer",
	                             "MillisecClock", "MicrosecClock", "RDTSCClock", "Image", "Key", "Mouse", "Wave",
	                             "WaveSample", "Audio", "Texture", "TextureRegion", "TexturedQuad", "TexturedCircle",
	                             "TexturedRoundRect", "DynamicTexture", "Font", "DrawableText", "Transformer2D",
	                             "ScopedViewport2D", "Emoji", "Icon", "System", "Window", "Cursor", "Graphics", "Scene",
	                             "Profiler"};

	// Left out: what ends the program, waits for as long as it is told, or starts another program.
	const std::set<std::string> Skipped = {"Exit", "Sleep", "LaunchBrowser"};

	test::SweepSamples Samples()
	{
		test::SweepSamples samples = test::PrimitiveSweepSamples();
		samples.insert({
		    {"int8", {"0", "-128", "127"}},
		    {"int16", {"0", "-32768", "32767"}},
		    {"uint16", {"0", "65535"}},
		    {"Point", {"Point(0, 0)", "Point(3, -4)", "Point(2147483647, -2147483647 - 1)", "Point(64, 48)"}},
		    {"Vec2", {"Vec2(0.0, 0)", "Vec2(1.5, -2.5)", "Vec2(SweepNaN, 1)", "Vec2(1e300, -1e300)"}},
		    {"Color", {"Color(0, 0, 0, 0)", "Color(255, 128, 1)"}},
		    {"ColorF", {"ColorF(1.0, 1, 1, 1)", "ColorF(SweepNaN, 0, 0, 1)"}},
		    {"Rect", {"Rect(0, 0, 10, 10)", "Rect(0)", "Rect(-5, -5, -3, 2147483647)"}},
		    {"RectF", {"RectF(0, 0, 10, 10)", "RectF(SweepNaN, 0, 1, 1)"}},
		    {"Mat3x2", {"Mat3x2::Identity()", "Mat3x2(0, 0, 0, 0, 0, 0)", "Mat3x2(float(SweepNaN), 3e38f, -3e38f, 1, 0, 1)"}},
		    {"Duration", {"Duration(0.0)", "Duration(1.5)", "Duration(-1.0)", "Duration(SweepNaN)"}},
		    {"Date", {"Date(2021, 5, 1)", "Date()", "Date(-4, 2, 29)"}},
		    {"DateTime", {"DateTime(2021, 5, 1, 7, 8, 9)", "DateTime()"}},
		    {"Stopwatch", {"", "(true)"}},
		    {"CustomStopwatch", {"", "(true)"}},
		    {"Timer", {"", "(1.5, true)", "(Duration(-1.0))"}},
		    {"MillisecClock", {""}},
		    {"MicrosecClock", {""}},
		    {"RDTSCClock", {""}},
		    {"Image", {"Image()", "Image(4, 3, Color(10, 20, 30))", "Image(1, 1)"}},
		    {"Key", {"KeyA", "KeyEnter"}},
		    {"ImageFormat", {"ImageFormat::Unspecified", "ImageFormat::PNG", "ImageFormat::GIF", "ImageFormat(77)"}},
		    {"FloodFillConnectivity", {"FloodFillConnectivity::Value4", "FloodFillConnectivity::Value8", "FloodFillConnectivity(3)"}},
		    {"Optional<Rect>", {"Optional<Rect>(Rect(0, 0, 4, 4))", "Optional<Rect>()"}},
		    {"Optional<Point>", {"Optional<Point>(Point(64, 48))", "Optional<Point>()"}},
		    {"Optional<double>", {"Optional<double>(30.0)", "Optional<double>()"}},
		    {"None_t", {"none"}},
		    {"WindowStyle", {"WindowStyle::Fixed", "WindowStyle::Sizable"}},
		    {"WindowResizeOption", {"WindowResizeOption::ResizeSceneSize", "WindowResizeOption::KeepSceneSize"}},
		    {"CursorStyle", {"CursorStyle::Hand", "CursorStyle::Hidden"}},
		    {"ScaleMode", {"ScaleMode::ResizeFill", "ScaleMode::AspectFit"}},
		    {"Transformer2D::Target", {"Transformer2D::Target::PushLocal"}},
		    {"Emoji", {"Emoji('')", "Emoji('x')"}},
		    {"Circle", {"Circle(5.0)", "Circle(0, 0, 0)", "Circle(SweepNaN, 0, 1)"}},
		    {"RoundRect", {"RoundRect(0, 0, 10, 10, 2)", "RoundRect(SweepNaN, 0, 1, 1, 1)"}},
		    {"Quad", {"Quad(0, 0, 10, 0, 10, 10, 0, 10)"}},
		    {"FloatRect", {"FloatRect(0, 0, 1, 1)", "FloatRect(1, 2, -3, 4)"}},
		    {"TextureDesc", {"TextureDesc::Unmipped", "TextureDesc::Mipped", "TextureDesc(99)"}},
		    {"TextureFormat", {"TextureFormat()", "TextureFormat::R8G8B8A8_Unorm"}},
		    {"Texture", {"Texture()", "Texture(Image(4, 4, Color(255, 0, 0)))", "Texture(Image(4, 4, Color(0, 0, 255)), TextureDesc::Mipped)"}},
		    {"DynamicTexture", {"DynamicTexture()", "DynamicTexture(Image(4, 4, Color(0, 255, 0)))"}},
		    {"TextureRegion", {"Texture(Image(4, 4, Color(255, 0, 0)))(0, 0, 2, 2)", "Texture()(1, 1, 0, 0)"}},
		    {"TexturedQuad", {"Texture(Image(4, 4, Color(255, 0, 0))).rotated(0.5)", "Texture().rotated(SweepNaN)"}},
		    {"TexturedCircle", {"TexturedCircle(Texture(Image(4, 4, Color(1, 2, 3))), FloatRect(0, 0, 1, 1), Circle(5.0))"}},
		    {"TexturedRoundRect", {"TexturedRoundRect(Texture(Image(4, 4, Color(1, 2, 3))), FloatRect(0, 0, 1, 1), RoundRect(0, 0, 10, 10, 2))"}},
		    {"Typeface", {"Typeface::Default"}},
		    {"FontStyle", {"FontStyle::Default"}},
		    {"Font", {"Font(16)", "Font(0)", "Font(-4)"}},
		    {"DrawableText", {"Font(16)('text')", "Font(16)('')"}},
		    {"Icon", {"Icon(0xF0001, 16)", "Icon(0, -4)"}},
		    {"Wave", {"Wave()", "Wave(uint(4))", "Wave(uint(3), Arg::samplingRate = 8000)"}},
		    {"Audio", {"Audio()", "Audio(Wave(uint(100)))"}},
		    {"Arg::samplingRate_v", {"(Arg::samplingRate = 44100)", "(Arg::samplingRate = 0)"}},
		});
		return samples;
	}

	// The script's result: "done", its exception, or why it did not run.
	std::string Run(IOrbakScript* script, const std::string& code)
	{
		const AssetID id = script->createFromCode(Unicode::FromUTF8(code), 0);
		AngelScript::asIScriptFunction* main = script->getFunction(id, U"String Main()");
		std::string result = "does not compile";
		if (main)
		{
			AngelScript::asIScriptContext* context = script->getModuleData(id)->context;
			context->Prepare(main);
			const int state = context->Execute();
			if (state == AngelScript::asEXECUTION_FINISHED)
			{
				result = static_cast<const String*>(context->GetAddressOfReturnValue())->toUTF8();
			}
			else
			{
				result = (state == AngelScript::asEXECUTION_EXCEPTION) ? context->GetExceptionString() : "state " + std::to_string(state);
			}
			context->Unprepare();
		}
		else
		{
			for (const String& message : script->retrieveMessages())
			{
				result += "\n" + message.toUTF8();
			}
		}
		script->release(id);
		return result;
	}
} // namespace

void Main()
{
	auto* script = detail::Engine<IOrbakScript>();
	const test::ScriptSweep sweep{script->getEngine(), Samples()};
	std::size_t swept = 0;
	for (const char* name : Swept)
	{
		const test::SweepPlan plan = sweep.plan(name, Skipped);
		for (const test::SweepScript& s : plan.scripts)
		{
			// Named first: a call that ends the process is the last one named.
			Say("CALL " + s.function);
			const std::string result = Run(script, s.code);
			if (result != "done")
			{
				Say("FAIL " + s.function + ": " + result + "\n" + s.code);
			}
			++swept;
		}
		for (const std::string& left : plan.unsampled)
		{
			Say("UNSAMPLED " + left);
		}
	}
	Say("SWEPT " + std::to_string(swept));
	Say("DONE");
}
