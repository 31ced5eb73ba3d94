#pragma once
// IDs of component-owned objects, the shared handle around one ID, and the per-kind handle table.
#include <algorithm>
#include <memory>
#include <mutex>
#include "foundation/Format.hpp"
#include "foundation/Hash.hpp"
#include "foundation/String.hpp"
#include "runtime/Logger.hpp"
#include "runtime/Profiler.hpp"

namespace orb
{
	// 0 is the null object of its kind; 0xFFFFFFFF is never handed out.
	using AssetID = uint32;

	namespace detail
	{
		inline constexpr AssetID NullAssetID = 0;
		inline constexpr AssetID InvalidAssetID = 0xFFFFFFFF;

		// Shows the kind's "must be initialized after engine setup" box and ends the process with -1 when no
		// engine context exists; returns otherwise.
		void CheckEngineForHandle(StringView boxText);
	} // namespace detail

	// One per handle value family; copies of a handle value share it. Tag provides
	// `static void ReleaseAsset(AssetID)`, which hands the ID back to its component when it still exists.
	template <class Tag> class AssetHandle
	{
	public:
		explicit AssetHandle(const AssetID id = detail::NullAssetID) noexcept : m_id{id} {}
		AssetHandle(const AssetHandle&) = delete;
		AssetHandle& operator=(const AssetHandle&) = delete;
		~AssetHandle() { Tag::ReleaseAsset(m_id); }

		[[nodiscard]] AssetID id() const noexcept { return m_id; }

	private:
		AssetID m_id;
	};

	template <class Data> class AssetHandleManager
	{
	public:
		explicit AssetHandleManager(String kindName) : m_kindName{std::move(kindName)}
		{
			m_entries.max_load_factor(0.9f);
		}

		void setNullData(std::unique_ptr<Data> data)
		{
			std::lock_guard lock{m_mutex};
			m_entries[detail::NullAssetID] = std::move(data);
			LOG_DEBUG(Format(U"💠 Created ", m_kindName, U"[0(null)]"));
		}

		// A new ID for the object, or 0 (the object destroyed) when no ID is free.
		AssetID add(std::unique_ptr<Data> data, const String& description)
		{
			std::lock_guard lock{m_mutex};
			if (++m_idCounter == detail::InvalidAssetID)
			{
				m_wrapped = true;
				m_idCounter = 0;
			}
			else if (!m_wrapped)
			{
				return store(m_idCounter, std::move(data), description);
			}
			if (m_entries.size() >= uint64{detail::InvalidAssetID} - 1)
			{
				LOG_FAIL(Format(U"❌ No more ", m_kindName, U"s can be created"));
				return detail::NullAssetID;
			}
			// The counter already stands one above the last ID handed out (at 0 right after the wrap).
			for (AssetID id = std::max<AssetID>(m_idCounter, 1); id != detail::InvalidAssetID; ++id)
			{
				if (!m_entries.contains(id))
				{
					m_idCounter = id;
					return store(id, std::move(data), description);
				}
			}
			m_idCounter = detail::InvalidAssetID;
			return detail::NullAssetID;
		}

		// The object under the ID; an ID the table does not hold answers the null object.
		[[nodiscard]] Data* operator[](const AssetID id)
		{
			std::lock_guard lock{m_mutex};
			if (const auto it = m_entries.find(id); it != m_entries.end())
			{
				return it->second.get();
			}
			const auto null = m_entries.find(detail::NullAssetID);
			return (null != m_entries.end()) ? null->second.get() : nullptr;
		}

		// The object under exactly this ID (the null object for 0), or null when the table does not hold it.
		[[nodiscard]] Data* find(const AssetID id)
		{
			std::lock_guard lock{m_mutex};
			const auto it = m_entries.find(id);
			return (it != m_entries.end()) ? it->second.get() : nullptr;
		}

		// Removes the entry and hands it over without logging (null when absent), so the caller can destroy it
		// outside the table lock.
		[[nodiscard]] std::unique_ptr<Data> take(const AssetID id)
		{
			std::lock_guard lock{m_mutex};
			const auto it = m_entries.find(id);
			if (it == m_entries.end())
			{
				return nullptr;
			}
			std::unique_ptr<Data> data = std::move(it.value());
			m_entries.erase(it);
			return data;
		}

		// Calls f(id, data) for every entry in table order, under the table lock.
		template <class F> void forEach(F&& f)
		{
			std::lock_guard lock{m_mutex};
			for (auto& entry : m_entries)
			{
				f(entry.first, *entry.second);
			}
		}

		void erase(const AssetID id)
		{
			if (id == detail::NullAssetID)
			{
				return;
			}
			std::lock_guard lock{m_mutex};
			const auto it = m_entries.find(id);
			if (it == m_entries.end())
			{
				return;
			}
			LOG_DEBUG(Format(U"♻️ Released ", m_kindName, U"[", id, U"]"));
			m_entries.erase(it);
			Profiler::ReportAssetRelease();
		}

		void destroy()
		{
			std::lock_guard lock{m_mutex};
			for (const auto& entry : m_entries)
			{
				if (entry.first == detail::NullAssetID)
				{
					LOG_DEBUG(Format(U"♻️ Released ", m_kindName, U"[0(null)]"));
				}
				else
				{
					LOG_DEBUG(Format(U"♻️ Released ", m_kindName, U"[", entry.first, U"]"));
				}
			}
			m_entries.clear();
		}

		[[nodiscard]] uint64 size() const
		{
			std::lock_guard lock{m_mutex};
			return m_entries.size();
		}

		// Tests: where the counter stands (and whether it has wrapped).
		void setIDCounterForTest(const AssetID counter, const bool wrapped)
		{
			std::lock_guard lock{m_mutex};
			m_idCounter = counter;
			m_wrapped = wrapped;
		}

	private:
		AssetID store(const AssetID id, std::unique_ptr<Data> data, const String& description)
		{
			m_entries[id] = std::move(data);
			LOG_DEBUG(Format(U"💠 Created ", m_kindName, U"[", id, U"] ", description));
			return id;
		}

		HashTable<AssetID, std::unique_ptr<Data>> m_entries;
		String m_kindName;
		AssetID m_idCounter = 0;
		bool m_wrapped = false;
		mutable std::mutex m_mutex;
	};
} // namespace orb
