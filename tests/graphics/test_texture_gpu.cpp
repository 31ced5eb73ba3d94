// The texture component and its handles on Mesa llvmpipe: creation in every format, read-backs, refills, mips.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "graphics/CTexture_D3D11.hpp"
#include "graphics/DynamicTexture.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"
#include "graphics/GraphicsTestSupport.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"

using namespace orb;

namespace
{
	// E_INVALIDARG as the failure lines print it.
	constexpr const char* InvalidArgCode = "-0X7FF8FFA9";

	// Fixture with one window for the whole suite. Each test gets a fresh logged engine, a WARP
	// device at feature level 10.1, and the engine's texture component bound to that device.
	class TextureGpuTest : public ::testing::Test
	{
	protected:
		// Created once before the first test of the suite and kept until after the last.
		static void SetUpTestSuite() { s_window = std::make_unique<test::GLWindow>(64, 48); }
		static void TearDownTestSuite() { s_window.reset(); }

		void SetUp() override
		{
			m_engine = std::make_unique<test::LoggedEngine>();
			const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_10_1};
			// Each test needs its own device; a failure here stops the test before the component
			// is touched.
			ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, levels, 1, D3D11_SDK_VERSION,
			                            m_device.GetAddressOf(), nullptr, m_context.GetAddressOf()),
			          S_OK);
			// The component is reached through the engine interface and must be the D3D11
			// implementation, since the tests call its own members.
			m_textures = dynamic_cast<CTexture_D3D11*>(detail::Engine<IOrbakTexture>());
			ASSERT_NE(m_textures, nullptr);
			// init creates the null texture, ID 0, whose creation lines the first test finds in
			// the log.
			m_textures->init(m_device.Get(), m_context.Get());
		}
		void TearDown() override
		{
			// The engine and its textures are torn down before the test drops its own device and
			// context references.
			m_engine.reset();
			m_context.Reset();
			m_device.Reset();
		}

		// Lines are matched by fragment, as the tests look up parts such as "(type: Normal, ...)".
		[[nodiscard]] bool logged(const std::string& text) const { return m_engine->logged(text); }
		// Any line containing the cross mark counts as a failure line.
		[[nodiscard]] bool loggedFail() const { return logged("❌"); }
		void clearLog() { m_engine->lines.clear(); }
		[[nodiscard]] bool logEmpty() const { return m_engine->lines.empty(); }
		// Shuts the engine down while the log is still captured.
		void shutDown() { m_engine->reset(); }

		// Tightly packed bytes of one level of the texture the ID's shader view shows.
		std::vector<uint8> readLevel(const AssetID id, const UINT level = 0)
		{
			// Copies the whole texture into a CPU-readable staging twin, maps the wanted mip level
			// and drops the row padding, so the result can be compared with Image bytes.
			ComPtr<ID3D11Resource> resource;
			(*m_textures->getSRVPtr(id))->GetResource(resource.GetAddressOf());
			ComPtr<ID3D11Texture2D> texture;
			EXPECT_EQ(resource.As(&texture), S_OK);
			D3D11_TEXTURE2D_DESC d{};
			texture->GetDesc(&d);
			// The staging copy keeps the size, format and mip count, but has staging usage with
			// read access and no bind flags.
			d.Usage = D3D11_USAGE_STAGING;
			d.BindFlags = 0;
			d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
			ComPtr<ID3D11Texture2D> staging;
			EXPECT_EQ(m_device->CreateTexture2D(&d, nullptr, staging.GetAddressOf()), S_OK);
			m_context->CopyResource(staging.Get(), texture.Get());
			D3D11_MAPPED_SUBRESOURCE m{};
			// With a single array slice, the subresource index equals the mip level.
			EXPECT_EQ(m_context->Map(staging.Get(), level, D3D11_MAP_READ, 0, &m), S_OK);
			// Level sizes halve and stop at 1: level 4 of a 16-wide texture is 1 wide.
			const UINT width = std::max(1u, d.Width >> level), height = std::max(1u, d.Height >> level);
			const UINT rowBytes = width * m_textures->getFormat(id).pixelSize();
			std::vector<uint8> bytes;
			for (UINT y = 0; y < height; ++y)
			{
				// Rows may be padded to RowPitch; only width * pixel size bytes of each are kept.
				const auto* row = static_cast<const uint8*>(m.pData) + size_t{y} * m.RowPitch;
				bytes.insert(bytes.end(), row, row + rowBytes);
			}
			m_context->Unmap(staging.Get(), 0);
			return bytes;
		}
		std::vector<uint8> readLevel(const Texture& texture, const UINT level = 0)
		{
			return readLevel(texture.id(), level);
		}

		static std::vector<uint8> Bytes(const Image& image)
		{
			// Raw bytes of the image in its own row order, the form texture read-backs are
			// compared against.
			return {image.dataAsUint8(), image.dataAsUint8() + image.size_bytes()};
		}

		// Every pixel different, so that flips and shifts show.
		static Image Pattern(const size_t width, const size_t height)
		{
			Image image{width, height};
			for (size_t y = 0; y < height; ++y)
			{
				for (size_t x = 0; x < width; ++x)
				{
					image(x, y) = Color{uint8(x * 40), uint8(y * 60), uint8(x + y * 10), uint8(255 - x)};
				}
			}
			return image;
		}

		// Shared by every test of the suite; the per-test members below are rebuilt in SetUp.
		static inline std::unique_ptr<test::GLWindow> s_window;
		std::unique_ptr<test::LoggedEngine> m_engine;
		ComPtr<ID3D11Device> m_device;
		ComPtr<ID3D11DeviceContext> m_context;
		CTexture_D3D11* m_textures = nullptr;
	};
} // namespace

