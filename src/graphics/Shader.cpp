/*
 * Shaders are created from files by the shader component and wrapped in a shared handle. Each
 * class's Tag frees the id through that component. The constructors and release first check that
 * the engine exists. When the shader component is absent, the handle holds the null id and no
 * error is raised.
 */
#include "Shader.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		constexpr StringView VSText = U"`VertexShader` must be initialized after engine setup.";
		constexpr StringView PSText = U"`PixelShader` must be initialized after engine setup.";

		// A handle of the null shader; the engine must exist before any handle is made.
		template <class Handle> std::shared_ptr<Handle> MakeNullHandle(const StringView text)
		{
			detail::CheckEngineForHandle(text);
			return std::make_shared<Handle>(detail::NullAssetID);
		}
	} // namespace

	// Called with the asset's id. If the shader component is already gone, nothing is released.
	void VertexShader::Tag::ReleaseAsset(const AssetID id)
	{
		if (auto* shader = detail::Engine<IOrbakShader>())
		{
			shader->releaseVS(id);
		}
	}

	void PixelShader::Tag::ReleaseAsset(const AssetID id)
	{
		if (auto* shader = detail::Engine<IOrbakShader>())
		{
			shader->releasePS(id);
		}
	}

	VertexShader::VertexShader() : m_handle{MakeNullHandle<Handle>(VSText)} {}

	VertexShader::VertexShader(const String& path, const Array<ConstantBufferBinding>& bindings)
	{
		detail::CheckEngineForHandle(VSText);
		IOrbakShader* shader = detail::Engine<IOrbakShader>();
		// Falling back to the null id keeps m_handle set, so id() has a handle to dereference.
		m_handle = std::make_shared<Handle>(shader ? shader->createVSFromFile(path, bindings) : detail::NullAssetID);
	}

	void VertexShader::release()
	{
		// Only this object's share of the old handle is dropped. Copies of the shader keep theirs.
		m_handle = MakeNullHandle<Handle>(VSText);
	}

	PixelShader::PixelShader() : m_handle{MakeNullHandle<Handle>(PSText)} {}

	PixelShader::PixelShader(const String& path, const Array<ConstantBufferBinding>& bindings)
	{
		detail::CheckEngineForHandle(PSText);
		IOrbakShader* shader = detail::Engine<IOrbakShader>();
		m_handle = std::make_shared<Handle>(shader ? shader->createPSFromFile(path, bindings) : detail::NullAssetID);
	}

	void PixelShader::release()
	{
		m_handle = MakeNullHandle<Handle>(PSText);
	}
} // namespace orb
