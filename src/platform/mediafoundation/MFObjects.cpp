// Media types, memory buffers, samples and async results, and the exports that only exist to be looked up.
#include <map>
#include <mutex>
#include <vector>
#include "platform/mediafoundation/MediaFoundation.hpp"

namespace
{
	using orb::platform::ComObject;

	// Orders GUIDs by their raw 16 bytes, so two keys name the same map entry only when every byte
	// matches.
	struct GuidLess
	{
		bool operator()(const GUID& a, const GUID& b) const noexcept { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
	};

	// Stands in for both attribute stores and media types. Numbers and GUIDs live in separate
	// maps, so a key stored with SetUINT32 is not found by GetGUID, which returns
	// MF_E_ATTRIBUTENOTFOUND. One mutex guards both maps.
	class MediaType final : public ComObject<IMFMediaType>
	{
	public:
		HRESULT QueryInterface(REFIID riid, void** object) override
		{
			return queryAs<IMFAttributes, IMFMediaType>(riid, object);
		}
		HRESULT GetUINT32(REFGUID key, UINT32* value) override { return get(m_numbers, key, value); }
		HRESULT SetUINT32(REFGUID key, const UINT32 value) override { return set(m_numbers, key, value); }
		HRESULT GetGUID(REFGUID key, GUID* value) override { return get(m_guids, key, value); }
		HRESULT SetGUID(REFGUID key, REFGUID value) override { return set(m_guids, key, value); }

	private:
		// A null out-pointer is refused before locking; a missing key leaves *value unchanged.
		template <class T> HRESULT get(const std::map<GUID, T, GuidLess>& map, REFGUID key, T* value)
		{
			if (!value)
			{
				return E_POINTER;
			}
			std::lock_guard lock{m_mutex};
			const auto it = map.find(key);
			if (it == map.end())
			{
				return MF_E_ATTRIBUTENOTFOUND;
			}
			*value = it->second;
			return S_OK;
		}
		// A second set of the same key overwrites the first value.
		template <class T> HRESULT set(std::map<GUID, T, GuidLess>& map, REFGUID key, const T& value)
		{
			std::lock_guard lock{m_mutex};
			map[key] = value;
			return S_OK;
		}

		std::mutex m_mutex;
		std::map<GUID, UINT32, GuidLess> m_numbers;
		std::map<GUID, GUID, GuidLess> m_guids;
	};

	class MemoryBuffer final : public ComObject<IMFMediaBuffer>
	{
	public:
		// Makes maxLength zeroed bytes with a current length of 0.
		explicit MemoryBuffer(const DWORD maxLength) : m_bytes(maxLength) {}
		// Holding a copy of the bytes, which it is made from in one pass.
		MemoryBuffer(const BYTE* bytes, const DWORD length) : m_bytes(bytes, bytes + length), m_length{length} {}
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFMediaBuffer>(riid, object); }
		// Hands out the internal storage itself rather than a copy; Unlock does nothing, so the
		// pointer stays tied to this buffer's lifetime. Nothing in this class changes m_length
		// after construction.
		HRESULT Lock(BYTE** data, DWORD* maxLength, DWORD* currentLength) override
		{
			if (!data)
			{
				return E_POINTER;
			}
			*data = m_bytes.data();
			if (maxLength)
			{
				*maxLength = static_cast<DWORD>(m_bytes.size());
			}
			if (currentLength)
			{
				*currentLength = m_length;
			}
			return S_OK;
		}
		HRESULT Unlock() override { return S_OK; }
		HRESULT GetCurrentLength(DWORD* length) override
		{
			if (!length)
			{
				return E_POINTER;
			}
			*length = m_length;
			return S_OK;
		}

	private:
		std::vector<BYTE> m_bytes;
		DWORD m_length = 0;
	};

	class Sample final : public ComObject<IMFSample>
	{
	public:
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFSample>(riid, object); }
		// Returns the one held buffer with a reference added for the caller. A sample made by
		// MFCreateSample holds none, so it gives E_FAIL.
		HRESULT ConvertToContiguousBuffer(IMFMediaBuffer** buffer) override
		{
			if (!buffer)
			{
				return E_POINTER;
			}
			if (!m_buffer)
			{
				return E_FAIL;
			}
			*buffer = m_buffer.Get();
			m_buffer->AddRef();
			return S_OK;
		}
		// Public so that MakeSample can attach the buffer it creates.
		ComPtr<IMFMediaBuffer> m_buffer;
	};

	class AsyncResult final : public ComObject<IMFAsyncResult>
	{
	public:
		AsyncResult(IUnknown* object, IMFAsyncCallback* callback, IUnknown* state)
		    : m_object{object}, m_callback{callback}, m_state{state}
		{
		}
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFAsyncResult>(riid, object); }
		HRESULT GetState(IUnknown** state) override { return give(m_state, state); }
		HRESULT GetStatus() override { return m_status; }
		// m_status is atomic, so a status set on the thread finishing a read can be read on
		// another thread without a lock.
		HRESULT SetStatus(const HRESULT status) override
		{
			m_status = status;
			return S_OK;
		}
		HRESULT GetObject(IUnknown** object) override { return give(m_object, object); }
		IUnknown* GetStateNoAddRef() override { return m_state.Get(); }
		[[nodiscard]] IMFAsyncCallback* callback() const noexcept { return m_callback.Get(); }

	private:
		// When the result was made with a null object or state, *to is cleared and E_POINTER is
		// returned, so callers cannot tell this apart from a null out-pointer.
		static HRESULT give(const ComPtr<IUnknown>& from, IUnknown** to)
		{
			if (!to)
			{
				return E_POINTER;
			}
			if (!from)
			{
				*to = nullptr;
				return E_POINTER;
			}
			*to = from.Get();
			from->AddRef();
			return S_OK;
		}

		ComPtr<IUnknown> m_object;
		ComPtr<IMFAsyncCallback> m_callback;
		ComPtr<IUnknown> m_state;
		std::atomic<HRESULT> m_status{S_OK};
	};

	// Takes over the reference the object got at creation: on a null out-pointer that reference is
	// released so the object does not leak; otherwise it passes to the caller with no extra
	// AddRef.
	template <class Interface, class Object> HRESULT Give(Object* made, Interface** out)
	{
		if (!out)
		{
			made->Release();
			return E_POINTER;
		}
		*out = made;
		return S_OK;
	}

	// Looked up by the engine, never called.
	HRESULT NotImplemented() { return E_NOTIMPL; }
} // namespace

