/*
 * Serves Media Foundation reads from an engine reader. Synchronous Read and Seek move m_position
 * under m_positionLock. BeginRead queues a request at the current position and wakes the worker,
 * which reads, moves the request to the completed list and invokes the callback. EndRead then
 * takes the byte count and drops the result. Close and the destructor release what is queued and
 * stop the worker, and the object deletes itself when its reference count reaches zero.
 */
#include "MFReaderStream.hpp"
#include <algorithm>
#include "foundation/IReader.hpp"

namespace orb
{
	MFReaderStream::MFReaderStream(IReader& reader) : m_reader{reader} {}

	// The last reference ends the stream as Close does.
	MFReaderStream::~MFReaderStream() { Close(); }

	bool MFReaderStream::start()
	{
		try
		{
			// The thread constructor throws std::system_error when no thread can be started.
			m_worker = std::thread{[this] { work(); }};
			return true;
		}
		catch (const std::system_error&)
		{
			return false;
		}
	}

	HRESULT MFReaderStream::QueryInterface(REFIID riid, void** object)
	{
		if (!object)
		{
			return E_POINTER;
		}
		// IUnknown is returned through the IMFByteStream base, picking one of the two inherited
		// IUnknowns so every such query yields the same pointer.
		if (riid == __uuidof(IUnknown) || riid == __uuidof(IMFByteStream))
		{
			*object = static_cast<IMFByteStream*>(this);
		}
		else if (riid == __uuidof(IMFAsyncCallback))
		{
			*object = static_cast<IMFAsyncCallback*>(this);
		}
		else
		{
			*object = nullptr;
			return E_NOINTERFACE;
		}
		AddRef();
		return S_OK;
	}

	ULONG MFReaderStream::AddRef() { return static_cast<ULONG>(++m_refCount); }

	ULONG MFReaderStream::Release()
	{
		const int32 n = --m_refCount;
		if (n == 0)
		{
			delete this;
		}
		return static_cast<ULONG>(n);
	}

	HRESULT MFReaderStream::GetParameters(DWORD*, DWORD*) { return E_NOTIMPL; }

	HRESULT MFReaderStream::Invoke(IMFAsyncResult* result)
	{
		// The stream can serve as its own callback: the result's state is another result whose
		// object is a ReadRecord. The read runs synchronously into the record's buffer and its
		// count adds to total. The outer result gets the read's status before it is invoked.
		const auto invoke = detail::g_MFInvokeCallback.load();
		IUnknown* state = result ? result->GetStateNoAddRef() : nullptr;
		ComPtr<IMFAsyncResult> caller;
		ComPtr<IUnknown> object;
		if (!invoke || !state || FAILED(state->QueryInterface(__uuidof(IMFAsyncResult),
		                                                       reinterpret_cast<void**>(caller.GetAddressOf()))) ||
		    FAILED(caller->GetObject(object.GetAddressOf())))
		{
			return E_FAIL;
		}
		ComPtr<ReadRecord> record;
		if (FAILED(object->QueryInterface(__uuidof(ReadRecord), reinterpret_cast<void**>(record.GetAddressOf()))))
		{
			return E_FAIL;
		}
		ULONG count = 0;
		const HRESULT hr = Read(record->buffer, record->size, &count);
		record->total += count;
		caller->SetStatus(hr);
		return FAILED(invoke(caller.Get())) ? E_FAIL : S_OK;
	}

	// Reports readable and seekable, never writable; the write methods all return E_NOTIMPL.
	HRESULT MFReaderStream::GetCapabilities(DWORD* capabilities)
	{
		if (!capabilities)
		{
			return E_POINTER;
		}
		if (!m_reader.isOpen())
		{
			return E_HANDLE;
		}
		*capabilities = MFBYTESTREAM_IS_READABLE | MFBYTESTREAM_IS_SEEKABLE;
		return S_OK;
	}

	// A negative reader size is reported as 0.
	HRESULT MFReaderStream::GetLength(QWORD* length)
	{
		if (!length)
		{
			return E_POINTER;
		}
		*length = static_cast<QWORD>(std::max<int64>(m_reader.size(), 0));
		return S_OK;
	}

