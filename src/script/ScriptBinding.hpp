#pragma once
// Helpers every registration file shares: script exceptions, the one place that derives a type's flags, and
// wrappers that derive the native or generic call of an engine function from its C++ signature. Private to
// src/script/*.cpp, the files that include the script engine anyway.
#include <angelscript.h>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace orb::script
{
	// What a script is told when memory ran out in the application's code, however the code said so.
	inline constexpr const char* OutOfMemoryException = "Out of memory";

	// Raises a catchable script exception in the calling script; without one (a native caller) nothing happens,
	// and the caller still returns its neutral result.
	inline void RaiseScriptException(const char* text)
	{
		if (AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext())
		{
			context->SetException(text, true);
		}
	}

	// The script engine of the running script, else the script host's (a native caller), else null.
	[[nodiscard]] AngelScript::asIScriptEngine* CurrentScriptEngine();

	// Kind flags (VALUE, POD, ALLINTS, ...) plus the application flags of T as this compiler lays T out: the
	// native calling convention passes T by what these say, so they are never written by hand.
	template <class T> [[nodiscard]] constexpr AngelScript::asQWORD TypeFlags(const AngelScript::asQWORD kind)
	{
		return kind | AngelScript::asGetTypeTraits<T>();
	}

	// How a value crosses a call, for comparing a script declaration with the engine function behind it.
	enum class ValueKind : unsigned char
	{
		None, // no value (void result, free function without an object)
		Boolean,
		Integer,
		Floating,
		Handle,       // an object's address
		Object,       // trivially copyable: comparable byte for byte
		OwningObject, // owns memory or other resources
	};
	struct ValueShape
	{
		std::size_t size = 0;
		ValueKind kind = ValueKind::None;
		bool reference = false; // passed or returned by reference (a reference result stores nothing)
	};

	// The engine function behind a generic registration, callable from C++ on C++ values: `arguments[i]` points
	// to a value of the function's i-th parameter type, `object` to the object (or null), and a value result is
	// constructed in `result`. Kept with each registered script function (user data DirectCallUserDataKey), so a
	// test can compare every script call with the same call made directly.
	struct DirectCall
	{
		void (*call)(void* object, void* const* arguments, void* result);
		ValueShape object;
		ValueShape result;
		std::size_t argumentCount;
		const ValueShape* arguments;
		bool native; // called natively: every script reference must meet a C++ reference and back
	};
	inline constexpr AngelScript::asPWORD DirectCallUserDataKey = 1002;

	// A function pointer for registration, with the engine function's direct call where there is one.
	struct BoundFunction : AngelScript::asSFuncPtr
	{
		BoundFunction(const AngelScript::asSFuncPtr& function, const DirectCall* call = nullptr)
		    : AngelScript::asSFuncPtr{function}, direct{call}
		{
		}
		const DirectCall* direct;
	};

	// Attaches the direct call to the function a Register call returned the id of; gives the id back.
	inline int KeepDirectCall(AngelScript::asIScriptEngine* engine, const int id, const DirectCall* direct)
	{
		if (direct && id >= 0)
		{
			if (AngelScript::asIScriptFunction* f = engine->GetFunctionById(id))
			{
				f->SetUserData(const_cast<DirectCall*>(direct), DirectCallUserDataKey);
			}
		}
		return id;
	}

	namespace detail
	{
		template <class F> struct Signature;
		template <class R, class... A> struct Signature<R (*)(A...)>
		{
			using Result = R;
			using Args = std::tuple<A...>;
			using Self = void;
		};
		template <class R, class C, class... A> struct Signature<R (C::*)(A...)>
		{
			using Result = R;
			using Args = std::tuple<A...>;
			using Self = C;
		};
		template <class R, class C, class... A> struct Signature<R (C::*)(A...) const>
		{
			using Result = R;
			using Args = std::tuple<A...>;
			using Self = const C;
		};
		template <class R, class... A> struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)>
		{
		};
		template <class R, class C, class... A> struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)>
		{
		};
		template <class R, class C, class... A>
		struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const>
		{
		};

		// A parameter as the generic interface holds it: references and handles by address, objects by value
		// as a pointer to the object, primitives in place.
		template <class A> decltype(auto) GenericArgument(AngelScript::asIScriptGeneric* generic, const unsigned i)
		{
			using V = std::remove_cvref_t<A>;
			if constexpr (std::is_reference_v<A>)
			{
				return static_cast<A>(*static_cast<V*>(generic->GetArgAddress(i)));
			}
			else if constexpr (std::is_class_v<V>)
			{
				// Declared `const T& in` as a rule: the address of a reference is the cheaper of the two lookups
				// (GetArgObject checks the parameter's type first); a by-value parameter has none.
				void* address = generic->GetArgAddress(i);
				return static_cast<const V&>(*static_cast<V*>(address ? address : generic->GetArgObject(i)));
			}
			else
			{
				// The argument stack is 4-byte aligned: a double or a 64-bit integer may sit off its alignment.
				V value;
				std::memcpy(&value, generic->GetAddressOfArg(i), sizeof(V));
				return value;
			}
		}

		// Stores what call() gives as the generic call's result.
		template <class R, class Call> void SetGenericResult(AngelScript::asIScriptGeneric* generic, Call&& call)
		{
			if constexpr (std::is_void_v<R>)
			{
				call();
			}
			else if constexpr (std::is_reference_v<R>)
			{
				generic->SetReturnAddress(const_cast<std::remove_cvref_t<R>*>(&call()));
			}
			else
			{
				void* location = generic->GetAddressOfReturnLocation();
				if constexpr (std::is_arithmetic_v<R> && (sizeof(R) < sizeof(AngelScript::asQWORD)))
				{
					// A narrow primitive lands in the value register; its other bytes must not hold garbage.
					std::memset(location, 0, sizeof(AngelScript::asQWORD));
				}
				// The return location is the script's memory for the value, uninitialised.
				new (location) R(call());
			}
		}

		// A function, or a captureless lambda (local lambdas have no linkage, so they are passed as objects).
		template <auto F> constexpr auto FunctionOf()
		{
			if constexpr (std::is_class_v<decltype(F)>)
			{
				return +F;
			}
			else
			{
				return F;
			}
		}

		template <auto F, std::size_t... I> void CallGeneric(AngelScript::asIScriptGeneric* generic, std::index_sequence<I...>)
		{
			using Sig = Signature<decltype(FunctionOf<F>())>;
			using Args = typename Sig::Args;
			SetGenericResult<typename Sig::Result>(generic, [&]() -> decltype(auto) {
				if constexpr (std::is_void_v<typename Sig::Self>)
				{
					return FunctionOf<F>()(GenericArgument<std::tuple_element_t<I, Args>>(generic, I)...);
				}
				else
				{
					auto* self = static_cast<typename Sig::Self*>(generic->GetObject());
					return (self->*F)(GenericArgument<std::tuple_element_t<I, Args>>(generic, I)...);
				}
			});
		}

		// F's first parameter is the object (a reference), the script arguments follow.
		template <auto F, std::size_t... I>
		void CallGenericSelfFirst(AngelScript::asIScriptGeneric* generic, std::index_sequence<I...>)
		{
			using Sig = Signature<decltype(FunctionOf<F>())>;
			using Args = typename Sig::Args;
			using Self = std::remove_reference_t<std::tuple_element_t<0, Args>>;
			SetGenericResult<typename Sig::Result>(generic, [&]() -> decltype(auto) {
				return FunctionOf<F>()(*static_cast<Self*>(generic->GetObject()),
				         GenericArgument<std::tuple_element_t<I + 1, Args>>(generic, I)...);
			});
		}

		template <auto F> void GenericSelfFirstWrapper(AngelScript::asIScriptGeneric* generic)
		{
			using Args = typename Signature<decltype(FunctionOf<F>())>::Args;
			CallGenericSelfFirst<F>(generic, std::make_index_sequence<std::tuple_size_v<Args> - 1>{});
		}

		// F makes the value; it is built in place in the object's uninitialised memory.
		template <auto F, std::size_t... I>
		void CallGenericConstruct(AngelScript::asIScriptGeneric* generic, std::index_sequence<I...>)
		{
			using Sig = Signature<decltype(FunctionOf<F>())>;
			using Args = typename Sig::Args;
			using R = typename Sig::Result;
			new (generic->GetObject()) R(FunctionOf<F>()(GenericArgument<std::tuple_element_t<I, Args>>(generic, I)...));
		}

		template <auto F> void GenericConstructWrapper(AngelScript::asIScriptGeneric* generic)
		{
			using Args = typename Signature<decltype(FunctionOf<F>())>::Args;
			CallGenericConstruct<F>(generic, std::make_index_sequence<std::tuple_size_v<Args>>{});
		}

		template <auto F> void GenericWrapper(AngelScript::asIScriptGeneric* generic)
		{
			using Args = typename Signature<decltype(FunctionOf<F>())>::Args;
			CallGeneric<F>(generic, std::make_index_sequence<std::tuple_size_v<Args>>{});
		}

		template <class T, class... A, std::size_t... I>
		void ConstructGeneric(AngelScript::asIScriptGeneric* generic, std::index_sequence<I...>)
		{
			new (generic->GetObject()) T(GenericArgument<A>(generic, static_cast<unsigned>(I))...);
		}

		template <class T, class... A> void GenericConstructorWrapper(AngelScript::asIScriptGeneric* generic)
		{
			ConstructGeneric<T, A...>(generic, std::index_sequence_for<A...>{});
		}

		template <class T, class E, std::size_t... I> void ListConstructorWrapper(AngelScript::asIScriptGeneric* generic, std::index_sequence<I...>)
		{
			// List buffers are only 4-byte aligned.
			E values[sizeof...(I)];
			std::memcpy(values, generic->GetArgAddress(0), sizeof(values));
			new (generic->GetObject()) T(values[I]...);
		}

		template <class T, class E, std::size_t N> void GenericListConstructorWrapper(AngelScript::asIScriptGeneric* generic)
		{
			ListConstructorWrapper<T, E>(generic, std::make_index_sequence<N>{});
		}

		template <class T> constexpr ValueShape ShapeOf()
		{
			using V = std::remove_cvref_t<T>;
			if constexpr (std::is_void_v<T>)
			{
				return {};
			}
			else
			{
				ValueKind kind = ValueKind::OwningObject;
				if constexpr (std::is_same_v<V, bool>)
				{
					kind = ValueKind::Boolean;
				}
				else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
				{
					kind = ValueKind::Integer;
				}
				else if constexpr (std::is_floating_point_v<V>)
				{
					kind = ValueKind::Floating;
				}
				else if constexpr (std::is_pointer_v<V>)
				{
					kind = ValueKind::Handle;
				}
				else if constexpr (std::is_trivially_copyable_v<V>)
				{
					kind = ValueKind::Object;
				}
				return {sizeof(V), kind, std::is_reference_v<T>};
			}
		}

		template <class... A> struct Shapes
		{
			static constexpr ValueShape values[sizeof...(A) + 1] = {ShapeOf<A>()..., ValueShape{}};
		};

		template <class A> decltype(auto) DirectArgument(void* const address)
		{
			using V = std::remove_cvref_t<A>;
			if constexpr (std::is_reference_v<A>)
			{
				return static_cast<A>(*static_cast<V*>(address));
			}
			else
			{
				return static_cast<const V&>(*static_cast<V*>(address));
			}
		}

		template <class R, class Call> void StoreDirectResult(void* const result, Call&& call)
		{
			if constexpr (std::is_void_v<R> || std::is_reference_v<R>)
			{
				call();
			}
			else
			{
				new (result) R(call());
			}
		}

		template <class Tuple, std::size_t From, std::size_t... I>
		constexpr const ValueShape* ArgumentShapes(std::index_sequence<I...>)
		{
			return Shapes<std::tuple_element_t<From + I, Tuple>...>::values;
		}

		// F called as Generic<F> (or Native<F>) calls it: a member on the object, or a free function.
		template <auto F, bool Native = false> struct Direct
		{
			using Sig = Signature<decltype(FunctionOf<F>())>;
			using Args = typename Sig::Args;
			static constexpr std::size_t Count = std::tuple_size_v<Args>;

			template <std::size_t... I> static void Call(void* object, void* const* arguments, void* result, std::index_sequence<I...>)
			{
				StoreDirectResult<typename Sig::Result>(result, [&]() -> decltype(auto) {
					if constexpr (std::is_void_v<typename Sig::Self>)
					{
						return FunctionOf<F>()(DirectArgument<std::tuple_element_t<I, Args>>(arguments[I])...);
					}
					else
					{
						return (static_cast<typename Sig::Self*>(object)->*F)(
						    DirectArgument<std::tuple_element_t<I, Args>>(arguments[I])...);
					}
				});
			}
			static void Invoke(void* object, void* const* arguments, void* result)
			{
				Call(object, arguments, result, std::make_index_sequence<Count>{});
			}
			static constexpr DirectCall Entry{&Invoke,
			                                  ShapeOf<std::remove_cv_t<typename Sig::Self>>(),
			                                  ShapeOf<typename Sig::Result>(), Count,
			                                  ArgumentShapes<Args, 0>(std::make_index_sequence<Count>{}), Native};
		};

		// F whose first parameter is the object.
		template <auto F> struct DirectSelfFirst
		{
			using Sig = Signature<decltype(FunctionOf<F>())>;
			using Args = typename Sig::Args;
			static constexpr std::size_t Count = std::tuple_size_v<Args> - 1;

			template <std::size_t... I> static void Call(void* object, void* const* arguments, void* result, std::index_sequence<I...>)
			{
				using Self = std::remove_reference_t<std::tuple_element_t<0, Args>>;
				StoreDirectResult<typename Sig::Result>(result, [&]() -> decltype(auto) {
					return FunctionOf<F>()(*static_cast<Self*>(object),
					                       DirectArgument<std::tuple_element_t<I + 1, Args>>(arguments[I])...);
				});
			}
			static void Invoke(void* object, void* const* arguments, void* result)
			{
				Call(object, arguments, result, std::make_index_sequence<Count>{});
			}
			static constexpr DirectCall Entry{&Invoke, ShapeOf<std::remove_cvref_t<std::tuple_element_t<0, Args>>>(),
			                                  ShapeOf<typename Sig::Result>(),
			                                  Count, ArgumentShapes<Args, 1>(std::make_index_sequence<Count>{}), false};
		};

		// T built from arguments of types A (a constructor); the value is the result.
		template <class T, class... A> struct DirectConstructor
		{
			template <std::size_t... I> static void Call(void* const* arguments, void* result, std::index_sequence<I...>)
			{
				new (result) T(DirectArgument<A>(arguments[I])...);
			}
			static void Invoke(void*, void* const* arguments, void* result)
			{
				Call(arguments, result, std::index_sequence_for<A...>{});
			}
			static constexpr DirectCall Entry{&Invoke, ValueShape{}, ShapeOf<T>(), sizeof...(A), Shapes<A...>::values, false};
		};

		template <auto Method, class Sig = Signature<decltype(Method)>, class Args = typename Sig::Args>
		struct ObjectLastWrapper;
		template <auto Method, class Sig, class... A> struct ObjectLastWrapper<Method, Sig, std::tuple<A...>>
		{
			static typename Sig::Result Call(A... args, typename Sig::Self* self)
			{
				return (self->*Method)(std::forward<A>(args)...);
			}
		};
	} // namespace detail

	// For asCALL_GENERIC: the engine function F (free or member) called through the generic interface. For
	// results the native convention cannot return by value on this platform (structs mixing integer and floating
	// members), and for arguments it cannot pass.
	template <auto F> [[nodiscard]] BoundFunction Generic()
	{
		using AngelScript::asFunctionPtr;
		return {asFUNCTION(detail::GenericWrapper<F>), &detail::Direct<F>::Entry};
	}

	// For asCALL_CDECL: the free function (or captureless lambda) F called natively, for signatures of primitives
	// and references only.
	template <auto F> [[nodiscard]] BoundFunction Native()
	{
		using AngelScript::asFunctionPtr;
		return {asFunctionPtr(detail::FunctionOf<F>()), &detail::Direct<F, true>::Entry};
	}

	// For asCALL_GENERIC methods: the free function F whose first parameter is the object. Adapters written as
	// captureless lambdas (`[](const Line& self, double d) { ... }`) bind the same way as engine functions.
	template <auto F> [[nodiscard]] BoundFunction GenericMethod()
	{
		using AngelScript::asFunctionPtr;
		return {asFUNCTION(detail::GenericSelfFirstWrapper<F>), &detail::DirectSelfFirst<F>::Entry};
	}

	// For asCALL_GENERIC constructors: the value F returns, built in the object's memory.
	template <auto F> [[nodiscard]] BoundFunction GenericConstruct()
	{
		using AngelScript::asFunctionPtr;
		return {asFUNCTION(detail::GenericConstructWrapper<F>), &detail::Direct<F>::Entry};
	}

	// For asCALL_GENERIC asBEHAVE_CONSTRUCT: T constructed in the script's memory from arguments of types A.
	template <class T, class... A> [[nodiscard]] BoundFunction GenericConstructor()
	{
		using AngelScript::asFunctionPtr;
		return {asFUNCTION((detail::GenericConstructorWrapper<T, A...>)), &detail::DirectConstructor<T, A...>::Entry};
	}

	// For asCALL_GENERIC asBEHAVE_LIST_CONSTRUCT: T from a fixed list of N values of type E.
	template <class T, class E, std::size_t N> [[nodiscard]] AngelScript::asSFuncPtr GenericListConstructor()
	{
		using AngelScript::asFunctionPtr;
		return asFUNCTION((detail::GenericListConstructorWrapper<T, E, N>));
	}

	// One overload of a member or free function, chosen by its signature (noexcept or not):
	// Pick<Vec2(Vec2) const>(&Vec2::movedBy).
	template <class Sig, class C> [[nodiscard]] consteval auto Pick(Sig C::*member) { return member; }
	template <class Sig>
	requires std::is_function_v<Sig>
	[[nodiscard]] consteval auto Pick(Sig* function) { return function; }

	// For asCALL_CDECL_OBJLAST: the engine member function Method as a free function taking the object last,
	// where one script declaration must serve a member of another class with the same layout.
	template <auto Method> [[nodiscard]] AngelScript::asSFuncPtr ObjectLast()
	{
		using AngelScript::asFunctionPtr;
		return asFUNCTION(detail::ObjectLastWrapper<Method>::Call);
	}

	// One value of a script enum.
	struct EnumValue
	{
		const char* name;
		int value;
	};

	inline void RegisterEnumValues(AngelScript::asIScriptEngine* engine, const char* type,
	                               std::initializer_list<EnumValue> values)
	{
		for (const EnumValue& v : values)
		{
			engine->RegisterEnumValue(type, v.name, v.value);
		}
	}

	// One registration row for a table of methods or functions bound the same way.
	struct Binding
	{
		const char* declaration;
		BoundFunction function;
	};

	// A declaration with each placeholder character replaced by its text (one template of declarations serving
	// several types).
	struct Substitution
	{
		char placeholder;
		const char* text;
	};
	[[nodiscard]] inline std::string Substitute(const char* pattern, std::initializer_list<Substitution> substitutions)
	{
		std::string out;
		for (const char* c = pattern; *c; ++c)
		{
			const Substitution* found = nullptr;
			for (const Substitution& s : substitutions)
			{
				if (s.placeholder == *c)
				{
					found = &s;
				}
			}
			if (found)
			{
				out += found->text;
			}
			else
			{
				out += *c;
			}
		}
		return out;
	}

	// Global functions (of the current default namespace) through the generic convention, each with its
	// engine function's direct call.
	inline void RegisterGenericFunctions(AngelScript::asIScriptEngine* engine, std::initializer_list<Binding> rows,
	                                     std::initializer_list<Substitution> substitutions = {})
	{
		for (const Binding& row : rows)
		{
			KeepDirectCall(engine,
			               engine->RegisterGlobalFunction(Substitute(row.declaration, substitutions).c_str(), row.function,
			                                              AngelScript::asCALL_GENERIC),
			               row.function.direct);
		}
	}

	// Global functions (rows of Native<F>) through the native convention, each with its direct call.
	inline void RegisterNativeFunctions(AngelScript::asIScriptEngine* engine, std::initializer_list<Binding> rows)
	{
		for (const Binding& row : rows)
		{
			KeepDirectCall(engine, engine->RegisterGlobalFunction(row.declaration, row.function, AngelScript::asCALL_CDECL),
			               row.function.direct);
		}
	}

	// Registration of one type's members through the generic convention, in the order the calls are made.
	class TypeRegistration
	{
	public:
		TypeRegistration(AngelScript::asIScriptEngine* engine, std::string type) : m_engine{engine}, m_type{std::move(type)} {}

		// The offset as the script engine takes it (asOFFSET gives an int; offsetof constants convert).
		struct Property
		{
			std::string declaration;
			int offset;
		};

		void property(const std::string& declaration, const int offset) const
		{
			m_engine->RegisterObjectProperty(m_type.c_str(), declaration.c_str(), offset);
		}
		void properties(std::initializer_list<Property> rows) const
		{
			for (const Property& row : rows)
			{
				property(row.declaration, row.offset);
			}
		}
		void constructor(const std::string& declaration, const BoundFunction& function) const
		{
			KeepDirectCall(m_engine,
			               m_engine->RegisterObjectBehaviour(m_type.c_str(), AngelScript::asBEHAVE_CONSTRUCT,
			                                                 declaration.c_str(), function, AngelScript::asCALL_GENERIC),
			               function.direct);
		}
		void listConstructor(const std::string& declaration, const AngelScript::asSFuncPtr& function) const
		{
			m_engine->RegisterObjectBehaviour(m_type.c_str(), AngelScript::asBEHAVE_LIST_CONSTRUCT,
			                                  declaration.c_str(), function, AngelScript::asCALL_GENERIC);
		}
		void method(const std::string& declaration, const BoundFunction& function) const
		{
			KeepDirectCall(m_engine,
			               m_engine->RegisterObjectMethod(m_type.c_str(), declaration.c_str(), function,
			                                              AngelScript::asCALL_GENERIC),
			               function.direct);
		}
		void methods(std::initializer_list<Binding> rows, std::initializer_list<Substitution> substitutions = {}) const
		{
			for (const Binding& row : rows)
			{
				method(Substitute(row.declaration, substitutions), row.function);
			}
		}
		// Functions of the script namespace named after the type (Vec2::Zero()).
		void namespaceFunctions(std::initializer_list<Binding> rows,
		                        std::initializer_list<Substitution> substitutions = {}) const
		{
			m_engine->SetDefaultNamespace(m_type.c_str());
			RegisterGenericFunctions(m_engine, rows, substitutions);
			m_engine->SetDefaultNamespace("");
		}

		[[nodiscard]] AngelScript::asIScriptEngine* engine() const { return m_engine; }
		[[nodiscard]] const std::string& type() const { return m_type; }

	private:
		AngelScript::asIScriptEngine* m_engine;
		std::string m_type;
	};
} // namespace orb::script
