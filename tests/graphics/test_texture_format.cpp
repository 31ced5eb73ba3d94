// Texture formats, descriptions and the Direct3D descriptions derived from them; handle rules without a device.
#include <gtest/gtest.h>
#include <memory>
#include "graphics/D3D11Texture2DDesc.hpp"
#include "graphics/DynamicTexture.hpp"
#include "graphics/Texture.hpp"
#include "runtime/EngineContext.hpp"

using namespace orb;

namespace
{
	// One expected row per format, in enum order, so a row's position in the table is its format's
	// index.
	struct FormatRow
	{
		TextureFormat format;
		const char32* name;
		DXGI_FORMAT dxgi;
		uint32 pixelSize;
		uint32 channels;
		bool srgb;
	};

	// Ten rows, indices 0 to 9; value 10 is the first one past the table.
	const FormatRow FormatRows[] = {
	    {TextureFormat::Unknown, U"Unknown", DXGI_FORMAT_UNKNOWN, 0, 0, false},
	    {TextureFormat::R8G8B8A8_Unorm, U"R8G8B8A8_Unorm", DXGI_FORMAT_R8G8B8A8_UNORM, 4, 4, false},
	    {TextureFormat::R8G8B8A8_Unorm_SRGB, U"R8G8B8A8_Unorm_SRGB", DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 4, 4, true},
	    {TextureFormat::R16G16_Float, U"R16G16_Float", DXGI_FORMAT_R16G16_FLOAT, 4, 2, false},
	    {TextureFormat::R32_Float, U"R32_Float", DXGI_FORMAT_R32_FLOAT, 4, 1, false},
	    {TextureFormat::R10G10B10A2_Unorm, U"R10G10B10A2_Unorm", DXGI_FORMAT_R10G10B10A2_UNORM, 4, 4, false},
	    {TextureFormat::R11G11B10_UFloat, U"R11G11B10_UFloat", DXGI_FORMAT_R11G11B10_FLOAT, 4, 3, false},
	    {TextureFormat::R16G16B16A16_Float, U"R16G16B16A16_Float", DXGI_FORMAT_R16G16B16A16_FLOAT, 8, 4, false},
	    {TextureFormat::R32G32_Float, U"R32G32_Float", DXGI_FORMAT_R32G32_FLOAT, 8, 2, false},
	    {TextureFormat::R32G32B32A32_Float, U"R32G32B32A32_Float", DXGI_FORMAT_R32G32B32A32_FLOAT, 16, 4, false},
	};
} // namespace

TEST(TextureFormatTest, PropertyTableMatchesEveryValue)
{
	// value counts the rows, so reordering either the enum or the table breaks the index check.
	for (int32 value = 0; const FormatRow& row : FormatRows)
	{
		SCOPED_TRACE(value);
		EXPECT_EQ(row.format.index(), value++);
		EXPECT_EQ(row.format.name(), StringView{row.name});
		EXPECT_EQ(row.format.DXGIFormat(), static_cast<int32>(row.dxgi));
		EXPECT_EQ(row.format.pixelSize(), row.pixelSize);
		EXPECT_EQ(row.format.numChannels(), row.channels);
		EXPECT_EQ(row.format.isSRGB(), row.srgb);
	}
	// A default-constructed format is Unknown.
	EXPECT_EQ(TextureFormat{}, TextureFormat::Unknown);
}

TEST(TextureFormatTest, ValuesOutsideTheTableReadAsUnknown)
{
	// A negative value, one past the end and far past the end all read as the Unknown row rather
	// than indexing out of range.
	for (const int32 value : {-1, 10, 1000})
	{
		const TextureFormat format{static_cast<TextureFormatValue>(value)};
		EXPECT_EQ(format.name(), StringView{U"Unknown"});
		EXPECT_EQ(format.pixelSize(), 0u);
	}
}

TEST(TextureFormatTest, DescriptionFlags)
{
	struct Case
	{
		TextureDesc desc;
		bool mipped, srgb;
	};
	// SDF is neither mipped nor sRGB.
	for (const Case& c : {Case{TextureDesc::Unmipped, false, false}, Case{TextureDesc::UnmippedSRGB, false, true},
	                      Case{TextureDesc::Mipped, true, false}, Case{TextureDesc::MippedSRGB, true, true},
	                      Case{TextureDesc::SDF, false, false}})
	{
		SCOPED_TRACE(static_cast<int>(c.desc));
		EXPECT_EQ(IsMipped(c.desc), c.mipped);
		EXPECT_EQ(IsSRGB(c.desc), c.srgb);
	}
}

