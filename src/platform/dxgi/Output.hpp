/*
 * Wraps one SDL display index as a DXGI output. The index is fixed at construction and read back
 * through display().
 */
#pragma once
// Outputs: one per SDL display.
#include "platform/dxgi/DXGI.hpp"

namespace orb::platform::dxgi
{
	class Output final : public ComObject<IDXGIOutput>
	{
	public:
		explicit Output(int display) : m_display{display} {}
		HRESULT QueryInterface(REFIID riid, void** object) override;
		HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override;
		[[nodiscard]] int display() const noexcept { return m_display; }

	private:
		int m_display;
	};
} // namespace orb::platform::dxgi
