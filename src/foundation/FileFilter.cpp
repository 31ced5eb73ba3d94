/*
 * Defines the preset file-type filters and the fixed filter lists the media dialogs use, and turns
 * a filter into the dialog's pattern text. The lists are namespace-scope constants built during
 * static initialisation and handed out by reference, so every call sees the same arrays.
 */
#include "FileFilter.hpp"

namespace orb
{
	FileFilter FileFilter::AllPictureFiles()
	{
		return {U"All Picture Files", {U"png", U"jpg", U"jpeg", U"bmp", U"gif", U"tga", U"webp", U"ppm"}};
	}
	FileFilter FileFilter::PNG() { return {U"PNG", {U"png"}}; }
	FileFilter FileFilter::JPEG() { return {U"JPEG", {U"jpg", U"jpeg"}}; }
	FileFilter FileFilter::BMP() { return {U"BMP", {U"bmp"}}; }
	FileFilter FileFilter::GIF() { return {U"GIF", {U"gif"}}; }
	FileFilter FileFilter::TGA() { return {U"TGA", {U"tga"}}; }
	FileFilter FileFilter::WebP() { return {U"WebP", {U"webp"}}; }
	FileFilter FileFilter::PPM() { return {U"PPM", {U"ppm"}}; }
	FileFilter FileFilter::AllAudioFiles() { return {U"All Audio Files", {U"wav", U"mp3", U"m4a", U"ogg"}}; }
	FileFilter FileFilter::WAVE() { return {U"WAVE", {U"wav"}}; }
	FileFilter FileFilter::MP3() { return {U"MP3", {U"mp3"}}; }
	FileFilter FileFilter::AAC() { return {U"AAC", {U"m4a"}}; }

	namespace detail
	{
		namespace
		{
			// The audio list serves opening. The image save list offers each format on its own,
			// with no entry covering all of them.
			const Array<FileFilter> g_audio = {FileFilter::AllAudioFiles(), FileFilter::WAVE(), FileFilter::MP3(),
			                                   FileFilter::AAC()};
			// No WebP entry of its own, although "All Picture Files" lists webp.
			const Array<FileFilter> g_imageOpen = {FileFilter::AllPictureFiles(), FileFilter::PNG(), FileFilter::JPEG(),
			                                       FileFilter::BMP(), FileFilter::GIF(), FileFilter::TGA(),
			                                       FileFilter::PPM()};
			const Array<FileFilter> g_imageSave = {FileFilter::PNG(), FileFilter::JPEG(), FileFilter::BMP(),
			                                       FileFilter::GIF(), FileFilter::TGA(), FileFilter::WebP(),
			                                       FileFilter::PPM()};
			const Array<FileFilter> g_waveSave = {FileFilter::WAVE()};
		} // namespace

		// These return references to the shared arrays, not copies.
		const Array<FileFilter>& AudioFileFilters() { return g_audio; }
		const Array<FileFilter>& ImageOpenFileFilters() { return g_imageOpen; }
		const Array<FileFilter>& ImageSaveFileFilters() { return g_imageSave; }
		const Array<FileFilter>& WaveSaveFileFilters() { return g_waveSave; }

		// A ';' goes before every pattern but the first, found by comparing its address with
		// front(); an empty pattern adds only its separator. Example: JPEG gives *.jpg;*.jpeg.
		String DialogPatternText(const FileFilter& filter)
		{
			if (filter.patterns.isEmpty())
			{
				return U"*.*";
			}
			String text;
			for (const String& pattern : filter.patterns)
			{
				if (&pattern != &filter.patterns.front())
				{
					text.push_back(U';');
				}
				if (!pattern.isEmpty())
				{
					text += U"*." + pattern;
				}
			}
			return text;
		}
	} // namespace detail
} // namespace orb
