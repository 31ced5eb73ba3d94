#include "Asset.hpp"

namespace orb
{
	void Asset::setAsyncTask(std::future<bool> task)
	{
		m_task = std::move(task);
		m_state = AssetState::AsyncLoading;
	}

	void Asset::takeAsyncResult()
	{
		bool loaded = false;
		try
		{
			loaded = m_task.get();
		}
		catch (...)
		{
			// A load that ended in an exception (or a broken promise) has failed.
		}
		m_task = {};
		m_state = loaded ? AssetState::Loaded : AssetState::Failed;
	}

	void Asset::pollAsyncLoad()
	{
		if ((m_state == AssetState::AsyncLoading) && m_task.valid() &&
		    (m_task.wait_for(std::chrono::seconds{0}) == std::future_status::ready))
		{
			takeAsyncResult();
		}
	}

	void Asset::waitAsyncLoad()
	{
		if ((m_state == AssetState::AsyncLoading) && m_task.valid())
		{
			takeAsyncResult();
		}
	}
} // namespace orb
