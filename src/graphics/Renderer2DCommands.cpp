/*
 * Records a frame of 2D drawing as a list of typed commands, each naming an entry in that type's
 * value list. Setters update m_current and mark the type's bit in m_dirty. flushStates is run by
 * pushDraw when anything is dirty, and always by pushUpdateBuffers and setConstants; it closes the
 * running Draw and turns each dirty bit into a command that appends the current value.
 * changeTracked compares a pending value with the list's last entry, so a change reverted before
 * the next draw drops out. reset trims each list to its last entry and opens the next frame from
 * those.
 */
#include "Renderer2DCommands.hpp"
#include <bit>
#include <cmath>

namespace orb
{
	namespace
	{
		// A command type's value is its bit position; the largest, InternalPSConstants at 31,
		// still fits in 32 bits.
		constexpr uint32 Bit(const Renderer2DCommandType type) noexcept
		{
			return 1u << static_cast<uint32>(type);
		}

		// Length of (1, 1) through the matrix without translation, over sqrt 2.
		float MaxScaling(const Mat3x2& m) noexcept
		{
			// A uniform scale of 2 gives x = y = 2 and sqrt(8)/1.414 = 2. A 90-degree rotation
			// gives (-1, 1) and 1. A scale of (3, 1) gives sqrt(10)/1.414, about 2.24.
			const float x = m._11 + m._21;
			const float y = m._12 + m._22;
			return std::sqrt(x * x + y * y) / 1.4142135f;
		}

		template <class T> void KeepLast(Array<T>& list)
		{
			if (list.size() > 1)
			{
				list.erase(list.begin(), list.end() - 1);
			}
		}

		template <class T> void ResetTo(Array<T>& list, const T& value)
		{
			list.clear();
			list.push_back(value);
		}
	} // namespace

	Renderer2DCommandRecorder::Renderer2DCommandRecorder()
	{
		// Seeds each state list with its start value, so KeepLast in reset has an entry to keep
		// and back() never reads an empty list.
		m_colorMuls.push_back(m_current.colorMul);
		m_colorAdds.push_back(m_current.colorAdd);
		m_blendStates.push_back(m_current.blendState);
		m_rasterizerStates.push_back(m_current.rasterizerState);
		for (uint32 slot = 0; slot < SamplerSlotCount; ++slot)
		{
			m_samplerStates[slot].push_back(m_current.samplerStates[slot]);
		}
		m_transforms.push_back(m_current.combinedTransform);
		m_pixelShaders.push_back(m_current.pixelShader);
		m_renderTargets.push_back(m_current.renderTarget);
		m_scissorRects.push_back(m_current.scissorRect);
		m_viewports.push_back(m_current.viewport);
		for (auto& list : m_textures)
		{
			list.push_back(NoneID);
		}
		m_sdfParams.push_back(m_current.sdfParams);
		m_internalPSConstants.push_back(m_current.internalPSConstants);
		m_keptPixelShaders.max_load_factor(0.9f);
		m_keptTextures.max_load_factor(0.9f);
		reset();
	}

	void Renderer2DCommandRecorder::append(const Renderer2DCommandType type, const uint64 index)
	{
		m_commands.push_back({type, static_cast<uint32>(index)});
	}

