#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	// The five style fields as the presets carry them.
	struct LineStyleParameters
	{
		double dotOffset;
		bool hasCap;
		bool isRound;
		bool isDotted;
		bool hasAlignedDot;

		// The same flags with another dot offset; the dots are then no longer aligned.
		[[nodiscard]] constexpr LineStyleParameters offset(double d) const noexcept
		{
			return {d, hasCap, isRound, isDotted, false};
		}

		[[nodiscard]] friend constexpr bool operator==(const LineStyleParameters&,
		                                               const LineStyleParameters&) noexcept = default;
	};

	// How lines and line strings are capped or dotted.
	struct LineStyle
	{
		double dotOffset = 0.0;
		bool hasCap = true;
		bool isRound = false;
		bool isDotted = false;
		bool hasAlignedDot = true;

		constexpr LineStyle() noexcept = default;
		constexpr LineStyle(const LineStyleParameters& p) noexcept
		    : dotOffset{p.dotOffset}, hasCap{p.hasCap}, isRound{p.isRound}, isDotted{p.isDotted}, hasAlignedDot{
		                                                                                              p.hasAlignedDot}
		{
		}

		[[nodiscard]] constexpr bool isNoCap() const noexcept { return !hasCap && !isRound && !isDotted; }
		[[nodiscard]] constexpr bool isSquareCap() const noexcept { return hasCap && !isRound && !isDotted; }
		[[nodiscard]] constexpr bool isRoundCap() const noexcept { return hasCap && isRound && !isDotted; }
		[[nodiscard]] constexpr bool isSquareDot() const noexcept { return hasCap && !isRound && isDotted; }
		[[nodiscard]] constexpr bool isRoundDot() const noexcept { return hasCap && isRound && isDotted; }

		[[nodiscard]] friend constexpr bool operator==(const LineStyle&, const LineStyle&) noexcept = default;

		static constexpr LineStyleParameters SquareCap{0.0, true, false, false, false};
		static constexpr LineStyleParameters RoundCap{0.0, true, true, false, false};
		static constexpr LineStyleParameters NoCap{0.0, false, false, false, false};
		static constexpr LineStyleParameters SquareDot{0.0, true, false, true, false};
		static constexpr LineStyleParameters RoundDot{0.0, true, true, true, true};
		// What every shape is drawn with when no style is given.
		static constexpr LineStyleParameters Default = SquareCap;
	};
} // namespace orb
