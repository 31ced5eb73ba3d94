#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "GraphicsTestSupport.hpp"
#include "platform/user32/MessageBox.hpp"
#include "runtime/AssetHandle.hpp"

using namespace orb;

namespace
{
	struct Data
	{
		explicit Data(int* deaths) : deaths{deaths} {}
		~Data() { ++*deaths; }
		int* deaths;
	};

	// An engine context with its debug output captured; every level is echoed.
	class AssetTableTest : public ::testing::Test
	{
	protected:
		bool logged(const std::string& line) const { return m_engine.logged(line); }
		std::unique_ptr<Data> make() { return std::make_unique<Data>(&m_deaths); }

		test::LoggedEngine m_engine;
		std::vector<std::string>& m_log = m_engine.lines;
		int m_deaths = 0;
	};
} // namespace

TEST_F(AssetTableTest, IDsCountUpAndAreNotReusedBeforeTheWrap)
{
	AssetHandleManager<Data> table{U"Texture"};
	table.setNullData(make());
	EXPECT_TRUE(logged("💠 Created Texture[0(null)]"));
	EXPECT_EQ(table.add(make(), U"(8x8)"), 1u);
	EXPECT_TRUE(logged("💠 Created Texture[1] (8x8)"));
	EXPECT_EQ(table.add(make(), U""), 2u);
	table.erase(1);
	EXPECT_TRUE(logged("♻️ Released Texture[1]"));
	EXPECT_EQ(m_deaths, 1);
	EXPECT_EQ(table.add(make(), U""), 3u);
	// An unknown ID answers the null object and changes nothing.
	EXPECT_EQ(table[77], table[0]);
	EXPECT_EQ(table.size(), 3u);
}

TEST_F(AssetTableTest, NullIsNeverErasedAndDestroyLogsEveryEntry)
{
	AssetHandleManager<Data> table{U"Texture"};
	table.setNullData(make());
	table.setIDCounterForTest(6, false);
	EXPECT_EQ(table.add(make(), U""), 7u);
	m_log.clear();
	table.erase(0);
	table.erase(12345);
	EXPECT_TRUE(m_log.empty());
	EXPECT_EQ(m_deaths, 0);
	table.destroy();
	EXPECT_TRUE(logged("♻️ Released Texture[0(null)]"));
	EXPECT_TRUE(logged("♻️ Released Texture[7]"));
	EXPECT_EQ(m_deaths, 2);
}

TEST_F(AssetTableTest, WrapSearchesTheLowestFreeIDAndContinuesAboveIt)
{
	AssetHandleManager<Data> table{U"Font"};
	table.setNullData(make());
	EXPECT_EQ(table.add(make(), U""), 1u);
	EXPECT_EQ(table.add(make(), U""), 2u);
	EXPECT_EQ(table.add(make(), U""), 3u);
	table.erase(2);
	table.setIDCounterForTest(0xFFFFFFFE, false);
	EXPECT_EQ(table.add(make(), U""), 2u); // wraps: the lowest free ID from 1 upward
	EXPECT_EQ(table.add(make(), U""), 4u); // continues above the ID it last handed out
	EXPECT_EQ(table.add(make(), U""), 5u);
}

TEST_F(AssetTableTest, ExhaustedSearchYieldsNullWithoutALine)
{
	AssetHandleManager<Data> table{U"Audio"};
	table.setNullData(make());
	EXPECT_EQ(table.add(make(), U""), 1u);
	// Counter just below the end after a wrap: the search finds 0xFFFFFFFE free.
	table.setIDCounterForTest(0xFFFFFFFD, true);
	EXPECT_EQ(table.add(make(), U""), 0xFFFFFFFEu);
	table.setIDCounterForTest(0xFFFFFFFD, true);
	m_log.clear();
	const int before = m_deaths;
	EXPECT_EQ(table.add(make(), U""), 0u); // 0xFFFFFFFE is held and the search stops at 0xFFFFFFFF: silent
	EXPECT_EQ(m_deaths, before + 1);
	EXPECT_TRUE(m_log.empty());
	EXPECT_EQ(table.add(make(), U""), 2u); // the next creation wraps and searches from 1 again
}

namespace
{
	struct CountingTag
	{
		static inline std::vector<AssetID> released;
		static void ReleaseAsset(AssetID id) { released.push_back(id); }
	};
} // namespace

TEST(AssetHandle, LastShareReleasesTheIDOnce)
{
	CountingTag::released.clear();
	{
		auto handle = std::make_shared<AssetHandle<CountingTag>>(9);
		auto copy = handle;
		handle.reset();
		EXPECT_TRUE(CountingTag::released.empty());
	}
	ASSERT_EQ(CountingTag::released.size(), 1u);
	EXPECT_EQ(CountingTag::released[0], 9u);
}

TEST(AssetHandleDeathTest, HandleBeforeEngineSetupShowsTheBoxAndExits)
{
	EXPECT_EXIT(
	    {
		    platform::SetMessageBoxHook(
		        [](const std::string& caption, const std::string& text, UINT)
		        {
			        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
			        return IDOK;
		        });
		    detail::CheckEngineForHandle(U"`Texture` must be initialized after engine setup.");
	    },
	    ::testing::ExitedWithCode(255), "\\[Application Error\\] `Texture` must be initialized after engine setup\\.");
}
