#pragma once
// What the layer's d3d11 objects share. d3d11 and dxgi run over OpenGL 3.3 core: every render target is a
// framebuffer object, every vertex shader negates clip-space y and only Present flips, so row 0 of every
// texture is the top, as in Direct3D.
#include <epoxy/gl.h>
#include <utility>
#include "platform/d3d11/D3D11.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/gl/GLTranslate.hpp"

namespace orb::platform::d3d11
{
	using gl::FormatInfo;
	using gl::GetFormatInfo;

	constexpr UINT MaxSlots = 16;
	constexpr UINT PixelBindingBase = 16; // PS constant-buffer slot s -> uniform binding 16 + s
	constexpr UINT VertexTextureUnitBase = 16;

	// Deletes GL names now when this thread holds the context, else at the next present.
	template <class F> void WithContextOrLater(F&& f)
	{
		if (HasGLContext())
		{
			f();
		}
		else
		{
			DeferGLWork(std::forward<F>(f));
		}
	}

	inline void SetPixelStore(const UINT rowLengthPixels)
	{
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowLengthPixels));
		glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
		glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glPixelStorei(GL_PACK_ROW_LENGTH, 0);
	}

	// ---------------------------------------------------------------- device children
	template <class Interface> class Child : public ComObject<Interface>
	{
	public:
		explicit Child(ID3D11Device* device) : m_device{device} {}
		void GetDevice(ID3D11Device** device) override
		{
			*device = m_device;
			if (*device)
			{
				(*device)->AddRef();
			}
		}

	protected:
		// Not a counted reference: the immediate context holds bound children, and a counted one would keep
		// the device alive through its own context.
		ID3D11Device* m_device;
	};

	// Objects whose GL side is made on the context thread, possibly later than the object itself.
	class Materialisable
	{
	public:
		virtual ~Materialisable() = default;
		bool ensure()
		{
			if (!m_materialised && HasGLContext())
			{
				m_materialised = true;
				m_usable = materialise();
			}
			return m_materialised && m_usable;
		}

	protected:
		virtual bool materialise() = 0;

	private:
		bool m_materialised = false;
		bool m_usable = false;
	};

	template <class T, class I> T* Impl(I* p) noexcept
	{
		return static_cast<T*>(p);
	}
} // namespace orb::platform::d3d11
