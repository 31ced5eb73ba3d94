#include "platform/imm32/IBusClient.hpp"
// Declarations only: libibus (and the GLib it brings) is opened at run time, and no macro of these headers that
// calls into the libraries is used.
#include <ibus.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include "platform/WideText.hpp"
#include "platform/imm32/Imm.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"

namespace orb::platform::imm32::ibus
{
	namespace
	{
#define ORB_IBUS_FUNCTIONS(X)                                                                                          \
	X(ibus_init)                                                                                                       \
	X(ibus_get_address)                                                                                                \
	X(ibus_bus_new_async)                                                                                              \
	X(ibus_bus_is_connected)                                                                                           \
	X(ibus_bus_set_watch_ibus_signal)                                                                                  \
	X(ibus_bus_create_input_context_async)                                                                             \
	X(ibus_bus_create_input_context_async_finish)                                                                      \
	X(ibus_bus_get_global_engine_async)                                                                                \
	X(ibus_bus_get_global_engine_async_finish)                                                                         \
	X(ibus_engine_desc_get_language)                                                                                   \
	X(ibus_input_context_set_capabilities)                                                                             \
	X(ibus_input_context_focus_in)                                                                                     \
	X(ibus_input_context_focus_out)                                                                                    \
	X(ibus_input_context_reset)                                                                                        \
	X(ibus_input_context_process_key_event_async)                                                                      \
	X(ibus_input_context_process_key_event_async_finish)                                                               \
	X(ibus_text_get_text)                                                                                              \
	X(ibus_attr_list_get)                                                                                              \
	X(ibus_attribute_get_attr_type)                                                                                    \
	X(ibus_attribute_get_start_index)                                                                                  \
	X(ibus_attribute_get_end_index)                                                                                    \
	X(ibus_lookup_table_get_number_of_candidates)                                                                      \
	X(ibus_lookup_table_get_candidate)                                                                                 \
	X(ibus_lookup_table_get_cursor_pos)                                                                                \
	X(ibus_lookup_table_get_page_size)                                                                                 \
	X(ibus_keyval_to_unicode)                                                                                          \
	X(g_main_context_new)                                                                                              \
	X(g_main_context_unref)                                                                                            \
	X(g_main_context_push_thread_default)                                                                              \
	X(g_main_context_pop_thread_default)                                                                               \
	X(g_main_context_iteration)                                                                                        \
	X(g_timeout_source_new)                                                                                            \
	X(g_source_set_callback)                                                                                           \
	X(g_source_attach)                                                                                                 \
	X(g_source_destroy)                                                                                                \
	X(g_source_unref)                                                                                                  \
	X(g_error_free)                                                                                                    \
	X(g_variant_new)                                                                                                   \
	X(g_variant_get)                                                                                                   \
	X(g_variant_unref)                                                                                                 \
	X(g_variant_iter_next)                                                                                             \
	X(g_variant_iter_free)                                                                                             \
	X(g_signal_connect_data)                                                                                           \
	X(g_signal_handlers_disconnect_matched)                                                                            \
	X(g_object_unref)                                                                                                  \
	X(g_cancellable_new)                                                                                               \
	X(g_cancellable_cancel)                                                                                            \
	X(g_dbus_connection_new_for_address_sync)                                                                          \
	X(g_dbus_connection_call_sync)                                                                                     \
	X(g_dbus_connection_close_sync)

		// What the client takes from libibus and, through its dependencies, from GLib, GObject and GIO.
		struct Api
		{
#define ORB_IBUS_MEMBER(name) decltype(&::name) name = nullptr;
			ORB_IBUS_FUNCTIONS(ORB_IBUS_MEMBER)
#undef ORB_IBUS_MEMBER
		};