	void Renderer2DCommandRecorder::reset()
	{
		using enum Renderer2DCommandType;
		// Every per-frame store is emptied, including the tables that hold shader and texture
		// objects for recorded IDs.
		m_commands.clear();
		m_dirty = 0;
		m_pendingIndexCount = 0;
		m_drawCounts.clear();
		m_keptPixelShaders.clear();
		m_keptTextures.clear();
		m_constantsData.clear();
		m_constantsRecords.clear();

		// The list opens with SetBuffers and UpdateBuffers for batch 0, then one command per state
		// naming entry 0 of a list trimmed to its last recorded value.
		append(SetBuffers, 0);
		append(UpdateBuffers, 0);
		KeepLast(m_colorMuls);
		append(ColorMul, 0);
		KeepLast(m_colorAdds);
		append(ColorAdd, 0);
		KeepLast(m_blendStates);
		append(BlendState, 0);
		KeepLast(m_rasterizerStates);
		append(RasterizerState, 0);
		for (uint32 slot = 0; slot < SamplerSlotCount; ++slot)
		{
			KeepLast(m_samplerStates[slot]);
			append(static_cast<Renderer2DCommandType>(static_cast<uint32>(PSSampler0) + slot), 0);
		}
		KeepLast(m_transforms);
		append(Transform, 0);
		// Pixel shader and textures restart at NoneID instead of carrying over, matching the kept
		// tables that were just cleared.
		ResetTo(m_pixelShaders, NoneID);
		append(SetPS, 0);
		KeepLast(m_renderTargets);
		append(SetRT, 0);
		KeepLast(m_scissorRects);
		append(ScissorRect, 0);
		KeepLast(m_viewports);
		append(Viewport, 0);
		for (uint32 slot = 0; slot < TextureSlotCount; ++slot)
		{
			ResetTo(m_textures[slot], NoneID);
			append(static_cast<Renderer2DCommandType>(static_cast<uint32>(PSTexture0) + slot), 0);
		}
		KeepLast(m_sdfParams);
		append(SDFParams, 0);
		KeepLast(m_internalPSConstants);
		append(InternalPSConstants, 0);

		// The states rewound here return to the entries just kept, so a change of theirs still
		// waiting to be recorded at reset is dropped.
		m_current.colorMul = m_colorMuls.back();
		m_current.colorAdd = m_colorAdds.back();
		m_current.blendState = m_blendStates.back();
		m_current.rasterizerState = m_rasterizerStates.back();
		for (uint32 slot = 0; slot < SamplerSlotCount; ++slot)
		{
			m_current.samplerStates[slot] = m_samplerStates[slot].back();
		}
		m_current.renderTarget = m_renderTargets.back();
		m_current.pixelShader = NoneID;
		m_current.scissorRect = m_scissorRects.back();
		m_current.viewport = m_viewports.back();
		for (auto& texture : m_current.textures)
		{
			texture = NoneID;
		}
		m_current.sdfParams = m_sdfParams.back();
		m_current.internalPSConstants = m_internalPSConstants.back();
	}

	void Renderer2DCommandRecorder::pushDraw(const uint16 indexCount)
	{
		// Changes made since the last draw are recorded before this draw's indices are counted, so
		// a Draw never spans a state change.
		if (m_dirty)
		{
			flushStates();
		}
		// Consecutive draws under unchanged state add into one count; draws of 6 and 12 indices
		// become one Draw of 18.
		m_pendingIndexCount += indexCount;
	}

	void Renderer2DCommandRecorder::flushStates()
	{
		// The running Draw is closed before the states, so it keeps the states its indices were
		// added under; its index is its position in m_drawCounts.
		if (m_pendingIndexCount)
		{
			append(Renderer2DCommandType::Draw, m_drawCounts.size());
			m_drawCounts.push_back(m_pendingIndexCount);
			m_pendingIndexCount = 0;
		}
		// Bits are emitted lowest first: countr_zero finds the lowest set bit and dirty & (dirty -
		// 1) clears it. For 0x20010, ColorMul (bit 4) is appended before SetPS (bit 17).
		for (uint32 dirty = m_dirty; dirty;)
		{
			const uint32 type = static_cast<uint32>(std::countr_zero(dirty));
			dirty &= dirty - 1;
			appendState(type);
		}
		m_dirty = 0;
	}

