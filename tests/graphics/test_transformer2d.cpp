// Transforms, viewport and pipeline states of the 2D renderer changed through the free functions and the
// scope objects, read back from the renderer and the cursor of an engine context.
#include <gtest/gtest.h>
#include <functional>
#include <utility>
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/Renderer2D.hpp"
#include "graphics/ScopedRenderStates2D.hpp"
#include "graphics/ScopedViewport2D.hpp"
#include "graphics/Transformer2D.hpp"
#include "runtime/EngineContext.hpp"
#include "window/Cursor.hpp"

using namespace orb;

namespace
{
	using Target = Transformer2D::Target;

	// Checks the Renderer2D and Cursor free functions and the scope objects Transformer2D,
	// ScopedViewport2D and ScopedRenderStates2D against the renderer of an engine context. The
	// fixture builds an EngineContext as a member before SetUp runs. SetUp then puts non-identity
	// local and camera matrices on both renderer and cursor, so a restored value can be told from
	// a reset one, and ExpectStart checks all four. The tests build each scope object, read the
	// state it applied, and check what is back after it is destroyed or moved from. One test runs
	// the facades before any context exists.
	const Mat3x2 StartLocal = Mat3x2::Scale(3);
	// Local is a scale and camera a translation, so writing to the wrong matrix shows up in the
	// comparison.
	const Mat3x2 StartCamera = Mat3x2::Translate(-7, 2);

	class Transformer2DTest : public ::testing::Test
	{
	protected:
		// m_context is built before SetUp runs, so these setters reach its renderer and cursor.
		void SetUp() override
		{
			Renderer2D::SetLocalTransform(StartLocal);
			Renderer2D::SetCameraTransform(StartCamera);
			Cursor::SetLocalTransform(StartLocal);
			Cursor::SetCameraTransform(StartCamera);
		}

		// Checks that all four matrices are back at the values SetUp gave them.
		static void ExpectStart()
		{
			EXPECT_EQ(Renderer2D::GetLocalTransform(), StartLocal);
			EXPECT_EQ(Renderer2D::GetCameraTransform(), StartCamera);
			EXPECT_EQ(Cursor::GetLocalTransform(), StartLocal);
			EXPECT_EQ(Cursor::GetCameraTransform(), StartCamera);
		}

		// A fresh context per test, so viewport and render states start at the renderer's
		// defaults; SetUp sets only the matrices.
		EngineContext m_context;
	};

	// Shorthands for preset lookups, which keep the state tables readable.
	BlendState Blend(BlendState::Preset p)
	{
		return BlendState::GetPreset(p);
	}
	RasterizerState Rasterizer(RasterizerState::Preset p)
	{
		return RasterizerState::GetPreset(p);
	}
	SamplerState Sampler(SamplerState::Preset p)
	{
		return SamplerState::GetPreset(p);
	}
} // namespace

TEST(Renderer2DFacades, WithoutAnEngineAnswerWhatAFreshRendererStartsWith)
{
	// Read before any EngineContext exists in this test, to compare later with a fresh renderer.
	const BlendState blend = Renderer2D::GetBlendState();
	const RasterizerState rasterizer = Renderer2D::GetRasterizerState();
	const SamplerState sampler = Renderer2D::GetSamplerState(0);
	// Nothing to change and nothing to restore: no crash either way.
	{
		const Transformer2D transformer{Mat3x2::Scale(2), true, Target::SetCamera};
		const ScopedViewport2D viewport{1, 2, 3, 4};
		const ScopedRenderStates2D states{Blend(BlendState::Additive), Rasterizer(RasterizerState::WireframeCullNone),
		                                  Sampler(SamplerState::RepeatNearest)};
		// This setter is ignored too: the getter below still answers identity.
		Renderer2D::SetLocalTransform(Mat3x2::Scale(5));
	}
	EXPECT_EQ(Renderer2D::GetLocalTransform(), Mat3x2::Identity());
	EXPECT_EQ(Renderer2D::GetCameraTransform(), Mat3x2::Identity());
	EXPECT_FALSE(Renderer2D::GetViewport().has_value());
	// Without an engine, slot 8 also answers ClampLinear.
	EXPECT_EQ(Renderer2D::GetSamplerState(8), Sampler(SamplerState::ClampLinear));

	EngineContext context;
	// Only now does an engine renderer exist; its fresh state must equal what the facades answered
	// without it.
	const IOrbakRenderer2D* renderer = detail::Engine<IOrbakRenderer2D>();
	ASSERT_NE(renderer, nullptr);
	EXPECT_EQ(renderer->getBlendState(), blend);
	EXPECT_EQ(renderer->getRasterizerState(), rasterizer);
	EXPECT_EQ(renderer->getSamplerState(0), sampler);
	EXPECT_EQ(renderer->getLocalTransform(), Mat3x2::Identity());
	EXPECT_EQ(renderer->getCameraTransform(), Mat3x2::Identity());
	EXPECT_FALSE(renderer->getViewport().has_value());
}

