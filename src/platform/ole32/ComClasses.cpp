#include "ComClasses.hpp"
#include <mutex>
#include <utility>
#include <vector>

namespace
{
	struct ClassTable
	{
		std::mutex mutex;
		std::vector<std::pair<CLSID, orb::platform::ComClassFactory>> classes;
	};

	ClassTable& Classes()
	{
		static ClassTable table;
		return table;
	}
} // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, const DWORD context, REFIID riid, void** object)
{
	if (!object)
	{
		return E_POINTER;
	}
	*object = nullptr;
	if (outer)
	{
		return CLASS_E_NOAGGREGATION;
	}
	orb::platform::ComClassFactory factory = nullptr;
	{
		ClassTable& table = Classes();
		std::lock_guard lock{table.mutex};
		for (const auto& [id, f] : table.classes)
		{
			if (id == clsid)
			{
				factory = f;
			}
		}
	}
	if (!factory || !(context & CLSCTX_INPROC_SERVER))
	{
		return REGDB_E_CLASSNOTREG;
	}
	return factory(riid, object);
}

namespace orb::platform
{
	void RegisterComClass(const CLSID& clsid, const ComClassFactory factory)
	{
		ClassTable& table = Classes();
		std::lock_guard lock{table.mutex};
		std::erase_if(table.classes, [&](const auto& entry) { return entry.first == clsid; });
		if (factory)
		{
			table.classes.emplace_back(clsid, factory);
		}
	}
} // namespace orb::platform
