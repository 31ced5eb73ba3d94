/*
 * Records shape draws without a GPU. ShapeCallRecorder implements the 2D renderer interface by
 * appending one ShapeCall to calls for each draw call, keeping the call's name, numbers, colours
 * and any point, vertex or mesh data. Its state setters keep nothing except the two transforms,
 * which getMaxScaling needs. LogRecorder appends every log line. ShapeDrawEngine sets factory
 * overrides so that the EngineContext it builds creates both recorders, then clears the overrides.
 * It reaches the recorders afterwards through detail::Engine with a static downcast.
 */
#pragma once
// A 2D renderer and a logger that record what the shapes hand them, installed in an engine context, so that each
// draw can be checked call by call without a GPU.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "graphics/IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"

namespace orb::test
{
	// One renderer call: its name, its numbers in argument order (points as x, y), colours and the rest.
	struct ShapeCall
	{
		std::string name;
		// Points come first as x, y pairs, then the scalars. For example, addLine from (1, 2) to
		// (3, 4) with thickness 5 records {1, 2, 3, 4, 5}.
		std::vector<float> numbers;
		std::vector<Float4> colors;
		LineStyle style{};
		// Filled only by addLineString and the dotted pieces forwarded to it. addPolygonFrame
		// stores its points in vertices instead.
		std::vector<Vec2> points;
		// Set by the line-string and addPolygon records; every other record leaves it empty.
		Optional<Float2> offset;
		bool cornerFlag = false, closed = false;
		std::vector<Float2> vertices;
		std::vector<uint16> indices;
		// Copied only for the textured addMeshBuffer overload; the untextured one records its name
		// alone.
		MeshBuffer2D mesh;
		uint16 startIndex = 0, indexCount = 0;
	};

	class ShapeCallRecorder final : public IOrbakRenderer2D
	{
	public:
		// One entry per draw call, in call order. The recorder never clears it.
		std::vector<ShapeCall> calls;

		// These state setters discard their arguments, and the getters return fixed defaults, so
		// code that reads back blend, sampler or viewport state sees the defaults, not what it
		// set.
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
		// The transforms are stored, unlike the other state, because getMaxScaling reads them.
		void setLocalTransform(const Mat3x2& m) override { m_local = m; }
		const Mat3x2& getLocalTransform() const override { return m_local; }
		void setCameraTransform(const Mat3x2& m) override { m_camera = m; }
		const Mat3x2& getCameraTransform() const override { return m_camera; }
		// As the renderer measures it: the length of (1, 1) through the combined transform, over sqrt 2.
		float getMaxScaling() const noexcept override
		{
			// The product is taken in the order local, then camera.
			const Mat3x2 m = m_local * m_camera;
			// Example: with a uniform scale of 2 and no rotation, _11 = _22 = 2 and the rest are
			// 0. That gives sqrt(4 + 4) ≈ 2.828, and 2.828 / 1.4142 = 2.
			return std::sqrt((m._11 + m._21) * (m._11 + m._21) + (m._12 + m._22) * (m._12 + m._22)) / 1.4142135f;
		}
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

