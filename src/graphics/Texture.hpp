#pragma once
#include <memory>
#include "TextureDesc.hpp"
#include "TextureFormat.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "runtime/AssetHandle.hpp"

namespace orb
{
	class Image;
	struct Emoji;
	struct Icon;

	// A shared handle to a GPU texture of the texture component; an empty handle draws the null texture.
	class Texture
	{
	public:
		struct Tag
		{
			static void ReleaseAsset(AssetID id);
		};

		Texture();
		explicit Texture(const Image& image, TextureDesc desc = TextureDesc::Unmipped);
		explicit Texture(const String& path, TextureDesc desc = TextureDesc::Unmipped);
		Texture(const String& rgbPath, const String& alphaPath, TextureDesc desc = TextureDesc::Unmipped);
		Texture(const Color& rgb, const String& alphaPath, TextureDesc desc = TextureDesc::Unmipped);
		explicit Texture(const Emoji& emoji, TextureDesc desc = TextureDesc::Mipped);
		explicit Texture(const Icon& icon, TextureDesc desc = TextureDesc::Mipped);
		Texture(const Image& image, const Array<Image>& mipImages, TextureDesc desc);

		virtual ~Texture();

		void release();

		[[nodiscard]] bool isEmpty() const noexcept { return id() == detail::NullAssetID; }
		[[nodiscard]] explicit operator bool() const noexcept { return !isEmpty(); }
		[[nodiscard]] AssetID id() const noexcept { return m_handle->id(); }
		[[nodiscard]] bool operator==(const Texture& other) const noexcept { return id() == other.id(); }

		[[nodiscard]] int32 width() const;
		[[nodiscard]] int32 height() const;
		[[nodiscard]] Point size() const;
		[[nodiscard]] TextureDesc getDesc() const;
		[[nodiscard]] bool isMipped() const;
		[[nodiscard]] bool isSDF() const;

	protected:
		struct Dynamic
		{
		};

		Texture(Dynamic, Point size, const void* pixels, uint32 stride, TextureFormat format, TextureDesc desc);

		std::shared_ptr<AssetHandle<Tag>> m_handle;
	};
} // namespace orb
