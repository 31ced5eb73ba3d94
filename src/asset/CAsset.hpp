#pragma once
// Assets registered by name, one table per kind, loaded when first asked for, on preload, at registration or
// asynchronously.
#include <array>
#include "IOrbakAsset.hpp"
#include "foundation/Hash.hpp"

namespace orb
{
	class CAsset : public IOrbakAsset
	{
	public:
		CAsset();
		~CAsset() override;
		void init() override;
		void update() override;
		bool registerAsset(AssetType type, const String& name, std::unique_ptr<Asset>&& asset) override;
		Asset* getAsset(AssetType type, const String& name) override;
		bool isRegistered(AssetType type, const String& name) const override;
		bool preload(AssetType type, const String& name) override;
		void release(AssetType type, const String& name) override;
		void releaseAll(AssetType type) override;
		void unregister(AssetType type, const String& name) override;
		void unregisterAll(AssetType type) override;
		bool isReady(AssetType type, const String& name) const override;

	private:
		using Table = HashTable<String, std::unique_ptr<Asset>>;

		Table* table(AssetType type);
		const Table* table(AssetType type) const;
		// The registered asset, or null after writing the operation's unregistered message once per run.
		Asset* find(AssetType type, const String& name, uint32 messageID, StringView message) const;

		std::array<Table, 3> m_tables;
	};
} // namespace orb
