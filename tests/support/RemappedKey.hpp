#pragma once
// A key of the X server's key map given other symbols for a while, as a program like xmodmap does; restored when
// the object goes. Every client hears of both changes.
#include <vector>

namespace orbtest
{
	class RemappedKey
	{
	public:
		// The key that now gives `key` (a keysym) gives `symbols` (its levels); ok() false without a display or key.
		RemappedKey(unsigned long key, const std::vector<unsigned long>& symbols);
		~RemappedKey();
		RemappedKey(const RemappedKey&) = delete;
		RemappedKey& operator=(const RemappedKey&) = delete;

		[[nodiscard]] bool ok() const { return m_code != 0; }

	private:
		void* m_display = nullptr;
		unsigned m_code = 0;
		std::vector<unsigned long> m_before;
	};
} // namespace orbtest
