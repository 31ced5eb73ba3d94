#include "scene/SceneFadeOverlay.hpp"
#include "graphics/Transformer2D.hpp"
#include "runtime/Scene.hpp"

namespace orb::detail
{
	void DrawSceneFadeOverlay(const ColorF& color, const double alpha)
	{
		// The scene may have left a local transform in force; the overlay must still cover the whole scene.
		const Transformer2D identity{Mat3x2::Identity(), Transformer2D::Target::SetLocal};
		Scene::Rect().draw(ColorF{color.r, color.g, color.b, alpha});
	}
} // namespace orb::detail
