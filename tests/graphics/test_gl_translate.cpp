/*
 * Checks the translation from Direct3D 11 and DXGI descriptions to OpenGL enums. It also checks
 * that descriptions which Direct3D would refuse are turned away with E_INVALIDARG before any GL
 * object is made. Each function takes a description or enum and returns a value, so the tests
 * build their inputs directly and compare the results.
 */
#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include "platform/gl/GLTranslate.hpp"

using namespace orb::platform;

namespace
{
	// Returns a minimal valid description: one mip, one array slice, single sampling and default
	// usage, bound for shader reads. Tests change one field at a time from here.
	D3D11_TEXTURE2D_DESC Tex(UINT w, UINT h, DXGI_FORMAT f = DXGI_FORMAT_R8G8B8A8_UNORM)
	{
		D3D11_TEXTURE2D_DESC d{};
		d.Width = w;
		d.Height = h;
		d.MipLevels = 1;
		d.ArraySize = 1;
		d.Format = f;
		d.SampleDesc = {1, 0};
		d.Usage = D3D11_USAGE_DEFAULT;
		d.BindFlags = D3D11_BIND_SHADER_RESOURCE;
		return d;
	}
} // namespace

TEST(GLTranslate, EveryEngineTextureFormatHasARenderableGLFormat)
{
	struct Case
	{
		DXGI_FORMAT format;
		GLenum internal;
		UINT bytes;
	};
	// Each listed format must map to a renderable GL internal format of the same pixel size; only
	// the sRGB entry sets srgb.
	const Case cases[] = {
	    {DXGI_FORMAT_R8G8B8A8_UNORM, GL_RGBA8, 4},       {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, GL_SRGB8_ALPHA8, 4},
	    {DXGI_FORMAT_R16G16_FLOAT, GL_RG16F, 4},         {DXGI_FORMAT_R32_FLOAT, GL_R32F, 4},
	    {DXGI_FORMAT_R10G10B10A2_UNORM, GL_RGB10_A2, 4}, {DXGI_FORMAT_R11G11B10_FLOAT, GL_R11F_G11F_B10F, 4},
	    {DXGI_FORMAT_R16G16B16A16_FLOAT, GL_RGBA16F, 8}, {DXGI_FORMAT_R32G32_FLOAT, GL_RG32F, 8},
	    {DXGI_FORMAT_R32G32B32A32_FLOAT, GL_RGBA32F, 16}};
	for (const auto& c : cases)
	{
		const auto info = gl::GetFormatInfo(c.format);
		EXPECT_EQ(info.internalFormat, c.internal) << c.format;
		EXPECT_EQ(info.bytesPerPixel, c.bytes) << c.format;
		EXPECT_TRUE(info.renderable) << c.format;
		EXPECT_EQ(info.srgb, c.format == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
	}
	// An unknown format yields 0 as its internal format instead of a GL enum.
	EXPECT_EQ(gl::GetFormatInfo(DXGI_FORMAT_UNKNOWN).internalFormat, 0u);
}

TEST(GLTranslate, BlendAndSamplerTranslations)
{
	EXPECT_EQ(gl::BlendFactor(D3D11_BLEND_INV_SRC_ALPHA), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
	EXPECT_EQ(gl::BlendFactor(D3D11_BLEND_DEST_COLOR), static_cast<GLenum>(GL_DST_COLOR));
	// A blend value outside the translation table comes back as gl::Invalid.
	EXPECT_EQ(gl::BlendFactor(static_cast<D3D11_BLEND>(12)), gl::Invalid);
	EXPECT_EQ(gl::BlendFactor(D3D11_BLEND_ZERO), static_cast<GLenum>(GL_ZERO));
	EXPECT_EQ(gl::AlphaBlendFactor(D3D11_BLEND_SRC_COLOR), gl::Invalid); // colour factors are refused for alpha
	EXPECT_EQ(gl::BlendOp(D3D11_BLEND_OP_REV_SUBTRACT), static_cast<GLenum>(GL_FUNC_REVERSE_SUBTRACT));
	EXPECT_EQ(gl::AddressMode(D3D11_TEXTURE_ADDRESS_BORDER), static_cast<GLenum>(GL_CLAMP_TO_BORDER));

	D3D11_SAMPLER_DESC s{};
	// This filter splits into a nearest-mipmap-nearest minifying filter and a linear magnifying
	// filter.
	s.Filter = D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT;
	auto f = gl::TranslateFilter(s);
	EXPECT_EQ(f.minFilter, static_cast<GLenum>(GL_NEAREST_MIPMAP_NEAREST));
	EXPECT_EQ(f.magFilter, static_cast<GLenum>(GL_LINEAR));
	// Anisotropic filtering becomes a trilinear minifying filter, and MaxAnisotropy is carried
	// over as a float.
	s.Filter = D3D11_FILTER_ANISOTROPIC;
	s.MaxAnisotropy = 8;
	f = gl::TranslateFilter(s);
	EXPECT_EQ(f.minFilter, static_cast<GLenum>(GL_LINEAR_MIPMAP_LINEAR));
	EXPECT_EQ(f.maxAnisotropy, 8.0f);
}

TEST(GLTranslate, TextureValidationFollowsDirect3D)
{
	EXPECT_EQ(gl::ValidateTexture2D(Tex(8, 8), false), S_OK);
	// A zero width fails, and so does a width of 16385, so the size limit lies below that.
	EXPECT_EQ(gl::ValidateTexture2D(Tex(0, 8), false), E_INVALIDARG);
	EXPECT_EQ(gl::ValidateTexture2D(Tex(16385, 1), false), E_INVALIDARG);
	EXPECT_EQ(gl::ValidateTexture2D(Tex(8, 8, DXGI_FORMAT_UNKNOWN), false), E_INVALIDARG);

	auto immutable = Tex(4, 4);
	immutable.Usage = D3D11_USAGE_IMMUTABLE;
	// The second argument says whether initial data comes with the texture.
	EXPECT_EQ(gl::ValidateTexture2D(immutable, false), E_INVALIDARG) << "immutable needs data";
	EXPECT_EQ(gl::ValidateTexture2D(immutable, true), S_OK);

	// A staging texture passes only with no bind flags and some CPU access.
	auto staging = Tex(4, 4);
	staging.Usage = D3D11_USAGE_STAGING;
	EXPECT_EQ(gl::ValidateTexture2D(staging, false), E_INVALIDARG) << "staging binds nothing";
	staging.BindFlags = 0;
	EXPECT_EQ(gl::ValidateTexture2D(staging, false), E_INVALIDARG) << "staging needs CPU access";
	staging.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
	EXPECT_EQ(gl::ValidateTexture2D(staging, false), S_OK);

	auto ms = Tex(4, 4);
	// Sample counts of 4 and 1 pass and 3 fails; a nonzero quality also fails with 4 samples here.
	ms.SampleDesc.Count = 4;
	ms.BindFlags = D3D11_BIND_RENDER_TARGET;
	EXPECT_EQ(gl::ValidateTexture2D(ms, false), S_OK);
	ms.SampleDesc.Count = 3;
	EXPECT_EQ(gl::ValidateTexture2D(ms, false), E_INVALIDARG);
	ms.SampleDesc = {4, 1};
	EXPECT_EQ(gl::ValidateTexture2D(ms, false), E_INVALIDARG);

	// An 8×2 texture allows log2(max(8, 2)) + 1 = 4 mip levels (8, 4, 2, 1); a fifth is refused.
	auto mips = Tex(8, 2);
	mips.MipLevels = 4;
	EXPECT_EQ(gl::ValidateTexture2D(mips, false), S_OK);
	mips.MipLevels = 5;
	EXPECT_EQ(gl::ValidateTexture2D(mips, false), E_INVALIDARG);
}

TEST(GLTranslate, BufferStateAndMapValidation)
{
	// The brace order follows D3D11_BUFFER_DESC: ByteWidth, Usage, BindFlags, CPUAccessFlags,
	// MiscFlags, StructureByteStride. 48 is a multiple of 16 and 40 is not.
	D3D11_BUFFER_DESC cb{48, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
	EXPECT_EQ(gl::ValidateBuffer(cb, false), S_OK);
	cb.ByteWidth = 40;
	EXPECT_EQ(gl::ValidateBuffer(cb, false), E_INVALIDARG) << "constant buffers are multiples of 16";
	cb.ByteWidth = 48;
	cb.BindFlags |= D3D11_BIND_VERTEX_BUFFER;
	EXPECT_EQ(gl::ValidateBuffer(cb, false), E_INVALIDARG) << "constant buffers bind alone";

	// NO_OVERWRITE maps a dynamic vertex buffer but not a constant buffer. Default usage cannot be
	// mapped, and a staging resource with write access alone cannot be mapped for reading.
	// DO_NOT_WAIT is accepted as a map flag.
	EXPECT_EQ(gl::ValidateMap(D3D11_USAGE_DYNAMIC, D3D11_CPU_ACCESS_WRITE, D3D11_BIND_VERTEX_BUFFER,
	                          D3D11_MAP_WRITE_NO_OVERWRITE, 0),
	          S_OK);
	EXPECT_EQ(gl::ValidateMap(D3D11_USAGE_DYNAMIC, D3D11_CPU_ACCESS_WRITE, D3D11_BIND_CONSTANT_BUFFER,
	                          D3D11_MAP_WRITE_NO_OVERWRITE, 0),
	          E_INVALIDARG);
	EXPECT_EQ(gl::ValidateMap(D3D11_USAGE_DEFAULT, 0, D3D11_BIND_VERTEX_BUFFER, D3D11_MAP_WRITE_DISCARD, 0),
	          E_INVALIDARG);
	EXPECT_EQ(gl::ValidateMap(D3D11_USAGE_STAGING, D3D11_CPU_ACCESS_WRITE, 0, D3D11_MAP_READ, 0), E_INVALIDARG);
	EXPECT_EQ(
	    gl::ValidateMap(D3D11_USAGE_STAGING, D3D11_CPU_ACCESS_WRITE, 0, D3D11_MAP_WRITE, D3D11_MAP_FLAG_DO_NOT_WAIT),
	    S_OK);

	D3D11_SAMPLER_DESC s{};
	s.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
	s.AddressU = s.AddressV = s.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
	s.ComparisonFunc = D3D11_COMPARISON_NEVER;
	s.MaxAnisotropy = 1;
	s.MaxLOD = 1.0f;
	EXPECT_EQ(gl::ValidateSampler(s), S_OK);
	// Anisotropy above 16 fails, and an address mode of 0 is not a defined enumerator.
	s.MaxAnisotropy = 17;
	EXPECT_EQ(gl::ValidateSampler(s), E_INVALIDARG);
	s.MaxAnisotropy = 1;
	s.AddressU = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(0);
	EXPECT_EQ(gl::ValidateSampler(s), E_INVALIDARG);

	// The values follow D3D11_RASTERIZER_DESC order: fill, cull, front winding, the three
	// depth-bias fields, depth clip, scissor, multisampling, antialiased lines.
	D3D11_RASTERIZER_DESC r{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, TRUE, FALSE};
	EXPECT_EQ(gl::ValidateRasterizer(r), S_OK);
	r.FillMode = static_cast<D3D11_FILL_MODE>(0);
	EXPECT_EQ(gl::ValidateRasterizer(r), E_INVALIDARG);

	D3D11_BLEND_DESC b{};
	// 15 enables writes to all four colour channels. The alpha source factor is then replaced by a
	// colour factor, which AlphaBlendFactor refuses.
	b.RenderTarget[0] = {TRUE,
	                     D3D11_BLEND_SRC_ALPHA,
	                     D3D11_BLEND_INV_SRC_ALPHA,
	                     D3D11_BLEND_OP_ADD,
	                     D3D11_BLEND_ZERO,
	                     D3D11_BLEND_ONE,
	                     D3D11_BLEND_OP_ADD,
	                     15};
	EXPECT_EQ(gl::ValidateBlend(b), S_OK);
	b.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_SRC_COLOR;
	EXPECT_EQ(gl::ValidateBlend(b), E_INVALIDARG);
}

// The chosen level is the first requested one at or below 11_0. Here 12_1, 12_0 and 11_1 are
// skipped. A list with nothing at or below 11_0 is unsupported, an undefined level is invalid, and
// an empty null list falls back to 11_0.
TEST(GLTranslate, FeatureLevelIsTheFirstRequestedUpTo11_0)
{
	D3D_FEATURE_LEVEL chosen{};
	const D3D_FEATURE_LEVEL all[] = {D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_11_1,
	                                 D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0};
	EXPECT_EQ(gl::ChooseFeatureLevel(all, 6, &chosen), S_OK);
	EXPECT_EQ(chosen, D3D_FEATURE_LEVEL_11_0);
	const D3D_FEATURE_LEVEL warp[] = {D3D_FEATURE_LEVEL_10_1};
	EXPECT_EQ(gl::ChooseFeatureLevel(warp, 1, &chosen), S_OK);
	EXPECT_EQ(chosen, D3D_FEATURE_LEVEL_10_1);
	const D3D_FEATURE_LEVEL high[] = {D3D_FEATURE_LEVEL_12_0};
	EXPECT_EQ(gl::ChooseFeatureLevel(high, 1, &chosen), gl::DXGI_ERROR_UNSUPPORTED);
	const D3D_FEATURE_LEVEL bogus[] = {static_cast<D3D_FEATURE_LEVEL>(0x1234)};
	EXPECT_EQ(gl::ChooseFeatureLevel(bogus, 1, &chosen), E_INVALIDARG);
	EXPECT_EQ(gl::ChooseFeatureLevel(nullptr, 0, &chosen), S_OK);
	EXPECT_EQ(chosen, D3D_FEATURE_LEVEL_11_0);
}
