/*
 * Declares wrappers that turn packed blend, rasterizer and sampler values into Direct3D state
 * objects through a hash map keyed by the value, so each distinct value is created once. A further
 * wrapper holds one fixed depth-stencil state. FindOrCreate is the shared path: it looks the value
 * up, creates the object through a callback supplied by the caller, and inserts it, first emptying
 * the whole map when the caller's limit is reached. Each wrapper keeps device and context pointers
 * it does not own, and owns its state objects through ComPtr.
 */
#pragma once
// Caches turning packed state values into Direct3D state objects once, and skipping redundant binds.
#include <array>
#include <tsl/hopscotch_map.h>
#include "D3D11StateValues.hpp"
#include "platform/ComBase.hpp"
#include "shapes/Rect.hpp"

namespace orb
{

	namespace detail
	{
		// Keys are hashed by StateHash over their bytes and compared with each state's operator==,
		// which reads the same bytes, so equal values land together.
		template <class State, class Object> using StateMap = tsl::hopscotch_map<State, ComPtr<Object>, StateHash>;

		// Objects for values seen before; nullptr when the object cannot be created.
		template <class State, class Object, class Create>
		Object* FindOrCreate(StateMap<State, Object>& map, const State& state, const std::size_t limit, Create&& create)
		{
			if (const auto it = map.find(state); it != map.end())
			{
				return it->second.Get();
			}
			ComPtr<Object> object;
			// A failed creation inserts nothing, so the same value is tried again on its next use.
			if (FAILED(create(object.GetAddressOf())))
			{
				return nullptr;
			}
			// Arbitrary biases and border colours could otherwise grow the map without bound.
			if (map.size() >= limit)
			{
				// Clearing releases the map's references to every cached object at once. For
				// example, with a limit of 1024, the 1025th distinct value empties the map and
				// becomes its only entry.
				map.clear();
			}
			// Copying the ComPtr into the map adds a reference, and the local releases its own
			// reference when it leaves scope.
			return map.emplace(state, object).first->second.Get();
		}

		// Unlimited is the largest size_t, so the size check in FindOrCreate never fires for it.
		inline constexpr std::size_t Unlimited = ~std::size_t{0};
		inline constexpr std::size_t StateCacheLimit = 1024;
	} // namespace detail

	class D3D11BlendState
	{
	public:
		D3D11BlendState(ID3D11Device* device, ID3D11DeviceContext* context);
		void set(const BlendState& state);
		[[nodiscard]] std::size_t cachedCount() const noexcept { return m_states.size(); }

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		detail::StateMap<BlendState, ID3D11BlendState> m_states;
		BlendState m_current{0x220E2606};
	};

	class D3D11RasterizerState
	{
	public:
		D3D11RasterizerState(ID3D11Device* device, ID3D11DeviceContext* context);
		void set(const RasterizerState& state);
		void setScissorRect(const Rect& rect);
		[[nodiscard]] std::size_t cachedCount() const noexcept { return m_states.size(); }

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		detail::StateMap<RasterizerState, ID3D11RasterizerState> m_states;
		RasterizerState m_current{0x0C};
	};

	class D3D11SamplerState
	{
	public:
		static constexpr uint32 SlotCount = 8;

		D3D11SamplerState(ID3D11Device* device, ID3D11DeviceContext* context);
		void setPS(uint32 slot, const SamplerState& state);
		[[nodiscard]] std::size_t cachedCount() const noexcept { return m_states.size(); }

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		detail::StateMap<SamplerState, ID3D11SamplerState> m_states;
		std::array<SamplerState, SlotCount> m_currentVS;
		std::array<SamplerState, SlotCount> m_currentPS;
	};

	class D3D11DepthStencilState
	{
	public:
		D3D11DepthStencilState(ID3D11Device* device, ID3D11DeviceContext* context);

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		ComPtr<ID3D11DepthStencilState> m_state;
	};
} // namespace orb
