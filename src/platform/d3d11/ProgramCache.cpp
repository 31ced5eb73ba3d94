/*
 * Links vertex and pixel shader pairs into GL programs and caches them process-wide, keyed by the
 * pair of shader serials, behind one mutex. LinkProgram returns a cached entry, or else creates
 * and links a program, binds its attribute locations, uniform blocks and sampler units, and stores
 * the result. ForgetPrograms drops every entry that used a given shader serial and passes the
 * program names to WithContextOrLater for deletion. The mutex guards map access only, never the GL
 * calls.
 */
#include "platform/d3d11/ProgramCache.hpp"
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orb::platform::d3d11
{
	namespace
	{
		struct ProgramCache
		{
			std::mutex mutex;
			// Keyed by (vertex serial, pixel serial); a failed link is stored with name 0, so
			// later calls for that pair return it without relinking.
			std::map<std::pair<uint64_t, uint64_t>, LinkedProgram> programs;
		};
		ProgramCache& Programs()
		{
			static ProgramCache cache;
			return cache;
		}
	} // namespace

	void ForgetPrograms(const uint64_t shaderSerial)
	{
		auto& c = Programs();
		std::vector<GLuint> gone;
		{
			// Matching entries are erased and their names collected under the lock, so
			// glDeleteProgram runs outside it.
			std::lock_guard lock{c.mutex};
			for (auto it = c.programs.begin(); it != c.programs.end();)
			{
				if (it->first.first == shaderSerial || it->first.second == shaderSerial)
				{
					gone.push_back(it->second.name);
					it = c.programs.erase(it);
				}
				else
				{
					++it;
				}
			}
		}
		if (!gone.empty())
		{
			WithContextOrLater(
			    [gone]
			    {
				    for (const GLuint p : gone)
				    {
					    glDeleteProgram(p);
				    }
			    });
		}
	}

	GLuint LinkOrDelete(const GLuint program)
	{
		glLinkProgram(program);
		GLint ok = GL_FALSE;
		glGetProgramiv(program, GL_LINK_STATUS, &ok);
		if (!ok)
		{
			glDeleteProgram(program);
			return 0;
		}
		return program;
	}

	LinkedProgram LinkProgram(VertexShader& vs, PixelShader& ps)
	{
		auto& c = Programs();
		const auto key = std::make_pair(vs.serial(), ps.serial());
		{
			std::lock_guard lock{c.mutex};
			if (const auto it = c.programs.find(key); it != c.programs.end())
			{
				return it->second;
			}
		}
		const GLuint v = vs.name(), f = ps.name();
		if (!v || !f)
		{
			// A shader without a GL name yields an empty result that is not cached.
			return {};
		}
		LinkedProgram linked;
		GLuint program = glCreateProgram();
		glAttachShader(program, v);
		glAttachShader(program, f);
		for (const auto& [name, location] : vs.inputs())
		{
			// Locations must be bound before linking to take effect; each input becomes "in_" plus
			// its name.
			glBindAttribLocation(program, location, ("in_" + name).c_str());
		}
		program = LinkOrDelete(program);
		if (program)
		{
			// Binds each found block to base plus its slot and sets that slot's bit, e.g. pixel
			// slot 2 gives binding PixelBindingBase+2 and psBlocks bit 0x4; slots at or above
			// MaxSlots are skipped.
			const auto bindBlocks = [program](const auto& blocks, const GLuint base, uint32_t& used)
			{
				for (const auto& [name, slot] : blocks)
				{
					const GLuint index = glGetUniformBlockIndex(program, name.c_str());
					if (index != GL_INVALID_INDEX && static_cast<UINT>(slot) < MaxSlots)
					{
						glUniformBlockBinding(program, index, base + static_cast<GLuint>(slot));
						used |= 1u << slot;
					}
				}
			};
			bindBlocks(vs.cbuffers(), 0, linked.vsBlocks);
			bindBlocks(ps.cbuffers(), PixelBindingBase, linked.psBlocks);
			// glUniform1i acts on the current program, so it is made current first.
			glUseProgram(program);
			for (GLint i = 0; i < static_cast<GLint>(MaxSlots); ++i)
			{
				const std::string n = std::to_string(i);
				// Sampler "t3" gets unit 3; "vt3" gets VertexTextureUnitBase+3.
				if (const GLint loc = glGetUniformLocation(program, ("t" + n).c_str()); loc >= 0)
				{
					glUniform1i(loc, i);
					linked.psTextures |= 1u << i;
				}
				if (const GLint loc = glGetUniformLocation(program, ("vt" + n).c_str()); loc >= 0)
				{
					glUniform1i(loc, static_cast<GLint>(VertexTextureUnitBase) + i);
					linked.vsTextures |= 1u << i;
				}
			}
		}
		linked.name = program;
		std::lock_guard lock{c.mutex};
		c.programs[key] = linked;
		return linked;
	}
} // namespace orb::platform::d3d11