TEST_F(TextureGpuTest, NullTextureIsAYellowMipChainAfterInit)
{
	// These lines were logged during SetUp's init.
	EXPECT_TRUE(logged("💠 Created Texture[0(null)]"));
	EXPECT_TRUE(logged("ℹ️ CTexture_D3D11 initialized"));
	EXPECT_TRUE(logged("R8G8B8A8_Unorm ✔"));
	EXPECT_EQ(m_textures->getSize(0), (Point{16, 16}));
	EXPECT_EQ(m_textures->getDesc(0), TextureDesc::Mipped);
	EXPECT_EQ(m_textures->getFormat(0), TextureFormat::R8G8B8A8_Unorm);
	// The null texture is 16 x 16 with five levels (16, 8, 4, 2 and 1), all opaque yellow.
	for (UINT level = 0; level < 5; ++level)
	{
		const UINT side = 16u >> level;
		EXPECT_EQ(readLevel(0, level), Bytes(Image{side, Color{255, 255, 0, 255}})) << level;
	}
	// The null texture is no dynamic texture.
	EXPECT_FALSE(m_textures->fill(0, ColorF{1, 0, 0, 1}, true));

	// Clearing first means the release line can only come from the shutdown.
	clearLog();
	shutDown();
	EXPECT_TRUE(logged("♻️ Released Texture[0(null)]"));
}

TEST_F(TextureGpuTest, ImageTextureReadsBackTheSamePixelsRowZeroOnTop)
{
	const Image image = Pattern(5, 3);
	// The first texture after the null one gets ID 1, as the log line shows.
	const AssetID id = m_textures->create(image, TextureDesc::Unmipped);
	ASSERT_NE(id, 0u);
	EXPECT_TRUE(logged("💠 Created Texture[1] (type: Normal, size:5x3, format: R8G8B8A8_Unorm)"));
	EXPECT_EQ(m_textures->getSize(id), (Point{5, 3}));
	// Row 0 of the image is row 0 of the texture: no vertical flip.
	EXPECT_EQ(readLevel(id), Bytes(image));

	// The sRGB description selects the sRGB format, but the stored bytes are the image's
	// unchanged.
	const AssetID srgb = m_textures->create(image, TextureDesc::UnmippedSRGB);
	EXPECT_EQ(m_textures->getFormat(srgb), TextureFormat::R8G8B8A8_Unorm_SRGB);
	EXPECT_EQ(readLevel(srgb), Bytes(image));

	clearLog();
	// An empty image gives ID 0 and logs nothing.
	EXPECT_EQ(m_textures->create(Image{}, TextureDesc::Unmipped), 0u);
	EXPECT_TRUE(logEmpty());
}

