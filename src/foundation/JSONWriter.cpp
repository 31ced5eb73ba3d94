/*
 * Builds JSON text in a UTF-32 buffer through RapidJSON's PrettyWriter, with a stack of open
 * containers kept beside it so that each call is checked before the writer sees it. A call that
 * places a value asks valueFits, records itself with placeValue and only then writes; starting a
 * container also pushes a Level, and closing one pops it. key marks its level as waiting for a
 * value and the next value clears the mark, so an object alternates key and value. isComplete and
 * save read the finished state.
 */
#include "JSONWriter.hpp"
#include <cmath>
#include <vector>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include "Error.hpp"
#include "Format.hpp"
#include "TextWriter.hpp"

namespace orb
{
	namespace detail
	{
		using JSONOutEncoding = rapidjson::UTF32<char32>;
		using JSONBuffer = rapidjson::GenericStringBuffer<JSONOutEncoding>;

		// RapidJSON only asserts on misplaced calls (and asserts are off in release builds), so the nesting is
		// tracked here and checked before anything reaches it.
		struct JSONWriterDetail
		{
			// One open container: object is false for an array, and keyWritten is true between a
			// key and its value.
			struct Level
			{
				bool object;
				bool keyWritten;
			};

			JSONBuffer buffer;
			rapidjson::PrettyWriter<JSONBuffer, JSONOutEncoding, JSONOutEncoding> writer{buffer};
			std::vector<Level> levels;
			// Set by the first top-level value and never cleared, so a second root is refused.
			bool hasRoot = false;

			JSONWriterDetail() { writer.SetIndent(' ', 2); }

			[[nodiscard]] bool valueFits() const
			{
				if (levels.empty())
				{
					return !hasRoot;
				}
				// Inside an array any value fits; inside an object, only after a key. After
				// startObject, key("a") and writeInt32(1), a second writeInt32 finds keyWritten
				// false and is refused.
				return !levels.back().object || levels.back().keyWritten;
			}

			// Records a value (or an opened container) taking its place.
			void placeValue()
			{
				if (levels.empty())
				{
					hasRoot = true;
				}
				else
				{
					levels.back().keyWritten = false;
				}
			}
		};
	} // namespace detail

	namespace
	{
		// Names the call without its arguments, unlike the messages of key and writeString.
		[[noreturn]] void Fail(const StringView call) { throw Error{Format(U"JSONWriter::", call, U"(): failed")}; }

		// A Unicode scalar value: surrogates and code points above U+10FFFF are refused before the
		// writer encodes the text.
		bool IsScalarValue(const char32 c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

		bool IsValidText(const StringView text)
		{
			for (const char32 c : text)
			{
				if (!IsScalarValue(c))
				{
					return false;
				}
			}
			return true;
		}
	} // namespace

	JSONWriter::JSONWriter() : m_detail{std::make_shared<detail::JSONWriterDetail>()} {}

	namespace
	{
		// Scalars and opened containers: refused unless a value fits where the writer stands.
		template <class Write> void PlaceValue(detail::JSONWriterDetail& d, const StringView call, Write write)
		{
			if (!d.valueFits())
			{
				Fail(call);
			}
			d.placeValue();
			write(d.writer);
		}

		template <class Write> void Close(detail::JSONWriterDetail& d, const bool object, const StringView call, Write write)
		{
			auto& levels = d.levels;
			// Closing must match the innermost open kind, and no key may be waiting, so
			// startObject, key("a"), endObject throws.
			if (levels.empty() || levels.back().object != object || levels.back().keyWritten)
			{
				Fail(call);
			}
			levels.pop_back();
			write(d.writer);
		}
	} // namespace

	void JSONWriter::startObject()
	{
		PlaceValue(*m_detail, U"startObject", [](auto& w) { w.StartObject(); });
		// Pushed only after PlaceValue, so the container counts as a value of its parent (or as
		// the root) rather than of itself.
		m_detail->levels.push_back({true, false});
	}

	void JSONWriter::endObject()
	{
		Close(*m_detail, true, U"endObject", [](auto& w) { w.EndObject(); });
	}

	void JSONWriter::startArray()
	{
		PlaceValue(*m_detail, U"startArray", [](auto& w) { w.StartArray(); });
		m_detail->levels.push_back({false, false});
	}

	void JSONWriter::endArray()
	{
		Close(*m_detail, false, U"endArray", [](auto& w) { w.EndArray(); });
	}

	void JSONWriter::key(const StringView name)
	{
		auto& levels = m_detail->levels;
		if (levels.empty() || !levels.back().object || levels.back().keyWritten || !IsValidText(name))
		{
			throw Error{Fmt(U"JSONWriter::key({}): failed", name)};
		}
		m_detail->writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.length()), true);
		levels.back().keyWritten = true;
	}

	void JSONWriter::writeString(const StringView text)
	{
		// A length above 0xFFFFFFFF is refused so that the cast to SizeType below cannot cut it.
		if (!m_detail->valueFits() || !IsValidText(text) || text.length() > 0xFFFFFFFFu)
		{
			throw Error{Fmt(U"JSONWriter::writeString({}): failed", text)};
		}
		m_detail->placeValue();
		m_detail->writer.String(text.data(), static_cast<rapidjson::SizeType>(text.length()), true);
	}

	void JSONWriter::writeString(const char32* text)
	{
		if (!text)
		{
			writeNull();
			return;
		}
		writeString(StringView{text});
	}

	void JSONWriter::writeInt32(const int32 value)
	{
		PlaceValue(*m_detail, U"writeInt32", [value](auto& w) { w.Int(value); });
	}

	void JSONWriter::writeUint32(const uint32 value)
	{
		PlaceValue(*m_detail, U"writeUint32", [value](auto& w) { w.Uint(value); });
	}

	void JSONWriter::writeUint64(const uint64 value)
	{
		PlaceValue(*m_detail, U"writeUint64", [value](auto& w) { w.Uint64(value); });
	}

	void JSONWriter::writeDouble(const double value)
	{
		// Checked before the writer sees it: it would write the separator first and then refuse.
		if (!std::isfinite(value) || !m_detail->valueFits())
		{
			throw Error{Fmt(U"JSONWriter::writeDouble({}): failed", value)};
		}
		m_detail->placeValue();
		m_detail->writer.Double(value);
	}

	void JSONWriter::writeNull()
	{
		PlaceValue(*m_detail, U"writeNull", [](auto& w) { w.Null(); });
	}

	// A lone startArray has set hasRoot, but its open level keeps this false until endArray.
	bool JSONWriter::isComplete() const { return m_detail->hasRoot && m_detail->levels.empty(); }

	StringView JSONWriter::text() const
	{
		// The buffer's size is in bytes, so it is divided by the code unit size to count
		// characters.
		return {m_detail->buffer.GetString(), static_cast<uint64>(m_detail->buffer.GetSize() / sizeof(char32))};
	}

	bool JSONWriter::save(const StringView path) const
	{
		if (!isComplete())
		{
			return false;
		}
		TextWriter writer{path, OpenMode::Truncate, TextEncoding::UTF8WithBOM};
		if (!writer.isOpen())
		{
			return false;
		}
		// The text ends with a line end, as every line of a text file does.
		writer.writeln(text());
		return writer.close();
	}
} // namespace orb
