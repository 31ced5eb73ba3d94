// Reads the RIFF "sfbk" form: the hydra of the "pdta" list and the 16-bit pool of "sdta", then combines preset
// and instrument zones into playable regions. Foreign data is checked where it enters: every index is bounded by
// its records, every pool position by the pool, and memory grows only with bytes actually read.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include "SoundFontSynth.hpp"

namespace orb::detail
{
	namespace
	{
		// A damaged bank can multiply preset zones by instrument zones; real banks stay far below this.
		constexpr size_t MaxRegions = size_t{1} << 18;
		// Records are read in pieces of this size, so that a size claimed by a truncated file is never allocated.
		constexpr size_t ReadPiece = 1 << 16;

		uint16 U16(const uint8* p) { return static_cast<uint16>(p[0] | (p[1] << 8)); }
		uint32 U32(const uint8* p) { return static_cast<uint32>(U16(p)) | (static_cast<uint32>(U16(p + 2)) << 16); }

		struct ChunkHeader
		{
			// A list's type stands in for its id.
			std::array<char, 4> id{};
			uint32 size = 0;
			bool riff = false, list = false;

			[[nodiscard]] bool is(const char* name) const { return std::memcmp(id.data(), name, 4) == 0; }
		};

		class Reader
		{
		public:
			explicit Reader(const SoundFontStream& stream) : m_stream{stream} {}

			bool read(void* buffer, const size_t bytes) { return m_stream.read(buffer, bytes) == bytes; }
			bool skip(const size_t bytes) { return bytes == 0 || m_stream.skip(bytes); }

			// A header whose id does not start with a printable character ends the list it is in.
			bool header(ChunkHeader& chunk, uint32& remaining)
			{
				uint8 raw[8];
				if (remaining < 8 || !read(raw, 8))
				{
					return false;
				}
				remaining -= 8;
				std::memcpy(chunk.id.data(), raw, 4);
				chunk.size = U32(raw + 4);
				chunk.riff = chunk.is("RIFF");
				if (!ValidId(chunk.id[0]))
				{
					return false;
				}
				chunk.list = chunk.riff || chunk.is("LIST");
				if (chunk.list)
				{
					if (chunk.size < 4 || remaining < 4 || !read(chunk.id.data(), 4) || !ValidId(chunk.id[0]))
					{
						return false;
					}
					remaining -= 4;
					chunk.size -= 4;
				}
				return true;
			}

			// Calls `each` for every chunk of a list of `remaining` bytes until the list ends, a chunk claims more
			// than is left, or a nested RIFF form begins; then moves to the list's end. False when the stream
			// fails.
			template <class Each> bool walk(uint32 remaining, Each&& each)
			{
				ChunkHeader chunk;
				while (header(chunk, remaining))
				{
					if (chunk.size > remaining || chunk.riff)
					{
						break;
					}
					remaining -= chunk.size;
					if (!each(chunk))
					{
						return false;
					}
				}
				return skip(remaining);
			}

			// Appends `bytes` from the stream, growing only as data arrives.
			bool readInto(std::vector<uint8>& out, const size_t bytes)
			{
				for (size_t done = 0; done < bytes;)
				{
					const size_t piece = std::min(ReadPiece, bytes - done);
					out.resize(out.size() + piece);
					if (!read(out.data() + out.size() - piece, piece))
					{
						return false;
					}
					done += piece;
				}
				return true;
			}

		private:
			static bool ValidId(const char c) { return c >= '!' && c <= 'y'; }
			const SoundFontStream& m_stream;
		};

		struct Hydra
		{
			struct Chunk
			{
				Chunk(const char* name, const size_t size) : id{name}, recordSize{size} {}

				const char* id;
				size_t recordSize;
				std::vector<uint8> bytes;
				bool present = false;

				[[nodiscard]] size_t count() const { return bytes.size() / recordSize; }
				[[nodiscard]] const uint8* record(const size_t i) const { return bytes.data() + i * recordSize; }
			};