TEST_F(TextureGpuTest, MippedTextureCarriesTheGeneratedLevels)
{
	const Image image = Pattern(8, 4);
	const Texture texture{image, TextureDesc::Mipped};
	ASSERT_FALSE(texture.isEmpty());
	EXPECT_TRUE(texture.isMipped());
	EXPECT_TRUE(logged("(type: Normal, size: 8x4, format: R8G8B8A8_Unorm)"));
	// 8x4, 4x2 and 2x1: the chain stops once a side reaches 1.
	const Array<Image> mips = GenerateMipImages(image);
	// GenerateMipImages leaves out the base image, so its two images hold levels 1 and 2.
	ASSERT_EQ(mips.size(), 2u);
	EXPECT_EQ(readLevel(texture, 0), Bytes(image));
	for (UINT level = 1; level <= mips.size(); ++level)
	{
		EXPECT_EQ(readLevel(texture, level), Bytes(mips[level - 1])) << level;
	}

	// Constructed without a description, a texture is unmipped.
	const Texture single{image};
	EXPECT_FALSE(single.isMipped());
	EXPECT_EQ(single.getDesc(), TextureDesc::Unmipped);
}

TEST_F(TextureGpuTest, MipImagesOfTheWrongSizeAreRefused)
{
	const Image image = Pattern(8, 8);
	Array<Image> mips;
	mips.push_back(Image{3, Color{0, 0, 0}});
	// A 3 x 3 image cannot be level 1 of an 8 x 8 texture, so creation returns 0.
	EXPECT_EQ(m_textures->createMipped(image, mips, TextureDesc::Mipped), 0u);
	// More levels than the chain has: each 1 x 1, but still refused.
	Array<Image> tooMany;
	for (const size_t side : {4, 2, 1, 1, 1})
	{
		tooMany.push_back(Image{side, Color{0, 0, 0}});
	}
	// At least one of the two refusals reaches Direct3D and logs its E_INVALIDARG failure.
	EXPECT_EQ(m_textures->createMipped(image, tooMany, TextureDesc::Mipped), 0u);
	EXPECT_TRUE(logged(std::string{"❌ Texture_D3D11::Texture_D3D11() : Failed to create Texture2D. Error code: "} +
	                   InvalidArgCode));
}

