/*
 * Answers registry reads with no registry behind them: under HKEY_LOCAL_MACHINE only the joystick
 * settings key and the OEM keys below the prefix open, and their values come from the connected
 * pads. RegOpenKeyExW lowercases the path and hands out a heap OpenKey as the HKEY,
 * RegQueryValueExW asks ValueOf, which refreshes the pad list on each query, and RegCloseKey
 * deletes the OpenKey, so each opened key is closed once.
 */
#include "platform/advapi32/Registry.hpp"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include "platform/WideText.hpp"
#include "platform/winmm/PadDevices.hpp"

namespace
{
	const std::u16string SettingsKey = u"system\\currentcontrolset\\control\\mediaresources\\joystick\\dinput.dll\\"
	                                   u"currentjoysticksettings";
	const std::u16string OemPrefix =
	    u"system\\currentcontrolset\\control\\mediaproperties\\privateproperties\\joystick\\oem\\";

	struct OpenKey
	{
		std::u16string path;
	};

	std::u16string Lower(std::u16string s)
	{
		std::transform(s.begin(), s.end(), s.begin(), [](const char16_t c) {
			// ASCII-only lowering, so names match the lowercase constants regardless of case;
			// other characters stay as given.
			return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
		});
		return s;
	}

	std::string OemKeyName(const orb::platform::pads::JoystickSnapshot& s)
	{
		char text[32];
		// Example: vendor 0x1234 and product 0xAB give VID_1234&PID_00AB, in uppercase hex.
		std::snprintf(text, sizeof(text), "VID_%04X&PID_%04X", s.vendor, s.product);
		return text;
	}

	std::optional<std::u16string> ValueOf(const std::u16string& path, const std::u16string& valueName)
	{
		namespace pads = orb::platform::pads;
		pads::Refresh();
		const std::u16string value = Lower(valueName);
		if (path == SettingsKey)
		{
			for (std::size_t slot = 0; slot < pads::JoystickSlots; ++slot)
			{
				const auto s = pads::Joystick(slot);
				// Value names count slots from 1: slot 0 answers joystick1oemname.
				const std::string name = "joystick" + std::to_string(slot + 1) + "oemname";
				if (s.connected && value == orb::platform::Utf8ToUtf16(name))
				{
					return orb::platform::Utf8ToUtf16(OemKeyName(s));
				}
			}
		}
		else if (path.starts_with(OemPrefix) && value == u"oemname")
		{
			for (std::size_t slot = 0; slot < pads::JoystickSlots; ++slot)
			{
				const auto s = pads::Joystick(slot);
				// The path was lowered when the key opened, so the built name is lowered too: a
				// key ending in vid_1234&pid_00ab matches VID_1234&PID_00AB.
				if (s.connected && Lower(orb::platform::Utf8ToUtf16(OemKeyName(s))) == path.substr(OemPrefix.size()))
				{
					return orb::platform::Utf8ToUtf16(s.name);
				}
			}
		}
		return std::nullopt;
	}
} // namespace

LSTATUS RegOpenKeyExW(const HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result)
{
	if (!result || !subKey)
	{
		return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
	}
	*result = nullptr;
	if (key != HKEY_LOCAL_MACHINE)
	{
		return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
	}
	const std::u16string path = Lower(std::u16string{subKey, orb::platform::WideLength(subKey)});
	// The prefix alone, with nothing after it, does not open.
	if (path != SettingsKey && !(path.starts_with(OemPrefix) && path.size() > OemPrefix.size()))
	{
		return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
	}
	*result = reinterpret_cast<HKEY>(new OpenKey{path});
	return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegQueryValueExW(const HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
	// The root handles are not OpenKey pointers; any other handle is taken to be one.
	if (!key || key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || !valueName)
	{
		return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
	}
	const auto* open = reinterpret_cast<const OpenKey*>(key);
	const auto value = ValueOf(open->path, std::u16string{valueName, orb::platform::WideLength(valueName)});
	if (!value)
	{
		return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
	}
	// Counts the terminator: a 17-character name needs 36 bytes.
	const DWORD bytes = static_cast<DWORD>((value->size() + 1) * sizeof(char16_t));
	if (type)
	{
		*type = REG_SZ;
	}
	// With no buffer only the needed size is reported, so a caller can size a buffer and then call
	// again.
	if (!data)
	{
		if (size)
		{
			*size = bytes;
		}
		return static_cast<LSTATUS>(ERROR_SUCCESS);
	}
	if (!size)
	{
		return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
	}
	if (*size < bytes)
	{
		*size = bytes;
		return ERROR_MORE_DATA;
	}
	std::memcpy(data, value->c_str(), bytes);
	*size = bytes;
	return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegCloseKey(const HKEY key)
{
	if (!key || key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER)
	{
		return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
	}
	delete reinterpret_cast<OpenKey*>(key);
	return static_cast<LSTATUS>(ERROR_SUCCESS);
}
