/*
 * Checks the 2D renderer's command recorder. Construction and reset seed a fixed preamble of state
 * commands. A setter marks its state dirty only when the new value differs from the one last sent.
 * pushDraw and flushStates then emit the dirty states in type order, ahead of a merged or new
 * draw. Each command pairs a type with an index into that type's value history, so getters such as
 * getColorMul(i) or getDraw(i) read back the value a command refers to. Each test compares only
 * the commands after the preamble.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "graphics/Renderer2DCommands.hpp"

using namespace orb;
using T = Renderer2DCommandType;

namespace
{
	// The commands recorded after the per-frame preamble.
	std::vector<Renderer2DCommand> Recorded(const Renderer2DCommandRecorder& r, size_t preamble)
	{
		// Copies the list from the preamble onward; preamble must not exceed the list size or the
		// begin iterator runs past the end.
		const auto& list = r.getList();
		return {list.begin() + preamble, list.end()};
	}

	size_t PreambleSize()
	{
		// A fresh recorder holds exactly the preamble, so its length is the offset every test
		// skips; ResetSeedsTheFullState checks that reset records the same seed.
		return Renderer2DCommandRecorder{}.getList().size();
	}

	// Differs from both colour presets, which RecordsOnlyRealChanges shows to be all zeros for
	// ColorAdd and all ones for ColorMul, so setting it always counts as a change.
	const Float4 Half{0.5f, 0.5f, 0.5f, 1};
} // namespace

TEST(CommandList, ResetSeedsTheFullState)
{
	Renderer2DCommandRecorder r;
	// The expected preamble is 6 + 8 samplers + 5 + 8 textures + 2 = 29 commands, each with index
	// 0, the slot that holds the seeded value in its history.
	std::vector<T> expected{T::SetBuffers, T::UpdateBuffers, T::ColorMul,
	                        T::ColorAdd,   T::BlendState,    T::RasterizerState};
	for (uint32 slot = 0; slot < 8; ++slot)
	{
		// Relies on PSSampler0 through PSSampler7 being consecutive enumerators; the texture loop
		// below relies on the same for PSTexture0 through PSTexture7.
		expected.push_back(static_cast<T>(static_cast<uint32>(T::PSSampler0) + slot));
	}
	for (const T t : {T::Transform, T::SetPS, T::SetRT, T::ScissorRect, T::Viewport})
	{
		expected.push_back(t);
	}
	for (uint32 slot = 0; slot < 8; ++slot)
	{
		expected.push_back(static_cast<T>(static_cast<uint32>(T::PSTexture0) + slot));
	}
	expected.push_back(T::SDFParams);
	expected.push_back(T::InternalPSConstants);

	// The second pass checks that reset rebuilds the identical preamble, with every index back at
	// 0 and a clean dirty mask, after a frame has recorded real commands.
	for (int frame = 0; frame < 2; ++frame)
	{
		const auto& list = r.getList();
		ASSERT_EQ(list.size(), expected.size());
		for (size_t i = 0; i < list.size(); ++i)
		{
			EXPECT_EQ(list[i].type, expected[i]) << i;
			EXPECT_EQ(list[i].index, 0u) << i;
		}
		EXPECT_EQ(r.getDirtyMask(), 0u);
		// A frame's worth of recording, then the next frame starts over.
		r.setColorMul(Half);
		r.setPS(7);
		r.pushDraw(6);
		r.flushStates();
		r.reset();
	}
	// The last colour sent carries over; the pixel shader does not.
	EXPECT_EQ(r.getColorMul(0), Half);
	EXPECT_EQ(r.getCurrentColorMul(), Half);
	// After reset, slot 0 of each history holds what the device was last given, which is Half for
	// the colour and NoneID for the shader; that NoneID is why a frame's first SetPS always
	// records.
	EXPECT_EQ(r.getPS(0), Renderer2DCommandRecorder::NoneID);
	EXPECT_EQ(r.getCurrentPS(), Renderer2DCommandRecorder::NoneID);
}

TEST(CommandList, RecordsOnlyRealChanges)
{
	const size_t preamble = PreambleSize();
	{
		// Set and set back before a draw: nothing.
		Renderer2DCommandRecorder r;
		r.setColorAdd(Half);
		r.setColorAdd(Float4{0, 0, 0, 0});
		r.setColorMul(Float4{1, 1, 1, 1});
		r.setScissorRect(Rect{0, 0, 0, 0});
		r.pushDraw(3);
		r.flushStates();
		// Only the draw survives: ColorAdd returned to its preset, and setting ColorMul and the
		// scissor to their seeded values never marked them dirty.
		EXPECT_EQ(Recorded(r, preamble), (std::vector<Renderer2DCommand>{{T::Draw, 0}}));
	}
	{
		// Two draws with the same state merge; a change in between splits them.
		Renderer2DCommandRecorder r;
		r.setPS(5);
		r.pushDraw(6);
		r.pushDraw(12);
		r.setColorMul(Half);
		r.setColorMul(Half);
		r.pushDraw(3);
		r.flushStates();
		// Trace: SetPS goes out with the first draw, so PS history 1 is 5. The 12-index draw joins
		// draw 0, making 18. The repeated setColorMul adds nothing. The third draw starts draw 1
		// after ColorMul 1.
		EXPECT_EQ(Recorded(r, preamble),
		          (std::vector<Renderer2DCommand>{{T::SetPS, 1}, {T::Draw, 0}, {T::ColorMul, 1}, {T::Draw, 1}}));
		EXPECT_EQ(r.getDraw(0), 18u);
		EXPECT_EQ(r.getDraw(1), 3u);
		EXPECT_EQ(r.getPS(1), 5u);
	}
	{
		// Dirty states come out in type order, whatever order they were set in.
		Renderer2DCommandRecorder r;
		r.setSDFParameters(Half);
		r.setPSTexture(3, 42);
		r.setViewport(Rect{0, 0, 10, 10});
		r.setColorMul(Half);
		r.pushDraw(3);
		// pushDraw alone emitted the dirty states but not the Draw, which stays pending until a
		// flush, a state change or an upload closes it.
		EXPECT_EQ(Recorded(r, preamble),
		          (std::vector<Renderer2DCommand>{
		              {T::ColorMul, 1}, {T::Viewport, 1}, {T::PSTexture3, 1}, {T::SDFParams, 1}}));
		EXPECT_EQ(r.getPSTexture(3, 1), 42u);
		ASSERT_TRUE(r.getViewport(1).has_value());
		EXPECT_EQ(r.getViewport(1)->w, 10);
	}
	{
		// NaN never equals anything, so it always counts as a change.
		Renderer2DCommandRecorder r;
		// Trace: ColorMul 1 goes out with a pending draw. The second set compares NaN against NaN,
		// which is unequal, so it dirties again. That closes draw 0, and the next pushDraw emits
		// ColorMul 2 while the second draw stays pending.
		const float nan = std::numeric_limits<float>::quiet_NaN();
		r.setColorMul(Float4{nan, 1, 1, 1});
		r.pushDraw(3);
		r.setColorMul(Float4{nan, 1, 1, 1});
		r.pushDraw(3);
		EXPECT_EQ(Recorded(r, preamble),
		          (std::vector<Renderer2DCommand>{{T::ColorMul, 1}, {T::Draw, 0}, {T::ColorMul, 2}}));
	}
	{
		// The first draw of every frame records its shader, even the one the previous frame ended with.
		Renderer2DCommandRecorder r;
		r.setPS(9);
		r.pushDraw(3);
		r.flushStates();
		r.reset();
		r.setPS(9);
		r.pushDraw(3);
		// The SetPS index is 1 because reset rewound the PS history to slot 0; the Draw is missing
		// because no flush follows the second pushDraw.
		EXPECT_EQ(Recorded(r, preamble), (std::vector<Renderer2DCommand>{{T::SetPS, 1}}));
	}
}

// pushUpdateBuffers first closes the pending draw and then emits the dirty states, so the upload
// lands between the two draws; the argument becomes the UpdateBuffers index.
TEST(CommandList, UpdateBuffersClosesThePendingDraw)
{
	const size_t preamble = PreambleSize();
	Renderer2DCommandRecorder r;
	r.pushDraw(6);
	r.setColorAdd(Half);
	r.pushUpdateBuffers(1);
	r.pushDraw(3);
	r.flushStates();
	EXPECT_EQ(Recorded(r, preamble),
	          (std::vector<Renderer2DCommand>{{T::Draw, 0}, {T::ColorAdd, 1}, {T::UpdateBuffers, 1}, {T::Draw, 1}}));
	EXPECT_EQ(r.getDirtyMask(), 0u);
}

TEST(CommandList, TransformsAndMaxScaling)
{
	const size_t preamble = PreambleSize();
	{
		Renderer2DCommandRecorder r;
		r.setLocalTransform(Mat3x2::Identity());
		// Setting the identity equals the seeded transform, so nothing turns dirty and the maximum
		// scaling stays at 1.
		EXPECT_EQ(r.getDirtyMask(), 0u);
		EXPECT_EQ(r.getCurrentMaxScaling(), 1.0f);
	}
	struct Case
	{
		const char* name;
		Mat3x2 local, camera;
		float maxScaling;
	};
	// A pure rotation keeps lengths, so its maximum scaling is 1. Scalings multiply (2 × 3 = 6),
	// and the local translation of 5, 5 has no effect on them.
	const float c = std::cos(0.7f), s = std::sin(0.7f);
	const Case cases[] = {
	    {"uniform 2", Mat3x2{2, 0, 0, 2, 0, 0}, Mat3x2::Identity(), 2.0f},
	    {"rotation", Mat3x2{c, s, -s, c, 0, 0}, Mat3x2::Identity(), 1.0f},
	    {"camera 3 after local 2", Mat3x2{2, 0, 0, 2, 5, 5}, Mat3x2{3, 0, 0, 3, 0, 0}, 6.0f},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.name);
		Renderer2DCommandRecorder r;
		r.setLocalTransform(k.local);
		r.setCameraTransform(k.camera);
		EXPECT_NEAR(r.getCurrentMaxScaling(), k.maxScaling, 1e-6f);
		r.pushDraw(3);
		// Setting both transforms yields a single Transform command, since they feed one combined
		// entry.
		EXPECT_EQ(Recorded(r, preamble), (std::vector<Renderer2DCommand>{{T::Transform, 1}}));
		// The combined entry is the product local * camera, in that order.
		EXPECT_EQ(r.getCombinedTransform(1), k.local * k.camera);
	}
	{
		// A transform changed and changed back before a draw records nothing.
		Renderer2DCommandRecorder r;
		r.setLocalTransform(Mat3x2{2, 0, 0, 2, 0, 0});
		r.setLocalTransform(Mat3x2::Identity());
		EXPECT_EQ(r.getDirtyMask(), 0u);
		EXPECT_EQ(r.getCurrentMaxScaling(), 1.0f);
		r.pushDraw(3);
		EXPECT_EQ(Recorded(r, preamble), (std::vector<Renderer2DCommand>{}));
	}
}

TEST(CommandList, TextureSlots)
{
	const size_t preamble = PreambleSize();
	Renderer2DCommandRecorder r;
	r.setPSTexture(0, 11);
	r.pushDraw(6);
	r.setPSTexture(0);
	r.setPSTexture(8, 3); // no such slot
	r.pushDraw(6);
	// Slot 8 is out of range and records nothing. Clearing slot 0 with no id stores NoneID as
	// PSTexture0 history 2.
	EXPECT_EQ(Recorded(r, preamble),
	          (std::vector<Renderer2DCommand>{{T::PSTexture0, 1}, {T::Draw, 0}, {T::PSTexture0, 2}}));
	EXPECT_EQ(r.getPSTexture(0, 2), Renderer2DCommandRecorder::NoneID);
}

TEST(CommandList, PipelineStatesStartAtTheirPresets)
{
	const size_t preamble = PreambleSize();
	Renderer2DCommandRecorder r;
	EXPECT_EQ(r.getBlendState(0), BlendState::GetPreset(BlendState::Alpha));
	EXPECT_EQ(r.getRasterizerState(0), RasterizerState::GetPreset(RasterizerState::SolidCullNone));
	EXPECT_EQ(r.getPSSampler(7, 0), SamplerState::GetPreset(SamplerState::ClampLinear));
	EXPECT_FALSE(r.getRT(0).has_value());

	// Blend set and set back: nothing; a sampler change on slot 2 records only that slot.
	r.setBlendState(BlendState::GetPreset(BlendState::Additive));
	r.setBlendState(BlendState::GetPreset(BlendState::Alpha));
	r.setPSSampler(2, SamplerState::GetPreset(SamplerState::RepeatNearest));
	r.setRasterizerState(RasterizerState::GetPreset(RasterizerState::SolidCullNoneScissor));
	r.pushDraw(3);
	// The Additive blend set back to Alpha leaves no command. RasterizerState comes before
	// PSSampler2 because dirty states follow type order, not call order.
	EXPECT_EQ(Recorded(r, preamble), (std::vector<Renderer2DCommand>{{T::RasterizerState, 1}, {T::PSSampler2, 1}}));
	EXPECT_EQ(r.getPSSampler(2, 1), SamplerState::GetPreset(SamplerState::RepeatNearest));
	// The device keeps what it got last: the next frame starts from it.
	r.flushStates();
	r.reset();
	// After reset, sampler slot 0 of the history holds the value last sent, not the ClampLinear
	// preset.
	EXPECT_EQ(r.getPSSampler(2, 0), SamplerState::GetPreset(SamplerState::RepeatNearest));
	EXPECT_EQ(r.getCurrentRasterizerState(), RasterizerState::GetPreset(RasterizerState::SolidCullNoneScissor));
}

// Constant uploads are never merged or compared. Each setConstants call closes the pending draw
// and gets its own SetConstants record, numbered from 0 since the preamble seeds none.
TEST(CommandList, ConstantsUploadsKeepCallOrderBeforeTheirDraw)
{
	const size_t preamble = PreambleSize();
	Renderer2DCommandRecorder r;
	const ConstantBufferBase buffer{32};
	const Float4 first[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
	const Float4 second[1] = {{9, 9, 9, 9}};
	r.pushDraw(6);
	r.setConstants(ShaderStage::Pixel, 1, buffer, first, 2);
	r.setConstants(ShaderStage::Vertex, 2, buffer, second, 1);
	r.pushDraw(3);
	EXPECT_EQ(Recorded(r, preamble),
	          (std::vector<Renderer2DCommand>{{T::Draw, 0}, {T::SetConstants, 0}, {T::SetConstants, 1}}));
	const Renderer2DConstantsRecord& a = r.getConstantsRecord(0);
	const Renderer2DConstantsRecord& b = r.getConstantsRecord(1);
	EXPECT_EQ(a.stage, ShaderStage::Pixel);
	EXPECT_EQ(a.slot, 1u);
	EXPECT_EQ(a.float4Count, 2u);
	EXPECT_EQ(r.getConstantsData(a.firstFloat4)[1], first[1]);
	// The second record's data starts at float4 2 because the first record packed its two float4s
	// at 0 and 1.
	EXPECT_EQ(b.firstFloat4, 2u);
	EXPECT_EQ(r.getConstantsData(b.firstFloat4)[0], second[0]);
	EXPECT_TRUE(b.buffer.has_value());
}