		// Opened once and kept: a Fcitx check that outlived its wait may still be running inside it.
		const Api* Lib()
		{
			static const Api* api = []() -> const Api*
			{
				// Never closed: the bus, the context and their callbacks may outlive static destruction at exit.
				static SharedLibrary& library = *new SharedLibrary{Library};
				static Api a;
				bool ok = library.isOpen();
#define ORB_IBUS_BIND(name) ok = ok && library.bind(a.name, #name);
				ORB_IBUS_FUNCTIONS(ORB_IBUS_BIND)
#undef ORB_IBUS_BIND
				return ok ? &a : nullptr;
			}();
			return api;
		}
#undef ORB_IBUS_FUNCTIONS

		constexpr std::chrono::milliseconds FirstRetryDelay{250};
		constexpr std::chrono::milliseconds LastRetryDelay{8000};

		struct Client
		{
			const Api* api = nullptr;
			GMainContext* context = nullptr;
			IBusBus* bus = nullptr;
			IBusInputContext* input = nullptr;
			// The context being made; cancelled when the daemon goes away first.
			GCancellable* creating = nullptr;
			// A daemon that failed to make the context (one too busy to answer in time) is asked again after a
			// delay that doubles with each failure, so that a sick daemon is not flooded.
			GSource* retry = nullptr;
			std::chrono::milliseconds retryDelay = FirstRetryDelay;
			unsigned attempts = 0;
			std::function<void(unsigned)> requestHook;
			// A context was lost while it composed: the engine, which a daemon that still runs keeps, is reset once
			// the next context has the focus, so that it does not go on with a composition the window ended.
			bool resetWhenFocused = false;
			Listener listener;
			Preedit preedit;
			std::u16string auxiliary;
			LookupTable table;
			// What the window wants, and what the context was told.
			bool wantFocus = false;
			bool focused = false;
			// The key offered: its answer, and until when it is waited for.
			bool keyWaiting = false;
			bool keyAnswered = false;
			bool keyTaken = false;
			unsigned keySerial = 0;
			std::chrono::steady_clock::time_point keyDeadline;
			// A key went unanswered and the context was reset: until that key's answer, what the engine says is
			// about keys the window already has, and new keys go straight to it.
			bool stale = false;
			unsigned staleSerial = 0;
			// Changes with each context, so that answers meant for an earlier one are ignored.
			unsigned generation = 0;
		};

		Client& C()
		{
			static Client client;
			return client;
		}

		gpointer Tag(const unsigned value)
		{
			return reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(value));
		}

