/*
 * Finds real roots of polynomials stored as ascending coefficients. realRoots trims near-zero
 * leading terms and dispatches by size: closed forms for degrees 1 and 2, cubicRoots for 3, and
 * quarticRoots for 4. quarticRoots brackets roots between critical points and refines them with
 * RefineRoot. rootBounds, innerRootBounds and rootRange give the interval that sets
 * zeroThreshold's scale. rootsInRange instead recurses on derivatives and bisects each monotone
 * piece.
 */
#include "Polynomial.hpp"
#include <algorithm>
#include <cmath>

namespace orb
{
	namespace
	{
		[[nodiscard]] int Sign(const double v) noexcept
		{
			// Gives -1, 0 or 1; a NaN also gives 0 because both comparisons are false.
			return (v > 0) - (v < 0);
		}

		[[nodiscard]] double Cbrt(const double v) noexcept
		{
			// Mirrors negative inputs, because pow with a negative base and a fractional exponent
			// gives NaN.
			return v >= 0 ? std::pow(v, 0.3333333333333333) : -std::pow(-v, 0.3333333333333333);
		}

		// A root must leave at most this share of the sum of the terms' magnitudes at it: roughly a million
		// rounding errors, so that refined roots and double roots found at critical points pass and a critical
		// value that was only called zero (t^4 + 1 at t = 0) does not.
		constexpr double RootResidualShare = 1e-10;

		// scale is the sum of |c_i|·|t|^i. For t^2 - 4 at t = 2 the scale is 8 and the value is 0,
		// so 2 passes.
		[[nodiscard]] bool LeavesNoResidual(const Polynomial& p, const double t) noexcept
		{
			double scale = 0, power = 1;
			for (const double c : p.coefficients)
			{
				scale += std::abs(c) * power;
				power *= std::abs(t);
			}
			return std::abs(p.evaluate(t)) <= scale * RootResidualShare;
		}
	} // namespace

	// Reversing {1, -3, 2} (t^2 - 3t + 2) stores {2, -3, 1}.
	Polynomial::Polynomial(std::initializer_list<double> highestFirst)
	    : coefficients(std::make_reverse_iterator(highestFirst.end()), std::make_reverse_iterator(highestFirst.begin()))
	{
	}

	Polynomial Polynomial::FromAscending(Array<double> ascending)
	{
		Polynomial p;
		p.coefficients = std::move(ascending);
		return p;
	}