TEST_F(TextureGpuTest, EveryFormatCreatesAndItsClearReadsBack)
{
	struct Case
	{
		TextureFormat format;
		std::vector<uint8> firstPixel; // after a clear with (1, 0.5, 0, 1)
	};
	// Splits a 32-bit packed pixel into its four bytes, low byte first, as they lie in memory.
	const auto word = [](const uint32 w) {
		return std::vector<uint8>{uint8(w), uint8(w >> 8), uint8(w >> 16), uint8(w >> 24)};
	};
	// The raw bytes of a list of floats.
	const auto floats = [](std::initializer_list<float> values)
	{
		std::vector<uint8> bytes(values.size() * 4);
		std::memcpy(bytes.data(), values.begin(), bytes.size());
		return bytes;
	};
	// Expected first pixels after a (1, 0.5, 0, 1) clear. Half floats 1.0 and 0.5 are 0x3C00 and
	// 0x3800. The 10-bit unorm channels are 1023 and 512 with two-bit alpha 3. The 11-bit floats
	// store 1.0 as 0x3C0 in red and 0.5 as 0x380 in green.
	const Case cases[] = {
	    {TextureFormat::R8G8B8A8_Unorm, {255, 128, 0, 255}},
	    {TextureFormat::R8G8B8A8_Unorm_SRGB, {255, 128, 0, 255}}, // stored linear, read back encoded
	    {TextureFormat::R16G16_Float, word(0x3C00u | (0x3800u << 16))},
	    {TextureFormat::R32_Float, floats({1.0f})},
	    {TextureFormat::R10G10B10A2_Unorm, word(1023u | (512u << 10) | (3u << 30))},
	    {TextureFormat::R11G11B10_UFloat, word(0x3C0u | (0x380u << 11))},
	    {TextureFormat::R16G16B16A16_Float, {0x00, 0x3C, 0x00, 0x38, 0x00, 0x00, 0x00, 0x3C}},
	    {TextureFormat::R32G32_Float, floats({1.0f, 0.5f})},
	    {TextureFormat::R32G32B32A32_Float, floats({1.0f, 0.5f, 0.0f, 1.0f})},
	};
	for (const Case& c : cases)
	{
		// The name is a UTF-32 view; its characters are narrowed one by one for the trace and the
		// log match, which holds for these ASCII names.
		const std::string name{c.format.name().view().begin(), c.format.name().view().end()};
		SCOPED_TRACE(name);
		const AssetID rt = m_textures->createRT(Point{3, 2}, c.format);
		ASSERT_NE(rt, 0u);
		EXPECT_EQ(m_textures->getFormat(rt), c.format);
		// A render target's description follows its format: sRGB formats report UnmippedSRGB.
		EXPECT_EQ(m_textures->getDesc(rt), c.format.isSRGB() ? TextureDesc::UnmippedSRGB : TextureDesc::Unmipped);
		m_textures->clearRT(rt, ColorF{1.0, 0.5, 0.0, 1.0});
		const std::vector<uint8> bytes = readLevel(rt);
		// 3 x 2 means six pixels of pixelSize bytes each, with row padding already removed by
		// readLevel.
		ASSERT_EQ(bytes.size(), 6 * c.format.pixelSize());
		const std::vector<uint8> last(bytes.end() - c.format.pixelSize(), bytes.end());
		for (size_t i = 0; i < c.firstPixel.size(); ++i)
		{
			// Each byte may differ from the expectation by 1 for rounding; both the first and the
			// last pixel of the target are checked.
			EXPECT_NEAR(bytes[i], c.firstPixel[i], 1) << i;
			EXPECT_NEAR(last[i], c.firstPixel[i], 1) << i;
		}
		EXPECT_TRUE(logged("(type: Render, size: 3x2, format: " + name + ")"));

		// A dynamic texture of the same format and size is created from a colour; only its
		// creation line is checked.
		const AssetID dynamic =
		    m_textures->createDynamic(Point{3, 2}, ColorF{0, 0, 0, 0}, c.format, TextureDesc::Unmipped);
		EXPECT_NE(dynamic, 0u);
		EXPECT_TRUE(logged("(type: Dynamic, size: 3x2, format: " + name + ")"));
	}
	EXPECT_FALSE(loggedFail());
}

