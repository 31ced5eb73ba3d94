#pragma once
#include "ConstantBuffer.hpp"
#include "D3D11StateValues.hpp"
#include "RenderTexture.hpp"
#include "Shader.hpp"
#include "Texture.hpp"
#include "foundation/Array.hpp"
#include "foundation/Hash.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	// The value is also the bit of the type in the dirty mask.
	enum class Renderer2DCommandType : uint32
	{
		Draw = 0,
		SetBuffers = 1,
		UpdateBuffers = 2,
		Null3 = 3,
		ColorMul = 4,
		ColorAdd = 5,
		BlendState = 6,
		RasterizerState = 7,
		PSSampler0 = 8,
		PSSampler1,
		PSSampler2,
		PSSampler3,
		PSSampler4,
		PSSampler5,
		PSSampler6,
		PSSampler7,
		Transform = 16,
		SetPS = 17,
		SetConstants = 18,
		SetRT = 19,
		ScissorRect = 20,
		Viewport = 21,
		PSTexture0 = 22,
		PSTexture1,
		PSTexture2,
		PSTexture3,
		PSTexture4,
		PSTexture5,
		PSTexture6,
		PSTexture7,
		SDFParams = 30,
		InternalPSConstants = 31,
	};

	struct Renderer2DCommand
	{
		Renderer2DCommandType type = Renderer2DCommandType::Draw;
		// Position in the type's value list; the batch number for UpdateBuffers.
		uint32 index = 0;

		[[nodiscard]] friend constexpr bool operator==(const Renderer2DCommand&,
		                                               const Renderer2DCommand&) noexcept = default;
	};
	static_assert(sizeof(Renderer2DCommand) == 8);

	enum class ShaderStage : uint32
	{
		Vertex = 0,
		Pixel = 1,
	};

	// One custom constant-buffer upload: float4Count values from firstFloat4 of the recorder's constants data.
	struct Renderer2DConstantsRecord
	{
		ShaderStage stage = ShaderStage::Vertex;
		uint32 slot = 0;
		uint32 firstFloat4 = 0;
		uint32 float4Count = 0;
		// Keeps the caller's buffer alive until the flush.
		Optional<ConstantBufferBase> buffer;
	};

	// Records a frame of 2D drawing. Setters only mark a state dirty; dirty states become commands right
	// before the next draw, so runs of draws with unchanged state merge into one Draw and a state set and
	// set back before any draw costs nothing.
	class Renderer2DCommandRecorder
	{
	public:
		static constexpr uint32 NoneID = 0xFFFFFFFF;
		static constexpr uint32 TextureSlotCount = 8;
		static constexpr uint32 SamplerSlotCount = 8;

		Renderer2DCommandRecorder();

		// Starts the next frame: the command list begins with the full device state.
		void reset();

		void pushDraw(uint16 indexCount);
		void flushStates();
		void pushUpdateBuffers(uint32 batchIndex);

		void setColorMul(const Float4& color);
		void setColorAdd(const Float4& color);
		void setSDFParameters(const Float4& params);
		void setInternalPSConstants(const Float4& value);
		void setBlendState(const BlendState& state);
		void setRasterizerState(const RasterizerState& state);
		void setPSSampler(uint32 slot, const SamplerState& state);
		void setLocalTransform(const Mat3x2& local);
		void setCameraTransform(const Mat3x2& camera);
		// Pixel shader by asset ID (NoneID = none).
		void setPS(uint32 psID);
		// A custom pixel shader; recorded by ID and kept alive until the next reset.
		void setPS(const PixelShader& ps);
		void setRT(const Optional<RenderTexture>& rt);
		void setScissorRect(const Rect& rect);
		void setViewport(const Optional<Rect>& viewport);
		// Pixel-shader texture by asset ID; the clearing form sets NoneID.
		void setPSTexture(uint32 slot, uint32 textureID);
		void setPSTexture(uint32 slot) { setPSTexture(slot, NoneID); }
		// Records by ID and keeps the texture alive until the next reset.
		void setPSTexture(uint32 slot, const Texture& texture);
		// Copies the data and records an upload of it into `buffer` at `slot` of the stage.
		void setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
		                  uint32 float4Count);

		[[nodiscard]] const Array<Renderer2DCommand>& getList() const noexcept { return m_commands; }
		[[nodiscard]] uint32 getDirtyMask() const noexcept { return m_dirty; }

		[[nodiscard]] uint32 getDraw(uint32 index) const noexcept { return m_drawCounts[index]; }
		[[nodiscard]] const Float4& getColorMul(uint32 index) const noexcept { return m_colorMuls[index]; }
		[[nodiscard]] const Float4& getColorAdd(uint32 index) const noexcept { return m_colorAdds[index]; }
		[[nodiscard]] const BlendState& getBlendState(uint32 index) const noexcept { return m_blendStates[index]; }
		[[nodiscard]] const RasterizerState& getRasterizerState(uint32 index) const noexcept
		{
			return m_rasterizerStates[index];
		}
		[[nodiscard]] const SamplerState& getPSSampler(uint32 slot, uint32 index) const noexcept
		{
			return m_samplerStates[slot][index];
		}
		[[nodiscard]] const Optional<RenderTexture>& getRT(uint32 index) const noexcept
		{
			return m_renderTargets[index];
		}
		[[nodiscard]] const Renderer2DConstantsRecord& getConstantsRecord(uint32 index) const noexcept
		{
			return m_constantsRecords[index];
		}
		[[nodiscard]] const Float4* getConstantsData(uint32 firstFloat4) const noexcept
		{
			return m_constantsData.data() + firstFloat4;
		}
		[[nodiscard]] const Mat3x2& getCombinedTransform(uint32 index) const noexcept { return m_transforms[index]; }
		[[nodiscard]] uint32 getPS(uint32 index) const noexcept { return m_pixelShaders[index]; }
		[[nodiscard]] const Rect& getScissorRect(uint32 index) const noexcept { return m_scissorRects[index]; }
		[[nodiscard]] const Optional<Rect>& getViewport(uint32 index) const noexcept { return m_viewports[index]; }
		[[nodiscard]] uint32 getPSTexture(uint32 slot, uint32 index) const noexcept { return m_textures[slot][index]; }
		[[nodiscard]] const Float4& getSDFParameters(uint32 index) const noexcept { return m_sdfParams[index]; }
		[[nodiscard]] const Float4& getInternalPSConstants(uint32 index) const noexcept
		{
			return m_internalPSConstants[index];
		}

		[[nodiscard]] const Float4& getCurrentColorMul() const noexcept { return m_current.colorMul; }
		[[nodiscard]] const Float4& getCurrentColorAdd() const noexcept { return m_current.colorAdd; }
		[[nodiscard]] const BlendState& getCurrentBlendState() const noexcept { return m_current.blendState; }
		[[nodiscard]] const RasterizerState& getCurrentRasterizerState() const noexcept
		{
			return m_current.rasterizerState;
		}
		[[nodiscard]] const SamplerState& getCurrentPSSampler(uint32 slot) const noexcept
		{
			return m_current.samplerStates[slot];
		}
		[[nodiscard]] const Optional<RenderTexture>& getCurrentRT() const noexcept { return m_current.renderTarget; }
		[[nodiscard]] const Mat3x2& getCurrentLocalTransform() const noexcept { return m_current.localTransform; }
		[[nodiscard]] const Mat3x2& getCurrentCameraTransform() const noexcept { return m_current.cameraTransform; }
		[[nodiscard]] const Mat3x2& getCurrentCombinedTransform() const noexcept { return m_current.combinedTransform; }
		[[nodiscard]] float getCurrentMaxScaling() const noexcept { return m_maxScaling; }
		[[nodiscard]] uint32 getCurrentPS() const noexcept { return m_current.pixelShader; }
		[[nodiscard]] const Rect& getCurrentScissorRect() const noexcept { return m_current.scissorRect; }
		[[nodiscard]] const Optional<Rect>& getCurrentViewport() const noexcept { return m_current.viewport; }
		[[nodiscard]] uint32 getCurrentPSTexture(uint32 slot) const noexcept { return m_current.textures[slot]; }
		[[nodiscard]] const Float4& getCurrentSDFParameters() const noexcept { return m_current.sdfParams; }
		[[nodiscard]] const Float4& getCurrentInternalPSConstants() const noexcept
		{
			return m_current.internalPSConstants;
		}

	private:
		template <class T> void change(Renderer2DCommandType type, T& current, const Array<T>& list, const T& value);
		// True when the change leaves the state waiting to be recorded.
		template <class T>
		bool changeTracked(Renderer2DCommandType type, T& current, const Array<T>& list, const T& value);
		void changeTransform(const Mat3x2& local, const Mat3x2& camera);
		void appendState(uint32 type);
		void append(Renderer2DCommandType type, uint64 index);

		Array<Renderer2DCommand> m_commands;
		uint32 m_dirty = 0;
		Array<uint32> m_drawCounts;
		Array<Float4> m_constantsData;
		Array<Renderer2DConstantsRecord> m_constantsRecords;
		Array<Float4> m_colorMuls;
		Array<Float4> m_colorAdds;
		Array<BlendState> m_blendStates;
		Array<RasterizerState> m_rasterizerStates;
		Array<SamplerState> m_samplerStates[SamplerSlotCount];
		Array<Mat3x2> m_transforms;
		float m_maxScaling = 1.0f;
		Array<uint32> m_pixelShaders;
		Array<Optional<RenderTexture>> m_renderTargets;
		Array<Rect> m_scissorRects;
		Array<Optional<Rect>> m_viewports;
		Array<uint32> m_textures[TextureSlotCount];
		Array<Float4> m_sdfParams;
		Array<Float4> m_internalPSConstants;
		uint32 m_pendingIndexCount = 0;

		struct Current
		{
			Float4 colorMul{1, 1, 1, 1};
			Float4 colorAdd{0, 0, 0, 0};
			BlendState blendState = BlendState::GetPreset(BlendState::Alpha);
			RasterizerState rasterizerState = RasterizerState::GetPreset(RasterizerState::SolidCullNone);
			SamplerState samplerStates[SamplerSlotCount];
			Mat3x2 localTransform = Mat3x2::Identity();
			Mat3x2 cameraTransform = Mat3x2::Identity();
			Mat3x2 combinedTransform = Mat3x2::Identity();
			uint32 pixelShader = NoneID;
			Optional<RenderTexture> renderTarget;
			Rect scissorRect{0, 0, 0, 0};
			Optional<Rect> viewport;
			uint32 textures[TextureSlotCount] = {NoneID, NoneID, NoneID, NoneID, NoneID, NoneID, NoneID, NoneID};
			Float4 sdfParams{0, 0, 0, 0};
			Float4 internalPSConstants{0, 0, 0, 0};
		} m_current;

		HashTable<uint32, PixelShader> m_keptPixelShaders;
		HashTable<uint32, Texture> m_keptTextures;
	};
} // namespace orb
