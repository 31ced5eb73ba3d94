/*
 * Declares the part of dxgi that the engine calls: format, swap-chain, adapter and output structs,
 * HRESULT codes, and the COM interface chain from IDXGIObject up to the factory, adapter and
 * swap-chain versions. Each interface carries an identifier through ORB_DECLARE_IID, which queryAs
 * matches against. The orb::platform part adds a refresh-rate query and a test hook that replaces
 * the adapter list.
 */
#pragma once
// dxgi subset the engine calls: factory, adapter, output and swap chain, backed by SDL + OpenGL.
#include "platform/ComBase.hpp"

using SIZE_T = std::size_t;
using FLOAT = float;
using UINT8 = std::uint8_t;

// Filled by ListAdapters with LowPart as the adapter's position from 1 and HighPart 0.
struct LUID
{
	DWORD LowPart;
	LONG HighPart;
};

// Values follow dxgi numbering, so only the listed formats have names here.
enum DXGI_FORMAT : std::uint32_t
{
	DXGI_FORMAT_UNKNOWN = 0,
	DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
	DXGI_FORMAT_R32G32B32_FLOAT = 6,
	DXGI_FORMAT_R16G16B16A16_FLOAT = 10,
	DXGI_FORMAT_R32G32_FLOAT = 16,
	DXGI_FORMAT_R10G10B10A2_UNORM = 24,
	DXGI_FORMAT_R11G11B10_FLOAT = 26,
	DXGI_FORMAT_R8G8B8A8_UNORM = 28,
	DXGI_FORMAT_R8G8B8A8_UNORM_SRGB = 29,
	DXGI_FORMAT_R16G16_FLOAT = 34,
	DXGI_FORMAT_R32_FLOAT = 41,
	DXGI_FORMAT_R32_UINT = 42,
	DXGI_FORMAT_R16_UINT = 57,
};

struct DXGI_SAMPLE_DESC
{
	// Counts above 1 make textures multisampled with a single mip level.
	UINT Count;
	UINT Quality;
};

struct DXGI_RATIONAL
{
	UINT Numerator;
	UINT Denominator;
};

using DXGI_USAGE = UINT;
inline constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;

enum DXGI_SCALING : std::uint32_t
{
	DXGI_SCALING_STRETCH = 0,
	DXGI_SCALING_NONE = 1,
};

enum DXGI_SWAP_EFFECT : std::uint32_t
{
	DXGI_SWAP_EFFECT_DISCARD = 0,
	DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
	DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL = 3,
	DXGI_SWAP_EFFECT_FLIP_DISCARD = 4,
};

enum DXGI_ALPHA_MODE : std::uint32_t
{
	DXGI_ALPHA_MODE_UNSPECIFIED = 0,
	DXGI_ALPHA_MODE_PREMULTIPLIED = 1,
	DXGI_ALPHA_MODE_STRAIGHT = 2,
	DXGI_ALPHA_MODE_IGNORE = 3,
};

struct DXGI_SWAP_CHAIN_DESC1
{
	UINT Width;
	UINT Height;
	DXGI_FORMAT Format;
	BOOL Stereo;
	DXGI_SAMPLE_DESC SampleDesc;
	DXGI_USAGE BufferUsage;
	UINT BufferCount;
	DXGI_SCALING Scaling;
	DXGI_SWAP_EFFECT SwapEffect;
	DXGI_ALPHA_MODE AlphaMode;
	UINT Flags;
};

struct DXGI_SWAP_CHAIN_FULLSCREEN_DESC;

struct DXGI_ADAPTER_DESC
{
	// Holds up to 127 characters plus a terminator, as ListAdapters fills it.
	WCHAR Description[128];
	UINT VendorId;
	UINT DeviceId;
	UINT SubSysId;
	UINT Revision;
	SIZE_T DedicatedVideoMemory;
	SIZE_T DedicatedSystemMemory;
	SIZE_T SharedSystemMemory;
	LUID AdapterLuid;
};

enum DXGI_ADAPTER_FLAG : std::uint32_t
{
	DXGI_ADAPTER_FLAG_NONE = 0,
	DXGI_ADAPTER_FLAG_REMOTE = 1,
	DXGI_ADAPTER_FLAG_SOFTWARE = 2,
};

// Starts with every DXGI_ADAPTER_DESC field in the same order, which Adapter::GetDesc relies on
// when it copies the prefix.
struct DXGI_ADAPTER_DESC2
{
	WCHAR Description[128];
	UINT VendorId;
	UINT DeviceId;
	UINT SubSysId;
	UINT Revision;
	SIZE_T DedicatedVideoMemory;
	SIZE_T DedicatedSystemMemory;
	SIZE_T SharedSystemMemory;
	LUID AdapterLuid;
	// DXGI_ADAPTER_FLAG bits; Adapter::isSoftware tests DXGI_ADAPTER_FLAG_SOFTWARE.
	UINT Flags;
	UINT GraphicsPreemptionGranularity;
	UINT ComputePreemptionGranularity;
};

