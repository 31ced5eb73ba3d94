/*
 * Checks how the Direct3D 11 shader component loads shader files when no device exists. Missing,
 * empty and HLSL-source files fail with logged reasons, while files with a precompiled tag take
 * the byte-code path. A compiler entry placed in the module table is used for source files, and
 * its error text is logged. The fixture reads logs through a LoggedEngine and removes every
 * temporary file it wrote.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "foundation/Unicode.hpp"
#include "graphics/CShader_D3D11.hpp"
#include "graphics/ConstantBuffer.hpp"
#include "GraphicsTestSupport.hpp"
#include "foundation/Error.hpp"
#include "platform/ComBase.hpp"
#include "platform/D3DCompiler.hpp"
#include "platform/Modules.hpp"

using namespace orb;

namespace
{
	// The shader component of a fresh engine context, without a device: every creation fails after reading.
	class ShaderFileTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The cast fails to nullptr unless the engine's shader component is this
			// implementation, and the assertion stops the test there.
			m_shader = dynamic_cast<CShader_D3D11*>(detail::Engine<IOrbakShader>());
			ASSERT_NE(m_shader, nullptr);
		}
		void TearDown() override
		{
			for (const auto& f : m_files)
			{
				std::remove(f.c_str());
			}
		}
		String file(const std::string& name, const std::string& content)
		{
			const std::string path = ::testing::TempDir() + name;
			// Binary mode writes the content bytes exactly as given.
			std::ofstream{path, std::ios::binary} << content;
			m_files.push_back(path);
			return Unicode::FromUTF8(path);
		}
		bool logged(const std::string& text) const { return m_engine.logged(text); }

		test::LoggedEngine m_engine;
		std::vector<std::string> m_files;
		CShader_D3D11* m_shader = nullptr;
	};
} // namespace

TEST_F(ShaderFileTest, UnreadableEmptyAndSourceFilesYieldNull)
{
	EXPECT_EQ(m_shader->createPSFromFile(U"/no/such/dir/x.ps", {}), 0u);
	EXPECT_TRUE(logged("CShader_D3D11::createPSFromFile(): failed to open `/no/such/dir/x.ps`"));

	EXPECT_EQ(m_shader->createVSFromFile(file("empty.vs", ""), {}), 0u);
	// An empty file has no four-character tag to look ahead at, so loading stops there.
	EXPECT_TRUE(logged("CShader_D3D11::createVSFromFile(): LookaheadFourCC() failed"));

	// HLSL source needs the compiler, which this system does not have.
	EXPECT_EQ(m_shader->createVSFromFile(file("source.vs", "float4 VS() : SV_Position { return 0; }"), {}), 0u);
	EXPECT_TRUE(logged("CShader_D3D11::compileHLSL() failed: !hasShaderCompiler()"));
	EXPECT_TRUE(logged("CShader_D3D11::createVSFromFile(): compileHLSL() failed"));
	EXPECT_FALSE(m_shader->hasShaderCompiler());

	// Precompiled (tagged) files take the byte-code path; without a device the object is not made.
	m_engine.lines.clear();
	// The first four characters form the tag; a file with it is logged as precompiled and takes no
	// compile step.
	EXPECT_EQ(m_shader->createVSFromFile(file("tagged.vs", "OGSL#version 330 core\nvoid main(){}"), {}), 0u);
	EXPECT_TRUE(logged("is a precompiled shader file"));
}

namespace
{
	// A minimal blob that exposes its string as the buffer the compiler's error text is read from.
	class ErrorBlob final : public platform::ComObject<ID3DBlob>
	{
	public:
		explicit ErrorBlob(std::string text) : m_text{std::move(text)} {}
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<ID3DBlob>(riid, object); }
		void* GetBufferPointer() override { return m_text.data(); }
		SIZE_T GetBufferSize() override { return m_text.size(); }

	private:
		std::string m_text;
	};

	// A compiler that rejects every source with one error line.
	HRESULT RejectingCompile(const void*, SIZE_T, LPCSTR, const D3D_SHADER_MACRO*, ID3DInclude*, LPCSTR, LPCSTR, UINT,
	                         UINT, UINT, const void*, SIZE_T, ID3DBlob** code, ID3DBlob** errors)
	{
		*code = nullptr;
		*errors = new ErrorBlob{"broken.ps(1,10): error X3000: syntax error"};
		// Fails with an error blob set, so the component has both a failure code and a message to
		// log.
		return E_FAIL;
	}
} // namespace

TEST_F(ShaderFileTest, ARejectedSourceLogsTheCompilersTextAndTheFailure)
{
	// Registers the rejecting function under the compiler module's name so the component finds a
	// compiler.
	platform::RegisterModuleFunction("d3dcompiler_47.dll", "D3DCompile2", reinterpret_cast<FARPROC>(&RejectingCompile));
	// Without a device the engine's own shaders cannot be made: init stops, but only after finding the compiler.
	EXPECT_THROW(m_shader->init(nullptr, nullptr), EngineError);
	ASSERT_TRUE(m_shader->hasShaderCompiler());

	EXPECT_EQ(m_shader->createPSFromFile(file("broken.ps", "float4 PS( {"), {}), 0u);
	EXPECT_TRUE(logged("CShader_D3D11::compileHLSL(): D3DCompile2(): broken.ps(1,10): error X3000: syntax error"));
	EXPECT_TRUE(logged("CShader_D3D11::compileHLSL(): D3DCompile2() failed"));
	// Only the pixel-shader path ran, so no vertex-shader failure line appears.
	EXPECT_FALSE(logged("CShader_D3D11::createVSFromFile(): compileHLSL() failed"));
	// Clears the engine and the module table, so later tests see no registered compiler.
	m_engine.reset();
	platform::ResetModuleTable();
}

TEST_F(ShaderFileTest, ConstantBufferWithoutGraphicsHasNoBuffer)
{
	ConstantBufferBase buffer{48};
	const float data[12] = {};
	// Without graphics the update fails; the returned pointer to the buffer slot is non-null while
	// the slot itself holds null.
	EXPECT_FALSE(buffer._update(data, sizeof(data)));
	ASSERT_NE(buffer.getPtr(), nullptr);
	EXPECT_EQ(*buffer.getPtr(), nullptr);
}
