#pragma once
#include "DragDrop.hpp"
#include "foundation/Array.hpp"
#include "foundation/Optional.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	class IOrbakDragDrop
	{
	public:
		static IOrbakDragDrop* Create();

		virtual ~IOrbakDragDrop() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		virtual void acceptFilePaths(bool accept) = 0;
		virtual void acceptText(bool accept) = 0;
		// None unless something acceptable is being dragged over the window.
		[[nodiscard]] virtual Optional<DragStatus> dragOver() const = 0;
		[[nodiscard]] virtual bool hasNewFilePaths() const = 0;
		[[nodiscard]] virtual bool hasNewText() const = 0;
		virtual void clear() = 0;
		// The whole queue, in scene coordinates; the queue is then empty.
		virtual Array<DroppedFilePath> getDroppedFilePaths() = 0;
		virtual Array<DroppedText> getDroppedText() = 0;
		// Drags one file out of the window; the drop effect, none when cancelled or failed.
		virtual Optional<DWORD> makeDragDrop(const String& path) = 0;
	};
}
