// A host's abort of the context a script runs on reaches the script code run on that script's behalf on other
// contexts: contexts of the engine's pool (destructors during an exception's unwinding or clean-up, calls the
// running context cannot nest, calls a registered function makes), calls nested in those, and pooled contexts
// asked for by those in turn. Such code that never ends would otherwise hang the host. Wherever an abort lands, what
// the aborted code made for its calls is released.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		using namespace AngelScript;
		using Clock = std::chrono::steady_clock;

		// Far beyond what any of these runs takes on a busy machine; a child still running then has hung.
		constexpr auto VmAbortWaitLimit = std::chrono::seconds{20};
		constexpr unsigned VmAbortAlarmSeconds = 30;

		// Set by the script just before it enters the code that never ends, so that the host's abort lands there.
		std::atomic<bool> VmAbortSpinningNow{false};
		void VmAbortSpinning() { VmAbortSpinningNow = true; }

		// Runs `work` on a context asked of the engine, as an application's registered function does when it calls
		// back into the script.
		void VmAbortCallOnPooled(asIScriptFunction* work)
		{
			asIScriptEngine* engine = work->GetEngine();
			if (asIScriptContext* context = engine->RequestContext())
			{
				if (context->Prepare(work) >= 0)
				{
					context->Execute();
				}
				engine->ReturnContext(context);
			}
			work->Release();
		}

		// The engine's pool: returned contexts are handed out again, so a context left unsound by an abort in the
		// middle of a destructor shows in the next script's destructors.
		struct VmAbortPool
		{
			std::vector<asIScriptContext*> idle;
			int handedOutAgain = 0;
		} VmAbortContexts;

		asIScriptContext* VmAbortRequest(asIScriptEngine* engine, void*)
		{
			if (VmAbortContexts.idle.empty())
			{
				return engine->CreateContext();
			}
			asIScriptContext* context = VmAbortContexts.idle.back();
			VmAbortContexts.idle.pop_back();
			++VmAbortContexts.handedOutAgain;
			return context;
		}

		void VmAbortReturn(asIScriptEngine*, asIScriptContext* context, void*) { VmAbortContexts.idle.push_back(context); }

		// Runs `int Main()` on this thread while a host thread aborts its context once the script reports that it
		// spins (or after the wait limit). Main's clean-up (the destructors of what an uncaught exception left) runs
		// while the host still watches. The state Execute gave.
		int VmAbortRunWhileTheHostAborts(asIScriptEngine* engine, asIScriptFunction* main)
		{
			VmAbortSpinningNow = false;
			std::atomic<bool> ended{false};
			asIScriptContext* context = engine->CreateContext();
			context->Prepare(main);
			std::thread host{[&] {
				const Clock::time_point end = Clock::now() + VmAbortWaitLimit;
				while (!VmAbortSpinningNow && !ended && (Clock::now() < end))
				{
					std::this_thread::sleep_for(std::chrono::milliseconds{1});
				}
				context->Abort();
			}};
			const int state = context->Execute();
			context->Unprepare();
			ended = true;
			host.join();
			context->Release();
			return state;
		}

		// A registered value type whose construction, the application's code, counts itself; at a chosen count it
		// aborts the context the script was started on, as a host's abort landing then would.
		struct VmAbortCounts
		{
			asIScriptContext* root = nullptr;
			uint64 made = 0;
			uint64 destroyed = 0;
			uint64 abortAt = 0;
		} VmAbortTally;

		void VmAbortConstruct(int32* self)
		{
			*self = 0;
			if (++VmAbortTally.made == VmAbortTally.abortAt)
			{
				VmAbortTally.root->Abort();
			}
		}
		void VmAbortCopy(const int32& other, int32* self)
		{
			VmAbortConstruct(self);
			*self = other;
		}
		void VmAbortDestruct(int32*) { ++VmAbortTally.destroyed; }
		int32* VmAbortAssign(const int32& other, int32* self)
		{
			*self = other;
			return self;
		}

		void VmAbortRegisterCounted(asIScriptEngine* engine)
		{
			engine->RegisterObjectType("Counted", sizeof(int32), asOBJ_VALUE | asOBJ_APP_PRIMITIVE);
			engine->RegisterObjectBehaviour("Counted", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(VmAbortConstruct),
			                                asCALL_CDECL_OBJLAST);
			engine->RegisterObjectBehaviour("Counted", asBEHAVE_CONSTRUCT, "void f(const Counted&in)",
			                                asFUNCTION(VmAbortCopy), asCALL_CDECL_OBJLAST);
			engine->RegisterObjectBehaviour("Counted", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(VmAbortDestruct),
			                                asCALL_CDECL_OBJLAST);
			engine->RegisterObjectMethod("Counted", "Counted& opAssign(const Counted&in)", asFUNCTION(VmAbortAssign),
			                             asCALL_CDECL_OBJLAST);
		}

		// Counts line cues (function entries and statements) on the script's context and on every context the engine
		// hands out for it, and aborts the script's context at the chosen one, as a host's abort landing there would.
		struct VmAbortCues
		{
			asIScriptContext* root = nullptr;
			uint64 seen = 0;
			uint64 abortAt = 0;
		} VmAbortCueTally;

		void VmAbortAtCue(asIScriptContext*, VmAbortCues* cues)
		{
			if (++cues->seen == cues->abortAt)
			{
				cues->root->Abort();
			}
		}

		asIScriptContext* VmAbortRequestCounting(asIScriptEngine* engine, void*)
		{
			asIScriptContext* context = engine->CreateContext();
			context->SetLineCallback(asFUNCTION(VmAbortAtCue), &VmAbortCueTally, asCALL_CDECL);
			return context;
		}

		void VmAbortReturnCounting(asIScriptEngine*, asIScriptContext* context, void*) { context->Release(); }

		// A context asked of the engine while the script runs, kept by the application with the work it is to run.
		struct VmAbortKeptContext
		{
			asIScriptContext* context = nullptr;
			asIScriptFunction* work = nullptr;
		} VmAbortKept;

		void VmAbortKeep(asIScriptFunction* work) { VmAbortKept = {work->GetEngine()->RequestContext(), work}; }

		// The script library's memory while a test watches: a block it allocated meanwhile and frees is filled with
		// 0xFF and kept until the watch ends, so that reading a freed context sees nonsense (an abort flag reads as
		// set) rather than what it held, and no other object can take its place.
		struct VmAbortFreedBlocks
		{
			std::unordered_map<void*, std::size_t> sizes;
			std::vector<void*> kept;
		} VmAbortFreed;

		void* VmAbortAllocate(const std::size_t size)
		{
			void* block = std::malloc(size);
			if (block)
			{
				VmAbortFreed.sizes[block] = size;
			}
			return block;
		}

		void VmAbortFree(void* block)
		{
			const auto found = VmAbortFreed.sizes.find(block);
			if (found == VmAbortFreed.sizes.end())
			{
				std::free(block);
				return;
			}
			std::memset(block, 0xFF, found->second);
			VmAbortFreed.kept.push_back(block);
			VmAbortFreed.sizes.erase(found);
		}

		struct VmAbortWatchFreed
		{
			VmAbortWatchFreed() { asSetGlobalMemoryFunctions(VmAbortAllocate, VmAbortFree); }
			~VmAbortWatchFreed()
			{
				asResetGlobalMemoryFunctions();
				for (void* block : VmAbortFreed.kept)
				{
					std::free(block);
				}
				VmAbortFreed = {};
			}
			VmAbortWatchFreed(const VmAbortWatchFreed&) = delete;
			VmAbortWatchFreed& operator=(const VmAbortWatchFreed&) = delete;
		};
	} // namespace

	class ScriptVmAbortTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			ScriptHostTest::SetUp();
			asIScriptEngine* engine = host.getEngine();
			ASSERT_GE(engine->RegisterGlobalFunction("void Spinning()", asFUNCTION(VmAbortSpinning), asCALL_CDECL), 0);
			ASSERT_GE(engine->RegisterFuncdef("void PooledWork()"), 0);
			ASSERT_GE(engine->RegisterGlobalFunction("void CallOnPooled(PooledWork@)", asFUNCTION(VmAbortCallOnPooled),
			                                         asCALL_CDECL),
			          0);
			VmAbortRegisterCounted(engine);
		}
	};

	using ScriptVmAbortDeathTest = ScriptVmAbortTest;

	// Each row's Main reaches code that never ends on a context other than its own; the host aborts Main's context
	// from another thread once that code runs. Run in a child under an alarm, since a hang is the fault: the run
	// ends with the row's state, and the host then builds and runs another script whose destructors reuse the
	// pooled contexts (the one aborted among them) to the end.
	TEST_F(ScriptVmAbortDeathTest, AHostsAbortEndsCodeRunOnOtherContextsForTheScript)
	{
		const char* const prelude = R"(
class Endless { ~Endless() { Spinning(); for (;;) {} } }
int Raise() { int zero = 0; return 1 / zero; }
)";
		const struct
		{
			const char* what;
			const char* code;
			int state;
		} rows[] = {
		    {"a destructor run while a caught exception unwinds",
		     "int f() { Endless e; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a local's destructor run when the stack of an uncaught exception is cleaned up",
		     "int Main() { Endless e; return Raise(); }", asEXECUTION_EXCEPTION},
		    {"the object a global holds, released by a destructor run while unwinding (a call nested in it)",
		     "Endless@ held;\n"
		     "class D { ~D() { @held = null; } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { @held = Endless(); try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a destructor whose loop comes after a nested call it made (a container making a script object)",
		     "class K { int v; K() { v = 1; } }\n"
		     "class D { ~D() { Array<K> a(1); Spinning(); for (int i = 0; ; i += a[0].v) {} } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a script constructor called by a container in a destructor run while unwinding",
		     "class K { K() { Spinning(); for (;;) {} } }\n"
		     "class D { ~D() { Array<K> a(2); } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a script opAssign called by a container's copy in a destructor run while unwinding",
		     "class K { int v; K& opAssign(const K&in o) { Spinning(); for (;;) {} return this; } }\n"
		     "class D { ~D() { Array<K> a(2); Array<K> b; b = a; } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a sort's comparer in a destructor run while unwinding",
		     "class D { ~D() { Array<int> a = {2, 1}; a.sort(function(x, y) { Spinning(); for (;;) {} return x < y; }); } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a destructor run while an exception caught inside a destructor unwinds",
		     "void g() { Endless e; Raise(); }\n"
		     "class D { ~D() { try { g(); } catch {} } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a local's destructor when a destructor's uncaught exception is cleaned up",
		     "class D { ~D() { Endless e; Raise(); } }\n"
		     "int f() { D d; return Raise(); }\n"
		     "int Main() { try { f(); } catch {} return 7; }",
		     asEXECUTION_ABORTED},
		    {"a callback a registered function runs on a context of its own",
		     "int Main() { CallOnPooled(function() { Spinning(); for (;;) {} }); return 7; }", asEXECUTION_ABORTED},
		    {"a destructor run while unwinding, in a callback a registered function runs on a context of its own",
		     "int f() { Endless e; return Raise(); }\n"
		     "int Main() { CallOnPooled(function() { try { f(); } catch {} }); return 7; }",
		     asEXECUTION_ABORTED},
		};
		const char* const next = R"(
