#pragma once
// Indented JSON text (2 blanks, one array element per line), saved as UTF-8 with BOM and CR LF line ends.
// A call that does not fit where it is made (a key outside an object, a second root, closing what is not
// open) or a value JSON cannot hold throws Error naming the call; the text written so far stays valid.
#include <memory>
#include "String.hpp"

namespace orb
{
	namespace detail
	{
		struct JSONWriterDetail;
	}

	class JSONWriter
	{
	public:
		JSONWriter();

		void startObject();
		void endObject();
		void startArray();
		void endArray();

		void key(StringView name);

		void writeString(StringView text);
		void writeString(const String& text) { writeString(StringView{text}); }
		// A null pointer writes null.
		void writeString(const char32* text);
		void writeInt32(int32 value);
		void writeUint32(uint32 value);
		void writeUint64(uint64 value);
		// Infinity and NaN have no JSON form: they throw.
		void writeDouble(double value);
		void writeNull();

		// True once a root value is written and everything opened is closed.
		[[nodiscard]] bool isComplete() const;
		// The text written so far; the view is valid until the next write.
		[[nodiscard]] StringView text() const;

		// False, writing nothing, while the JSON is incomplete; false when the file cannot be written.
		bool save(StringView path) const;

	private:
		std::shared_ptr<detail::JSONWriterDetail> m_detail;
	};
} // namespace orb
