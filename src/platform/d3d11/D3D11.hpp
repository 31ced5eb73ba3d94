/*
 * Declares the Direct3D 11 enums, descriptor structs and abstract interfaces over IUnknown that
 * the engine uses. Device.cpp checks each descriptor and builds the matching object from it. Flag
 * enums are bit masks combined with |, while the other enums are plain lists of values. Shader
 * byte code passed to CreateVertexShader, CreatePixelShader and CreateInputLayout is
 * ORB_SHADER_TAG followed by GLSL text.
 */
#pragma once
// d3d11 subset the engine calls, backed by OpenGL 3.3 core (see GLDevice.cpp).
#include "platform/dxgi/DXGI.hpp"

// The major version sits in the top hex digit and the minor version in the next one, so 10_1 is
// 0xA100. Numeric order is version order: 0xA100 < 0xB000 < 0xB100.
enum D3D_FEATURE_LEVEL : std::uint32_t
{
	D3D_FEATURE_LEVEL_9_1 = 0x9100,
	D3D_FEATURE_LEVEL_9_2 = 0x9200,
	D3D_FEATURE_LEVEL_9_3 = 0x9300,
	D3D_FEATURE_LEVEL_10_0 = 0xA000,
	D3D_FEATURE_LEVEL_10_1 = 0xA100,
	D3D_FEATURE_LEVEL_11_0 = 0xB000,
	D3D_FEATURE_LEVEL_11_1 = 0xB100,
	D3D_FEATURE_LEVEL_12_0 = 0xC000,
	D3D_FEATURE_LEVEL_12_1 = 0xC100,
};

// D3D11CreateDevice accepts UNKNOWN only together with an adapter, and any other type only without
// one. HARDWARE and WARP are the only types it builds a device for; REFERENCE, NULL and SOFTWARE
// return DXGI_ERROR_UNSUPPORTED.
enum D3D_DRIVER_TYPE : std::uint32_t
{
	D3D_DRIVER_TYPE_UNKNOWN = 0,
	D3D_DRIVER_TYPE_HARDWARE = 1,
	D3D_DRIVER_TYPE_REFERENCE = 2,
	D3D_DRIVER_TYPE_NULL = 3,
	D3D_DRIVER_TYPE_SOFTWARE = 4,
	D3D_DRIVER_TYPE_WARP = 5,
};

// D3D11CreateDevice rejects any other sdkVersion with E_INVALIDARG. The DEBUG flag makes it return
// DXGI_ERROR_UNSUPPORTED after the feature level has been chosen.
inline constexpr UINT D3D11_SDK_VERSION = 7;
inline constexpr UINT D3D11_CREATE_DEVICE_DEBUG = 0x2;

// Buffer keeps a STAGING buffer only in CPU memory and gives it no GL object. DYNAMIC buffers get
// GL_DYNAMIC_DRAW and every other usage gets GL_STATIC_DRAW.
enum D3D11_USAGE : std::uint32_t
{
	D3D11_USAGE_DEFAULT = 0,
	D3D11_USAGE_IMMUTABLE = 1,
	D3D11_USAGE_DYNAMIC = 2,
	D3D11_USAGE_STAGING = 3,
};

// These are single bits combined with | in BindFlags. CreateShaderResourceView needs
// SHADER_RESOURCE on the texture and CreateRenderTargetView needs RENDER_TARGET; without it either
// returns E_INVALIDARG.
enum D3D11_BIND_FLAG : std::uint32_t
{
	D3D11_BIND_VERTEX_BUFFER = 0x1,
	D3D11_BIND_INDEX_BUFFER = 0x2,
	D3D11_BIND_CONSTANT_BUFFER = 0x4,
	D3D11_BIND_SHADER_RESOURCE = 0x8,
	D3D11_BIND_RENDER_TARGET = 0x20,
	D3D11_BIND_DEPTH_STENCIL = 0x40,
};

// Bits combined with | in the CPUAccessFlags fields of D3D11_BUFFER_DESC and D3D11_TEXTURE2D_DESC.
enum D3D11_CPU_ACCESS_FLAG : std::uint32_t
{
	D3D11_CPU_ACCESS_WRITE = 0x10000,
	D3D11_CPU_ACCESS_READ = 0x20000,
};

