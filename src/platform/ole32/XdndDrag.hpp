#pragma once
// Dragging out of the window over X's drag-and-drop protocol (XDND): the drag follows the pointer to the top-level
// window under it that speaks the protocol and offers it the data object's file list as text/uri-list. It runs on
// the calling thread on an X connection of its own while the window thread goes on pumping: the pointer grab stays
// on SDL's connection, which took the press and so keeps seeing the buttons, and the engine's own window answers
// as a drop target meanwhile.
#include <optional>
#include "platform/ole32/DragDrop.hpp"

namespace orb::platform::ole32
{
	// DRAGDROP_S_DROP with the effect the target took, or DRAGDROP_S_CANCEL with DROPEFFECT_NONE; nullopt off X.
	// Every wait ends with the drop source's verdict or a deadline.
	[[nodiscard]] std::optional<HRESULT> XdndDrag(IDataObject& data, IDropSource& source, DWORD okEffects,
	                                              DWORD& effect);
} // namespace orb::platform::ole32
