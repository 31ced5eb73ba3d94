#pragma once
// Storage for one test hook: a function a test installs to stand in for a system service. Function-local
// statics hold it, so a hook installed during static initialisation of another file is never reset.
#include <mutex>
#include <utility>

namespace orb::platform
{
	template <class Function> class TestHook
	{
	public:
		void set(Function function)
		{
			std::lock_guard lock{m_mutex};
			m_function = std::move(function);
		}

		// A copy, so that the hook runs without the lock held.
		[[nodiscard]] Function get() const
		{
			std::lock_guard lock{m_mutex};
			return m_function;
		}

	private:
		mutable std::mutex m_mutex;
		Function m_function;
	};
} // namespace orb::platform