TEST(Renderer2DFacades, ForwardToTheRenderer)
{
	EngineContext context;
	IOrbakRenderer2D* renderer = detail::Engine<IOrbakRenderer2D>();
	ASSERT_NE(renderer, nullptr);

	Renderer2D::SetBlendState(Blend(BlendState::Multiply));
	EXPECT_EQ(renderer->getBlendState(), Blend(BlendState::Multiply));
	Renderer2D::SetRasterizerState(Rasterizer(RasterizerState::SolidCullNoneScissor));
	EXPECT_EQ(renderer->getRasterizerState(), Rasterizer(RasterizerState::SolidCullNoneScissor));
	Renderer2D::SetLocalTransform(Mat3x2::Rotate(1));
	EXPECT_EQ(renderer->getLocalTransform(), Mat3x2::Rotate(1));
	Renderer2D::SetCameraTransform(Mat3x2::Scale(4));
	EXPECT_EQ(renderer->getCameraTransform(), Mat3x2::Scale(4));
	Renderer2D::SetViewport(Rect{5, 6, 7, 8});
	EXPECT_EQ(renderer->getViewport(), (Rect{5, 6, 7, 8}));
	// none clears the viewport back to no value.
	Renderer2D::SetViewport(none);
	EXPECT_FALSE(renderer->getViewport().has_value());

	// The setter addresses slot 0 only; the getter reads every real slot and answers above them itself.
	Renderer2D::SetSamplerState(Sampler(SamplerState::MirrorNearest));
	EXPECT_EQ(renderer->getSamplerState(0), Sampler(SamplerState::MirrorNearest));
	EXPECT_EQ(renderer->getSamplerState(1), Sampler(SamplerState::ClampLinear));
	// Slot 7 is set on the renderer directly, because the facade setter reaches only slot 0.
	renderer->setSamplerState(7, Sampler(SamplerState::RepeatNearest));
	const struct
	{
		uint32 slot;
		SamplerState expected;
	} slots[] = {
	    {0, Sampler(SamplerState::MirrorNearest)},
	    {7, Sampler(SamplerState::RepeatNearest)},
	    {8, Sampler(SamplerState::ClampLinear)},
	    {0xFFFFFFFFu, Sampler(SamplerState::ClampLinear)},
	};
	// 0xFFFFFFFF is 7 modulo 8, so an index that wrapped would return slot 7's RepeatNearest
	// instead of ClampLinear.
	for (const auto& s : slots)
	{
		EXPECT_EQ(Renderer2D::GetSamplerState(s.slot), s.expected) << "slot " << s.slot;
	}
}

TEST_F(Transformer2DTest, NestedPushesComposeAndEachScopeRestoresWhatItSaw)
{
	// Starts from identity so the composed translations can be compared directly.
	Renderer2D::SetLocalTransform(Mat3x2::Identity());
	{
		const Transformer2D outer{Mat3x2::Translate(10, 0)};
		{
			const Transformer2D inner{Mat3x2::Translate(0, 5)};
			// Pushes compose: translate (10, 0) followed by (0, 5) gives translate (10, 5).
			EXPECT_EQ(Renderer2D::GetLocalTransform(), Mat3x2::Translate(10, 5));
		}
		EXPECT_EQ(Renderer2D::GetLocalTransform(), Mat3x2::Translate(10, 0));
	}
	EXPECT_EQ(Renderer2D::GetLocalTransform(), Mat3x2::Identity());

	// The inner matrix applies first: (0, 0) moves right by 1, then doubles.
	Renderer2D::SetLocalTransform(StartLocal);
	{
		const Transformer2D outer{Mat3x2::Scale(2)};
		{
			// The start scale of 3 applies last, so the point ends at (1 x 2 x 3, 0) = (6, 0); the
			// left factor of a product acts first.
			const Transformer2D inner{Mat3x2::Translate(1, 0)};
			EXPECT_EQ(Renderer2D::GetLocalTransform().transform(Float2{0, 0}), (Float2{6, 0}));
			// Whatever happens inside a scope, its end puts back the saved matrix, not an inverse.
			Renderer2D::SetLocalTransform(Mat3x2::Scale(0));
		}
		// The inner scope restored the outer's composed matrix, not the Scale(0) set inside it.
		EXPECT_EQ(Renderer2D::GetLocalTransform(), Mat3x2::Scale(2) * StartLocal);
	}
	ExpectStart();
}