		void addLine(const LineStyle& style, const Float2& b, const Float2& e, float t, const Float4 (&c)[2]) override
		{
			// style is set through the reference straight away, because the next record may grow
			// calls and leave that reference dangling.
			record("addLine", {b.x, b.y, e.x, e.y, t}, {c[0], c[1]}).style = style;
		}
		void addTriangle(const Float2 (&p)[3], const Float4 (&c)[3]) override
		{
			// Both addTriangle overloads record the same name; the number of colours, three or
			// one, tells them apart. The same holds for addRect and addQuad with four or one
			// colours.
			record("addTriangle", {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y}, {c[0], c[1], c[2]});
		}
		void addTriangle(const Float2 (&p)[3], const Float4& c) override
		{
			record("addTriangle", {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y}, {c});
		}
		void addRect(const FloatRect& r, const Float4 (&c)[4]) override
		{
			record("addRect", {r.left, r.top, r.right, r.bottom}, {c[0], c[1], c[2], c[3]});
		}
		void addRect(const FloatRect& r, const Float4& c) override
		{
			record("addRect", {r.left, r.top, r.right, r.bottom}, {c});
		}
		void addRectFrame(const FloatRect& r, float t, const Float4& ic, const Float4& oc) override
		{
			// Inner colour first, then outer.
			record("addRectFrame", {r.left, r.top, r.right, r.bottom, t}, {ic, oc});
		}
		void addRectFrame(const FloatRect& r, float t, const Float4& c) override
		{
			record("addRectFrame", {r.left, r.top, r.right, r.bottom, t}, {c});
		}
		void addCircle(const Float2& c, float r, const Float4& ic, const Float4& oc) override
		{
			record("addCircle", {c.x, c.y, r}, {ic, oc});
		}
		void addCircleFrame(const Float2& c, float r, float t, const Float4& ic, const Float4& oc) override
		{
			record("addCircleFrame", {c.x, c.y, r, t}, {ic, oc});
		}
		void addCirclePie(const Float2& c, float r, float s, float a, const Float4& ic, const Float4& oc) override
		{
			// The two angles are recorded exactly as passed, with no conversion.
			record("addCirclePie", {c.x, c.y, r, s, a}, {ic, oc});
		}
		void addCirclePie(const Float2& c, float r, float s, float a, const Float4& color) override
		{
			record("addCirclePie", {c.x, c.y, r, s, a}, {color});
		}
		void addCircleArc(const Float2& c, float r, float s, float a, float t, const Float4& ic,
		                  const Float4& oc) override
		{
			record("addCircleArc", {c.x, c.y, r, s, a, t}, {ic, oc});
		}
		void addCircleArc(const Float2& c, float r, float s, float a, float t, const Float4& color) override
		{
			record("addCircleArc", {c.x, c.y, r, s, a, t}, {color});
		}
		void addEllipse(const Float2& c, float a, float b, const Float4& ic, const Float4& oc) override
		{
			record("addEllipse", {c.x, c.y, a, b}, {ic, oc});
		}
		void addEllipseFrame(const Float2& c, float a, float b, float t, const Float4& ic, const Float4& oc) override
		{
			record("addEllipseFrame", {c.x, c.y, a, b, t}, {ic, oc});
		}
		void addQuad(const FloatQuad& q, const Float4 (&c)[4]) override
		{
			record("addQuad", {q.p0.x, q.p0.y, q.p1.x, q.p1.y, q.p2.x, q.p2.y, q.p3.x, q.p3.y},
			       {c[0], c[1], c[2], c[3]});
		}
		void addQuad(const FloatQuad& q, const Float4& c) override
		{
			record("addQuad", {q.p0.x, q.p0.y, q.p1.x, q.p1.y, q.p2.x, q.p2.y, q.p3.x, q.p3.y}, {c});
		}
		void addRoundRect(const FloatRect& r, float w, float h, float rr, const Float4& c) override
		{
			record("addRoundRect", {r.left, r.top, r.right, r.bottom, w, h, rr}, {c});
		}
		void addLineString(const LineStyle& style, const Vec2* points, uint16 size, const Optional<Float2>& offset,
		                   float thickness, bool cornerFlag, const Float4& color, bool closed) override
		{
			// thickness is the only number recorded; the points go into points.
			ShapeCall& c = record("addLineString", {thickness}, {color});
			c.style = style;
			// The points are copied because the pointer refers to the caller's storage. size is a
			// uint16, so at most 65535 points are copied.
			c.points.assign(points, points + size);
			c.offset = offset;
			c.cornerFlag = cornerFlag;
			c.closed = closed;
		}
		// A piece of a long dotted string is recorded as the open string it draws.
		void addDottedLineStringPiece(const LineStyle& style, const Vec2* points, uint16 size,
		                              const Optional<Float2>& offset, float thickness, const Float4& color,
		                              bool) override
		{
			// The final flag is dropped and cornerFlag and closed are forced to false. Such a
			// piece records as an addLineString and cannot be told apart from a plain open string.
			addLineString(style, points, size, offset, thickness, false, color, false);
		}
		void addPolygon(const Array<Float2>& v, const Array<uint16>& i, const Optional<Float2>& offset,
		                const Float4& color) override
		{
			// No numbers are recorded; the vertices and indices are copied in full.
			ShapeCall& c = record("addPolygon", {}, {color});
			c.vertices.assign(v.begin(), v.end());
			c.indices.assign(i.begin(), i.end());
			c.offset = offset;
		}
		void addPolygonTransformed(const Array<Float2>& v, const Array<uint16>& i, float s, float cs,
		                           const Float2& pos, const Float4& color) override
		{
			// Numbers are s, cs, pos.x and pos.y. offset stays empty.
			ShapeCall& c = record("addPolygonTransformed", {s, cs, pos.x, pos.y}, {color});
			c.vertices.assign(v.begin(), v.end());
			c.indices.assign(i.begin(), i.end());
		}
		void addPolygonFrame(const Float2* points, size_t size, float thickness, const Float4& color) override
		{
			// The points go into vertices, not points, so polygon and polygon-frame checks read
			// the same field.
			record("addPolygonFrame", {thickness}, {color}).vertices.assign(points, points + size);
		}
		void addMeshBuffer(const Texture& texture, const MeshBuffer2D& mesh, uint16 startIndex,
		                   uint16 indexCount) override
		{
			// The test compares addresses, not contents: only a call passing the very object
			// getBoxShadowTexture returned gets the box-shadow name. The comparison itself calls
			// getBoxShadowTexture, which may create that texture.
			ShapeCall& c = record(&texture == &getBoxShadowTexture() ? "addMeshBuffer(box shadow)" : "addMeshBuffer",
			                      {}, {});
			c.mesh = mesh;
			c.startIndex = startIndex;
			c.indexCount = indexCount;
		}
		// This and the draw calls below record only their name; their arguments are not kept.
		void addMeshBuffer(const MeshBuffer2D&, uint16, uint16) override { record("addMeshBuffer(untextured)", {}, {}); }
		void addIndexedVertices(const Vertex2D*, size_t, const uint16*, size_t) override
		{
			record("addIndexedVertices", {}, {});
		}
		void addTextureRegion(const Texture&, const FloatRect&, const FloatRect&, const Float4 (&)[4]) override
		{
			record("addTextureRegion", {}, {});
		}
		void addTextureRegion(const Texture&, const FloatRect&, const FloatRect&, const Float4&) override
		{
			record("addTextureRegion", {}, {});
		}
		void addTexturedCircle(const Texture&, const Circle&, const FloatRect&, const Float4&) override
		{
			record("addTexturedCircle", {}, {});
		}
		void addTexturedQuad(const Texture&, const FloatQuad&, const FloatRect&, const Float4&) override
		{
			record("addTexturedQuad", {}, {});
		}
		void addTexturedParticles(const Texture&, const Array<Particle2D>&, ParticleSizeCallback,
		                          ParticleColorCallback) override
		{
			record("addTexturedParticles", {}, {});
		}
		const Texture& getBoxShadowTexture() const override
		{
			// Made on first use: no handle may be created while the context is still being built.
			if (!m_boxShadow)
			{
				// Once made, the same object is returned on every call, so the address comparison
				// in the textured addMeshBuffer stays stable. The member is mutable so this const
				// getter can create it.
				m_boxShadow = std::make_unique<Texture>();
			}
			return *m_boxShadow;
		}

