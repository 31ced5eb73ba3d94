#pragma once
// One dynamic Direct3D constant buffer of a fixed size, made on first use and replaced whole on update.
#include <memory>
#include "foundation/Types.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	namespace detail
	{
		struct ConstantBufferDetail
		{
			explicit ConstantBufferDetail(uint64 size) : size{size} {}

			ID3D11DeviceContext* context = nullptr;
			uint64 size;
			ComPtr<ID3D11Buffer> buffer;

			// False when there is no graphics component or the buffer cannot be made.
			bool create();
		};
	} // namespace detail

	class ConstantBufferBase
	{
	public:
		explicit ConstantBufferBase(uint64 size) : m_detail{std::make_shared<detail::ConstantBufferDetail>(size)} {}

		bool _update(const void* data, uint64 size);

		// Ready for VSSetConstantBuffers / PSSetConstantBuffers with a count of 1; a null buffer unbinds the slot.
		[[nodiscard]] ID3D11Buffer* const* getPtr() const;

	private:
		std::shared_ptr<detail::ConstantBufferDetail> m_detail;
	};
} // namespace orb
