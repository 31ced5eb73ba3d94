#pragma once
// Runs one scene at a time out of factories registered per state, and changes scenes through a fade to a colour:
// the old scene fades out and is destroyed before the new one is made and fades in. Fades follow the real clock.
// Scenes and factories hold the manager's address, so the manager never moves.
#include <algorithm>
#include <functional>
#include <memory>
#include "foundation/Color.hpp"
#include "foundation/Hash.hpp"
#include "foundation/Stopwatch.hpp"
#include "foundation/Types.hpp"
#include "scene/IScene.hpp"
#include "scene/SceneTransition.hpp"

namespace orb
{
	template <class State, class Data> class SceneManager
	{
	public:
		using Scene = IScene<State, Data>;
		using Factory = std::function<std::shared_ptr<Scene>()>;

		static constexpr int32 FirstFadeTimeMillisec = 1000;
		static constexpr int32 DefaultFadeTimeMillisec = 500;

		SceneManager() : m_data{std::make_shared<Data>()} { m_factories.max_load_factor(0.9f); }

		SceneManager(const SceneManager&) = delete;
		SceneManager& operator=(const SceneManager&) = delete;
		SceneManager(SceneManager&&) = delete;
		SceneManager& operator=(SceneManager&&) = delete;

		// Registers (or silently replaces) the factory of a state; the first state added is the one that starts.
		template <class SceneType> SceneManager& add(const State state)
		{
			Factory factory = [state, data = m_data, manager = this]() -> std::shared_ptr<Scene> {
				return std::make_shared<SceneType>(state, data, manager);
			};
			if (auto it = m_factories.find(state); it != m_factories.end())
			{
				it.value() = std::move(factory);
				return *this;
			}
			m_factories.emplace(state, std::move(factory));
			if (!m_hasFirstState)
			{
				m_firstState = state;
				m_hasFirstState = true;
			}
			return *this;
		}

		void setFadeColor(const ColorF& color) noexcept { m_fadeColor = color; }
		[[nodiscard]] const ColorF& getFadeColor() const noexcept { return m_fadeColor; }

		[[nodiscard]] SceneTransition getTransition() const noexcept { return m_transition; }
		[[nodiscard]] Data& getData() const noexcept { return *m_data; }

		// False when a scene already runs or the state has no factory.
		bool startScene(const State state)
		{
			if (m_current)
			{
				return false;
			}
			auto it = m_factories.find(state);
			if (it == m_factories.end())
			{
				return false;
			}
			m_current = it->second();
			m_transition = SceneTransition::FadeIn;
			m_stopwatch.restart();
			return true;
		}

		// Requests a change to another scene; a state without a factory is ignored. A fade time of 0 or less
		// changes the scene at once, without an overlay.
		void switchScene(const State state, const int32 fadeTimeMillisec = DefaultFadeTimeMillisec)
		{
			if (!m_factories.contains(state))
			{
				return;
			}
			m_nextState = state;
			m_transitionTimeMillisec = std::max(fadeTimeMillisec, 0);
			m_transition = SceneTransition::FadeOut;
			m_stopwatch.restart();
		}

		// False tells the program to leave its loop.
		[[nodiscard]] bool update()
		{
			if (!m_current)
			{
				if (!m_hasFirstState)
				{
					return true;
				}
				if (!startScene(m_firstState))
				{
					return false;
				}
			}
			return updateSequential();
		}

		void draw() const
		{
			if (!m_current)
			{
				return;
			}
			// Without a fade time there is nothing to fade and no fraction to compute.
			if (m_transition == SceneTransition::Active || m_transitionTimeMillisec == 0)
			{
				m_current->draw();
				return;
			}
			const double t = elapsedMillisec() / m_transitionTimeMillisec;
			switch (m_transition)
			{
			case SceneTransition::FadeIn:
				m_current->drawFadingIn(t);
				break;
			case SceneTransition::FadeOut:
				m_current->drawFadingOut(t);
				break;
			default:
				break;
			}
		}

	private:
		[[nodiscard]] double elapsedMillisec() const { return m_stopwatch.usF() / 1000.0; }

		// The old scene goes first, so that it has released what the new one may take.
		void enterNextScene()
		{
			m_current.reset();
			m_current = m_factories.find(m_nextState)->second();
			m_transition = SceneTransition::FadeIn;
			m_stopwatch.restart();
		}

		bool updateSequential()
		{
			double elapsed = elapsedMillisec();
			if (m_transition == SceneTransition::FadeOut && elapsed >= m_transitionTimeMillisec)
			{
				enterNextScene();
				elapsed = 0.0;
			}
			switch (m_transition)
			{
			case SceneTransition::FadeIn:
				if (elapsed >= m_transitionTimeMillisec)
				{
					m_stopwatch.reset();
					m_transition = SceneTransition::Active;
					m_current->update();
				}
				else
				{
					m_current->updateFadingIn(elapsed / m_transitionTimeMillisec);
				}
				break;
			case SceneTransition::Active:
				m_current->update();
				break;
			case SceneTransition::FadeOut:
				m_current->updateFadingOut(elapsed / m_transitionTimeMillisec);
				break;
			default:
				return false;
			}
			// A change without a fade happens in the frame it was asked for, once the old scene's update returned.
			if (m_transition == SceneTransition::FadeOut && m_transitionTimeMillisec == 0)
			{
				enterNextScene();
				m_stopwatch.reset();
				m_transition = SceneTransition::Active;
			}
			return true;
		}

		// Destroyed in reverse: the scene goes before the data and the factories it shares it with.
		HashTable<State, Factory> m_factories;
		std::shared_ptr<Data> m_data;
		std::shared_ptr<Scene> m_current;
		State m_nextState{};
		bool m_hasFirstState = false;
		State m_firstState{};
		SceneTransition m_transition = SceneTransition::None;
		Stopwatch m_stopwatch;
		int32 m_transitionTimeMillisec = FirstFadeTimeMillisec;
		ColorF m_fadeColor{0.0, 0.0, 0.0, 1.0};
	};
} // namespace orb