TEST_F(Transformer2DTest, EachTargetAddressesOneMatrixAndRestoresIt)
{
	// Push targets compose m onto the previous matrix of their kind, set targets replace it, and
	// the other matrix stays untouched.
	const Mat3x2 m = Mat3x2::Translate(4, 9);
	const struct
	{
		Target target;
		Mat3x2 local, camera;
	} cases[] = {
	    {Target::PushLocal, m * StartLocal, StartCamera},
	    {Target::PushCamera, StartLocal, m * StartCamera},
	    {Target::SetLocal, m, StartCamera},
	    {Target::SetCamera, StartLocal, m},
	};
	for (const auto& c : cases)
	{
		// Names the failing target by its enum value.
		SCOPED_TRACE(static_cast<int>(c.target));
		{
			const Transformer2D transformer{m, c.target};
			EXPECT_EQ(Renderer2D::GetLocalTransform(), c.local);
			EXPECT_EQ(Renderer2D::GetCameraTransform(), c.camera);
		}
		ExpectStart();
	}
}

TEST_F(Transformer2DTest, CursorTransformsFollowOnlyWhenAsked)
{
	const Mat3x2 g = Mat3x2::Scale(2);
	const Mat3x2 k = Mat3x2::Translate(0, 30);

	// Not asked: the cursor keeps its matrices, and a change made inside the scope is not undone.
	{
		// With false, the cursor matrices are left out both on entry and on exit.
		const Transformer2D transformer{g, false, Target::PushCamera};
		EXPECT_EQ(Cursor::GetCameraTransform(), StartCamera);
		Cursor::SetCameraTransform(k);
	}
	EXPECT_EQ(Cursor::GetCameraTransform(), k);
	EXPECT_EQ(Renderer2D::GetCameraTransform(), StartCamera);
	// Puts the cursor back by hand before the table, since that scope did not.
	Cursor::SetCameraTransform(StartCamera);

	// With true, the cursor gets the same g on the same target; with a second matrix it gets k
	// instead, while the renderer still gets g.
	const struct
	{
		const char* what;
		Target target;
		bool separateCursorMatrix;
		Mat3x2 cursorLocal, cursorCamera;
	} cases[] = {
	    {"same matrix, push local", Target::PushLocal, false, g * StartLocal, StartCamera},
	    {"same matrix, set camera", Target::SetCamera, false, StartLocal, g},
	    {"own matrix, push camera", Target::PushCamera, true, StartLocal, k * StartCamera},
	    {"own matrix, set local", Target::SetLocal, true, k, StartCamera},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		{
			const Transformer2D transformer =
			    c.separateCursorMatrix ? Transformer2D{g, k, c.target} : Transformer2D{g, true, c.target};
			EXPECT_EQ(Cursor::GetLocalTransform(), c.cursorLocal);
			EXPECT_EQ(Cursor::GetCameraTransform(), c.cursorCamera);
			// The renderer's expected matrix follows the target: camera or local, with g composed
			// onto the start matrix for pushes and g alone for sets. For example, PushCamera gives
			// g * StartCamera.
			const bool camera = c.target == Target::PushCamera || c.target == Target::SetCamera;
			const bool push = c.target == Target::PushLocal || c.target == Target::PushCamera;
			const Mat3x2 old = camera ? StartCamera : StartLocal;
			EXPECT_EQ(camera ? Renderer2D::GetCameraTransform() : Renderer2D::GetLocalTransform(), push ? g * old : g);
		}
		// Both the renderer and the cursor are back at the start matrices after each scope.
		ExpectStart();
	}
}

TEST_F(Transformer2DTest, ScopedViewportRestoresTheSavedViewportInEveryForm)
{
	const Rect r{1, 2, 30, 40};
	const struct
	{
		const char* form;
		// Each form is built through a function so that one loop can check them all against the
		// same r = (1, 2, 30, 40).
		std::function<ScopedViewport2D()> make;
	} forms[] = {
	    {"optional", [&] { return ScopedViewport2D{Optional<Rect>{r}}; }},
	    {"x, y, w, h",
	     [&] {
		     return ScopedViewport2D{1, 2, 30, 40};
	     }},
	    {"pos, w, h",
	     [&] {
		     return ScopedViewport2D{Point{1, 2}, 30, 40};
	     }},
	    {"x, y, size",
	     [&] {
		     return ScopedViewport2D{1, 2, Point{30, 40}};
	     }},
	    {"pos, size",
	     [&] {
		     return ScopedViewport2D{Point{1, 2}, Point{30, 40}};
	     }},
	};
	for (const auto& f : forms)
	{
		SCOPED_TRACE(f.form);
		// Each form's scope must leave the viewport unset for the next one; the fresh context
		// starts unset.
		ASSERT_FALSE(Renderer2D::GetViewport().has_value());
		{
			const ScopedViewport2D viewport = f.make();
			EXPECT_EQ(Renderer2D::GetViewport(), r);
		}
		EXPECT_FALSE(Renderer2D::GetViewport().has_value());
	}

	// An empty viewport inside a set one, and a change made inside: the outer value comes back.
	const ScopedViewport2D outer{r};
	{
		// none inside a set viewport clears it for this scope only.
		const ScopedViewport2D whole{none};
		EXPECT_FALSE(Renderer2D::GetViewport().has_value());
		Renderer2D::SetViewport(Rect{0, 0, 1, 1});
	}
	// The inner scope restored r and overrode the Rect{0, 0, 1, 1} set inside it.
	EXPECT_EQ(Renderer2D::GetViewport(), r);
}