// Passed as mapType to ID3D11DeviceContext::Map. These are a plain list, not flags: READ_WRITE
// happens to equal READ | WRITE, but WRITE_DISCARD is 4 and WRITE_NO_OVERWRITE is 5.
enum D3D11_MAP : std::uint32_t
{
	D3D11_MAP_READ = 1,
	D3D11_MAP_WRITE = 2,
	D3D11_MAP_READ_WRITE = 3,
	D3D11_MAP_WRITE_DISCARD = 4,
	D3D11_MAP_WRITE_NO_OVERWRITE = 5,
};

// Belongs in Map's mapFlags, kept apart from mapType.
inline constexpr UINT D3D11_MAP_FLAG_DO_NOT_WAIT = 0x100000;

// For a buffer only pSysMem is read: Buffer copies exactly ByteWidth bytes from it.
// CreateTexture2D reads the structure as an array with one entry per mip level, and every entry
// needs a non-null pSysMem.
struct D3D11_SUBRESOURCE_DATA
{
	const void* pSysMem;
	UINT SysMemPitch;
	UINT SysMemSlicePitch;
};

struct D3D11_MAPPED_SUBRESOURCE
{
	void* pData;
	UINT RowPitch;
	UINT DepthPitch;
};

struct D3D11_BOX
{
	UINT left, top, front, right, bottom, back;
};

// MipLevels 0 asks for a full chain. CreateTexture2D then takes the level count from
// gl::FullMipCount(Width, Height).
struct D3D11_TEXTURE2D_DESC
{
	UINT Width;
	UINT Height;
	UINT MipLevels;
	UINT ArraySize;
	DXGI_FORMAT Format;
	DXGI_SAMPLE_DESC SampleDesc;
	D3D11_USAGE Usage;
	UINT BindFlags;
	UINT CPUAccessFlags;
	UINT MiscFlags;
};

// ByteWidth sets the size of both the CPU copy and the GL buffer store.
struct D3D11_BUFFER_DESC
{
	UINT ByteWidth;
	D3D11_USAGE Usage;
	UINT BindFlags;
	UINT CPUAccessFlags;
	UINT MiscFlags;
	UINT StructureByteStride;
};

enum D3D11_RTV_DIMENSION : std::uint32_t
{
	D3D11_RTV_DIMENSION_UNKNOWN = 0,
	D3D11_RTV_DIMENSION_TEXTURE2D = 4,
	D3D11_RTV_DIMENSION_TEXTURE2DMS = 6,
};

enum D3D11_SRV_DIMENSION : std::uint32_t
{
	D3D11_SRV_DIMENSION_UNKNOWN = 0,
	D3D11_SRV_DIMENSION_TEXTURE2D = 4,
	D3D11_SRV_DIMENSION_TEXTURE2DMS = 6,
};

struct D3D11_TEX2D_RTV
{
	UINT MipSlice;
};
struct D3D11_TEX2DMS_RTV
{
	// CreateRenderTargetView does not read this field; it exists only so the struct has a member.
	UINT UnusedField_NothingToDefine;
};
// Format UNKNOWN means the texture's own format, and any other format must equal it. ViewDimension
// must match the texture's multisampling, and the union is read only for TEXTURE2D, where MipSlice
// must be below the texture's MipLevels.
struct D3D11_RENDER_TARGET_VIEW_DESC
{
	DXGI_FORMAT Format;
	D3D11_RTV_DIMENSION ViewDimension;
	union
	{
		D3D11_TEX2D_RTV Texture2D;
		D3D11_TEX2DMS_RTV Texture2DMS;
	};
};

// MipLevels of UINT(-1) selects every level from MostDetailedMip to the last one. Any other count
// must be nonzero and must not run past the texture's level count.
struct D3D11_TEX2D_SRV
{
	UINT MostDetailedMip;
	UINT MipLevels;
};
struct D3D11_TEX2DMS_SRV
{
	UINT UnusedField_NothingToDefine;
};
struct D3D11_SHADER_RESOURCE_VIEW_DESC
{
	DXGI_FORMAT Format;
	D3D11_SRV_DIMENSION ViewDimension;
	union
	{
		D3D11_TEX2D_SRV Texture2D;
		D3D11_TEX2DMS_SRV Texture2DMS;
	};
};