		unsigned Untag(const gpointer tag)
		{
			return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(tag));
		}

		template <class Handler> void Subscribe(gpointer instance, const char* signal, Handler handler)
		{
			C().api->g_signal_connect_data(instance, signal, reinterpret_cast<GCallback>(handler), &C(), nullptr,
			                               static_cast<GConnectFlags>(0));
		}

		void FreeError(GError* error)
		{
			if (error)
			{
				C().api->g_error_free(error);
			}
		}

		std::u16string TextOf(IBusText* text)
		{
			const gchar* utf8 = text ? C().api->ibus_text_get_text(text) : nullptr;
			return Utf8ToUtf16(utf8 ? utf8 : "");
		}

		// offsets[i]: the UTF-16 offset of code point i; offsets[count] the length. IBus counts in code points.
		std::vector<std::size_t> CodePointOffsets(const std::u16string& text)
		{
			std::vector<std::size_t> offsets;
			for (std::size_t i = 0; i < text.size(); ++i)
			{
				if (!(text[i] >= 0xDC00 && text[i] < 0xE000 && i > 0))
				{
					offsets.push_back(i);
				}
			}
			offsets.push_back(text.size());
			return offsets;
		}

		Preedit ReadPreedit(IBusText* text, const guint cursor, const bool visible)
		{
			const Api& api = *C().api;
			Preedit p;
			p.text = TextOf(text);
			p.visible = visible;
			const auto offsets = CodePointOffsets(p.text);
			const auto at = [&](const guint index)
			{ return offsets[std::min<std::size_t>(index, offsets.size() - 1)]; };
			p.cursor = static_cast<LONG>(at(cursor));
			p.attributes.assign(p.text.size(), ATTR_INPUT);
			if (text && text->attrs)
			{
				for (guint i = 0; IBusAttribute* a = api.ibus_attr_list_get(text->attrs, i); ++i)
				{
					// Engines mark the clause being converted with a background colour.
					if (api.ibus_attribute_get_attr_type(a) == IBUS_ATTR_TYPE_BACKGROUND)
					{
						const std::size_t begin = at(api.ibus_attribute_get_start_index(a));
						const std::size_t end = std::max(begin, at(api.ibus_attribute_get_end_index(a)));
						std::fill(p.attributes.begin() + static_cast<std::ptrdiff_t>(begin),
						          p.attributes.begin() + static_cast<std::ptrdiff_t>(end), ATTR_TARGET_CONVERTED);
					}
				}
			}
			return p;
		}

		template <class F, class... A> void Tell(const F& f, const A&... args)
		{
			if (f)
			{
				f(args...);
			}
		}

		// What the engine says while the context is stale belongs to keys the window already has.
		bool Heard(Client& c)
		{
			return !c.stale;
		}

		void OnCommit(IBusInputContext*, IBusText* text, Client* c)
		{
			if (Heard(*c))
			{
				Tell(c->listener.commit, TextOf(text));
			}
		}

		void OnUpdatePreedit(IBusInputContext*, IBusText* text, const guint cursor, const gboolean visible, Client* c)
		{
			if (Heard(*c))
			{
				c->preedit = ReadPreedit(text, cursor, visible);
				Tell(c->listener.preedit, c->preedit);
			}
		}

		void OnShowPreedit(IBusInputContext*, Client* c)
		{
			if (Heard(*c))
			{
				c->preedit.visible = true;
				Tell(c->listener.preedit, c->preedit);
			}
		}

		void OnHidePreedit(IBusInputContext*, Client* c)
		{
			if (Heard(*c))
			{
				c->preedit.visible = false;
				Tell(c->listener.preedit, c->preedit);
			}
		}

		void OnUpdateAuxiliary(IBusInputContext*, IBusText* text, const gboolean visible, Client* c)
		{
			if (Heard(*c))
			{
				c->auxiliary = TextOf(text);
				Tell(c->listener.auxiliary, c->auxiliary, visible != FALSE);
			}
		}

		void OnShowAuxiliary(IBusInputContext*, Client* c)
		{
			if (Heard(*c))
			{
				Tell(c->listener.auxiliary, c->auxiliary, true);
			}
		}

		void OnHideAuxiliary(IBusInputContext*, Client* c)
		{
			if (Heard(*c))
			{
				Tell(c->listener.auxiliary, c->auxiliary, false);
			}
		}

		void OnUpdateLookupTable(IBusInputContext*, IBusLookupTable* table, const gboolean visible, Client* c)
		{
			if (!Heard(*c))
			{
				return;
			}
			const Api& api = *c->api;
			c->table = LookupTable{};
			const guint count = api.ibus_lookup_table_get_number_of_candidates(table);
			for (guint i = 0; i < count; ++i)
			{
				c->table.candidates.push_back(TextOf(api.ibus_lookup_table_get_candidate(table, i)));
			}
			c->table.selection = std::min<guint>(api.ibus_lookup_table_get_cursor_pos(table), count ? count - 1 : 0);
			c->table.pageSize = api.ibus_lookup_table_get_page_size(table);
			c->table.visible = visible != FALSE;
			Tell(c->listener.lookupTable, c->table);
		}

		void OnShowLookupTable(IBusInputContext*, Client* c)
		{
			if (Heard(*c))
			{
				c->table.visible = true;
				Tell(c->listener.lookupTable, c->table);
			}
		}

		void OnHideLookupTable(IBusInputContext*, Client* c)
		{
			if (Heard(*c))
			{
				c->table.visible = false;
				Tell(c->listener.lookupTable, c->table);
			}
		}

		void OnForwardKeyEvent(IBusInputContext*, const guint keyval, guint, const guint state, Client* c)
		{
			if (!Heard(*c) || (state & IBUS_RELEASE_MASK))
			{
				return;
			}
			if (const gunichar character = c->api->ibus_keyval_to_unicode(keyval))
			{
				Tell(c->listener.forwardedCharacter, static_cast<char32_t>(character));
			}
		}

		// The engine the daemon gave the context (or the new global one) and its language.
		void OnGlobalEngine(GObject*, GAsyncResult* result, gpointer tag)
		{
			auto& c = C();
			GError* error = nullptr;
			IBusEngineDesc* engine = c.api->ibus_bus_get_global_engine_async_finish(c.bus, result, &error);
			FreeError(error);
			std::string language;
			if (engine)
			{
				const gchar* code = c.api->ibus_engine_desc_get_language(engine);
				language = code ? code : "";
				c.api->g_object_unref(engine);
			}
			if (Untag(tag) == c.generation && c.input)
			{
				Tell(c.listener.engineLanguage, language);
			}
		}

		void AskEngine(Client& c)
		{
			c.api->ibus_bus_get_global_engine_async(c.bus, 5000, nullptr, &OnGlobalEngine, Tag(c.generation));
		}

		void OnGlobalEngineChanged(IBusBus*, gchar*, Client* c)
		{
			if (c->input)
			{
				AskEngine(*c);
			}
		}

		// Ends what waits on the context and lets it go; the caller says why to the listener.
		void DropContext(Client& c)
		{
			++c.generation;
			if (c.keyWaiting && !c.keyAnswered)
			{
				c.keyAnswered = true;
				c.keyTaken = false;
			}
			if (c.creating)
			{
				c.api->g_cancellable_cancel(c.creating);
				c.api->g_object_unref(c.creating);
				c.creating = nullptr;
			}
			if (c.retry)
			{
				c.api->g_source_destroy(c.retry);
				c.api->g_source_unref(c.retry);
				c.retry = nullptr;
			}
			if (c.input)
			{
				c.api->g_signal_handlers_disconnect_matched(c.input, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &c);
				c.api->g_object_unref(c.input);
				c.input = nullptr;
			}
			c.stale = false;
			c.focused = false;
			c.preedit = Preedit{};
			c.auxiliary.clear();
			c.table = LookupTable{};
		}

		void OnCreated(GObject*, GAsyncResult* result, gpointer tag);

		void FocusIn(Client& c)
		{
			c.focused = true;
			c.api->ibus_input_context_focus_in(c.input);
			if (std::exchange(c.resetWhenFocused, false))
			{
				c.api->ibus_input_context_reset(c.input);
			}
		}

		void RequestContext(Client& c)
		{
			Tell(c.requestHook, ++c.attempts);
			c.creating = c.api->g_cancellable_new();
			c.api->ibus_bus_create_input_context_async(c.bus, "Orbak", 10000, c.creating, &OnCreated,
			                                            Tag(c.generation));
		}

		gboolean OnRetry(gpointer)
		{
			auto& c = C();
			c.api->g_source_unref(c.retry);
			c.retry = nullptr;
			if (!c.input && !c.creating && c.api->ibus_bus_is_connected(c.bus))
			{
				RequestContext(c);
			}
			return FALSE;
		}

		// Runs in the client's own main context, which the pump iterates without waiting.
		void RetryLater(Client& c)
		{
			c.retry = c.api->g_timeout_source_new(static_cast<guint>(c.retryDelay.count()));
			c.api->g_source_set_callback(c.retry, &OnRetry, nullptr, nullptr);
			c.api->g_source_attach(c.retry, c.context);
			c.retryDelay = std::min(c.retryDelay * 2, LastRetryDelay);
		}

		void OnCreated(GObject*, GAsyncResult* result, gpointer tag)
		{
			auto& c = C();
			GError* error = nullptr;
			IBusInputContext* input = c.api->ibus_bus_create_input_context_async_finish(c.bus, result, &error);
			FreeError(error);
			if (Untag(tag) != c.generation || c.input)
			{
				if (input)
				{
					c.api->g_object_unref(input);
				}
				return;
			}
			if (c.creating)
			{
				c.api->g_object_unref(c.creating);
				c.creating = nullptr;
			}
			if (!input)
			{
				RetryLater(c);
				return;
			}
			const Api& api = *c.api;
			c.input = input;
			c.retryDelay = FirstRetryDelay;
			api.ibus_input_context_set_capabilities(input, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_AUXILIARY_TEXT |
			                                                   IBUS_CAP_LOOKUP_TABLE | IBUS_CAP_FOCUS);
			Subscribe(input, "commit-text", &OnCommit);
			Subscribe(input, "update-preedit-text", &OnUpdatePreedit);
			Subscribe(input, "show-preedit-text", &OnShowPreedit);
			Subscribe(input, "hide-preedit-text", &OnHidePreedit);
			Subscribe(input, "update-auxiliary-text", &OnUpdateAuxiliary);
			Subscribe(input, "show-auxiliary-text", &OnShowAuxiliary);
			Subscribe(input, "hide-auxiliary-text", &OnHideAuxiliary);
			Subscribe(input, "update-lookup-table", &OnUpdateLookupTable);
			Subscribe(input, "show-lookup-table", &OnShowLookupTable);
			Subscribe(input, "hide-lookup-table", &OnHideLookupTable);
			Subscribe(input, "forward-key-event", &OnForwardKeyEvent);
			if (c.wantFocus)
			{
				FocusIn(c);
			}
			AskEngine(c);
		}

		// The daemon's context is gone with its connection: keys reach the window directly until there is a new one,
		// and the composition it left is ended.
		void LoseContext(Client& c)
		{
			const bool had = c.input != nullptr;
			const bool composing = (c.preedit.visible && !c.preedit.text.empty()) || c.table.visible;
			DropContext(c);
			if (had)
			{
				c.resetWhenFocused = c.resetWhenFocused || composing;
				Tell(c.listener.dropped);
			}
		}

		// The daemon answers (at start, after it restarted or at a new address): a context of the layer's own. One
		// that finds the old context still there, with no word of its connection's end, loses it as a disconnection
		// does.
		void OnConnected(IBusBus*, Client* c)
		{
			LoseContext(*c);
			c->retryDelay = FirstRetryDelay;
			c->attempts = 0;
			RequestContext(*c);
		}

		void OnDisconnected(IBusBus*, Client* c)
		{
			LoseContext(*c);
		}

		void OnKeyAnswered(GObject* source, GAsyncResult* result, gpointer serial)
		{
			auto& c = C();
			GError* error = nullptr;
			const gboolean taken = c.api->ibus_input_context_process_key_event_async_finish(
			    reinterpret_cast<IBusInputContext*>(source), result, &error);
			FreeError(error);
			// The engine has said all it had to say about the key that went unanswered: its answer comes after it.
			if (c.stale && Untag(serial) == c.staleSerial)
			{
				c.stale = false;
				return;
			}
			if (Untag(serial) != c.keySerial || !c.keyWaiting || c.keyAnswered)
			{
				return;
			}
			c.keyAnswered = true;
			c.keyTaken = taken != FALSE;
		}

		// Whether Fcitx answers on the session bus, or would be started for a request of SDL's. No bus is started.
		// Asked on a thread of its own and waited for 300 ms: a hung session bus is taken as one without Fcitx.
		bool FcitxOnSessionBus()
		{
			std::string address;
			if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given && *given)
			{
				address = given;
			}
			else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
			{
				const std::string path = std::string{runtime} + "/bus";
				std::error_code ec;
				if (std::filesystem::exists(path, ec))
				{
					address = "unix:path=" + path;
				}
			}
			if (address.empty())
			{
				return false;
			}
			auto answer = std::make_shared<std::promise<bool>>();
			std::future<bool> found = answer->get_future();
			std::thread{[api = C().api, address, answer]
			            {
				            GDBusConnection* bus = api->g_dbus_connection_new_for_address_sync(
				                address.c_str(),
				                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
				                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
				                nullptr, nullptr, nullptr);
				            if (!bus)
				            {
					            answer->set_value(false);
					            return;
				            }
				            constexpr const char* Fcitx = "org.freedesktop.portal.Fcitx";
				            const auto call = [&](const char* method, GVariant* parameters, const char* reply)
				            {
					            return api->g_dbus_connection_call_sync(
					                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
					                method, parameters, reinterpret_cast<const GVariantType*>(reply),
					                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
				            };
				            bool has = false;
				            if (GVariant* owned = call("NameHasOwner", api->g_variant_new("(s)", Fcitx), "(b)"))
				            {
					            gboolean value = FALSE;
					            api->g_variant_get(owned, "(b)", &value);
					            has = value != FALSE;
					            api->g_variant_unref(owned);
				            }
				            if (GVariant* names = has ? nullptr : call("ListActivatableNames", nullptr, "(as)"))
				            {
					            GVariantIter* iter = nullptr;
					            api->g_variant_get(names, "(as)", &iter);
					            for (const gchar* name = nullptr; !has && api->g_variant_iter_next(iter, "&s", &name);)
					            {
						            has = std::string_view{name} == Fcitx;
					            }
					            api->g_variant_iter_free(iter);
					            api->g_variant_unref(names);
				            }
				            api->g_dbus_connection_close_sync(bus, nullptr, nullptr);
				            api->g_object_unref(bus);
				            answer->set_value(has);
			            }}
			    .detach();
			return found.wait_for(std::chrono::milliseconds{300}) == std::future_status::ready && found.get();
		}

		gboolean KeepSource(gpointer)
		{
			return TRUE;
		}

		// Runs the client's context: what is ready, then waits for more until `done` or `wait` has passed.
		template <class Done> void Run(Client& c, const std::chrono::milliseconds wait, const Done& done)
		{
			const Api& api = *c.api;
			// Work a callback starts (the bus reconnecting) attaches to the thread's default context: the client's own.
			api.g_main_context_push_thread_default(c.context);
			GSource* wake = nullptr;
			const auto end = std::chrono::steady_clock::now() + wait;
			while (true)
			{
				while (api.g_main_context_iteration(c.context, FALSE))
				{
				}
				if (done() || std::chrono::steady_clock::now() >= end)
				{
					break;
				}
				if (!wake)
				{
					wake = api.g_timeout_source_new(static_cast<guint>(std::max<long long>(wait.count(), 1)));
					api.g_source_set_callback(wake, &KeepSource, nullptr, nullptr);
					api.g_source_attach(wake, c.context);
				}
				api.g_main_context_iteration(c.context, TRUE);
			}
			if (wake)
			{
				api.g_source_destroy(wake);
				api.g_source_unref(wake);
			}
			api.g_main_context_pop_thread_default(c.context);
		}
	} // namespace

	bool Connect(Listener listener)
	{
		auto& c = C();
		if (c.bus)
		{
			return true;
		}
		c.api = Lib();
		if (!c.api)
		{
			return false;
		}
		const Api& api = *c.api;
		api.ibus_init();
		// A daemon that runs has left its address (or IBUS_ADDRESS names it); without one there is nothing to wait
		// for, and no bus object watches for one to appear. SDL is kept from its own IBus context by being sent to
		// Fcitx, which must then not be there: with Fcitx on the session bus SDL keeps its input method.
		if (!api.ibus_get_address() || FcitxOnSessionBus())
		{
			return false;
		}
		c.listener = std::move(listener);
		c.context = api.g_main_context_new();
		// The bus's connection, its watch of the address file and every answer are dispatched in the main context
		// that is the thread's default when they start.
		api.g_main_context_push_thread_default(c.context);
		c.bus = api.ibus_bus_new_async();
		api.ibus_bus_set_watch_ibus_signal(c.bus, TRUE);
		Subscribe(c.bus, "connected", &OnConnected);
		Subscribe(c.bus, "disconnected", &OnDisconnected);
		Subscribe(c.bus, "global-engine-changed", &OnGlobalEngineChanged);
		if (api.ibus_bus_is_connected(c.bus))
		{
			OnConnected(c.bus, &c);
		}
		api.g_main_context_pop_thread_default(c.context);
		return true;
	}

	void Focus(const bool focused)
	{
		auto& c = C();
		c.wantFocus = focused;
		if (!c.input || c.focused == focused)
		{
			return;
		}
		if (focused)
		{
			FocusIn(c);
		}
		else
		{
			c.focused = false;
			c.api->ibus_input_context_focus_out(c.input);
		}
	}

	bool OfferKey(const unsigned keysym, const unsigned inputCode, const unsigned state)
	{
		auto& c = C();
		// Answers that arrived first (the end of a stale state, a new context) decide where the key goes.
		Dispatch();
		if (!c.input || !c.focused || c.stale || c.keyWaiting)
		{
			return false;
		}
		c.keyWaiting = true;
		c.keyAnswered = false;
		c.keyTaken = false;
		c.keyDeadline = std::chrono::steady_clock::now() + KeyAnswerBound;
		c.api->g_main_context_push_thread_default(c.context);
		// No timeout of the call's own: a key given up on is still answered in the end, and that answer ends the
		// stale state.
		c.api->ibus_input_context_process_key_event_async(c.input, keysym, inputCode, state, G_MAXINT, nullptr,
		                                                  &OnKeyAnswered, Tag(++c.keySerial));
		c.api->g_main_context_pop_thread_default(c.context);
		return true;
	}

	KeyAnswer AwaitKey(const std::chrono::milliseconds wait)
	{
		auto& c = C();
		if (!c.keyWaiting)
		{
			return KeyAnswer::NotTaken;
		}
		const auto left =
		    std::chrono::duration_cast<std::chrono::milliseconds>(c.keyDeadline - std::chrono::steady_clock::now());
		Run(c, std::clamp(left, std::chrono::milliseconds{0}, wait), [&] { return c.keyAnswered; });
		if (c.keyAnswered)
		{
			c.keyWaiting = false;
			return c.keyTaken ? KeyAnswer::Taken : KeyAnswer::NotTaken;
		}
		if (std::chrono::steady_clock::now() < c.keyDeadline)
		{
			return KeyAnswer::Waiting;
		}
		// The engine did not answer in time: the key is the window's. What the engine makes of it once it runs
		// again is dropped up to its answer, and the reset that follows it ends that composition in the engine too.
		c.keyWaiting = false;
		if (c.input)
		{
			c.stale = true;
			c.staleSerial = c.keySerial;
			c.preedit = Preedit{};
			c.auxiliary.clear();
			c.table = LookupTable{};
			c.api->ibus_input_context_reset(c.input);
			Tell(c.listener.dropped);
		}
		return KeyAnswer::NotTaken;
	}

	void Reset()
	{
		auto& c = C();
		if (c.input && !c.stale)
		{
			c.api->ibus_input_context_reset(c.input);
		}
	}

	void SetContextRequestHook(std::function<void(unsigned)> hook)
	{
		C().requestHook = std::move(hook);
	}

	void Dispatch()
	{
		auto& c = C();
		if (c.context)
		{
			Run(c, std::chrono::milliseconds{0}, [] { return true; });
		}
	}
} // namespace orb::platform::imm32::ibus