			Chunk phdr{"phdr", 38}, pbag{"pbag", 4}, pmod{"pmod", 10}, pgen{"pgen", 4}, inst{"inst", 22},
			    ibag{"ibag", 4}, imod{"imod", 10}, igen{"igen", 4}, shdr{"shdr", 46};
			std::vector<float> pool;
			bool hasPool = false;

			std::array<Chunk*, 9> chunks() { return {&phdr, &pbag, &pmod, &pgen, &inst, &ibag, &imod, &igen, &shdr}; }
		};

		bool ReadPdta(Reader& reader, const ChunkHeader& chunk, Hydra& hydra)
		{
			Hydra::Chunk* target = nullptr;
			for (Hydra::Chunk* c : hydra.chunks())
			{
				if (chunk.is(c->id) && chunk.size % c->recordSize == 0)
				{
					target = c;
				}
			}
			if (!target)
			{
				return reader.skip(chunk.size);
			}
			target->bytes.clear();
			target->present = reader.readInto(target->bytes, chunk.size);
			return target->present;
		}

		bool ReadSdta(Reader& reader, const ChunkHeader& chunk, Hydra& hydra)
		{
			if (!chunk.is("smpl"))
			{
				return reader.skip(chunk.size);
			}
			hydra.pool.clear();
			uint8 block[2048];
			for (uint32 left = chunk.size / 2; left > 0;)
			{
				const uint32 n = std::min<uint32>(left, 1024);
				if (!reader.read(block, n * 2))
				{
					return false;
				}
				for (uint32 i = 0; i < n; ++i)
				{
					hydra.pool.push_back(static_cast<float>(static_cast<int16>(U16(block + 2 * i))) / 32767.0f);
				}
				left -= n;
			}
			hydra.hasPool = true;
			return reader.skip(chunk.size % 2);
		}

		bool ReadBank(const SoundFontStream& stream, Hydra& hydra)
		{
			Reader reader{stream};
			ChunkHeader form;
			uint32 header = 12;
			if (!reader.header(form, header) || !form.list || !form.is("sfbk"))
			{
				return false;
			}
			const bool read = reader.walk(form.size, [&](const ChunkHeader& chunk) {
				if (chunk.is("pdta"))
				{
					return reader.walk(chunk.size, [&](const ChunkHeader& c) { return ReadPdta(reader, c, hydra); });
				}
				if (chunk.is("sdta"))
				{
					return reader.walk(chunk.size, [&](const ChunkHeader& c) { return ReadSdta(reader, c, hydra); });
				}
				return reader.skip(chunk.size);
			});
			if (!read)
			{
				return false;
			}
			for (Hydra::Chunk* c : hydra.chunks())
			{
				if (!c->present)
				{
					return false;
				}
			}
			return hydra.hasPool && hydra.phdr.count() >= 1;
		}

		// Timecents to seconds; the shortest times count as none.
		float Timecents2Secs(const float timecents)
		{
			return timecents < -11950.0f ? 0.0f : std::pow(2.0f, timecents / 1200.0f);
		}

		struct Generator
		{
			uint16 number;
			int16 amount;
			uint8 low, high;
		};

		Generator GeneratorAt(const uint8* record)
		{
			return {U16(record), static_cast<int16>(U16(record + 2)), record[2], record[3]};
		}

		enum : uint16
		{
			GenInstrument = 41,
			GenSampleID = 53,
		};

