/*
 * Builds SoundFont 2 banks in memory and feeds them to the synth. Sf2Bank holds presets and
 * instruments as lists of zones of raw generators, plus sample headers and a 16-bit pool. bytes()
 * turns these into the hydra tables and a RIFF sfbk form, leaving out any chunk named in omit so
 * that broken banks can be made. MemoryStream serves the bytes through the read and skip callbacks
 * of detail::SoundFontStream, and LoadBank joins the two.
 */
#pragma once
// SoundFont 2 banks made in the test: presets, instruments, zones of raw generators, sample headers and a 16-bit
// pool, written as a RIFF "sfbk" form; and a stream over bytes in memory.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "audio/SoundFontSynth.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "foundation/Resource.hpp"

namespace orb::test
{
	struct Sf2Zone
	{
		// (generator number, amount) in file order; ranges as (low | high << 8).
		std::vector<std::pair<uint16, uint16>> gens;
	};

	struct Sf2Sample
	{
		uint32 start = 0, end = 0, loopStart = 0, loopEnd = 0, rate = 44100;
		uint8 pitch = 60;
		int8 correction = 0;
	};

	struct Sf2Bank
	{
		struct Preset
		{
			std::string name;
			uint16 preset = 0, bank = 0;
			std::vector<Sf2Zone> zones;
		};
		struct Instrument
		{
			std::string name;
			std::vector<Sf2Zone> zones;
		};

		std::vector<Preset> presets;
		std::vector<Instrument> instruments;
		std::vector<Sf2Sample> samples;
		std::vector<int16> pool;
		// Hydra chunks (or "smpl") to leave out.
		std::set<std::string> omit;

		// One preset playing one instrument over one sample of `pool`, looped over [loopStart, loopEnd] when
		// given; extra generators go into the instrument zone before its sample.
		static Sf2Bank Simple(std::vector<int16> pool, std::vector<std::pair<uint16, uint16>> gens = {},
		                      uint32 loopStart = 0, uint32 loopEnd = 0, uint8 pitch = 60)
		{
			Sf2Bank b;
			const auto n = static_cast<uint32>(pool.size());
			b.pool = std::move(pool);
			// The sample spans the whole pool: a pool of 100 values gives start 0 and end 99.
			b.samples.push_back({0, n - 1, loopStart, loopEnd, 44100, pitch, 0});
			// Appended after the caller's generators so that it stays last in the zone; its amount
			// 0 is the index of the one sample.
			gens.emplace_back(53, 0);
			b.instruments.push_back({"inst", {Sf2Zone{gens}}});
			// The preset's one zone holds generator 41 with amount 0, pointing at instrument 0 in
			// SF2 numbering.
			b.presets.push_back({"preset", 0, 0, {Sf2Zone{{{41, 0}}}}});
			return b;
		}

