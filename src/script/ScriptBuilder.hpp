#pragma once
// Turns script sources into one module: reads files or resources, removes #if blocks and metadata blocks,
// follows #include once per file (case ignored, and once per file opened), refuses #pragma and code nested
// deeper than the script compiler survives, then builds. One builder per build.
#include <map>
#include <set>
#include <string>
#include <vector>
#include "ScriptNesting.hpp"
#include "foundation/String.hpp"

namespace AngelScript
{
	class asIScriptEngine;
	class asIScriptModule;
}

namespace orb
{
	enum class MetadataTarget : int32
	{
		Nothing = 0,
		Type = 1,
		Function = 2,
		Variable = 3,
		VirtualProperty = 4,
		FunctionOrVariable = 5,
	};

	struct MetadataDeclaration
	{
		std::vector<std::string> metadata;
		std::string name;
		std::string declaration;
		MetadataTarget kind = MetadataTarget::Nothing;
		std::string className;
		std::string nameSpace;
	};

	class ScriptBuilder
	{
	public:
		int startModule(AngelScript::asIScriptEngine* engine, const std::string& moduleName);
		// 0 when the section was added before, 1 when added, negative on failure.
		int addCodeSection(const std::string& sectionName, const char* code, uint64 length, int lineOffset);
		int addFileSection(const String& path);
		int build();

		// What the last build resolved; nothing outside the builder reads it.
		[[nodiscard]] uint64 resolvedMetadataCount() const;

	private:
		struct CaseInsensitiveLess
		{
			bool operator()(const std::string& a, const std::string& b) const;
		};

		struct ClassMetadata
		{
			std::string name;
			std::map<int, std::vector<std::string>> functions;
			std::map<int, std::vector<std::string>> variables;
		};

		int loadFileSection(const String& fullPath, const std::string& sectionName);
		int preprocessSection(const char* text, uint64 length, const std::string& sectionName, int lineOffset);
		uint64 excludeUntilEndif(uint64 pos);
		uint64 skipStatement(uint64 pos);
		uint64 skipCommentsAndWhitespace(uint64 pos);
		uint64 readMetadata(uint64 pos, std::vector<std::string>& metadata);
		MetadataTarget readDeclaration(uint64 pos, std::string& name, std::string& declaration);
		void blank(uint64 begin, uint64 end);
		// An error at the row and column of a position in the working text.
		void writeError(const std::string& sectionName, int lineOffset, uint64 pos, const char* message) const;
		// Token class and length at pos of the working text.
		int token(uint64 pos, uint64& length) const;
		void resolveMetadata();

		AngelScript::asIScriptEngine* m_engine = nullptr;
		AngelScript::asIScriptModule* m_module = nullptr;
		std::string m_text;
		std::vector<MetadataDeclaration> m_declarations;
		std::string m_currentClass;
		std::string m_currentNamespace;
		std::map<int, std::vector<std::string>> m_typeMetadata;
		std::map<int, std::vector<std::string>> m_functionMetadata;
		std::map<int, std::vector<std::string>> m_variableMetadata;
		std::map<int, ClassMetadata> m_classMetadata;
		std::set<std::string, CaseInsensitiveLess> m_included;
		// The files and resources read, by what was opened (a file's real path), whatever name led to them.
		std::set<std::string> m_opened;
		int32 m_includeDepth = 0;
		std::set<std::string> m_definedWords;
		// What the module's sections have spent of the whole module's limits, and their deepest nesting.
		struct
		{
			ScriptBudget limits;
			int32 deepest = 0;
		} m_budget;
	};
} // namespace orb
