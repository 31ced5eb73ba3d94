#include "Resource.hpp"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <zstd.h>
#include "Array.hpp"
#include "BinaryReader.hpp"
#include "BinaryWriter.hpp"
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Format.hpp"
#include "Unicode.hpp"
#include "platform/kernel32/Process.hpp"

namespace orb
{
	namespace
	{
		constexpr StringView EngineFolder = U"Orbak/0.4.3/";

		String LocalAppData()
		{
			return FileSystem::SpecialFolderPath(SpecialFolder::LocalAppData);
		}

		// A name beside the target that no other run or thread uses at the same time.
		String TemporaryName(const StringView target)
		{
			static std::atomic<uint64> counter{0};
			String name{target};
			name += U".";
			name += ToString(static_cast<int64>(::GetCurrentProcessId()));
			name += U".";
			name += ToString(static_cast<int64>(counter++));
			name += U".partial";
			return name;
		}

		// The engine's files are compressed at build time at level 9, which uses at most a 4 MiB window; 8 MiB
		// leaves room for a higher level, and damaged data cannot make the decoder reserve more.
		constexpr int MaxWindowLog = 23;

		struct DContextDeleter
		{
			void operator()(ZSTD_DCtx* context) const noexcept { ZSTD_freeDCtx(context); }
		};

		// The content size that the frame at the reader's position declares; none for anything but a current
		// zstd frame (legacy and skippable frames have other magic numbers) or a frame that declares none.
		std::optional<uint64> DeclaredContentSize(BinaryReader& reader)
		{
			uint8 header[18] = {}; // the longest frame header
			const int64 got = reader.peek(header, sizeof(header));
			const uint32 magic = uint32{header[0]} | (uint32{header[1]} << 8) | (uint32{header[2]} << 16) |
			                     (uint32{header[3]} << 24);
			if ((got < 4) || (magic != ZSTD_MAGICNUMBER))
			{
				return std::nullopt;
			}
			const unsigned long long declared = ZSTD_getFrameContentSize(header, static_cast<size_t>(got));
			if ((declared == ZSTD_CONTENTSIZE_UNKNOWN) || (declared == ZSTD_CONTENTSIZE_ERROR))
			{
				return std::nullopt;
			}
			return declared;
		}

		// Streams the one frame that must make up the whole source into the writer; true only when the frame
		// was complete, gave exactly the bytes it declared and nothing followed it.
		bool Decode(BinaryReader& reader, BinaryWriter& writer)
		{
			const std::optional<uint64> declared = DeclaredContentSize(reader);
			const std::unique_ptr<ZSTD_DCtx, DContextDeleter> context{ZSTD_createDCtx()};
			if (!declared || !context ||
			    ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, MaxWindowLog)))
			{
				return false;
			}
			Array<uint8> input(ZSTD_DStreamInSize(), 0);
			// An output buffer of this size takes a whole block per call, so nothing is left to flush once the
			// input is used up.
			Array<uint8> output(ZSTD_DStreamOutSize(), 0);
			uint64 produced = 0;
			bool finished = false;
			for (;;)
			{
				const int64 got = reader.read(input.data(), static_cast<int64>(input.size()));
				if (got <= 0)
				{
					break;
				}
				ZSTD_inBuffer in{input.data(), static_cast<size_t>(got), 0};
				while (in.pos < in.size)
				{
					if (finished)
					{
						return false; // bytes after the frame
					}
					ZSTD_outBuffer out{output.data(), output.size(), 0};
					const size_t result = ZSTD_decompressStream(context.get(), &out, &in);
					if (ZSTD_isError(result))
					{
						return false;
					}
					produced += out.pos;
					if ((produced > *declared) ||
					    (writer.write(output.data(), static_cast<int64>(out.pos)) != static_cast<int64>(out.pos)))
					{
						return false;
					}
					finished = (result == 0);
				}
			}
			// An unfinished frame means the source was cut short.
			return finished && (produced == *declared);
		}
	} // namespace

	String Resource(const StringView name)
	{
		if (FileSystem::IsResource(name))
		{
			return String{name};
		}
		return U"/" + String{name};
	}

	String EngineCacheDirectory()
	{
		return LocalAppData() + EngineFolder;
	}

	bool DecompressFile(const StringView sourcePath, const StringView targetPath)
	{
		BinaryReader reader{sourcePath};
		if (!reader.isOpen() || targetPath.isEmpty())
		{
			return false;
		}
		const String temporary = TemporaryName(targetPath);
		BinaryWriter writer{temporary};
		if (!writer.isOpen())
		{
			return false;
		}
		const bool decoded = Decode(reader, writer);
		const bool written = writer.close();
		const std::string from = Unicode::ToUTF8(temporary);
		if (!decoded || !written || std::rename(from.c_str(), Unicode::ToUTF8(targetPath).c_str()) != 0)
		{
			std::remove(from.c_str());
			return false;
		}
		return true;
	}

	String AppLicensePagePath(const StringView applicationName)
	{
		return LocalAppData() + U"OrbakApps/" + String{applicationName} + U"/Licenses.html";
	}

	String EngineLicensePagePath()
	{
		return EngineCacheDirectory() + U"Licenses.html";
	}

	namespace detail
	{
		bool PrepareCachedCopy(const StringView source, const StringView copy)
		{
			if (FileSystem::Exists(copy) || !FileSystem::Exists(source))
			{
				return true;
			}
			return DecompressFile(source, copy);
		}
	} // namespace detail
} // namespace orb
