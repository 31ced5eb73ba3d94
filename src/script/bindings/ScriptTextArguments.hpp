#pragma once
// Script functions that take values of any type ("const ?&in", one to ten of them) and hand their joined text,
// as Format gives it, to an engine function: Format itself, the font call operators and the << of Print and
// Say are all this one adapter. It goes through the generic convention: the native one mislays arguments once
// ten variable-type values (twenty native arguments) are passed.
#include <angelscript.h>
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include "script/ScriptBinding.hpp"
#include "script/ScriptFormat.hpp"

namespace orb::script
{
	inline constexpr int MaxTextArguments = 10;

	namespace detail
	{
		// The texts of the call's arguments, joined without separators.
		inline String TextOfArguments(AngelScript::asIScriptGeneric* generic)
		{
			const int count = std::min(generic->GetArgCount(), MaxTextArguments);
			std::array<const void*, MaxTextArguments> addresses{};
			std::array<int32, MaxTextArguments> typeIds{};
			for (int i = 0; i < count; ++i)
			{
				const auto arg = static_cast<AngelScript::asUINT>(i);
				addresses[static_cast<std::size_t>(i)] = generic->GetArgAddress(arg);
				typeIds[static_cast<std::size_t>(i)] = generic->GetArgTypeId(arg);
			}
			return FormatScriptValue(addresses.data(), typeIds.data(), static_cast<std::size_t>(count));
		}

		// F(text) for a global function, F(object, text) for a method.
		template <auto F> void TextAdapter(AngelScript::asIScriptGeneric* generic)
		{
			using Sig = Signature<decltype(FunctionOf<F>())>;
			using Args = typename Sig::Args;
			String text = TextOfArguments(generic);
			SetGenericResult<typename Sig::Result>(generic, [&]() -> decltype(auto) {
				if constexpr (std::tuple_size_v<Args> == 1)
				{
					return FunctionOf<F>()(std::move(text));
				}
				else
				{
					using Self = std::remove_reference_t<std::tuple_element_t<0, Args>>;
					return FunctionOf<F>()(*static_cast<Self*>(generic->GetObject()), std::move(text));
				}
			});
		}
	} // namespace detail

	// For asCALL_GENERIC: F receives the joined text of however many values the declaration takes.
	template <auto F> [[nodiscard]] AngelScript::asSFuncPtr TextOfValues()
	{
		using AngelScript::asFunctionPtr;
		return asFUNCTION(detail::TextAdapter<F>);
	}

	// "<head>const ?&in, ... (count times)<tail>".
	[[nodiscard]] inline std::string ValuesDeclaration(const std::string& head, const int count, const char* tail)
	{
		std::string declaration = head;
		for (int i = 0; i < count; ++i)
		{
			declaration += (i ? ", const ?&in" : "const ?&in");
		}
		return declaration + tail;
	}

	// The method "<head>(const ?&in, ...)<tail>" of `type` for each count of values from `first` to `last`, in
	// that order, each giving F the joined text.
	template <auto F>
	void RegisterTextMethods(AngelScript::asIScriptEngine* engine, const char* type, const std::string& head,
	                         const char* tail, const int first = 1, const int last = MaxTextArguments)
	{
		for (int count = first; count <= last; ++count)
		{
			engine->RegisterObjectMethod(type, ValuesDeclaration(head + "(", count, tail).c_str(), TextOfValues<F>(),
			                             AngelScript::asCALL_GENERIC);
		}
	}
} // namespace orb::script
