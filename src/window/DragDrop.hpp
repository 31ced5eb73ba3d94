#pragma once
// What is dropped on the window and what is being dragged over it, as the drag-and-drop component hands it out.
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	enum class DragItemType : int32
	{
		File = 0,
		Text = 1,
	};

	struct DroppedFilePath
	{
		// Absolute.
		String path;
		// Client pixels while queued, scene coordinates once handed out.
		Point position{0, 0};
		// Time::GetMillisec of the drop.
		uint64 time = 0;
	};

	struct DroppedText
	{
		String text;
		Point position{0, 0};
		uint64 time = 0;
	};

	struct DragStatus
	{
		DragItemType itemType = DragItemType::File;
		// Scene coordinates.
		Point cursor{0, 0};
	};
} // namespace orb
