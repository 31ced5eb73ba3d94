#pragma once
// Real polynomials for the curve intersection tests: evaluation, derivative, bisection, closed-form roots up to
// degree 3, critical points for degree 4 and recursive intervals for any degree of at least 1.
#include <initializer_list>
#include <utility>
#include "foundation/Array.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	struct Polynomial
	{
		// Ascending powers: element i multiplies t^i. Nothing is normalised.
		Array<double> coefficients;

		Polynomial() = default;
		// Highest power first, as polynomials are written.
		Polynomial(std::initializer_list<double> highestFirst);

		[[nodiscard]] static Polynomial FromAscending(Array<double> ascending);

		// Element count minus 1; -1 without coefficients.
		[[nodiscard]] int64 degree() const noexcept { return static_cast<int64>(coefficients.size()) - 1; }

		[[nodiscard]] double evaluate(double x) const noexcept;
		[[nodiscard]] Polynomial derivative() const;

		// All real roots for degrees 1 to 4, none otherwise. Trims this polynomial's own near-zero high-order
		// coefficients first.
		[[nodiscard]] Array<double> realRoots();
		// Roots in [a, b] by bisection between critical points; a root at a shared end may appear twice.
		[[nodiscard]] Array<double> rootsInRange(double a, double b) const;
		[[nodiscard]] Optional<double> bisect(double a, double b) const;
		[[nodiscard]] Array<double> cubicRoots() const;
		[[nodiscard]] Array<double> quarticRoots() const;

		// (lower, upper) enclosing every real root.
		[[nodiscard]] std::pair<double, double> rootBounds() const;
		// The reciprocals of the reversed polynomial's bounds.
		[[nodiscard]] std::pair<double, double> innerRootBounds() const;
		// rootBounds narrowed by innerRootBounds where one end is 0.
		[[nodiscard]] std::pair<double, double> rootRange() const;
		// How close to zero a value must be to count as zero; the range defaults to rootRange.
		[[nodiscard]] double zeroThreshold(Optional<double> range = none) const;
	};

	// Newton's method kept inside the bracket [lo, hi].
	[[nodiscard]] double RefineRoot(double guess, const Polynomial& p, const Polynomial& dp, int maxIterations,
	                                double lo, double hi) noexcept;
} // namespace orb
