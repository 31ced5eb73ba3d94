/*
 * Checks file dialog support: the pattern text and preset filter lists, the argument lists built
 * for zenity and kdialog, and the Dialog functions run against an orbtest::FakeDialog. The fixture
 * builds the fake in a temporary folder with a ScopedPath on its directory; before each Dialog
 * call a test sets the fake's answer, a chosen path and an exit status, and fake.arguments() then
 * gives what it was started with, minus the program name. Image and audio tests first init the
 * needed engines inside an EngineContext.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include "FilesTestSupport.hpp"
#include "foundation/Dialog.hpp"
#include "audio/IOrbakAudioFormat.hpp"
#include "audio/IOrbakCodec.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "platform/comdlg32/FileDialog.hpp"
#include "runtime/EngineContext.hpp"
#include "support/FakeDialog.hpp"

using namespace orb;
using Args = std::vector<std::string>;
using orbtest::ScopedPath;

namespace
{
	// Collects filter names as UTF-8 so whole lists compare as std::string.
	std::vector<std::string> Names(const Array<FileFilter>& filters)
	{
		std::vector<std::string> out;
		for (const FileFilter& f : filters)
		{
			out.push_back(f.name.toUTF8());
		}
		return out;
	}

	// Members start in declaration order: fake needs folder and path needs fake, so they must stay
	// in this order.
	class DialogTest : public ::testing::Test
	{
	protected:
		TempFolder folder;
		orbtest::FakeDialog fake{folder.native("bin")};
		ScopedPath path{fake.dir().string()};
	};
} // namespace

// Each pattern becomes *.pattern joined by ';'; a filter without patterns gives *.*, and an empty
// pattern leaves an empty slot between separators.
TEST(FileFilter, PatternTextAndPresetLists)
{
	const struct
	{
		FileFilter filter;
		const char32* text;
	} cases[] = {
	    {FileFilter::AllAudioFiles(), U"*.wav;*.mp3;*.m4a;*.ogg"},
	    {FileFilter::JPEG(), U"*.jpg;*.jpeg"},
	    {{U"None", {}}, U"*.*"},
	    {{U"Gaps", {U"png", U"", U"jpg"}}, U"*.png;;*.jpg"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(detail::DialogPatternText(c.filter), c.text) << c.filter.name.toUTF8();
	}
	EXPECT_EQ(Names(detail::AudioFileFilters()), (Args{"All Audio Files", "WAVE", "MP3", "AAC"}));
	EXPECT_EQ(Names(detail::ImageOpenFileFilters()), (Args{"All Picture Files", "PNG", "JPEG", "BMP", "GIF", "TGA", "PPM"}));
	EXPECT_EQ(Names(detail::ImageSaveFileFilters()), (Args{"PNG", "JPEG", "BMP", "GIF", "TGA", "WebP", "PPM"}));
	EXPECT_EQ(Names(detail::WaveSaveFileFilters()), (Args{"WAVE"}));
	EXPECT_EQ(detail::AudioFileFilters()[3].patterns, (Array<String>{U"m4a"}));
}

// zenity takes each setting as --name=value, adds --save and --confirm-overwrite when saving, a
// '/' after the folder, and --modal with --attach for an owner window. kdialog puts title and
// attach before the mode, ends options with '--' so a folder or filter name starting with dashes
// is not read as an option, uses '.' without a folder and joins filters with newlines.
TEST(FileDialogArguments, Table)
{
	platform::FileDialogRequest open;
	open.filters = {{"All Audio Files", {"*.wav", "*.mp3"}}, {"Any", {"*"}}};
	platform::FileDialogRequest save;
	save.save = true;
	save.title = "Save \"it\"; now";
	save.folder = "/home/u/My Pictures";
	save.filters = {{"PNG", {"*.png"}}};
	save.ownerWindow = 4194311;
	platform::FileDialogRequest dashed;
	dashed.folder = "--folder";
	dashed.filters = {{"-x", {"*.png"}}};

	const struct
	{
		const char* name;
		Args actual;
		Args expected;
	} cases[] = {
	    {"zenity open", platform::ZenityArguments(open),
	     {"zenity", "--file-selection", "--file-filter=All Audio Files | *.wav *.mp3", "--file-filter=Any | *"}},
	    {"zenity save", platform::ZenityArguments(save),
	     {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=Save \"it\"; now",
	      "--filename=/home/u/My Pictures/", "--file-filter=PNG | *.png", "--modal", "--attach=4194311"}},
	    {"zenity bare", platform::ZenityArguments({}), {"zenity", "--file-selection"}},
	    {"kdialog open", platform::KdialogArguments(open),
	     {"kdialog", "--getopenfilename", "--", ".", "All Audio Files (*.wav *.mp3)\nAny (*)"}},
	    {"kdialog save", platform::KdialogArguments(save),
	     {"kdialog", "--title", "Save \"it\"; now", "--attach", "4194311", "--getsavefilename", "--",
	      "/home/u/My Pictures", "PNG (*.png)"}},
	    {"kdialog leading dashes", platform::KdialogArguments(dashed), {"kdialog", "--getopenfilename", "--", "--folder", "-x (*.png)"}},
	    {"zenity leading dashes", platform::ZenityArguments(dashed),
	     {"zenity", "--file-selection", "--filename=--folder/", "--file-filter=-x | *.png"}},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.actual, c.expected) << c.name;
	}
}

TEST_F(DialogTest, OpenFileThroughTheDialogProgram)
{
	folder.write("pictures/a b.png", "x");
	fake.answer(folder.native("pictures/a b.png"), 0);
	// The folder gets a trailing '/', and the combined audio filter comes before one filter per
	// format.
	const auto chosen = Dialog::OpenFile(detail::AudioFileFilters(), folder.path("pictures"), U"Pick one");
	ASSERT_TRUE(chosen.has_value());
	EXPECT_EQ(*chosen, folder.path("pictures/a b.png"));
	EXPECT_EQ(fake.arguments(),
	          (Args{"--file-selection", "--title=Pick one", "--filename=" + folder.native("pictures/"),
	                "--file-filter=All Audio Files | *.wav *.mp3 *.m4a *.ogg", "--file-filter=WAVE | *.wav",
	                "--file-filter=MP3 | *.mp3", "--file-filter=AAC | *.m4a"}));

	// A missing default folder still opens the dialog, without a folder.
	fake.answer(folder.native("pictures/a b.png"), 0);
	// Neither the missing folder nor the empty filter list adds an argument.
	EXPECT_TRUE(Dialog::OpenFile({}, folder.path("no/such/folder")).has_value());
	EXPECT_EQ(fake.arguments(), (Args{"--file-selection"}));
}

TEST_F(DialogTest, CancelAndMissingProgramGiveNone)
{
	// Exit status 1 is a cancel: the optional stays empty and OpenImage gives an empty image.
	fake.answer("", 1);
	EXPECT_FALSE(Dialog::OpenFile(detail::ImageOpenFileFilters()).has_value());
	EXPECT_FALSE(Dialog::SaveImage().has_value());
	EXPECT_TRUE(Dialog::OpenImage().isEmpty());

	// Exit status 0 without a path is no choice either.
	fake.answer("", 0);
	EXPECT_FALSE(Dialog::OpenFile({}).has_value());

	// With the ScopedPath moved to an empty folder, nothing runs, so the arguments stay empty
	// after forget().
	const TempFolder empty;
	const ScopedPath nothing{empty.native()};
	fake.forget();
	EXPECT_FALSE(Dialog::OpenFile({}).has_value());
	EXPECT_TRUE(fake.arguments().empty()) << "nothing ran";
}

TEST_F(DialogTest, SavedNameGetsTheFirstFilterExtension)
{
	// A name without an extension gets .png, the first save filter's extension; an existing
	// extension is kept, and a dot in a folder name does not count.
	const struct
	{
		std::string answer;
		std::string expected;
	} cases[] = {
	    {"shot", "shot.png"},
	    {"shot.bmp", "shot.bmp"},
	    {"dir.v2/shot", "dir.v2/shot.png"},
	};
	for (const auto& c : cases)
	{
		fake.answer(folder.native(c.answer), 0);
		const auto chosen = Dialog::SaveImage();
		ASSERT_TRUE(chosen.has_value()) << c.answer;
		EXPECT_EQ(*chosen, folder.path(c.expected));
		const Args args = fake.arguments();
		ASSERT_GE(args.size(), 4u);
		EXPECT_EQ(Args(args.begin(), args.begin() + 4),
		          (Args{"--file-selection", "--save", "--confirm-overwrite", "--file-filter=PNG | *.png"}));
	}
}

TEST_F(DialogTest, ImageSavedAndOpenedThroughTheDialog)
{
	EngineContext context;
	detail::Engine<IOrbakImageFormat>()->init();
	// One pixel has partial alpha, so the round trip must keep alpha as well as colour.
	Image image{Point{3, 2}, Color{10, 200, 30, 255}};
	image[Point{2, 1}] = Color{250, 0, 0, 128};

	fake.answer(folder.native("saved"), 0);
	ASSERT_TRUE(image.saveWithDialog());
	// The file starts with the PNG signature, and saving as other.bmp below writes a BMP, so the
	// chosen extension picks the format.
	EXPECT_TRUE(folder.read("saved.png").starts_with("\x89PNG"));

	fake.answer(folder.native("saved.png"), 0);
	const Image opened = Dialog::OpenImage();
	ASSERT_EQ(opened.size(), image.size());
	EXPECT_TRUE(std::equal(opened.begin(), opened.end(), image.begin()));

	fake.answer(folder.native("other.bmp"), 0);
	ASSERT_TRUE(image.saveWithDialog());
	EXPECT_TRUE(folder.read("other.bmp").starts_with("BM"));

	fake.answer("", 1);
	EXPECT_FALSE(image.saveWithDialog());
	// An empty image is not saved.
	EXPECT_FALSE(Image{}.saveWithDialog());
}

TEST_F(DialogTest, WaveAndAudioOpenedThroughTheDialog)
{
	EngineContext context;
	detail::Engine<IOrbakCodec>()->init();
	detail::Engine<IOrbakAudioFormat>()->init();
	// One 16-bit mono frame of 16384 at 8000 Hz.
	folder.write("sound.wav", std::string("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x80\x3E\0\0\x02\0\x10\0"
	                                      "data\x02\0\0\0\0\x40",
	                                      46));

	fake.answer(folder.native("sound.wav"), 0);
	const Wave wave = Dialog::OpenWave(folder.path(""), U"Pick a sound");
	ASSERT_EQ(wave.size(), 1u);
	EXPECT_EQ(wave.samplingRate(), 8000u);
	// 16384 / 32768 = 0.5, and the mono sample fills both channels.
	EXPECT_EQ(wave[0], (WaveSample{0.5f, 0.5f}));
	EXPECT_EQ(fake.arguments(),
	          (Args{"--file-selection", "--title=Pick a sound", "--filename=" + folder.native(""),
	                "--file-filter=All Audio Files | *.wav *.mp3 *.m4a *.ogg", "--file-filter=WAVE | *.wav",
	                "--file-filter=MP3 | *.mp3", "--file-filter=AAC | *.m4a"}));

	fake.answer(folder.native("sound.wav"), 0);
	const Audio audio = Dialog::OpenAudio();
	EXPECT_FALSE(audio.isEmpty());
	EXPECT_EQ(audio.samples(), 1u);

	fake.answer("", 1);
	const Wave cancelled = Dialog::OpenWave();
	EXPECT_TRUE(cancelled.isEmpty());
	// A cancelled dialog still gives a wave with the 44100 Hz rate.
	EXPECT_EQ(cancelled.samplingRate(), 44100u);
	fake.answer("", 1);
	EXPECT_TRUE(Dialog::OpenAudio().isEmpty());
}