TEST_F(TextureGpuTest, RenderTexturesReadBackIntoImagesAndGrids)
{
	const Image image = Pattern(4, 3);
	// A render target made from an image starts with the image's pixels and reads back into an
	// Image of the same size.
	const AssetID fromImage = m_textures->createRT(image);
	Image read;
	m_textures->readRT(fromImage, read);
	EXPECT_EQ(read.size(), (Point{4, 3}));
	EXPECT_EQ(Bytes(read), Bytes(image));

	Grid<Float4> grid4{3, 2};
	for (uint64 i = 0; i < grid4.num_elements(); ++i)
	{
		grid4.data()[i] = Float4{float(i), 0.25f, -1.5f, 1000.0f};
	}
	// A Float4 grid gives a four-float target; the read-back must match bit for bit, negative and
	// large values included.
	const AssetID fromGrid4 = m_textures->createRT(grid4);
	Grid<Float4> back4;
	m_textures->readRT(fromGrid4, back4);
	ASSERT_EQ(back4.width(), 3u);
	ASSERT_EQ(back4.height(), 2u);
	EXPECT_EQ(std::memcmp(back4.data(), grid4.data(), sizeof(Float4) * 6), 0);

	// Every element starts at (0.5, -2) and only (1, 1) is changed, so the other cells show the
	// fill value survived.
	Grid<Float2> grid2{2, 2, Float2{0.5f, -2.0f}};
	grid2(1, 1) = Float2{7.0f, 8.0f};
	Grid<Float2> back2;
	m_textures->readRT(m_textures->createRT(grid2), back2);
	EXPECT_EQ(back2(1, 1), (Float2{7.0f, 8.0f}));
	EXPECT_EQ(back2(0, 1), (Float2{0.5f, -2.0f}));

	const AssetID floats = m_textures->createRT(Point{5, 4}, TextureFormat::R32_Float);
	m_textures->clearRT(floats, ColorF{0.25, 0, 0, 0});
	// The destination starts 1 x 1 and is resized to the target's 5 x 4.
	Grid<float> back1{1, 1, 9.0f};
	m_textures->readRT(floats, back1);
	EXPECT_EQ(back1.size(), (Point{5, 4}));
	for (const float v : back1)
	{
		EXPECT_EQ(v, 0.25f);
	}

	// Wrong destination for the format: a Fail line and an untouched destination.
	Image untouched = Pattern(2, 2);
	m_textures->readRT(floats, untouched);
	EXPECT_TRUE(logged("Texture_D3D11::readRT(): Image is not supported in this format"));
	EXPECT_EQ(Bytes(untouched), Bytes(Pattern(2, 2)));
	// The destination grid keeps its earlier size when the format does not match.
	m_textures->readRT(fromImage, back4);
	EXPECT_TRUE(logged("Texture_D3D11::readRT(): Grid<Float4> is not supported in this format"));
	EXPECT_EQ(back4.width(), 3u);

	// Normal textures are neither cleared nor read.
	const AssetID normal = m_textures->create(image, TextureDesc::Unmipped);
	// clearRT on a normal texture has no effect, as the final read-back shows.
	m_textures->clearRT(normal, ColorF{0, 0, 0, 0});
	Image none;
	clearLog();
	// Reading a normal texture logs nothing and leaves the image empty.
	m_textures->readRT(normal, none);
	EXPECT_TRUE(none.isEmpty());
	EXPECT_TRUE(logEmpty());
	EXPECT_EQ(readLevel(normal), Bytes(image));
}

TEST_F(TextureGpuTest, SRGBClearStoresLinearLight)
{
	const AssetID srgb = m_textures->createRT(Point{2, 2}, TextureFormat::R8G8B8A8_Unorm_SRGB);
	const AssetID plain = m_textures->createRT(Point{2, 2}, TextureFormat::R8G8B8A8_Unorm);
	m_textures->clearRT(srgb, ColorF{0.5, 0.5, 0.5, 0.5});
	m_textures->clearRT(plain, ColorF{0.5, 0.5, 0.5, 0.5});
	Image a, b;
	m_textures->readRT(srgb, a);
	m_textures->readRT(plain, b);
	// 0.5^2.2 stored as linear light is encoded back to about 0.5 in the sRGB texture.
	EXPECT_NEAR(a(0, 0).r, 128, 2);
	EXPECT_NEAR(b(0, 0).r, 128, 1);
	// Alpha is not sRGB-encoded, so 0.5 must come back as exactly 128.
	EXPECT_EQ(a(0, 0).a, 128);
}

TEST_F(TextureGpuTest, MultisampledTargetResolvesIntoItsTexture)
{
	const AssetID ms = m_textures->createMSRT(Point{6, 4}, TextureFormat::R8G8B8A8_Unorm);
	ASSERT_NE(ms, 0u);
	EXPECT_TRUE(logged("(type: MSRender, size: 6x4, format: R8G8B8A8_Unorm)"));
	EXPECT_NE(m_textures->getRTV(ms), nullptr);
	m_textures->clearRT(ms, ColorF{0, 1, 0, 1});
	// Resolves the multisampled target into its single-sampled texture, which readRT then reads;
	// the bottom-right pixel shows the green clear reached the far corner.
	m_textures->resolveMSRT(ms);
	Image read;
	m_textures->readRT(ms, read);
	ASSERT_EQ(read.size(), (Point{6, 4}));
	EXPECT_EQ(read(5, 3), (Color{0, 255, 0, 255}));

	// Unknown is refused by the 4x multisample support check, with a log line.
	EXPECT_EQ(m_textures->createMSRT(Point{6, 4}, TextureFormat::Unknown), 0u);
	EXPECT_TRUE(logged("TextureFormat Unknown does not support 4x MSAA on this hardware"));
	// A normal texture has no render target view.
	EXPECT_EQ(m_textures->getRTV(m_textures->create(Pattern(2, 2), TextureDesc::Unmipped)), nullptr);
}