struct DXGI_OUTPUT_DESC
{
	WCHAR DeviceName[32];
	RECT DesktopCoordinates;
	BOOL AttachedToDesktop;
	UINT Rotation;
	HMONITOR Monitor;
};

// The high bit is clear, so this is a success status, while the error codes below set it.
inline constexpr HRESULT DXGI_STATUS_OCCLUDED = 0x087A0001;
// The static_cast is needed because these unsigned values exceed HRESULT's positive range.
inline constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
inline constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = static_cast<HRESULT>(0x887A0005u);
inline constexpr HRESULT DXGI_ERROR_DEVICE_RESET = static_cast<HRESULT>(0x887A0007u);
inline constexpr HRESULT DXGI_ERROR_WAS_STILL_DRAWING = static_cast<HRESULT>(0x887A000Au);
inline constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);

inline constexpr UINT DXGI_MWA_NO_WINDOW_CHANGES = 1;
inline constexpr UINT DXGI_MWA_NO_ALT_ENTER = 2;

struct IDXGIObject : IUnknown
{
	ORB_DECLARE_IID(IDXGIObject, 1)
};

struct IDXGIDeviceSubObject : IDXGIObject
{
	ORB_DECLARE_IID(IDXGIDeviceSubObject, 2)
};

struct IDXGIOutput : IDXGIObject
{
	ORB_DECLARE_IID(IDXGIOutput, 3)
	virtual HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) = 0;
};

struct IDXGIAdapter : IDXGIObject
{
	ORB_DECLARE_IID(IDXGIAdapter, 4)
	virtual HRESULT EnumOutputs(UINT output, IDXGIOutput** out) = 0;
	virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

struct IDXGIAdapter1 : IDXGIAdapter
{
	ORB_DECLARE_IID(IDXGIAdapter1, 5)
};

// Adds GetDesc2, which returns the full description that GetDesc copies in part.
struct IDXGIAdapter2 : IDXGIAdapter1
{
	ORB_DECLARE_IID(IDXGIAdapter2, 6)
	virtual HRESULT GetDesc2(DXGI_ADAPTER_DESC2* desc) = 0;
};

struct IDXGISwapChain : IDXGIDeviceSubObject
{
	ORB_DECLARE_IID(IDXGISwapChain, 7)
	virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
	virtual HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) = 0;
	virtual HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
	virtual HRESULT GetContainingOutput(IDXGIOutput** output) = 0;
};

struct IDXGISwapChain1 : IDXGISwapChain
{
	ORB_DECLARE_IID(IDXGISwapChain1, 8)
	virtual HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) = 0;
};

struct IDXGIFactory : IDXGIObject
{
	ORB_DECLARE_IID(IDXGIFactory, 9)
	virtual HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** out) = 0;
	virtual HRESULT MakeWindowAssociation(HWND window, UINT flags) = 0;
};

struct IDXGIFactory1 : IDXGIFactory
{
	ORB_DECLARE_IID(IDXGIFactory1, 10)
};

// Only version 2 adds swap-chain creation; versions 1 and 5 add no methods here.
struct IDXGIFactory2 : IDXGIFactory1
{
	ORB_DECLARE_IID(IDXGIFactory2, 11)
	virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
	                                       const DXGI_SWAP_CHAIN_FULLSCREEN_DESC* fullscreenDesc,
	                                       IDXGIOutput* restrictToOutput, IDXGISwapChain1** swapChain) = 0;
};

struct IDXGIFactory5 : IDXGIFactory2
{
	ORB_DECLARE_IID(IDXGIFactory5, 12)
};

HRESULT CreateDXGIFactory1(REFIID riid, void** factory);

namespace orb::platform
{
	// Refresh rate of the display an output stands for, in Hz; 0 when the system does not tell
	// (stands in for the display-settings query of user32 until the window layer offers it).
	[[nodiscard]] double GetOutputRefreshRate(IDXGIOutput* output);

	// Test hook: the adapters that dxgi reports in place of the one described from the GL renderer.
	struct FakeAdapter
	{
		// May be null, which gives an empty description.
		const char16_t* description;
		UINT vendorId;
		SIZE_T dedicatedVideoMemory;
		bool software;
	};
	// While set, every adapter enumeration returns exactly these count entries, in order, until
	// ClearFakeAdapters or a later call.
	void SetFakeAdapters(const FakeAdapter* adapters, UINT count);
	void ClearFakeAdapters();
} // namespace orb::platform