	void Renderer2DCommandRecorder::appendState(const uint32 type)
	{
		using enum Renderer2DCommandType;
		const auto t = static_cast<Renderer2DCommandType>(type);
		// Each command names the position the value is about to take, so list.size() is read
		// before the push.
		const auto push = [&](auto& list, const auto& value)
		{
			append(t, list.size());
			list.push_back(value);
		};
		switch (t)
		{
		case ColorMul:
			push(m_colorMuls, m_current.colorMul);
			break;
		case ColorAdd:
			push(m_colorAdds, m_current.colorAdd);
			break;
		case BlendState:
			push(m_blendStates, m_current.blendState);
			break;
		case RasterizerState:
			push(m_rasterizerStates, m_current.rasterizerState);
			break;
		case SetRT:
			push(m_renderTargets, m_current.renderTarget);
			break;
		// The upload itself was stored by setConstants: the command names the last record.
		case SetConstants:
			append(t, m_constantsRecords.size() - 1);
			break;
		case Transform:
			push(m_transforms, m_current.combinedTransform);
			break;
		case SetPS:
			push(m_pixelShaders, m_current.pixelShader);
			break;
		case ScissorRect:
			push(m_scissorRects, m_current.scissorRect);
			break;
		case Viewport:
			push(m_viewports, m_current.viewport);
			break;
		case SDFParams:
			push(m_sdfParams, m_current.sdfParams);
			break;
		case InternalPSConstants:
			push(m_internalPSConstants, m_current.internalPSConstants);
			break;
		default:
			// Texture and sampler slots are matched by range; a bit outside both ranges and
			// without a case appends nothing.
			if (type >= static_cast<uint32>(PSTexture0) && type <= static_cast<uint32>(PSTexture7))
			{
				const uint32 slot = type - static_cast<uint32>(PSTexture0);
				push(m_textures[slot], m_current.textures[slot]);
			}
			else if (type >= static_cast<uint32>(PSSampler0) && type <= static_cast<uint32>(PSSampler7))
			{
				const uint32 slot = type - static_cast<uint32>(PSSampler0);
				push(m_samplerStates[slot], m_current.samplerStates[slot]);
			}
			break;
		}
	}

	void Renderer2DCommandRecorder::pushUpdateBuffers(const uint32 batchIndex)
	{
		flushStates();
		append(Renderer2DCommandType::UpdateBuffers, batchIndex);
	}

	template <class T>
	bool Renderer2DCommandRecorder::changeTracked(const Renderer2DCommandType type, T& current, const Array<T>& list,
	                                              const T& value)
	{
		const uint32 bit = Bit(type);
		// While the bit is set, the new value is compared with the last recorded entry. Setting
		// texture Y over recorded X, then X again before a draw, clears the bit and records
		// nothing.
		if (m_dirty & bit)
		{
			current = value;
			// Back at what the device already has: nothing to record.
			if (value == list.back())
			{
				m_dirty &= ~bit;
				return false;
			}
			return true;
		}
		if (value == current)
		{
			return false;
		}
		current = value;
		m_dirty |= bit;
		return true;
	}

	template <class T>
	void Renderer2DCommandRecorder::change(const Renderer2DCommandType type, T& current, const Array<T>& list,
	                                       const T& value)
	{
		changeTracked(type, current, list, value);
	}

	void Renderer2DCommandRecorder::setColorMul(const Float4& color)
	{
		change(Renderer2DCommandType::ColorMul, m_current.colorMul, m_colorMuls, color);
	}

	void Renderer2DCommandRecorder::setColorAdd(const Float4& color)
	{
		change(Renderer2DCommandType::ColorAdd, m_current.colorAdd, m_colorAdds, color);
	}

	void Renderer2DCommandRecorder::setSDFParameters(const Float4& params)
	{
		change(Renderer2DCommandType::SDFParams, m_current.sdfParams, m_sdfParams, params);
	}

	void Renderer2DCommandRecorder::setInternalPSConstants(const Float4& value)
	{
		change(Renderer2DCommandType::InternalPSConstants, m_current.internalPSConstants, m_internalPSConstants, value);
	}

	void Renderer2DCommandRecorder::setPS(const uint32 psID)
	{
		change(Renderer2DCommandType::SetPS, m_current.pixelShader, m_pixelShaders, psID);
	}

	void Renderer2DCommandRecorder::setScissorRect(const Rect& rect)
	{
		change(Renderer2DCommandType::ScissorRect, m_current.scissorRect, m_scissorRects, rect);
	}

	void Renderer2DCommandRecorder::setViewport(const Optional<Rect>& viewport)
	{
		change(Renderer2DCommandType::Viewport, m_current.viewport, m_viewports, viewport);
	}

	void Renderer2DCommandRecorder::setPSTexture(const uint32 slot, const uint32 textureID)
	{
		// Slots 8 and above are ignored; slot 3 maps to PSTexture3, type 25.
		if (slot >= TextureSlotCount)
		{
			return;
		}
		const auto type =
		    static_cast<Renderer2DCommandType>(static_cast<uint32>(Renderer2DCommandType::PSTexture0) + slot);
		change(type, m_current.textures[slot], m_textures[slot], textureID);
	}

