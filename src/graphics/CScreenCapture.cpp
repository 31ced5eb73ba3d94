/*
 * Turns PrintScreen presses and explicit requests into saved screenshots by asking a capture
 * source for an image and polling its status once per update. Requests collect file paths in
 * m_pendingPaths, and m_requested keeps a single capture outstanding at a time. update() saves the
 * image to every pending path on Captured, waits on Requested and drops the batch on any other
 * status. Only after that does it check PrintScreen, so a capture requested in one update is first
 * answered in a later one.
 */
#include "CScreenCapture.hpp"
#include "IOrbakGraphics.hpp"
#include "ScreenCapture.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include "window/Key.hpp"

namespace orb
{
	IOrbakScreenCapture* IOrbakScreenCapture::Create()
	{
		return new CScreenCapture();
	}

	namespace detail
	{
		namespace
		{
			class EngineGraphicsSource final : public IScreenCaptureSource
			{
			public:
				// Looks the graphics component up on every call instead of holding it, so with no
				// component the request does nothing and the status reads None.
				void requestScreenCapture() override
				{
					if (auto* graphics = Engine<IOrbakGraphics>())
					{
						graphics->requestScreenCapture();
					}
				}

				ScreenCaptureStatus getScreenCaptureStatus() const override
				{
					const auto* graphics = Engine<IOrbakGraphics>();
					return graphics ? graphics->getScreenCaptureStatus() : ScreenCaptureStatus::None;
				}

				const Image& getScreenCapture() const override
				{
					// The function-local empty image keeps the returned reference valid when there
					// is no graphics component to own one.
					static const Image empty;
					const auto* graphics = Engine<IOrbakGraphics>();
					return graphics ? graphics->getScreenCapture() : empty;
				}
			};

			// Virtual-key code of PrintScreen.
			constexpr Key KeyPrintScreen{InputDeviceType::Keyboard, 0x2C};
		} // namespace

		IScreenCaptureSource& EngineScreenCaptureSource()
		{
			static EngineGraphicsSource source;
			return source;
		}
	} // namespace detail

	CScreenCapture::CScreenCapture()
	    : CScreenCapture{detail::EngineScreenCaptureSource(),
	                     {[] { return detail::KeyPrintScreen.down(); }, &DateTime::Now}}
	{
	}

	CScreenCapture::CScreenCapture(detail::IScreenCaptureSource& source, FrameInput input)
	    : m_source{&source}, m_input{std::move(input)}
	{
	}

	CScreenCapture::~CScreenCapture()
	{
		LOG_TRACE(U"CScreenCapture::~CScreenCapture()");
	}

	void CScreenCapture::init()
	{
		LOG_TRACE(U"CScreenCapture::init()");
		m_screenshotDirectory = FileSystem::InitialDirectory() + U"Screenshot/";
		LOG_DEBUG(Fmt(U"Default Screenshot directory: \"{}\"", m_screenshotDirectory));
		LOG_INFO(U"ℹ️ CScreenCapture initialized");
	}

	void CScreenCapture::update()
	{
		// Cleared first so hasNewFrame() is true for exactly the one update in which savePending()
		// ran.
		m_newFrame = false;
		if (m_requested)
		{
			switch (m_source->getScreenCaptureStatus())
			{
			case detail::ScreenCaptureStatus::Requested:
				// No present has copied the scene yet: the paths wait for the one that does.
				break;
			case detail::ScreenCaptureStatus::Captured:
				savePending();
				break;
			default:
				// The image would be an older frame (or nothing): saving it under a new time stamp would lie.
				dropPending();
				break;
			}
		}

		if (m_input.printScreenDown && m_input.printScreenDown())
		{
			// Checked after the status switch, so a press in update N is first seen by the switch
			// in update N+1. Before init() the directory is empty and the path is the bare file
			// name.
			requestScreenCapture(m_screenshotDirectory + detail::ScreenshotFileName(m_input.now()));
		}
	}

	void CScreenCapture::requestScreenCapture(const String& path)
	{
		// An empty path still starts a capture but adds no file. A request made while one is
		// outstanding only adds its path to the same batch, so one capture can be saved under
		// several names.
		if (!path.isEmpty())
		{
			m_pendingPaths.push_back(path);
		}
		if (m_requested)
		{
			return;
		}
		m_requested = true;
		m_source->requestScreenCapture();
	}

	const Image& CScreenCapture::receiveScreenCapture() const
	{
		return m_source->getScreenCapture();
	}

	void CScreenCapture::savePending()
	{
		const Image& image = m_source->getScreenCapture();
		for (const String& path : m_pendingPaths)
		{
			// A failed save is not logged, and its path is cleared with the rest.
			if (image.save(path))
			{
				LOG_INFO(Fmt(U"📷 Screen capture saved (path: \"{0}\")", path));
			}
		}
		m_pendingPaths.clear();
		m_requested = false;
		m_newFrame = true;
	}

	void CScreenCapture::dropPending()
	{
		// A capture requested with no path has nothing to list, so one generic failure line stands
		// in for it.
		if (m_pendingPaths.isEmpty())
		{
			LOG_FAIL(U"CScreenCapture::update(): Screen capture failed");
		}
		for (const String& path : m_pendingPaths)
		{
			LOG_FAIL(Fmt(U"CScreenCapture::update(): Screen capture failed; not saved (path: \"{0}\")", path));
		}
		m_pendingPaths.clear();
		m_requested = false;
	}
} // namespace orb
