#include "platform/d3d11/DeviceContext.hpp"
#include <string>

namespace orb::platform::d3d11
{
	namespace
	{
		// A full-window triangle; each window pixel averages the samples of the texel on its row counted from
		// the top (the window's rows count from the bottom). The sum runs in sample order and is then scaled,
		// as GL's own resolve does, so that the pixels are those of a resolve blit followed by a flipping copy.
		constexpr const char* WindowVertexShader = R"(#version 330 core
void main()
{
	gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1), 0.0, 1.0);
}
)";
		constexpr const char* WindowResolveShader = R"(
uniform sampler2DMS source;
layout(location = 0) out vec4 o_color;
void main()
{
	ivec2 p = ivec2(int(gl_FragCoord.x), textureSize(source).y - 1 - int(gl_FragCoord.y));
	vec4 sum = texelFetch(source, p, 0);
	for (int i = 1; i < SAMPLES; ++i)
	{
		sum += texelFetch(source, p, i);
	}
	o_color = sum * (1.0 / float(SAMPLES));
}
)";

		GLuint Compile(const GLenum stage, const std::string& text)
		{
			bool ok = false;
			const GLuint shader = CompileShader(stage, text.c_str(), ok);
			if (!ok)
			{
				glDeleteShader(shader);
				return 0;
			}
			return shader;
		}
	} // namespace

	GLuint DeviceContext::windowResolveProgram(const UINT samples)
	{
		if (samples < 2 || samples >= m_windowResolvePrograms.size())
		{
			return 0;
		}
		GLuint& program = m_windowResolvePrograms[samples];
		if (program)
		{
			return program;
		}
		const GLuint vs = Compile(GL_VERTEX_SHADER, WindowVertexShader);
		const GLuint fs = Compile(GL_FRAGMENT_SHADER, "#version 330 core\n#define SAMPLES " +
		                                                  std::to_string(samples) + "\n" + WindowResolveShader);
		if (vs && fs)
		{
			program = glCreateProgram();
			glAttachShader(program, vs);
			glAttachShader(program, fs);
			program = LinkOrDelete(program);
		}
		glDeleteShader(vs);
		glDeleteShader(fs);
		return program;
	}

	void DeviceContext::settle(Texture2D* texture)
	{
		if (!texture || !texture->hasPendingContents() || !HasGLContext())
		{
			return;
		}
		const Texture2D::PendingContents pending = texture->takePendingContents();
		const GLuint fbo = texture->framebuffer();
		if (!fbo)
		{
			return;
		}
		if (pending.kind == Texture2D::PendingContents::Kind::Clear)
		{
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
			glDisable(GL_SCISSOR_TEST);
			glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
			glClearBufferfv(GL_COLOR, 0, pending.colour);
		}
		else if (pending.source)
		{
			blit(pending.source->framebuffer(), fbo, 0, 0, texture->desc().Width, texture->desc().Height, 0, 0);
		}
	}

	void DeviceContext::settleForWrite(Texture2D* texture)
	{
		if (!texture)
		{
			return;
		}
		settle(texture->pendingReader());
		settle(texture);
	}

	bool DeviceContext::presentPending(Texture2D* backBuffer, const GLint windowWidth, const GLint windowHeight)
	{
		if (!backBuffer || !backBuffer->hasPendingContents() || !HasGLContext())
		{
			return false;
		}
		if (windowWidth != static_cast<GLint>(backBuffer->desc().Width) ||
		    windowHeight != static_cast<GLint>(backBuffer->desc().Height))
		{
			settle(backBuffer);
			return false;
		}
		const auto& pending = backBuffer->pendingContents();
		Texture2D* source = pending.source.Get();
		const GLuint program =
		    (pending.kind == Texture2D::PendingContents::Kind::Resolve && source && source->name())
		        ? windowResolveProgram(source->desc().SampleDesc.Count)
		        : 0;
		if (pending.kind == Texture2D::PendingContents::Kind::Resolve && !program)
		{
			settle(backBuffer);
			return false;
		}
		// A copy into the window, not a conversion: no sRGB encoding, every channel written.
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
		glDisable(GL_FRAMEBUFFER_SRGB);
		glDisable(GL_SCISSOR_TEST);
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		if (pending.kind == Texture2D::PendingContents::Kind::Clear)
		{
			// glClearBufferfv leaves Mesa's window framebuffer untouched here; the plain clear reaches it.
			glClearColor(pending.colour[0], pending.colour[1], pending.colour[2], pending.colour[3]);
			glClear(GL_COLOR_BUFFER_BIT);
		}
		else
		{
			if (!m_windowVao)
			{
				glGenVertexArrays(1, &m_windowVao);
			}
			glDisable(GL_BLEND);
			glDisable(GL_CULL_FACE);
			glDisable(GL_DEPTH_TEST);
			glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
			glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
			glViewport(0, 0, windowWidth, windowHeight);
			glUseProgram(program);
			glBindVertexArray(m_windowVao);
			glActiveTexture(GL_TEXTURE0);
			glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, source->name());
			glDrawArrays(GL_TRIANGLES, 0, 3);
			glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
			// The next draw sets its pipeline state again.
			m_applied = {};
		}
		glEnable(GL_FRAMEBUFFER_SRGB);
		backBuffer->takePendingContents();
		return true;
	}
} // namespace orb::platform::d3d11
