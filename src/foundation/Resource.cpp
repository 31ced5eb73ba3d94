#include "Resource.hpp"
#include <algorithm>
#include <atomic>
#include <cstdio>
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

		struct DStreamDeleter
		{
			void operator()(ZSTD_DStream* stream) const noexcept { ZSTD_freeDStream(stream); }
		};

		// Streams one frame from the reader into the writer; true only when the frame was complete.
		bool Decode(BinaryReader& reader, BinaryWriter& writer)
		{
			Array<uint8> input(ZSTD_DStreamInSize(), 0);
			Array<uint8> output(ZSTD_DStreamOutSize(), 0);
			const std::unique_ptr<ZSTD_DStream, DStreamDeleter> stream{ZSTD_createDStream()};
			if (!stream)
			{
				return false;
			}
			size_t readSize = ZSTD_initDStream(stream.get());
			if (ZSTD_isError(readSize))
			{
				return false;
			}
			for (;;)
			{
				const int64 got = reader.read(input.data(), static_cast<int64>(std::min(readSize, input.size())));
				if (got <= 0)
				{
					break;
				}
				ZSTD_inBuffer in{input.data(), static_cast<size_t>(got), 0};
				while (in.pos < in.size)
				{
					ZSTD_outBuffer out{output.data(), output.size(), 0};
					readSize = ZSTD_decompressStream(stream.get(), &out, &in);
					if (ZSTD_isError(readSize))
					{
						return false;
					}
					if (writer.write(output.data(), static_cast<int64>(out.pos)) != static_cast<int64>(out.pos))
					{
						return false;
					}
				}
			}
			// A non-zero hint means the frame stopped part-way: the source was cut short.
			return readSize == 0;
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
