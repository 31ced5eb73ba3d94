/*
 * Checks the lifetime of EngineContext. Constructing one publishes it in detail::g_engineContext
 * and makes its components reachable through detail::Engine, and destroying it clears both. Its
 * components are destroyed in a fixed order that the Verbose log records. A second test makes one
 * factory throw and checks that the failure leaves no published context.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/CLogger.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"
#include "runtime/IOrbakSystem.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/xaudio2/XAudio2.hpp"

using namespace orb;

namespace
{
	// Appends all debug output to text while it is alive. The destructor removes the hook, so
	// nothing is appended afterwards.
	struct DebugCapture
	{
		std::string text;
		DebugCapture()
		{
			platform::SetDebugOutputHook([this](std::string_view s) { text.append(s); });
		}
		~DebugCapture() { platform::SetDebugOutputHook(nullptr); }
	};
}

TEST(EngineContext, PublishesItselfAndDestroysInSlotOrder)
{
	ASSERT_EQ(detail::g_engineContext, nullptr);
	// Created before the context, so the messages written during its destruction are captured.
	DebugCapture capture;
	platform::SetAudioDeviceAbsent(true); // the silent back-end, whatever the machine has
	{
		EngineContext context;
		EXPECT_EQ(detail::g_engineContext, &context);
		EXPECT_NE(detail::Engine<IOrbakSystem>(), nullptr);
		// Verbose lets the destructors' messages and the closing line reach the debug output.
		detail::Engine<IOrbakLogger>()->setOutputLevel(LogOutputLevel::Verbose);
	}
	platform::SetAudioDeviceAbsent(false);
	EXPECT_EQ(detail::g_engineContext, nullptr);
	EXPECT_EQ(detail::Engine<IOrbakLogger>(), nullptr);

	const std::vector<std::string> order{"CAsset::~CAsset()", "CScript::~CScript()", "CPrint::~CPrint()",
		"CEffect::~CEffect()", "CGUI::~CGUI()", "CSDFFont::~CSDFFont()", "CFont::~CFont()",
		"CScreenCapture::~CScreenCapture()", "CRenderer2D_D3D11::~CRenderer2D_D3D11()",
		"CTexture_D3D11::~CTexture_D3D11()", "CShader_D3D11::~CShader_D3D11()",
		"CGraphics_D3D11::~CGraphics_D3D11()", "CToastNotification::~CToastNotification()",
		"CNetwork::~CNetwork()", "CFFT::~CFFT()", "CAudio_Null::~CAudio_Null()", "CSoundFont::~CSoundFont()",
		"CAudioFormat::~CAudioFormat()", "CCodec::~CCodec()", "CDragDrop::~CDragDrop()",
		"CClipboard::~CClipboard()", "CTextToSpeech::~CTextToSpeech()", "CTextInput::~CTextInput()",
		"CXInput::~CXInput()", "CGamepad::~CGamepad()", "CMouse::~CMouse()", "CKeyboard::~CKeyboard()",
		"CCursor::~CCursor()", "CConsole::~CConsole()", "CWindow::~CWindow()",
		"CObjectDetection::~CObjectDetection()", "CImageFormat::~CImageFormat()", "CProfiler::~CProfiler()",
		"CCPU::~CCPU()", "CSystem::~CSystem()", "✅ Orbak engine has terminated"};
	// Each name is searched from just past the previous match, so the names must appear in this
	// order, though other text may lie between them.
	std::size_t pos = 0;
	for (const auto& name : order)
	{
		const std::size_t found = capture.text.find(name, pos);
		ASSERT_NE(found, std::string::npos) << name << " missing or out of order";
		pos = found + name.size();
	}
}

namespace
{
	int g_constructed = 0;

	struct ThrowingLogger final : IOrbakLogger
	{
		// Throws before the object is finished, so the overrides below are never called.
		ThrowingLogger() { throw std::bad_alloc(); }
		void setOutputLevel(LogOutputLevel) override {}
		void write(LogLevel, const String&) override {}
		void writeOnce(LogLevel, uint32, const String&) override {}
		void writeRawHTML(std::string_view) override {}
	};
}

TEST(EngineContext, ConstructorFailureLeavesNoContextBehind)
{
	g_constructed = 0;
	// Slot 35's factory is replaced by one that counts its call and builds a ThrowingLogger. It is
	// removed again before the checks, so later tests get the normal factory.
	EngineContext::SetFactoryOverride(35, []() -> void* {
		++g_constructed;
		return static_cast<IOrbakLogger*>(new ThrowingLogger());
	});
	EXPECT_THROW(EngineContext{}, std::bad_alloc);
	EngineContext::SetFactoryOverride(35, nullptr);
	// The factory ran once, and no context stays published after the exception.
	EXPECT_EQ(g_constructed, 1);
	EXPECT_EQ(detail::g_engineContext, nullptr);
}