	HRESULT MFReaderStream::SetLength(QWORD) { return E_NOTIMPL; }

	HRESULT MFReaderStream::GetCurrentPosition(QWORD* position)
	{
		if (!position)
		{
			return E_POINTER;
		}
		std::lock_guard lock{m_positionLock};
		*position = static_cast<QWORD>(m_position);
		return S_OK;
	}

	HRESULT MFReaderStream::SetCurrentPosition(const QWORD position)
	{
		const auto size = static_cast<QWORD>(std::max<int64>(m_reader.size(), 0));
		return Seek(msoBegin, static_cast<LONGLONG>(std::min(position, size)), 0, nullptr);
	}

	HRESULT MFReaderStream::IsEndOfStream(BOOL* endOfStream)
	{
		if (!endOfStream)
		{
			return E_POINTER;
		}
		std::lock_guard lock{m_positionLock};
		*endOfStream = (m_position >= m_reader.size()) ? TRUE : FALSE;
		return S_OK;
	}

	HRESULT MFReaderStream::Read(BYTE* buffer, const ULONG count, ULONG* read)
	{
		if (!buffer || !read)
		{
			return E_POINTER;
		}
		if (!m_reader.isOpen())
		{
			return E_HANDLE;
		}
		std::lock_guard lock{m_positionLock};
		// The reader is repositioned each time because the worker's reads move it as well.
		m_reader.setPos(m_position);
		// A negative read result counts as 0 bytes, and reading at the end still returns S_OK with
		// 0.
		const int64 n = std::max<int64>(m_reader.read(buffer, count), 0);
		*read = static_cast<ULONG>(n);
		m_position += n;
		return S_OK;
	}

	HRESULT MFReaderStream::BeginRead(BYTE* buffer, const ULONG count, IMFAsyncCallback* callback, IUnknown* state)
	{
		if (!buffer || !callback)
		{
			return E_POINTER;
		}
		const auto create = detail::g_MFCreateAsyncResult.load();
		if (!create)
		{
			return E_FAIL;
		}
		IMFAsyncResult* result = nullptr;
		// The result is created with no object and belongs to the request until EndRead or
		// releaseRequests releases it.
		if (const HRESULT hr = create(nullptr, callback, state, &result); FAILED(hr))
		{
			return hr;
		}
		int64 position;
		{
			std::lock_guard lock{m_positionLock};
			// The read happens at the position of this call, not wherever m_position is when the
			// worker serves it; the worker moves m_position afterwards.
			position = m_position;
		}
		{
			std::lock_guard lock{m_requestLock};
			m_pendingReads.push_back({result, buffer, count, 0, static_cast<uint64>(position)});
		}
		{
			// The flag is set under the lock before notifying, so a worker about to wait still
			// sees it.
			std::lock_guard lock{m_wakeLock};
			m_woken = true;
		}
		m_wake.notify_one();
		return S_OK;
	}

	HRESULT MFReaderStream::EndRead(IMFAsyncResult* result, ULONG* read)
	{
		if (!read)
		{
			return E_POINTER;
		}
		IMFAsyncResult* found = nullptr;
		{
			std::lock_guard lock{m_requestLock};
			const auto it = std::find_if(m_completedReads.begin(), m_completedReads.end(),
			                             [&](const ReadRequest& r) { return r.asyncResult == result; });
			if (it == m_completedReads.end())
			{
				// Also E_FAIL for a read the worker has not finished yet.
				return E_FAIL;
			}
			*read = it->bytesRead;
			found = it->asyncResult;
			m_completedReads.erase(it);
		}
		found->Release();
		return S_OK;
	}

	HRESULT MFReaderStream::Write(const BYTE*, ULONG, ULONG*) { return E_NOTIMPL; }

	HRESULT MFReaderStream::BeginWrite(const BYTE*, ULONG, IMFAsyncCallback*, IUnknown*) { return E_NOTIMPL; }

	HRESULT MFReaderStream::EndWrite(IMFAsyncResult*, ULONG*) { return E_NOTIMPL; }

