/*
 * The test code builds an engine context whose texture component and 2D renderer are the fakes
 * here, so that drawing code can run without a GPU. FakeDrawEngine registers factory overrides for
 * the renderer and texture slots, constructs the EngineContext, and resets both overrides to
 * nullptr, so they are in place only while that one context is built. FakeTextures hands out
 * increasing ids and maps each one to a size. RecordingRenderer appends one TexturedDraw per
 * textured call, taking the texture's id, which FakeTextures issued. Untextured calls and state
 * setters do nothing.
 */
#pragma once
// Stand-ins for the texture component and the 2D renderer, installed in an engine context, so that drawing code
// can be checked without a GPU: textures have the sizes of the images they were made from and every textured
// draw the renderer receives is recorded.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/IOrbakTexture.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::test
{
	// Only the calls that start from an image or a size register an id; the grid-based render
	// targets return 0, and every fill and read is a no-op.
	class FakeTextures final : public IOrbakTexture
	{
	public:
		void update() override {}
		AssetID create(const Image& image, TextureDesc) override { return add(image.size()); }
		AssetID createMipped(const Image& image, const Array<Image>&, TextureDesc) override
		{
			return add(image.size());
		}
		AssetID createDynamic(Point size, const ColorF&, TextureFormat, TextureDesc) override { return add(size); }
		AssetID createDynamic(Point size, const void*, uint32, TextureFormat, TextureDesc) override
		{
			return add(size);
		}
		// Id 0 is never put in the map, so getSize on it falls back to the 16 x 16 default.
		AssetID createRT(const Grid<Float4>&) override { return 0; }
		AssetID createRT(const Grid<Float2>&) override { return 0; }
		AssetID createRT(const Grid<float>&) override { return 0; }
		AssetID createRT(const Image& image) override { return add(image.size()); }
		AssetID createRT(Point size, TextureFormat) override { return add(size); }
		AssetID createMSRT(Point size, TextureFormat) override { return add(size); }
		// Erasing an id that is absent does nothing; a released id then reports the default size.
		void release(AssetID id) override { m_sizes.erase(id); }
		Point getSize(AssetID id) override
		{
			const auto it = m_sizes.find(id);
			// Ids that are unknown or released, and id 0 from the grid render targets, all measure
			// 16 x 16.
			return it == m_sizes.end() ? Point{16, 16} : it->second;
		}
		// The same description and format are reported for every id, whatever it was created with.
		TextureDesc getDesc(AssetID) override { return TextureDesc::Unmipped; }
		TextureFormat getFormat(AssetID) override { return TextureFormat::R8G8B8A8_Unorm; }
		void clearRT(AssetID, const ColorF&) override {}
		void readRT(AssetID, Grid<Float4>&) override {}
		void readRT(AssetID, Grid<Float2>&) override {}
		void readRT(AssetID, Grid<float>&) override {}
		void readRT(AssetID, Image&) override {}
		void resolveMSRT(AssetID) override {}
		// No pixel data is kept, so each fill reports failure.
		bool fill(AssetID, const void*, uint32, bool) override { return false; }
		bool fill(AssetID, const ColorF&, bool) override { return false; }
		bool fillRegion(AssetID, const void*, uint32, const Rect&, bool) override { return false; }
		bool fillRegion(AssetID, const ColorF&, const Rect&) override { return false; }

	private:
		// The first call stores the size under 1 and returns 1, and the next returns 2; ids are
		// never reused, even after release.
		AssetID add(Point size)
		{
			m_sizes[m_next] = size;
			return m_next++;
		}
		std::map<AssetID, Point> m_sizes;
		// Starting at 1 keeps 0 free as the id that no texture has.
		AssetID m_next = 1;
	};

	// One textured primitive as the renderer received it.
	struct TexturedDraw
	{
		// Which renderer call made the record: Region and Region4 are addTextureRegion with one or
		// four colours, and Quad, Circle and Mesh match their own add calls.
		enum class Kind
		{
			Region,
			Region4,
			Quad,
			Circle,
			Mesh,
		} kind;
		// Taken from Texture::id(), so with FakeTextures it is the id that add returned.
		AssetID texture = 0;
		FloatRect rect{0, 0, 0, 0};
		FloatRect uv{0, 0, 0, 0};
		FloatQuad quad{};
		Circle circle{};
		// One colour for single-colour calls, four in corner order for Region4, none for Mesh.
		std::vector<Float4> colors;
		// A copy of the mesh, filled only for Mesh records together with startIndex and
		// indexCount.
		MeshBuffer2D mesh;
		uint16 startIndex = 0, indexCount = 0;
	};

	// Getters return defaults or fixed values, and only textured primitives leave a trace, in
	// draws.
	class RecordingRenderer final : public IOrbakRenderer2D
	{
	public:
		// Records in call order; tests read it or clear it between checks.
		std::vector<TexturedDraw> draws;
		// Public so that a test can choose what getMaxScaling reports.
		float maxScaling = 1.0f;

		void flush() override {}
		LetterboxComposition getLetterboxComposition() const override { return {}; }
		void drawFullscreen(bool) override {}
		void setColorMul(const Float4&) override {}
		ColorF getColorMul() const override { return ColorF{1.0}; }
		void setColorAdd(const Float4&) override {}
		ColorF getColorAdd() const override { return ColorF{0.0, 0.0}; }
		void setBlendState(const BlendState&) override {}
		BlendState getBlendState() const override { return {}; }
		void setRasterizerState(const RasterizerState&) override {}
		RasterizerState getRasterizerState() const override { return {}; }
		void setSamplerState(uint32, const SamplerState&) override {}
		SamplerState getSamplerState(uint32) const override { return {}; }
		void setLocalTransform(const Mat3x2&) override {}
		// A reference to a member is returned so it stays valid. The setters ignore their input,
		// so this is always the identity.
		const Mat3x2& getLocalTransform() const override { return m_identity; }
		void setCameraTransform(const Mat3x2&) override {}
		const Mat3x2& getCameraTransform() const override { return m_identity; }
		float getMaxScaling() const noexcept override { return maxScaling; }
		void setScissorRect(const Rect&) override {}
		Rect getScissorRect() const override { return {}; }
		void setViewport(const Optional<Rect>&) override {}
		Optional<Rect> getViewport() const override { return none; }
		void setSDFParameters(const Float4&) override {}
		Float4 getSDFParameters() const override { return {}; }
		void setPSTexture(uint32, const Optional<Texture>&) override {}
		void setCustomPS(const Optional<PixelShader>&) override {}
		Optional<PixelShader> getCustomPS() const override { return none; }
		void setConstants(ShaderStage, uint32, const ConstantBufferBase&, const Float4*, uint32) override {}
		void setInternalPSConstants(ShaderStage, const Float4&) override {}
		void setRenderTarget(const Optional<RenderTexture>&) override {}
		Optional<RenderTexture> getRenderTarget() const override { return none; }

		void addLine(const LineStyle&, const Float2&, const Float2&, float, const Float4 (&)[2]) override {}
		void addTriangle(const Float2 (&)[3], const Float4 (&)[3]) override {}
		void addTriangle(const Float2 (&)[3], const Float4&) override {}
		void addRect(const FloatRect&, const Float4 (&)[4]) override {}
		void addRect(const FloatRect&, const Float4&) override {}
		void addRectFrame(const FloatRect&, float, const Float4&, const Float4&) override {}
		void addRectFrame(const FloatRect&, float, const Float4&) override {}
		void addCircle(const Float2&, float, const Float4&, const Float4&) override {}
		void addCircleFrame(const Float2&, float, float, const Float4&, const Float4&) override {}
		void addCirclePie(const Float2&, float, float, float, const Float4&, const Float4&) override {}
		void addCirclePie(const Float2&, float, float, float, const Float4&) override {}
		void addCircleArc(const Float2&, float, float, float, float, const Float4&, const Float4&) override {}
		void addCircleArc(const Float2&, float, float, float, float, const Float4&) override {}
		void addEllipse(const Float2&, float, float, const Float4&, const Float4&) override {}
		void addEllipseFrame(const Float2&, float, float, float, const Float4&, const Float4&) override {}
		void addQuad(const FloatQuad&, const Float4 (&)[4]) override {}
		void addQuad(const FloatQuad&, const Float4&) override {}
		void addRoundRect(const FloatRect&, float, float, float, const Float4&) override {}
		void addLineString(const LineStyle&, const Vec2*, uint16, const Optional<Float2>&, float, bool, const Float4&,
		                   bool) override
		{
		}
		void addDottedLineStringPiece(const LineStyle&, const Vec2*, uint16, const Optional<Float2>&, float,
		                              const Float4&, bool) override
		{
		}
		void addPolygon(const Array<Float2>&, const Array<uint16>&, const Optional<Float2>&, const Float4&) override {}
		void addPolygonTransformed(const Array<Float2>&, const Array<uint16>&, float, float, const Float2&,
		                           const Float4&) override
		{
		}
		void addPolygonFrame(const Float2*, size_t, float, const Float4&) override {}
		void addMeshBuffer(const Texture& texture, const MeshBuffer2D& mesh, uint16 startIndex,
		                   uint16 indexCount) override
		{
			// Mesh records carry an all-zero uv rect and no colours.
			TexturedDraw& d = record(TexturedDraw::Kind::Mesh, texture, FloatRect{0, 0, 0, 0}, {});
			d.mesh = mesh;
			d.startIndex = startIndex;
			d.indexCount = indexCount;
		}
		// The untextured overload is not recorded.
		void addMeshBuffer(const MeshBuffer2D&, uint16, uint16) override {}
		void addIndexedVertices(const Vertex2D*, size_t, const uint16*, size_t) override {}
		void addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
		                      const Float4 (&colors)[4]) override
		{
			// The four colours are copied in order into the record's vector.
			record(TexturedDraw::Kind::Region4, texture, uv, {colors, colors + 4}).rect = rect;
		}
		void addTextureRegion(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
		                      const Float4& color) override
		{
			record(TexturedDraw::Kind::Region, texture, uv, {color}).rect = rect;
		}
		void addTexturedCircle(const Texture& texture, const Circle& circle, const FloatRect& uv,
		                       const Float4& color) override
		{
			record(TexturedDraw::Kind::Circle, texture, uv, {color}).circle = circle;
		}
		void addTexturedQuad(const Texture& texture, const FloatQuad& quad, const FloatRect& uv,
		                     const Float4& color) override
		{
			record(TexturedDraw::Kind::Quad, texture, uv, {color}).quad = quad;
		}
		// Particles are not recorded.
		void addTexturedParticles(const Texture&, const Array<Particle2D>&, ParticleSizeCallback,
		                          ParticleColorCallback) override
		{
		}
		const Texture& getBoxShadowTexture() const override
		{
			// Made on first use: no handle may be created while the context is still being built.
			if (!m_boxShadow)
			{
				// m_boxShadow is mutable, so this const getter can create it; every later call
				// returns the same object.
				m_boxShadow = std::make_unique<Texture>();
			}
			return *m_boxShadow;
		}

	private:
		// The returned reference lets each caller set its kind-specific field. It is valid only
		// until the next emplace_back, which may reallocate draws.
		TexturedDraw& record(TexturedDraw::Kind kind, const Texture& texture, const FloatRect& uv,
		                     std::vector<Float4> colors)
		{
			TexturedDraw& d = draws.emplace_back();
			d.kind = kind;
			d.texture = texture.id();
			d.uv = uv;
			d.colors = std::move(colors);
			return d;
		}

		// Returned by both transform getters.
		Mat3x2 m_identity = Mat3x2::Identity();
		mutable std::unique_ptr<Texture> m_boxShadow;
	};

	// An engine context whose texture component and 2D renderer are the fakes above.
	class FakeDrawEngine
	{
	public:
		// The overrides must be set before the EngineContext is constructed, because the context
		// creates its components then.
		FakeDrawEngine()
		{
			// Each factory casts to the interface pointer before converting to void*, so the
			// context must cast back to that same interface type.
			EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakRenderer2D>::value,
			                                  []() -> void*
			                                  { return static_cast<IOrbakRenderer2D*>(new RecordingRenderer()); });
			EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakTexture>::value,
			                                  []() -> void*
			                                  { return static_cast<IOrbakTexture*>(new FakeTextures()); });
			m_engine = std::make_unique<EngineContext>();
			EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakRenderer2D>::value, nullptr);
			EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakTexture>::value, nullptr);
		}

		[[nodiscard]] RecordingRenderer& renderer() const
		{
			// The static_cast holds only because the override put a RecordingRenderer in this
			// slot.
			return *static_cast<RecordingRenderer*>(detail::Engine<IOrbakRenderer2D>());
		}

		// A texture of the given size, made from a blank image.
		[[nodiscard]] static Texture MakeTexture(int32 w, int32 h) { return Texture{Image{Point{w, h}}}; }

	private:
		// Owns the context, which lives as long as this object.
		std::unique_ptr<EngineContext> m_engine;
	};
} // namespace orb::test
