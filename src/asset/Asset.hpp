#pragma once
// Base of an asset registered by name: the registry calls its virtual operations and reads its load state.
#include <future>
#include "foundation/Types.hpp"

namespace orb
{
	enum class AssetType : int32
	{
		Audio = 0,
		Texture = 1,
		Font = 2,
	};

	enum class AssetState : int32
	{
		Uninitialized = 0,
		AsyncLoading = 1,
		Loaded = 2,
		Failed = 3,
	};

	struct AssetParameter
	{
		bool loadImmediately = false;
		bool loadAsync = false;
	};

	class Asset
	{
	public:
		Asset() = default;
		explicit Asset(const AssetParameter& parameter) : m_parameter{parameter} {}
		Asset(const Asset&) = delete;
		Asset& operator=(const Asset&) = delete;
		virtual ~Asset() = default;

		// Loads now; true when the asset is loaded afterwards.
		virtual bool load() = 0;
		// Starts loading elsewhere (setAsyncTask); the state says how it ends.
		virtual void loadAsync() = 0;
		// Drops the loaded data.
		virtual void release() = 0;
		[[nodiscard]] virtual const AssetParameter& getParameter() const { return m_parameter; }
		[[nodiscard]] virtual bool isReady() const { return isFinished(); }

		[[nodiscard]] AssetState state() const noexcept { return m_state; }
		[[nodiscard]] bool isFinished() const noexcept
		{
			return (m_state == AssetState::Loaded) || (m_state == AssetState::Failed);
		}
		[[nodiscard]] bool isLoaded() const noexcept { return m_state == AssetState::Loaded; }

		// Takes the result of an asynchronous load when it is ready; never waits.
		void pollAsyncLoad();
		// Waits for a pending asynchronous load and takes its result.
		void waitAsyncLoad();

	protected:
		void setState(const AssetState state) noexcept { m_state = state; }
		// The pending result of an asynchronous load: the state is AsyncLoading until it is taken.
		void setAsyncTask(std::future<bool> task);

	private:
		void takeAsyncResult();

		AssetParameter m_parameter;
		std::future<bool> m_task;
		AssetState m_state = AssetState::Uninitialized;
	};
} // namespace orb
