#pragma once
#include "IOrbakGraphics.hpp"

namespace orb
{
	class CGraphics_D3D11 final : public IOrbakGraphics
	{
	public:
		CGraphics_D3D11();
		~CGraphics_D3D11() override;
		void init() override;
		void clear() override;
		void flush() override;
		bool present() override;

		// Sizes are kept until the device and render targets own them.
		[[nodiscard]] double getDPIScaling() const override { return 1.0; }
		[[nodiscard]] const Point& getBackBufferSize() const override { return m_backBufferSize; }
		[[nodiscard]] const Point& getSceneSize() const override { return m_sceneSize; }
		void resizeScene(const Point& sceneSize) override { m_sceneSize = sceneSize; }
		void resizeBuffers(const Point& backBufferSize, const Point& sceneSize) override
		{
			m_backBufferSize = backBufferSize;
			m_sceneSize = sceneSize;
		}
		[[nodiscard]] Optional<Rect> getFullscreenRect() const override { return none; }
		void updateDisplayInfo() override {}

	private:
		Point m_backBufferSize{800, 600};
		Point m_sceneSize{800, 600};
	};
}
