#pragma once
// Linked programs, one per (vertex shader, pixel shader) pair, shared by every context of the run.
#include <cstdint>
#include "platform/d3d11/Shaders.hpp"

namespace orb::platform::d3d11
{
	// A linked program and the slots its shaders read: draws bind only those constant buffers and textures,
	// as the rest cannot change what the program draws.
	struct LinkedProgram
	{
		GLuint name = 0;
		uint32_t vsBlocks = 0, psBlocks = 0;     // constant-buffer slots
		uint32_t vsTextures = 0, psTextures = 0; // texture slots
	};

	// Links the program; deletes it and gives 0 when it does not link.
	[[nodiscard]] GLuint LinkOrDelete(GLuint program);

	// Drops (and deletes, now or at the next present) every program linked with the shader.
	void ForgetPrograms(uint64_t shaderSerial);

	// The cached program of the pair, linked on first use (context thread); name 0 when it does not link.
	[[nodiscard]] LinkedProgram LinkProgram(VertexShader& vs, PixelShader& ps);
} // namespace orb::platform::d3d11
