/*
 * Declares a Direct3D 11 back end for the 2D renderer interface. Shape and texture calls place
 * geometry in a sprite batch and record draws in a command recorder, which `getCommands` exposes
 * read-only. Draw state such as colors, transforms and SDF parameters sits in three constant
 * buffers, each with a CPU copy that is uploaded only after it changes. `init` supplies the device
 * and context and also creates the box-shadow texture, so it must run before that texture is used.
 */
#pragma once
#include <array>
#include "ConstantBuffer.hpp"
#include "D3D11SpriteBatch.hpp"
#include "IOrbakRenderer2D.hpp"
#include "Renderer2DCommands.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	// The first three values index vertex shaders and the rest index pixel shaders, so the numbers
	// repeat across the two groups. The seven pixel shader values, 0 to 6, match the seven entries
	// of `m_standardPSIDs`.
	enum class EngineShaderSlot : uint32
	{
		Sprite = 0,
		FullscreenResolveVS = 1,
		FullscreenDrawVS = 2,
		Shape = 0,
		Texture = 1,
		SquareDot = 2,
		RoundDot = 3,
		SDF = 4,
		FullscreenResolvePS = 5,
		FullscreenDrawPS = 6,
	};

	// Layouts shared with the engine shaders; every member is one float4.
	struct VSConstants2D
	{
		Float4 transform[2];
		Float4 colorMul;
	};
	// Direct3D 11 needs constant buffer sizes to be multiples of 16 bytes. These checks fix each
	// layout at whole float4 units, so it lines up with the shader side: three float4 give 48
	// bytes, and one gives 16.
	static_assert(sizeof(VSConstants2D) == 48);

	struct PSConstants2D
	{
		Float4 colorAdd;
		Float4 sdfParam;
		Float4 internal;
	};
	static_assert(sizeof(PSConstants2D) == 48);

	struct VSConstantsFullscreenTriangle
	{
		Float4 texScale;
	};
	static_assert(sizeof(VSConstantsFullscreenTriangle) == 16);

	namespace detail
	{
		// A constant buffer with its CPU copy; the copy is uploaded only when it changed since the last upload.
		template <class Data> struct ConstantBuffer2D
		{
			// The GPU buffer is sized from `Data`, so each `_update` with `sizeof(Data)` rewrites
			// the whole buffer in one call.
			ConstantBufferBase buffer{sizeof(Data)};
			// The 16-byte alignment keeps the CPU copy on the same float4 boundaries as the GPU
			// layout it is copied into.
			alignas(16) Data data{};
			// This starts false, so the zeroed copy is never sent on its own. Anything that
			// changes `data` must set this flag, or `uploadIfDirty` will keep the old GPU
			// contents.
			bool dirty = false;

			void uploadIfDirty()
			{
				if (dirty)
				{
					buffer._update(&data, sizeof(Data));
					// Clearing the flag after the upload means later calls with unchanged data
					// cost only the test.
					dirty = false;
				}
			}
		};

		// Screen matrix mapping target pixels to clip space.
		[[nodiscard]] constexpr Mat3x2 ScreenMatrix(const float width, const float height) noexcept
		{
			// With row vectors, x' = 2x/w - 1 and y' = -2y/h + 1, which flips y because pixel rows
			// grow downward. For an 800x600 target, pixel (0,0) maps to (-1,1), (400,300) maps to
			// (0,0), and (800,600) maps to (1,-1).
			return {2.0f / width, 0.0f, 0.0f, -2.0f / height, -1.0f, 1.0f};
		}

		// The scene scaled to fit the back buffer, bars above and below on a tie.
		[[nodiscard]] LetterboxComposition FitScene(const Point& sceneSize, const Point& backBufferSize) noexcept;

		// g_transform rows of (local transform) x (screen matrix).
		void WriteTransform(VSConstants2D& constants, const Mat3x2& m, const Mat3x2& screen) noexcept;
	} // namespace detail

	class CRenderer2D_D3D11 final : public IOrbakRenderer2D
	{
	public:
		CRenderer2D_D3D11();
		~CRenderer2D_D3D11() override;

		// Device and context are kept as raw pointers in `m_device` and `m_context`, unlike the
		// input layout, which is held in a `ComPtr`.
		void init(ID3D11Device* device, ID3D11DeviceContext* context);

		void flush() override;
		[[nodiscard]] LetterboxComposition getLetterboxComposition() const override;
		void drawFullscreen(bool multisampled) override;

		void setColorMul(const Float4& color) override;
		[[nodiscard]] ColorF getColorMul() const override;
		void setColorAdd(const Float4& color) override;
		[[nodiscard]] ColorF getColorAdd() const override;
		void setBlendState(const BlendState& state) override;
		[[nodiscard]] BlendState getBlendState() const override;
		void setRasterizerState(const RasterizerState& state) override;
		[[nodiscard]] RasterizerState getRasterizerState() const override;
		void setSamplerState(uint32 slot, const SamplerState& state) override;
		[[nodiscard]] SamplerState getSamplerState(uint32 slot) const override;
		void setLocalTransform(const Mat3x2& matrix) override;
		[[nodiscard]] const Mat3x2& getLocalTransform() const override;
		void setCameraTransform(const Mat3x2& matrix) override;
		[[nodiscard]] const Mat3x2& getCameraTransform() const override;
		[[nodiscard]] float getMaxScaling() const noexcept override;
		void setScissorRect(const Rect& rect) override;
		[[nodiscard]] Rect getScissorRect() const override;
		void setViewport(const Optional<Rect>& viewport) override;
		[[nodiscard]] Optional<Rect> getViewport() const override;
		void setSDFParameters(const Float4& params) override;
		[[nodiscard]] Float4 getSDFParameters() const override;
		void setPSTexture(uint32 slot, const Optional<Texture>& texture) override;
		void setCustomPS(const Optional<PixelShader>& ps) override;
		[[nodiscard]] Optional<PixelShader> getCustomPS() const override;
		void setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
		                  uint32 float4Count) override;
		void setInternalPSConstants(ShaderStage stage, const Float4& value) override;
		void setRenderTarget(const Optional<RenderTexture>& rt) override;
		[[nodiscard]] Optional<RenderTexture> getRenderTarget() const override;

		void addLine(const LineStyle& style, const Float2& begin, const Float2& end, float thickness,
		             const Float4 (&colors)[2]) override;
		void addTriangle(const Float2 (&points)[3], const Float4 (&colors)[3]) override;
		void addTriangle(const Float2 (&points)[3], const Float4& color) override;
		void addRect(const FloatRect& rect, const Float4 (&colors)[4]) override;
		void addRect(const FloatRect& rect, const Float4& color) override;
		void addRectFrame(const FloatRect& rect, float thickness, const Float4& innerColor,
		                  const Float4& outerColor) override;
		void addRectFrame(const FloatRect& rect, float thickness, const Float4& color) override;
		void addCircle(const Float2& center, float r, const Float4& innerColor, const Float4& outerColor) override;
		void addCircleFrame(const Float2& center, float r, float thickness, const Float4& innerColor,
		                    const Float4& outerColor) override;
		void addCirclePie(const Float2& center, float r, float startAngle, float angle, const Float4& innerColor,
		                  const Float4& outerColor) override;
		void addCirclePie(const Float2& center, float r, float startAngle, float angle, const Float4& color) override;
		void addCircleArc(const Float2& center, float r, float startAngle, float angle, float thickness,
		                  const Float4& innerColor, const Float4& outerColor) override;
		void addCircleArc(const Float2& center, float r, float startAngle, float angle, float thickness,
		                  const Float4& color) override;
		void addEllipse(const Float2& center, float a, float b, const Float4& innerColor,
		                const Float4& outerColor) override;
		void addEllipseFrame(const Float2& center, float a, float b, float thickness, const Float4& innerColor,
		                     const Float4& outerColor) override;
		void addQuad(const FloatQuad& quad, const Float4 (&colors)[4]) override;
		void addQuad(const FloatQuad& quad, const Float4& color) override;
		void addRoundRect(const FloatRect& rect, float w, float h, float r, const Float4& color) override;
		void addLineString(const LineStyle& style, const Vec2* points, uint16 size, const Optional<Float2>& offset,
		                   float thickness, bool keepSharpCorners, const Float4& color, bool isClosed) override;
		void addDottedLineStringPiece(const LineStyle& style, const Vec2* points, uint16 size,
		                              const Optional<Float2>& offset, float thickness, const Float4& color,
		                              bool continued) override;
		void addPolygon(const Array<Float2>& vertices, const Array<uint16>& indices, const Optional<Float2>& offset,
		                const Float4& color) override;
		void addPolygonTransformed(const Array<Float2>& vertices, const Array<uint16>& indices, float s, float c,
		                           const Float2& offset, const Float4& color) override;
		void addPolygonFrame(const Float2* points, size_t size, float thickness, const Float4& color) override;
		void addMeshBuffer(const Texture& texture, const MeshBuffer2D& mesh, uint16 startIndex,
		                   uint16 indexCount) override;
		void addMeshBuffer(const MeshBuffer2D& mesh, uint16 startIndex, uint16 indexCount) override;
		void addIndexedVertices(const Vertex2D* vertices, size_t vertexCount, const uint16* indices,
		                        size_t indexCount) override;
		void addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
		                      const Float4 (&colors)[4]) override;
		void addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
		                      const Float4& color) override;
		void addTexturedCircle(const Texture& texture, const Circle& circle, const FloatRect& uv,
		                       const Float4& color) override;
		void addTexturedQuad(const Texture& texture, const FloatQuad& quad, const FloatRect& uv,
		                     const Float4& color) override;
		void addTexturedParticles(const Texture& texture, const Array<Particle2D>& particles,
		                          ParticleSizeCallback sizeCallback, ParticleColorCallback colorCallback) override;

		[[nodiscard]] const Texture& getBoxShadowTexture() const override;

		// The recorder is returned by const reference, so callers can inspect recorded commands
		// but cannot add or change them.
		[[nodiscard]] const Renderer2DCommandRecorder& getCommands() const noexcept { return m_commands; }

	private:
		// Counts are `uint16`, so one request can ask for at most 65535 vertices and 65535
		// indices.
		std::tuple<Vertex2D*, uint16*, uint16> requestBuffer(uint16 vertexCount, uint16 indexCount);
		// The slot passed here is a pixel shader slot, so only values from `Shape` through
		// `FullscreenDrawPS` apply.
		void recordDraw(uint16 indexCount, EngineShaderSlot ps);
		// Takes both `isClosed` and `continued`, which covers the parameters of
		// `addDottedLineStringPiece` plus closing the path.
		void addDotted(const LineStyle& style, const Vec2* points, uint16 size, const Optional<Float2>& offset,
		               float thickness, const Float4& color, bool isClosed, bool continued);
		// Takes a texture instead of a shader slot. `m_lastTexture` below caches whether that
		// texture is a distance field, so repeated draws with one texture skip the lookup.
		void recordTexturedDraw(uint16 indexCount, const Texture& texture);
		void replay();
		void endFrame();

		ID3D11Device* m_device = nullptr;
		ID3D11DeviceContext* m_context = nullptr;
		Array<VertexShader> m_standardVS;
		Array<PixelShader> m_standardPS;
		// One entry for each of the seven pixel shader slots, indexed by their `EngineShaderSlot`
		// values.
		std::array<uint32, 7> m_standardPSIDs{};
		// The vertex stage's transform and color multiplier go through this buffer, laid out as
		// `VSConstants2D`.
		detail::ConstantBuffer2D<VSConstants2D> m_vsConstants2D;
		// The pixel stage's color addend, SDF parameters and internal values go through this
		// buffer, laid out as `PSConstants2D`.
		detail::ConstantBuffer2D<PSConstants2D> m_psConstants2D;
		// Holds only the texture scale that the fullscreen-triangle vertex shaders read.
		detail::ConstantBuffer2D<VSConstantsFullscreenTriangle> m_vsConstantsFullscreen;
		ComPtr<ID3D11InputLayout> m_inputLayout;
		// Shape and texture calls fill this batch through `requestBuffer`.
		D3D11SpriteBatch m_spriteBatch;
		Renderer2DCommandRecorder m_commands;
		// Kept as a member so the callback object lives as long as the renderer.
		BufferRequestCallback m_bufferRequest;
		Optional<Texture> m_boxShadowTexture; // made by init: the null texture needs a running engine
		// Empty means no custom pixel shader is set. `getCustomPS` returns a copy of this value.
		Optional<PixelShader> m_customPS;
		// Whether the texture of the last textured draw this frame is a distance field: runs of draws with one
		// texture ask the texture component (a virtual call and a lock) once. Forgotten at the end of the frame.
		struct
		{
			// Starting at `NoneID` means the first textured draw of each frame always asks the
			// texture component, since no real id matches it.
			uint32 id = Renderer2DCommandRecorder::NoneID;
			// Meaningful only while `id` is not `NoneID`; it caches the answer for that id alone.
			bool sdf = false;
		} m_lastTexture;
	};
} // namespace orb
