/*
 * Holds an input layout as a D3D11 device child that keeps its vertex element list (attribute
 * location, buffer slot, byte offset, format) for later reads through elements(); QueryInterface
 * answers for the device-child and input-layout interfaces.
 */
#pragma once
// Input layouts: vertex attributes by semantic location, slot and offset.
#include <vector>
#include "platform/d3d11/DeviceChild.hpp"

namespace orb::platform::d3d11
{
	class InputLayout final : public Child<ID3D11InputLayout>
	{
	public:
		struct Element
		{
			GLuint location;
			UINT slot;
			UINT offset;
			gl::AttributeFormat format;
		};
		InputLayout(ID3D11Device* device, std::vector<Element> elements)
		    : Child{device}, m_elements{std::move(elements)}
		{
		}
		HRESULT QueryInterface(REFIID riid, void** object) override
		{
			return this->template queryAs<ID3D11DeviceChild, ID3D11InputLayout>(riid, object);
		}
		[[nodiscard]] const std::vector<Element>& elements() const noexcept { return m_elements; }

	private:
		std::vector<Element> m_elements;
	};
} // namespace orb::platform::d3d11