		// The SoundFont 2 ranges of the generators that reach the envelope, pitch and gain arithmetic. Some keep a
		// rule of their own instead: a negative sustain gives level 0, a cutoff above 13500 cents switches the
		// filter off, a Q outside 1500 to 13500 becomes 0.
		struct Limit
		{
			uint16 number;
			int16 low, high;
		};
		constexpr Limit Limits[] = {
		    {5, -12000, 12000}, {6, -12000, 12000}, {7, -12000, 12000}, {10, -12000, 12000}, {11, -12000, 12000},
		    {13, -960, 960},    {17, -500, 500},    {21, -12000, 5000}, {22, -16000, 4500},  {23, -12000, 5000},
		    {24, -16000, 4500}, {25, -12000, 5000}, {26, -12000, 8000}, {27, -12000, 5000},  {28, -12000, 8000},
		    {29, -32768, 1000}, {30, -12000, 8000}, {31, -1200, 1200},  {32, -1200, 1200},   {33, -12000, 5000},
		    {34, -12000, 8000}, {35, -12000, 5000}, {36, -12000, 8000}, {37, -32768, 1440},  {38, -12000, 8000},
		    {39, -1200, 1200},  {40, -1200, 1200},  {48, 0, 1440},      {51, -120, 120},     {52, -99, 99},
		    {56, 0, 1200},      {58, -1, 127},
		};

		template <class T> T Clamped(const uint16 number, const T value)
		{
			for (const Limit& l : Limits)
			{
				if (l.number == number)
				{
					return std::clamp(value, static_cast<T>(l.low), static_cast<T>(l.high));
				}
			}
			return value;
		}

		template <class T> void Clamp(const uint16 number, T& value)
		{
			value = Clamped(number, value);
		}

		// The eight values of an envelope, whose generators are numbered from `first` in this order.
		void ClampEnvelope(SoundFontEnvelopeParams& e, const uint16 first)
		{
			float* values[] = {&e.delay,   &e.attack,  &e.hold,      &e.decay,
			                   &e.sustain, &e.release, &e.keyToHold, &e.keyToDecay};
			for (uint16 i = 0; i < 8; ++i)
			{
				Clamp(static_cast<uint16>(first + i), *values[i]);
			}
		}

		// A combined region (global, local and preset values added up) held to the same ranges as each generator.
		void ClampSums(SoundFontRegion& r)
		{
			Clamp(5, r.modLfoToPitch);
			Clamp(6, r.vibLfoToPitch);
			Clamp(7, r.modEnvToPitch);
			Clamp(10, r.modLfoToFilterFc);
			Clamp(11, r.modEnvToFilterFc);
			Clamp(13, r.modLfoToVolume);
			Clamp(21, r.delayModLFO);
			Clamp(22, r.freqModLFO);
			Clamp(23, r.delayVibLFO);
			Clamp(24, r.freqVibLFO);
			ClampEnvelope(r.modEnv, 25);
			ClampEnvelope(r.ampEnv, 33);
			r.attenuation = std::clamp(r.attenuation, 0.0f, 144.0f); // 0 to 1440 centibels, held in decibels
			Clamp(51, r.transpose);
			Clamp(52, r.tune);
			Clamp(56, r.pitchKeyTrack);
		}

