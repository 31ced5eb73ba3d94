/*
 * Checks the packed Direct3D 11 state values from both sides. Each preset of BlendState,
 * RasterizerState and SamplerState is compared with its expected packed bits and then unpacked
 * with asDesc() into the matching D3D11 description. A second group sets one named bit-field at a
 * time on a zeroed value and checks which bits of the packed integer, or which of the sampler's
 * first two bytes, change. Together these pin the field layout and the preset constants. Sampler
 * equality and detail::StateHash are also checked against fields that lie outside the first two
 * bytes.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <cstring>
#include "graphics/D3D11StateValues.hpp"

using namespace orb;

TEST(BlendState, PresetsUnpackToTheirFactors)
{
	// One preset: its index, the packed value GetPreset must return, and the colour blend fields
	// asDesc must produce for render target 0.
	struct Case
	{
		int32 index;
		uint32 value;
		BOOL enable;
		D3D11_BLEND src, dst;
		D3D11_BLEND_OP op;
	};
	// Opaque's value differs from Alpha's only in bit 0, the enable bit, so it keeps Alpha's
	// factors while blending is off.
	const Case cases[] = {
	    {BlendState::Alpha, 0x220E262F, TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD},
	    {BlendState::Premultiplied, 0x220E2617, TRUE, D3D11_BLEND_ONE, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD},
	    {BlendState::Opaque, 0x220E262E, FALSE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD},
	    {BlendState::Additive, 0x220E222F, TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD},
	    {BlendState::Subtractive, 0x220E622F, TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE,
	     D3D11_BLEND_OP_REV_SUBTRACT},
	    {BlendState::Multiply, 0x220E230F, TRUE, D3D11_BLEND_ZERO, D3D11_BLEND_SRC_COLOR, D3D11_BLEND_OP_ADD},
	    {BlendState::Multiply2X, 0x220E234F, TRUE, D3D11_BLEND_DEST_COLOR, D3D11_BLEND_SRC_COLOR, D3D11_BLEND_OP_ADD},
	};
	for (const auto& c : cases)
	{
		const BlendState s = BlendState::GetPreset(c.index);
		EXPECT_EQ(s.value, c.value) << c.index;
		const D3D11_BLEND_DESC d = s.asDesc();
		// Every preset leaves alpha-to-coverage and independent blending off, so only
		// RenderTarget[0] is checked.
		EXPECT_FALSE(d.AlphaToCoverageEnable);
		EXPECT_FALSE(d.IndependentBlendEnable);
		const auto& rt = d.RenderTarget[0];
		EXPECT_EQ(rt.BlendEnable, c.enable) << c.index;
		// Factors are compared only when blending is on; a disabled preset may carry any factors.
		if (c.enable)
		{
			EXPECT_EQ(rt.SrcBlend, c.src) << c.index;
			EXPECT_EQ(rt.DestBlend, c.dst) << c.index;
			EXPECT_EQ(rt.BlendOp, c.op) << c.index;
		}
		// The alpha-channel fields are the same in every preset: ZERO source, ONE destination,
		// ADD.
		EXPECT_EQ(rt.SrcBlendAlpha, D3D11_BLEND_ZERO);
		EXPECT_EQ(rt.DestBlendAlpha, D3D11_BLEND_ONE);
		EXPECT_EQ(rt.BlendOpAlpha, D3D11_BLEND_OP_ADD);
		// 15 is all four write bits set.
		EXPECT_EQ(rt.RenderTargetWriteMask, 15);
	}
}

// Each value has a single bit set, so each asDesc call shows where exactly one packed bit lands in
// the description.
TEST(BlendState, WriteMaskBitsAreScatteredOverTheValue)
{
	// red bit 1, green bit 2, blue bit 17, alpha bit 18
	EXPECT_EQ(BlendState{1u << 1}.asDesc().RenderTarget[0].RenderTargetWriteMask, 1);
	EXPECT_EQ(BlendState{1u << 2}.asDesc().RenderTarget[0].RenderTargetWriteMask, 2);
	EXPECT_EQ(BlendState{1u << 17}.asDesc().RenderTarget[0].RenderTargetWriteMask, 4);
	EXPECT_EQ(BlendState{1u << 18}.asDesc().RenderTarget[0].RenderTargetWriteMask, 8);
	// Bit 16, between the green and blue write bits, is the alpha-to-coverage flag.
	EXPECT_TRUE(BlendState{1u << 16}.asDesc().AlphaToCoverageEnable);
}

TEST(RasterizerState, PresetsAndDepthBias)
{
	struct Case
	{
		int32 index;
		uint64 value;
		D3D11_FILL_MODE fill;
		D3D11_CULL_MODE cull;
		BOOL scissor, antialiased;
	};
	// Fill and cull sit in bits 0-1 and 2-3 and hold the D3D11 enum values as they are. For
	// example, 0x0F is fill 3 (SOLID) with cull 3 (BACK), and 0x0A is 2 and 2 (WIREFRAME, FRONT).
	// Bit 4 adds scissor and bit 6 antialiased lines, as in 0x17 and 0x47.
	const Case cases[] = {
	    {RasterizerState::SolidCullBack, 0x0F, D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, FALSE},
	    {RasterizerState::SolidCullNone, 0x07, D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, FALSE},
	    {RasterizerState::WireframeCullFront, 0x0A, D3D11_FILL_WIREFRAME, D3D11_CULL_FRONT, FALSE, FALSE},
	    {RasterizerState::AntialiasedLine, 0x47, D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, TRUE},
	    {RasterizerState::SolidCullNoneScissor, 0x17, D3D11_FILL_SOLID, D3D11_CULL_NONE, TRUE, FALSE},
	    {RasterizerState::WireframeCullNoneScissor, 0x16, D3D11_FILL_WIREFRAME, D3D11_CULL_NONE, TRUE, FALSE},
	    {RasterizerState::AntialiasedLineScissor, 0x57, D3D11_FILL_SOLID, D3D11_CULL_NONE, TRUE, TRUE},
	};
	for (const auto& c : cases)
	{
		const RasterizerState s = RasterizerState::GetPreset(c.index);
		EXPECT_EQ(s.value, c.value) << c.index;
		const D3D11_RASTERIZER_DESC d = s.asDesc();
		EXPECT_EQ(d.FillMode, c.fill) << c.index;
		EXPECT_EQ(d.CullMode, c.cull) << c.index;
		EXPECT_EQ(d.ScissorEnable, c.scissor) << c.index;
		EXPECT_EQ(d.AntialiasedLineEnable, c.antialiased) << c.index;
		// Multisampling is the inverse of the antialiased-line flag in every preset, so the two
		// are never on together here.
		EXPECT_EQ(d.MultisampleEnable, !c.antialiased) << c.index;
		EXPECT_FALSE(d.FrontCounterClockwise);
		// Winding order and depth clip are fixed; no preset changes them.
		EXPECT_TRUE(d.DepthClipEnable);
		EXPECT_EQ(d.DepthBias, 0);
	}
	// The depth bias lives in the upper 32 bits as a two's-complement int32: -5 becomes 0xFFFFFFFB
	// there, on top of preset 0x07.
	const RasterizerState biased{0x07 | (uint64{static_cast<uint32>(-5)} << 32)};
	EXPECT_EQ(biased.asDesc().DepthBias, -5);
}

TEST(SamplerState, PresetBytesAndDefault)
{
	// Raw first two bytes of each preset in index order. In the layout pinned below, byte 0 holds
	// addressU, addressV and addressW as two-bit pairs plus min and mag linear in bits 6 and 7.
	// Byte 1 holds mip linear in bit 0 and the anisotropy in bits 1-7.
	const uint8 bytes[12][2] = {{0x00, 0x02}, {0xC0, 0x03}, {0xC0, 0x21}, {0x15, 0x02}, {0xD5, 0x03}, {0xD5, 0x21},
	                            {0x2A, 0x02}, {0xEA, 0x03}, {0xEA, 0x21}, {0x3F, 0x02}, {0xFF, 0x03}, {0xFF, 0x21}};
	for (int32 i = 0; i < 12; ++i)
	{
		const SamplerState s = SamplerState::GetPreset(i);
		uint8 raw[20];
		// Copies the first 20 bytes of the object; in every preset each byte after the second must
		// be zero.
		std::memcpy(raw, &s, 20);
		EXPECT_EQ(raw[0], bytes[i][0]) << i;
		EXPECT_EQ(raw[1], bytes[i][1]) << i;
		for (int b = 2; b < 20; ++b)
		{
			EXPECT_EQ(raw[b], 0) << i << " byte " << b;
		}
	}
	// A default-constructed sampler equals the ClampLinear preset, not ClampNearest.
	EXPECT_TRUE(SamplerState{} == SamplerState::GetPreset(SamplerState::ClampLinear));
	EXPECT_FALSE(SamplerState{} == SamplerState::GetPreset(SamplerState::ClampNearest));
}

TEST(SamplerState, UnpackFiltersAddressesAndLimits)
{
	// The stored address codes are not the D3D11 enum values: MirrorAniso stores code 1, yet the
	// mirror preset unpacks to D3D11_TEXTURE_ADDRESS_MIRROR, so asDesc maps them.
	const D3D11_SAMPLER_DESC nearest = SamplerState::GetPreset(SamplerState::MirrorNearest).asDesc();
	EXPECT_EQ(nearest.Filter, D3D11_FILTER_MIN_MAG_MIP_POINT);
	EXPECT_EQ(nearest.AddressU, D3D11_TEXTURE_ADDRESS_MIRROR);
	EXPECT_EQ(nearest.AddressW, D3D11_TEXTURE_ADDRESS_MIRROR);
	EXPECT_EQ(nearest.ComparisonFunc, D3D11_COMPARISON_NEVER);
	// Comparison is fixed at NEVER and the LOD range is left fully open.
	EXPECT_EQ(nearest.MinLOD, -FLT_MAX);
	EXPECT_EQ(nearest.MaxLOD, FLT_MAX);

	EXPECT_EQ(SamplerState::GetPreset(SamplerState::BorderLinear).asDesc().Filter, D3D11_FILTER_MIN_MAG_MIP_LINEAR);
	EXPECT_EQ(SamplerState::GetPreset(SamplerState::BorderLinear).asDesc().AddressV, D3D11_TEXTURE_ADDRESS_BORDER);
	const D3D11_SAMPLER_DESC aniso = SamplerState::GetPreset(SamplerState::RepeatAniso).asDesc();
	EXPECT_EQ(aniso.Filter, D3D11_FILTER_ANISOTROPIC);
	EXPECT_EQ(aniso.MaxAnisotropy, 16u);
	EXPECT_EQ(aniso.AddressU, D3D11_TEXTURE_ADDRESS_WRAP);

	SamplerState two = SamplerState::GetPreset(SamplerState::ClampLinear);
	// mipLinear goes in bit 0 and maxAnisotropy 2 in bits 1-7; an anisotropy of 2 already turns
	// the filter anisotropic.
	two.mipAniso = static_cast<uint8>(1 | (2 << 1));
	EXPECT_EQ(two.asDesc().Filter, D3D11_FILTER_ANISOTROPIC);
	// Mixed filters: min point, mag linear, mip point.
	SamplerState mixed;
	// 0x80 sets only magLinear, with all address codes 0; 0x02 leaves mip point and anisotropy 1.
	mixed.addressFilter = 0x80;
	mixed.mipAniso = 0x02;
	mixed.lodBias = -2;
	EXPECT_EQ(mixed.asDesc().Filter, D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT);
	// The assigned -2 comes out as MipLODBias -2.0f.
	EXPECT_EQ(mixed.asDesc().MipLODBias, -2.0f);
}

TEST(SamplerState, EqualityCoversEveryByte)
{
	SamplerState a, b;
	EXPECT_TRUE(a == b);
	// Changing one border colour component alone breaks equality, so operator== reaches past the
	// two packed bytes.
	b.borderColor[3] = 1.0f;
	EXPECT_FALSE(a == b);
	b = a;
	b.lodBias = 1;
	EXPECT_FALSE(a == b);
	// For this pair the hash differs too, which shows lodBias feeds StateHash; unequal states are
	// not promised distinct hashes in general.
	EXPECT_NE(detail::StateHash{}(a), detail::StateHash{}(b));
}

TEST(StateValues, NamedFieldsAreTheBitsOfThePackedValue)
{
	// Each case sets one field to its all-ones value on a zeroed state and names the bits that
	// must then be set.
	struct BlendCase
	{
		const char* field;
		void (*set)(BlendState&);
		uint32 bits;
	};
	// The rows cover all 32 bits exactly once: 1+1+1+5+5+3+1+1+1+5+5+3 = 32.
	const BlendCase blend[] = {
	    {"enable", [](BlendState& s) { s.enable = 1; }, 1u << 0},
	    {"writeR", [](BlendState& s) { s.writeR = 1; }, 1u << 1},
	    {"writeG", [](BlendState& s) { s.writeG = 1; }, 1u << 2},
	    {"src", [](BlendState& s) { s.src = 31; }, 31u << 3},
	    {"dst", [](BlendState& s) { s.dst = 31; }, 31u << 8},
	    {"op", [](BlendState& s) { s.op = 7; }, 7u << 13},
	    {"alphaToCoverageEnable", [](BlendState& s) { s.alphaToCoverageEnable = 1; }, 1u << 16},
	    {"writeB", [](BlendState& s) { s.writeB = 1; }, 1u << 17},
	    {"writeA", [](BlendState& s) { s.writeA = 1; }, 1u << 18},
	    {"srcAlpha", [](BlendState& s) { s.srcAlpha = 31; }, 31u << 19},
	    {"dstAlpha", [](BlendState& s) { s.dstAlpha = 31; }, 31u << 24},
	    {"opAlpha", [](BlendState& s) { s.opAlpha = 7; }, 7u << 29},
	};
	for (const auto& c : blend)
	{
		BlendState s{0};
		c.set(s);
		EXPECT_EQ(s.value, c.bits) << c.field;
	}

	struct RasterizerCase
	{
		const char* field;
		void (*set)(RasterizerState&);
		uint64 bits;
	};
	// scissorEnable and antialiasedLine take 3, so each is a two-bit field; depthBias fills the
	// top 32 bits, where -5 is 0xFFFFFFFB.
	const RasterizerCase rasterizer[] = {
	    {"fillMode", [](RasterizerState& s) { s.fillMode = 3; }, 3u << 0},
	    {"cullMode", [](RasterizerState& s) { s.cullMode = 3; }, 3u << 2},
	    {"scissorEnable", [](RasterizerState& s) { s.scissorEnable = 3; }, 3u << 4},
	    {"antialiasedLine", [](RasterizerState& s) { s.antialiasedLine = 3; }, 3u << 6},
	    {"depthBias", [](RasterizerState& s) { s.depthBias = -5; }, 0xFFFFFFFB00000000u},
	};
	for (const auto& c : rasterizer)
	{
		RasterizerState s{0};
		c.set(s);
		EXPECT_EQ(s.value, c.bits) << c.field;
	}

	struct SamplerCase
	{
		const char* field;
		void (*set)(SamplerState&);
		uint8 byte0, byte1;
	};
	// maxAnisotropy 127 fills bits 1-7 of byte 1, giving 0xFE.
	const SamplerCase sampler[] = {
	    {"addressU", [](SamplerState& s) { s.addressU = 3; }, 0x03, 0},
	    {"addressV", [](SamplerState& s) { s.addressV = 3; }, 0x0C, 0},
	    {"addressW", [](SamplerState& s) { s.addressW = 3; }, 0x30, 0},
	    {"minLinear", [](SamplerState& s) { s.minLinear = 1; }, 0x40, 0},
	    {"magLinear", [](SamplerState& s) { s.magLinear = 1; }, 0x80, 0},
	    {"mipLinear", [](SamplerState& s) { s.mipLinear = 1; }, 0, 0x01},
	    {"maxAnisotropy", [](SamplerState& s) { s.maxAnisotropy = 127; }, 0, 0xFE},
	};
	for (const auto& c : sampler)
	{
		SamplerState s;
		// A default SamplerState is the ClampLinear preset, so both packed bytes are cleared
		// before the single field is set.
		s.addressFilter = s.mipAniso = 0;
		c.set(s);
		uint8 raw[20];
		std::memcpy(raw, &s, 20);
		EXPECT_EQ(raw[0], c.byte0) << c.field;
		EXPECT_EQ(raw[1], c.byte1) << c.field;
	}
}

TEST(StateValues, PresetsReadThroughTheirFields)
{
	// Blend fields read back as D3D11 enum values directly, unlike the sampler's address codes.
	const BlendState alpha = BlendState::GetPreset(BlendState::Alpha);
	EXPECT_EQ(alpha.enable, 1u);
	EXPECT_EQ(alpha.src, D3D11_BLEND_SRC_ALPHA);
	EXPECT_EQ(alpha.dst, D3D11_BLEND_INV_SRC_ALPHA);
	EXPECT_EQ(alpha.op, D3D11_BLEND_OP_ADD);
	EXPECT_EQ(alpha.srcAlpha, D3D11_BLEND_ZERO);
	EXPECT_EQ(alpha.dstAlpha, D3D11_BLEND_ONE);
	EXPECT_EQ(alpha.opAlpha, D3D11_BLEND_OP_ADD);
	EXPECT_EQ(alpha.writeR & alpha.writeG & alpha.writeB & alpha.writeA, 1u);
	EXPECT_EQ(alpha.alphaToCoverageEnable, 0u);
	EXPECT_EQ(BlendState::GetPreset(BlendState::Opaque).enable, 0u);
	EXPECT_EQ(BlendState::GetPreset(BlendState::Subtractive).op, D3D11_BLEND_OP_REV_SUBTRACT);

	const RasterizerState scissor = RasterizerState::GetPreset(RasterizerState::WireframeCullFrontScissor);
	EXPECT_EQ(scissor.fillMode, D3D11_FILL_WIREFRAME);
	EXPECT_EQ(scissor.cullMode, D3D11_CULL_FRONT);
	// scissorEnable is two bits wide, so only non-zero is checked.
	EXPECT_NE(scissor.scissorEnable, 0u);
	EXPECT_EQ(scissor.antialiasedLine, 0u);
	EXPECT_EQ(scissor.depthBias, 0);
	EXPECT_NE(RasterizerState::GetPreset(RasterizerState::AntialiasedLine).antialiasedLine, 0u);

	// Here address code 1 is the mirror mode and 3 the border mode; the anisotropic preset keeps
	// all three filters linear with maxAnisotropy 16.
	const SamplerState mirror = SamplerState::GetPreset(SamplerState::MirrorAniso);
	EXPECT_EQ(mirror.addressU, 1);
	EXPECT_EQ(mirror.addressV, 1);
	EXPECT_EQ(mirror.addressW, 1);
	EXPECT_EQ(mirror.minLinear & mirror.magLinear & mirror.mipLinear, 1);
	EXPECT_EQ(mirror.maxAnisotropy, 16);
	const SamplerState nearest = SamplerState::GetPreset(SamplerState::BorderNearest);
	EXPECT_EQ(nearest.addressU, 3);
	EXPECT_EQ(nearest.minLinear | nearest.magLinear | nearest.mipLinear, 0);
	// A nearest preset stores anisotropy 1, not 0.
	EXPECT_EQ(nearest.maxAnisotropy, 1);
}
