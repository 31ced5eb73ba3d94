/*
 * Prepares AngelScript source for a module and, once the module is built, ties the metadata
 * written in brackets before declarations to the compiled types, functions and variables. Callers
 * start a module, add code or file sections, then build. Each section's text is copied into the
 * working buffer m_text, where several token-by-token passes rewrite it. Excluded conditional
 * blocks, metadata and include directives are overwritten with spaces. The nesting is checked, and
 * the result goes to the module. The files it includes are then added the same way, nested up to a
 * fixed depth. The class, namespace and the largest nesting depth found carry over from section to
 * section. build() compiles, using a thread with a large stack when the caller's stack is too
 * small, and then resolves the recorded metadata against the module.
 */
#include "ScriptBuilder.hpp"
#include <angelscript.h>
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <pthread.h>
#include "ScriptNesting.hpp"
#include "foundation/BinaryReader.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/TextEncoding.hpp"
#include "foundation/TextReader.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/StructuredException.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		// Far beyond any script; a larger file is refused before its bytes are read.
		constexpr int64 MaxScriptFileBytes = int64{64} << 20;
		// Far beyond any script's chain of includes; each level keeps its file's text while the next is read.
		constexpr int32 MaxIncludeDepth = 64;

		// What a path opens: a file's real path (links and "." or ".." resolved), a resource's name.
		std::string OpenedName(const String& fullPath)
		{
			// The "resource:" prefix keeps a resource's name apart from any real file path in the
			// set of opened names.
			if (FileSystem::IsResource(fullPath))
			{
				return "resource:" + fullPath.toUTF8();
			}
			std::error_code ec;
			// When the path cannot be resolved, the full path as given is used instead, so such a
			// file is only recognised again by the same spelling.
			const std::filesystem::path real = std::filesystem::canonical(std::filesystem::path{fullPath.toUTF8()}, ec);
			return ec ? fullPath.toUTF8() : real.string();
		}

		// The match is exact and case-sensitive against the listed words.
		bool IsOneOf(const std::string_view word, std::initializer_list<std::string_view> words)
		{
			return std::find(words.begin(), words.end(), word) != words.end();
		}

		// The script compiler recurses once per level of nesting; its thread's stack is sized for the nesting
		// limits (ScriptNesting.hpp), with room to spare, whatever stack the calling thread has. Only pages
		// touched take memory.
		constexpr std::size_t CompilerStackBytes = std::size_t{64} << 20;
		// What the compiler may take of a stack: twice its largest use a level of nesting, and a base for the rest
		// (an expression's operations recurse too, up to their limit).
		constexpr std::size_t CompilerBytesPerLevel = std::size_t{10} << 10;
		// Example: a deepest nesting of 100 levels needs 100 × 10 KiB + 4 MiB, about 5 MiB, before
		// the compiler may run on the caller's own stack.
		constexpr std::size_t CompilerBaseBytes = std::size_t{4} << 20;

		// The bytes of this thread's stack below the caller's frame; 0 when unknown.
		std::size_t StackRoom()
		{
			pthread_attr_t attributes;
			// Uses pthread_getattr_np, a non-portable call; if it fails, the room is reported as
			// unknown and the caller takes the thread path.
			if (pthread_getattr_np(pthread_self(), &attributes) != 0)
			{
				return 0;
			}
			void* low = nullptr;
			std::size_t size = 0;
			const bool known = (pthread_attr_getstack(&attributes, &low, &size) == 0);
			pthread_attr_destroy(&attributes);
			const char here = 0;
			const char* const bottom = static_cast<const char*>(low);
			// The stack is assumed to grow downwards, so the room is the distance from the stack's
			// lowest address up to this local variable; any other layout yields 0.
			return (known && (&here > bottom)) ? static_cast<std::size_t>(&here - bottom) : 0;
		}

		// Runs f on a thread of its own with the compiler's stack while the caller waits; false when no such
		// thread could be started. The script engine is never used by two threads at once. The thread runs f
		// under the engine's crash guard, and a fault there is raised again on the caller's thread, so that it
		// reaches the caller's guard (the crash report) as a fault of the caller's own would.
		template <class F> bool OnCompilerStack(F& f)
		{
			// Shared by the caller and the new thread; it lives in the caller's frame and stays
			// valid because the caller joins the thread before returning.
			struct Call
			{
				F& f;
				std::exception_ptr error;
				DWORD fault = 0;
			} call{f, nullptr};
			pthread_attr_t attributes;
			if (pthread_attr_init(&attributes) != 0)
			{
				return false;
			}
			pthread_t thread;
			// The thread is created only if the stack size could be set; either failure leaves
			// started false.
			const bool started = (pthread_attr_setstacksize(&attributes, CompilerStackBytes) == 0) &&
			                     (pthread_create(
			                          &thread, &attributes,
			                          [](void* p) -> void*
			                          {
				                          auto& c = *static_cast<Call*>(p);
				                          // RunGuarded reports a nonzero fault code when f ended
				                          // in a fault; C++ exceptions never leave the inner
				                          // lambda, because it stores them in error.
				                          c.fault = platform::RunGuarded(
				                              [](void* q)
				                              {
					                              auto& guarded = *static_cast<Call*>(q);
					                              try
					                              {
						                              guarded.f();
					                              }
					                              catch (...)
					                              {
						                              guarded.error = std::current_exception();
					                              }
				                              },
				                              &c);
				                          // The script library's per-thread state (its context stack) goes with the
				                          // thread; after a fault it is left as the fault left it, for the report.
				                          if (c.fault == 0)
				                          {
					                          asThreadCleanup();
				                          }
				                          return nullptr;
			                          },
			                          &call) == 0);
			pthread_attr_destroy(&attributes);
			if (!started)
			{
				return false;
			}
			// After the join, fault and error can be read without any locking, since the thread
			// has finished writing them.
			pthread_join(thread, nullptr);
			if (call.fault != 0)
			{
				// A fault is checked before any stored exception, so it is the one passed on when
				// both are set.
				platform::RaiseGuarded(call.fault);
			}
			if (call.error)
			{
				std::rethrow_exception(call.error);
			}
			return true;
		}
	} // namespace

	bool ScriptBuilder::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
	{
		// Each byte is compared after tolower, cast to unsigned char first because tolower is
		// undefined for negative values; "Foo" and "foo" are neither less than the other, so they
		// count as one key.
		return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const char x, const char y) {
			return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
		});
	}

	int ScriptBuilder::startModule(asIScriptEngine* engine, const std::string& moduleName)
	{
		if (!engine)
		{
			return -1;
		}
		m_engine = engine;
		// asGM_ALWAYS_CREATE discards any module already under this name, so every start begins
		// from empty code.
		m_module = engine->GetModule(moduleName.c_str(), asGM_ALWAYS_CREATE);
		if (!m_module)
		{
			return -1;
		}
		// The per-module state is reset here: the section names and opened files used to skip
		// duplicates, the class and namespace being tracked, the collected declarations, the
		// resolved metadata and the nesting budget.
		m_included.clear();
		m_opened.clear();
		m_currentClass.clear();
		m_currentNamespace.clear();
		m_declarations.clear();
		m_typeMetadata.clear();
		m_functionMetadata.clear();
		m_variableMetadata.clear();
		m_budget = {};
		return 0;
	}

	int ScriptBuilder::addCodeSection(const std::string& sectionName, const char* code, const uint64 length,
	                                  const int lineOffset)
	{
		// A name seen before adds nothing and returns 0; a new one returns 1, or a negative error.
		// The name stays recorded even when preprocessing fails.
		if (!m_included.insert(sectionName).second)
		{
			return 0;
		}
		const int result = preprocessSection(code, length, sectionName, lineOffset);
		return (result < 0) ? result : 1;
	}

	int ScriptBuilder::addFileSection(const String& path)
	{
		// The section is named by its full path, which is also the duplicate key and the directory
		// its own includes are resolved against.
		const String fullPath = FileSystem::FullPath(path);
		const std::string sectionName = Unicode::Narrow(fullPath);
		if (!m_included.insert(sectionName).second)
		{
			return 0;
		}
		const int result = loadFileSection(fullPath, sectionName);
		return (result < 0) ? result : 1;
	}

	int ScriptBuilder::build()
	{
		if (!m_module)
		{
			return -1;
		}
		// Global variables are initialised afterwards on this thread: their initialisers run script code that may
		// call the engine, which expects the thread that owns the script engine.
		const asPWORD initialiseGlobals = m_engine->GetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD);
		// Turned off for the compile so that no initialiser runs on the compiler thread; the saved
		// value is restored on every path out, including an exception.
		m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, 0);
		int result = asERROR;
		auto compile = [&] { result = m_module->Build(); };
		bool compiled = false;
		try
		{
			// A script whose nesting fits the caller's stack builds right here: a thread of its own costs a stack
			// mapped and unmapped each time.
			const std::size_t needed = static_cast<std::size_t>(m_budget.deepest) * CompilerBytesPerLevel + CompilerBaseBytes;
			if (needed < StackRoom())
			{
				compile();
				compiled = true;
			}
			else
			{
				// A fault or exception from the compiler is rethrown here and reaches the catch
				// below, which restores the engine property first.
				compiled = OnCompilerStack(compile);
			}
		}
		catch (...)
		{
			m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, initialiseGlobals);
			throw;
		}
		m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, initialiseGlobals);
		if (!compiled)
		{
			m_engine->WriteMessage("", 0, 0, asMSGTYPE_ERROR, "No thread for the script compiler could be started");
			return asERROR;
		}
		// Globals are initialised only if the build succeeded and the property was on before
		// build() changed it.
		if ((result >= 0) && initialiseGlobals)
		{
			result = m_module->ResetGlobalVars(nullptr);
		}
		if (result < 0)
		{
			return result;
		}
		// Metadata is resolved only after a successful build, because it looks up the compiled
		// module's types, functions and properties.
		resolveMetadata();
		return 0;
	}

	uint64 ScriptBuilder::resolvedMetadataCount() const
	{
		// Counts resolved entries, not metadata strings. A class adds its functions and variables
		// but nothing for itself.
		uint64 count = m_typeMetadata.size() + m_functionMetadata.size() + m_variableMetadata.size();
		for (const auto& entry : m_classMetadata)
		{
			count += entry.second.functions.size() + entry.second.variables.size();
		}
		return count;
	}

	int ScriptBuilder::loadFileSection(const String& fullPath, const std::string& sectionName)
	{
		// Held in a shared_ptr because the TextReader path takes the same reader.
		auto reader = std::make_shared<BinaryReader>(fullPath);
		if (!reader->isOpen())
		{
			return -1;
		}
		// A second path to a file already opened (through a link, or "." or "..") is skipped with
		// 0, after the section-name check has already passed.
		if (!m_opened.insert(OpenedName(fullPath)).second)
		{
			return 0;
		}
		// The size is checked before any bytes are read, so an oversized file costs no memory.
		if (reader->size() > MaxScriptFileBytes)
		{
			m_engine->WriteMessage(sectionName.c_str(), 0, 0, asMSGTYPE_ERROR, "Script file is too large");
			return -1;
		}
		const TextEncoding encoding = DetectEncoding(*reader);
		std::string text;
		if ((encoding == TextEncoding::UTF8) || (encoding == TextEncoding::UTF8WithBOM))
		{
			// The 3-byte UTF-8 mark is not copied: a 10-byte file with the mark reads 7 bytes
			// starting at offset 3.
			const int64 skip = (encoding == TextEncoding::UTF8WithBOM) ? 3 : 0;
			const int64 size = reader->size();
			text.resize(static_cast<size_t>(std::max<int64>(size - skip, 0)));
			if (!text.empty() && reader->read(text.data(), skip, static_cast<int64>(text.size())) !=
			                         static_cast<int64>(text.size()))
			{
				return -1;
			}
		}
		else
		{
			TextReader textReader;
			if (!textReader.open(reader))
			{
				return -1;
			}
			// Any other detected encoding is decoded by TextReader and converted to UTF-8, which
			// is the form the engine's tokenizer reads.
			text = Unicode::ToUTF8(textReader.readAll());
		}
		// text.size() is passed rather than 0 wherever possible; a length of 0 makes
		// preprocessSection measure the text up to its first zero byte.
		return preprocessSection(text.data(), text.size(), sectionName, 0);
	}

	int ScriptBuilder::token(const uint64 pos, uint64& length) const
	{
		asUINT tokenLength = 0;
		const asETokenClass tokenClass = m_engine->ParseToken(m_text.data() + pos, m_text.size() - pos, &tokenLength);
		// A zero-length token would stall every scan; treat it as one unknown byte.
		length = std::max<uint64>(tokenLength, 1);
		return tokenClass;
	}

	void ScriptBuilder::blank(const uint64 begin, const uint64 end)
	{
		// Newlines are kept, so the line of every remaining token still matches the source in the
		// compiler's messages.
		for (uint64 i = begin; (i < end) && (i < m_text.size()); ++i)
		{
			if (m_text[i] != '\n')
			{
				m_text[i] = ' ';
			}
		}
	}

	void ScriptBuilder::writeError(const std::string& sectionName, const int lineOffset, const uint64 pos,
	                               const char* message) const
	{
		const uint64 end = std::min<uint64>(pos, m_text.size());
		const auto newlines = std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
		const auto lineStart = m_text.rfind('\n', (end > 0) ? end - 1 : 0);
		const uint64 column = (end == 0) ? 1 : (lineStart == std::string::npos) ? end + 1 : end - lineStart;
		m_engine->WriteMessage(sectionName.c_str(), static_cast<int>(newlines) + 1 + lineOffset, static_cast<int>(column),
		                       asMSGTYPE_ERROR, message);
	}

	uint64 ScriptBuilder::skipCommentsAndWhitespace(uint64 pos)
	{
		while (pos < m_text.size())
		{
			uint64 length = 0;
			const int tokenClass = token(pos, length);
			if ((tokenClass != asTC_COMMENT) && (tokenClass != asTC_WHITESPACE))
			{
				break;
			}
			pos += length;
		}
		return pos;
	}

	uint64 ScriptBuilder::excludeUntilEndif(uint64 pos)
	{
		// Overwrites everything up to the #endif that closes the current block. Each inner #if
		// raises the count, so only its own #endif lowers it. Without an #endif, the rest of the
		// text is blanked. Returns the position just past that "endif".
		int32 nested = 0;
		while (pos < m_text.size())
		{
			uint64 length = 0;
			token(pos, length);
			// A '#' counts only at the start of a token, so one inside a string or comment token
			// is skipped along with it.
			if (m_text[pos] == '#')
			{
				m_text[pos++] = ' ';
				if (pos >= m_text.size())
				{
					break;
				}
				token(pos, length);
				const std::string word = m_text.substr(pos, length);
				blank(pos, pos + length);
				pos += length;
				if (word == "if")
				{
					++nested;
				}
				else if (word == "endif")
				{
					if (nested == 0)
					{
						// The matching #endif has already been blanked along with the rest of the
						// block.
						break;
					}
					--nested;
				}
			}
			else
			{
				blank(pos, pos + length);
				pos += length;
			}
		}
		return pos;
	}

	uint64 ScriptBuilder::skipStatement(uint64 pos)
	{
		// Advances past the first ";" or past the first balanced {...} block, whichever comes
		// first. This takes a whole function body or variable declaration in one step, so its
		// contents are never scanned for class, namespace, metadata or directives.
		while (pos < m_text.size())
		{
			uint64 length = 0;
			const int tokenClass = token(pos, length);
			const bool keyword = (tokenClass == asTC_KEYWORD) && (length == 1);
			pos += length;
			if (keyword && (m_text[pos - 1] == ';'))
			{
				return pos;
			}
			if (keyword && (m_text[pos - 1] == '{'))
			{
				int64 level = 1;
				while ((level > 0) && (pos < m_text.size()))
				{
					const int inner = token(pos, length);
					if ((inner == asTC_KEYWORD) && (length == 1))
					{
						// Only single-character keyword tokens count, so braces inside strings or
						// comments do not change the level.
						level += (m_text[pos] == '{') ? 1 : (m_text[pos] == '}') ? -1 : 0;
					}
					pos += length;
				}
				return pos;
			}
		}
		return pos;
	}

	uint64 ScriptBuilder::readMetadata(uint64 pos, std::vector<std::string>& metadata)
	{
		// Reads consecutive bracket blocks and stores each one's contents without the outer
		// brackets, balancing inner ones: "[a [b]]" stores "a [b]". The source is blanked so the
		// compiler never sees the metadata.
		while ((pos < m_text.size()) && (m_text[pos] == '['))
		{
			blank(pos, pos + 1);
			++pos;
			int64 level = 1;
			std::string text;
			while (pos < m_text.size())
			{
				uint64 length = 0;
				const int tokenClass = token(pos, length);
				if ((tokenClass == asTC_KEYWORD) && (length == 1))
				{
					level += (m_text[pos] == '[') ? 1 : (m_text[pos] == ']') ? -1 : 0;
				}
				if (level > 0)
				{
					text.append(m_text, pos, length);
				}
				// Whitespace tokens are left as they are, which keeps their newlines for line
				// numbers.
				if (tokenClass != asTC_WHITESPACE)
				{
					blank(pos, pos + length);
				}
				pos += length;
				if (level == 0)
				{
					break;
				}
			}
			metadata.push_back(std::move(text));
			// Whitespace and comments are skipped so a following "[" starts another block for the
			// same declaration.
			pos = skipCommentsAndWhitespace(pos);
		}
		return pos;
	}

	MetadataTarget ScriptBuilder::readDeclaration(uint64 pos, std::string& name, std::string& declaration)
	{
		uint64 length = 0;
		int tokenClass = asTC_UNKNOWN;
		// Leading modifiers are skipped; they are not part of the declaration text used later for
		// lookups.
		for (;;)
		{
			pos = skipCommentsAndWhitespace(pos);
			if (pos >= m_text.size())
			{
				return MetadataTarget::Nothing;
			}
			tokenClass = token(pos, length);
			const std::string_view word{m_text.data() + pos, length};
			if (!IsOneOf(word, {"private", "protected", "shared", "external", "final", "abstract"}))
			{
				break;
			}
			pos += length;
		}
		if ((tokenClass != asTC_KEYWORD) && (tokenClass != asTC_IDENTIFIER))
		{
			return MetadataTarget::Nothing;
		}
		// Type metadata needs only the name that follows the keyword.
		if (IsOneOf(std::string_view{m_text.data() + pos, length}, {"interface", "class", "enum"}))
		{
			pos = skipCommentsAndWhitespace(pos + length);
			if ((pos < m_text.size()) && (token(pos, length) == asTC_IDENTIFIER))
			{
				declaration = m_text.substr(pos, length);
				return MetadataTarget::Type;
			}
			return MetadataTarget::Nothing;
		}
		bool hasParameters = false;
		int64 parentheses = 0;
		// Collects tokens, whitespace and comments included, until the first token that settles
		// the kind; name ends up as the last identifier seen, including parameter names.
		while (pos < m_text.size())
		{
			tokenClass = token(pos, length);
			const std::string_view word{m_text.data() + pos, length};
			if (tokenClass == asTC_KEYWORD)
			{
				// A "{" outside parentheses opens a function body if a parameter list was seen,
				// and a virtual property's accessor block (as in "int p { get ... }") otherwise.
				if ((word == "{") && (parentheses == 0))
				{
					if (hasParameters)
					{
						return MetadataTarget::Function;
					}
					declaration = name;
					return MetadataTarget::VirtualProperty;
				}
				// An "=" before any "(" is a variable with an initialiser, such as "int x = 1".
				if ((word == "=") && !hasParameters)
				{
					declaration = name;
					return MetadataTarget::Variable;
				}
				if (word == ";")
				{
					if (hasParameters)
					{
						// "Foo x(1);" could be a variable built with arguments or a function
						// declaration; name is "x", so resolveMetadata first tries x as a variable
						// and then the declaration as a function.
						return MetadataTarget::FunctionOrVariable;
					}
					declaration = name;
					return MetadataTarget::Variable;
				}
				if (word == "(")
				{
					hasParameters = true;
					++parentheses;
				}
				else if (word == ")")
				{
					--parentheses;
				}
			}
			else if (tokenClass == asTC_IDENTIFIER)
			{
				// "final" and "override" after the parameter list are left out of the declaration
				// text that is later looked up by declaration.
				if (hasParameters && (parentheses == 0) && ((word == "final") || (word == "override")))
				{
					pos += length;
					continue;
				}
				name = word;
			}
			declaration.append(word);
			pos += length;
		}
		return MetadataTarget::Nothing;
	}

	int ScriptBuilder::preprocessSection(const char* text, uint64 length, const std::string& sectionName,
	                                     const int lineOffset)
	{
		if (length == 0)
		{
			length = std::char_traits<char>::length(text);
		}
		// Each section overwrites the working buffer, which is why preprocessSection moves it out
		// before processing includes.
		m_text.assign(text, length);

		// Conditional blocks: no word is ever defined, so every block goes up to its matching #endif.
		int64 nested = 0;
		for (uint64 pos = 0; pos < m_text.size();)
		{
			uint64 tokenLength = 0;
			const int tokenClass = token(pos, tokenLength);
			// The engine's tokenizer returns "#" as an unknown token; "#" at the very last byte is
			// ignored.
			if ((tokenClass != asTC_UNKNOWN) || (m_text[pos] != '#') || (pos + 1 >= m_text.size()))
			{
				pos += tokenLength;
				continue;
			}
			const uint64 start = pos++;
			token(pos, tokenLength);
			const std::string word = m_text.substr(pos, tokenLength);
			pos += tokenLength;
			if (word == "if")
			{
				int next = (pos < m_text.size()) ? token(pos, tokenLength) : asTC_UNKNOWN;
				if (next == asTC_WHITESPACE)
				{
					pos += tokenLength;
					next = (pos < m_text.size()) ? token(pos, tokenLength) : asTC_UNKNOWN;
				}
				if (next == asTC_IDENTIFIER)
				{
					const std::string identifier = m_text.substr(pos, tokenLength);
					pos += tokenLength;
					blank(start, pos);
					// A defined word keeps the block, whose directive is already blanked, and its
					// #endif is blanked later while nested is above zero; an undefined word blanks
					// the whole block.
					if (m_definedWords.contains(identifier))
					{
						++nested;
					}
					else
					{
						pos = excludeUntilEndif(pos);
					}
				}
			}
			else if ((word == "endif") && (nested > 0))
			{
				blank(start, pos);
				--nested;
			}
		}

		// Metadata blocks and directives.
		struct Include
		{
			std::string name;
			uint64 position; // of its directive
		};
		std::vector<Include> includes;
		// Second pass: it tracks the current class and namespace, collects metadata declarations
		// and include directives, and skips everything else statement by statement.
		for (uint64 pos = 0; pos < m_text.size();)
		{
			uint64 tokenLength = 0;
			const int tokenClass = token(pos, tokenLength);
			if ((tokenClass == asTC_COMMENT) || (tokenClass == asTC_WHITESPACE))
			{
				pos += tokenLength;
				continue;
			}
			const std::string_view word{m_text.data() + pos, tokenLength};
			// Only one class level is tracked. The scan moves past the class's opening "{", so its
			// members are visited one by one; a ";" first means a forward declaration, and the
			// class is dropped.
			if (m_currentClass.empty() && (word == "class"))
			{
				pos = skipCommentsAndWhitespace(pos + tokenLength);
				if ((pos < m_text.size()) && (token(pos, tokenLength) == asTC_IDENTIFIER))
				{
					m_currentClass = m_text.substr(pos, tokenLength);
					while (pos < m_text.size())
					{
						const char c = m_text[pos];
						token(pos, tokenLength);
						pos += tokenLength;
						if ((tokenLength == 1) && (c == '{'))
						{
							break;
						}
						if ((tokenLength == 1) && (c == ';'))
						{
							m_currentClass.clear();
							break;
						}
					}
				}
				continue;
			}
			// This check comes before the namespace one, so inside a class the first "}" met at
			// member level always ends the class.
			if (!m_currentClass.empty() && (word == "}"))
			{
				m_currentClass.clear();
				pos += tokenLength;
				continue;
			}
			if (word == "namespace")
			{
				pos = skipCommentsAndWhitespace(pos + tokenLength);
				// Nested names are joined with "::": namespace B inside A gives "A::B".
				if (!m_currentNamespace.empty())
				{
					m_currentNamespace += "::";
				}
				if (pos < m_text.size())
				{
					token(pos, tokenLength);
					m_currentNamespace.append(m_text, pos, tokenLength);
					pos += tokenLength;
				}
				// Everything up to and including the namespace's "{" is passed over.
				while ((pos < m_text.size()) && (m_text[pos++] != '{'))
				{
				}
				continue;
			}
			if (!m_currentNamespace.empty() && (word == "}"))
			{
				// Drops the innermost name: "A::B" becomes "A", and "A" becomes "".
				const auto separator = m_currentNamespace.rfind("::");
				m_currentNamespace.erase((separator == std::string::npos) ? 0 : separator);
				pos += tokenLength;
				continue;
			}
			if (word == "[")
			{
				MetadataDeclaration declaration;
				pos = readMetadata(pos, declaration.metadata);
				// readDeclaration takes pos by value and does not move the scan, so the
				// declaration is then scanned normally, and a "class" after metadata still sets
				// the current class.
				declaration.kind = readDeclaration(pos, declaration.name, declaration.declaration);
				if (declaration.kind != MetadataTarget::Nothing)
				{
					declaration.className = m_currentClass;
					declaration.nameSpace = m_currentNamespace;
					m_declarations.push_back(std::move(declaration));
				}
				continue;
			}
			if ((word == "#") && (pos + 1 < m_text.size()))
			{
				const uint64 start = pos++;
				// A "#" not followed by an identifier is passed over, and scanning resumes after
				// it.
				if (token(pos, tokenLength) != asTC_IDENTIFIER)
				{
					continue;
				}
				const std::string directive = m_text.substr(pos, tokenLength);
				if (directive == "include")
				{
					pos += tokenLength;
					if ((pos < m_text.size()) && (token(pos, tokenLength) == asTC_WHITESPACE))
					{
						pos += tokenLength;
					}
					// Only a quoted string longer than its two quotes counts; an empty name or any
					// other form leaves the directive in the text for the compiler to report.
					if ((pos < m_text.size()) && (token(pos, tokenLength) == asTC_VALUE) && (tokenLength > 2) &&
					    ((m_text[pos] == '"') || (m_text[pos] == '\'')))
					{
						std::string name = m_text.substr(pos + 1, tokenLength - 2);
						// A file name ends at a zero byte: the file opened would not be the one named.
						if (name.find('\0') != std::string::npos)
						{
							writeError(sectionName, lineOffset, start, "#include file name holds a zero byte");
							return -1;
						}
						includes.push_back({std::move(name), start});
						pos += tokenLength;
						blank(start, pos);
					}
				}
				else if (directive == "pragma")
				{
					m_engine->WriteMessage(sectionName.c_str(), 0, 0, asMSGTYPE_ERROR, "Invalid #pragma directive");
					return -1;
				}
				continue;
			}
			// Any other token starts a statement that is skipped whole, which also moves the scan
			// past the identifier after an unhandled directive.
			pos = skipStatement(pos);
		}

		// The script compiler recurses on nesting: past its limits a section would end the process.
		std::vector<uint64> namespaceEnds;
		int32 deepest = 0;
		// Besides the first fault, the check reports where each namespace's "}" lies and the
		// section's deepest nesting, which build() uses to size the compiler's stack.
		if (const std::optional<NestingFault> fault =
		        FindExcessiveNesting(m_engine, m_text, m_budget.limits, &namespaceEnds, &deepest))
		{
			writeError(sectionName, lineOffset, fault->position, fault->message);
			return -1;
		}
		m_budget.deepest = std::max(m_budget.deepest, deepest);
		// The compiler's parser recovers from an error in a declaration by skipping to the next ";" or past the
		// next block, so an error in a namespace's last declaration takes the namespace's "}" with it: what
		// follows then lies inside that namespace, and each namespace nested so doubles the compiler's work. A ";"
		// before each namespace's "}" (an empty declaration to valid code) stops that recovery at its own end.
		// The working text keeps its positions for the errors of its includes.
		std::string withStops;
		std::string_view compiled = m_text;
		if (!namespaceEnds.empty())
		{
			// One pass: the ends lie in text order.
			withStops.reserve(m_text.size() + namespaceEnds.size());
			std::size_t from = 0;
			for (const uint64 end : namespaceEnds)
			{
				// Example: ends at 10 and 20 give text[0,10) + ";" + text[10,20) + ";" + the rest.
				// No newline is added, so line numbers are unchanged.
				withStops.append(m_text, from, static_cast<std::size_t>(end) - from);
				withStops += ';';
				from = static_cast<std::size_t>(end);
			}
			withStops.append(m_text, from);
			compiled = withStops;
		}

		// The module keeps its own copy of the section, since both withStops and m_text are
		// replaced before the build.
		m_engine->SetEngineProperty(asEP_COPY_SCRIPT_SECTIONS, 1);
		if (const int result =
		        m_module->AddScriptSection(sectionName.c_str(), compiled.data(), compiled.size(), lineOffset);
		    result < 0)
		{
			return result;
		}

		const auto slash = sectionName.find_last_of("/\\");
		// Keeps the trailing separator: the section "/s/main.as" gives "/s/".
		const std::string baseDirectory = (slash == std::string::npos) ? std::string{} : sectionName.substr(0, slash + 1);
		// The recursive addFileSection reuses m_text, so this section's text is kept apart to
		// report a depth error at its own directive.
		const std::string sectionText = std::move(m_text); // the rows of the include directives, for errors
		for (const Include& include : includes)
		{
			if (m_includeDepth >= MaxIncludeDepth)
			{
				// Restored because writeError measures lines and columns in m_text.
				m_text = sectionText;
				writeError(sectionName, lineOffset, include.position, "#include files nested too deeply");
				return -1;
			}
			const auto firstSlash = include.name.find_first_of("/\\");
			// A name starting with a slash, or containing ":", is used as written; otherwise it is
			// relative to the including section, so "lib/a.as" from "/s/main.as" becomes
			// "/s/lib/a.as".
			const bool asWritten = (firstSlash == 0) || (include.name.find(':') != std::string::npos);
			const String path = FileSystem::FullPath(Unicode::Widen(asWritten ? include.name : baseDirectory + include.name));
			// The depth counts the chain of includes currently open; the first failing include
			// stops the rest of this section's includes.
			++m_includeDepth;
			const int result = addFileSection(path);
			--m_includeDepth;
			if (result < 0)
			{
				return result;
			}
		}
		return 0;
	}

	void ScriptBuilder::resolveMetadata()
	{
		for (const MetadataDeclaration& d : m_declarations)
		{
			// Names and declarations are then looked up in the namespace where the declaration was
			// found.
			m_module->SetDefaultNamespace(d.nameSpace.c_str());
			asITypeInfo* classType = d.className.empty() ? nullptr : m_module->GetTypeInfoByName(d.className.c_str());
			auto classEntry = [&]() -> ClassMetadata& {
				// operator[] creates the class's entry on its first use, keyed by the type id.
				ClassMetadata& entry = m_classMetadata[classType->GetTypeId()];
				entry.name = d.className;
				return entry;
			};
			auto addFunction = [&](asIScriptFunction* function) {
				if (!function)
				{
					return;
				}
				if (classType)
				{
					classEntry().functions[function->GetId()] = d.metadata;
				}
				else
				{
					m_functionMetadata[function->GetId()] = d.metadata;
				}
			};
			// Properties are found by name with a linear search; -1 when none matches.
			auto classProperty = [&](const std::string& name) -> int {
				for (asUINT i = 0; i < classType->GetPropertyCount(); ++i)
				{
					const char* propertyName = nullptr;
					classType->GetProperty(i, &propertyName);
					if (propertyName && (name == propertyName))
					{
						return static_cast<int>(i);
					}
				}
				return -1;
			};
			auto addVariable = [&](const std::string& name) -> bool {
				if (classType)
				{
					const int index = classProperty(name);
					if (index >= 0)
					{
						classEntry().variables[index] = d.metadata;
					}
					return index >= 0;
				}
				const int index = m_module->GetGlobalVarIndexByName(name.c_str());
				if (index >= 0)
				{
					m_variableMetadata[index] = d.metadata;
				}
				return index >= 0;
			};
			auto method = [&](const std::string& declaration) -> asIScriptFunction* {
				return classType ? classType->GetMethodByDecl(declaration.c_str())
				                 : m_module->GetFunctionByDecl(declaration.c_str());
			};
			// A declaration inside a class that cannot be found in the module is dropped rather
			// than applied at global level.
			if (!d.className.empty() && !classType)
			{
				continue;
			}
			switch (d.kind)
			{
			case MetadataTarget::Type:
				if (const int typeId = m_module->GetTypeIdByDecl(d.declaration.c_str()); typeId >= 0)
				{
					m_typeMetadata[typeId] = d.metadata;
				}
				break;
			case MetadataTarget::Function:
				addFunction(method(d.declaration));
				break;
			case MetadataTarget::VirtualProperty:
				// A virtual property is its accessor functions; whichever of get_ and set_ exists
				// gets the metadata, and a missing one is ignored.
				for (const char* prefix : {"get_", "set_"})
				{
					const std::string name = prefix + d.declaration;
					addFunction(classType ? classType->GetMethodByName(name.c_str())
					                      : m_module->GetFunctionByName(name.c_str()));
				}
				break;
			case MetadataTarget::Variable:
				addVariable(d.declaration);
				break;
			case MetadataTarget::FunctionOrVariable:
				// Tried as a variable by its last identifier, then as a function by its whole
				// declaration.
				if (!addVariable(d.name))
				{
					addFunction(method(d.declaration));
				}
				break;
			case MetadataTarget::Nothing:
				break;
			}
		}
		// Reset so later lookups through the module are not left in the last declaration's
		// namespace.
		m_module->SetDefaultNamespace("");
	}
} // namespace orb