// CreateInputLayout accepts only PER_VERTEX_DATA; an element using PER_INSTANCE_DATA makes it fail
// with E_INVALIDARG.
enum D3D11_INPUT_CLASSIFICATION : std::uint32_t
{
	D3D11_INPUT_PER_VERTEX_DATA = 0,
	D3D11_INPUT_PER_INSTANCE_DATA = 1,
};

// As an AlignedByteOffset, this places the element right after the previous element in the same
// slot. For example, a 12-byte element at offset 0 followed by an appended element puts the second
// one at 12. Each slot keeps its own running offset, starting from 0.
inline constexpr UINT D3D11_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFF;

// SemanticName and SemanticIndex are joined into one key that is matched against the vertex
// shader's input names. InputSlot must be below MaxSlots. A layout holds at most 16 elements.
struct D3D11_INPUT_ELEMENT_DESC
{
	LPCSTR SemanticName;
	UINT SemanticIndex;
	DXGI_FORMAT Format;
	UINT InputSlot;
	UINT AlignedByteOffset;
	D3D11_INPUT_CLASSIFICATION InputSlotClass;
	UINT InstanceDataStepRate;
};

// Values start at 1 and 12 and 13 are not defined, so the list jumps from SRC_ALPHA_SAT (11) to
// BLEND_FACTOR (14). A zeroed descriptor therefore holds no valid blend factor.
enum D3D11_BLEND : std::uint32_t
{
	D3D11_BLEND_ZERO = 1,
	D3D11_BLEND_ONE = 2,
	D3D11_BLEND_SRC_COLOR = 3,
	D3D11_BLEND_INV_SRC_COLOR = 4,
	D3D11_BLEND_SRC_ALPHA = 5,
	D3D11_BLEND_INV_SRC_ALPHA = 6,
	D3D11_BLEND_DEST_ALPHA = 7,
	D3D11_BLEND_INV_DEST_ALPHA = 8,
	D3D11_BLEND_DEST_COLOR = 9,
	D3D11_BLEND_INV_DEST_COLOR = 10,
	D3D11_BLEND_SRC_ALPHA_SAT = 11,
	D3D11_BLEND_BLEND_FACTOR = 14,
	D3D11_BLEND_INV_BLEND_FACTOR = 15,
	D3D11_BLEND_SRC1_COLOR = 16,
	D3D11_BLEND_INV_SRC1_COLOR = 17,
	D3D11_BLEND_SRC1_ALPHA = 18,
	D3D11_BLEND_INV_SRC1_ALPHA = 19,
};

enum D3D11_BLEND_OP : std::uint32_t
{
	D3D11_BLEND_OP_ADD = 1,
	D3D11_BLEND_OP_SUBTRACT = 2,
	D3D11_BLEND_OP_REV_SUBTRACT = 3,
	D3D11_BLEND_OP_MIN = 4,
	D3D11_BLEND_OP_MAX = 5,
};

// There is one bit per channel, and ALL is 1|2|4|8 = 15. The mask is stored in the UINT8
// RenderTargetWriteMask.
enum D3D11_COLOR_WRITE_ENABLE : std::uint8_t
{
	D3D11_COLOR_WRITE_ENABLE_RED = 1,
	D3D11_COLOR_WRITE_ENABLE_GREEN = 2,
	D3D11_COLOR_WRITE_ENABLE_BLUE = 4,
	D3D11_COLOR_WRITE_ENABLE_ALPHA = 8,
	D3D11_COLOR_WRITE_ENABLE_ALL = 15,
};

struct D3D11_RENDER_TARGET_BLEND_DESC
{
	BOOL BlendEnable;
	D3D11_BLEND SrcBlend;
	D3D11_BLEND DestBlend;
	D3D11_BLEND_OP BlendOp;
	D3D11_BLEND SrcBlendAlpha;
	D3D11_BLEND DestBlendAlpha;
	D3D11_BLEND_OP BlendOpAlpha;
	UINT8 RenderTargetWriteMask;
};

