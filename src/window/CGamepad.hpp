#pragma once
#include <array>
#include "IOrbakGamepad.hpp"
#include "InputState.hpp"

namespace orb
{
	// Joysticks read through WinMM once per frame. A slot is polled only while connected, or in a frame in which
	// the system reported a device change, so a frame without devices makes no joystick call.
	class CGamepad final : public IOrbakGamepad
	{
	public:
		static constexpr std::size_t SlotCount = 16;

		CGamepad();
		~CGamepad() override;
		void init() override;
		void update(bool deviceChanged) override;
		[[nodiscard]] bool isConnected(std::size_t userIndex) const override;
		[[nodiscard]] const GamepadInfo& getInfo(std::size_t userIndex) const override;
		[[nodiscard]] bool down(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] bool pressed(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] bool up(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] Duration pressedDuration(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] Optional<int32> getPOV(std::size_t userIndex) const override;
		[[nodiscard]] const GamepadInput& getInput(std::size_t userIndex) const override;

		// (p - mid) / half in [-1, 1], 0 for an axis without range.
		[[nodiscard]] static double Normalize(int32 position, int32 minimum, int32 maximum);

	private:
		struct Slot
		{
			Array<InputState> buttons;
			// Up, right, down, left (codes 128..131).
			std::array<InputState, 4> povStates;
			Optional<int32> pov;
			Array<double> axes;
			GamepadInfo info;
			bool connected = false;
		};

		// The record of a code, null for codes the slot does not have (and for user indices beyond the slots).
		[[nodiscard]] const InputState* record(std::size_t userIndex, uint32 code) const;
		void poll(uint32 id);

		std::array<Slot, SlotCount> m_slots;
		std::array<GamepadInput, SlotCount> m_inputs;
	};
}
