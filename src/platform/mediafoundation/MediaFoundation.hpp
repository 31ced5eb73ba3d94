#pragma once
// Media Foundation over FFmpeg: the byte stream, async-result, media-type, sample and source-reader interfaces the
// engine calls, and the exports of mfplat, mf and mfreadwrite. The source reader decodes with FFmpeg libraries
// opened at its first use; without them it cannot be made, as on a system with no MP3/AAC decoder. Its reads go
// through the caller's IMFByteStream (BeginRead, callback, EndRead); every frame it returns is converted to the
// type it reported (the first frame's rate, at most two channels), and a frame of another rate or channel count
// ends the stream with MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED. It names the stream's own coding (the native
// type) and the duration the container gives.
#include "platform/ComBase.hpp"

using QWORD = std::uint64_t;
using LONGLONG = std::int64_t;
using UINT32 = std::uint32_t;
using REFGUID = const GUID&;
using ULONGLONG = std::uint64_t;
using VARTYPE = std::uint16_t;

inline constexpr ULONG MF_VERSION = 0x20070;
inline constexpr DWORD MFSTARTUP_FULL = 0;
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
inline constexpr HRESULT MF_E_ATTRIBUTENOTFOUND = static_cast<HRESULT>(0xC00D36E6u);
inline constexpr HRESULT MF_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0xC00D36B4u);
inline constexpr HRESULT MF_E_INVALIDSTREAMNUMBER = static_cast<HRESULT>(0xC00D36B3u);
inline constexpr HRESULT MF_E_UNSUPPORTED_BYTESTREAM_TYPE = static_cast<HRESULT>(0xC00D36C4u);
inline constexpr HRESULT MF_E_BAD_STARTUP_VERSION = static_cast<HRESULT>(0xC00D36E3u);
inline constexpr HRESULT MF_E_NO_MORE_TYPES = static_cast<HRESULT>(0xC00D36B9u);

inline constexpr DWORD MFBYTESTREAM_IS_READABLE = 0x1;
inline constexpr DWORD MFBYTESTREAM_IS_SEEKABLE = 0x4;
// A fixed type, so that an origin other than the two (which Seek refuses) is still a value of it.
enum MFBYTESTREAM_SEEK_ORIGIN : int
{
	msoBegin = 0,
	msoCurrent = 1,
};

inline constexpr DWORD MF_SOURCE_READER_FIRST_AUDIO_STREAM = 0xFFFFFFFD;
inline constexpr DWORD MF_SOURCE_READER_ALL_STREAMS = 0xFFFFFFFE;
inline constexpr DWORD MF_SOURCE_READER_MEDIASOURCE = 0xFFFFFFFF;
inline constexpr DWORD MF_SOURCE_READERF_ERROR = 0x1;
inline constexpr DWORD MF_SOURCE_READERF_ENDOFSTREAM = 0x2;
inline constexpr DWORD MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED = 0x20;

// Attribute keys and values: our own numbers, only their distinctness matters.
#define ORB_MF_GUID(n) GUID{0x0B0A1000u + (n), 0x4D46, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 0}}
inline constexpr GUID MF_MT_MAJOR_TYPE = ORB_MF_GUID(1);
inline constexpr GUID MF_MT_SUBTYPE = ORB_MF_GUID(2);
inline constexpr GUID MF_MT_AUDIO_NUM_CHANNELS = ORB_MF_GUID(3);
inline constexpr GUID MF_MT_AUDIO_SAMPLES_PER_SECOND = ORB_MF_GUID(4);
inline constexpr GUID MF_MT_AUDIO_BITS_PER_SAMPLE = ORB_MF_GUID(5);
inline constexpr GUID MF_MT_AUDIO_BLOCK_ALIGNMENT = ORB_MF_GUID(6);
inline constexpr GUID MF_PD_DURATION = ORB_MF_GUID(7);
inline constexpr GUID MFMediaType_Audio = ORB_MF_GUID(100);
inline constexpr GUID MFAudioFormat_Float = ORB_MF_GUID(101);
inline constexpr GUID MFAudioFormat_PCM = ORB_MF_GUID(102);
inline constexpr GUID MFAudioFormat_MP3 = ORB_MF_GUID(103);
inline constexpr GUID MFAudioFormat_AAC = ORB_MF_GUID(104);
inline constexpr GUID MFAudioFormat_MPEG = ORB_MF_GUID(105);
inline constexpr GUID MFAudioFormat_FLAC = ORB_MF_GUID(106);
inline constexpr GUID MFAudioFormat_ALAC = ORB_MF_GUID(107);
inline constexpr GUID MFAudioFormat_Opus = ORB_MF_GUID(108);
inline constexpr GUID MFAudioFormat_Vorbis = ORB_MF_GUID(109);
#undef ORB_MF_GUID

// A typed value; the layer only hands out 64-bit unsigned ones, which own nothing.
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_UI8 = 21;
struct PROPVARIANT
{
	VARTYPE vt;
	WORD wReserved1, wReserved2, wReserved3;
	union
	{
		ULONGLONG uhVal;
		LONGLONG hVal;
	};
};
inline void PropVariantInit(PROPVARIANT* value) { std::memset(value, 0, sizeof(PROPVARIANT)); }
inline HRESULT PropVariantClear(PROPVARIANT* value)
{
	PropVariantInit(value);
	return S_OK;
}

struct IMFAsyncResult;

struct IMFAsyncCallback : IUnknown
{
	ORB_DECLARE_IID(IMFAsyncCallback, 0x300)
	virtual HRESULT GetParameters(DWORD* flags, DWORD* queue) = 0;
	virtual HRESULT Invoke(IMFAsyncResult* result) = 0;
};