// RenderTarget has one entry per bound target, 8 in all, the same as
// D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT.
struct D3D11_BLEND_DESC
{
	BOOL AlphaToCoverageEnable;
	BOOL IndependentBlendEnable;
	D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

// Zero matches no fill mode, and likewise no cull mode below.
enum D3D11_FILL_MODE : std::uint32_t
{
	D3D11_FILL_WIREFRAME = 2,
	D3D11_FILL_SOLID = 3,
};

enum D3D11_CULL_MODE : std::uint32_t
{
	D3D11_CULL_NONE = 1,
	D3D11_CULL_FRONT = 2,
	D3D11_CULL_BACK = 3,
};

struct D3D11_RASTERIZER_DESC
{
	D3D11_FILL_MODE FillMode;
	D3D11_CULL_MODE CullMode;
	BOOL FrontCounterClockwise;
	INT DepthBias;
	FLOAT DepthBiasClamp;
	FLOAT SlopeScaledDepthBias;
	BOOL DepthClipEnable;
	BOOL ScissorEnable;
	BOOL MultisampleEnable;
	BOOL AntialiasedLineEnable;
};

// Each stage has its own bit that selects linear over point sampling: mip is 0x1, mag is 0x4 and
// min is 0x10. So MIN_MAG_MIP_LINEAR is 0x10|0x4|0x1 = 0x15, and MIN_LINEAR_MAG_POINT_MIP_LINEAR
// is 0x10|0x1 = 0x11.
enum D3D11_FILTER : std::uint32_t
{
	D3D11_FILTER_MIN_MAG_MIP_POINT = 0,
	D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
	D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4,
	D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x5,
	D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
	D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
	D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
	D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
	D3D11_FILTER_ANISOTROPIC = 0x55,
};

// Runs from 1 to 5; zero matches no address mode.
enum D3D11_TEXTURE_ADDRESS_MODE : std::uint32_t
{
	D3D11_TEXTURE_ADDRESS_WRAP = 1,
	D3D11_TEXTURE_ADDRESS_MIRROR = 2,
	D3D11_TEXTURE_ADDRESS_CLAMP = 3,
	D3D11_TEXTURE_ADDRESS_BORDER = 4,
	D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5,
};

// Runs from 1 (NEVER) to 8 (ALWAYS); zero matches no comparison.
enum D3D11_COMPARISON_FUNC : std::uint32_t
{
	D3D11_COMPARISON_NEVER = 1,
	D3D11_COMPARISON_LESS = 2,
	D3D11_COMPARISON_EQUAL = 3,
	D3D11_COMPARISON_LESS_EQUAL = 4,
	D3D11_COMPARISON_GREATER = 5,
	D3D11_COMPARISON_NOT_EQUAL = 6,
	D3D11_COMPARISON_GREATER_EQUAL = 7,
	D3D11_COMPARISON_ALWAYS = 8,
};

// The largest value the MaxAnisotropy field is meant to take.
inline constexpr UINT D3D11_MAX_MAXANISOTROPY = 16;

struct D3D11_SAMPLER_DESC
{
	D3D11_FILTER Filter;
	D3D11_TEXTURE_ADDRESS_MODE AddressU;
	D3D11_TEXTURE_ADDRESS_MODE AddressV;
	D3D11_TEXTURE_ADDRESS_MODE AddressW;
	FLOAT MipLODBias;
	UINT MaxAnisotropy;
	D3D11_COMPARISON_FUNC ComparisonFunc;
	FLOAT BorderColor[4];
	FLOAT MinLOD;
	FLOAT MaxLOD;
};

// A plain on/off choice: ZERO leaves depth writes off and ALL turns them on.
enum D3D11_DEPTH_WRITE_MASK : std::uint32_t
{
	D3D11_DEPTH_WRITE_MASK_ZERO = 0,
	D3D11_DEPTH_WRITE_MASK_ALL = 1,
};

enum D3D11_STENCIL_OP : std::uint32_t
{
	D3D11_STENCIL_OP_KEEP = 1,
	D3D11_STENCIL_OP_ZERO = 2,
	D3D11_STENCIL_OP_REPLACE = 3,
	D3D11_STENCIL_OP_INCR_SAT = 4,
	D3D11_STENCIL_OP_DECR_SAT = 5,
	D3D11_STENCIL_OP_INVERT = 6,
	D3D11_STENCIL_OP_INCR = 7,
	D3D11_STENCIL_OP_DECR = 8,
};

struct D3D11_DEPTH_STENCILOP_DESC
{
	D3D11_STENCIL_OP StencilFailOp;
	D3D11_STENCIL_OP StencilDepthFailOp;
	D3D11_STENCIL_OP StencilPassOp;
	D3D11_COMPARISON_FUNC StencilFunc;
};

// FrontFace and BackFace give separate stencil operations for the two sides of a triangle.
// StencilReadMask and StencilWriteMask are 8-bit masks.
struct D3D11_DEPTH_STENCIL_DESC
{
	BOOL DepthEnable;
	D3D11_DEPTH_WRITE_MASK DepthWriteMask;
	D3D11_COMPARISON_FUNC DepthFunc;
	BOOL StencilEnable;
	UINT8 StencilReadMask;
	UINT8 StencilWriteMask;
	D3D11_DEPTH_STENCILOP_DESC FrontFace;
	D3D11_DEPTH_STENCILOP_DESC BackFace;
};

struct D3D11_VIEWPORT
{
	FLOAT TopLeftX;
	FLOAT TopLeftY;
	FLOAT Width;
	FLOAT Height;
	FLOAT MinDepth;
	FLOAT MaxDepth;
};

using D3D11_RECT = RECT;

enum D3D_PRIMITIVE_TOPOLOGY : std::uint32_t
{
	D3D_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
	D3D_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
	D3D_PRIMITIVE_TOPOLOGY_LINELIST = 2,
	D3D_PRIMITIVE_TOPOLOGY_LINESTRIP = 3,
	D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
	D3D_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
};
using D3D11_PRIMITIVE_TOPOLOGY = D3D_PRIMITIVE_TOPOLOGY;
// The same TRIANGLELIST value under its D3D11-prefixed name.
inline constexpr D3D11_PRIMITIVE_TOPOLOGY D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST;

// AsBuffer checks for BUFFER before it casts, and Device.cpp's AsTexture serves textures. Value 2
// is not defined here.
enum D3D11_RESOURCE_DIMENSION : std::uint32_t
{
	D3D11_RESOURCE_DIMENSION_UNKNOWN = 0,
	D3D11_RESOURCE_DIMENSION_BUFFER = 1,
	D3D11_RESOURCE_DIMENSION_TEXTURE2D = 3,
};

// Slot and size limits: 128 shader resources, 16 samplers, 14 constant buffers, 8 render targets
// and 16384 texels per 2D side.
inline constexpr UINT D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT = 128;
inline constexpr UINT D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT = 16;
inline constexpr UINT D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT = 14;
inline constexpr UINT D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;
inline constexpr UINT D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION = 16384;

// These types are only declared here, since they appear only as pointer parameters. The device
// ignores the ClassLinkage argument when it creates shaders.
struct ID3D11Device;
struct ID3D11ClassInstance;
struct ID3D11ClassLinkage;
struct ID3D11DepthStencilView;

// The numbers passed to ORB_DECLARE_IID in this file run from 100 to 115, a different one for each
// interface.
struct ID3D11DeviceChild : IUnknown
{
	ORB_DECLARE_IID(ID3D11DeviceChild, 100)
	virtual void GetDevice(ID3D11Device** device) = 0;
};

struct ID3D11Resource : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11Resource, 101)
	virtual void GetType(D3D11_RESOURCE_DIMENSION* dimension) = 0;
};

