#pragma once
// Media Foundation's view of an engine reader: an IMFByteStream whose asynchronous reads a worker thread of its
// own serves. The worker ends only when the stream is closed or destroyed.
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include "foundation/Types.hpp"
#include "platform/mediafoundation/MediaFoundation.hpp"

namespace orb
{
	class IReader;

	namespace detail
	{
		// Set by every decode before its stream exists, always to the same functions.
		using MFCreateAsyncResultFunction = HRESULT (*)(IUnknown*, IMFAsyncCallback*, IUnknown*, IMFAsyncResult**);
		using MFInvokeCallbackFunction = HRESULT (*)(IMFAsyncResult*);
		inline std::atomic<MFCreateAsyncResultFunction> g_MFCreateAsyncResult{nullptr};
		inline std::atomic<MFInvokeCallbackFunction> g_MFInvokeCallback{nullptr};
	} // namespace detail

	class MFReaderStream final : public IMFAsyncCallback, public IMFByteStream
	{
	public:
		// One reference, held by the caller. The reader must outlive the stream's use.
		explicit MFReaderStream(IReader& reader);

		// Starts the worker; false when it cannot run.
		bool start();

		HRESULT QueryInterface(REFIID riid, void** object) override;
		ULONG AddRef() override;
		ULONG Release() override;

		HRESULT GetParameters(DWORD* flags, DWORD* queue) override;
		HRESULT Invoke(IMFAsyncResult* result) override;

		HRESULT GetCapabilities(DWORD* capabilities) override;
		HRESULT GetLength(QWORD* length) override;
		HRESULT SetLength(QWORD length) override;
		HRESULT GetCurrentPosition(QWORD* position) override;
		HRESULT SetCurrentPosition(QWORD position) override;
		HRESULT IsEndOfStream(BOOL* endOfStream) override;
		HRESULT Read(BYTE* buffer, ULONG count, ULONG* read) override;
		HRESULT BeginRead(BYTE* buffer, ULONG count, IMFAsyncCallback* callback, IUnknown* state) override;
		HRESULT EndRead(IMFAsyncResult* result, ULONG* read) override;
		HRESULT Write(const BYTE* buffer, ULONG count, ULONG* written) override;
		HRESULT BeginWrite(const BYTE* buffer, ULONG count, IMFAsyncCallback* callback, IUnknown* state) override;
		HRESULT EndWrite(IMFAsyncResult* result, ULONG* written) override;
		HRESULT Seek(MFBYTESTREAM_SEEK_ORIGIN origin, LONGLONG offset, DWORD flags, QWORD* position) override;
		HRESULT Flush() override;
		HRESULT Close() override;

		// What Invoke serves: the object of a result carried as another result's state.
		struct ReadRecord : IUnknown
		{
			ORB_DECLARE_IID(ReadRecord, 0x310)
			BYTE* buffer = nullptr;
			ULONG size = 0;
			ULONG total = 0;
		};

	private:
		~MFReaderStream() override;

		struct ReadRequest
		{
			IMFAsyncResult* asyncResult; // owned
			BYTE* buffer;
			uint32 requested;
			uint32 bytesRead;
			uint64 position;
		};

		void work();
		void stopWorker();
		void releaseRequests();

		IReader& m_reader;
		std::atomic<int32> m_refCount{1};
		int64 m_position = 0;
		std::mutex m_positionLock;

		std::thread m_worker;
		std::mutex m_wakeLock;
		std::condition_variable m_wake;
		bool m_woken = false; // the auto-reset event
		bool m_stop = false;

		std::mutex m_requestLock;
		std::list<ReadRequest> m_pendingReads;
		std::list<ReadRequest> m_completedReads;
	};
} // namespace orb
