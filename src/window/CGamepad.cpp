/*
 * Polls up to SlotCount joysticks through the winmm joystick API and exposes their buttons, axes
 * and hat as per-slot state. update polls every connected slot, or every slot when deviceChanged
 * is true, so a new device is only found on such a call; init makes one. poll reads position and
 * caps, names a newly connected device from a built-in table or from the registry, and normalizes
 * axes to -1..1. It also updates button edge state and splits the hat angle into four directional
 * states. Queries take a slot index and a key code: codes below the button count are buttons, and
 * codes 128..131 are the hat's up, right, down and left.
 */
#include "CGamepad.hpp"
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "platform/advapi32/Registry.hpp"
#include "platform/winmm/Joystick.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Matches the codes given to povUp..povLeft in the constructor; buttons capped at 32 never
		// reach it.
		constexpr uint32 PovCodeFirst = 128;

		// Returned by reference for out-of-range indices, hence static lifetime.
		const GamepadInfo EmptyInfo{};
		const GamepadInput EmptyInput{};

		// Joystick caps bits that mean a point-of-view hat is there.
		constexpr UINT PovCaps = JOYCAPS_HASPOV | JOYCAPS_POV4DIR | JOYCAPS_POVCTS;

		// Stops at the first NUL or at capacity, so an unterminated fixed buffer is not overrun.
		String WideToString(const WCHAR* text, const std::size_t capacity)
		{
			std::size_t length = 0;
			while (length < capacity && text[length] != 0)
			{
				++length;
			}
			return Unicode::FromWstring(std::u16string_view{text, length});
		}

		// Opens the key under the first root that has it; the root is returned too.
		HKEY OpenUnderEitherRoot(const std::u16string& path, HKEY& root)
		{
			// HKEY_LOCAL_MACHINE is tried first; the root is reported so the OEM key is looked up
			// under the same root.
			for (const HKEY r : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
			{
				HKEY key = nullptr;
				if (::RegOpenKeyExW(r, path.c_str(), 0, KEY_READ, &key) == static_cast<LSTATUS>(ERROR_SUCCESS))
				{
					root = r;
					return key;
				}
			}
			return nullptr;
		}

		// Sector 0..7 of a hat angle: 0 up, clockwise in steps of 45 degrees.
		int PovSector(const double degrees)
		{
			// Upper bounds of the sectors, e.g. 10 degrees gives 0, 45 gives 1, 90 gives 2, and
			// anything above 337.5 wraps to 0.
			constexpr double bounds[] = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5};
			for (int s = 0; s < 8; ++s)
			{
				if (degrees <= bounds[s])
				{
					return s;
				}
			}
			return 0;
		}
	} // namespace

	String GetGamepadProductName(const uint32 vendorId, const uint32 productId)
	{
		// Built once on first call; the vendor id fills the high 32 bits of the key and the
		// product id the low ones.
		static const std::unordered_map<uint64, String> table = [] {
			std::unordered_map<uint64, String> t;
			t.max_load_factor(0.9f);
			t.emplace((uint64{0x057E} << 32) | 0x2006, U"Joy-Con (L)");
			t.emplace((uint64{0x057E} << 32) | 0x2007, U"Joy-Con (R)");
			t.emplace((uint64{0x057E} << 32) | 0x2009, U"Pro Controller");
			return t;
		}();
		const auto it = table.find((uint64{vendorId} << 32) | productId);
		// An unknown pair yields an empty string, which poll takes as the cue to ask the registry.
		return (it == table.end()) ? String{} : it->second;
	}

	String GetJoystickOEMName(const uint32 joystickId, const String& regKey)
	{
		const std::u16string settingsPath = u"System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\" +
		                                    Unicode::ToWstring(regKey) + u"\\CurrentJoystickSettings";
		HKEY root = nullptr;
		HKEY settings = OpenUnderEitherRoot(settingsPath, root);
		if (!settings)
		{
			return {};
		}
		// The value name is 1-based: id 0 reads Joystick1OEMName.
		const std::u16string valueName = Unicode::ToWstring(Format(U"Joystick", joystickId + 1, U"OEMName"));
		WCHAR oemKey[256]{};
		DWORD size = sizeof(oemKey);
		const LSTATUS read = ::RegQueryValueExW(settings, valueName.c_str(), nullptr, nullptr,
		                                        reinterpret_cast<BYTE*>(oemKey), &size);
		::RegCloseKey(settings);
		if (read != static_cast<LSTATUS>(ERROR_SUCCESS))
		{
			return {};
		}
		// The value need not be terminated within the buffer.
		const std::u16string oemName{oemKey, std::min<std::size_t>(size / sizeof(WCHAR), 256)};
		// Only the part of the name before its first NUL is appended.
		const std::u16string oemPath =
		    std::u16string{u"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM\\"} +
		    oemName.substr(0, oemName.find(u'\0'));
		HKEY oem = nullptr;
		if (::RegOpenKeyExW(root, oemPath.c_str(), 0, KEY_READ, &oem) != static_cast<LSTATUS>(ERROR_SUCCESS))
		{
			return {};
		}
		DWORD bytes = 0;
		String name;
		// The first query, with no buffer, only learns the size; a value shorter than one
		// character leaves the name empty.
		if (::RegQueryValueExW(oem, u"OEMName", nullptr, nullptr, nullptr, &bytes) ==
		        static_cast<LSTATUS>(ERROR_SUCCESS) &&
		    bytes >= sizeof(WCHAR))
		{
			std::u16string text(bytes / sizeof(WCHAR), u'\0');
			if (::RegQueryValueExW(oem, u"OEMName", nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &bytes) ==
			    static_cast<LSTATUS>(ERROR_SUCCESS))
			{
				// Trimmed to the bytes actually returned by the second read, and a trailing
				// terminator is dropped.
				text.resize(std::min<std::size_t>(bytes / sizeof(WCHAR), text.size()));
				if (!text.empty() && text.back() == u'\0')
				{
					text.pop_back();
				}
				name = Unicode::FromWstring(text);
			}
		}
		::RegCloseKey(oem);
		return name;
	}

	IOrbakGamepad* IOrbakGamepad::Create() { return new CGamepad(); }

	CGamepad::CGamepad()
	{
		for (std::size_t i = 0; i < SlotCount; ++i)
		{
			const auto user = static_cast<uint8>(i);
			m_inputs[i].userIndex = static_cast<uint32>(i);
			// Hat keys use codes 128..131 with the slot as user index, matching what record looks
			// up.
			m_inputs[i].povUp = Key{InputDeviceType::Gamepad, 128, user};
			m_inputs[i].povRight = Key{InputDeviceType::Gamepad, 129, user};
			m_inputs[i].povDown = Key{InputDeviceType::Gamepad, 130, user};
			m_inputs[i].povLeft = Key{InputDeviceType::Gamepad, 131, user};
		}
	}

	CGamepad::~CGamepad() { LOG_TRACE(U"CGamepad::~CGamepad()"); }

	void CGamepad::init()
	{
		LOG_TRACE(U"CGamepad::init()");
		// deviceChanged is true, so every slot is probed once.
		update(true);
		LOG_INFO(U"ℹ️ Gamepad initialized");
	}

	double CGamepad::Normalize(const int32 position, const int32 minimum, const int32 maximum)
	{
		// In 64 bits: a range of the full int32 span must not overflow.
		const int64 half = (int64{maximum} - minimum) / 2;
		// E.g. range 0..65535 gives half 32767 and mid 32767: position 65535 maps to about
		// 1.00003, clamped to 1, and 0 maps to -1.
		const int64 mid = (int64{minimum} + maximum) / 2;
		if (half == 0)
		{
			// A range narrower than 2 gives half 0, reported as centered.
			return 0.0;
		}
		return std::clamp(static_cast<double>(position - mid) / static_cast<double>(half), -1.0, 1.0);
	}

	void CGamepad::poll(const uint32 id)
	{
		Slot& slot = m_slots[id];
		JOYINFOEX info{};
		info.dwSize = sizeof(JOYINFOEX);
		info.dwFlags = JOY_RETURNALL;
		JOYCAPSW caps{};
		// Both reads must succeed; if either fails, the slot is reset to empty, and a disconnect
		// is logged only if it was connected.
		if (::joyGetPosEx(id, &info) != JOYERR_NOERROR || ::joyGetDevCapsW(id, &caps, sizeof(caps)) != JOYERR_NOERROR)
		{
			if (slot.connected)
			{
				LOG_INFO(Fmt(U"🎮 Gamepad({}) `{}` disconnected", id, slot.info.name));
			}
			slot = Slot{};
			return;
		}
		// The name is looked up once per connection.
		if (!slot.connected)
		{
			String name = GetGamepadProductName(caps.wMid, caps.wPid);
			if (name.isEmpty())
			{
				name = GetJoystickOEMName(id, WideToString(caps.szRegKey, MAXPNAMELEN));
			}
			slot.info = GamepadInfo{id, caps.wMid, caps.wPid, std::move(name)};
			slot.connected = true;
			LOG_INFO(Fmt(U"🎮 Gamepad({}) `{}` connected", id, slot.info.name));
		}

		struct Axis
		{
			UINT cap;
			DWORD position;
			UINT minimum;
			UINT maximum;
		};
		// X and Y are always kept; Z, R, U and V only when their caps bit is set, so indices
		// shift: without Z, R sits at index 2.
		const Axis axes[] = {
		    {0, info.dwXpos, caps.wXmin, caps.wXmax},           {0, info.dwYpos, caps.wYmin, caps.wYmax},
		    {JOYCAPS_HASZ, info.dwZpos, caps.wZmin, caps.wZmax}, {JOYCAPS_HASR, info.dwRpos, caps.wRmin, caps.wRmax},
		    {JOYCAPS_HASU, info.dwUpos, caps.wUmin, caps.wUmax}, {JOYCAPS_HASV, info.dwVpos, caps.wVmin, caps.wVmax},
		};
		slot.axes.clear();
		for (const Axis& a : axes)
		{
			if (a.cap == 0 || (caps.wCaps & a.cap))
			{
				slot.axes.push_back(Normalize(static_cast<int32>(a.position), static_cast<int32>(a.minimum),
				                              static_cast<int32>(a.maximum)));
			}
		}

		// Beyond 32 buttons the button word has no bits.
		const std::size_t buttonCount = std::min<std::size_t>(caps.wNumButtons, 32);
		// Existing buttons keep their previous state, which edge detection needs.
		slot.buttons.resize(buttonCount);
		for (std::size_t j = 0; j < buttonCount; ++j)
		{
			// Each state gets this frame's bit and derives pressed and up from the previous frame.
			slot.buttons[j].update(((info.dwButtons >> j) & 1u) != 0);
		}

		// Without hat caps, pov and the direction states are left as they were.
		if (caps.wCaps & PovCaps)
		{
			if (info.dwPOV == JOY_POVCENTERED)
			{
				// A centered hat releases all four directions.
				slot.pov = none;
				for (auto& state : slot.povStates)
				{
					state.update(false);
				}
			}
			else
			{
				// dwPOV is in hundredths of a degree, e.g. 13550 gives 135.
				slot.pov = static_cast<int32>(info.dwPOV / 100);
				// Diagonal sectors press two directions: 4500 is sector 1, so up and right.
				const int s = PovSector(info.dwPOV / 100.0);
				slot.povStates[0].update(s == 7 || s == 0 || s == 1);
				slot.povStates[1].update(s == 1 || s == 2 || s == 3);
				slot.povStates[2].update(s == 3 || s == 4 || s == 5);
				slot.povStates[3].update(s == 5 || s == 6 || s == 7);
			}
		}
	}

	void CGamepad::update(const bool deviceChanged)
	{
		for (uint32 id = 0; id < SlotCount; ++id)
		{
			// Disconnected slots are skipped unless deviceChanged is set.
			if (m_slots[id].connected || deviceChanged)
			{
				poll(id);
			}
		}
		for (std::size_t i = 0; i < SlotCount; ++i)
		{
			auto& input = m_inputs[i];
			// Rebuilt for every slot, so a disconnected slot shows empty axes and buttons.
			input.axes = m_slots[i].axes;
			input.buttons.clear();
			for (std::size_t j = 0; j < m_slots[i].buttons.size(); ++j)
			{
				// One key per button: code is the button index, user is the slot.
				input.buttons.push_back(Key{InputDeviceType::Gamepad, static_cast<uint8>(j), static_cast<uint8>(i)});
			}
		}
	}

	const InputState* CGamepad::record(const std::size_t userIndex, const uint32 code) const
	{
		if (userIndex >= SlotCount)
		{
			// A null record makes down, pressed and up false and the duration zero.
			return nullptr;
		}
		const Slot& slot = m_slots[userIndex];
		// Button codes are checked first, then the four hat codes.
		if (code < slot.buttons.size())
		{
			return &slot.buttons[code];
		}
		if (code >= PovCodeFirst && code < PovCodeFirst + 4)
		{
			return &slot.povStates[code - PovCodeFirst];
		}
		return nullptr;
	}

	bool CGamepad::isConnected(const std::size_t userIndex) const
	{
		return userIndex < SlotCount && m_slots[userIndex].connected;
	}

	const GamepadInfo& CGamepad::getInfo(const std::size_t userIndex) const
	{
		return (userIndex < SlotCount) ? m_slots[userIndex].info : EmptyInfo;
	}

	bool CGamepad::down(const std::size_t userIndex, const uint32 code) const
	{
		const InputState* r = record(userIndex, code);
		return r && r->down;
	}

	bool CGamepad::pressed(const std::size_t userIndex, const uint32 code) const
	{
		const InputState* r = record(userIndex, code);
		return r && r->pressed;
	}

	bool CGamepad::up(const std::size_t userIndex, const uint32 code) const
	{
		const InputState* r = record(userIndex, code);
		return r && r->up;
	}

	Duration CGamepad::pressedDuration(const std::size_t userIndex, const uint32 code) const
	{
		const InputState* r = record(userIndex, code);
		return r ? r->pressedDuration : Duration{0.0};
	}

	Optional<int32> CGamepad::getPOV(const std::size_t userIndex) const
	{
		// none also covers a centered hat and a device without one.
		return (userIndex < SlotCount) ? m_slots[userIndex].pov : Optional<int32>{none};
	}

	const GamepadInput& CGamepad::getInput(const std::size_t userIndex) const
	{
		return (userIndex < SlotCount) ? m_inputs[userIndex] : EmptyInput;
	}
}
