/*
 * Interface of the asset registry: Create makes the registry, and each operation is keyed by asset
 * kind plus name. getAsset, preload and isReady may trigger or wait for loading; release drops
 * data but keeps the name registered.
 */
#pragma once
#include <memory>
#include "Asset.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakAsset
	{
	public:
		static IOrbakAsset* Create();

		virtual ~IOrbakAsset() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		// On success the registry owns the asset; on failure it stays with the caller.
		virtual bool registerAsset(AssetType type, const String& name, std::unique_ptr<Asset>&& asset) = 0;
		// Null when the name is unregistered or loading fails.
		virtual Asset* getAsset(AssetType type, const String& name) = 0;
		virtual bool isRegistered(AssetType type, const String& name) const = 0;
		virtual bool preload(AssetType type, const String& name) = 0;
		virtual void release(AssetType type, const String& name) = 0;
		virtual void releaseAll(AssetType type) = 0;
		virtual void unregister(AssetType type, const String& name) = 0;
		virtual void unregisterAll(AssetType type) = 0;
		virtual bool isReady(AssetType type, const String& name) const = 0;
	};
} // namespace orb
