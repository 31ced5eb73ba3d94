/*
 * Declares the OLE drop target registered on the window and the component that drains it each
 * frame. DropTarget's state is public so CDragDrop::update can copy and drain it directly while
 * holding m_mutex. CDragDrop keeps its own copies of the drag status and the accumulated drops,
 * which its frame-side methods read without locking.
 */
#pragma once
#include <atomic>
#include <mutex>
#include "IOrbakDragDrop.hpp"
#include "platform/ole32/DragDrop.hpp"

namespace orb
{
	namespace detail
	{
		// The window's drop target: OLE calls it on the window thread, where it queues what was dropped with the
		// client position and the time. Everything is under its mutex; the component reads it once per frame.
		class DropTarget final : public IDropTarget
		{
		public:
			// The count starts at 0; the first QueryInterface raises it to 1.
			explicit DropTarget(HWND hwnd) : m_hWnd{hwnd} {}

			HRESULT QueryInterface(REFIID riid, void** object) override;
			ULONG AddRef() override;
			ULONG Release() override;
			HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
			HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
			HRESULT DragLeave() override;
			HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

			HWND m_hWnd;
			// Atomic, so increments and decrements from different threads don't lose counts.
			std::atomic<ULONG> m_references{0};
			std::mutex m_mutex;
			Array<DroppedFilePath> m_filePaths;
			Array<DroppedText> m_texts;
			// Set in DragEnter and read by Drop to choose the format it requests.
			DragItemType m_itemType = DragItemType::File;
			Point m_position{0, 0};
			bool m_dragging = false;
			// By default file paths are accepted and text is not.
			bool m_acceptFilePaths = true;
			bool m_acceptText = false;

		private:
			// Only Release can delete, so the target must live on the heap and its lifetime
			// follows the count.
			~DropTarget() = default;
			Point clientPosition(POINTL point) const;
		};
	} // namespace detail

	class CDragDrop final : public IOrbakDragDrop
	{
	public:
		CDragDrop();
		~CDragDrop() override;
		void init() override;
		void update() override;
		void acceptFilePaths(bool accept) override;
		void acceptText(bool accept) override;
		[[nodiscard]] Optional<DragStatus> dragOver() const override;
		[[nodiscard]] bool hasNewFilePaths() const override { return !m_droppedFilePaths.empty(); }
		[[nodiscard]] bool hasNewText() const override { return !m_droppedTexts.empty(); }
		void clear() override;
		Array<DroppedFilePath> getDroppedFilePaths() override;
		Array<DroppedText> getDroppedText() override;
		Optional<DWORD> makeDragDrop(const String& path) override;

	private:
		HWND m_hWnd = nullptr;
		// Not an owner: the window registration keeps the target alive. Null until init succeeds.
		detail::DropTarget* m_dropTarget = nullptr;
		// Accumulated across updates, in client coordinates until taken.
		Array<DroppedFilePath> m_droppedFilePaths;
		Array<DroppedText> m_droppedTexts;
		DragItemType m_itemType = DragItemType::File;
		Point m_position{0, 0};
		// Snapshot copied from the target in update.
		bool m_dragging = false;
	};
}