struct ID3D11Buffer : ID3D11Resource
{
	ORB_DECLARE_IID(ID3D11Buffer, 102)
	virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;
};

struct ID3D11Texture2D : ID3D11Resource
{
	ORB_DECLARE_IID(ID3D11Texture2D, 103)
	virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};

struct ID3D11View : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11View, 104)
	virtual void GetResource(ID3D11Resource** resource) = 0;
};

struct ID3D11RenderTargetView : ID3D11View
{
	ORB_DECLARE_IID(ID3D11RenderTargetView, 105)
	virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) = 0;
};

struct ID3D11ShaderResourceView : ID3D11View
{
	ORB_DECLARE_IID(ID3D11ShaderResourceView, 106)
	virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

struct ID3D11VertexShader : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11VertexShader, 107)
};

struct ID3D11PixelShader : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11PixelShader, 108)
};

struct ID3D11InputLayout : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11InputLayout, 109)
};

struct ID3D11BlendState : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11BlendState, 110)
	virtual void GetDesc(D3D11_BLEND_DESC* desc) = 0;
};

struct ID3D11RasterizerState : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11RasterizerState, 111)
	virtual void GetDesc(D3D11_RASTERIZER_DESC* desc) = 0;
};

struct ID3D11SamplerState : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11SamplerState, 112)
	virtual void GetDesc(D3D11_SAMPLER_DESC* desc) = 0;
};

