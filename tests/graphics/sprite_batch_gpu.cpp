// The sprite batch's GPU rings on the layer: creation, binding and per-batch uploads across frames.
#include <gtest/gtest.h>
#include "GraphicsTestSupport.hpp"
#include "graphics/D3D11SpriteBatch.hpp"
#include "platform/d3d11/D3D11.hpp"

using namespace orb;

namespace
{
	class SpriteBatchGpu : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite() { s_gl = std::make_unique<test::GLWindow>(64, 48); }
		static void TearDownTestSuite() { s_gl.reset(); }

		void SetUp() override
		{
			const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_10_1};
			ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, levels, 1, D3D11_SDK_VERSION,
			                            m_device.GetAddressOf(), nullptr, m_context.GetAddressOf()),
			          S_OK);
		}

		static inline std::unique_ptr<test::GLWindow> s_gl;
		ComPtr<ID3D11Device> m_device;
		ComPtr<ID3D11DeviceContext> m_context;
	};
} // namespace

TEST_F(SpriteBatchGpu, UploadsBatchesIntoTheRings)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	ASSERT_TRUE(batch.init(m_device.Get(), m_context.Get()));
	batch.setBuffers();

	// Frame 1: two batches (the second starts when the first is full).
	ASSERT_NE(std::get<0>(batch.requestBuffer(65000, 600, commands)), nullptr);
	ASSERT_NE(std::get<0>(batch.requestBuffer(1000, 300, commands)), nullptr);
	ASSERT_EQ(batch.num_batches(), 2u);
	const BatchUploadInfo first = batch.updateBuffers(0);
	EXPECT_EQ(first.indexCount, 600u);
	EXPECT_EQ(first.startIndexLocation, 0u);
	EXPECT_EQ(first.baseVertexLocation, 0u);
	// 65000 + 1000 vertices do not fit in the vertex ring: the second batch starts it over.
	const BatchUploadInfo second = batch.updateBuffers(1);
	EXPECT_EQ(second.indexCount, 300u);
	EXPECT_EQ(second.startIndexLocation, 600u);
	EXPECT_EQ(second.baseVertexLocation, 0u);
	batch.reset();

	// Frame 2 continues behind the write positions.
	ASSERT_NE(std::get<0>(batch.requestBuffer(10, 30, commands)), nullptr);
	const BatchUploadInfo next = batch.updateBuffers(0);
	EXPECT_EQ(next.indexCount, 30u);
	EXPECT_EQ(next.startIndexLocation, 900u);
	EXPECT_EQ(next.baseVertexLocation, 1000u);
}

TEST(SpriteBatchWithoutDevice, UploadsNothingDrawable)
{
	D3D11SpriteBatch batch;
	Renderer2DCommandRecorder commands;
	EXPECT_FALSE(batch.init(nullptr, nullptr));
	ASSERT_NE(std::get<0>(batch.requestBuffer(4, 6, commands)), nullptr);
	// No ring to copy into: the batch's draws are skipped rather than reading old ring contents.
	EXPECT_EQ(batch.updateBuffers(0).indexCount, 0u);
}