	HRESULT MFReaderStream::Seek(const MFBYTESTREAM_SEEK_ORIGIN origin, const LONGLONG offset, DWORD, QWORD* position)
	{
		std::lock_guard lock{m_positionLock};
		const int64 size = std::max<int64>(m_reader.size(), 0);
		int64 target;
		if (origin == msoBegin)
		{
			target = offset;
		}
		else if (origin == msoCurrent)
		{
			// Saturating: an offset near the int64 limits must not wrap around.
			target = (offset > 0 && m_position > INT64_MAX - offset) ? INT64_MAX
			         : (offset < 0 && m_position < INT64_MIN - offset) ? INT64_MIN
			                                                           : m_position + offset;
		}
		else
		{
			return E_INVALIDARG;
		}
		// Example: position 100 with msoCurrent -300 gives -200, clamped to 0; a target past the
		// end stops at the size.
		m_position = std::clamp<int64>(target, 0, size);
		if (position)
		{
			*position = static_cast<QWORD>(m_position);
		}
		return S_OK;
	}

	HRESULT MFReaderStream::Flush() { return E_NOTIMPL; }

	HRESULT MFReaderStream::Close()
	{
		releaseRequests();
		stopWorker();
		releaseRequests(); // a read the worker was serving meanwhile
		// The position returns to 0 only while the reader is still open.
		if (m_reader.isOpen())
		{
			std::lock_guard lock{m_positionLock};
			m_position = 0;
		}
		return S_OK;
	}

	void MFReaderStream::releaseRequests()
	{
		// Both lists are moved out under the lock and their results released outside it.
		std::list<ReadRequest> dropped;
		{
			std::lock_guard lock{m_requestLock};
			dropped.splice(dropped.end(), m_pendingReads);
			dropped.splice(dropped.end(), m_completedReads);
		}
		for (const ReadRequest& r : dropped)
		{
			r.asyncResult->Release();
		}
	}

	void MFReaderStream::stopWorker()
	{
		if (!m_worker.joinable())
		{
			return;
		}
		{
			std::lock_guard lock{m_wakeLock};
			m_stop = true;
			m_woken = true;
		}
		m_wake.notify_one();
		if (m_worker.get_id() == std::this_thread::get_id())
		{
			m_worker.detach(); // the last reference went on the worker itself; it ends after this call
		}
		else
		{
			m_worker.join();
		}
	}

	// Serves every queued read, then waits again; only the stop flag ends it (a wake that finds nothing queued is
	// a read already served by an earlier pass).
	void MFReaderStream::work()
	{
		for (;;)
		{
			{
				std::unique_lock lock{m_wakeLock};
				m_wake.wait(lock, [&] { return m_woken; });
				m_woken = false;
				if (m_stop)
				{
					return;
				}
			}
			for (;;)
			{
				ReadRequest request{};
				{
					std::lock_guard lock{m_requestLock};
					if (m_pendingReads.empty())
					{
						break;
					}
					request = m_pendingReads.front();
					m_pendingReads.pop_front();
				}
				// With the reader closed the request is dropped: its result is released, it never
				// reaches the completed list and no callback runs.
				if (!m_reader.isOpen())
				{
					request.asyncResult->Release();
					continue;
				}
				{
					std::lock_guard lock{m_positionLock};
					m_reader.setPos(static_cast<int64>(request.position));
					request.bytesRead = static_cast<uint32>(std::max<int64>(m_reader.read(request.buffer, request.requested), 0));
					// m_position follows the last served read, so a BeginRead made after it starts
					// there.
					m_position = static_cast<int64>(request.position) + request.bytesRead;
				}
				ComPtr<IMFAsyncResult> result{request.asyncResult}; // EndRead may release the list's reference
				{
					std::lock_guard lock{m_requestLock};
					m_completedReads.push_back(request);
				}
				// The callback runs with no lock held, so it may call EndRead at once.
				if (const auto invoke = detail::g_MFInvokeCallback.load())
				{
					invoke(result.Get());
				}
			}
		}
	}
} // namespace orb
