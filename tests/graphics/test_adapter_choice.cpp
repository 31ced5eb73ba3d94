#include <gtest/gtest.h>
#include "graphics/D3D11Device.hpp"

using namespace orb;

namespace
{
	detail::D3D11Adapter Adapter(uint32 vendorID, size_t memory)
	{
		detail::D3D11Adapter a;
		a.desc.VendorId = vendorID;
		a.desc.DedicatedVideoMemory = memory;
		a.vendor = detail::VendorCode(vendorID);
		return a;
	}
} // namespace

TEST(AdapterChoice, LargestMemoryWinsAndTiesGoToTheFirst)
{
	const size_t GB = size_t{1} << 30;
	Array<detail::D3D11Adapter> two;
	two.push_back(Adapter(0x8086, 2 * GB));
	two.push_back(Adapter(0x10DE, 8 * GB));
	EXPECT_EQ(detail::ChooseAdapter(two, 0, none), 1u);
	EXPECT_EQ(detail::ChooseAdapter(two, 1, none), 0u) << "target 1 prefers Intel";
	EXPECT_EQ(detail::ChooseAdapter(two, 0, Optional<size_t>{7}), 1u) << "an index is clamped to the list";
	two[1].desc.DedicatedVideoMemory = 2 * GB;
	EXPECT_EQ(detail::ChooseAdapter(two, 0, none), 0u);
	Array<detail::D3D11Adapter> noIntel;
	noIntel.push_back(Adapter(0x1002, GB));
	noIntel.push_back(Adapter(0x10DE, GB));
	EXPECT_EQ(detail::ChooseAdapter(noIntel, 1, none), 0u);
}

TEST(AdapterChoice, VendorCodesAndLevelNames)
{
	EXPECT_EQ(detail::VendorCode(0x10DE), 0);
	EXPECT_EQ(detail::VendorCode(0x1002), 1);
	EXPECT_EQ(detail::VendorCode(0x8086), 2);
	EXPECT_EQ(detail::VendorCode(0x1414), 3);
	EXPECT_EQ(detail::VendorCode(0x10005), 4);
	EXPECT_EQ(detail::FeatureLevelName(D3D_FEATURE_LEVEL_10_1), StringView{U"D3D_FEATURE_LEVEL_10_1"});
	EXPECT_EQ(detail::FeatureLevelName(D3D_FEATURE_LEVEL_12_1), StringView{U"D3D_FEATURE_LEVEL_12_1"});
	EXPECT_EQ(detail::FeatureLevelName(static_cast<D3D_FEATURE_LEVEL>(0x1234)), StringView{U"Unknown"});
}
