/*
 * Reads a JSON text file into a parsed tree and hands out lightweight handles onto it.
 * JSONDocument parses once. Each JSONValue, array iterator and member iterator holds a raw pointer
 * to a node and a shared pointer to the document detail. The nodes therefore stay valid as long as
 * any handle lives, even after the JSONDocument is gone. A default or failed handle holds no node,
 * and every accessor then returns an empty result instead of failing.
 */
#include "JSON.hpp"
#include <algorithm>
#include <cmath>
#include <limits>
#include "JSONDetail.hpp"
#include "TextReader.hpp"

namespace orb
{
	namespace
	{
		// Comments, trailing commas and NaN/Infinity literals are accepted on top of strict JSON.
		constexpr unsigned ParseFlags = rapidjson::kParseIterativeFlag // deep nesting must not exhaust the stack
		                                | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
		                                rapidjson::kParseNanAndInfFlag;

		const detail::JSONNode* Node(const std::shared_ptr<detail::JSONValueDetail>& d)
		{
			return d ? d->value : nullptr;
		}

		JSONValue Wrap(const std::shared_ptr<detail::JSONDocumentDetail>& document, const detail::JSONNode* node)
		{
			return JSONValue{std::make_shared<detail::JSONValueDetail>(detail::JSONValueDetail{document, node})};
		}

		const detail::JSONNode* FindMember(const detail::JSONNode& object, const StringView name)
		{
			// A linear scan in document order; with duplicate names the first one wins.
			for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
			{
				if (StringView{it->name.GetString(), it->name.GetStringLength()} == name)
				{
					return &it->value;
				}
			}
			return nullptr;
		}

		// An integer of the node, or an integral double, when it lies in [lo, hi].
		template <class Int> Optional<Int> IntegerIn(const detail::JSONNode* node)
		{
			if (!node || !node->IsNumber())
			{
				return none;
			}
			constexpr auto lo = std::numeric_limits<Int>::min();
			constexpr auto hi = std::numeric_limits<Int>::max();
			// For int32, 7 and 7.0 both give 7, while 7.5 and 3000000000 give none. For uint32, -1
			// is an int64 below 0 and gives none.
			if (node->IsInt64())
			{
				const int64 v = node->GetInt64();
				return (v >= lo && v <= hi) ? Optional<Int>{static_cast<Int>(v)} : none;
			}
			if (node->IsUint64())
			{
				const uint64 v = node->GetUint64();
				return (v <= uint64{hi}) ? Optional<Int>{static_cast<Int>(v)} : none;
			}
			const double d = node->GetDouble();
			if (std::trunc(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi))
			{
				return none; // NaN fails the first test
			}
			return static_cast<Int>(d);
		}

		template <class Detail, class Item>
		std::shared_ptr<Detail> MakeIterator(const std::shared_ptr<detail::JSONDocumentDetail>& document, const Item* at)
		{
			auto detail = std::make_shared<Detail>();
			detail->document = document;
			detail->at = at;
			return detail;
		}

		// Copy on write: iterators copied from this one keep their place.
		template <class Detail> void Advance(std::shared_ptr<Detail>& detail)
		{
			if (detail && detail->at)
			{
				// A fresh detail is made instead of bumping at in place, because copies of this
				// iterator share the old detail.
				detail = MakeIterator<Detail>(detail->document, detail->at + 1);
			}
		}

		template <class Detail> const auto* At(const std::shared_ptr<Detail>& detail)
		{
			return detail ? detail->at : nullptr;
		}
	} // namespace

	JSONValue::JSONValue() = default;

	JSONValue::JSONValue(std::shared_ptr<detail::JSONValueDetail> detail) : m_detail{std::move(detail)} {}

	JSONValueType JSONValue::getType() const
	{
		const detail::JSONNode* node = Node(m_detail);
		if (!node)
		{
			return JSONValueType::Empty;
		}
		// Both boolean node types map to Bool; a missing node is Empty, which is distinct from
		// JSON null.
		switch (node->GetType())
		{
		case rapidjson::kNullType: return JSONValueType::Null;
		case rapidjson::kFalseType:
		case rapidjson::kTrueType: return JSONValueType::Bool;
		case rapidjson::kObjectType: return JSONValueType::Object;
		case rapidjson::kArrayType: return JSONValueType::Array;
		case rapidjson::kStringType: return JSONValueType::String;
		case rapidjson::kNumberType: return JSONValueType::Number;
		}
		return JSONValueType::Empty;
	}

	bool JSONValue::isNull() const { return getType() == JSONValueType::Null; }

	JSONValue JSONValue::operator[](const StringView key) const
	{
		const detail::JSONNode* node = Node(m_detail);
		if (!node)
		{
			return {};
		}
		// An empty key names the value itself.
		if (key.isEmpty())
		{
			return *this;
		}
		// The key is a dotted path: "a.b" looks up member a, then member b inside it. Each '.' or
		// the end of the key closes one segment, so an empty segment, as in "a..b", looks for a
		// member with an empty name. Any non-object on the way gives an empty value.
		const char32* partBegin = key.begin();
		for (const char32* p = key.begin();; ++p)
		{
			if (p != key.end() && *p != U'.')
			{
				continue;
			}
			// Checked for each segment, so "a.b" fails when a is a number or an array.
			if (!node->IsObject())
			{
				return {};
			}
			node = FindMember(*node, StringView{partBegin, static_cast<uint64>(p - partBegin)});
			if (!node)
			{
				return {};
			}
			if (p == key.end())
			{
				break;
			}
			partBegin = p + 1;
		}
		return Wrap(m_detail->document, node);
	}