	double Polynomial::evaluate(const double x) const noexcept
	{
		double result = 0;
		for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it)
		{
			// Horner's rule from the top coefficient: {2, -3, 1} at x = 3 goes 1, then 0, then 2.
			result = result * x + *it;
		}
		return result;
	}

	Polynomial Polynomial::derivative() const
	{
		Polynomial d;
		// A constant or empty polynomial gives an empty derivative of degree -1.
		if (coefficients.size() < 2) return d;
		d.coefficients.reserve(coefficients.size() - 1);
		for (uint64 i = 1; i < coefficients.size(); ++i)
		{
			d.coefficients.push_back(static_cast<double>(i) * coefficients[i]);
		}
		return d;
	}

	Optional<double> Polynomial::bisect(double a, double b) const
	{
		double fa = evaluate(a);
		const double fb = evaluate(b);
		// An end within 1e-6 of zero is returned directly. Otherwise the ends must differ in sign,
		// and a NaN product fails this test too.
		if (std::abs(fa) <= 1e-6) return a;
		if (std::abs(fb) <= 1e-6) return b;
		if (!(fa * fb <= 0)) return none;

		// log2((b - a) / 1e-15) halvings reach the resolution of a double near 1.
		const double steps = std::ceil((std::log(b - a) + 34.53877639491069) / 0.6931471805599453);
		// An interval that is empty, reversed or narrower than 1e-15 makes steps -inf, NaN or
		// non-positive.
		if (!(steps > 0)) return none;
		double m = a;
		for (int64 i = 0; i < static_cast<int64>(steps); ++i)
		{
			m = (a + b) * 0.5;
			const double fm = evaluate(m);
			if (std::abs(fm) <= 1e-6) return m;
			// Keeps the half where the sign changes against fa; only the lower end's value is
			// tracked.
			if (fm * fa < 0)
			{
				b = m;
			}
			else
			{
				a = m;
				fa = fm;
			}
		}
		return m;
	}

	std::pair<double, double> Polynomial::rootBounds() const
	{
		const int64 n = degree();
		if (n < 1) return {0, 0};
		const double lead = coefficients[n];
		double largestNegative = 0, largestSignFlip = 0;
		// Each term is |c_i/lead|^(1/(n-i)), with the constant term halved. The upper bound takes
		// negative terms and the lower bound takes terms negative in the monic p(-t). For t^2 - 3t
		// + 2 the -3 term gives 3, so the bounds are (0, 6).
		for (int64 i = 0; i < n; ++i)
		{
			double a = lead != 1 ? coefficients[i] / lead : coefficients[i];
			if (i == 0) a /= 2;
			const double term = std::pow(std::abs(a), 1.0 / static_cast<double>(n - i));
			if (a < 0) largestNegative = std::max(largestNegative, term);
			const bool flips = ((i % 2) == (n % 2)) ? a < 0 : a > 0;
			if (flips) largestSignFlip = std::max(largestSignFlip, term);
		}
		return {-2 * largestSignFlip, 2 * largestNegative};
	}

	std::pair<double, double> Polynomial::innerRootBounds() const
	{
		const Polynomial reversed =
		    FromAscending(Array<double>(coefficients.rbegin(), coefficients.rend()));
		const auto [lower, upper] = reversed.rootBounds();
		// A zero bound becomes infinity. For t^2 - 3t + 2 the reversed 2t^2 - 3t + 1 has bounds
		// (0, 3), giving (inf, 1/3).
		return {1 / lower, 1 / upper};
	}

	std::pair<double, double> Polynomial::rootRange() const
	{
		auto [lo, hi] = rootBounds();
		// A zero end is replaced by the inner bound, so t^2 - 3t + 2 gets the range [1/3, 6]
		// around its roots 1 and 2.
		if (lo == 0 && hi != 0)
		{
			lo = innerRootBounds().second;
		}
		else if (lo != 0 && hi == 0)
		{
			hi = innerRootBounds().first;
		}
		// Crossing bounds collapse to (0, 0).
		if (lo > hi) lo = hi = 0;
		return {lo, hi};
	}

	double Polynomial::zeroThreshold(const Optional<double> range) const
	{
		double r = 0;
		if (range)
		{
			r = *range;
		}
		else
		{
			const auto [lo, hi] = rootRange();
			r = std::max(std::abs(lo), std::abs(hi));
		}
		// Near-zero ranges fall back to twice the value at 1e-15, which is about the constant
		// term.
		if (r < 0.001) return 2 * std::abs(evaluate(1e-15));

		const int64 n = degree();
		double largest = 0, power = 1;
		for (int64 i = 0; i <= n; ++i)
		{
			// Scales each coefficient over the leading one by r^i.
			largest = std::max(largest, coefficients[i] / coefficients[n] * power);
			power *= r;
		}
		return 1.0000000000000002e-14 * largest;
	}

	Array<double> Polynomial::realRoots()
	{
		// Trims this object in place, so the size switch sees the real leading term.
		while (!coefficients.isEmpty() && std::abs(coefficients.back()) <= 1e-15)
		{
			coefficients.pop_back();
		}
		const auto& c = coefficients;
		switch (c.size())
		{
		case 2:
			if (c[1] != 0) return {-c[0] / c[1]};
			return {};
		case 3:
		{
			const double q = c[1] / c[2];
			// Uses the monic form: t^2 - 3t + 2 gives q = -3, d = 1 and roots 2 and 1.
			const double d = q * q - (c[0] / c[2]) * 4;
			if (d > 0)
			{
				const double s = std::sqrt(d);
				return {(s - q) * 0.5, (-q - s) * 0.5};
			}
			if (d == 0) return {-0.5 * q};
			return {};
		}
		case 4:
			return cubicRoots();
		case 5:
			return quarticRoots();
		// Sizes 0, 1 and above 5 give no roots.
		default:
			return {};
		}
	}

	Array<double> Polynomial::cubicRoots() const
	{
		if (coefficients.size() != 4) return {};
		const auto& c = coefficients;
		// The shift t = x - beta/3 gives x^3 + px + q. A discriminant above the threshold means
		// one real root, below it three distinct roots, and within it repeated roots.
		const double beta = c[2] / c[3];
		const double p = (3 * (c[1] / c[3]) - beta * beta) / 3;
		const double q = (2 * beta * beta * beta - 9 * beta * (c[1] / c[3]) + 27 * (c[0] / c[3])) / 27;
		const double disc = p * p * p / 27 + q * q / 4;
		const double h = q / 2;
		const double s = beta / 3;
		const double threshold = zeroThreshold();

		if (std::abs(disc) > threshold && disc > 0)
		{
			const double root = std::sqrt(disc);
			return {Cbrt(root - h) + Cbrt(-h - root) - s};
		}
		if (std::abs(disc) > threshold && disc < 0)
		{
			const double d = std::sqrt(p / -3);
			const double theta = std::atan2(std::sqrt(-disc), -h) / 3;
			const double cosT = std::cos(theta), sinT = std::sin(theta);
			constexpr double Sqrt3 = 1.7320508075688772;
			return {2 * d * cosT - s, -s - d * (cosT + Sqrt3 * sinT), -s - d * (cosT - Sqrt3 * sinT)};
		}
		// Repeated-root case: a double root -o - s and a single root 2o - s.
		const double o = Cbrt(-h);
		return {2 * o - s, -o - s};
	}

	Array<double> Polynomial::quarticRoots() const
	{
		if (coefficients.size() != 5) return {};
		// Works on a monic copy. The constant term is zeroed when it is tiny against the cubic
		// coefficient.
		Polynomial n = *this;
		for (double& c : n.coefficients)
		{
			c /= coefficients[4];
		}
		if (std::abs(n.coefficients[3]) * 1.0000000000000002e-14 > std::abs(n.coefficients[0]))
		{
			n.coefficients[0] = 0;
		}
		const Polynomial dn = n.derivative();
		// Copies, since realRoots is non-const and trims.
		Array<double> critical = Polynomial{dn}.realRoots();
		std::sort(critical.begin(), critical.end());
		if (critical.isEmpty()) return {};

		const auto [lo, hi] = rootRange();
		const double threshold = zeroThreshold(std::max(std::abs(lo), std::abs(hi)));
		const double step = std::max(1e-15, (hi - lo) * 0.1 * 0.25);

		Array<double> values;
		values.reserve(critical.size());
		for (const double z : critical)
		{
			const double v = n.evaluate(z);
			// Snapping to exact zero lets the checks below treat a critical point as a double
			// root.
			values.push_back(std::abs(v) < threshold ? 0 : v);
		}

		struct Guess
		{
			double x, lo, hi;
		};
		Array<Guess> guesses;
		Array<double> roots;
		const uint64 last = critical.size() - 1;

		uint64 first = 0;
		if (values[0] == 0)
		{
			// A root touching zero at a critical point is counted twice.
			roots.push_back(critical[0]);
			roots.push_back(critical[0]);
			first = 1;
		}
		else if (Sign(values[0]) != Sign(n.evaluate(critical[0] - step) - values[0]))
		{
			// If moving left takes the value toward zero, a root lies in [lo, critical[0]].
			guesses.push_back({critical[0] - step, lo, critical[0]});
		}
		// Opposite signs at neighbouring critical points bracket one root. A zero at i + 1 is
		// recorded twice and skipped over.
		for (uint64 i = first; i < last; ++i)
		{
			if (values[i + 1] == 0)
			{
				roots.push_back(critical[i + 1]);
				roots.push_back(critical[i + 1]);
				++i;
			}
			else if (Sign(values[i]) != Sign(values[i + 1]))
			{
				guesses.push_back({(critical[i] + critical[i + 1]) * 0.5, critical[i], critical[i + 1]});
			}
		}
		if (values[last] != 0 && Sign(values[last]) != Sign(n.evaluate(critical[last] + step) - values[last]))
		{
			guesses.push_back({critical[last] + step, critical[last], hi});
		}
		for (const Guess& g : guesses)
		{
			// Each bracket gets at most 32 Newton steps, kept inside that bracket.
			roots.push_back(RefineRoot(g.x, n, dn, 32, g.lo, g.hi));
		}

		// A critical value under the threshold is not always a root: the threshold of a polynomial whose root
		// range is 0 is about its constant term.
		Array<double> kept;
		kept.reserve(roots.size());
		for (const double r : roots)
		{
			if (LeavesNoResidual(n, r)) kept.push_back(r);
		}
		return kept;
	}

	Array<double> Polynomial::rootsInRange(const double a, const double b) const
	{
		Array<double> roots;
		const auto add = [&](const Optional<double>& r) {
			if (r) roots.push_back(*r);
		};
		if (degree() < 1) return roots;
		if (degree() == 1)
		{
			add(bisect(a, b));
			return roots;
		}
		// The derivative's roots split [a, b] into monotone pieces, so each bisect finds at most
		// one root.
		const Array<double> critical = derivative().rootsInRange(a, b);
		if (critical.isEmpty())
		{
			add(bisect(a, b));
			return roots;
		}
		add(bisect(a, critical.front()));
		for (uint64 i = 0; i + 1 < critical.size(); ++i)
		{
			add(bisect(critical[i], critical[i + 1]));
		}
		add(bisect(critical.back(), b));
		return roots;
	}

	double RefineRoot(const double guess, const Polynomial& p, const Polynomial& dp, const int maxIterations, double lo,
	                  double hi) noexcept
	{
		// This is a relative tolerance of 1e-14 on the step.
		const double tol = std::pow(10.0, -14);
		double fLo = p.evaluate(lo), fHi = p.evaluate(hi);
		double previousDerivative = 0, previousStep = 0;
		double x = guess;
		if (maxIterations <= 0) return guess;

		double next = x;
		for (int i = 0; i < maxIterations; ++i)
		{
			double d = dp.evaluate(x);
			if (d == 0)
			{
				if (previousDerivative == 0) return 0;
				// A flat point reuses the previous slope.
				d = previousDerivative;
			}
			const double y = p.evaluate(x);
			double delta = y / d;
			next = x - delta;
			// Also stops when this step reverses the previous one, which ends two-point cycling.
			const auto converged = [&] { return std::abs(delta) <= std::abs(x) * tol || previousStep == (x - delta) - x; };
			if (converged()) return x;

			// The bracket end with the same sign as y moves to x. A y matching neither end returns
			// the Newton point.
			if (Sign(y) == Sign(fHi))
			{
				hi = x;
				fHi = y;
			}
			else if (Sign(y) == Sign(fLo))
			{
				lo = x;
				fLo = y;
			}
			else
			{
				return next;
			}

			// A Newton point outside the bracket is replaced by a midpoint, a quarter point or a
			// false-position point.
			if (next < lo || next > hi)
			{
				if (Sign(fLo) == Sign(fHi)) return x;
				const double dy = fHi - fLo, dx = hi - lo;
				double point;
				if (dy == 0)
				{
					point = lo + 0.5 * dx;
				}
				else if (std::abs(dy / std::min(fLo, fHi)) > 50)
				{
					point = std::abs(fHi) > std::abs(fLo) ? lo + dx * (0.5 - 0.25) : lo + dx * (0.5 + 0.25);
				}
				else
				{
					point = lo - (fLo / dy) * dx;
				}
				delta = x - point;
				next = point;
				if (converged()) return x;
			}

			// Records the step for the cycle check above.
			previousStep = x - next;
			x = next;
			previousDerivative = d;
		}
		return next;
	}
} // namespace orb
