// Resident memory and first-touch time of large arrays (images' pixels), each case in a fresh child process:
//   images      100 images of 512 x 512 (1 MiB of pixels each)
//   sizes       200 arrays of 1.0 to 2.5 MiB
//   game        a game's mix: 64 images of 256², 32 of 512², 8 of 1024², 2 of 2048²
//   atlas       a 16 MiB reservation of which the first 1 MiB is written (a glyph atlas's)
//   churn/<n>   images of 64² to 1024² allocated and freed at random with n live at a time (4 000 steps)
// Printed a case: resident_over_asked (the growth of resident memory over the bytes the arrays hold, at the
// end or, for churn, at its peak), first_touch_ms_mib (the median time to make and fill a block, per MiB),
// slowest_ms (the slowest block), faults (minor page faults).
// Run: build/bench/bench_array_memory [repeats]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "ProcessMemory.hpp"
#include "image/Image.hpp"

using namespace orb;

namespace
{
	constexpr double MiB = 1024.0 * 1024.0;

	using bench::ResidentBytes;

	long MinorFaults()
	{
		rusage usage{};
		::getrusage(RUSAGE_SELF, &usage);
		return usage.ru_minflt;
	}

	struct Meter
	{
		double asked = 0, peakResident = 0, peakAsked = 0;
		double baseline = ResidentBytes();
		long faults = MinorFaults();
		std::vector<double> msPerMiB, ms;

		// Makes a w x h image (its pixels written by the constructor), timed.
		std::unique_ptr<Image> make(const size_t w, const size_t h)
		{
			const auto start = std::chrono::steady_clock::now();
			auto image = std::make_unique<Image>(w, h, Color{1, 2, 3, 4});
			const double took =
			    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
			const double bytes = double(w * h * sizeof(Color));
			ms.push_back(took);
			msPerMiB.push_back(took / (bytes / MiB));
			asked += bytes;
			return image;
		}

		void release(const Image& image) { asked -= double(image.num_pixels() * sizeof(Color)); }

		void sample()
		{
			const double grown = ResidentBytes() - baseline;
			if (grown > peakResident)
			{
				peakResident = grown;
				peakAsked = asked;
			}
		}

		void print(const char* name)
		{
			std::sort(msPerMiB.begin(), msPerMiB.end());
			const double median = msPerMiB.empty() ? 0.0 : msPerMiB[msPerMiB.size() / 2];
			const double slowest = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
			std::printf("%-10s resident %8.1f MiB  asked %8.1f MiB  resident_over_asked %.3f  first_touch_ms_mib %.3f  "
			            "slowest_ms %.2f  faults %ld\n",
			            name, peakResident / MiB, peakAsked / MiB, peakResident / peakAsked, median, slowest,
			            MinorFaults() - faults);
		}
	};

	void Keep(Meter& meter, const std::vector<std::pair<size_t, size_t>>& sides, const char* name)
	{
		std::vector<std::unique_ptr<Image>> kept;
		for (const auto& [w, h] : sides)
		{
			kept.push_back(meter.make(w, h));
		}
		meter.sample();
		meter.print(name);
	}

	void Images(Meter& meter)
	{
		Keep(meter, std::vector<std::pair<size_t, size_t>>(100, {512, 512}), "images");
	}

	void Sizes(Meter& meter)
	{
		std::mt19937 random{7};
		std::vector<std::pair<size_t, size_t>> sides;
		for (int i = 0; i < 200; ++i)
		{
			// 1.0 to 2.5 MiB as 512-wide images of 512 to 1280 rows
			sides.emplace_back(512, std::uniform_int_distribution<size_t>{512, 1280}(random));
		}
		Keep(meter, sides, "sizes");
	}

	void Game(Meter& meter)
	{
		std::vector<std::pair<size_t, size_t>> sides;
		for (const auto& [count, side] : {std::pair{64, 256}, {32, 512}, {8, 1024}, {2, 2048}})
		{
			sides.insert(sides.end(), size_t(count), {size_t(side), size_t(side)});
		}
		std::shuffle(sides.begin(), sides.end(), std::mt19937{3});
		Keep(meter, sides, "game");
	}

	void Atlas(Meter& meter)
	{
		Array<Color> atlas;
		atlas.reserve(1024 * 4096); // 16 MiB of address space, as a glyph atlas reserves
		const auto start = std::chrono::steady_clock::now();
		atlas.resize(1024 * 256, Color{1, 2, 3, 4}); // 1 MiB written
		const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
		meter.ms.push_back(took);
		meter.msPerMiB.push_back(took);
		meter.asked = 1 * MiB;
		meter.sample();
		meter.print("atlas");
	}

	void Churn(Meter& meter, const size_t live)
	{
		std::mt19937 random{11};
		constexpr size_t Sides[] = {64, 128, 256, 512, 1024};
		std::vector<std::unique_ptr<Image>> kept;
		for (int step = 0; step < 4000; ++step)
		{
			if ((kept.size() >= live) || ((kept.size() > 1) && (random() % 3 == 0)))
			{
				const size_t i = random() % kept.size();
				meter.release(*kept[i]);
				kept[i] = std::move(kept.back());
				kept.pop_back();
			}
			const size_t side = Sides[random() % std::size(Sides)];
			kept.push_back(meter.make(side, side));
			meter.sample();
		}
		meter.print(("churn/" + std::to_string(live)).c_str());
	}
} // namespace

int main(int argc, char** argv)
{
	const int repeats = (argc > 1) ? std::max(1, std::atoi(argv[1])) : 1;
	const std::vector<std::function<void(Meter&)>> cases = {
	    Images,
	    Sizes,
	    Game,
	    Atlas,
	    [](Meter& m) { Churn(m, 16); },
	    [](Meter& m) { Churn(m, 64); },
	    [](Meter& m) { Churn(m, 200); },
	};
	for (int r = 0; r < repeats; ++r)
	{
		for (const auto& run : cases)
		{
			std::fflush(stdout);
			const pid_t child = ::fork();
			if (child == 0)
			{
				Meter meter;
				run(meter);
				std::fflush(stdout);
				std::_Exit(0);
			}
			int status = 0;
			::waitpid(child, &status, 0);
		}
	}
}