	void Renderer2DCommandRecorder::changeTransform(const Mat3x2& local, const Mat3x2& camera)
	{
		constexpr uint32 bit = Bit(Renderer2DCommandType::Transform);
		// Same pattern as changeTracked, applied to the product local * camera; the scaling factor
		// is recomputed for each new product.
		if (m_dirty & bit)
		{
			m_current.localTransform = local;
			m_current.cameraTransform = camera;
			m_current.combinedTransform = local * camera;
			m_maxScaling = MaxScaling(m_current.combinedTransform);
			if (m_current.combinedTransform == m_transforms.back())
			{
				m_dirty &= ~bit;
			}
			return;
		}
		if (local == m_current.localTransform && camera == m_current.cameraTransform)
		{
			return;
		}
		m_current.localTransform = local;
		m_current.cameraTransform = camera;
		m_current.combinedTransform = local * camera;
		m_maxScaling = MaxScaling(m_current.combinedTransform);
		m_dirty |= bit;
	}

	void Renderer2DCommandRecorder::setLocalTransform(const Mat3x2& local)
	{
		changeTransform(local, m_current.cameraTransform);
	}

	void Renderer2DCommandRecorder::setCameraTransform(const Mat3x2& camera)
	{
		changeTransform(m_current.localTransform, camera);
	}

	void Renderer2DCommandRecorder::setBlendState(const BlendState& state)
	{
		change(Renderer2DCommandType::BlendState, m_current.blendState, m_blendStates, state);
	}

	void Renderer2DCommandRecorder::setRasterizerState(const RasterizerState& state)
	{
		change(Renderer2DCommandType::RasterizerState, m_current.rasterizerState, m_rasterizerStates, state);
	}

	void Renderer2DCommandRecorder::setPSSampler(const uint32 slot, const SamplerState& state)
	{
		if (slot >= SamplerSlotCount)
		{
			return;
		}
		const auto type =
		    static_cast<Renderer2DCommandType>(static_cast<uint32>(Renderer2DCommandType::PSSampler0) + slot);
		change(type, m_current.samplerStates[slot], m_samplerStates[slot], state);
	}

	void Renderer2DCommandRecorder::setPS(const PixelShader& ps)
	{
		const uint32 id = ps.id();
		// The object is kept only while its ID is left pending, and at most once per ID, so the
		// object behind a recorded ID is held until reset clears the table.
		if (changeTracked(Renderer2DCommandType::SetPS, m_current.pixelShader, m_pixelShaders, id) &&
		    !m_keptPixelShaders.contains(id))
		{
			m_keptPixelShaders.emplace(id, ps);
		}
	}

	void Renderer2DCommandRecorder::setPSTexture(const uint32 slot, const Texture& texture)
	{
		if (slot >= TextureSlotCount)
		{
			return;
		}
		const uint32 id = texture.id();
		const auto type =
		    static_cast<Renderer2DCommandType>(static_cast<uint32>(Renderer2DCommandType::PSTexture0) + slot);
		if (changeTracked(type, m_current.textures[slot], m_textures[slot], id) && !m_keptTextures.contains(id))
		{
			m_keptTextures.emplace(id, texture);
		}
	}

	void Renderer2DCommandRecorder::setRT(const Optional<RenderTexture>& rt)
	{
		change(Renderer2DCommandType::SetRT, m_current.renderTarget, m_renderTargets, rt);
	}

	void Renderer2DCommandRecorder::setConstants(const ShaderStage stage, const uint32 slot,
	                                             const ConstantBufferBase& buffer, const Float4* data,
	                                             const uint32 float4Count)
	{
		// Flushing first puts earlier draws and states before this upload. It also emits any
		// earlier SetConstants bit while the last record is still the earlier one, since
		// appendState always names the last record.
		flushStates();
		const auto first = static_cast<uint32>(m_constantsData.size());
		// Null data records an upload with no values. firstFloat4 is the data size before this
		// call: 6 stored values plus 3 new ones give a record over entries 6 to 8.
		if (data && float4Count)
		{
			m_constantsData.insert(m_constantsData.end(), data, data + float4Count);
		}
		m_constantsRecords.push_back({stage, slot, first, data ? float4Count : 0, buffer});
		// Set directly rather than through change, so the upload is recorded at the next flush
		// even when the data repeats.
		m_dirty |= Bit(Renderer2DCommandType::SetConstants);
	}
} // namespace orb