TEST_F(TextureGpuTest, SizesOutsideTheLimitsAreRefusedSilently)
{
	clearLog();
	// A width of 8193, a zero width and a negative width: each creation function returns 0 without
	// logging.
	for (const Point size : {Point{8193, 1}, Point{0, 10}, Point{-4, 4}})
	{
		EXPECT_EQ(m_textures->createDynamic(size, nullptr, 0, TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped),
		          0u);
		EXPECT_EQ(m_textures->createRT(size, TextureFormat::R8G8B8A8_Unorm), 0u);
		EXPECT_EQ(m_textures->createMSRT(size, TextureFormat::R8G8B8A8_Unorm), 0u);
	}
	EXPECT_TRUE(logEmpty());
	// 8192 is still accepted as a width.
	EXPECT_NE(
	    m_textures->createDynamic(Point{8192, 1}, nullptr, 0, TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped),
	    0u);
}

TEST_F(TextureGpuTest, DynamicTextureRefills)
{
	const Image first = Pattern(4, 4);
	DynamicTexture texture{first};
	ASSERT_FALSE(texture.isEmpty());
	EXPECT_EQ(readLevel(texture), Bytes(first));

	EXPECT_TRUE(texture.fill(ColorF{0, 0, 1, 1}));
	EXPECT_EQ(readLevel(texture), Bytes(Image{4, Color{0, 0, 255, 255}}));

	Image second{4, Color{10, 20, 30, 40}};
	EXPECT_TRUE(texture.fill(second));
	// fillIfNotBusy succeeds here with the same image.
	EXPECT_TRUE(texture.fillIfNotBusy(second));
	EXPECT_EQ(readLevel(texture), Bytes(second));
	// A 5 x 5 image does not match the 4 x 4 texture, so it is refused and the texture keeps its
	// pixels.
	EXPECT_FALSE(texture.fill(Image{5, Color{0, 0, 0}}));
	EXPECT_EQ(readLevel(texture), Bytes(second));

	// Colour region partly outside: clamped to the texture.
	EXPECT_TRUE(texture.fillRegion(ColorF{1, 0, 0, 1}, Rect{2, -1, 10, 2}));
	// Rect{2, -1, 10, 2} spans x 2..11 and y -1..0; clamped to 4 x 4 it leaves x 2 and 3 of row 0.
	Image expected = second;
	expected(2, 0) = expected(3, 0) = Color{255, 0, 0, 255};
	EXPECT_EQ(readLevel(texture), Bytes(expected));

	// Pixel region: only the rectangle of the full-size picture is taken.
	EXPECT_TRUE(texture.fillRegion(first, Rect{1, 1, 2, 2}));
	for (size_t y = 1; y < 3; ++y)
	{
		for (size_t x = 1; x < 3; ++x)
		{
			expected(x, y) = first(x, y);
		}
	}
	EXPECT_EQ(readLevel(texture), Bytes(expected));
	// A rectangle wholly outside the texture changes nothing but still reports success.
	EXPECT_TRUE(texture.fillRegionIfNotBusy(first, Rect{100, 100, 3, 3}));
	// x -10..-6 lies left of the texture: success, no change.
	EXPECT_TRUE(texture.fillRegion(ColorF{0, 0, 0, 0}, Rect{-10, 0, 5, 4}));
	EXPECT_EQ(readLevel(texture), Bytes(expected));
	// A 3 x 3 image is not full-size for the 4 x 4 texture, so the region fill fails.
	EXPECT_FALSE(texture.fillRegion(Pattern(3, 3), Rect{0, 0, 1, 1}));
}

