#pragma once
// File-type filters of the open and save dialogs: a label and extensions without dot and star ("png").
#include "Array.hpp"
#include "String.hpp"

namespace orb
{
	struct FileFilter
	{
		String name;
		Array<String> patterns;

		[[nodiscard]] static FileFilter AllPictureFiles();
		[[nodiscard]] static FileFilter PNG();
		[[nodiscard]] static FileFilter JPEG();
		[[nodiscard]] static FileFilter BMP();
		[[nodiscard]] static FileFilter GIF();
		[[nodiscard]] static FileFilter TGA();
		[[nodiscard]] static FileFilter WebP();
		[[nodiscard]] static FileFilter PPM();
		[[nodiscard]] static FileFilter AllAudioFiles();
		[[nodiscard]] static FileFilter WAVE();
		[[nodiscard]] static FileFilter MP3();
		[[nodiscard]] static FileFilter AAC();
	};

	namespace detail
	{
		// The preset lists the media dialogs use, built once at start-up.
		[[nodiscard]] const Array<FileFilter>& AudioFileFilters();
		[[nodiscard]] const Array<FileFilter>& ImageOpenFileFilters();
		[[nodiscard]] const Array<FileFilter>& ImageSaveFileFilters();
		[[nodiscard]] const Array<FileFilter>& WaveSaveFileFilters();

		// The dialog's pattern text: "*." before every non-empty pattern, joined by ';'; "*.*" for none.
		[[nodiscard]] String DialogPatternText(const FileFilter& filter);
	} // namespace detail
} // namespace orb