int made = 0;
int ended = 0;
class F { F() { ++made; } ~F() { for (int i = 0; i < 10; ++i) {} ++ended; } }
int f() { F x; int zero = 0; return 1 / zero; }
int Main() { int caught = 0; for (int i = 0; i < 3; ++i) { try { f(); } catch { ++caught; } } return caught * 100 + made * 10 + ended; }
)";
		for (const auto& row : rows)
		{
			SCOPED_TRACE(row.what);
			const AssetID id = compile(std::string{prelude} + row.code);
			ASSERT_NE(id, 0u) << compileErrors;
			EXPECT_EXIT(
			    {
				    ::alarm(VmAbortAlarmSeconds);
				    asIScriptEngine* engine = host.getEngine();
				    engine->SetContextCallbacks(VmAbortRequest, VmAbortReturn, nullptr);
				    const int state = VmAbortRunWhileTheHostAborts(engine, host.getFunction(id, U"int Main()"));
				    const bool reached = VmAbortSpinningNow;
				    const int handedOutBefore = VmAbortContexts.handedOutAgain;
				    const AssetID nextId = compile(next);
				    const Run after = nextId ? run(nextId) : Run{};
				    std::fprintf(stderr, "state %d, endless code reached %d, next script %d (%s), pooled contexts reused %d\n",
				                 state, reached, after.result, compileErrors.c_str(),
				                 VmAbortContexts.handedOutAgain - handedOutBefore);
				    const bool sound = (state == row.state) && reached && (after.result == 333) &&
				                       (VmAbortContexts.handedOutAgain > handedOutBefore);
				    std::_Exit(sound ? 0 : 1);
			    },
			    ::testing::ExitedWithCode(0), "");
			host.release(id);
		}
	}

	// A container making a registered type's elements (the application's code, which runs no script line) stops
	// within 1,024 elements of an abort of the context the script was started on when it works in a destructor on a
	// pooled context during an exception's unwinding; the script then ends aborted, and what was made is released.
	TEST_F(ScriptVmAbortTest, ContainerWorkOnAPooledContextStopsAtTheAbortOfTheScript)
	{
		const AssetID id = compile(R"(
class D { ~D() { Array<Counted> a; a.resize(1 << 22); } }
int f() { D d; int zero = 0; return 1 / zero; }
int Main() { try { f(); } catch {} return 7; }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		asIScriptContext* context = host.getEngine()->CreateContext();
		VmAbortTally = {context, 0, 0, 1000};
		context->Prepare(host.getFunction(id, U"int Main()"));
		EXPECT_EQ(context->Execute(), asEXECUTION_ABORTED);
		context->Release();
		// Far fewer than the 2^22 asked for; more than the 1,024 between two looks.
		EXPECT_LT(VmAbortTally.made, VmAbortTally.abortAt + 4096);
		EXPECT_EQ(VmAbortTally.destroyed, VmAbortTally.made) << "every element made was released";
		host.release(id);
	}

	// Each row runs a chain of script constructors whose arguments are objects and values taken by value, first to
	// its end, then once for every line cue it passed (on its context and those the engine handed out for it) with
	// the host's abort landing there, and once for every Counted it made with the abort landing in that native
	// constructor. However the abort lands, releasing the script's context and collecting garbage leaves no Counted
	// alive: every script object holds one, and the arguments carry more.
	TEST_F(ScriptVmAbortTest, AnAbortLandingAnywhereInAChainOfConstructorsReleasesWhatItMade)
	{
		const char* const prelude = R"(
class P { Counted k; int v; P() {} P(int x) { v = x; } int get() { return v; } }
funcdef int Get();
)";
		const struct
		{
			const char* what;
			const char* code;
			int result;
		} rows[] = {
		    {"factory calls whose arguments are a script object, a handle, a delegate, a String and a value",
		     "class N { N@ next; P p; Counted c;\n"
		     "  N(int d, P q, P@ h, Get@ g, String s, Counted c) { p = q; p.v += h.v + g();\n"
		     "    if (d > 0) @next = N(d - 1, P(d), P(1), Get(P(d).get), s + 'x', c); } }\n"
		     "int Main() { N n(3, P(1), P(0), Get(P(0).get), 'abc', Counted());\n"
		     "  return n.next.p.v * 100 + n.next.next.p.v * 10 + n.next.next.next.p.v; }",
		     753},
		    {"a local made in place from arguments that script calls make",
		     "P Make(int v) { P p(v); return p; }\n"
		     "String Text(int v) { return Make(v).v == 3 ? 'abc' : 'x'; }\n"
		     "class L { P a; P b; L(P x, P y, String s) { a = x; b = y; b.v += s.length(); } }\n"
		     "int Main() { L l(Make(1), Make(2), Text(3)); L m(Make(l.a.v), l.b, Text(l.b.v)); return m.b.v * 10 + m.a.v; }",
		     61},
		    {"constructors whose members are containers of script objects",
		     "class M { M@ next; Array<P> ps(2); Optional<P> o(P(4)); M(int d) { if (d > 0) @next = M(d - 1); } }\n"
		     "int Main() { M m(3); return m.next.next.next.ps.size() * 10 + m.o.value().v; }",
		     24},
		    {"derived constructors giving their base an object by value",
		     "class B { P p; B(P q) { p = q; } }\n"
		     "class D : B { D@ next; D(P q, int d) { super(q); if (d > 0) @next = D(P(d), d - 1); } }\n"
		     "int Main() { D d(P(9), 3); return d.next.p.v * 10 + d.next.next.next.p.v; }",
		     31},
		};
		asIScriptEngine* engine = host.getEngine();
		ASSERT_GE(engine->SetContextCallbacks(VmAbortRequestCounting, VmAbortReturnCounting, nullptr), 0);
		for (const auto& row : rows)
		{
			SCOPED_TRACE(row.what);
			const AssetID id = compile(std::string{prelude} + row.code);
			ASSERT_NE(id, 0u) << compileErrors;
			asIScriptFunction* main = host.getFunction(id, U"int Main()");
			// Runs Main with the abort at the given cue or make (0: none); Execute's state and Main's result.
			const auto runAborted = [&](const uint64 cue, const uint64 make)
			{
				asIScriptContext* context = engine->CreateContext();
				context->SetLineCallback(asFUNCTION(VmAbortAtCue), &VmAbortCueTally, asCALL_CDECL);
				VmAbortCueTally = {context, 0, cue};
				VmAbortTally = {context, 0, 0, make};
				context->Prepare(main);
				const int state = context->Execute();
				const int result = (state == asEXECUTION_FINISHED) ? static_cast<int>(context->GetReturnDWord()) : 0;
				context->Release();
				engine->GarbageCollect(asGC_FULL_CYCLE);
				return std::pair{state, result};
			};
			ASSERT_EQ(runAborted(0, 0), std::pair(static_cast<int>(asEXECUTION_FINISHED), row.result));
			ASSERT_EQ(VmAbortTally.destroyed, VmAbortTally.made);
			const uint64 cues = VmAbortCueTally.seen;
			const uint64 makes = VmAbortTally.made;
			// The last cue is the one Execute gives once Main has returned.
			for (uint64 cue = 1; cue < cues; ++cue)
			{
				EXPECT_EQ(runAborted(cue, 0).first, asEXECUTION_ABORTED) << "at cue " << cue << " of " << cues;
				EXPECT_EQ(VmAbortTally.made - VmAbortTally.destroyed, 0u) << "alive, abort at cue " << cue << " of " << cues;
			}
			for (uint64 make = 1; make <= makes; ++make)
			{
				EXPECT_EQ(runAborted(0, make).first, asEXECUTION_ABORTED) << "at make " << make << " of " << makes;
				EXPECT_EQ(VmAbortTally.made - VmAbortTally.destroyed, 0u)
				    << "alive, abort at make " << make << " of " << makes;
			}
			host.release(id);
		}
	}

	// The application's calls of functions that pass their arguments on (a script class's factory, a delegate), given
	// objects by value, that end before they begin: aborted first, or prepared and never run. Releasing the context
	// releases the arguments it was given.
	TEST_F(ScriptVmAbortTest, AnApplicationsCallEndedBeforeItBeganReleasesItsArguments)
	{
		const AssetID id = compile(R"(
class P { Counted k; int v; int take(P q, Counted c) { return q.v; } }
class Q { P p; Q(P q, Counted c) { p = q; } }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		asIScriptEngine* engine = host.getEngine();
		asIScriptModule* module = host.getModuleData(id)->module;
		asITypeInfo* p = module->GetTypeInfoByName("P");
		asIScriptFunction* factory = module->GetTypeInfoByName("Q")->GetFactoryByDecl("Q@ Q(P, Counted)");
		ASSERT_NE(factory, nullptr);
		const struct
		{
			const char* what;
			bool delegate;
			bool aborted;
		} rows[] = {
		    {"a script class's factory, aborted", false, true},
		    {"a script class's factory, never run", false, false},
		    {"a delegate, aborted", true, true},
		    {"a delegate, never run", true, false},
		};
		for (const auto& row : rows)
		{
			SCOPED_TRACE(row.what);
			VmAbortTally = {};
			auto* argument = static_cast<asIScriptObject*>(engine->CreateScriptObject(p));
			auto* holder = static_cast<asIScriptObject*>(engine->CreateScriptObject(p));
			asIScriptFunction* delegate = engine->CreateDelegate(p->GetMethodByDecl("int take(P, Counted)"), holder);
			asIScriptContext* context = engine->CreateContext();
			ASSERT_GE(context->Prepare(row.delegate ? delegate : factory), 0);
			int32 counted = 0;
			ASSERT_GE(context->SetArgObject(0, argument), 0);
			ASSERT_GE(context->SetArgObject(1, &counted), 0);
			if (row.aborted)
			{
				context->Abort();
				EXPECT_EQ(context->Execute(), asEXECUTION_ABORTED);
			}
			context->Release();
			delegate->Release();
			holder->Release();
			argument->Release();
			engine->GarbageCollect(asGC_FULL_CYCLE);
			EXPECT_EQ(VmAbortTally.made, 4u) << "the argument, its copy, the holder and the Counted copy";
			EXPECT_EQ(VmAbortTally.made - VmAbortTally.destroyed, 0u) << "alive";
		}
		host.release(id);
	}

	// An application keeps a context the engine handed out while the script ran and runs work on it once the script's
	// context has been released, on the script's thread or on another one. The released context is gone (its memory
	// reads as nonsense, its abort flag as set): the kept context works for none and runs the work to its end.
	TEST_F(ScriptVmAbortTest, AContextKeptPastTheScriptOrRunOnAnotherThreadReadsNoContextThatEnded)
	{
		asIScriptEngine* engine = host.getEngine();
		ASSERT_GE(engine->RegisterGlobalFunction("void Keep(PooledWork@)", asFUNCTION(VmAbortKeep), asCALL_CDECL), 0);
		const AssetID id = compile(R"(
int ran = 0;
int Main() { Keep(function() { ran++; }); return 7; }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		asIScriptModule* module = host.getModuleData(id)->module;
		const int& ran = *static_cast<const int*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("ran")));
		const struct
		{
			const char* what;
			bool anotherThread;
		} rows[] = {
		    {"run on the script's thread", false},
		    {"run on another thread", true},
		};
		int runs = 0;
		for (const auto& row : rows)
		{
			SCOPED_TRACE(row.what);
			VmAbortWatchFreed watch;
			asIScriptContext* script = engine->CreateContext();
			script->Prepare(host.getFunction(id, U"int Main()"));
			ASSERT_EQ(script->Execute(), asEXECUTION_FINISHED);
			script->Release();
			ASSERT_NE(VmAbortKept.context, nullptr);
			EXPECT_THAT(VmAbortFreed.kept, ::testing::Contains(static_cast<void*>(script)))
			    << "the script's context was freed while watched";
			int state = -1;
			const auto runKept = [&]
			{
				if (VmAbortKept.context->Prepare(VmAbortKept.work) >= 0)
				{
					state = VmAbortKept.context->Execute();
				}
			};
			if (row.anotherThread)
			{
				std::thread other{[&]
				                  {
					                  runKept();
					                  asThreadCleanup();
				                  }};
				other.join();
			}
			else
			{
				runKept();
			}
			EXPECT_EQ(state, asEXECUTION_FINISHED);
			EXPECT_EQ(ran, ++runs);
			engine->ReturnContext(VmAbortKept.context);
			VmAbortKept.work->Release();
			VmAbortKept = {};
		}
		host.release(id);
	}
} // namespace orb::test