TEST_F(TextureGpuTest, ColourFillsOfWideRegionsCoverEveryRowOnce)
{
	// Wide regions are written a few rows at a time: every row of the region, and only those, takes the colour,
	// a last band of fewer rows included.
	const struct
	{
		Point size;
		TextureDesc desc;
		Rect rect;
	} cases[] = {
	    {{3000, 20}, TextureDesc::Unmipped, Rect{1, 2, 2998, 17}},    // bands of 5 rows: 5, 5, 5, 2
	    {{8192, 9}, TextureDesc::UnmippedSRGB, Rect{-5, 1, 9000, 7}}, // bands of 2 rows, clamped to the texture
	    {{700, 40}, TextureDesc::Unmipped, Rect{0, 0, 700, 40}},      // the whole texture, bands of 23 rows
	};
	const ColorF colour{0.25, 0.5, 1.0, 0.75};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.size.x);
		const Image pattern = Pattern(size_t(c.size.x), size_t(c.size.y));
		DynamicTexture texture{pattern, c.desc};
		ASSERT_FALSE(texture.isEmpty());
		EXPECT_TRUE(texture.fillRegion(colour, c.rect));
		// The colour as a whole fill of a small texture of the same format writes it.
		DynamicTexture reference{Image{1, 1}, c.desc};
		ASSERT_TRUE(reference.fill(colour));
		// Taking the bytes from a reference texture keeps sRGB encoding and rounding out of the
		// hand-made expectation.
		const std::vector<uint8> one = readLevel(reference);
		const Color filled{one[0], one[1], one[2], one[3]};

		Image expected = pattern;
		// The expected region is clamped like the fill: max with 0 and min with the texture size.
		for (int32 y = std::max(c.rect.y, 0); y < std::min(c.rect.y + c.rect.h, c.size.y); ++y)
		{
			for (int32 x = std::max(c.rect.x, 0); x < std::min(c.rect.x + c.rect.w, c.size.x); ++x)
			{
				expected(size_t(x), size_t(y)) = filled;
			}
		}
		// EXPECT_TRUE keeps gtest from printing the two large byte vectors on failure.
		EXPECT_TRUE(readLevel(texture) == Bytes(expected));
	}
}

TEST_F(TextureGpuTest, DynamicTextureEdgeCases)
{
	// An empty handle filled with an image becomes a texture of it.
	DynamicTexture empty;
	// Filling an empty handle with an image creates the texture at the image's size.
	EXPECT_TRUE(empty.fill(Pattern(3, 2)));
	ASSERT_FALSE(empty.isEmpty());
	EXPECT_EQ(empty.size(), (Point{3, 2}));
	EXPECT_EQ(readLevel(empty), Bytes(Pattern(3, 2)));

	// Strides other than the row pitch copy the shorter row.
	const AssetID id = m_textures->createDynamic(Point{2, 2}, ColorF{0, 0, 0, 0}, TextureFormat::R8G8B8A8_Unorm,
	                                             TextureDesc::Unmipped);
	const Image wide = Pattern(3, 2);
	// The image row is 12 bytes and the texture row 8, so each row takes the first 8 bytes of the
	// matching image row; the result is the image's left 2 x 2.
	EXPECT_TRUE(m_textures->fill(id, wide.data(), wide.stride(), true));
	EXPECT_EQ(readLevel(id), Bytes(wide.clipped(0, 0, 2, 2)));

	// A float dynamic texture takes no pixel bytes but the fill succeeds.
	const float value = 3.0f;
	const AssetID floats =
	    m_textures->createDynamic(Point{1, 1}, &value, 4, TextureFormat::R32_Float, TextureDesc::Unmipped);
	const float other = 9.0f;
	EXPECT_TRUE(m_textures->fill(floats, &other, 4, true));
	// The bytes are those of 3.0f, little-endian: the first value is kept and 9.0f is not written.
	EXPECT_EQ(readLevel(floats), (std::vector<uint8>{0, 0, 0x40, 0x40}));

	// Pixels of an image are too short for a 16-byte format: refused, not over-read.
	const DynamicTexture wideFormat{Pattern(2, 2), TextureFormat::R32G32B32A32_Float};
	// The handle stays empty, and the log names the default-usage creation path.
	EXPECT_TRUE(wideFormat.isEmpty());
	EXPECT_TRUE(
	    logged(std::string{"❌ Texture_D3D11::Texture_D3D11() : Failed to create Texture2D (D3D11_USAGE_DEFAULT). "
	                       "Error code: "} +
	           InvalidArgCode));
}

