#pragma once
#include <tuple>
#include "Renderer2DCommands.hpp"
#include "Vertex2D.hpp"
#include "foundation/Array.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	struct Renderer2DBatch
	{
		uint16 vertexCount = 0;
		uint32 indexCount = 0;
	};

	struct BatchUploadInfo
	{
		uint32 indexCount = 0;
		uint32 startIndexLocation = 0;
		uint32 baseVertexLocation = 0;
	};

	namespace detail
	{
		// Where the next write into a GPU ring of `capacity` elements goes: behind the write position with
		// no-overwrite, or from the start with discard when the data would run past the end.
		struct RingWrite
		{
			uint32 position = 0;
			bool discard = false;
		};

		[[nodiscard]] constexpr RingWrite NextRingWrite(const uint32 writePos, const uint32 count,
		                                                const uint32 capacity) noexcept
		{
			if (static_cast<uint64>(writePos) + count > capacity)
			{
				return {0, true};
			}
			return {writePos, false};
		}
	} // namespace detail

	// Where one batch goes in the GPU rings: the device layer maps (discarding when asked), copies the counts
	// from the CPU offsets to the ring positions, then completes the upload with whether both copies happened.
	struct BatchUploadPlan
	{
		uint32 vertexOffset = 0;
		uint32 vertexCount = 0;
		detail::RingWrite vertexWrite;
		uint32 indexOffset = 0;
		uint32 indexCount = 0;
		detail::RingWrite indexWrite;
	};

	// All 2D geometry of a frame, cut into batches of at most 65535 vertices so that 16-bit indices suffice.
	// Builders write straight into the CPU arrays; the flush copies each batch into the GPU rings.
	class D3D11SpriteBatch
	{
	public:
		static constexpr uint32 InitialVertexArraySize = 4096;
		static constexpr uint32 InitialIndexArraySize = 32768;
		static constexpr uint32 MaxArraySize = 0x400000;
		static constexpr uint32 MaxBatchVertexCount = 0xFFFF;
		static constexpr uint32 MaxBatchIndexCount = 0x40000;
		// GPU ring sizes in elements.
		static constexpr uint32 VertexRingSize = 0xFFFF;
		static constexpr uint32 IndexRingSize = 0x40000;

		D3D11SpriteBatch();
		D3D11SpriteBatch(const D3D11SpriteBatch&) = delete;
		D3D11SpriteBatch& operator=(const D3D11SpriteBatch&) = delete;

		// Creates the two GPU rings; false when a CreateBuffer fails.
		[[nodiscard]] bool init(ID3D11Device* device, ID3D11DeviceContext* context);

		// Binds the rings at input slot 0 (stride 32) and as the R16_UINT index buffer.
		void setBuffers();

		// Copies one batch into the rings. A failed map leaves the batch with nothing to draw (index count 0).
		[[nodiscard]] BatchUploadInfo updateBuffers(uint32 batchIndex);

		// Grants room for one shape; all null/zero when the frame would need more than MaxArraySize elements.
		[[nodiscard]] std::tuple<Vertex2D*, uint16*, uint16> requestBuffer(uint16 vertexCount, uint32 indexCount,
		                                                                   Renderer2DCommandRecorder& commands);

		// Resets the frame; the GPU ring positions continue across frames.
		void reset();

		// Reserves ring space for one batch and advances the ring positions (also when the copy then fails).
		[[nodiscard]] BatchUploadPlan planUpload(uint32 batchIndex) noexcept;

		// The draw range of an uploaded batch. When a copy failed the index count is 0, so the flush skips that
		// batch's draws rather than drawing whatever the ring held before.
		[[nodiscard]] static BatchUploadInfo CompleteUpload(const BatchUploadPlan& plan, bool verticesCopied,
		                                                    bool indicesCopied) noexcept;

		[[nodiscard]] uint32 vertexRingWritePos() const noexcept { return m_vertexBufferWritePos; }
		[[nodiscard]] uint32 indexRingWritePos() const noexcept { return m_indexBufferWritePos; }

		[[nodiscard]] uint32 num_batches() const noexcept { return static_cast<uint32>(m_batches.size()); }
		[[nodiscard]] const Renderer2DBatch& getBatch(uint32 index) const noexcept { return m_batches[index]; }
		// Offsets of a batch in the CPU arrays: the sums of the counts of the batches before it.
		[[nodiscard]] std::pair<uint32, uint32> getBatchOffsets(uint32 batchIndex) const noexcept;

		[[nodiscard]] const Vertex2D* vertexData() const noexcept { return m_vertexArray.data(); }
		[[nodiscard]] const uint16* indexData() const noexcept { return m_indexArray.data(); }
		[[nodiscard]] uint32 vertexArraySize() const noexcept { return static_cast<uint32>(m_vertexArray.size()); }
		[[nodiscard]] uint32 indexArraySize() const noexcept { return static_cast<uint32>(m_indexArray.size()); }
		[[nodiscard]] uint32 vertexWritePos() const noexcept { return m_vertexArrayWritePos; }
		[[nodiscard]] uint32 indexWritePos() const noexcept { return m_indexArrayWritePos; }

	private:
		// Maps a ring at the planned place and copies `bytes` there; false when the map failed.
		bool copyToRing(ID3D11Buffer* ring, const detail::RingWrite& write, uint32 elementSize, const void* source,
		                uint64 bytes);

		ID3D11Device* m_device = nullptr;
		ID3D11DeviceContext* m_context = nullptr;
		ComPtr<ID3D11Buffer> m_vertexBuffer;
		uint32 m_vertexBufferWritePos = 0;
		ComPtr<ID3D11Buffer> m_indexBuffer;
		uint32 m_indexBufferWritePos = 0;
		Array<Vertex2D> m_vertexArray;
		uint32 m_vertexArrayWritePos = 0;
		Array<uint16> m_indexArray;
		uint32 m_indexArrayWritePos = 0;
		Array<Renderer2DBatch> m_batches;
	};
} // namespace orb
