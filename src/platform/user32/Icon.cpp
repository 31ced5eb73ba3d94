#include "platform/user32/Icon.hpp"
#include <SDL.h>
#include <png.h>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include "platform/user32/User32.hpp"

namespace
{
	using orb::platform::IconImage;

	// Desktops show nothing larger; a bigger image in the table is a mistake, not something to allocate for.
	constexpr int MaxIconSide = 1024;

	struct IconRecord
	{
		std::vector<IconImage> images;
	};

	struct State
	{
		std::mutex mutex;
		// Records are never erased: handles and the images they point to stay valid for the whole run.
		// A group that has no images is remembered as null.
		std::map<WORD, std::unique_ptr<IconRecord>> groups;
	};

	State& S()
	{
		static State state;
		return state;
	}

	// "<size>.PNG" (the table's names are upper case) -> size; 0 for anything else, leading zeros included.
	int SizeFromName(const std::string_view rest)
	{
		constexpr std::string_view Suffix = ".PNG";
		if (!rest.ends_with(Suffix))
		{
			return 0;
		}
		const std::string_view digits = rest.substr(0, rest.size() - Suffix.size());
		if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
		    !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
		{
			return 0;
		}
		const int size = std::stoi(std::string{digits});
		return size <= MaxIconSide ? size : 0;
	}

	std::optional<IconImage> Decode(const unsigned char* begin, const unsigned char* end, const int size)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_memory(&image, begin, static_cast<png_size_t>(end - begin)))
		{
			return std::nullopt;
		}
		if (image.width != static_cast<png_uint_32>(size) || image.height != static_cast<png_uint_32>(size))
		{
			png_image_free(&image);
			return std::nullopt;
		}
		image.format = PNG_FORMAT_RGBA;
		IconImage result;
		result.size = size;
		result.rgba.resize(PNG_IMAGE_SIZE(image));
		if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr))
		{
			png_image_free(&image);
			return std::nullopt;
		}
		return result;
	}
} // namespace

namespace orb::detail
{
	std::vector<platform::IconImage> LoadIconGroup(const std::span<const EmbeddedTableEntry> table, const WORD id)
	{
		const std::string prefix = "ICON/" + std::to_string(id) + "/";
		std::vector<IconImage> images;
		for (const EmbeddedTableEntry& entry : table)
		{
			const std::string_view name{entry.name};
			if (!name.starts_with(prefix))
			{
				continue;
			}
			if (const int size = SizeFromName(name.substr(prefix.size())); size > 0)
			{
				if (auto image = Decode(entry.begin, entry.end, size))
				{
					images.push_back(std::move(*image));
				}
			}
		}
		std::sort(images.begin(), images.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
		return images;
	}
} // namespace orb::detail

// Every embedded icon belongs to the executable, whatever module handle names it; a null instance asks for
// the system's stock icons, which do not exist here. Only numbered groups exist.
HICON LoadIconW(const HINSTANCE instance, const LPCWSTR name)
{
	const auto value = reinterpret_cast<std::uintptr_t>(name);
	if (!instance || value == 0 || value > 0xFFFF)
	{
		return nullptr;
	}
	const auto id = static_cast<WORD>(value);
	auto& s = S();
	std::lock_guard lock{s.mutex};
	auto it = s.groups.find(id);
	if (it == s.groups.end())
	{
		auto images =
		    orb::detail::LoadIconGroup({orb::detail::kEmbeddedResources, orb::detail::kEmbeddedResourceCount}, id);
		std::unique_ptr<IconRecord> record;
		if (!images.empty())
		{
			record = std::make_unique<IconRecord>(IconRecord{std::move(images)});
		}
		it = s.groups.emplace(id, std::move(record)).first;
	}
	return reinterpret_cast<HICON>(it->second.get());
}

namespace orb::platform
{
	const std::vector<IconImage>* GetIconImages(const HICON icon)
	{
		if (!icon)
		{
			return nullptr;
		}
		auto& s = S();
		std::lock_guard lock{s.mutex};
		for (const auto& [id, record] : s.groups)
		{
			if (reinterpret_cast<HICON>(record.get()) == icon)
			{
				return &record->images;
			}
		}
		return nullptr;
	}

	bool SetSdlWindowIcon(SDL_Window* window, const HICON icon)
	{
		const std::vector<IconImage>* images = GetIconImages(icon);
		if (!window || !images)
		{
			return false;
		}
		// SDL copies the pixels it is given and never writes to them.
		const IconImage& largest = images->back();
		SDL_Surface* surface =
		    SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(largest.rgba.data()), largest.size,
		                                       largest.size, 32, largest.size * 4, SDL_PIXELFORMAT_RGBA32);
		if (!surface)
		{
			return false;
		}
		SDL_SetWindowIcon(window, surface);
		SDL_FreeSurface(surface);
		return true;
	}
} // namespace orb::platform