TEST_F(TextureGpuTest, NarrowStridesReplaceOnlyTheirShareOfEachRow)
{
	// Each row takes min(stride, row) bytes of the source and keeps the rest, even inside a pixel.
	const Image old = Pattern(3, 2);
	// 64 bytes cover both rows at the widest stride, 13, where row 1 reads source[13] to
	// source[24].
	std::vector<uint8> source(64);
	for (size_t i = 0; i < source.size(); ++i)
	{
		source[i] = uint8(200 + i);
	}
	// Stride 0 leaves every row unchanged, and 12 is exactly one row. With 6, row 0 takes
	// source[0..5] and row 1 source[6..11], each replacing one and a half pixels.
	for (const uint32 stride : {0u, 4u, 6u, 11u, 12u, 13u})
	{
		SCOPED_TRACE(stride);
		const AssetID id = m_textures->createDynamic(old.size(), old.data(), old.stride(),
		                                             TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped);
		ASSERT_NE(id, 0u);
		EXPECT_TRUE(m_textures->fill(id, source.data(), stride, true));
		std::vector<uint8> expected = Bytes(old);
		for (size_t y = 0; y < 2; ++y)
		{
			// Row y of the tightly packed expectation starts at byte y * 12 and takes min(stride,
			// 12) bytes from source offset y * stride.
			std::memcpy(&expected[y * 12], &source[y * stride], std::min<size_t>(stride, 12));
		}
		EXPECT_EQ(readLevel(id), expected);
		// Each stride gets a fresh texture, and this one is released at the end of its round.
		m_textures->release(id);
	}
}

TEST_F(TextureGpuTest, HandlesShareAndReleaseTheirTexture)
{
	const Image image = Pattern(2, 2);
	AssetID id = 0;
	{
		const Texture a{image};
		// A copy shares the ID; a second texture from the same image gets its own.
		const Texture copy = a;
		const Texture b{image};
		EXPECT_EQ(a, copy);
		EXPECT_NE(a.id(), b.id());
		EXPECT_FALSE(a == b);
		id = a.id();
		EXPECT_EQ(a.size(), (Point{2, 2}));
	}
	// The texture is released once both a and copy have left scope; b's release is not checked.
	EXPECT_TRUE(logged("♻️ Released Texture[" + std::to_string(id) + "]"));
	EXPECT_EQ(m_textures->getSize(id), (Point{16, 16})); // a released ID answers the null texture

	Texture kept{image};
	Texture other = kept;
	// release empties only this handle; other still holds the texture, so it lives until shutdown.
	kept.release();
	EXPECT_TRUE(kept.isEmpty());
	EXPECT_FALSE(other.isEmpty());
	const std::string keptLine = "♻️ Released Texture[" + std::to_string(other.id()) + "]";
	clearLog();
	shutDown();
	EXPECT_TRUE(logged(keptLine));
	// At shutdown both the remaining texture and the null texture are released.
	EXPECT_TRUE(logged("♻️ Released Texture[0(null)]"));
}

TEST_F(TextureGpuTest, FailedCreationsGiveTheNullTexture)
{
	// A missing file yields an empty handle that still answers with the null texture's size and
	// mipped description.
	const Texture missing{String{U"/no/such/file.png"}};
	EXPECT_TRUE(missing.isEmpty());
	EXPECT_EQ(missing.size(), (Point{16, 16}));
	EXPECT_EQ(missing.width(), 16);
	EXPECT_TRUE(missing.isMipped()); // the null texture's description

	// Emoji and icon textures come out empty in this setup as well.
	const Texture emoji{Emoji{U"🍎"}};
	EXPECT_TRUE(emoji.isEmpty());
	const Texture icon{Icon{0xF000, 32}};
	EXPECT_TRUE(icon.isEmpty());
}
