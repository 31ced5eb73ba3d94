/*
 * Declares the 2D renderer interface: setters and getters for color factors, pipeline states,
 * transforms, scissor, viewport, textures, shaders, constants and render target, and add calls
 * that queue shapes, textured regions, meshes and particles. detail::AddLineString is built on top
 * of it. It splits strings too long for one request into addLineString, addDottedLineStringPiece
 * and addCirclePie calls, and reads getMaxScaling for its point filter.
 */
#pragma once
#include "ConstantBuffer.hpp"
#include "D3D11StateValues.hpp"
#include "MeshBuffer2D.hpp"
#include "Particle2D.hpp"
#include "RenderTexture.hpp"
#include "Renderer2DCommands.hpp"
#include "Shader.hpp"
#include "Texture.hpp"
#include "foundation/Color.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "shapes/Circle.hpp"
#include "shapes/FloatQuad.hpp"
#include "shapes/FloatRect.hpp"
#include "shapes/LineStyle.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	// Where the scene sits inside the back buffer, in back-buffer pixels.
	struct LetterboxComposition
	{
		float scale = 1.0f;
		// These four fields give the scene's top-left position and its size inside the back
		// buffer.
		float x = 0.0f;
		float y = 0.0f;
		float width = 0.0f;
		float height = 0.0f;
	};

	class IOrbakRenderer2D
	{
	public:
		// Static factory for the concrete renderer; callers hold the result through this
		// interface.
		static IOrbakRenderer2D* Create();

		virtual ~IOrbakRenderer2D() = default;

		virtual void flush() = 0;
		[[nodiscard]] virtual LetterboxComposition getLetterboxComposition() const = 0;
		virtual void drawFullscreen(bool multisampled) = 0;

		virtual void setColorMul(const Float4& color) = 0;
		[[nodiscard]] virtual ColorF getColorMul() const = 0;
		virtual void setColorAdd(const Float4& color) = 0;
		[[nodiscard]] virtual ColorF getColorAdd() const = 0;
		virtual void setBlendState(const BlendState& state) = 0;
		[[nodiscard]] virtual BlendState getBlendState() const = 0;
		virtual void setRasterizerState(const RasterizerState& state) = 0;
		[[nodiscard]] virtual RasterizerState getRasterizerState() const = 0;
		// Sampler states are kept per slot; the getter reads back the state for the same slot
		// number.
		virtual void setSamplerState(uint32 slot, const SamplerState& state) = 0;
		[[nodiscard]] virtual SamplerState getSamplerState(uint32 slot) const = 0;
		virtual void setLocalTransform(const Mat3x2& matrix) = 0;
		[[nodiscard]] virtual const Mat3x2& getLocalTransform() const = 0;
		virtual void setCameraTransform(const Mat3x2& matrix) = 0;
		[[nodiscard]] virtual const Mat3x2& getCameraTransform() const = 0;
		// AddLineString divides 0.01 by this value to get its squared drop distance. A scaling of
		// 2 gives 0.005, so points nearer than about 0.071 to their predecessor are dropped.
		// Unlike the other getters, it is noexcept.
		[[nodiscard]] virtual float getMaxScaling() const noexcept = 0;
		virtual void setScissorRect(const Rect& rect) = 0;
		[[nodiscard]] virtual Rect getScissorRect() const = 0;
		// The viewport is optional, so an explicit viewport can be told apart from having none
		// set.
		virtual void setViewport(const Optional<Rect>& viewport) = 0;
		[[nodiscard]] virtual Optional<Rect> getViewport() const = 0;
		virtual void setSDFParameters(const Float4& params) = 0;
		[[nodiscard]] virtual Float4 getSDFParameters() const = 0;
		virtual void setPSTexture(uint32 slot, const Optional<Texture>& texture) = 0;
		virtual void setCustomPS(const Optional<PixelShader>& ps) = 0;
		[[nodiscard]] virtual Optional<PixelShader> getCustomPS() const = 0;
		// The data is given as float4Count blocks of four floats, for the buffer at the given slot
		// of the given stage.
		virtual void setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
		                          uint32 float4Count) = 0;
		virtual void setInternalPSConstants(ShaderStage stage, const Float4& value) = 0;
		// The render target is optional in the same way, with no value meaning no texture target
		// is set.
		virtual void setRenderTarget(const Optional<RenderTexture>& rt) = 0;
		[[nodiscard]] virtual Optional<RenderTexture> getRenderTarget() const = 0;

		// Each overload that takes a color array takes a fixed-size array with one entry per end,
		// point or corner, so the compiler checks the count.
		virtual void addLine(const LineStyle& style, const Float2& begin, const Float2& end, float thickness,
		                     const Float4 (&colors)[2]) = 0;
		virtual void addTriangle(const Float2 (&points)[3], const Float4 (&colors)[3]) = 0;
		virtual void addTriangle(const Float2 (&points)[3], const Float4& color) = 0;
		virtual void addRect(const FloatRect& rect, const Float4 (&colors)[4]) = 0;
		virtual void addRect(const FloatRect& rect, const Float4& color) = 0;
		virtual void addRectFrame(const FloatRect& rect, float thickness, const Float4& innerColor,
		                          const Float4& outerColor) = 0;
		virtual void addRectFrame(const FloatRect& rect, float thickness, const Float4& color) = 0;
		virtual void addCircle(const Float2& center, float r, const Float4& innerColor, const Float4& outerColor) = 0;
		virtual void addCircleFrame(const Float2& center, float r, float thickness, const Float4& innerColor,
		                            const Float4& outerColor) = 0;
		virtual void addCirclePie(const Float2& center, float r, float startAngle, float angle,
		                          const Float4& innerColor, const Float4& outerColor) = 0;
		virtual void addCirclePie(const Float2& center, float r, float startAngle, float angle,
		                          const Float4& color) = 0;
		virtual void addCircleArc(const Float2& center, float r, float startAngle, float angle, float thickness,
		                          const Float4& innerColor, const Float4& outerColor) = 0;
		virtual void addCircleArc(const Float2& center, float r, float startAngle, float angle, float thickness,
		                          const Float4& color) = 0;
		virtual void addEllipse(const Float2& center, float a, float b, const Float4& innerColor,
		                        const Float4& outerColor) = 0;
		virtual void addEllipseFrame(const Float2& center, float a, float b, float thickness, const Float4& innerColor,
		                             const Float4& outerColor) = 0;
		virtual void addQuad(const FloatQuad& quad, const Float4 (&colors)[4]) = 0;
		virtual void addQuad(const FloatQuad& quad, const Float4& color) = 0;
		virtual void addRoundRect(const FloatRect& rect, float w, float h, float r, const Float4& color) = 0;
		// The point count is a uint16. detail::AddLineString calls this once when count * 12 fits
		// its request limit (100 points need 1200) or its finer estimate fits. Otherwise it cuts
		// pieces of at most maxRequest / 12 points, but at least 4, and draws each one open with a
		// plain style. Round caps are then added as two addCirclePie half discs.
		virtual void addLineString(const LineStyle& style, const Vec2* points, uint16 size,
		                           const Optional<Float2>& offset, float thickness, bool keepSharpCorners,
		                           const Float4& color, bool isClosed) = 0;
		// A piece of a dotted line string too long for one call, drawn open: as addLineString, but aligned round
		// dots go on from the piece before (continued) instead of starting their pattern afresh.
		virtual void addDottedLineStringPiece(const LineStyle& style, const Vec2* points, uint16 size,
		                                      const Optional<Float2>& offset, float thickness, const Float4& color,
		                                      bool continued) = 0;
		// Triangles are formed by the index list over the vertex list. Indices are uint16, so at
		// most 65536 vertices can be addressed.
		virtual void addPolygon(const Array<Float2>& vertices, const Array<uint16>& indices,
		                        const Optional<Float2>& offset, const Float4& color) = 0;
		virtual void addPolygonTransformed(const Array<Float2>& vertices, const Array<uint16>& indices, float s,
		                                   float c, const Float2& offset, const Float4& color) = 0;
		// Unlike the other polygon calls, the frame takes a raw point pointer with a size_t count.
		virtual void addPolygonFrame(const Float2* points, size_t size, float thickness, const Float4& color) = 0;
		// startIndex and indexCount select which range of the mesh's indices is drawn.
		virtual void addMeshBuffer(const Texture& texture, const MeshBuffer2D& mesh, uint16 startIndex,
		                           uint16 indexCount) = 0;
		virtual void addMeshBuffer(const MeshBuffer2D& mesh, uint16 startIndex, uint16 indexCount) = 0;
		virtual void addIndexedVertices(const Vertex2D* vertices, size_t vertexCount, const uint16* indices,
		                                size_t indexCount) = 0;
		virtual void addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
		                              const Float4 (&colors)[4]) = 0;
		virtual void addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
		                              const Float4& color) = 0;
		virtual void addTexturedCircle(const Texture& texture, const Circle& circle, const FloatRect& uv,
		                               const Float4& color) = 0;
		virtual void addTexturedQuad(const Texture& texture, const FloatQuad& quad, const FloatRect& uv,
		                             const Float4& color) = 0;
		// The particle array is drawn with one texture, and size and color come through the two
		// callbacks.
		virtual void addTexturedParticles(const Texture& texture, const Array<Particle2D>& particles,
		                                  ParticleSizeCallback sizeCallback, ParticleColorCallback colorCallback) = 0;

		// Returns a reference to a texture kept by the renderer, for drawing box shadows.
		[[nodiscard]] virtual const Texture& getBoxShadowTexture() const = 0;
	};
} // namespace orb
