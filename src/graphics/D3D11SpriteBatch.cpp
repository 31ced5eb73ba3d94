/*
 * Collects one frame's 2D geometry into growable CPU vertex and index arrays, cut into batches
 * small enough for 16-bit indices, and streams each batch into two fixed-size dynamic GPU buffers
 * used as rings. requestBuffer hands out write pointers. When the current batch would overflow, it
 * records an update-buffers command and opens a new batch. At flush, updateBuffers picks ring
 * positions with planUpload, maps and copies through copyToRing, and turns the outcome into a draw
 * range with CompleteUpload. reset clears only the CPU side, and the ring positions carry on, so a
 * ring is discarded only when a write would run past its end. init must succeed before the rings
 * are bound or filled.
 */
#include "D3D11SpriteBatch.hpp"
#include <cstddef>
#include <cstring>
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Doubles the array until `needed` fits; false when that would pass the frame limit. The name is a plain
		// pointer so that the common case, room to spare, never measures it.
		template <class T> bool GrowFor(Array<T>& array, const uint64 needed, const char32* name)
		{
			if (array.size() >= needed)
			{
				return true;
			}
			// The limit is tested against the needed count, before doubling. For example, needing
			// 0x300000 with 0x200000 in place grows the array to exactly 0x400000.
			if (needed > D3D11SpriteBatch::MaxArraySize)
			{
				return false;
			}
			const uint64 oldSize = array.size();
			// Starting from 1 keeps an empty array from doubling 0 forever. For example, size 4096
			// with 5000 needed grows to 8192.
			uint64 newSize = oldSize ? oldSize : 1;
			while (newSize < needed)
			{
				newSize *= 2;
			}
			LOG_DEBUG(Fmt(U"ℹ️ Resized D3D11SpriteBatch::{} (size: {} -> {})", StringView{name}, oldSize, newSize));
			array.resize(newSize, T{});
			return true;
		}
	} // namespace

	D3D11SpriteBatch::D3D11SpriteBatch()
	    : m_vertexArray(InitialVertexArraySize, Vertex2D{}), m_indexArray(InitialIndexArraySize, uint16{0})
	{
		// One empty batch always exists, so requestBuffer can read m_batches.back() without a
		// check. reset restores it.
		m_batches.push_back({});
	}

	std::tuple<Vertex2D*, uint16*, uint16> D3D11SpriteBatch::requestBuffer(const uint16 vertexCount,
	                                                                       const uint32 indexCount,
	                                                                       Renderer2DCommandRecorder& commands)
	{
		// One request can never exceed a batch (nor the index ring); anything larger is refused, not overrun.
		if (indexCount > MaxBatchIndexCount)
		{
			return {nullptr, nullptr, 0};
		}
		// Both arrays are grown before any pointer is taken, because a resize may move the
		// storage. Pointers from an earlier request must not be used after a later one.
		if (!GrowFor(m_vertexArray, static_cast<uint64>(m_vertexArrayWritePos) + vertexCount, U"m_vertexArray"))
		{
			return {nullptr, nullptr, 0};
		}
		if (!GrowFor(m_indexArray, static_cast<uint64>(m_indexArrayWritePos) + indexCount, U"m_indexArray"))
		{
			return {nullptr, nullptr, 0};
		}

		// A new batch starts when either count would pass its cap. For example, 65530 vertices
		// plus a request of 8 gives 65538, which is over 65535. The recorder then gets the current
		// batch count, which becomes the index of the pushed batch.
		if (const Renderer2DBatch& last = m_batches.back(); (last.vertexCount + vertexCount) > MaxBatchVertexCount ||
		                                                    (last.indexCount + indexCount) > MaxBatchIndexCount)
		{
			commands.pushUpdateBuffers(static_cast<uint32>(m_batches.size()));
			m_batches.push_back({});
		}

		Renderer2DBatch& batch = m_batches.back();
		// Callers add baseVertex to their indices. It counts from the start of the current batch,
		// which is why a batch must stay at or under 65535 vertices.
		const uint16 baseVertex = batch.vertexCount;
		Vertex2D* vertices = m_vertexArray.data() + m_vertexArrayWritePos;
		uint16* indices = m_indexArray.data() + m_indexArrayWritePos;
		m_vertexArrayWritePos += vertexCount;
		m_indexArrayWritePos += indexCount;
		// The check above keeps this sum at or under 0xFFFF, so the narrowing cast loses nothing.
		batch.vertexCount = static_cast<uint16>(batch.vertexCount + vertexCount);
		batch.indexCount += indexCount;
		return {vertices, indices, baseVertex};
	}

	void D3D11SpriteBatch::reset()
	{
		// Only the batches and write positions are reset. The arrays keep their grown size for the
		// next frame.
		m_batches.clear();
		m_batches.push_back({});
		m_vertexArrayWritePos = 0;
		m_indexArrayWritePos = 0;
	}

	std::pair<uint32, uint32> D3D11SpriteBatch::getBatchOffsets(const uint32 batchIndex) const noexcept
	{
		uint32 vertexOffset = 0, indexOffset = 0;
		// Batches lie back to back in the CPU arrays, so offsets are running sums. An index past
		// the end yields the totals of all batches.
		for (uint32 i = 0; i < batchIndex && i < m_batches.size(); ++i)
		{
			vertexOffset += m_batches[i].vertexCount;
			indexOffset += m_batches[i].indexCount;
		}
		return {vertexOffset, indexOffset};
	}

	BatchUploadPlan D3D11SpriteBatch::planUpload(const uint32 batchIndex) noexcept
	{
		BatchUploadPlan plan;
		if (batchIndex >= m_batches.size())
		{
			// An out-of-range index gives an all-zero plan, for which updateBuffers copies nothing
			// and reports no draw.
			return plan;
		}
		const Renderer2DBatch& batch = m_batches[batchIndex];
		std::tie(plan.vertexOffset, plan.indexOffset) = getBatchOffsets(batchIndex);
		plan.vertexCount = batch.vertexCount;
		plan.indexCount = batch.indexCount;
		if (plan.vertexCount)
		{
			// For example, ring position 65000 and 600 vertices give 65600, which is over 65535.
			// The write therefore goes to 0 with discard, and the position becomes 600.
			plan.vertexWrite = detail::NextRingWrite(m_vertexBufferWritePos, plan.vertexCount, VertexRingSize);
			m_vertexBufferWritePos = plan.vertexWrite.position + plan.vertexCount;
		}
		if (plan.indexCount)
		{
			plan.indexWrite = detail::NextRingWrite(m_indexBufferWritePos, plan.indexCount, IndexRingSize);
			m_indexBufferWritePos = plan.indexWrite.position + plan.indexCount;
		}
		return plan;
	}

	BatchUploadInfo D3D11SpriteBatch::CompleteUpload(const BatchUploadPlan& plan, const bool verticesCopied,
	                                                 const bool indicesCopied) noexcept
	{
		BatchUploadInfo info;
		if (plan.vertexCount)
		{
			info.baseVertexLocation = plan.vertexWrite.position;
		}
		// An index count is reported only when indices exist and were copied, and the vertices
		// they refer to were copied too (or the batch has none).
		if (plan.indexCount == 0 || (plan.vertexCount && !verticesCopied) || !indicesCopied)
		{
			return info;
		}
		info.indexCount = plan.indexCount;
		info.startIndexLocation = plan.indexWrite.position;
		return info;
	}

	bool D3D11SpriteBatch::init(ID3D11Device* device, ID3D11DeviceContext* context)
	{
		// The pointers are stored even when device is null, so setBuffers and copyToRing decide by
		// m_context alone.
		m_device = device;
		m_context = context;
		if (!device)
		{
			return false;
		}
		// Both rings are dynamic with CPU write access, so they can be mapped with WRITE_DISCARD
		// or WRITE_NO_OVERWRITE. Their byte sizes are the ring element counts times the element
		// size.
		const D3D11_BUFFER_DESC vertexDesc{VertexRingSize * static_cast<UINT>(sizeof(Vertex2D)),
		                                   D3D11_USAGE_DYNAMIC,
		                                   D3D11_BIND_VERTEX_BUFFER,
		                                   D3D11_CPU_ACCESS_WRITE,
		                                   0,
		                                   0};
		if (FAILED(device->CreateBuffer(&vertexDesc, nullptr, m_vertexBuffer.ReleaseAndGetAddressOf())))
		{
			return false;
		}
		const D3D11_BUFFER_DESC indexDesc{IndexRingSize * static_cast<UINT>(sizeof(uint16)),
		                                  D3D11_USAGE_DYNAMIC,
		                                  D3D11_BIND_INDEX_BUFFER,
		                                  D3D11_CPU_ACCESS_WRITE,
		                                  0,
		                                  0};
		return SUCCEEDED(device->CreateBuffer(&indexDesc, nullptr, m_indexBuffer.ReleaseAndGetAddressOf()));
	}

	void D3D11SpriteBatch::setBuffers()
	{
		if (!m_context)
		{
			return;
		}
		constexpr UINT stride = sizeof(Vertex2D);
		constexpr UINT offset = 0;
		m_context->IASetVertexBuffers(0, 1, m_vertexBuffer.GetAddressOf(), &stride, &offset);
		m_context->IASetIndexBuffer(m_indexBuffer.Get(), DXGI_FORMAT_R16_UINT, 0);
	}

	bool D3D11SpriteBatch::copyToRing(ID3D11Buffer* ring, const detail::RingWrite& write, const uint32 elementSize,
	                                  const void* source, const uint64 bytes)
	{
		if (!m_context || !ring)
		{
			return false;
		}
		D3D11_MAPPED_SUBRESOURCE mapped{};
		// Discard returns fresh memory, so writing from position 0 cannot disturb draws still
		// reading the old contents. No-overwrite promises that the write lands past data in use,
		// so the map need not wait for the GPU.
		const D3D11_MAP mode = write.discard ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE_NO_OVERWRITE;
		if (FAILED(m_context->Map(ring, 0, mode, 0, &mapped)) || !mapped.pData)
		{
			return false;
		}
		// position is in elements and is scaled in 64 bits. For example, vertex position 100 with
		// a 32-byte Vertex2D is byte offset 3200.
		std::memcpy(static_cast<std::byte*>(mapped.pData) + static_cast<uint64>(write.position) * elementSize, source,
		            bytes);
		m_context->Unmap(ring, 0);
		return true;
	}

	BatchUploadInfo D3D11SpriteBatch::updateBuffers(const uint32 batchIndex)
	{
		const BatchUploadPlan plan = planUpload(batchIndex);
		// Both results start as true, so a part with nothing to copy does not block the draw.
		bool verticesCopied = true, indicesCopied = true;
		if (plan.vertexCount)
		{
			verticesCopied = copyToRing(m_vertexBuffer.Get(), plan.vertexWrite, sizeof(Vertex2D),
			                            m_vertexArray.data() + plan.vertexOffset,
			                            static_cast<uint64>(plan.vertexCount) * sizeof(Vertex2D));
		}
		if (plan.indexCount)
		{
			indicesCopied =
			    copyToRing(m_indexBuffer.Get(), plan.indexWrite, sizeof(uint16), m_indexArray.data() + plan.indexOffset,
			               static_cast<uint64>(plan.indexCount) * sizeof(uint16));
		}
		return CompleteUpload(plan, verticesCopied, indicesCopied);
	}
} // namespace orb
