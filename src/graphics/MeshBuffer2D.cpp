#include "MeshBuffer2D.hpp"
#include <algorithm>
#include <limits>
#include "IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	void MeshBuffer2D::draw(const Texture& texture) const
	{
		// Clamped rather than wrapped: a wrapped count would draw an arbitrary prefix. 65535 is a multiple of 3.
		const auto count = static_cast<uint16>(std::min<size_t>(indices.size(), std::numeric_limits<uint16>::max()));
		if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
		{
			renderer->addMeshBuffer(texture, *this, 0, count);
		}
	}
} // namespace orb