struct IMFAsyncResult : IUnknown
{
	ORB_DECLARE_IID(IMFAsyncResult, 0x301)
	virtual HRESULT GetState(IUnknown** state) = 0;
	virtual HRESULT GetStatus() = 0;
	virtual HRESULT SetStatus(HRESULT status) = 0;
	virtual HRESULT GetObject(IUnknown** object) = 0;
	virtual IUnknown* GetStateNoAddRef() = 0;
};

struct IMFByteStream : IUnknown
{
	ORB_DECLARE_IID(IMFByteStream, 0x302)
	virtual HRESULT GetCapabilities(DWORD* capabilities) = 0;
	virtual HRESULT GetLength(QWORD* length) = 0;
	virtual HRESULT SetLength(QWORD length) = 0;
	virtual HRESULT GetCurrentPosition(QWORD* position) = 0;
	virtual HRESULT SetCurrentPosition(QWORD position) = 0;
	virtual HRESULT IsEndOfStream(BOOL* endOfStream) = 0;
	virtual HRESULT Read(BYTE* buffer, ULONG count, ULONG* read) = 0;
	virtual HRESULT BeginRead(BYTE* buffer, ULONG count, IMFAsyncCallback* callback, IUnknown* state) = 0;
	virtual HRESULT EndRead(IMFAsyncResult* result, ULONG* read) = 0;
	virtual HRESULT Write(const BYTE* buffer, ULONG count, ULONG* written) = 0;
	virtual HRESULT BeginWrite(const BYTE* buffer, ULONG count, IMFAsyncCallback* callback, IUnknown* state) = 0;
	virtual HRESULT EndWrite(IMFAsyncResult* result, ULONG* written) = 0;
	virtual HRESULT Seek(MFBYTESTREAM_SEEK_ORIGIN origin, LONGLONG offset, DWORD flags, QWORD* position) = 0;
	virtual HRESULT Flush() = 0;
	virtual HRESULT Close() = 0;
};

struct IMFAttributes : IUnknown
{
	ORB_DECLARE_IID(IMFAttributes, 0x303)
	virtual HRESULT GetUINT32(REFGUID key, UINT32* value) = 0;
	virtual HRESULT SetUINT32(REFGUID key, UINT32 value) = 0;
	virtual HRESULT GetGUID(REFGUID key, GUID* value) = 0;
	virtual HRESULT SetGUID(REFGUID key, REFGUID value) = 0;
};

struct IMFMediaType : IMFAttributes
{
	ORB_DECLARE_IID(IMFMediaType, 0x304)
};

struct IMFMediaBuffer : IUnknown
{
	ORB_DECLARE_IID(IMFMediaBuffer, 0x305)
	virtual HRESULT Lock(BYTE** data, DWORD* maxLength, DWORD* currentLength) = 0;
	virtual HRESULT Unlock() = 0;
	virtual HRESULT GetCurrentLength(DWORD* length) = 0;
};

struct IMFSample : IUnknown
{
	ORB_DECLARE_IID(IMFSample, 0x306)
	virtual HRESULT ConvertToContiguousBuffer(IMFMediaBuffer** buffer) = 0;
};

struct IMFSourceReader : IUnknown
{
	ORB_DECLARE_IID(IMFSourceReader, 0x307)
	virtual HRESULT SetStreamSelection(DWORD stream, BOOL selected) = 0;
	// The stream's own coding (MF_MT_SUBTYPE, channels, rate); index 0 only.
	virtual HRESULT GetNativeMediaType(DWORD stream, DWORD typeIndex, IMFMediaType** type) = 0;
	virtual HRESULT SetCurrentMediaType(DWORD stream, DWORD* reserved, IMFMediaType* type) = 0;
	virtual HRESULT GetCurrentMediaType(DWORD stream, IMFMediaType** type) = 0;
	virtual HRESULT ReadSample(DWORD stream, DWORD controlFlags, DWORD* actualStream, DWORD* streamFlags,
	                           LONGLONG* timestamp, IMFSample** sample) = 0;
	// MF_PD_DURATION of MF_SOURCE_READER_MEDIASOURCE (VT_UI8, 100-ns units) when the container gives one.
	virtual HRESULT GetPresentationAttribute(DWORD stream, REFGUID key, PROPVARIANT* value) = 0;
};

// The 22 exports; those the engine only looks up answer E_NOTIMPL.
HRESULT MFStartup(ULONG version, DWORD flags);
HRESULT MFShutdown();
HRESULT MFCreateAttributes(IMFAttributes** attributes, UINT32 initialSize);
HRESULT MFCreateMediaType(IMFMediaType** type);
HRESULT MFCreateAsyncResult(IUnknown* object, IMFAsyncCallback* callback, IUnknown* state, IMFAsyncResult** result);
// Calls the result's callback on the calling thread.
HRESULT MFInvokeCallback(IMFAsyncResult* result);
HRESULT MFCreateMemoryBuffer(DWORD maxLength, IMFMediaBuffer** buffer);
HRESULT MFCreateSample(IMFSample** sample);
HRESULT MFCreateSourceReaderFromByteStream(IMFByteStream* stream, IMFAttributes* attributes, IMFSourceReader** reader);

namespace orb::platform
{
	// The module-table rows of the three Media Foundation modules: name and address of every export.
	struct MediaFoundationExport
	{
		const char* module;
		const char* name;
		FARPROC address;
	};
	[[nodiscard]] const MediaFoundationExport* MediaFoundationExports(std::size_t& count);

	// The sonames of the FFmpeg libraries the source reader opens.
	inline constexpr const char* FFmpegLibraries[] = {"libavutil.so.57", "libswresample.so.4", "libavcodec.so.59",
	                                                  "libavformat.so.59"};
} // namespace orb::platform