		void Apply(SoundFontRegion& r, const Generator& g)
		{
			const int32 a = Clamped<int32>(g.number, g.amount);
			SoundFontEnvelopeParams& mod = r.modEnv;
			SoundFontEnvelopeParams& amp = r.ampEnv;
			switch (g.number)
			{
			case 0: r.offset += a; break;
			case 1: r.end += a; break;
			case 2: r.loopStart += a; break;
			case 3: r.loopEnd += a; break;
			case 4: r.offset += int64{a} * 32768; break;
			case 5: r.modLfoToPitch = a; break;
			case 6: r.vibLfoToPitch = a; break;
			case 7: r.modEnvToPitch = a; break;
			case 8: r.initialFilterFc = a; break;
			case 9: r.initialFilterQ = a; break;
			case 10: r.modLfoToFilterFc = a; break;
			case 11: r.modEnvToFilterFc = a; break;
			case 12: r.end += int64{a} * 32768; break;
			case 13: r.modLfoToVolume = a; break;
			case 17: r.pan = static_cast<float>(a) / 1000.0f; break;
			case 21: r.delayModLFO = static_cast<float>(a); break;
			case 22: r.freqModLFO = a; break;
			case 23: r.delayVibLFO = static_cast<float>(a); break;
			case 24: r.freqVibLFO = a; break;
			case 25: mod.delay = static_cast<float>(a); break;
			case 26: mod.attack = static_cast<float>(a); break;
			case 27: mod.hold = static_cast<float>(a); break;
			case 28: mod.decay = static_cast<float>(a); break;
			case 29: mod.sustain = static_cast<float>(a); break;
			case 30: mod.release = static_cast<float>(a); break;
			case 31: mod.keyToHold = static_cast<float>(a); break;
			case 32: mod.keyToDecay = static_cast<float>(a); break;
			case 33: amp.delay = static_cast<float>(a); break;
			case 34: amp.attack = static_cast<float>(a); break;
			case 35: amp.hold = static_cast<float>(a); break;
			case 36: amp.decay = static_cast<float>(a); break;
			case 37: amp.sustain = static_cast<float>(a); break;
			case 38: amp.release = static_cast<float>(a); break;
			case 39: amp.keyToHold = static_cast<float>(a); break;
			case 40: amp.keyToDecay = static_cast<float>(a); break;
			case 43: r.lokey = g.low; r.hikey = g.high; break;
			case 44: r.lovel = g.low; r.hivel = g.high; break;
			case 45: r.loopStart += int64{a} * 32768; break;
			case 48: r.attenuation += static_cast<float>(a) * 0.1f; break;
			case 50: r.loopEnd += int64{a} * 32768; break;
			case 51: r.transpose += a; break;
			case 52: r.tune += a; break;
			case 54: r.loopMode = ((a & 3) == 3) ? SoundFontRegion::UntilRelease : ((a & 3) == 1) ? SoundFontRegion::Continuous : SoundFontRegion::NoLoop; break;
			case 56: r.pitchKeyTrack = a; break;
			case 57: r.group = static_cast<uint16>(a); break;
			case 58: r.pitchKeyCenter = a; break;
			default: break;
			}
		}

		void AddEnvelope(SoundFontEnvelopeParams& to, const SoundFontEnvelopeParams& from)
		{
			to.delay += from.delay;
			to.attack += from.attack;
			to.hold += from.hold;
			to.decay += from.decay;
			to.sustain += from.sustain;
			to.release += from.release;
		}

		// The preset zone's values added to the instrument zone's; ranges, loop mode, group and key centre stay.
		void AddPresetZone(SoundFontRegion& r, const SoundFontRegion& p)
		{
			r.offset += p.offset;
			r.end += p.end;
			r.loopStart += p.loopStart;
			r.loopEnd += p.loopEnd;
			r.transpose += p.transpose;
			r.tune += p.tune;
			r.pitchKeyTrack += p.pitchKeyTrack;
			r.attenuation += p.attenuation;
			r.pan += p.pan;
			AddEnvelope(r.ampEnv, p.ampEnv);
			AddEnvelope(r.modEnv, p.modEnv);
			r.initialFilterQ += p.initialFilterQ;
			r.initialFilterFc += p.initialFilterFc;
			r.modEnvToPitch += p.modEnvToPitch;
			r.modEnvToFilterFc += p.modEnvToFilterFc;
			r.modLfoToFilterFc += p.modLfoToFilterFc;
			r.modLfoToVolume += p.modLfoToVolume;
			r.delayModLFO += p.delayModLFO;
			r.freqModLFO += p.freqModLFO;
			r.modLfoToPitch += p.modLfoToPitch;
			r.delayVibLFO += p.delayVibLFO;
			r.freqVibLFO += p.freqVibLFO;
			r.vibLfoToPitch += p.vibLfoToPitch;
		}

		void ConvertEnvelope(SoundFontEnvelopeParams& e, const bool amplitude)
		{
			e.delay = Timecents2Secs(e.delay);
			e.attack = Timecents2Secs(e.attack);
			e.release = Timecents2Secs(e.release);
			// Scaled by key at note on, so left in timecents then.
			if (e.keyToHold == 0)
			{
				e.hold = Timecents2Secs(e.hold);
			}
			if (e.keyToDecay == 0)
			{
				e.decay = Timecents2Secs(e.decay);
			}
			if (e.sustain < 0)
			{
				e.sustain = 0;
			}
			else if (amplitude)
			{
				const float db = -e.sustain / 10.0f;
				e.sustain = (db > -100.0f) ? std::pow(10.0f, db / 20.0f) : 0.0f;
			}
			else
			{
				e.sustain = 1.0f - e.sustain / 1000.0f;
			}
		}

