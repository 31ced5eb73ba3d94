#pragma once
// The base of every scene run by a SceneManager: it is made by the manager's factory from its state, the shared
// data and the manager, and is never copied. Include SceneManager.hpp to use it.
#include <memory>
#include "foundation/Uncopyable.hpp"
#include "scene/SceneFadeOverlay.hpp"

namespace orb
{
	template <class State, class Data> class SceneManager;

	template <class State, class Data> class IScene : Uncopyable
	{
	public:
		using Manager = SceneManager<State, Data>;

		IScene(const State state, std::shared_ptr<Data> data, Manager* const manager)
		    : m_state{state}, m_data{std::move(data)}, m_manager{manager}
		{
		}

		virtual ~IScene() = default;

		// t runs from 0 to 1 over a fade.
		virtual void updateFadingIn([[maybe_unused]] double t) {}
		virtual void update() {}
		virtual void updateFadingOut([[maybe_unused]] double t) {}
		virtual void draw() const {}
		virtual void drawFadingIn(const double t) const
		{
			draw();
			detail::DrawSceneFadeOverlay(m_manager->getFadeColor(), 1.0 - t);
		}
		virtual void drawFadingOut(const double t) const
		{
			draw();
			detail::DrawSceneFadeOverlay(m_manager->getFadeColor(), t);
		}

		[[nodiscard]] State getState() const noexcept { return m_state; }
		[[nodiscard]] Data& getData() const noexcept { return *m_data; }

	protected:
		[[nodiscard]] Manager& getManager() const noexcept { return *m_manager; }

	private:
		State m_state;
		std::shared_ptr<Data> m_data;
		Manager* m_manager;
	};
} // namespace orb
