// A fading scene is drawn, then covered by the manager's fade colour over the whole scene, whatever local
// transform the program left in force; read back from the resolved scene.
#include <cmath>
#include "graphics/Renderer2DGpuTest.hpp"
#include "graphics/Transformer2D.hpp"
#include "runtime/Scene.hpp"
#include "scene/SceneManager.hpp"

using namespace orb;

namespace
{
	enum class State : int32
	{
		Only,
	};

	struct NoData
	{
	};

	using Manager = SceneManager<State, NoData>;

	// Draws a white square at the top left, in its own (transformed) coordinates.
	class SquareScene : public IScene<State, NoData>
	{
	public:
		using IScene::IScene;
		void draw() const override { Rect{0, 0, 20, 20}.draw(ColorF{1, 1, 1, 1}); }
	};

	using FadeOverlay = test::Renderer2DGpuTest;

	int Channel(double square, double fade, double alpha)
	{
		return static_cast<int>(std::lround(255 * (square * (1 - alpha) + fade * alpha)));
	}
} // namespace

TEST_F(FadeOverlay, CoversTheWholeSceneInTheFadeColourUnderAnyLocalTransform)
{
	Manager manager;
	// Its alpha must not count.
	manager.setFadeColor(ColorF{0.2, 0.6, 1.0, 0.1});
	const SquareScene fading{State::Only, std::make_shared<NoData>(), &manager};
	ASSERT_EQ(Scene::Rect(), (Rect{0, 0, 80, 60}));

	struct Case
	{
		bool fadingIn;
		double t;
		double alpha;
	};
	const Case cases[] = {{true, 0.25, 0.75}, {true, 0.8, 0.2}, {false, 0.25, 0.25}, {false, 0.8, 0.8}};
	// Shrinks and shifts: an overlay drawn under it would miss the scene's top-left and bottom-right.
	const Mat3x2 local = Mat3x2::Scale(0.5).translated(30, 20);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << (c.fadingIn ? "fading in" : "fading out") << ", t " << c.t);
		m_graphics->clear();
		{
			const Transformer2D transform{local, Transformer2D::Target::SetLocal};
			c.fadingIn ? fading.drawFadingIn(c.t) : fading.drawFadingOut(c.t);
			EXPECT_EQ(m_renderer->getLocalTransform(), local) << "the overlay puts the transform back";
		}
		m_graphics->flush();

		const test::Pixel fade{Channel(0, 0.2, c.alpha), Channel(0, 0.6, c.alpha), Channel(0, 1.0, c.alpha), 255};
		const test::Pixel onSquare{Channel(1, 0.2, c.alpha), Channel(1, 0.6, c.alpha), Channel(1, 1.0, c.alpha),
		                           255};
		const test::PixelCase pixels[] = {
		    {0, 0, fade, "top-left corner"},
		    {79, 0, fade, "top-right corner"},
		    {0, 59, fade, "bottom-left corner"},
		    {79, 59, fade, "bottom-right corner"},
		    {10, 10, fade, "where the untransformed square would be"},
		    {35, 25, onSquare, "the scene's square, drawn under the overlay"},
		    {41, 31, fade, "just past the square"},
		};
		test::ExpectPixels(scene(), pixels, 2);
	}
}
