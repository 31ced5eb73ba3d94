/*
 * Checks the sprite batch that hands out vertex and index space for 2D drawing. requestBuffer
 * returns write pointers and the base vertex within the current batch. It grows the CPU arrays by
 * doubling and starts a new batch when a vertex or index limit would be passed. It records Draw
 * and UpdateBuffers commands into the recorder it is given. planUpload and CompleteUpload turn a
 * batch into writes at ring positions that carry across frames, and NextRingWrite decides where a
 * write lands and whether the ring restarts.
 */
#include <gtest/gtest.h>
#include "GraphicsTestSupport.hpp"
#include "graphics/D3D11SpriteBatch.hpp"
#include "graphics/Vertex2DBuilder.hpp"

using namespace orb;

namespace
{
	// A linear search of the whole list, preamble included, for an exact type and index.
	bool HasCommand(const Renderer2DCommandRecorder& commands, Renderer2DCommandType type, uint32 index)
	{
		for (const Renderer2DCommand& c : commands.getList())
		{
			if (c.type == type && c.index == index)
			{
				return true;
			}
		}
		return false;
	}
} // namespace

TEST(SpriteBatch, StartsEmptyAndGrantsFromTheArrayStarts)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	// A new batch starts with 4096 vertices, 32768 indices and one empty batch.
	EXPECT_EQ(batch.vertexArraySize(), 4096u);
	EXPECT_EQ(batch.indexArraySize(), 32768u);
	EXPECT_EQ(batch.num_batches(), 1u);

	const auto [v0, i0, base0] = batch.requestBuffer(4, 6, commands);
	EXPECT_EQ(v0, batch.vertexData());
	EXPECT_EQ(i0, batch.indexData());
	EXPECT_EQ(base0, 0);
	// The second grant follows at +4 vertices and +6 indices, and its base of 4 is what its
	// indices must be offset by.
	const auto [v1, i1, base1] = batch.requestBuffer(3, 3, commands);
	EXPECT_EQ(v1, batch.vertexData() + 4);
	EXPECT_EQ(i1, batch.indexData() + 6);
	EXPECT_EQ(base1, 4);
	EXPECT_EQ(batch.getBatch(0).vertexCount, 7);
	EXPECT_EQ(batch.getBatch(0).indexCount, 9u);

	// reset rewinds to the array starts and leaves one batch.
	batch.reset();
	const auto [v2, i2, base2] = batch.requestBuffer(1, 3, commands);
	EXPECT_EQ(v2, batch.vertexData());
	EXPECT_EQ(i2, batch.indexData());
	EXPECT_EQ(base2, 0);
	EXPECT_EQ(batch.num_batches(), 1u);
}

TEST(SpriteBatch, ArraysGrowByDoublingAndKeepTheirContents)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	// 4095 + 1 = 4096 fits exactly without growing; the request after that is the 4097th vertex.
	auto [first, firstIndices, firstBase] = batch.requestBuffer(4095, 6, commands);
	first[10].pos = {1, 2};
	// A default tuple has null pointers, so any other result means the request was granted.
	ASSERT_NE(batch.requestBuffer(1, 6, commands), (std::tuple<Vertex2D*, uint16*, uint16>{}));
	EXPECT_EQ(batch.vertexArraySize(), 4096u);
	// The 4097th vertex of the frame doubles the array.
	ASSERT_NE(std::get<0>(batch.requestBuffer(1, 6, commands)), nullptr);
	EXPECT_EQ(batch.vertexArraySize(), 8192u);
	EXPECT_EQ(batch.vertexData()[10].pos, Float2(1, 2));
	// One jump may double several times.
	ASSERT_NE(std::get<0>(batch.requestBuffer(40000, 40000, commands)), nullptr);
	EXPECT_EQ(batch.vertexArraySize(), 65536u);
	EXPECT_EQ(batch.indexArraySize(), 65536u);
	// Reset keeps the grown size.
	batch.reset();
	EXPECT_EQ(batch.vertexArraySize(), 65536u);
}

TEST(SpriteBatch, BatchesSplitAt65535Vertices)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	// 65535 vertices fill the batch to its vertex limit, so one more vertex opens batch 2 at array
	// offset 65535 with base 0.
	ASSERT_NE(std::get<0>(batch.requestBuffer(65535, 6, commands)), nullptr);
	EXPECT_EQ(batch.num_batches(), 1u);
	commands.pushDraw(6);

	const auto [v, i, base] = batch.requestBuffer(1, 3, commands);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(base, 0);
	EXPECT_EQ(batch.num_batches(), 2u);
	EXPECT_EQ(v, batch.vertexData() + 65535);
	// The old batch's draw is closed before the upload of the new one.
	const auto& list = commands.getList();
	ASSERT_GE(list.size(), 2u);
	// Opening a batch closes the pending draw, then records an UpdateBuffers carrying the new
	// batch's index.
	EXPECT_EQ(list[list.size() - 2], (Renderer2DCommand{Renderer2DCommandType::Draw, 0}));
	EXPECT_EQ(list.back(), (Renderer2DCommand{Renderer2DCommandType::UpdateBuffers, 1}));
	EXPECT_EQ(commands.getDraw(0), 6u);
}