		class PresetBuilder
		{
		public:
			PresetBuilder(const Hydra& hydra, size_t& regionTotal) : m_h{hydra}, m_total{regionTotal}
			{
				m_instrumentGlobal.hikey = m_instrumentGlobal.hivel = 127;
				m_instrumentGlobal.pitchKeyCenter = -1;
				m_instrumentGlobal.pitchKeyTrack = 100;
				for (SoundFontEnvelopeParams* e : {&m_instrumentGlobal.ampEnv, &m_instrumentGlobal.modEnv})
				{
					e->delay = e->attack = e->hold = e->decay = e->release = -12000.0f;
				}
				m_instrumentGlobal.initialFilterFc = 13500;
				m_instrumentGlobal.delayModLFO = m_instrumentGlobal.delayVibLFO = -12000.0f;
			}

			void build(const size_t index, SoundFontPreset& preset)
			{
				const uint8* ph = m_h.phdr.record(index);
				const char* name = reinterpret_cast<const char*>(ph);
				preset.name.assign(name, strnlen(name, 19));
				preset.preset = U16(ph + 20);
				preset.bank = U16(ph + 22);

				SoundFontRegion presetGlobal;
				presetGlobal.hikey = presetGlobal.hivel = 127;
				walkZones(m_h.phdr, index, 24, m_h.pbag, m_h.pgen, presetGlobal, GenInstrument,
				          [&](const SoundFontRegion& zone, const Generator& g) {
					          if (static_cast<size_t>(g.amount & 0xFFFF) + 1 < m_h.inst.count())
					          {
						          addInstrument(static_cast<uint16>(g.amount), zone, preset.regions);
					          }
				          });
			}

		private:
			// The zones of one preset or instrument: each starts from the global zone and applies its generators up
			// to the one that names what it plays (`last`), which `use` receives; generators after it are ignored.
			// A first zone without one becomes the global zone of those after it.
			template <class Use>
			void walkZones(const Hydra::Chunk& owners, const size_t owner, const size_t bagField,
			               const Hydra::Chunk& bags, const Hydra::Chunk& gens, SoundFontRegion global,
			               const uint16 last, Use&& use)
			{
				const auto [bagFirst, bagLast] = Range(owners, owner, bagField, bags.count());
				for (size_t bag = bagFirst; bag < bagLast; ++bag)
				{
					SoundFontRegion zone = global;
					bool named = false;
					const auto [genFirst, genLast] = Range(bags, bag, 0, gens.count() + 1);
					for (size_t gen = genFirst; gen < genLast && !named; ++gen)
					{
						const Generator g = GeneratorAt(gens.record(gen));
						named = g.number == last;
						named ? use(zone, g) : Apply(zone, g);
					}
					if (bag == bagFirst && !named)
					{
						global = zone;
					}
				}
			}

			// The records [first, last) a record's index field spans up to the next record's; `limit` bounds the
			// last (the final record of a list only ends the one before it).
			static std::pair<size_t, size_t> Range(const Hydra::Chunk& chunk, const size_t i, const size_t field,
			                                       const size_t limit)
			{
				const size_t first = U16(chunk.record(i) + field);
				const size_t last = (i + 1 < chunk.count()) ? U16(chunk.record(i + 1) + field) : first;
				const size_t bound = limit > 0 ? limit - 1 : 0;
				return {std::min(first, bound), std::min(std::max(first, last), bound)};
			}

