/*
 * Keeps one name-keyed table per asset kind, chosen by the AssetType value, and sends each
 * registry operation to the asset found there. A lookup that misses writes a failure message
 * through find and the operation gives up. Operations that load or release a registered asset
 * first wait for any pending asynchronous load. Registration uses the asset's parameters to choose
 * between loading now, starting an asynchronous load, or waiting for the first request. Texture
 * updates are forwarded on each update and once more at destruction.
 */
#include "CAsset.hpp"
#include "foundation/Format.hpp"
#include "graphics/IOrbakTexture.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Names the kind in log messages; a value outside the three kinds gives "Unknown".
		StringView KindName(const AssetType type)
		{
			switch (type)
			{
			case AssetType::Audio:
				return U"Audio";
			case AssetType::Texture:
				return U"Texture";
			case AssetType::Font:
				return U"Font";
			}
			return U"Unknown";
		}

		void UpdateTextures()
		{
			// Without a texture component nothing is updated.
			if (auto* texture = detail::Engine<IOrbakTexture>())
			{
				texture->update();
			}
		}
	} // namespace

	// Heap-allocates the registry and hands the pointer to the caller.
	IOrbakAsset* IOrbakAsset::Create() { return new CAsset(); }

	CAsset::CAsset()
	{
		for (Table& t : m_tables)
		{
			// Each table gets a maximum load factor of 0.9 before anything is inserted.
			t.max_load_factor(0.9f);
		}
	}

	CAsset::~CAsset()
	{
		LOG_TRACE(U"CAsset::~CAsset()");
		UpdateTextures();
		for (Table& t : m_tables)
		{
			for (auto it = t.begin(); it != t.end(); ++it)
			{
				// Each pending asynchronous load is waited for and taken before the tables destroy
				// their assets.
				it.value()->waitAsyncLoad();
			}
		}
		// The tables destroy the assets; none is released through Asset::release here.
	}

	void CAsset::init()
	{
		LOG_TRACE(U"CAsset::init()");
		LOG_INFO(U"ℹ️ Asset initialized");
	}

	void CAsset::update() { UpdateTextures(); }

	CAsset::Table* CAsset::table(const AssetType type)
	{
		const auto index = static_cast<uint32>(type);
		// Audio 0, Texture 1 and Font 2 select the three tables; any other value gives null, which
		// callers treat as failure.
		return (index < m_tables.size()) ? &m_tables[index] : nullptr;
	}

	const CAsset::Table* CAsset::table(const AssetType type) const
	{
		const auto index = static_cast<uint32>(type);
		return (index < m_tables.size()) ? &m_tables[index] : nullptr;
	}

	Asset* CAsset::find(const AssetType type, const String& name, const uint32 messageID, const StringView message) const
	{
		if (const Table* t = table(type))
		{
			if (const auto it = t->find(name); it != t->end())
			{
				return it->second.get();
			}
		}
		// Each operation passes its own message ID, from getAsset's 0 to isReady's 4, along with
		// its own text.
		Logger::WriteOnce(LogLevel::Fail, messageID, Fmt(message, KindName(type), name));
		return nullptr;
	}

	bool CAsset::registerAsset(const AssetType type, const String& name, std::unique_ptr<Asset>&& asset)
	{
		Table* t = table(type);
		// A null asset, an unknown kind or a taken name returns false without moving from asset,
		// so the caller keeps it.
		if (!t || !asset)
		{
			return false;
		}
		if (t->contains(name))
		{
			LOG_FAIL(Fmt(U"❌ {}Asset: Asset Name \"{}\" is already reserved. Use another name", KindName(type), name));
			return false;
		}
		// The pointer is taken before the move, because asset is empty once emplaced.
		Asset* registered = asset.get();
		t->emplace(name, std::move(asset));
		LOG_DEBUG(Fmt(U"ℹ️ {}Asset: Asset \"{}\" registered", KindName(type), name));
		const AssetParameter& parameter = registered->getParameter();
		// loadAsync wins over loadImmediately. An asynchronous start returns true before the load
		// ends. A failed immediate load returns false, but the asset stays registered.
		if (parameter.loadAsync)
		{
			registered->loadAsync();
			return true;
		}
		if (parameter.loadImmediately)
		{
			return registered->load();
		}
		return true;
	}

	Asset* CAsset::getAsset(const AssetType type, const String& name)
	{
		Asset* asset = find(type, name, 0, U"❌ CAsset::getAsset(): Unregistered {}Asset \"{}\"");
		if (!asset)
		{
			return nullptr;
		}
		// A load still running elsewhere is waited for, never started a second time beside it.
		asset->waitAsyncLoad();
		// Finished means Loaded or Failed, so a failed asset is returned as it is and not loaded
		// again; only an Uninitialized one is loaded here.
		if (asset->isFinished())
		{
			return asset;
		}
		return asset->load() ? asset : nullptr;
	}

	bool CAsset::isRegistered(const AssetType type, const String& name) const
	{
		const Table* t = table(type);
		return t && t->contains(name);
	}

	bool CAsset::preload(const AssetType type, const String& name)
	{
		Asset* asset = find(type, name, 1, U"❌ CAsset::preload(): Unregistered {}Asset: \"{}\"");
		if (!asset)
		{
			return false;
		}
		if (!asset->isFinished())
		{
			asset->waitAsyncLoad();
			asset->load();
			LOG_DEBUG(Fmt(U"ℹ️ {}Asset: \"{}\" preloaded", KindName(type), name));
		}
		// True only for Loaded; Failed or Uninitialized gives false.
		return asset->isLoaded();
	}

	void CAsset::release(const AssetType type, const String& name)
	{
		Asset* asset = find(type, name, 2, U"❌ CAsset::release(): Unregistered {}Asset: \"{}\"");
		if (!asset)
		{
			return;
		}
		asset->waitAsyncLoad();
		asset->release();
		LOG_DEBUG(Fmt(U"ℹ️ {}Asset: \"{}\" released", KindName(type), name));
	}

	void CAsset::releaseAll(const AssetType type)
	{
		if (Table* t = table(type))
		{
			for (auto it = t->begin(); it != t->end(); ++it)
			{
				it.value()->waitAsyncLoad();
				it.value()->release();
			}
		}
	}

	void CAsset::unregister(const AssetType type, const String& name)
	{
		Asset* asset = find(type, name, 3, U"❌ CAsset::unregister(): Unregistered {}Asset: \"{}\"");
		if (!asset)
		{
			return;
		}
		asset->waitAsyncLoad();
		asset->release();
		// find succeeded, so the table exists; erasing destroys the asset after its data was
		// released.
		table(type)->erase(name);
		LOG_DEBUG(Fmt(U"ℹ️ {}Asset: \"{}\" unregistered", KindName(type), name));
	}

	void CAsset::unregisterAll(const AssetType type)
	{
		// Data is released first, then clear destroys every asset of the kind.
		releaseAll(type);
		if (Table* t = table(type))
		{
			t->clear();
		}
	}

	bool CAsset::isReady(const AssetType type, const String& name) const
	{
		const Asset* asset = find(type, name, 4, U"❌ CAsset::isReady(): Unregistered {}Asset: \"{}\"");
		// Uses the asset's virtual isReady, which by default counts Failed as ready just like
		// Loaded.
		return asset && asset->isReady();
	}
} // namespace orb
