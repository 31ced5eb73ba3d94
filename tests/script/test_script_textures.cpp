/*
 * Checks the texture bindings from scripts. Each texture and textured-shape type exists with its
 * exact method count and without registration messages. TextureFormat, TextureFormatValue and
 * TextureDesc compare and convert as expected, and assigning a constant or using an unscoped value
 * fails to compile.
 */
#include "ScriptTestSupport.hpp"
#include "script/ScriptBinding.hpp"

namespace orb::test
{
	TEST_F(ScriptHostTest, TextureTypesAreDeclaredWithoutMessages)
	{
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		struct Count
		{
			const char* type;
			AngelScript::asUINT methods;
		};
		// Texture: opAssign, 58 engine operations and the two conversions; DynamicTexture the same with its two
		// conversions and six refills; the shapes their opAssign and draws.
		for (const Count& c : {Count{"Texture", 60}, Count{"TextureRegion", 34}, Count{"DynamicTexture", 67},
		                       Count{"TexturedQuad", 6}, Count{"TexturedCircle", 4}, Count{"TexturedRoundRect", 4},
		                       Count{"TextureFormat", 1}})
		{
			const AngelScript::asITypeInfo* type = host.getEngine()->GetTypeInfoByName(c.type);
			ASSERT_NE(type, nullptr) << c.type;
			EXPECT_EQ(type->GetMethodCount(), c.methods) << c.type;
			EXPECT_FALSE(script::IsStandIn(type)) << c.type;
		}
	}

	TEST_F(ScriptHostTest, TextureFormatsAndDescriptions)
	{
		// A TextureFormat built from the TextureFormat or the TextureFormatValue enum member of
		// the same name compares equal. TextureDesc::For3D and MippedSRGB share one value.
		expectExpressions({
		    {"TextureFormat() == TextureFormat(TextureFormat::Unknown)", "true"},
		    {"TextureFormat(TextureFormat::R32_Float) == TextureFormat(TextureFormatValue::R32_Float)", "true"},
		    {"TextureFormat(TextureFormat::R32_Float) == TextureFormat(TextureFormat::R32G32_Float)", "false"},
		    {"int(TextureFormat::R32G32B32A32_Float)", "9"},
		    {"int(TextureFormatValue::R10G10B10A2_Unorm)", "5"},
		    {"TextureDesc::For3D == TextureDesc::MippedSRGB", "true"},
		    {"int(TextureDesc::SDF)", "4"},
		});
		// Both scripts must fail to compile: a TextureFormat enum value cannot be assigned, and
		// Mipped needs its TextureDesc scope.
		for (const char* code : {
		         "void Main() { TextureFormat::Unknown = TextureFormatValue::R32_Float; }",
		         "void Main() { TextureDesc d = Mipped; }",
		     })
		{
			EXPECT_EQ(compile(code), 0u) << code;
		}
	}
} // namespace orb::test
