// Time values, clocks, stopwatches and timers for scripts.
#include <angelscript.h>
#include <new>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "foundation/Date.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Duration.hpp"
#include "foundation/Stopwatch.hpp"
#include "foundation/Time.hpp"
#include "foundation/Timer.hpp"
#include "runtime/IntervalClock.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// The object pointer comes last, to match asCALL_CDECL_OBJLAST. Construct<T> with no A is
		// the default constructor. Construct<DateTime, I, ...> forwards each script argument to
		// T's constructor in order.
		template <class T, class... A> void Construct(A... args, T* self) { new (self) T(args...); }
		// Copy construction in place, for the "void f(const T& in)" behaviours.
		template <class T> void CopyConstruct(const T& other, T* self) { new (self) T(other); }
		// Paired with every clock, Stopwatch, CustomStopwatch and Timer registration as the
		// asBEHAVE_DESTRUCT behaviour.
		template <class T> void Destruct(T*) {}

		// This script engine's compiler fails an internal check when a declaration without arguments reaches a
		// constructor through its default arguments, so the no-argument form is its own constructor and the
		// first argument of the other has no default.
		template <class T> void DefaultConstructor(asIScriptEngine* engine, const char* type)
		{
			// The object pointer comes last, matching Construct<T>.
			engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(Construct<T>),
			                                asCALL_CDECL_OBJLAST);
		}

		// Adapts the member format(pattern) to the object-last calling convention used by the
		// format registrations.
		template <class T> String FormatWith(const String& pattern, const T* self) { return self->format(pattern); }
		// The object-last adapter for opEquals. It uses T's operator==.
		template <class T> bool EqualTo(const T& other, const T* self) { return *self == other; }

		// Chronological: the fields compared in order, from the year down.
		template <class T, std::size_t N> int32 CompareFields(const T& other, const T* self)
		{
			// Reads N int32 values starting at year, stepping through memory in order. For Date
			// this is year, month and day; for DateTime it is the seven declared fields.
			const int32* a = &self->year;
			const int32* b = &other.year;
			for (std::size_t i = 0; i < N; ++i)
			{
				if (a[i] != b[i])
				{
					// The first differing field decides. For example, fields (5, 3, 9) against (5,
					// 4, 1) return -1 at the second field, and the third is never looked at.
					return (a[i] < b[i]) ? -1 : 1;
				}
			}
			// All N fields are equal, so the values are the same instant.
			return 0;
		}

		// The offset is signed: west of UTC reaches the script as a negative number in the uint64.
		uint64 UTCOffsetMinutes() { return static_cast<uint64>(static_cast<int64>(Time::UTCOffsetMinutes())); }

		// Every row is registered with asCALL_CDECL_OBJLAST, so each function passed here must
		// take the object pointer as its last parameter.
		void Behaviour(asIScriptEngine* engine, const char* type, const asEBehaviours b,
		               const std::initializer_list<Binding> rows)
		{
			for (const Binding& row : rows)
			{
				engine->RegisterObjectBehaviour(type, b, row.declaration, row.function, asCALL_CDECL_OBJLAST);
			}
		}

		// One calling convention for every row in the list. Callers group their rows by
		// convention: asMETHOD rows with asCALL_THISCALL, Generic rows with asCALL_GENERIC.
		void Methods(asIScriptEngine* engine, const char* type, const asECallConvTypes convention,
		             const std::initializer_list<Binding> rows)
		{
			for (const Binding& row : rows)
			{
				engine->RegisterObjectMethod(type, row.declaration, row.function, convention);
			}
		}

		// Registers plain functions in the namespace `space`, so a script calls Date::Today(). The
		// namespace is reset to "" afterwards, so later registrations are global.
		void Functions(asIScriptEngine* engine, const char* space, const std::initializer_list<Binding> rows)
		{
			engine->SetDefaultNamespace(space);
			for (const Binding& row : rows)
			{
				engine->RegisterGlobalFunction(row.declaration, row.function, asCALL_CDECL);
			}
			engine->SetDefaultNamespace("");
		}

		// The unit readings Stopwatch and Timer share, in their registration order.
		template <class T> void RegisterUnitReadings(asIScriptEngine* engine, const char* type)
		{
			// Each unit comes as int32, int64 and double, except microseconds, which is int64 for
			// both us and us64. These go through the generic convention.
			Methods(engine, type, asCALL_GENERIC,
			        {
			            {"int32 d() const", Generic<&T::d>()},       {"int64 d64() const", Generic<&T::d64>()},
			            {"double dF() const", Generic<&T::dF>()},    {"int32 h() const", Generic<&T::h>()},
			            {"int64 h64() const", Generic<&T::h64>()},   {"double hF() const", Generic<&T::hF>()},
			            {"int32 min() const", Generic<&T::min>()},   {"int64 min64() const", Generic<&T::min64>()},
			            {"double minF() const", Generic<&T::minF>()}, {"int32 s() const", Generic<&T::s>()},
			            {"int64 s64() const", Generic<&T::s64>()},   {"double sF() const", Generic<&T::sF>()},
			            {"int32 ms() const", Generic<&T::ms>()},     {"int64 ms64() const", Generic<&T::ms64>()},
			            {"double msF() const", Generic<&T::msF>()},  {"int64 us() const", Generic<&T::us>()},
			            {"int64 us64() const", Generic<&T::us64>()}, {"double usF() const", Generic<&T::usF>()},
			        });
		}

		// The states both measure: paused, running, started; and the formatted reading last.
		template <class T> void RegisterStateMethods(asIScriptEngine* engine, const char* type)
		{
			// Registered with asCALL_THISCALL, so the member pointers must be T's own
			// non-overloaded members.
			Methods(engine, type, asCALL_THISCALL,
			        {
			            {"bool isStarted() const", asMETHOD(T, isStarted)},
			            {"bool isPaused() const", asMETHOD(T, isPaused)},
			            {"bool isRunning() const", asMETHOD(T, isRunning)},
			            {"void pause()", asMETHOD(T, pause)},
			            {"void resume()", asMETHOD(T, resume)},
			        });
		}

		template <class T> void FormatMethod(asIScriptEngine* engine, const char* type)
		{
			// The script default pattern is "H:mm:ss.xx". FormatWith<T> receives the pattern and
			// the object pointer last.
			engine->RegisterObjectMethod(type, "String format(const String& in format = \"H:mm:ss.xx\")",
			                             asFUNCTION(FormatWith<T>), asCALL_CDECL_OBJLAST);
		}

		// `elapsed` is the script declaration for C::elapsed, so each clock names its reading
		// differently (ms, us, cycles) while they all bind the same member.
		template <class C> void RegisterClock(asIScriptEngine* engine, const char* type, const char* elapsed)
		{
			Behaviour(engine, type, asBEHAVE_CONSTRUCT, {{"void f()", asFUNCTION(Construct<C>)}});
			Behaviour(engine, type, asBEHAVE_DESTRUCT, {{"void f()", asFUNCTION(Destruct<C>)}});
			Methods(engine, type, asCALL_THISCALL,
			        {
			            {elapsed, asMETHOD(C, elapsed)},
			            {"void log() const", asMETHOD(C, log)},
			            {"void print() const", asMETHOD(C, print)},
			        });
		}
	} // namespace

	void RegisterDuration(asIScriptEngine* engine)
	{
		// The script default gives Duration{0.0}. Copy and from-double construction also go
		// through object-last adapters.
		Behaviour(engine, "Duration", asBEHAVE_CONSTRUCT,
		          {
		              {"void f()", asFUNCTION(+[](Duration* self) { new (self) Duration{0.0}; })},
		              {"void f(const Duration &in)", asFUNCTION(CopyConstruct<Duration>)},
		              {"void f(double)", asFUNCTION((Construct<Duration, double>))},
		          });
		// asMETHODPR picks the const, no-argument overload of count that returns double.
		engine->RegisterObjectMethod("Duration", "double count() const", asMETHODPR(Duration, count, () const, double),
		                             asCALL_THISCALL);
	}

	void RegisterDate(asIScriptEngine* engine)
	{
		// year, month and day are registered as direct fields at their native offsets. Script
		// writes change the Date itself.
		engine->RegisterObjectProperty("Date", "int32 year", asOFFSET(Date, year));
		engine->RegisterObjectProperty("Date", "int32 month", asOFFSET(Date, month));
		engine->RegisterObjectProperty("Date", "int32 day", asOFFSET(Date, day));
		Behaviour(engine, "Date", asBEHAVE_CONSTRUCT,
		          {
		              // Every field 0, unlike the engine's default of 1 January.
		              {"void f()", asFUNCTION(+[](Date* self) { new (self) Date(0, 0, 0); })},
		              {"void f(const Date& in)", asFUNCTION(CopyConstruct<Date>)},
		              {"void f(int32 year, int32 month = 1, int32 day = 1)", asFUNCTION((Construct<Date, int32, int32, int32>))},
		          });
		// These queries are the engine Date's own members, called through asCALL_THISCALL.
		Methods(engine, "Date", asCALL_THISCALL,
		        {
		            {"bool isToday() const", asMETHOD(Date, isToday)},
		            {"bool isLeapYear() const", asMETHOD(Date, isLeapYear)},
		            {"int32 daysInMonth() const", asMETHOD(Date, daysInMonth)},
		            {"int32 daysInYear() const", asMETHOD(Date, daysInYear)},
		            {"bool isValid() const", asMETHOD(Date, isValid)},
		        });
		// These rows use the object-last adapters. opCmp compares the three fields from year down
		// through CompareFields.
		Methods(engine, "Date", asCALL_CDECL_OBJLAST,
		        {
		            {"String format(const String& in format = \"yyyy/M/d\") const", asFUNCTION(FormatWith<Date>)},
		            {"bool opEquals(const Date& in) const", asFUNCTION(EqualTo<Date>)},
		            {"int32 opCmp(const Date& in) const", asFUNCTION((CompareFields<Date, 3>))},
		        });
		// Registered as Date::Yesterday(), Date::Today() and Date::Tomorrow() in scripts.
		Functions(engine, "Date",
		          {
		              {"Date Yesterday()", asFUNCTION(Date::Yesterday)},
		              {"Date Today()", asFUNCTION(Date::Today)},
		              {"Date Tomorrow()", asFUNCTION(Date::Tomorrow)},
		          });
	}

	void RegisterDateTime(asIScriptEngine* engine)
	{
		// All seven fields are exposed at their offsets. The same fields are what
		// CompareFields<DateTime, 7> walks.
		engine->RegisterObjectProperty("DateTime", "int32 year", asOFFSET(DateTime, year));
		engine->RegisterObjectProperty("DateTime", "int32 month", asOFFSET(DateTime, month));
		engine->RegisterObjectProperty("DateTime", "int32 day", asOFFSET(DateTime, day));
		engine->RegisterObjectProperty("DateTime", "int32 hour", asOFFSET(DateTime, hour));
		engine->RegisterObjectProperty("DateTime", "int32 minute", asOFFSET(DateTime, minute));
		engine->RegisterObjectProperty("DateTime", "int32 second", asOFFSET(DateTime, second));
		engine->RegisterObjectProperty("DateTime", "int32 milliseconds", asOFFSET(DateTime, milliseconds));
		using I = int32;
		// The field-wise form needs year, month and day. The time parts default to 0. The
		// Date-based form takes the date plus the same optional time parts.
		Behaviour(engine, "DateTime", asBEHAVE_CONSTRUCT,
		          {
		              {"void f()", asFUNCTION(Construct<DateTime>)},
		              {"void f(const DateTime& in)", asFUNCTION(CopyConstruct<DateTime>)},
		              {"void f(int32 year, int32 month, int32 day, int32 _hour = 0, int32 minute = 0, int32 second = 0, "
		               "int32 milliseconds = 0)",
		               asFUNCTION((Construct<DateTime, I, I, I, I, I, I, I>))},
		              {"void f(const Date& in date, int32 _hour = 0, int32 minute = 0, int32 second = 0, int32 milliseconds = 0)",
		               asFUNCTION((Construct<DateTime, const Date&, I, I, I, I>))},
		          });
		Methods(engine, "DateTime", asCALL_CDECL_OBJLAST,
		        {
		            {"bool isValid() const", asFUNCTION(+[](const DateTime* self) {
			             // Checks the date part with Date::isValid, then hour 0 to 23, minute and
			             // second 0 to 59, and milliseconds 0 to 999. For example, hour 24 makes
			             // it false.
			             return self->date().isValid() && (self->hour >= 0) && (self->hour <= 23) &&
			                    (self->minute >= 0) && (self->minute <= 59) && (self->second >= 0) &&
			                    (self->second <= 59) && (self->milliseconds >= 0) && (self->milliseconds <= 999);
		             })},
		            {"String format(const String& in format = \"yyyy/M/d HH:mm:ss\") const", asFUNCTION(FormatWith<DateTime>)},
		            {"bool opEquals(const DateTime& in) const", asFUNCTION(EqualTo<DateTime>)},
		            {"int32 opCmp(const DateTime& in) const", asFUNCTION((CompareFields<DateTime, 7>))},
		        });
		// Registered as DateTime::Now() and DateTime::NowUTC().
		Functions(engine, "DateTime",
		          {
		              {"DateTime Now()", asFUNCTION(DateTime::Now)},
		              {"DateTime NowUTC()", asFUNCTION(DateTime::NowUTC)},
		          });
	}

	void RegisterTime(asIScriptEngine* engine)
	{
		// Every reading reaches scripts as uint64 in the Time namespace. UTCOffsetMinutes goes
		// through the local wrapper that keeps the sign in the bit pattern.
		Functions(engine, "Time",
		          {
		              {"uint64 GetSec()", asFUNCTION(Time::GetSec)},
		              {"uint64 GetMillisec()", asFUNCTION(Time::GetMillisec)},
		              {"uint64 GetMicrosec()", asFUNCTION(Time::GetMicrosec)},
		              {"uint64 GetNanosec()", asFUNCTION(Time::GetNanosec)},
		              {"uint64 GetSecSinceEpoch()", asFUNCTION(Time::GetSecSinceEpoch)},
		              {"uint64 GetMillisecSinceEpoch()", asFUNCTION(Time::GetMillisecSinceEpoch)},
		              {"uint64 GetMicrosecSinceEpoch()", asFUNCTION(Time::GetMicrosecSinceEpoch)},
		              {"uint64 UTCOffsetMinutes()", asFUNCTION(UTCOffsetMinutes)},
		          });
	}

	void RegisterStopwatch(asIScriptEngine* engine)
	{
		// Registered first as its own behaviour, so the bool constructor below can leave
		// startImmediately without a default.
		DefaultConstructor<Stopwatch>(engine, "Stopwatch");
		// The Duration form starts from that duration and stays stopped unless startImmediately is
		// true.
		Behaviour(engine, "Stopwatch", asBEHAVE_CONSTRUCT,
		          {
		              {"void f(bool startImmediately)", asFUNCTION((Construct<Stopwatch, bool>))},
		              {"void f(const Duration& in, bool startImmediately = false)",
		               asFUNCTION((Construct<Stopwatch, const Duration&, bool>))},
		          });
		Behaviour(engine, "Stopwatch", asBEHAVE_DESTRUCT, {{"void f()", asFUNCTION(Destruct<Stopwatch>)}});
		engine->RegisterObjectMethod("Stopwatch", "void start()", asMETHOD(Stopwatch, start), asCALL_THISCALL);
		RegisterUnitReadings<Stopwatch>(engine, "Stopwatch");
		// elapsed returns a Duration value, so it goes through the generic convention rather than
		// asCALL_THISCALL.
		engine->RegisterObjectMethod("Stopwatch", "Duration elapsed() const", Generic<&Stopwatch::elapsed>(),
		                             asCALL_GENERIC);
		RegisterStateMethods<Stopwatch>(engine, "Stopwatch");
		// restart has a single signature on Stopwatch, unlike Timer's, so plain asMETHOD is
		// enough.
		Methods(engine, "Stopwatch", asCALL_THISCALL,
		        {
		            {"void reset()", asMETHOD(Stopwatch, reset)},
		            {"void restart()", asMETHOD(Stopwatch, restart)},
		            {"void set(const Duration& in)", asMETHOD(Stopwatch, set)},
		        });
		// Adds format last, with its "H:mm:ss.xx" default.
		FormatMethod<Stopwatch>(engine, "Stopwatch");
	}

	void RegisterCustomStopwatch(asIScriptEngine* engine)
	{
		// CustomStopwatch gets only construction, destruction and ms(): no start, state or format
		// methods.
		DefaultConstructor<CustomStopwatch>(engine, "CustomStopwatch");
		Behaviour(engine, "CustomStopwatch", asBEHAVE_CONSTRUCT,
		          {{"void f(bool startImmediately)", asFUNCTION((Construct<CustomStopwatch, bool>))}});
		Behaviour(engine, "CustomStopwatch", asBEHAVE_DESTRUCT, {{"void f()", asFUNCTION(Destruct<CustomStopwatch>)}});
		engine->RegisterObjectMethod("CustomStopwatch", "int32 ms() const", asMETHOD(CustomStopwatch, ms), asCALL_THISCALL);
	}

	void RegisterTimer(asIScriptEngine* engine)
	{
		// As for Stopwatch, the no-argument constructor stands alone. Both other constructors take
		// the length first and default startImmediately to false.
		DefaultConstructor<Timer>(engine, "Timer");
		Behaviour(engine, "Timer", asBEHAVE_CONSTRUCT,
		          {
		              {"void f(double timeSec, bool startImmediately = false)", asFUNCTION((Construct<Timer, double, bool>))},
		              {"void f(const Duration& in, bool startImmediately = false)",
		               asFUNCTION((Construct<Timer, const Duration&, bool>))},
		          });
		Behaviour(engine, "Timer", asBEHAVE_DESTRUCT, {{"void f()", asFUNCTION(Destruct<Timer>)}});
		engine->RegisterObjectMethod("Timer", "void start()", asMETHOD(Timer, start), asCALL_THISCALL);
		RegisterUnitReadings<Timer>(engine, "Timer");
		// Both return Duration values, so they use the generic convention like Stopwatch::elapsed.
		Methods(engine, "Timer", asCALL_GENERIC,
		        {
		            {"Duration duration() const", Generic<&Timer::duration>()},
		            {"Duration remaining() const", Generic<&Timer::remaining>()},
		        });
		Methods(engine, "Timer", asCALL_THISCALL,
		        {
		            {"double progress1_0() const", asMETHOD(Timer, progress1_0)},
		            {"double progress0_1() const", asMETHOD(Timer, progress0_1)},
		            {"bool reachedZero() const", asMETHOD(Timer, reachedZero)},
		        });
		RegisterStateMethods<Timer>(engine, "Timer");
		// Timer::restart is overloaded, so asMETHODPR names each signature: no argument, or a new
		// Duration.
		Methods(engine, "Timer", asCALL_THISCALL,
		        {
		            {"void restart()", asMETHODPR(Timer, restart, (), void)},
		            {"void restart(const Duration& in)", asMETHODPR(Timer, restart, (const Duration&), void)},
		            {"void set(const Duration& in)", asMETHOD(Timer, set)},
		        });
		FormatMethod<Timer>(engine, "Timer");
	}

	// A script reads MillisecClock through ms(). The three clocks differ only in the name given to
	// elapsed.
	void RegisterMillisecClock(asIScriptEngine* engine) { RegisterClock<MillisecClock>(engine, "MillisecClock", "uint64 ms() const"); }
	void RegisterMicrosecClock(asIScriptEngine* engine) { RegisterClock<MicrosecClock>(engine, "MicrosecClock", "uint64 us() const"); }
	void RegisterRDTSCClock(asIScriptEngine* engine) { RegisterClock<RDTSCClock>(engine, "RDTSCClock", "uint64 cycles() const"); }
} // namespace orb::script
