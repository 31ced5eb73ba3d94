#include "Texture.hpp"
#include "IOrbakTexture.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Profiler.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"

namespace orb
{
	namespace
	{
		void CheckEngine()
		{
			detail::CheckEngineForHandle(U"`Texture` must be initialized after engine setup.");
		}

		[[nodiscard]] std::shared_ptr<AssetHandle<Texture::Tag>> MakeHandle(const AssetID id)
		{
			auto handle = std::make_shared<AssetHandle<Texture::Tag>>(id);
			Profiler::ReportAssetCreation();
			return handle;
		}

		[[nodiscard]] AssetID CreateFromImage(const Image& image, const TextureDesc desc)
		{
			IOrbakTexture* component = detail::Engine<IOrbakTexture>();
			if (IsMipped(desc))
			{
				return component->createMipped(image, GenerateMipImages(image), desc);
			}
			return component->create(image, desc);
		}
	} // namespace

	void Texture::Tag::ReleaseAsset(const AssetID id)
	{
		// Handles that outlive the component release nothing; its table dies with it.
		if (IOrbakTexture* component = detail::Engine<IOrbakTexture>())
		{
			component->release(id);
		}
	}

	Texture::Texture()
	{
		CheckEngine();
		m_handle = std::make_shared<AssetHandle<Tag>>();
	}

	Texture::Texture(const Image& image, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(image, desc));
	}

	Texture::Texture(const String& path, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Image{path}, desc));
	}

	Texture::Texture(const String& rgbPath, const String& alphaPath, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Image{rgbPath, alphaPath}, desc));
	}

	Texture::Texture(const Color& rgb, const String& alphaPath, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Image{rgb, alphaPath}, desc));
	}

	Texture::Texture(const Emoji& emoji, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Emoji::CreateImage(emoji), desc));
	}

	Texture::Texture(const Icon& icon, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Icon::CreateImage(icon.code, icon.size), desc));
	}

	Texture::Texture(const Image& image, const Array<Image>& mipImages, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(detail::Engine<IOrbakTexture>()->createMipped(image, mipImages, desc));
	}

	Texture::Texture(Dynamic, const Point size, const void* pixels, const uint32 stride, const TextureFormat format,
	                 const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(detail::Engine<IOrbakTexture>()->createDynamic(size, pixels, stride, format, desc));
	}

	Texture::~Texture() = default;

	void Texture::release()
	{
		CheckEngine();
		m_handle = std::make_shared<AssetHandle<Tag>>();
	}

	int32 Texture::width() const
	{
		return size().x;
	}

	int32 Texture::height() const
	{
		return size().y;
	}

	Point Texture::size() const
	{
		return detail::Engine<IOrbakTexture>()->getSize(id());
	}

	TextureDesc Texture::getDesc() const
	{
		return detail::Engine<IOrbakTexture>()->getDesc(id());
	}

	bool Texture::isMipped() const
	{
		return IsMipped(getDesc());
	}

	bool Texture::isSDF() const
	{
		return getDesc() == TextureDesc::SDF;
	}
} // namespace orb