	String JSONValue::getString() const
	{
		const detail::JSONNode* node = Node(m_detail);
		if (!node || !node->IsString())
		{
			return {};
		}
		return String{node->GetString(), node->GetStringLength()};
	}

	Optional<double> JSONValue::getDouble() const
	{
		const detail::JSONNode* node = Node(m_detail);
		if (!node || !node->IsNumber())
		{
			return none;
		}
		// Integer nodes are returned as doubles too, so integers beyond 2^53 may lose precision.
		return node->GetDouble();
	}

	Optional<int32> JSONValue::getInt32() const { return IntegerIn<int32>(Node(m_detail)); }

	Optional<uint32> JSONValue::getUint32() const { return IntegerIn<uint32>(Node(m_detail)); }

	std::pair<JSONArrayIterator, JSONArrayIterator> JSONValue::arrayView() const
	{
		const detail::JSONNode* node = Node(m_detail);
		if (!node || !node->IsArray())
		{
			return {};
		}
		const auto& document = m_detail->document;
		return {JSONArrayIterator{MakeIterator<detail::JSONArrayIteratorDetail>(document, node->Begin())},
		        JSONArrayIterator{MakeIterator<detail::JSONArrayIteratorDetail>(document, node->End())}};
	}

	std::pair<JSONMemberIterator, JSONMemberIterator> JSONValue::objectView() const
	{
		const detail::JSONNode* node = Node(m_detail);
		if (!node || !node->IsObject())
		{
			return {};
		}
		const auto& document = m_detail->document;
		// The end iterator is formed as first + MemberCount, which treats the members as one
		// contiguous block.
		const detail::JSONMemberNode* first = node->MemberBegin().operator->();
		return {JSONMemberIterator{MakeIterator<detail::JSONMemberIteratorDetail>(document, first)},
		        JSONMemberIterator{MakeIterator<detail::JSONMemberIteratorDetail>(document, first + node->MemberCount())}};
	}

	JSONArrayIterator::JSONArrayIterator() = default;

	JSONArrayIterator::JSONArrayIterator(std::shared_ptr<detail::JSONArrayIteratorDetail> detail)
	    : m_detail{std::move(detail)}
	{
	}

	JSONArrayIterator& JSONArrayIterator::operator++()
	{
		Advance(m_detail);
		return *this;
	}

	JSONValue JSONArrayIterator::operator*() const
	{
		return At(m_detail) ? Wrap(m_detail->document, m_detail->at) : JSONValue{};
	}

	// Compares node pointers only, so two default iterators are equal and the empty pair returned
	// for a non-array ends a loop at once.
	bool JSONArrayIterator::operator==(const JSONArrayIterator& other) const { return At(m_detail) == At(other.m_detail); }

	JSONMemberIterator::JSONMemberIterator() = default;

	JSONMemberIterator::JSONMemberIterator(std::shared_ptr<detail::JSONMemberIteratorDetail> detail)
	    : m_detail{std::move(detail)}
	{
	}

	JSONMemberIterator& JSONMemberIterator::operator++()
	{
		Advance(m_detail);
		return *this;
	}

	JSONMember JSONMemberIterator::operator*() const
	{
		const detail::JSONMemberNode* member = At(m_detail);
		if (!member)
		{
			return {};
		}
		return {String{member->name.GetString(), member->name.GetStringLength()}, Wrap(m_detail->document, &member->value)};
	}

	bool JSONMemberIterator::operator==(const JSONMemberIterator& other) const
	{
		return At(m_detail) == At(other.m_detail);
	}

	// m_root starts without a node, so isLoaded stays false until a parse succeeds.
	JSONDocument::JSONDocument()
	    : m_root{std::make_shared<detail::JSONValueDetail>()}, m_document{std::make_shared<detail::JSONDocumentDetail>()}
	{
	}

	JSONDocument::JSONDocument(const StringView path) : JSONDocument{}
	{
		TextReader reader{path};
		if (!reader.isOpen())
		{
			return;
		}
		const String text = reader.readAll();
		// The parser reads up to the first U+0000: text after it would be dropped silently.
		if (text.isEmpty() || std::find(text.begin(), text.end(), U'\0') != text.end())
		{
			return;
		}
		auto& document = m_document->document;
		document.Parse<ParseFlags>(text.c_str());
		// On a parse error m_root keeps no node, so the document reports not loaded and root()
		// gives an empty value.
		if (document.HasParseError())
		{
			return;
		}
		// The root is attached only after a successful parse; its value points at the document
		// itself, the top node of the tree.
		m_root->document = m_document;
		m_root->value = &document;
	}

	bool JSONDocument::isLoaded() const { return m_root->value != nullptr; }

	JSONValue JSONDocument::root() const
	{
		if (!isLoaded())
		{
			return {};
		}
		return JSONValue{m_root};
	}
} // namespace orb
