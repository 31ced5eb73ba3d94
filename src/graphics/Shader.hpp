/*
 * Copies of a shader share one handle through the shared_ptr, and the Tag type tells AssetHandle
 * which component call frees its id. Vertex and pixel shaders differ only in their Tag and in the
 * component calls made for them. Emptiness and equality look only at the id.
 */
#pragma once
// Program-side handles of vertex and pixel shaders.
#include <memory>
#include "IOrbakShader.hpp"

namespace orb
{
	class VertexShader
	{
	public:
		struct Tag
		{
			static void ReleaseAsset(AssetID id);
		};
		using Handle = AssetHandle<Tag>;

		VertexShader();
		VertexShader(const String& path, const Array<ConstantBufferBinding>& bindings);
		virtual ~VertexShader() = default;

		[[nodiscard]] AssetID id() const noexcept { return m_handle->id(); }
		[[nodiscard]] bool isEmpty() const noexcept { return id() == 0; }
		explicit operator bool() const noexcept { return !isEmpty(); }
		void release();
		// Equal when both refer to the same asset id, whether or not they share the same handle
		// object.
		friend bool operator==(const VertexShader& a, const VertexShader& b) noexcept { return a.id() == b.id(); }

	private:
		std::shared_ptr<Handle> m_handle;
	};

	class PixelShader
	{
	public:
		struct Tag
		{
			static void ReleaseAsset(AssetID id);
		};
		using Handle = AssetHandle<Tag>;

		PixelShader();
		PixelShader(const String& path, const Array<ConstantBufferBinding>& bindings);
		virtual ~PixelShader() = default;

		[[nodiscard]] AssetID id() const noexcept { return m_handle->id(); }
		[[nodiscard]] bool isEmpty() const noexcept { return id() == 0; }
		explicit operator bool() const noexcept { return !isEmpty(); }
		void release();
		friend bool operator==(const PixelShader& a, const PixelShader& b) noexcept { return a.id() == b.id(); }

	private:
		std::shared_ptr<Handle> m_handle;
	};
} // namespace orb