// Only the exact MF_VERSION is accepted; the flags are ignored.
HRESULT MFStartup(const ULONG version, DWORD) { return (version == MF_VERSION) ? S_OK : MF_E_BAD_STARTUP_VERSION; }

HRESULT MFShutdown() { return S_OK; }

// The initial size is ignored; the map grows as keys are set.
HRESULT MFCreateAttributes(IMFAttributes** attributes, UINT32)
{
	return Give<IMFAttributes>(new MediaType(), attributes);
}

HRESULT MFCreateMediaType(IMFMediaType** type) { return Give<IMFMediaType>(new MediaType(), type); }

HRESULT MFCreateAsyncResult(IUnknown* object, IMFAsyncCallback* callback, IUnknown* state, IMFAsyncResult** result)
{
	return Give<IMFAsyncResult>(new AsyncResult(object, callback, state), result);
}

HRESULT MFInvokeCallback(IMFAsyncResult* result)
{
	// Only results created by MFCreateAsyncResult here pass this cast; any other implementation,
	// or one with no callback, gets E_INVALIDARG.
	auto* async = dynamic_cast<AsyncResult*>(result);
	if (!async || !async->callback())
	{
		return E_INVALIDARG;
	}
	// The callback may release the last outside reference.
	ComPtr<IMFAsyncResult> keep{result};
	return async->callback()->Invoke(result);
}

HRESULT MFCreateMemoryBuffer(const DWORD maxLength, IMFMediaBuffer** buffer)
{
	return Give<IMFMediaBuffer>(new MemoryBuffer(maxLength), buffer);
}

HRESULT MFCreateSample(IMFSample** sample) { return Give<IMFSample>(new Sample(), sample); }

namespace orb::platform
{
	// A sample holding the bytes in one buffer (the source reader's output).
	HRESULT MakeSample(const void* bytes, const DWORD length, IMFSample** out)
	{
		// The buffer copies the bytes, and the sample takes over the buffer's creation reference
		// through Attach, so the buffer goes away with the sample.
		auto* buffer = new MemoryBuffer(static_cast<const BYTE*>(bytes), length);
		auto* sample = new Sample();
		sample->m_buffer.Attach(buffer);
		return Give<IMFSample>(sample, out);
	}

	const MediaFoundationExport* MediaFoundationExports(std::size_t& count)
	{
		// One address serves every export that is only looked up; its signature differs from
		// theirs, so only its address is handed out.
		const auto stub = reinterpret_cast<FARPROC>(&NotImplemented);
		const auto fn = [](auto* f) { return reinterpret_cast<FARPROC>(f); };
		// Built once on the first call; the returned pointer stays valid afterwards.
		static const MediaFoundationExport exports[] = {
		    {"mfplat.dll", "MFStartup", fn(&MFStartup)},
		    {"mfplat.dll", "MFShutdown", fn(&MFShutdown)},
		    {"mf.dll", "MFCreateTranscodeTopology", stub},
		    {"mfplat.dll", "MFCreateSourceResolver", stub},
		    {"mfplat.dll", "MFCreateAttributes", fn(&MFCreateAttributes)},
		    {"mfplat.dll", "MFCreateMediaType", fn(&MFCreateMediaType)},
		    {"mfplat.dll", "MFCreateAsyncResult", fn(&MFCreateAsyncResult)},
		    {"mfplat.dll", "MFInvokeCallback", fn(&MFInvokeCallback)},
		    {"mfplat.dll", "MFCreateMemoryBuffer", fn(&MFCreateMemoryBuffer)},
		    {"mfplat.dll", "MFCreateSample", fn(&MFCreateSample)},
		    {"mfplat.dll", "MFFrameRateToAverageTimePerFrame", stub},
		    {"mf.dll", "MFCreateMediaSession", stub},
		    {"mf.dll", "MFCreateTranscodeProfile", stub},
		    {"mf.dll", "MFTranscodeGetAudioOutputAvailableTypes", stub},
		    {"mf.dll", "MFGetService", stub},
		    {"mf.dll", "MFCreateTopology", stub},
		    {"mf.dll", "MFCreateTopologyNode", stub},
		    {"mf.dll", "MFCreateAudioRendererActivate", stub},
		    {"mf.dll", "MFCreateVideoRendererActivate", stub},
		    {"mfreadwrite.dll", "MFCreateSourceReaderFromURL", stub},
		    {"mfreadwrite.dll", "MFCreateSourceReaderFromByteStream", fn(&MFCreateSourceReaderFromByteStream)},
		    {"mfreadwrite.dll", "MFCreateSinkWriterFromURL", stub},
		};
		// Taken from the array itself, so adding or removing a row keeps the count right.
		count = std::size(exports);
		return exports;
	}
} // namespace orb::platform
