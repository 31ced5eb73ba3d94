/*
 * Implements the Direct3D 11 2D renderer as record-then-replay. Each shape or texture call has a
 * Vertex2DBuilder write vertices and indices into sprite-batch memory obtained through
 * m_bufferRequest, and then records the pixel shader, texture and index count in m_commands; no
 * GPU call is made at that point. flush() replays the list: it uploads batches, applies states,
 * binds textures, shaders and constant buffers, and issues DrawIndexed with running offsets, then
 * endFrame clears the recording for the next frame. init must run once, after the shader and
 * texture components, to load the standard shaders, the input layout, the sprite batch and the
 * box-shadow texture. drawFullscreen is separate: it composes the scene into the letterboxed back
 * buffer with one vertexless triangle.
 */
#include "CRenderer2D_D3D11.hpp"
#include <algorithm>
#include <cmath>
#include "CGraphics_D3D11.hpp"
#include "CShader_D3D11.hpp"
#include "CTexture_D3D11.hpp"
#include "D3D11FramePacing.hpp"
#include "D3D11RenderTarget.hpp"
#include "D3D11StateCaches.hpp"
#include "LineStringPieces.hpp"
#include "Vertex2DBuilder.hpp"
#include "foundation/Error.hpp"
#include "foundation/Resource.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakProfiler.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakRenderer2D* IOrbakRenderer2D::Create()
	{
		return new CRenderer2D_D3D11();
	}

	namespace detail
	{
		// Packs the six coefficients of m * screen into two float4s: first _11, _12 together with
		// the translation _31, _32, then _21, _22 padded with 0 and 1. Transform and Viewport
		// commands both call this, so a change to either matrix rewrites the whole transform.
		void WriteTransform(VSConstants2D& constants, const Mat3x2& m, const Mat3x2& screen) noexcept
		{
			const Mat3x2 p = m * screen;
			constants.transform[0] = Float4{p._11, p._12, p._31, p._32};
			constants.transform[1] = Float4{p._21, p._22, 0.0f, 1.0f};
		}
	} // namespace detail

	CRenderer2D_D3D11::CRenderer2D_D3D11() = default;

	CRenderer2D_D3D11::~CRenderer2D_D3D11()
	{
		LOG_TRACE(U"CRenderer2D_D3D11::~CRenderer2D_D3D11()");
		// Reverse order of the members.
		m_customPS.reset();
		m_boxShadowTexture.reset();
		// The buffer-request callback holds this as its context, so it is cleared before the batch
		// and recorder it feeds.
		m_bufferRequest = {};
		m_commands.reset();
		m_spriteBatch.reset();
		m_inputLayout.Reset();
		m_standardPS.clear();
		m_standardVS.clear();
	}

	void CRenderer2D_D3D11::init(ID3D11Device* device, ID3D11DeviceContext* context)
	{
		LOG_TRACE(U"CRenderer2D_D3D11::init()");
		// Stores raw pointers that this class does not own; they must stay valid for as long as
		// replay or drawFullscreen can run.
		m_device = device;
		m_context = context;

		const Array<ConstantBufferBinding> vsBindings{{U"VSConstants2D", 0}};
		// The push order is an index contract: replay uses index 0 as the sprite shader, and
		// drawFullscreen indexes this array by EngineShaderSlot, so reordering these calls breaks
		// both.
		m_standardVS.push_back(VertexShader{Resource(U"engine/shader/sprite.vs"), vsBindings});
		m_standardVS.push_back(VertexShader{Resource(U"engine/shader/fullscreen_triangle_resolve.vs"),
		                                    {{U"VSConstantsFullscreenTriangle", 0}}});
		m_standardVS.push_back(VertexShader{Resource(U"engine/shader/fullscreen_triangle_draw.vs"), {}});
		for (const auto& vs : m_standardVS)
		{
			if (vs.isEmpty())
			{
				throw EngineError{U"CRenderer2D_D3D11::m_standardVS initialization failed"};
			}
		}

		const Array<ConstantBufferBinding> psBindings{{U"PSConstants2D", 0}};
		// The pixel shaders are pushed in the order that recordDraw and drawFullscreen use when
		// they index m_standardPSIDs by EngineShaderSlot.
		for (const char32* name :
		     {U"engine/shader/shape.ps", U"engine/shader/texture.ps", U"engine/shader/square_dot.ps",
		      U"engine/shader/round_dot.ps", U"engine/shader/sdf.ps"})
		{
			m_standardPS.push_back(PixelShader{Resource(name), psBindings});
		}
		m_standardPS.push_back(PixelShader{Resource(U"engine/shader/fullscreen_triangle_resolve.ps"), {}});
		m_standardPS.push_back(PixelShader{Resource(U"engine/shader/fullscreen_triangle_draw.ps"), {}});
		for (size_t i = 0; i < m_standardPS.size(); ++i)
		{
			if (m_standardPS[i].isEmpty())
			{
				throw EngineError{U"CRenderer2D_D3D11::m_standardPS initialization failed"};
			}
			// IDs are cached so that recording picks a shader by slot without touching the
			// PixelShader objects.
			m_standardPSIDs[i] = m_standardPS[i].id();
		}

		auto* shader = dynamic_cast<CShader_D3D11*>(detail::Engine<IOrbakShader>());
		// If the shader component is not the D3D11 one, an empty binary is passed to
		// CreateInputLayout.
		const ShaderBinary binary = shader ? shader->getBinaryVS(m_standardVS[0].id()) : ShaderBinary{};
		// The vertex is 32 bytes: a float2 position at offset 0, a float2 texcoord at 8 and a
		// float4 color at 16. These offsets must match Vertex2D and the input signature of
		// sprite.vs.
		const D3D11_INPUT_ELEMENT_DESC layout[3] = {
		    {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
		    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
		    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0},
		};
		if (FAILED(m_device->CreateInputLayout(layout, 3, binary.data, binary.size, m_inputLayout.GetAddressOf())))
		{
			throw EngineError{U"ID3D11Device::CreateInputLayout() failed"};
		}

		if (!m_spriteBatch.init(device, context))
		{
			throw EngineError{U"D3D11SpriteBatch::init() failed"};
		}

		// The captureless lambda plus the this context form the callback that the builders use to
		// ask for memory. Because it holds this, it is valid only while this object stays at the
		// same address.
		m_bufferRequest = BufferRequestCallback{
		    [](void* self, const uint16 vertexCount, const uint16 indexCount)
		    { return static_cast<CRenderer2D_D3D11*>(self)->requestBuffer(vertexCount, indexCount); },
		    this};

		// The box-shadow chain is a 256 base followed by five mips, each half the previous size,
		// down to 8.
		const Image base{Resource(U"engine/texture/box-shadow/256.png")};
		Array<Image> mips;
		for (const char32* name : {U"engine/texture/box-shadow/128.png", U"engine/texture/box-shadow/64.png",
		                           U"engine/texture/box-shadow/32.png", U"engine/texture/box-shadow/16.png",
		                           U"engine/texture/box-shadow/8.png"})
		{
			mips.push_back(Image{Resource(name)});
		}
		m_boxShadowTexture.emplace(base, mips, TextureDesc::Mipped);
		if (m_boxShadowTexture->isEmpty())
		{
			throw EngineError{U"Failed to create CRenderer2D_D3D11::m_boxShadowTexture"};
		}

		LOG_INFO(U"ℹ️ CRenderer2D_D3D11 initialized");
	}

	std::tuple<Vertex2D*, uint16*, uint16> CRenderer2D_D3D11::requestBuffer(const uint16 vertexCount,
	                                                                        const uint16 indexCount)
	{
		// The recorder is handed to the sprite batch so that a request which needs new buffer
		// space can record into the same command list.
		return m_spriteBatch.requestBuffer(vertexCount, indexCount, m_commands);
	}

	void CRenderer2D_D3D11::flush()
	{
		// endFrame runs whether or not replay throws, so a failed frame's commands never carry
		// into the next one; the exception is then rethrown.
		try
		{
			replay();
		}
		catch (...)
		{
			endFrame();
			throw;
		}
		endFrame();
	}

	void CRenderer2D_D3D11::endFrame()
	{
		// The custom pixel shader does not survive the frame; it has to be set again each frame.
		m_customPS.reset();
		m_spriteBatch.reset();
		m_commands.reset();
		// The recording kept the frame's textures alive; from here an ID may be freed and handed out again.
		m_lastTexture = {};
	}

	void CRenderer2D_D3D11::replay()
	{
		// Commits state changes still pending in the recorder, so the list walked below is
		// complete.
		m_commands.flushStates();

		auto* graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
		auto* textures = dynamic_cast<CTexture_D3D11*>(detail::Engine<IOrbakTexture>());
		auto* shaders = dynamic_cast<CShader_D3D11*>(detail::Engine<IOrbakShader>());
		// If a component or the render target is missing, nothing is drawn, and flush still
		// discards the recording through endFrame.
		if (!graphics || !textures || !shaders || !m_context || !graphics->getRenderTarget())
		{
			return;
		}

		// These are the baseline bindings before the list runs: the input layout, the sprite
		// vertex shader, and the renderer's own constant buffers at slot 0. SetConstants commands
		// may later rebind slots.
		m_context->IASetInputLayout(m_inputLayout.Get());
		shaders->setVS(m_standardVS[0].id());
		m_context->VSSetConstantBuffers(0, 1, m_vsConstants2D.buffer.getPtr());
		m_context->PSSetConstantBuffers(0, 1, m_psConstants2D.buffer.getPtr());

		const Point sceneSize = graphics->getSceneSize();
		Mat3x2 screen = detail::ScreenMatrix(static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y));
		Mat3x2 transform = Mat3x2::Identity();
		// These are the current batch's offsets in the rings. Each Draw uses startIndex and then
		// advances it. For example, after an upload giving startIndex 120, draws of 6 and 12
		// indices cover 120-125 and then 126-137.
		uint32 startIndex = 0;
		uint32 baseVertex = 0;
		// A batch whose upload failed has nothing valid in the rings: its draws are skipped.
		bool batchValid = true;
		uint64 drawCalls = 0;
		uint64 indexTotal = 0;

		for (const auto& command : m_commands.getList())
		{
			const uint32 i = command.index;
			switch (command.type)
			{
			case Renderer2DCommandType::Draw:
			{
				const uint32 n = m_commands.getDraw(i);
				if (batchValid)
				{
					// Constants are uploaded only just before a draw and only when dirty, so
					// several state changes between two draws cost one upload.
					m_vsConstants2D.uploadIfDirty();
					m_psConstants2D.uploadIfDirty();
					m_context->DrawIndexed(n, startIndex, static_cast<INT>(baseVertex));
					++drawCalls;
					indexTotal += n;
				}
				// startIndex advances even for a skipped draw; the next UpdateBuffers resets it
				// anyway.
				startIndex += n;
				break;
			}
			case Renderer2DCommandType::SetBuffers:
				m_spriteBatch.setBuffers();
				break;
			case Renderer2DCommandType::UpdateBuffers:
			{
				const BatchUploadInfo info = m_spriteBatch.updateBuffers(i);
				// An index count of 0 from the upload marks a failed batch, and every draw until
				// the next UpdateBuffers is skipped.
				batchValid = (info.indexCount != 0);
				startIndex = info.startIndexLocation;
				baseVertex = info.baseVertexLocation;
				break;
			}
			case Renderer2DCommandType::ColorMul:
				m_vsConstants2D.data.colorMul = m_commands.getColorMul(i);
				m_vsConstants2D.dirty = true;
				break;
			case Renderer2DCommandType::ColorAdd:
				m_psConstants2D.data.colorAdd = m_commands.getColorAdd(i);
				m_psConstants2D.dirty = true;
				break;
			case Renderer2DCommandType::BlendState:
				graphics->getBlendState()->set(m_commands.getBlendState(i));
				break;
			case Renderer2DCommandType::RasterizerState:
				graphics->getRasterizerState()->set(m_commands.getRasterizerState(i));
				break;
			case Renderer2DCommandType::Transform:
				transform = m_commands.getCombinedTransform(i);
				detail::WriteTransform(m_vsConstants2D.data, transform, screen);
				m_vsConstants2D.dirty = true;
				break;
			case Renderer2DCommandType::SetPS:
				// NoneID leaves the pixel shader that is currently bound unchanged.
				if (const uint32 id = m_commands.getPS(i); id != Renderer2DCommandRecorder::NoneID)
				{
					shaders->setPS(id);
				}
				break;
			case Renderer2DCommandType::SetConstants:
			{
				const Renderer2DConstantsRecord& record = m_commands.getConstantsRecord(i);
				// An empty record, or one without a buffer, is skipped entirely: it is neither
				// bound nor updated.
				if (record.float4Count == 0 || !record.buffer)
				{
					break;
				}
				// Stages other than vertex and pixel get no binding here, but the buffer is still
				// updated below.
				if (record.stage == ShaderStage::Vertex)
				{
					m_context->VSSetConstantBuffers(record.slot, 1, record.buffer->getPtr());
				}
				else if (record.stage == ShaderStage::Pixel)
				{
					m_context->PSSetConstantBuffers(record.slot, 1, record.buffer->getPtr());
				}
				auto buffer = *record.buffer;
				// The size is in bytes at 16 per float4; for example, 3 float4s write 48 bytes.
				buffer._update(m_commands.getConstantsData(record.firstFloat4), record.float4Count * 16ull);
				break;
			}
			case Renderer2DCommandType::SetRT:
				// With a render texture, its RTV from the texture component becomes the target;
				// with none, the render target object picks its target through setRenderTarget(1).
				if (const auto& rt = m_commands.getRT(i))
				{
					graphics->getRenderTarget()->setRenderTargetView(textures->getRTV(rt->id()));
				}
				else
				{
					graphics->getRenderTarget()->setRenderTarget(1);
				}
				break;
			case Renderer2DCommandType::ScissorRect:
				graphics->getRasterizerState()->setScissorRect(m_commands.getScissorRect(i));
				break;
			case Renderer2DCommandType::Viewport:
			{
				// No viewport means the whole scene: a 1280x720 scene gives (0, 0, 1280, 720). The
				// screen matrix is rebuilt from the viewport's size and the transform is
				// rewritten, so coordinates map onto the viewport rather than the scene.
				const Optional<Rect>& v = m_commands.getViewport(i);
				D3D11_VIEWPORT viewport{};
				viewport.TopLeftX = v ? static_cast<float>(v->x) : 0.0f;
				viewport.TopLeftY = v ? static_cast<float>(v->y) : 0.0f;
				viewport.Width = static_cast<float>(v ? v->w : sceneSize.x);
				viewport.Height = static_cast<float>(v ? v->h : sceneSize.y);
				viewport.MinDepth = 0.0f;
				viewport.MaxDepth = 1.0f;
				m_context->RSSetViewports(1, &viewport);
				screen = detail::ScreenMatrix(viewport.Width, viewport.Height);
				detail::WriteTransform(m_vsConstants2D.data, transform, screen);
				m_vsConstants2D.dirty = true;
				break;
			}
			case Renderer2DCommandType::SDFParams:
				m_psConstants2D.data.sdfParam = m_commands.getSDFParameters(i);
				m_psConstants2D.dirty = true;
				break;
			case Renderer2DCommandType::InternalPSConstants:
				m_psConstants2D.data.internal = m_commands.getInternalPSConstants(i);
				m_psConstants2D.dirty = true;
				break;
			default:
			{
				// Sampler and texture commands are contiguous ranges starting at PSSampler0 and
				// PSTexture0, and the slot is the offset from that start: PSTexture0 + 2 targets
				// slot 2. Types outside both ranges are ignored.
				const auto type = static_cast<uint32>(command.type);
				const auto sampler0 = static_cast<uint32>(Renderer2DCommandType::PSSampler0);
				const auto texture0 = static_cast<uint32>(Renderer2DCommandType::PSTexture0);
				if (sampler0 <= type && type < sampler0 + Renderer2DCommandRecorder::SamplerSlotCount)
				{
					const uint32 slot = type - sampler0;
					graphics->getSamplerState()->setPS(slot, m_commands.getPSSampler(slot, i));
				}
				else if (texture0 <= type && type < texture0 + Renderer2DCommandRecorder::TextureSlotCount)
				{
					const uint32 slot = type - texture0;
					const uint32 id = m_commands.getPSTexture(slot, i);
					if (id == Renderer2DCommandRecorder::NoneID)
					{
						// NoneID unbinds the slot by setting a null shader resource view.
						ID3D11ShaderResourceView* const none[1] = {nullptr};
						m_context->PSSetShaderResources(slot, 1, none);
					}
					else
					{
						m_context->PSSetShaderResources(slot, 1, textures->getSRVPtr(id));
					}
				}
				break;
			}
			}
		}

		if (auto* profiler = detail::Engine<IOrbakProfiler>())
		{
			// The triangle count assumes triangle lists: 600 indices report 200 triangles.
			profiler->reportDrawcalls(drawCalls, indexTotal / 3);
		}
	}

	// The setters below only record the change in m_commands; replay applies it later.
	void CRenderer2D_D3D11::setColorMul(const Float4& color)
	{
		m_commands.setColorMul(color);
	}

	ColorF CRenderer2D_D3D11::getColorMul() const
	{
		// The getters read the recorder's latest recorded value, not what the GPU currently has
		// bound.
		const Float4& c = m_commands.getCurrentColorMul();
		return ColorF{c.x, c.y, c.z, c.w};
	}

	void CRenderer2D_D3D11::setColorAdd(const Float4& color)
	{
		m_commands.setColorAdd(color);
	}

	ColorF CRenderer2D_D3D11::getColorAdd() const
	{
		const Float4& c = m_commands.getCurrentColorAdd();
		return ColorF{c.x, c.y, c.z, c.w};
	}

	void CRenderer2D_D3D11::setBlendState(const BlendState& state)
	{
		m_commands.setBlendState(state);
	}

	BlendState CRenderer2D_D3D11::getBlendState() const
	{
		return m_commands.getCurrentBlendState();
	}

	void CRenderer2D_D3D11::setRasterizerState(const RasterizerState& state)
	{
		m_commands.setRasterizerState(state);
	}

	RasterizerState CRenderer2D_D3D11::getRasterizerState() const
	{
		return m_commands.getCurrentRasterizerState();
	}

	void CRenderer2D_D3D11::setSamplerState(const uint32 slot, const SamplerState& state)
	{
		m_commands.setPSSampler(slot, state);
	}

	SamplerState CRenderer2D_D3D11::getSamplerState(const uint32 slot) const
	{
		return m_commands.getCurrentPSSampler(slot);
	}

	void CRenderer2D_D3D11::setLocalTransform(const Mat3x2& matrix)
	{
		m_commands.setLocalTransform(matrix);
	}

	const Mat3x2& CRenderer2D_D3D11::getLocalTransform() const
	{
		return m_commands.getCurrentLocalTransform();
	}

	void CRenderer2D_D3D11::setCameraTransform(const Mat3x2& matrix)
	{
		m_commands.setCameraTransform(matrix);
	}

	const Mat3x2& CRenderer2D_D3D11::getCameraTransform() const
	{
		return m_commands.getCurrentCameraTransform();
	}

	float CRenderer2D_D3D11::getMaxScaling() const noexcept
	{
		// This is the recorder's current maximum scaling, passed as scale to every curved-shape
		// builder in this file.
		return m_commands.getCurrentMaxScaling();
	}

	void CRenderer2D_D3D11::setScissorRect(const Rect& rect)
	{
		m_commands.setScissorRect(rect);
	}

	Rect CRenderer2D_D3D11::getScissorRect() const
	{
		return m_commands.getCurrentScissorRect();
	}

	void CRenderer2D_D3D11::setViewport(const Optional<Rect>& viewport)
	{
		m_commands.setViewport(viewport);
	}

	Optional<Rect> CRenderer2D_D3D11::getViewport() const
	{
		return m_commands.getCurrentViewport();
	}

	void CRenderer2D_D3D11::setSDFParameters(const Float4& params)
	{
		m_commands.setSDFParameters(params);
	}

	Float4 CRenderer2D_D3D11::getSDFParameters() const
	{
		return m_commands.getCurrentSDFParameters();
	}

	void CRenderer2D_D3D11::setPSTexture(const uint32 slot, const Optional<Texture>& texture)
	{
		// An empty Optional records an unbinding of the slot.
		if (texture)
		{
			m_commands.setPSTexture(slot, *texture);
		}
		else
		{
			m_commands.setPSTexture(slot);
		}
	}

	void CRenderer2D_D3D11::setCustomPS(const Optional<PixelShader>& ps)
	{
		// An empty shader counts as none. Clearing records no shader change; the next standard
		// draw records its own shader.
		if (ps && !ps->isEmpty())
		{
			m_customPS = *ps;
			m_commands.setPS(*ps);
		}
		else
		{
			m_customPS.reset();
		}
	}

	Optional<PixelShader> CRenderer2D_D3D11::getCustomPS() const
	{
		return m_customPS;
	}

	// While a custom pixel shader is set, the standard one is not chosen and the draw uses
	// whatever shader was last recorded.
	void CRenderer2D_D3D11::recordDraw(const uint16 indexCount, const EngineShaderSlot ps)
	{
		// Builders return 0 when they added nothing, for example when no buffer was granted, and
		// then neither a shader nor a draw is recorded.
		if (indexCount == 0)
		{
			return;
		}
		if (!m_customPS)
		{
			m_commands.setPS(m_standardPSIDs[static_cast<uint32>(ps)]);
		}
		m_commands.pushDraw(indexCount);
	}

	void CRenderer2D_D3D11::recordTexturedDraw(const uint16 indexCount, const Texture& texture)
	{
		if (indexCount == 0)
		{
			return;
		}
		if (!m_customPS)
		{
			const uint32 id = texture.id();
			// m_lastTexture caches the ID and SDF flag, so getDesc is asked only when the texture
			// changes. SDF textures get the SDF shader and every other texture gets the Texture
			// shader.
			if (id != m_lastTexture.id)
			{
				auto* textures = detail::Engine<IOrbakTexture>();
				const bool sdf = textures && (textures->getDesc(id) == TextureDesc::SDF);
				// Without a texture component, NoneID is stored, so the next call asks again.
				m_lastTexture = {textures ? id : Renderer2DCommandRecorder::NoneID, sdf};
			}
			m_commands.setPS(m_standardPSIDs[static_cast<uint32>(m_lastTexture.sdf ? EngineShaderSlot::SDF
			                                                                       : EngineShaderSlot::Texture)]);
		}
		// The texture always goes to slot 0, custom pixel shader or not.
		m_commands.setPSTexture(0, texture);
		m_commands.pushDraw(indexCount);
	}

	void CRenderer2D_D3D11::addTriangle(const Float2 (&points)[3], const Float4 (&colors)[3])
	{
		recordDraw(Vertex2DBuilder::BuildTriangle(m_bufferRequest, points, colors), EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addTriangle(const Float2 (&points)[3], const Float4& color)
	{
		recordDraw(Vertex2DBuilder::BuildTriangle(m_bufferRequest, points, color), EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addRect(const FloatRect& rect, const Float4 (&colors)[4])
	{
		recordDraw(Vertex2DBuilder::BuildRect(m_bufferRequest, rect, colors), EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addRect(const FloatRect& rect, const Float4& color)
	{
		recordDraw(Vertex2DBuilder::BuildRect(m_bufferRequest, rect, color), EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addRectFrame(const FloatRect& rect, const float thickness, const Float4& innerColor,
	                                     const Float4& outerColor)
	{
		recordDraw(Vertex2DBuilder::BuildRectFrame(m_bufferRequest, rect, thickness, innerColor, outerColor),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addRectFrame(const FloatRect& rect, const float thickness, const Float4& color)
	{
		// Sends the same color as both inner and outer.
		addRectFrame(rect, thickness, color, color);
	}

	void CRenderer2D_D3D11::addCircle(const Float2& center, const float r, const Float4& innerColor,
	                                  const Float4& outerColor)
	{
		const float scale = getMaxScaling();
		recordDraw(Vertex2DBuilder::BuildCircle(m_bufferRequest, center, r, innerColor, outerColor, scale),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addEllipse(const Float2& center, const float a, const float b, const Float4& innerColor,
	                                   const Float4& outerColor)
	{
		const float scale = getMaxScaling();
		recordDraw(Vertex2DBuilder::BuildEllipse(m_bufferRequest, center, a, b, innerColor, outerColor, scale),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addQuad(const FloatQuad& quad, const Float4 (&colors)[4])
	{
		recordDraw(Vertex2DBuilder::BuildQuad(m_bufferRequest, quad, colors), EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addQuad(const FloatQuad& quad, const Float4& color)
	{
		recordDraw(Vertex2DBuilder::BuildQuad(m_bufferRequest, quad, color), EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
	                                         const Float4& color)
	{
		recordTexturedDraw(Vertex2DBuilder::BuildTextureRegion(m_bufferRequest, rect, uv, color), texture);
	}

	void CRenderer2D_D3D11::addTexturedQuad(const Texture& texture, const FloatQuad& quad, const FloatRect& uv,
	                                        const Float4& color)
	{
		recordTexturedDraw(Vertex2DBuilder::BuildTexturedQuad(m_bufferRequest, quad, uv, color), texture);
	}
} // namespace orb

namespace orb
{
	void CRenderer2D_D3D11::addLine(const LineStyle& style, const Float2& begin, const Float2& end,
	                                const float thickness, const Float4 (&colors)[2])
	{
		// The style predicates are checked in order, and a style matching none of them records
		// nothing.
		if (style.isSquareCap())
		{
			recordDraw(Vertex2DBuilder::BuildSquareCapLine(m_bufferRequest, begin, end, thickness, colors),
			           EngineShaderSlot::Shape);
		}
		else if (style.isRoundCap())
		{
			// The builder reports the line's cap angle. Half discs, each of angle Pi and radius
			// thickness/2 (5 for a thickness of 10), go at begin with colors[0] and at end, turned
			// by Pi, with colors[1].
			float capAngle = 0.0f;
			const uint16 indexCount =
			    Vertex2DBuilder::BuildRoundCapLine(m_bufferRequest, begin, end, thickness, colors, capAngle);
			if (indexCount == 0)
			{
				// When the body produced nothing, both caps are skipped too.
				return;
			}
			recordDraw(indexCount, EngineShaderSlot::Shape);
			constexpr float Pi = 3.1415927f;
			const float r = thickness * 0.5f;
			addCirclePie(begin, r, capAngle, Pi, colors[0]);
			addCirclePie(end, r, capAngle + Pi, Pi, colors[1]);
		}
		else if (style.isSquareDot())
		{
			const float scale = getMaxScaling();
			// Square dots take the scale, while round dots take the aligned-dot flag instead.
			recordDraw(Vertex2DBuilder::BuildSquareDotLine(m_bufferRequest, begin, end, thickness, colors,
			                                               static_cast<float>(style.dotOffset), scale),
			           EngineShaderSlot::SquareDot);
		}
		else if (style.isRoundDot())
		{
			recordDraw(Vertex2DBuilder::BuildRoundDotLine(m_bufferRequest, begin, end, thickness, colors,
			                                              static_cast<float>(style.dotOffset), style.hasAlignedDot),
			           EngineShaderSlot::RoundDot);
		}
		else if (style.isNoCap())
		{
			recordDraw(Vertex2DBuilder::BuildUncappedLine(m_bufferRequest, begin, end, thickness, colors),
			           EngineShaderSlot::Shape);
		}
	}

	void CRenderer2D_D3D11::addCircleFrame(const Float2& center, const float r, const float thickness,
	                                       const Float4& innerColor, const Float4& outerColor)
	{
		const float scale = getMaxScaling();
		recordDraw(
		    Vertex2DBuilder::BuildCircleFrame(m_bufferRequest, center, r, thickness, innerColor, outerColor, scale),
		    EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addCirclePie(const Float2& center, const float r, const float startAngle, const float angle,
	                                     const Float4& innerColor, const Float4& outerColor)
	{
		const float scale = getMaxScaling();
		recordDraw(Vertex2DBuilder::BuildCirclePie(m_bufferRequest, center, r, startAngle, angle, innerColor,
		                                           outerColor, scale),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addCirclePie(const Float2& center, const float r, const float startAngle, const float angle,
	                                     const Float4& color)
	{
		// Sends the same color as both inner and outer.
		addCirclePie(center, r, startAngle, angle, color, color);
	}

	void CRenderer2D_D3D11::addCircleArc(const Float2& center, const float r, const float startAngle, const float angle,
	                                     const float thickness, const Float4& innerColor, const Float4& outerColor)
	{
		const float scale = getMaxScaling();
		recordDraw(Vertex2DBuilder::BuildCircleArc(m_bufferRequest, center, r, startAngle, angle, thickness, innerColor,
		                                           outerColor, scale),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addCircleArc(const Float2& center, const float r, const float startAngle, const float angle,
	                                     const float thickness, const Float4& color)
	{
		const float scale = getMaxScaling();
		// Uses the builder's single-color overload rather than passing the color twice.
		recordDraw(
		    Vertex2DBuilder::BuildCircleArc(m_bufferRequest, center, r, startAngle, angle, thickness, color, scale),
		    EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addEllipseFrame(const Float2& center, const float a, const float b, const float thickness,
	                                        const Float4& innerColor, const Float4& outerColor)
	{
		const float scale = getMaxScaling();
		recordDraw(
		    Vertex2DBuilder::BuildEllipseFrame(m_bufferRequest, center, a, b, thickness, innerColor, outerColor, scale),
		    EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addRoundRect(const FloatRect& rect, const float w, const float h, const float r,
	                                     const Float4& color)
	{
		const float scale = getMaxScaling();
		recordDraw(Vertex2DBuilder::BuildRoundRect(m_bufferRequest, rect, w, h, r, color, scale),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
	                                         const Float4 (&colors)[4])
	{
		recordTexturedDraw(Vertex2DBuilder::BuildTextureRegion(m_bufferRequest, rect, uv, colors), texture);
	}

	void CRenderer2D_D3D11::addTexturedCircle(const Texture& texture, const Circle& circle, const FloatRect& uv,
	                                          const Float4& color)
	{
		const float scale = getMaxScaling();
		recordTexturedDraw(Vertex2DBuilder::BuildTexturedCircle(m_bufferRequest, circle, uv, color, scale), texture);
	}

	void CRenderer2D_D3D11::setInternalPSConstants(const ShaderStage stage, const Float4& value)
	{
		// Only the pixel stage has a recorded constant; any other stage is ignored.
		if (stage == ShaderStage::Pixel)
		{
			m_commands.setInternalPSConstants(value);
		}
	}

	const Texture& CRenderer2D_D3D11::getBoxShadowTexture() const
	{
		// Only asked for after init, which throws when the texture cannot be made.
		return *m_boxShadowTexture;
	}
} // namespace orb

namespace orb
{
	// Converts both sizes to float and returns the scene's scale, offset and size inside the back
	// buffer, as ComputeLetterbox computes them.
	LetterboxComposition detail::FitScene(const Point& sceneSize, const Point& backBufferSize) noexcept
	{
		const LetterboxRect box =
		    ComputeLetterbox(static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y),
		                     static_cast<float>(backBufferSize.x), static_cast<float>(backBufferSize.y));
		return {box.scale, box.x, box.y, box.width, box.height};
	}

	LetterboxComposition CRenderer2D_D3D11::getLetterboxComposition() const
	{
		const auto* graphics = detail::Engine<IOrbakGraphics>();
		// Without a graphics component, this returns a default-constructed composition.
		return graphics ? detail::FitScene(graphics->getSceneSize(), graphics->getBackBufferSize())
		                : LetterboxComposition{};
	}
} // namespace orb

namespace orb
{
	// Runs through the render target's fullscreen-draw callback that CGraphics_D3D11 installs. It
	// overwrites the viewport, the shaders, the states and VS constant slot 0; replay sets its own
	// baseline again at the start of each replay.
	void CRenderer2D_D3D11::drawFullscreen(const bool multisampled)
	{
		auto* graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
		auto* shaders = dynamic_cast<CShader_D3D11*>(detail::Engine<IOrbakShader>());
		if (!graphics || !shaders || !m_context)
		{
			return;
		}
		const Point sceneSize = graphics->getSceneSize();
		const LetterboxComposition box = detail::FitScene(sceneSize, graphics->getBackBufferSize());
		const D3D11_VIEWPORT viewport{box.x, box.y, box.width, box.height, 0.0f, 1.0f};
		m_context->RSSetViewports(1, &viewport);

		// The multisampled path uses the resolve shaders and uploads the scene size as texScale;
		// the other path uses the plain draw shaders with no constants.
		if (multisampled)
		{
			shaders->setVS(m_standardVS[static_cast<uint32>(EngineShaderSlot::FullscreenResolveVS)].id());
			shaders->setPS(m_standardPSIDs[static_cast<uint32>(EngineShaderSlot::FullscreenResolvePS)]);
			m_vsConstantsFullscreen.data.texScale =
			    Float4{static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y), 0.0f, 0.0f};
			m_vsConstantsFullscreen.dirty = true;
			m_vsConstantsFullscreen.uploadIfDirty();
			m_context->VSSetConstantBuffers(0, 1, m_vsConstantsFullscreen.buffer.getPtr());
		}
		else
		{
			shaders->setVS(m_standardVS[static_cast<uint32>(EngineShaderSlot::FullscreenDrawVS)].id());
			shaders->setPS(m_standardPSIDs[static_cast<uint32>(EngineShaderSlot::FullscreenDrawPS)]);
		}

		// The composition is drawn opaque, without culling, sampling slot 0 clamped and linear.
		graphics->getBlendState()->set(BlendState::GetPreset(BlendState::Opaque));
		graphics->getRasterizerState()->set(RasterizerState::GetPreset(RasterizerState::SolidCullNone));
		graphics->getSamplerState()->setPS(0, SamplerState::GetPreset(SamplerState::ClampLinear));

		// No vertex buffer, index buffer or input layout is bound, so the three vertices of the
		// triangle carry no data of their own.
		ID3D11Buffer* const noBuffer = nullptr;
		const UINT zero = 0;
		m_context->IASetVertexBuffers(0, 1, &noBuffer, &zero, &zero);
		m_context->IASetIndexBuffer(nullptr, DXGI_FORMAT_R16_UINT, 0);
		m_context->IASetInputLayout(nullptr);
		m_context->Draw(3, 0);

		if (auto* profiler = detail::Engine<IOrbakProfiler>())
		{
			// Reported as one draw call and one triangle.
			profiler->reportDrawcalls(1, 1);
		}
	}

	void CRenderer2D_D3D11::setConstants(const ShaderStage stage, const uint32 slot, const ConstantBufferBase& buffer,
	                                     const Float4* data, const uint32 float4Count)
	{
		// Only recorded; the constants reach the GPU when replay meets the SetConstants command.
		m_commands.setConstants(stage, slot, buffer, data, float4Count);
	}

	void CRenderer2D_D3D11::setRenderTarget(const Optional<RenderTexture>& rt)
	{
		// The slot check runs only when a render texture is set; switching back to none unbinds
		// nothing.
		if (rt)
		{
			// A texture cannot be read while it is the target: unbind it first, and make the unbinding land
			// in the list before the target change.
			bool unbound = false;
			for (uint32 slot = 0; slot < Renderer2DCommandRecorder::TextureSlotCount; ++slot)
			{
				if (m_commands.getCurrentPSTexture(slot) == rt->id())
				{
					m_commands.setPSTexture(slot, Texture{});
					unbound = true;
				}
			}
			if (unbound)
			{
				m_commands.flushStates();
			}
		}
		// Recorded after any unbinding, so replay changes the target only once the texture is no
		// longer bound for reading.
		m_commands.setRT(rt);
	}

	Optional<RenderTexture> CRenderer2D_D3D11::getRenderTarget() const
	{
		return m_commands.getCurrentRT();
	}

	void CRenderer2D_D3D11::addDotted(const LineStyle& style, const Vec2* points, const uint16 size,
	                                  const Optional<Float2>& offset, const float thickness, const Float4& color,
	                                  const bool isClosed, const bool continued)
	{
		// Non-round styles give square dots, and the aligned-dot flag applies only to round ones.
		recordDraw(Vertex2DBuilder::BuildDottedLineString(m_bufferRequest, points, size, offset, thickness, color,
		                                                  isClosed, !style.isRound, static_cast<float>(style.dotOffset),
		                                                  style.isRound && style.hasAlignedDot, getMaxScaling(),
		                                                  continued),
		           style.isRound ? EngineShaderSlot::RoundDot : EngineShaderSlot::SquareDot);
	}

	void CRenderer2D_D3D11::addDottedLineStringPiece(const LineStyle& style, const Vec2* points, const uint16 size,
	                                                 const Optional<Float2>& offset, const float thickness,
	                                                 const Float4& color, const bool continued)
	{
		// Uncapped or undotted styles go to addLineString as an open string without sharp corners;
		// continued matters only for dotted pieces.
		if (!style.hasCap || !style.isDotted)
		{
			addLineString(style, points, size, offset, thickness, false, color, false);
			return;
		}
		addDotted(style, points, size, offset, thickness, color, false, continued);
	}

	void CRenderer2D_D3D11::addLineString(const LineStyle& style, const Vec2* points, const uint16 size,
	                                      const Optional<Float2>& offset, const float thickness,
	                                      const bool keepSharpCorners, const Float4& color, const bool isClosed)
	{
		const float scale = getMaxScaling();
		// Without a cap, only plain strings (neither round nor dotted) are drawn; any other
		// uncapped style records nothing.
		if (!style.hasCap)
		{
			if (!style.isRound && !style.isDotted)
			{
				float startAngle = 0.0f, endAngle = 0.0f;
				recordDraw(Vertex2DBuilder::BuildUncappedLineString(m_bufferRequest, points, size, offset, thickness,
				                                                    keepSharpCorners, color, scale, startAngle,
				                                                    endAngle),
				           EngineShaderSlot::Shape);
			}
			return;
		}

		if (style.isDotted)
		{
			addDotted(style, points, size, offset, thickness, color, isClosed, false);
			return;
		}

		// Square caps and every closed string, round or not, use the capped builder in one
		// request.
		if (!style.isRound || isClosed)
		{
			recordDraw(Vertex2DBuilder::BuildCappedLineString(m_bufferRequest, points, size, offset, thickness,
			                                                  keepSharpCorners, color, isClosed, scale),
			           EngineShaderSlot::Shape);
			return;
		}

		// Open round-capped: the body without caps, then a half disc at each end.
		float startAngle = 0.0f, endAngle = 0.0f;
		const uint16 indexCount = Vertex2DBuilder::BuildUncappedLineString(
		    m_bufferRequest, points, size, offset, thickness, keepSharpCorners, color, scale, startAngle, endAngle);
		if (indexCount == 0)
		{
			return;
		}
		recordDraw(indexCount, EngineShaderSlot::Shape);
		// The caps sit on the first and last points moved by offset. The points are Vec2 and are
		// narrowed to float; the string must have at least one point, because points[size - 1] is
		// read.
		const Float2 shift = offset ? *offset : Float2{0.0f, 0.0f};
		const Float2 first{static_cast<float>(points[0].x) + shift.x, static_cast<float>(points[0].y) + shift.y};
		const Float2 last{static_cast<float>(points[size - 1].x) + shift.x,
		                  static_cast<float>(points[size - 1].y) + shift.y};
		constexpr float Pi = 3.1415927f;
		const float r = thickness * 0.5f;
		addCirclePie(first, r, startAngle, Pi, color);
		addCirclePie(last, r, endAngle, Pi, color);
	}

	void CRenderer2D_D3D11::addPolygon(const Array<Float2>& vertices, const Array<uint16>& indices,
	                                   const Optional<Float2>& offset, const Float4& color)
	{
		recordDraw(Vertex2DBuilder::BuildPolygon(m_bufferRequest, vertices, indices, offset, color),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addPolygonTransformed(const Array<Float2>& vertices, const Array<uint16>& indices,
	                                              const float s, const float c, const Float2& offset,
	                                              const Float4& color)
	{
		recordDraw(Vertex2DBuilder::BuildPolygonTransformed(m_bufferRequest, vertices, indices, s, c, offset, color),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addPolygonFrame(const Float2* points, const size_t size, const float thickness,
	                                        const Float4& color)
	{
		// A ring too long for one request goes as the same closed stroke in pieces. A negative thickness swaps
		// each vertex pair, which covers the same quads unless a quad folds over.
		if (size * 12 > Vertex2DBuilder::MaxRequestCount)
		{
			if (points)
			{
				Array<Vec2> ring;
				ring.reserve(size);
				for (size_t i = 0; i < size; ++i)
				{
					ring.push_back({points[i].x, points[i].y});
				}
				// The pieces are passed with the absolute thickness and closed set to true, with
				// sharp corners off.
				detail::AddLineString(*this, LineStyle::SquareCap, ring.data(), ring.size(), none, std::abs(thickness),
				                      false, color, true);
			}
			return;
		}
		const float scale = getMaxScaling();
		recordDraw(Vertex2DBuilder::BuildPolygonFrame(m_bufferRequest, points, static_cast<uint16>(size), thickness,
		                                              color, scale),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addMeshBuffer(const Texture& texture, const MeshBuffer2D& mesh, const uint16 startIndex,
	                                      const uint16 indexCount)
	{
		// Mesh draws with a texture take the texture path; the overload below uses the shape
		// shader.
		recordTexturedDraw(Vertex2DBuilder::BuildMeshBuffer(m_bufferRequest, mesh, startIndex, indexCount), texture);
	}

	void CRenderer2D_D3D11::addMeshBuffer(const MeshBuffer2D& mesh, const uint16 startIndex, const uint16 indexCount)
	{
		recordDraw(Vertex2DBuilder::BuildMeshBuffer(m_bufferRequest, mesh, startIndex, indexCount),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addIndexedVertices(const Vertex2D* vertices, const size_t vertexCount,
	                                           const uint16* indices, const size_t indexCount)
	{
		// The vertices and indices are copied through the builder into batch memory, so the
		// caller's arrays may change after this returns.
		recordDraw(Vertex2DBuilder::BuildIndexedVertices(m_bufferRequest, vertices, vertexCount, indices, indexCount),
		           EngineShaderSlot::Shape);
	}

	void CRenderer2D_D3D11::addTexturedParticles(const Texture& texture, const Array<Particle2D>& particles,
	                                             ParticleSizeCallback sizeCallback, ParticleColorCallback colorCallback)
	{
		// The size and color callbacks are given to the builder, which uses them for the
		// particles.
		recordTexturedDraw(
		    Vertex2DBuilder::BuildTexturedParticles(m_bufferRequest, particles, sizeCallback, colorCallback), texture);
	}
} // namespace orb
