#pragma once
// The records behind the JSON handles; included only by the JSON sources (RapidJSON stays out of public headers).
#include <memory>
#include <rapidjson/document.h>
#include "JSON.hpp"

namespace orb::detail
{
	using JSONEncoding = rapidjson::UTF32<char32>;
	using JSONDocumentType = rapidjson::GenericDocument<JSONEncoding>;
	using JSONNode = rapidjson::GenericValue<JSONEncoding>;
	using JSONMemberNode = rapidjson::GenericMember<JSONEncoding, rapidjson::MemoryPoolAllocator<>>;

	struct JSONDocumentDetail
	{
		JSONDocumentType document;
	};

	// A node inside a document, with a share in the document so that the node cannot outlive it.
	struct JSONValueDetail
	{
		std::shared_ptr<JSONDocumentDetail> document;
		const JSONNode* value = nullptr;
	};

	template <class Item> struct JSONIteratorDetail
	{
		std::shared_ptr<JSONDocumentDetail> document;
		const Item* at = nullptr;
	};

	struct JSONArrayIteratorDetail : JSONIteratorDetail<JSONNode>
	{
	};

	struct JSONMemberIteratorDetail : JSONIteratorDetail<JSONMemberNode>
	{
	};
} // namespace orb::detail
