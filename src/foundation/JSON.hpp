#pragma once
// JSON documents read into a tree. Every handle (value, iterator) shares ownership of its document, so a value
// stays valid after the JSONDocument it came from is gone.
#include <memory>
#include <utility>
#include "Optional.hpp"
#include "String.hpp"

namespace orb
{
	namespace detail
	{
		struct JSONDocumentDetail;
		struct JSONValueDetail;
		struct JSONArrayIteratorDetail;
		struct JSONMemberIteratorDetail;
	} // namespace detail

	enum class JSONValueType : int32
	{
		Empty = 0,
		Null = 1,
		Object = 2,
		Array = 3,
		String = 4,
		Number = 5,
		Bool = 6,
	};

	class JSONArrayIterator;
	class JSONMemberIterator;

	class JSONValue
	{
	public:
		// The empty value.
		JSONValue();
		explicit JSONValue(std::shared_ptr<detail::JSONValueDetail> detail);

		[[nodiscard]] JSONValueType getType() const;
		// The empty value is not null.
		[[nodiscard]] bool isNull() const;

		// "a.b" looks up member b of member a; the empty key gives this value. A missing member, or a value that
		// is not an object, gives the empty value.
		[[nodiscard]] JSONValue operator[](StringView key) const;

		// The text of a string value; the empty String for every other kind.
		[[nodiscard]] String getString() const;
		[[nodiscard]] Optional<double> getDouble() const;
		// Integers and integral doubles that fit; 3.5 or an out-of-range number gives none.
		[[nodiscard]] Optional<int32> getInt32() const;
		[[nodiscard]] Optional<uint32> getUint32() const;

		// Both iterators empty (and equal) when the value is not an array / not an object.
		[[nodiscard]] std::pair<JSONArrayIterator, JSONArrayIterator> arrayView() const;
		[[nodiscard]] std::pair<JSONMemberIterator, JSONMemberIterator> objectView() const;

	private:
		std::shared_ptr<detail::JSONValueDetail> m_detail;
	};

	struct JSONMember
	{
		String key;
		JSONValue value;
	};

	class JSONArrayIterator
	{
	public:
		JSONArrayIterator();
		explicit JSONArrayIterator(std::shared_ptr<detail::JSONArrayIteratorDetail> detail);

		JSONArrayIterator& operator++();
		[[nodiscard]] JSONValue operator*() const;
		[[nodiscard]] bool operator==(const JSONArrayIterator& other) const;

	private:
		std::shared_ptr<detail::JSONArrayIteratorDetail> m_detail;
	};

	class JSONMemberIterator
	{
	public:
		JSONMemberIterator();
		explicit JSONMemberIterator(std::shared_ptr<detail::JSONMemberIteratorDetail> detail);

		JSONMemberIterator& operator++();
		[[nodiscard]] JSONMember operator*() const;
		[[nodiscard]] bool operator==(const JSONMemberIterator& other) const;

	private:
		std::shared_ptr<detail::JSONMemberIteratorDetail> m_detail;
	};

	// Lets `for (const JSONValue& v : value.arrayView())` read naturally.
	[[nodiscard]] inline JSONArrayIterator begin(const std::pair<JSONArrayIterator, JSONArrayIterator>& view) { return view.first; }
	[[nodiscard]] inline JSONArrayIterator end(const std::pair<JSONArrayIterator, JSONArrayIterator>& view) { return view.second; }
	[[nodiscard]] inline JSONMemberIterator begin(const std::pair<JSONMemberIterator, JSONMemberIterator>& view) { return view.first; }
	[[nodiscard]] inline JSONMemberIterator end(const std::pair<JSONMemberIterator, JSONMemberIterator>& view) { return view.second; }

	// Reads a whole file (any encoding TextReader detects) with comments, trailing commas and NaN/Infinity
	// allowed. Any failure leaves it not loaded, without a log line.
	class JSONDocument
	{
	public:
		JSONDocument();
		explicit JSONDocument(StringView path);

		[[nodiscard]] bool isLoaded() const;
		[[nodiscard]] JSONValue root() const;

	private:
		std::shared_ptr<detail::JSONValueDetail> m_root;
		std::shared_ptr<detail::JSONDocumentDetail> m_document;
	};
} // namespace orb
