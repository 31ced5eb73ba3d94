/*
 * Creates the render target through the engine's texture component, after an engine check, and
 * reports the creation to the profiler.
 */
#include "RenderTexture.hpp"
#include "IOrbakTexture.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Profiler.hpp"

namespace orb
{
	RenderTexture::RenderTexture(const Point& size, const TextureFormat& format)
	{
		detail::CheckEngineForHandle(U"`Texture` must be initialized after engine setup.");
		m_handle = std::make_shared<AssetHandle<Tag>>(detail::Engine<IOrbakTexture>()->createRT(size, format));
		Profiler::ReportAssetCreation();
	}

} // namespace orb
