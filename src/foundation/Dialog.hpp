#pragma once
// The desktop's open and save dialogs, modal to the engine's window. Every failure and a cancel give none
// (or the empty media object), without a log line.
#include "FileFilter.hpp"
#include "Optional.hpp"
#include "audio/Audio.hpp"
#include "audio/Wave.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"

namespace orb::Dialog
{
	// The chosen file's full path ('/' separators).
	[[nodiscard]] Optional<String> OpenFile(const Array<FileFilter>& filters, StringView defaultPath = {}, StringView title = {});
	[[nodiscard]] Optional<String> SaveFile(const Array<FileFilter>& filters, StringView defaultPath = {}, StringView title = {});

	[[nodiscard]] Image OpenImage(StringView defaultPath = {}, StringView title = {});
	[[nodiscard]] Texture OpenTexture(StringView defaultPath = {}, StringView title = {});
	[[nodiscard]] Texture OpenTexture(TextureDesc desc, StringView defaultPath = {}, StringView title = {});
	[[nodiscard]] Optional<String> SaveImage(StringView defaultPath = {}, StringView title = {});
	[[nodiscard]] Wave OpenWave(StringView defaultPath = {}, StringView title = {});
	[[nodiscard]] Audio OpenAudio(StringView defaultPath = {}, StringView title = {});
} // namespace orb::Dialog
