#include "FuzzSupport.hpp"
#include <sys/mman.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include "foundation/Unicode.hpp"
#include "graphics/FakeDrawComponents.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "runtime/EngineContext.hpp"
#include "text/IOrbakFont.hpp"
#include "text/IOrbakSDFFont.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ORB_FUZZ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_FUZZ_LEAK_CHECK 1
#endif
#endif
#ifdef ORB_FUZZ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifdef ORB_FUZZ_UBSAN_SUPPRESSIONS
// The fuzz programs' UBSan defaults: stop at the first report, as at a crash, except for the suppressed ones.
extern "C" const char* __ubsan_default_options()
{
	return "halt_on_error=1:print_stacktrace=1:suppressions=" ORB_FUZZ_UBSAN_SUPPRESSIONS;
}

// libvorbisfile 1.3.7 loses a few bytes of its own when ov_open_callbacks fails on a damaged stream, after it has
// cleared the file itself: nothing the engine holds or could free.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libvorbisfile.so\n";
}
#endif

namespace orb::fuzz
{
	namespace
	{
		struct Scratch
		{
			std::string path;
			Scratch()
			{
				const auto dir = std::filesystem::temp_directory_path() / ("orbak_fuzz_" + std::to_string(::getpid()));
				std::filesystem::create_directories(dir);
				path = dir.string();
			}
			~Scratch()
			{
				std::error_code ignored;
				std::filesystem::remove_all(path, ignored);
			}
		};
	} // namespace

#ifdef ORB_FUZZ_LEAK_CHECK
	OneTimeSetUp::OneTimeSetUp()
	{
		__lsan_disable();
	}
	OneTimeSetUp::~OneTimeSetUp()
	{
		__lsan_enable();
	}
#else
	OneTimeSetUp::OneTimeSetUp() = default;
	OneTimeSetUp::~OneTimeSetUp() = default;
#endif

	void NeedEngine()
	{
		// Never destroyed: libFuzzer leaves through exit() from any thread, and components' teardown is not what
		// is fuzzed.
		static const EngineContext* const context = SetUp(
		    []
		    {
			    // Decoders log every refusal; millions of lines would only slow the run.
			    platform::SetDebugOutputHook([](std::string_view) {});
			    // Fonts mirror their atlases into textures; without a device they are stand-ins of the images' sizes.
			    constexpr size_t TextureSlot = detail::ComponentSlot<IOrbakTexture>::value;
			    EngineContext::SetFactoryOverride(
			        TextureSlot, []() -> void* { return static_cast<IOrbakTexture*>(new test::FakeTextures()); });
			    const EngineContext* made = new EngineContext();
			    EngineContext::SetFactoryOverride(TextureSlot, nullptr);
			    return made;
		    });
		(void)context;
	}

	void NeedFonts()
	{
		static const bool ready = SetUp(
		    []
		    {
			    NeedEngine();
			    detail::Engine<IOrbakImageFormat>()->init();
			    detail::Engine<IOrbakFont>()->init();
			    detail::Engine<IOrbakSDFFont>()->init();
			    return true;
		    });
		(void)ready;
	}

	const std::string& ScratchFolder()
	{
		static const Scratch scratch;
		return scratch.path;
	}

	MemoryFile::MemoryFile(const uint8_t* data, const size_t size)
	{
		m_fd = ::memfd_create("orbak_fuzz", MFD_CLOEXEC);
		if (m_fd < 0)
		{
			return;
		}
		size_t done = 0;
		while (done < size)
		{
			const ssize_t n = ::write(m_fd, data + done, size - done);
			if (n <= 0)
			{
				return;
			}
			done += size_t(n);
		}
		m_path = Unicode::FromUTF8("/proc/self/fd/" + std::to_string(m_fd));
	}

	MemoryFile::~MemoryFile()
	{
		if (m_fd >= 0)
		{
			::close(m_fd);
		}
	}

	bool WriteFile(const std::string& path, const uint8_t* data, const size_t size)
	{
		std::ofstream out{path, std::ios::binary | std::ios::trunc};
		out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
		return bool(out.flush());
	}

	void Violated(const std::string_view what)
	{
		std::fprintf(stderr, "fuzz target: %.*s\n", int(what.size()), what.data());
		std::abort();
	}
} // namespace orb::fuzz
