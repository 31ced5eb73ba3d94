// Periodic waves and the easing curves for scripts. The 33 easings are the eleven base curves, each as In, Out
// and InOut; every formula keeps its order of operations, which decides the last bits of the results.
#include <cmath>
#include <string>
#include "ScriptShapes.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// This is 1 / (2π), so dividing by p * InvTwoPi multiplies the phase by 2π / p.
		constexpr double InvTwoPi = 0.15915494309189535;

		// The phase fmod(t, p) becomes an angle of one full turn per period, and the sine is moved
		// from [-1, 1] to [0, 1]. At t = p / 4 the result is 1.
		double Sine0_1(const double p, const double t) { return std::sin(std::fmod(t, p) / (p * InvTwoPi)) * 0.5 + 0.5; }
		// Gives 1 for the first half of each period and 0 for the second: with p = 2, t = 0.5
		// gives 1 and t = 1.5 gives 0.
		double Square0_1(const double p, const double t) { return (p * 0.5 > std::fmod(t, p)) ? 1.0 : 0.0; }
		double Triangle0_1(const double p, const double t)
		{
			// x runs from 0 to 2 over a period and is folded at 1: t = 0.75p gives x = 1.5 and so
			// 0.5.
			const double x = std::fmod(t, p) / (p * 0.5);
			return (x <= 1.0) ? x : 2.0 - x;
		}
		double Sawtooth0_1(const double p, const double t) { return std::fmod(t, p) / p; }
		double Jump0_1(const double p, const double t)
		{
			double x = std::fmod(t, p) / (p * 0.5);
			if (x > 1.0)
			{
				x = 2.0 - x;
			}
			// After the same fold, 2x - x² rises as a parabola to 1 at half period: x = 0.5 gives
			// 0.75.
			return (x + x) - x * x;
		}

		double Linear(const double t) { return t; }
		double Sine(const double t) { return 1.0 - std::cos(t * 1.5707963267948966); }
		double Quad(const double t) { return t * t; }
		double Cubic(const double t) { return (t * t) * t; }
		double Quart(const double t) { return (t * t) * (t * t); }
		double Quint(const double t) { return ((t * t) * (t * t)) * t; }
		// 2^(10(t - 1)) would give 2^-10 at t = 0, so that end is pinned to exactly 0.
		double Expo(const double t) { return (t == 0.0) ? 0.0 : std::exp2((t - 1.0) * 10.0); }
		double Circ(const double t) { return 1.0 - std::sqrt(1.0 - t * t); }
		// Expands to (s + 1)t³ - st² with s = 1.70158, which dips below 0 early: t = 0.5 gives
		// about -0.0877.
		double Back(const double t) { return (t * 2.70158 - 1.70158) * (t * t); }

		double ElasticCore(const double t, double a, const double p)
		{
			// Both ends are returned exactly rather than computed by the formula.
			if (t == 0.0)
			{
				return 0.0;
			}
			if (t == 1.0)
			{
				return 1.0;
			}
			double s = 0.0;
			// An amplitude under 1 is raised to 1 with a quarter-period shift; otherwise the shift
			// comes from asin(1 / a). Elastic passes a = 1, which takes the second branch: asin(1)
			// = π/2 times p / 2π, also p / 4.
			if (a < 1.0)
			{
				s = p * 0.25;
				a = 1.0;
			}
			else
			{
				s = std::asin(1.0 / a) * (p * InvTwoPi);
			}
			const double u = t - 1.0;
			return -((std::exp2(u * 10.0) * a) * std::sin(((u - s) * 6.283185307179586) / p));
		}
		double Elastic(const double t) { return ElasticCore(t, 1.0, 0.3); }

		// Built as an In curve by mirroring. u = 1 - x goes through four parabolas split at 4/11,
		// 8/11 and 10/11, and the result is subtracted from 1. For example, x = 0 lands in the
		// last piece: v = 1/22, 7.5625v² = 0.015625, and adding 0.984375 gives 1, so the result is
		// 0.
		double Bounce(const double x)
		{
			const double u = 1.0 - x;
			if (u < 0.36363636363636365)
			{
				return 1.0 - (u * 7.5625) * u;
			}
			if (u < 0.7272727272727273)
			{
				const double v = u + (-0.5454545454545454);
				return 1.0 - ((v * 7.5625) * v + 0.75);
			}
			if (u < 0.9090909090909091)
			{
				const double v = u + (-0.8181818181818182);
				return 1.0 - ((v * 7.5625) * v + 0.9375);
			}
			const double v = u + (-0.9545454545454546);
			return 1.0 - ((v * 7.5625) * v + 0.984375);
		}

		using Curve = double (*)(double);
		// Point reflection of the In curve: EaseOut<Quad>(0.25) = 1 - 0.75² = 0.4375.
		template <Curve In> double EaseOut(const double t) { return 1.0 - In(1.0 - t); }
		template <Curve In> double EaseInOut(const double t)
		{
			// The first half is the In curve squeezed into [0, 0.5] and the second is the Out
			// curve in [0.5, 1]. At t = 0.5 both give 0.5 when In(1) is 1.
			return (t < 0.5) ? In(t + t) * 0.5 : (1.0 - In(1.0 - ((t + t) - 1.0))) * 0.5 + 0.5;
		}

		// Holds one base curve's three script wrappers under a single name.
		struct Kind
		{
			const char* name;
			BoundFunction in, out, inOut;
		};

		template <Curve In> Kind Forms(const char* name)
		{
			return {name, Generic<In>(), Generic<&EaseOut<In>>(), Generic<&EaseInOut<In>>()};
		}
	} // namespace

	// The default time argument is evaluated by the script at each call, so Periodic::Sine0_1(2)
	// follows the scene clock.
	void RegisterPeriodic(asIScriptEngine* engine)
	{
		engine->SetDefaultNamespace("Periodic");
		RegisterGenericFunctions(engine, {
		         {"double Sine0_1(double, double = Scene::Time())", Generic<&Sine0_1>()},
		         {"double Square0_1(double, double = Scene::Time())", Generic<&Square0_1>()},
		         {"double Triangle0_1(double, double = Scene::Time())", Generic<&Triangle0_1>()},
		         {"double Sawtooth0_1(double, double = Scene::Time())", Generic<&Sawtooth0_1>()},
		         {"double Jump0_1(double, double = Scene::Time())", Generic<&Jump0_1>()},
		     });
		engine->SetDefaultNamespace("");
	}

	void RegisterEasing(asIScriptEngine* engine)
	{
		const Kind kinds[] = {
		    Forms<&Linear>("Linear"), Forms<&Sine>("Sine"),   Forms<&Quad>("Quad"),   Forms<&Cubic>("Cubic"),
		    Forms<&Quart>("Quart"),   Forms<&Quint>("Quint"), Forms<&Expo>("Expo"),   Forms<&Circ>("Circ"),
		    Forms<&Back>("Back"),     Forms<&Elastic>("Elastic"), Forms<&Bounce>("Bounce"),
		};
		// Registers every EaseIn form first, then EaseOut, then EaseInOut, with names joined as in
		// EaseInOutQuad. No namespace is set here, so they land in the current default one.
		for (const auto& [prefix, form] : {std::pair{"EaseIn", &Kind::in}, {"EaseOut", &Kind::out}, {"EaseInOut", &Kind::inOut}})
		{
			for (const Kind& kind : kinds)
			{
				const std::string declaration = std::string{"double "} + prefix + kind.name + "(double)";
				// The member pointer picks the wrapper that matches this prefix.
				const BoundFunction& function = kind.*form;
				KeepDirectCall(engine, engine->RegisterGlobalFunction(declaration.c_str(), function, asCALL_GENERIC), function.direct);
			}
		}
	}
} // namespace orb::script
