#pragma once
#include <functional>
#include "IOrbakScreenCapture.hpp"
#include "foundation/Array.hpp"
#include "foundation/DateTime.hpp"

namespace orb
{
	namespace detail
	{
		// What screen capture needs of the graphics component.
		class IScreenCaptureSource
		{
		public:
			virtual ~IScreenCaptureSource() = default;
			virtual void requestScreenCapture() = 0;
			[[nodiscard]] virtual ScreenCaptureStatus getScreenCaptureStatus() const = 0;
			[[nodiscard]] virtual const Image& getScreenCapture() const = 0;
		};

		// The graphics component of the current engine context.
		[[nodiscard]] IScreenCaptureSource& EngineScreenCaptureSource();
	} // namespace detail

	class CScreenCapture final : public IOrbakScreenCapture
	{
	public:
		// Inputs of one update that are not the graphics side: PrintScreen and the clock naming its file.
		struct FrameInput
		{
			std::function<bool()> printScreenDown;
			std::function<DateTime()> now;
		};

		CScreenCapture();
		CScreenCapture(detail::IScreenCaptureSource& source, FrameInput input);
		~CScreenCapture() override;

		void init() override;
		void update() override;
		[[nodiscard]] const String& getScreenshotDirectory() const override { return m_screenshotDirectory; }
		void requestScreenCapture(const String& path) override;
		[[nodiscard]] bool hasNewFrame() const override { return m_newFrame; }
		[[nodiscard]] const Image& receiveScreenCapture() const override;

		[[nodiscard]] const Array<String>& getPendingPaths() const noexcept { return m_pendingPaths; }

	private:
		String m_screenshotDirectory;
		Array<String> m_pendingPaths;
		bool m_requested = false;
		bool m_newFrame = false;
		detail::IScreenCaptureSource* m_source;
		FrameInput m_input;

		void savePending();
		void dropPending();
	};
} // namespace orb