	private:
		ShapeCall& record(const char* name, std::vector<float> numbers, std::vector<Float4> colors)
		{
			// The returned reference is valid only until the next record, since emplace_back may
			// reallocate calls.
			ShapeCall& c = calls.emplace_back();
			c.name = name;
			c.numbers = std::move(numbers);
			c.colors = std::move(colors);
			return c;
		}

		Mat3x2 m_local = Mat3x2::Identity();
		Mat3x2 m_camera = Mat3x2::Identity();
		mutable std::unique_ptr<Texture> m_boxShadow;
	};

	class LogRecorder final : public IOrbakLogger
	{
	public:
		std::vector<std::pair<LogLevel, String>> lines;

		void setOutputLevel(LogOutputLevel) override {}
		void write(LogLevel level, const String& text) override { lines.emplace_back(level, text); }
		// The id is ignored, so every writeOnce call appends a line; repeats are not suppressed.
		void writeOnce(LogLevel level, uint32, const String& text) override { lines.emplace_back(level, text); }
		void writeRawHTML(std::string_view) override {}
	};

	// An engine context whose 2D renderer and logger are the recorders above.
	class ShapeDrawEngine
	{
	public:
		// The overrides are in place only while m_engine is constructed, so that construction is
		// what the two factories serve. Both are reset to nullptr straight afterwards.
		ShapeDrawEngine()
		{
			// The void* is produced from an IOrbakRenderer2D*, the interface type under which the
			// engine holds the renderer and from which renderer() casts back down.
			Override<IOrbakRenderer2D>([]() -> void* { return static_cast<IOrbakRenderer2D*>(new ShapeCallRecorder()); });
			Override<IOrbakLogger>([]() -> void* { return static_cast<IOrbakLogger*>(new LogRecorder()); });
			m_engine = std::make_unique<EngineContext>();
			Override<IOrbakRenderer2D>(nullptr);
			Override<IOrbakLogger>(nullptr);
		}

		[[nodiscard]] ShapeCallRecorder& renderer() const
		{
			// Goes through detail::Engine, not m_engine. The downcast is valid only while the
			// renderer found there is one this class's factory created.
			return *static_cast<ShapeCallRecorder*>(detail::Engine<IOrbakRenderer2D>());
		}
		[[nodiscard]] std::vector<ShapeCall>& calls() const { return renderer().calls; }
		[[nodiscard]] LogRecorder& log() const { return *static_cast<LogRecorder*>(detail::Engine<IOrbakLogger>()); }

	private:
		template <class Interface> static void Override(EngineContext::Factory factory)
		{
			// ComponentSlot<Interface>::value chooses which component's factory is replaced.
			EngineContext::SetFactoryOverride(detail::ComponentSlot<Interface>::value, factory);
		}

		// Owns the context, which is destroyed together with this object.
		std::unique_ptr<EngineContext> m_engine;
	};
} // namespace orb::test