		[[nodiscard]] std::string bytes() const
		{
			std::string pdta;
			std::string phdr, pbag, pgen, inst, ibag, igen, shdr;
			// Running indices: each bag record stores the index of its first generator, and each
			// preset or instrument stores the index of its first bag. Both restart at 0 for the
			// instrument tables.
			uint16 bag = 0, gen = 0;
			for (const Preset& p : presets)
			{
				phdr += Name(p.name) + U16(p.preset) + U16(p.bank) + U16(bag) + U32(0) + U32(0) + U32(0);
				for (const Sf2Zone& z : p.zones)
				{
					// The modulator index stays 0 because the bank has no modulators.
					pbag += U16(gen) + U16(0);
					for (const auto& [n, a] : z.gens)
					{
						pgen += U16(n) + U16(a);
						++gen;
					}
					++bag;
				}
			}
			// The terminal records carry the totals, so a reader takes each zone's extent from the
			// next record. One preset with one zone of one generator ends as EOP with bag 1, pbag
			// (1, 0) and a zero pgen.
			phdr += Name("EOP") + U16(0) + U16(0) + U16(bag) + U32(0) + U32(0) + U32(0);
			pbag += U16(gen) + U16(0);
			pgen += U16(0) + U16(0);
			bag = gen = 0;
			for (const Instrument& i : instruments)
			{
				inst += Name(i.name) + U16(bag);
				for (const Sf2Zone& z : i.zones)
				{
					ibag += U16(gen) + U16(0);
					for (const auto& [n, a] : z.gens)
					{
						igen += U16(n) + U16(a);
						++gen;
					}
					++bag;
				}
			}
			inst += Name("EOI") + U16(bag);
			ibag += U16(gen) + U16(0);
			igen += U16(0) + U16(0);
			for (const Sf2Sample& s : samples)
			{
				// Every sample is named "sample", with link 0 and type 1, which is a mono sample
				// in SF2.
				shdr += Name("sample") + U32(s.start) + U32(s.end) + U32(s.loopStart) + U32(s.loopEnd) + U32(s.rate) +
				        static_cast<char>(s.pitch) + static_cast<char>(s.correction) + U16(0) + U16(1);
			}
			shdr += Name("EOS") + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + '\0' + '\0' + U16(0) + U16(0);
			// Ten zero bytes make one terminal modulator record, used for both pmod and imod.
			const std::string mod(10, '\0');
			for (const auto& [id, body] : {std::pair{"phdr", phdr}, {"pbag", pbag}, {"pmod", mod}, {"pgen", pgen},
			                               {"inst", inst}, {"ibag", ibag}, {"imod", mod}, {"igen", igen},
			                               {"shdr", shdr}})
			{
				// Omitted chunks vanish from pdta entirely; the rest keep the SF2 order.
				if (!omit.count(id))
				{
					pdta += Chunk(id, body);
				}
			}
			std::string smpl;
			for (const int16 v : pool)
			{
				smpl += U16(static_cast<uint16>(v));
			}
			const std::string info = List("INFO", Chunk("ifil", U16(2) + U16(1)));
			// Omitting smpl leaves an empty sdta list rather than no list.
			const std::string sdta = List("sdta", omit.count("smpl") ? std::string{} : Chunk("smpl", smpl));
			// The size counts the sfbk tag, both lists, and the 12 bytes of header and type that
			// List adds to pdta.
			return "RIFF" + U32(static_cast<uint32>(4 + info.size() + sdta.size() + pdta.size() + 12)) + "sfbk" +
			       info + sdta + List("pdta", pdta);
		}

		// Little-endian: U16(0x1234) gives the bytes 0x34 then 0x12, and U32 puts its low half
		// first.
		static std::string U16(const uint16 v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
		static std::string U32(const uint32 v)
		{
			return U16(static_cast<uint16>(v & 0xFFFF)) + U16(static_cast<uint16>(v >> 16));
		}
		static std::string Name(const std::string& name)
		{
			std::string n = name;
			// Names are truncated or zero-padded to exactly 20 bytes.
			n.resize(20, '\0');
			return n;
		}
		static std::string Chunk(const std::string& id, const std::string& body)
		{
			// Chunks are not padded to an even length.
			return id + U32(static_cast<uint32>(body.size())) + body;
		}
		static std::string List(const std::string& type, const std::string& body)
		{
			return "LIST" + U32(static_cast<uint32>(body.size() + 4)) + type + body;
		}
	};

	// Reads from bytes in memory; a skip past the end fails, as a truncated file gives nothing more.
	class MemoryStream
	{
	public:
		explicit MemoryStream(std::string bytes) : m_bytes{std::move(bytes)} {}

		// Both callbacks capture this, so the MemoryStream must outlive every use of the returned
		// stream.
		[[nodiscard]] detail::SoundFontStream stream()
		{
			return {[this](void* buffer, const size_t n) {
				        // Reads at most what remains and returns the count. At the end this is 0,
				        // so a short read shows truncation.
				        const size_t got = std::min(n, m_bytes.size() - m_at);
				        std::memcpy(buffer, m_bytes.data() + m_at, got);
				        m_at += got;
				        return got;
			        },
			        [this](const size_t n) {
				        // A skip may end exactly at the end. Going past it fails and leaves the
				        // position unchanged.
				        if (n > m_bytes.size() - m_at)
				        {
					        return false;
				        }
				        m_at += n;
				        return true;
			        }};
		}

	private:
		std::string m_bytes;
		size_t m_at = 0;
	};

	// The engine's built-in bank, decompressed from its resource.
	inline std::string BuiltInBankBytes()
	{
		const TempFolder folder;
		// The bytes are read before the TempFolder goes out of scope; an empty string means
		// decompression failed.
		if (!DecompressFile(Resource(U"engine/soundfont/GMGSx.sf2.zstdcmp"), folder.path("GMGSx.sf2")))
		{
			return {};
		}
		return folder.read("GMGSx.sf2");
	}

	inline std::unique_ptr<detail::SoundFontSynth> LoadBank(const std::string& bytes)
	{
		// memory lives only until Load returns.
		MemoryStream memory{bytes};
		return detail::SoundFontSynth::Load(memory.stream());
	}
} // namespace orb::test