			void addInstrument(const uint16 instrument, const SoundFontRegion& presetZone,
			                   std::vector<SoundFontRegion>& regions)
			{
				walkZones(m_h.inst, instrument, 20, m_h.ibag, m_h.igen, m_instrumentGlobal, GenSampleID,
				          [&](const SoundFontRegion& zone, const Generator& g) {
					          const auto sample = static_cast<uint16>(g.amount);
					          if (sample < m_h.shdr.count() && overlaps(zone, presetZone) && m_total < MaxRegions)
					          {
						          regions.push_back(makeRegion(zone, presetZone, sample));
						          ++m_total;
					          }
				          });
			}

			static bool overlaps(const SoundFontRegion& a, const SoundFontRegion& b)
			{
				return a.lokey <= b.hikey && b.lokey <= a.hikey && a.lovel <= b.hivel && b.lovel <= a.hivel;
			}

			[[nodiscard]] SoundFontRegion makeRegion(SoundFontRegion r, const SoundFontRegion& p, const uint16 sample) const
			{
				r.lokey = std::max(r.lokey, p.lokey);
				r.hikey = std::min(r.hikey, p.hikey);
				r.lovel = std::max(r.lovel, p.lovel);
				r.hivel = std::min(r.hivel, p.hivel);
				AddPresetZone(r, p);
				ClampSums(r);
				ConvertEnvelope(r.ampEnv, true);
				ConvertEnvelope(r.modEnv, false);
				r.delayModLFO = Timecents2Secs(r.delayModLFO);
				r.delayVibLFO = Timecents2Secs(r.delayVibLFO);
				r.pan = std::clamp(r.pan, -0.5f, 0.5f);
				if (r.initialFilterQ < 1500 || r.initialFilterQ > 13500)
				{
					r.initialFilterQ = 0;
				}

				const uint8* sh = m_h.shdr.record(sample);
				const int64 poolSize = static_cast<int64>(m_h.pool.size());
				const int64 headerEnd = U32(sh + 24), headerLoopEnd = U32(sh + 32);
				r.offset += U32(sh + 20);
				r.loopStart += U32(sh + 28);
				r.loopEnd += headerLoopEnd - (headerLoopEnd != 0 ? 1 : 0);
				if (r.pitchKeyCenter == -1)
				{
					r.pitchKeyCenter = sh[40];
				}
				r.tune += static_cast<int8>(sh[41]);
				r.sampleRate = U32(sh + 36);
				const int64 e = headerEnd + r.end;
				r.end = (e != 0 && e < poolSize) ? e + 1 : poolSize;

				// Inside the pool: a start at or past the end plays nothing, a loop outside the sample does not loop.
				r.end = std::clamp<int64>(r.end, 0, poolSize);
				r.offset = std::clamp<int64>(r.offset, 0, poolSize);
				if (!(r.offset <= r.loopStart && r.loopStart < r.loopEnd && r.loopEnd < r.end))
				{
					r.loopStart = r.loopEnd = 0;
				}
				return r;
			}

			const Hydra& m_h;
			size_t& m_total;
			SoundFontRegion m_instrumentGlobal;
		};
	} // namespace

	std::unique_ptr<SoundFontSynth> SoundFontSynth::Load(const SoundFontStream& stream)
	{
		Hydra hydra;
		if (!ReadBank(stream, hydra))
		{
			return nullptr;
		}
		auto synth = std::make_unique<SoundFontSynth>();
		const size_t count = hydra.phdr.count() - 1;
		// Stable, so that presets of the same bank and number keep their file order.
		std::vector<size_t> order(count);
		for (size_t i = 0; i < count; ++i)
		{
			order[i] = i;
		}
		const auto key = [&](const size_t i) {
			const uint8* r = hydra.phdr.record(i);
			return std::pair{U16(r + 22), U16(r + 20)};
		};
		std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
		synth->presets.resize(count);
		size_t regionTotal = 0;
		PresetBuilder builder{hydra, regionTotal};
		for (size_t sorted = 0; sorted < count; ++sorted)
		{
			builder.build(order[sorted], synth->presets[sorted]);
		}
		synth->pool = std::move(hydra.pool);
		return synth;
	}
} // namespace orb::detail