TEST_F(Transformer2DTest, ScopedRenderStatesRestoreAllThreeWhateverTheScopeSet)
{
	const BlendState blend = Blend(BlendState::Premultiplied);
	const RasterizerState rasterizer = Rasterizer(RasterizerState::SolidCullFront);
	const SamplerState sampler = Sampler(SamplerState::BorderLinear);
	// Non-default states come first, so restoring can be told apart from resetting.
	Renderer2D::SetBlendState(blend);
	Renderer2D::SetRasterizerState(rasterizer);
	// Without a slot the setter writes slot 0, which is the slot the scope and the checks use.
	Renderer2D::SetSamplerState(sampler);
	{
		const ScopedRenderStates2D states{Blend(BlendState::Additive), Rasterizer(RasterizerState::WireframeCullNone),
		                                  Sampler(SamplerState::RepeatNearest)};
		EXPECT_EQ(Renderer2D::GetBlendState(), Blend(BlendState::Additive));
		EXPECT_EQ(Renderer2D::GetRasterizerState(), Rasterizer(RasterizerState::WireframeCullNone));
		EXPECT_EQ(Renderer2D::GetSamplerState(0), Sampler(SamplerState::RepeatNearest));
		// Changes made inside the scope must not survive its end.
		Renderer2D::SetBlendState(Blend(BlendState::Subtractive));
		Renderer2D::SetRasterizerState(Rasterizer(RasterizerState::AntialiasedLine));
		Renderer2D::SetSamplerState(Sampler(SamplerState::MirrorAniso));
	}
	EXPECT_EQ(Renderer2D::GetBlendState(), blend);
	EXPECT_EQ(Renderer2D::GetRasterizerState(), rasterizer);
	EXPECT_EQ(Renderer2D::GetSamplerState(0), sampler);
}

TEST_F(Transformer2DTest, AMovedFromScopeRestoresNothing)
{
	const Mat3x2 changed = Mat3x2::Scale(9);
	{
		Transformer2D transformer{Mat3x2::Translate(1, 1), true};
		ScopedViewport2D viewport{0, 0, 5, 5};
		ScopedRenderStates2D states{Blend(BlendState::Opaque), Rasterizer(RasterizerState::SolidCullNone),
		                            Sampler(SamplerState::ClampNearest)};
		{
			// Moving hands the saved state to the new objects, and their destruction at the end of
			// this block restores the starting values.
			const Transformer2D movedTransformer{std::move(transformer)};
			const ScopedViewport2D movedViewport{std::move(viewport)};
			const ScopedRenderStates2D movedStates{std::move(states)};
		}
		// The moved-to objects restored this; a fresh renderer's blend state equals a default
		// BlendState.
		ExpectStart();
		EXPECT_FALSE(Renderer2D::GetViewport().has_value());
		EXPECT_EQ(Renderer2D::GetBlendState(), BlendState{});
		// These changes come after the move, and the moved-from objects at the end of the outer
		// block must leave them in place.
		Renderer2D::SetLocalTransform(changed);
		Cursor::SetLocalTransform(changed);
		Renderer2D::SetViewport(Rect{3, 3, 3, 3});
		Renderer2D::SetBlendState(Blend(BlendState::Multiply2X));
	}
	// Nothing was undone: the moved-from objects restored no transform, cursor matrix, viewport or
	// blend state.
	EXPECT_EQ(Renderer2D::GetLocalTransform(), changed);
	EXPECT_EQ(Cursor::GetLocalTransform(), changed);
	EXPECT_EQ(Renderer2D::GetViewport(), (Rect{3, 3, 3, 3}));
	EXPECT_EQ(Renderer2D::GetBlendState(), Blend(BlendState::Multiply2X));
}