TEST(SpriteBatch, BatchesSplitAtTheIndexLimitAndReportOffsets)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	// Trace: 0x40000 indices fill batch 0. 20 vertices open batch 1, and adding 60000 gives 60020,
	// which still fits. 6000 more would make 66020, over 65535, so batch 2 starts at vertex 10 +
	// 60020 and index 0x40000 + 30 + 60.
	ASSERT_NE(std::get<0>(batch.requestBuffer(10, 0x40000, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(20, 30, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(60000, 60, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(6000, 90, commands)), nullptr);
	ASSERT_EQ(batch.num_batches(), 3u);
	EXPECT_TRUE(HasCommand(commands, Renderer2DCommandType::UpdateBuffers, 1));
	EXPECT_TRUE(HasCommand(commands, Renderer2DCommandType::UpdateBuffers, 2));
	EXPECT_EQ(batch.getBatchOffsets(0), (std::pair<uint32, uint32>{0, 0}));
	EXPECT_EQ(batch.getBatchOffsets(2), (std::pair<uint32, uint32>{10 + 60020, 0x40000 + 90}));
	EXPECT_EQ(batch.getBatch(2).vertexCount, 6000);
}

TEST(SpriteBatch, FrameLimitRefusesWithoutOverrun)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	// Sixteen full index batches reach the frame limit exactly.
	for (int k = 0; k < 16; ++k)
	{
		// Each request fills one batch's index limit, and 16 of them fill the whole index array.
		ASSERT_NE(std::get<0>(batch.requestBuffer(1, 0x40000, commands)), nullptr) << k;
	}
	EXPECT_EQ(batch.indexArraySize(), D3D11SpriteBatch::MaxArraySize);
	const uint32 written = batch.indexWritePos();
	// A refusal returns null pointers and leaves the write position and the array size unchanged.
	const auto refused = batch.requestBuffer(1, 3, commands);
	EXPECT_EQ(std::get<0>(refused), nullptr);
	EXPECT_EQ(std::get<1>(refused), nullptr);
	EXPECT_EQ(batch.indexWritePos(), written);
	EXPECT_EQ(batch.indexArraySize(), D3D11SpriteBatch::MaxArraySize);

	// A single request larger than one batch could ever hold is refused as well.
	D3D11SpriteBatch fresh;
	// 0x40001 indices exceed a single batch, so the request is refused even on an empty batch.
	EXPECT_EQ(std::get<0>(fresh.requestBuffer(1, 0x40001, commands)), nullptr);
	EXPECT_EQ(fresh.indexWritePos(), 0u);
}

TEST(SpriteBatch, RingWrapArithmetic)
{
	struct Case
	{
		uint32 pos, count, capacity;
		detail::RingWrite expected;
	};
	// A write restarts at 0 with discard only when pos + count exceeds the capacity. 65436 + 100 =
	// 65536 is over 65535, but 65435 + 100 fits exactly. The last row's sum overflows uint32 yet
	// still restarts.
	const Case cases[] = {
	    {65436, 100, D3D11SpriteBatch::VertexRingSize, {0, true}},
	    {65435, 100, D3D11SpriteBatch::VertexRingSize, {65435, false}},
	    {0x40000 - 100, 100, D3D11SpriteBatch::IndexRingSize, {0x40000 - 100, false}},
	    {0x40000 - 99, 100, D3D11SpriteBatch::IndexRingSize, {0, true}},
	    {0, 65535, D3D11SpriteBatch::VertexRingSize, {0, false}},
	    {0xFFFFFFF0u, 0x20, D3D11SpriteBatch::IndexRingSize, {0, true}},
	};
	for (const Case& c : cases)
	{
		const detail::RingWrite w = detail::NextRingWrite(c.pos, c.count, c.capacity);
		EXPECT_EQ(w.position, c.expected.position) << c.pos;
		EXPECT_EQ(w.discard, c.expected.discard) << c.pos;
	}
}

TEST(SpriteBatch, BuildersWriteIntoTheBatchThroughTheRendererCallback)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	struct Request
	{
		D3D11SpriteBatch& batch;
		Renderer2DCommandRecorder& commands;
		// Adapts requestBuffer to the callback the vertex builders call for space.
		BufferRequestCallback::Result operator()(uint16 v, uint16 i) { return batch.requestBuffer(v, i, commands); }
	} request{batch, commands};
	const auto callback = BufferRequestCallback::Bind(request);

	ASSERT_EQ(Vertex2DBuilder::BuildRect(callback, FloatRect{0, 0, 1, 1}, Float4{1, 1, 1, 1}), 6);
	ASSERT_EQ(Vertex2DBuilder::BuildRect(callback, FloatRect{2, 2, 3, 3}, Float4{1, 1, 1, 1}), 6);
	EXPECT_EQ(batch.vertexData()[4].pos, Float2(2, 2));
	const uint16* indices = batch.indexData();
	// The second rectangle's indices are the first one's pattern shifted by its base of 4.
	EXPECT_EQ((std::vector<uint16>(indices + 6, indices + 12)), (std::vector<uint16>{4, 5, 6, 6, 5, 7}));
}

