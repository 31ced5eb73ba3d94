// The application loop, window, cursor, graphics, scene and profiler for scripts.
#include <angelscript.h>
#include "ScriptSystemBindings.hpp"
#include "script/CScript.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptOptional.hpp"
#include "foundation/Optional.hpp"
#include "graphics/Graphics.hpp"
#include "runtime/Profiler.hpp"
#include "runtime/Scene.hpp"
#include "runtime/System.hpp"
#include "runtime/SystemServices.hpp"
#include "runtime/UserAction.hpp"
#include "window/Cursor.hpp"
#include "window/CursorStyle.hpp"
#include "window/Window.hpp"
#include "window/WindowState.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Registers each row as a global function in namespace space, using one calling convention
		// for all rows. It then returns to the global namespace so later registrations are not
		// placed in space. Rows that need another convention take a separate call, as
		// RegisterGraphics does for its generic function.
		void Functions(asIScriptEngine* engine, const char* space, const asECallConvTypes convention,
		               const std::initializer_list<Binding> rows)
		{
			engine->SetDefaultNamespace(space);
			for (const Binding& row : rows)
			{
				engine->RegisterGlobalFunction(row.declaration, row.function, convention);
			}
			engine->SetDefaultNamespace("");
		}

		// A constant to register: its declaration, which should be const, and the address of an
		// object with static storage. The engine reads through that address after registration, so
		// the object must outlive it.
		struct Constant
		{
			const char* declaration;
			const void* address;
		};

		// Follows the same namespace pattern as Functions, registering each row as a global
		// property at the given address.
		void Constants(asIScriptEngine* engine, const char* space, const std::initializer_list<Constant> rows)
		{
			engine->SetDefaultNamespace(space);
			for (const Constant& row : rows)
			{
				// Declared const: scripts cannot write through the address.
				engine->RegisterGlobalProperty(row.declaration, const_cast<void*>(row.address));
			}
			engine->SetDefaultNamespace("");
		}

		// Both default sizes are 800 by 600. They and DefaultScaleMode are registered by address,
		// so they must stay at namespace scope rather than become temporaries.
		constexpr Point DefaultClientSize{800, 600};
		constexpr Point DefaultSceneSize{800, 600};
		constexpr ScaleMode DefaultScaleMode = ScaleMode::AspectFit;

		// The script's own system-update callback decides first; without a script behind the context (no
		// user data 3000, or no running context) the engine's update answers alone.
		bool SystemUpdate()
		{
			// asGetActiveContext yields null when no script is executing on this thread. In that
			// case neither the callback nor the slot is consulted, and only System::Update runs.
			if (asIScriptContext* context = asGetActiveContext())
			{
				// The context's user data under ScriptIDUserDataKey is read as a uint64 and
				// narrowed to AssetID to pick this script's callback. A missing entry or a missing
				// host skips the callback.
				const auto* scriptID = static_cast<const uint64*>(context->GetUserData(ScriptIDUserDataKey));
				CScript* host = CScript::FromEngine(context->GetEngine());
				if (scriptID && host)
				{
					const ScriptSystemUpdateCallback callback = host->getSystemUpdateCallback(static_cast<AssetID>(*scriptID));
					// A callback that returns false ends the call with false at once.
					// System::Update is not run for that call, and the update slot keeps its
					// value. A missing callback counts as passing.
					if (callback && !callback())
					{
						return false;
					}
				}
				// Reached when the callback passed or was absent. If the context carries a slot
				// under UpdateSlotUserDataKey, the pointer stored in it is cleared before the
				// engine update.
				if (auto* slot = static_cast<void**>(context->GetUserData(UpdateSlotUserDataKey)))
				{
					*slot = nullptr;
				}
			}
			return System::Update();
		}

		// Arguments are accepted and not used: an exit always ends at the next update.
		void Exit(double) { System::Exit(); }

		// Reads a script Optional<Point> by casting its stored value to Point. An empty optional,
		// such as the unspecified default, becomes none.
		Optional<Point> ToPoint(const ScriptOptional& size)
		{
			return size.has_value() ? Optional<Point>{*static_cast<const Point*>(size.value())} : Optional<Point>{none};
		}

		bool SetFullscreen(const bool fullscreen, const ScriptOptional& size, const WindowResizeOption option)
		{
			return Window::SetFullscreen(fullscreen, ToPoint(size), option);
		}

		// The unnamed ScriptNone parameter only selects this overload when a script passes none.
		// This overload always requests the change without a size.
		bool SetFullscreenNone(const bool fullscreen, ScriptNone, const WindowResizeOption option)
		{
			return Window::SetFullscreen(fullscreen, none, option);
		}

		// Uses the same unwrapping as ToPoint, but for a double rate. An empty optional passes
		// none to the graphics layer.
		void SetTargetFrameRate(const ScriptOptional& rate)
		{
			Graphics::SetTargetFrameRateHz(rate.has_value() ? Optional<double>{*static_cast<const double*>(rate.value())}
			                                                : Optional<double>{none});
		}

		void SetTargetFrameRateNone(ScriptNone) { Graphics::SetTargetFrameRateHz(none); }

		// Builds the script-side Optional<double> by looking up its type on the current engine;
		// with no engine the type is null. A set rate is passed by address into a filled optional,
		// and an unset one gives an empty optional.
		ScriptOptional GetTargetFrameRate()
		{
			asIScriptEngine* engine = CurrentScriptEngine();
			asITypeInfo* type = engine ? engine->GetTypeInfoByDecl("Optional<double>") : nullptr;
			const Optional<double> rate = Graphics::GetTargetFrameRateHz();
			return rate ? ScriptOptional{type, &*rate} : ScriptOptional{type};
		}
	} // namespace

	// Registers UserAction and then the System functions. Update is bound to SystemUpdate above,
	// so scripts get the callback check before the engine update.
	void RegisterSystem(asIScriptEngine* engine)
	{
		// Registered before the System functions, even though their trigger and action getters and
		// setters take and return uint32 rather than this enum type.
		RegisterEnumValues(engine, "UserAction",
		     {
		         {"CloseButtonClicked", UserAction::CloseButtonClicked},
		         {"EscapeKeyDown", UserAction::EscapeKeyDown},
		         {"WindowDeactivated", UserAction::WindowDeactivated},
		         {"AnyKeyDown", UserAction::AnyKeyDown},
		         {"MouseButtonDown", UserAction::MouseButtonDown},
		         {"AnyKeyOrMouseDown", UserAction::AnyKeyOrMouseDown},
		         {"Default", UserAction::Default},
		         {"None", UserAction::None},
		     });
		// Sleep is overloaded, so asFUNCTIONPR names the exact parameter list for each form. The
		// Duration form needs the Duration type to be registered already.
		Functions(engine, "System", asCALL_CDECL,
		          {
		              {"bool Update()", asFUNCTION(SystemUpdate)},
		              {"void Exit(double maxDuration = 0.1)", asFUNCTION(Exit)},
		              {"void SetTerminationTriggers(uint32)", asFUNCTION(System::SetTerminationTriggers)},
		              {"uint32 GetTerminationTriggers()", asFUNCTION(System::GetTerminationTriggers)},
		              {"uint32 GetUserActions()", asFUNCTION(System::GetUserActions)},
		              {"void Sleep(int32)", asFUNCTIONPR(System::Sleep, (int32), void)},
		              {"void Sleep(const Duration& in)", asFUNCTIONPR(System::Sleep, (const Duration&), void)},
		              {"bool LaunchBrowser(const String& in)", asFUNCTION(System::LaunchBrowser)},
		          });
	}

	// The enum values are registered as literal integers, so they must match the engine's
	// WindowStyle and WindowResizeOption numbering. The enums come before the functions whose
	// parameters and defaults name them.
	void RegisterWindow(asIScriptEngine* engine)
	{
		RegisterEnumValues(engine, "WindowStyle", {{"Fixed", 0}, {"Sizable", 1}, {"Frameless", 2}});
		RegisterEnumValues(engine, "WindowResizeOption", {{"ResizeSceneSize", 0}, {"KeepSceneSize", 1}, {"UseDefaultScaleMode", 2}});
		Constants(engine, "Window", {{"const Point DefaultClientSize", &DefaultClientSize}});
		// SetFullscreen has two script overloads. The Optional<Point> one sends its default,
		// unspecified, to the engine as none. The None_t one handles an explicit none argument.
		Functions(engine, "Window", asCALL_CDECL,
		          {
		              {"void SetTitle(const String& in)", asFUNCTION(Window::SetTitle)},
		              {"const String& GetTitle()", asFUNCTION(Window::GetTitle)},
		              {"void SetStyle(WindowStyle)", asFUNCTION(Window::SetStyle)},
		              {"WindowStyle GetStyle()", asFUNCTION(Window::GetStyle)},
		              {"Point ClientSize()", asFUNCTION(Window::ClientSize)},
		              {"Point ClientCenter()", asFUNCTION(Window::ClientCenter)},
		              {"int32 ClientWidth()", asFUNCTION(Window::ClientWidth)},
		              {"int32 ClientHeight()", asFUNCTION(Window::ClientHeight)},
		              {"void SetPos(const Point& in)", asFUNCTIONPR(Window::SetPos, (const Point&), void)},
		              {"void SetPos(int32, int32)", asFUNCTIONPR(Window::SetPos, (int32, int32), void)},
		              {"void Centering()", asFUNCTION(Window::Centering)},
		              {"bool Resize(const Point& in, WindowResizeOption option = WindowResizeOption::ResizeSceneSize, "
		               "bool resize = true)",
		               asFUNCTIONPR(Window::Resize, (const Point&, WindowResizeOption, bool), bool)},
		              {"bool Resize(int32, int32, WindowResizeOption option = WindowResizeOption::ResizeSceneSize, "
		               "bool resize = true)",
		               asFUNCTIONPR(Window::Resize, (int32, int32, WindowResizeOption, bool), bool)},
		              {"void Maximize()", asFUNCTION(Window::Maximize)},
		              {"void Restore()", asFUNCTION(Window::Restore)},
		              {"void Minimize()", asFUNCTION(Window::Minimize)},
		              {"bool SetFullscreen(bool, const Optional<Point>& in = unspecified, "
		               "WindowResizeOption option = WindowResizeOption::ResizeSceneSize)",
		               asFUNCTION(SetFullscreen)},
		              {"bool SetFullscreen(bool, None_t, WindowResizeOption option = WindowResizeOption::ResizeSceneSize)",
		               asFUNCTION(SetFullscreenNone)},
		          });
	}

	void RegisterCursor(asIScriptEngine* engine)
	{
		// Default is given 0, the same value as Arrow, so the two names are interchangeable in
		// scripts.
		RegisterEnumValues(engine, "CursorStyle",
		     {
		         {"Arrow", 0},
		         {"IBeam", 1},
		         {"Cross", 2},
		         {"Hand", 3},
		         {"NotAllowed", 4},
		         {"ResizeUpDown", 5},
		         {"ResizeLeftRight", 6},
		         {"Hidden", 7},
		         {"Default", 0},
		     });
		Functions(engine, "Cursor", asCALL_CDECL,
		          {
		              {"Point Pos()", asFUNCTION(Cursor::Pos)},
		              {"Point PreviousPos()", asFUNCTION(Cursor::PreviousPos)},
		              {"Point Delta()", asFUNCTION(Cursor::Delta)},
		              {"Vec2 PosF()", asFUNCTION(Cursor::PosF)},
		              {"Vec2 PreviousPosF()", asFUNCTION(Cursor::PreviousPosF)},
		              {"Vec2 DeltaF()", asFUNCTION(Cursor::DeltaF)},
		              {"Point PosRaw()", asFUNCTION(Cursor::PosRaw)},
		              {"Point PreviousPosRaw()", asFUNCTION(Cursor::PreviousPosRaw)},
		              {"Point DeltaRaw()", asFUNCTION(Cursor::DeltaRaw)},
		              {"Point ScreenPos()", asFUNCTION(Cursor::ScreenPos)},
		              {"Point PreviousScreenPos()", asFUNCTION(Cursor::PreviousScreenPos)},
		              {"Point ScreenDelta()", asFUNCTION(Cursor::ScreenDelta)},
		              {"void SetPos(int32, int32)", asFUNCTIONPR(Cursor::SetPos, (int32, int32), void)},
		              {"void SetPos(const Point& in)", asFUNCTIONPR(Cursor::SetPos, (const Point&), void)},
		              {"bool OnClientRect()", asFUNCTION(Cursor::OnClientRect)},
		              {"void ClipToWindow(bool)", asFUNCTION(Cursor::ClipToWindow)},
		              {"void RequestStyle(CursorStyle style)", asFUNCTION(Cursor::RequestStyle)},
		              {"void SetDefaultStyle(CursorStyle style)", asFUNCTION(Cursor::SetDefaultStyle)},
		              {"CursorStyle GetRequestedStyle()", asFUNCTION(Cursor::GetRequestedStyle)},
		              {"CursorStyle GetDefaultStyle()", asFUNCTION(Cursor::GetDefaultStyle)},
		          });
	}

	// Three Functions calls keep the declaration order while switching convention.
	// GetTargetFrameRateHz is bound through Generic<> with asCALL_GENERIC, and the rest use cdecl.
	void RegisterGraphics(asIScriptEngine* engine)
	{
		Functions(engine, "Graphics", asCALL_CDECL,
		          {
		              {"void SkipClearScreen()", asFUNCTION(Graphics::SkipClearScreen)},
		              {"void SetTargetFrameRateHz(const Optional<double>& in targetFrameRateHz)", asFUNCTION(SetTargetFrameRate)},
		              {"void SetTargetFrameRateHz(None_t)", asFUNCTION(SetTargetFrameRateNone)},
		          });
		Functions(engine, "Graphics", asCALL_GENERIC,
		          {{"Optional<double> GetTargetFrameRateHz()", Generic<&GetTargetFrameRate>()}});
		Functions(engine, "Graphics", asCALL_CDECL,
		          {
		              {"double GetDisplayRefreshRateHz()", asFUNCTION(Graphics::GetDisplayRefreshRateHz)},
		              {"double GetDPIScaling()", asFUNCTION(Graphics::GetDPIScaling)},
		          });
	}

	void RegisterScene(asIScriptEngine* engine)
	{
		// ResizeFill is 0 and AspectFit is 1 here. DefaultScaleMode, which is AspectFit in C++,
		// reads as ScaleMode::AspectFit in scripts only while the engine enum keeps that
		// numbering.
		RegisterEnumValues(engine, "ScaleMode", {{"ResizeFill", 0}, {"AspectFit", 1}});
		// The three Scene:: defaults are registered by the address of the engine's own objects, so
		// scripts read whatever those objects hold.
		Constants(engine, "Scene",
		          {
		              {"const Point DefaultSceneSize", &DefaultSceneSize},
		              {"const ScaleMode DefaultScaleMode", &DefaultScaleMode},
		              {"const ColorF DefaultBackgroundColor", &Scene::DefaultBackgroundColor},
		              {"const ColorF DefaultLetterBoxColor", &Scene::DefaultLetterBoxColor},
		              {"const double DefaultMaxDeltaTime", &Scene::DefaultMaxDeltaTime},
		          });
		// Resize is overloaded for a Point and for two int32 values, and asFUNCTIONPR selects each
		// one by its parameter list.
		Functions(engine, "Scene", asCALL_CDECL,
		          {
		              {"void Resize(const Point& in)", asFUNCTIONPR(Scene::Resize, (const Point&), void)},
		              {"void Resize(int32, int32)", asFUNCTIONPR(Scene::Resize, (int32, int32), void)},
		              {"Point Size()", asFUNCTION(Scene::Size)},
		              {"int32 Width()", asFUNCTION(Scene::Width)},
		              {"int32 Height()", asFUNCTION(Scene::Height)},
		              {"Point Center()", asFUNCTION(Scene::Center)},
		              {"Vec2 CenterF()", asFUNCTION(Scene::CenterF)},
		              {"Rect Rect()", asFUNCTION(Scene::Rect)},
		              {"void SetScaleMode(ScaleMode)", asFUNCTION(Scene::SetScaleMode)},
		              {"ScaleMode GetScaleMode()", asFUNCTION(Scene::GetScaleMode)},
		              {"void SetBackground(const ColorF& in)", asFUNCTION(Scene::SetBackground)},
		              {"void SetLetterbox(const ColorF& in)", asFUNCTION(Scene::SetLetterbox)},
		              {"void SetMaxDeltaTime(double)", asFUNCTION(Scene::SetMaxDeltaTime)},
		              {"double GetMaxDeltaTime()", asFUNCTION(Scene::GetMaxDeltaTime)},
		              {"double DeltaTime()", asFUNCTION(Scene::DeltaTime)},
		              {"double Time()", asFUNCTION(Scene::Time)},
		              {"int32 FrameCount()", asFUNCTION(Scene::FrameCount)},
		              {"Vec2 ClientToScene(const Vec2& in)", asFUNCTION(Scene::ClientToScene)},
		          });
	}

	// Registers the frame-rate query and the asset-creation warning switch under the Profiler
	// namespace.
	void RegisterProfiler(asIScriptEngine* engine)
	{
		Functions(engine, "Profiler", asCALL_CDECL,
		          {
		              {"int32 FPS()", asFUNCTION(Profiler::FPS)},
		              {"void EnableAssetCreationWarning(bool)", asFUNCTION(Profiler::EnableAssetCreationWarning)},
		          });
	}
} // namespace orb::script