TEST(Texture2DDescTest, DerivedDirect3DDescriptions)
{
	Texture2DDesc desc{.size = {300, 200},
	                   .format = TextureFormat::R16G16B16A16_Float,
	                   .desc = TextureDesc::Mipped,
	                   .mipLevels = 5,
	                   .usage = D3D11_USAGE_IMMUTABLE,
	                   .bindFlags = D3D11_BIND_SHADER_RESOURCE};
	// ArraySize and sample count come out as 1 and CPU access as none, since the description
	// leaves them unset.
	const D3D11_TEXTURE2D_DESC d = desc.makeD3D11Desc();
	EXPECT_EQ(d.Width, 300u);
	EXPECT_EQ(d.Height, 200u);
	EXPECT_EQ(d.MipLevels, 5u);
	EXPECT_EQ(d.ArraySize, 1u);
	EXPECT_EQ(d.Format, DXGI_FORMAT_R16G16B16A16_FLOAT);
	EXPECT_EQ(d.SampleDesc.Count, 1u);
	EXPECT_EQ(d.Usage, D3D11_USAGE_IMMUTABLE);
	EXPECT_EQ(d.BindFlags, UINT{D3D11_BIND_SHADER_RESOURCE});
	EXPECT_EQ(d.CPUAccessFlags, 0u);
	// The row pitch is width times pixel size: 300 * 8 = 2400 bytes for the 8-byte half-float
	// format.
	EXPECT_EQ(desc.rowPitch(), 300u * 8);
	EXPECT_FALSE(desc.isSRGB());

	// The shader view starts at mip 0 and spans all mipLevels.
	const D3D11_SHADER_RESOURCE_VIEW_DESC srv = desc.makeSRVDesc();
	EXPECT_EQ(srv.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2D);
	EXPECT_EQ(srv.Texture2D.MostDetailedMip, 0u);
	EXPECT_EQ(srv.Texture2D.MipLevels, 5u);
	EXPECT_EQ(desc.makeRTVDesc().ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2D);
	EXPECT_EQ(desc.makeRTVDesc().Texture2D.MipSlice, 0u);

	// Four samples switch both views to the multisampled dimensions. The view format and isSRGB
	// follow the format, although the desc field is still Mipped.
	desc.sampleCount = 4;
	desc.format = TextureFormat::R8G8B8A8_Unorm_SRGB;
	EXPECT_EQ(desc.makeD3D11Desc().SampleDesc.Count, 4u);
	EXPECT_EQ(desc.makeSRVDesc().ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2DMS);
	EXPECT_EQ(desc.makeRTVDesc().ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2DMS);
	EXPECT_EQ(desc.makeRTVDesc().Format, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
	EXPECT_TRUE(desc.isSRGB());
}

TEST(TextureHandleTest, EmptyHandlesWithoutADevice)
{
	// With an EngineContext alive, default handles can be made; they carry ID 0 and compare equal.
	EngineContext context;
	Texture a, b;
	EXPECT_TRUE(a.isEmpty());
	EXPECT_FALSE(static_cast<bool>(a));
	EXPECT_EQ(a.id(), 0u);
	EXPECT_EQ(a, b);
	DynamicTexture dynamic;
	EXPECT_TRUE(dynamic.isEmpty());
	// Refills of an empty dynamic texture fail without reaching the component.
	EXPECT_FALSE(dynamic.fill(ColorF{1, 0, 0, 1}));
	EXPECT_FALSE(dynamic.fillRegion(ColorF{1, 0, 0, 1}, Rect{0, 0, 4, 4}));
	// Releasing an empty handle leaves it empty.
	a.release();
	EXPECT_TRUE(a.isEmpty());
}

TEST(TextureHandleDeathTest, MadeBeforeTheEngineEndsTheProcess)
{
	// Runs in a child process with no EngineContext; constructing a Texture there must exit with
	// code 255 and print the message.
	EXPECT_EXIT(
	    {
		    Texture texture;
		    (void)texture;
	    },
	    ::testing::ExitedWithCode(255), "`Texture` must be initialized after engine setup\\.");
}