struct ID3D11DepthStencilState : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11DepthStencilState, 113)
	virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) = 0;
};

struct ID3D11DeviceContext : ID3D11DeviceChild
{
	ORB_DECLARE_IID(ID3D11DeviceContext, 114)
	virtual void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
	virtual void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
	virtual void VSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
	virtual void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
	virtual void VSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) = 0;
	virtual void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) = 0;
	virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
	virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
	virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
	virtual void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
	                                const UINT* offsets) = 0;
	virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
	virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) = 0;
	virtual void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
	                                ID3D11DepthStencilView* depthStencil) = 0;
	virtual void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) = 0;
	virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) = 0;
	virtual void RSSetState(ID3D11RasterizerState* state) = 0;
	virtual void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) = 0;
	virtual void RSSetScissorRects(UINT count, const D3D11_RECT* rects) = 0;
	virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
	virtual void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) = 0;
	// Map is the only context method here that returns an HRESULT; the rest report nothing to the
	// caller.
	virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
	                    D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
	virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
	virtual void CopyResource(ID3D11Resource* dst, ID3D11Resource* src) = 0;
	virtual void CopySubresourceRegion(ID3D11Resource* dst, UINT dstSubresource, UINT dstX, UINT dstY, UINT dstZ,
	                                   ID3D11Resource* src, UINT srcSubresource, const D3D11_BOX* srcBox) = 0;
	virtual void UpdateSubresource(ID3D11Resource* dst, UINT dstSubresource, const D3D11_BOX* dstBox, const void* data,
	                               UINT rowPitch, UINT depthPitch) = 0;
	virtual void ResolveSubresource(ID3D11Resource* dst, UINT dstSubresource, ID3D11Resource* src, UINT srcSubresource,
	                                DXGI_FORMAT format) = 0;
	virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) = 0;
	virtual void Flush() = 0;
};

// In Device.cpp every Create method that gets a null output pointer only checks its arguments. It
// returns S_FALSE and builds nothing.
struct ID3D11Device : IUnknown
{
	ORB_DECLARE_IID(ID3D11Device, 115)
	virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
	                             ID3D11Buffer** buffer) = 0;
	virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
	                                ID3D11Texture2D** texture) = 0;
	virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
	                                         ID3D11ShaderResourceView** view) = 0;
	virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
	                                       ID3D11RenderTargetView** view) = 0;
	virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* byteCode,
	                                  SIZE_T byteCodeLength, ID3D11InputLayout** layout) = 0;
	virtual HRESULT CreateVertexShader(const void* byteCode, SIZE_T length, ID3D11ClassLinkage* linkage,
	                                   ID3D11VertexShader** shader) = 0;
	virtual HRESULT CreatePixelShader(const void* byteCode, SIZE_T length, ID3D11ClassLinkage* linkage,
	                                  ID3D11PixelShader** shader) = 0;
	virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
	virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) = 0;
	virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
	virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;
	// Returns the level D3D11CreateDevice chose from the caller's list.
	virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
	virtual void GetImmediateContext(ID3D11DeviceContext** context) = 0;
};

// Either output may be null. With both device and context null, the call only checks its
// arguments, reports the level and returns S_FALSE.
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context);

using PFN_D3D11_CREATE_DEVICE = decltype(&D3D11CreateDevice);
using PFN_CREATE_DXGI_FACTORY1 = decltype(&CreateDXGIFactory1);

// The 4-byte tag our shader binaries start with (GLSL text follows), in place of compiled byte code.
inline constexpr char ORB_SHADER_TAG[4] = {'O', 'G', 'S', 'L'};
