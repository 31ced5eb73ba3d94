#pragma once
// COM-style reference counting and interface identities for the layer's d3d11/dxgi objects.
#include <atomic>
#include <cstring>
#include <utility>
#include "platform/Windows.hpp"

struct GUID
{
	std::uint32_t Data1;
	std::uint16_t Data2;
	std::uint16_t Data3;
	std::uint8_t Data4[8];

	friend bool operator==(const GUID& a, const GUID& b) noexcept { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
};
using IID = GUID;
using REFIID = const IID&;

inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);

// The layer's own interfaces have numbers of ours; only their distinctness matters.
#define ORB_DECLARE_IID(Interface, n)                                                                                  \
	static constexpr IID IID_value{0x0B0A0000u + (n), 0x4F52, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 0}};

template <class T> constexpr const IID& UuidOf() noexcept
{
	return T::IID_value;
}
#define __uuidof(T) UuidOf<T>()

struct IUnknown
{
	// The system's own identity: programs and data objects from outside the layer ask for it by this number.
	static constexpr IID IID_value{0x00000000u, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
	virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
	virtual ULONG AddRef() = 0;
	virtual ULONG Release() = 0;

protected:
	virtual ~IUnknown() = default;
};

// Owning interface pointer.
template <class T> class ComPtr
{
public:
	ComPtr() noexcept = default;
	ComPtr(std::nullptr_t) noexcept {}
	ComPtr(T* p) noexcept : m_p{p}
	{
		if (m_p)
		{
			m_p->AddRef();
		}
	}
	ComPtr(const ComPtr& other) noexcept : ComPtr(other.m_p) {}
	ComPtr(ComPtr&& other) noexcept : m_p{std::exchange(other.m_p, nullptr)} {}
	~ComPtr() { Reset(); }
	ComPtr& operator=(ComPtr other) noexcept
	{
		std::swap(m_p, other.m_p);
		return *this;
	}

	[[nodiscard]] T* Get() const noexcept { return m_p; }
	T* operator->() const noexcept { return m_p; }
	explicit operator bool() const noexcept { return m_p != nullptr; }
	T** GetAddressOf() noexcept { return &m_p; }
	T* const* GetAddressOf() const noexcept { return &m_p; }
	T** ReleaseAndGetAddressOf() noexcept
	{
		Reset();
		return &m_p;
	}
	void Reset() noexcept
	{
		if (T* p = std::exchange(m_p, nullptr))
		{
			p->Release();
		}
	}
	// Takes over a reference without adding one.
	void Attach(T* p) noexcept
	{
		Reset();
		m_p = p;
	}
	template <class U> HRESULT As(ComPtr<U>* out) const noexcept
	{
		if (!m_p)
		{
			return E_POINTER;
		}
		return m_p->QueryInterface(__uuidof(U), reinterpret_cast<void**>(out->ReleaseAndGetAddressOf()));
	}

private:
	T* m_p = nullptr;
};

namespace orb::platform
{
	// Reference count shared by the layer's object implementations.
	template <class Interface> class ComObject : public Interface
	{
	public:
		ULONG AddRef() override { return ++m_refs; }
		ULONG Release() override
		{
			const ULONG n = --m_refs;
			if (n == 0)
			{
				delete this;
			}
			return n;
		}
		[[nodiscard]] ULONG refCount() const noexcept { return m_refs.load(); }

	protected:
		// Answers the interfaces listed, the first match wins.
		template <class... Interfaces> HRESULT queryAs(REFIID riid, void** object)
		{
			if (!object)
			{
				return E_POINTER;
			}
			*object = nullptr;
			if (riid == __uuidof(IUnknown))
			{
				*object = static_cast<Interface*>(this);
			}
			((!*object && riid == __uuidof(Interfaces) ? (*object = static_cast<Interfaces*>(this), 0) : 0), ...);
			if (!*object)
			{
				return E_NOINTERFACE;
			}
			AddRef();
			return S_OK;
		}

	private:
		std::atomic<ULONG> m_refs{1};
	};
} // namespace orb::platform