TEST(SpriteBatch, UploadPlansFollowTheRingsAcrossFrames)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	struct Frame
	{
		uint16 vertices;
		uint32 indices;
		detail::RingWrite vertexWrite, indexWrite;
	};
	// The rings continue across frames and restart (with discard) only when a batch does not fit behind.
	const Frame frames[] = {
	    {65436, 0x40000 - 100, {0, false}, {0, false}},
	    {100, 100, {0, true}, {0x40000 - 100, false}},
	    {65435, 1, {100, false}, {0, true}},
	};
	// Trace: frame 1 leaves the vertex ring at 65436 and the index ring at 0x40000 − 100. Frame
	// 2's 100 vertices do not fit, so they restart at 0 with discard, while its 100 indices fit
	// exactly. Frame 3's single index restarts the index ring, and its 65435 vertices end at
	// 65535.
	for (const Frame& f : frames)
	{
		ASSERT_NE(std::get<0>(batch.requestBuffer(f.vertices, f.indices, commands)), nullptr);
		const BatchUploadPlan plan = batch.planUpload(0);
		EXPECT_EQ(plan.vertexCount, f.vertices);
		EXPECT_EQ(plan.vertexWrite.position, f.vertexWrite.position);
		EXPECT_EQ(plan.vertexWrite.discard, f.vertexWrite.discard);
		EXPECT_EQ(plan.indexWrite.position, f.indexWrite.position);
		EXPECT_EQ(plan.indexWrite.discard, f.indexWrite.discard);
		// reset rewinds the CPU arrays but leaves the ring positions where they are.
		batch.reset();
	}
	EXPECT_EQ(batch.vertexRingWritePos(), 65535u);
	EXPECT_EQ(batch.indexRingWritePos(), 1u);
}

TEST(SpriteBatch, UploadPlanOfALaterBatchReadsFromItsCpuOffsets)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	ASSERT_NE(std::get<0>(batch.requestBuffer(60000, 90, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(6000, 30, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(60000, 60, commands)), nullptr);
	ASSERT_EQ(batch.num_batches(), 3u);
	// Each 60000-vertex request after 6000 would pass 65535, so batches start at vertices 0, 60000
	// and 66000 and at indices 0, 90 and 120.
	const BatchUploadPlan plan = batch.planUpload(2);
	EXPECT_EQ(plan.vertexOffset, 60000u + 6000u);
	EXPECT_EQ(plan.indexOffset, 120u);
	EXPECT_EQ(plan.vertexCount, 60000u);
	// A batch index past the last batch gives an empty plan.
	EXPECT_EQ(batch.planUpload(3).vertexCount, 0u);
}

TEST(SpriteBatch, FailedCopiesSkipTheBatchDraws)
{
	BatchUploadPlan plan;
	plan.vertexCount = 10;
	plan.vertexWrite = {500, false};
	plan.indexCount = 30;
	plan.indexWrite = {900, false};
	struct Case
	{
		bool vertices, indices;
		uint32 indexCount, startIndex;
	};
	for (const Case c : {Case{true, true, 30, 900}, {false, true, 0, 0}, {true, false, 0, 0}})
	{
		// If either copy fails, the draw gets zero indices from start 0, so it draws nothing; the
		// base vertex still comes from the vertex write position.
		const BatchUploadInfo info = D3D11SpriteBatch::CompleteUpload(plan, c.vertices, c.indices);
		EXPECT_EQ(info.indexCount, c.indexCount);
		EXPECT_EQ(info.startIndexLocation, c.startIndex);
		EXPECT_EQ(info.baseVertexLocation, 500u);
	}
}

TEST(SpriteBatch, EachGrowthIsLoggedOnce)
{
	test::LoggedEngine engine;
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	ASSERT_NE(std::get<0>(batch.requestBuffer(4096, 6, commands)), nullptr);
	EXPECT_FALSE(engine.logged("Resized"));
	// The first of these requests doubles the array and logs once; the second fits and logs
	// nothing.
	ASSERT_NE(std::get<0>(batch.requestBuffer(1, 6, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(1, 6, commands)), nullptr);
	EXPECT_EQ(engine.count("ℹ️ Resized D3D11SpriteBatch::m_vertexArray (size: 4096 -> 8192)"), 1);
	EXPECT_EQ(engine.count("Resized"), 1);
}
