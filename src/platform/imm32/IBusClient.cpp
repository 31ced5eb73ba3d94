#include "platform/imm32/IBusClient.hpp"
#include <ibus.h>
#include <algorithm>
#include <string_view>
#include "platform/WideText.hpp"
#include "platform/imm32/Imm.hpp"

namespace orb::platform::imm32::ibus
{
	namespace
	{
		struct Client
		{
			GMainContext* context = nullptr;
			IBusBus* bus = nullptr;
			IBusInputContext* input = nullptr;
			Listener listener;
			Preedit preedit;
			std::u16string auxiliary;
			LookupTable table;
			bool focused = false;
		};

		Client& C()
		{
			static Client client;
			return client;
		}

		std::u16string TextOf(IBusText* text)
		{
			const gchar* utf8 = text ? ibus_text_get_text(text) : nullptr;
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
				for (guint i = 0; IBusAttribute* a = ibus_attr_list_get(text->attrs, i); ++i)
				{
					// Engines mark the clause being converted with a background colour.
					if (ibus_attribute_get_attr_type(a) == IBUS_ATTR_TYPE_BACKGROUND)
					{
						const std::size_t begin = at(ibus_attribute_get_start_index(a));
						const std::size_t end = std::max(begin, at(ibus_attribute_get_end_index(a)));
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

		void OnCommit(IBusInputContext*, IBusText* text, gpointer)
		{
			Tell(C().listener.commit, TextOf(text));
		}

		void OnUpdatePreedit(IBusInputContext*, IBusText* text, const guint cursor, const gboolean visible, gpointer)
		{
			auto& c = C();
			c.preedit = ReadPreedit(text, cursor, visible);
			Tell(c.listener.preedit, c.preedit);
		}

		void OnShowPreedit(IBusInputContext*, gpointer)
		{
			auto& c = C();
			c.preedit.visible = true;
			Tell(c.listener.preedit, c.preedit);
		}

		void OnHidePreedit(IBusInputContext*, gpointer)
		{
			auto& c = C();
			c.preedit.visible = false;
			Tell(c.listener.preedit, c.preedit);
		}

		void OnUpdateAuxiliary(IBusInputContext*, IBusText* text, const gboolean visible, gpointer)
		{
			auto& c = C();
			c.auxiliary = TextOf(text);
			Tell(c.listener.auxiliary, c.auxiliary, visible != FALSE);
		}

		void OnShowAuxiliary(IBusInputContext*, gpointer)
		{
			Tell(C().listener.auxiliary, C().auxiliary, true);
		}

		void OnHideAuxiliary(IBusInputContext*, gpointer)
		{
			Tell(C().listener.auxiliary, C().auxiliary, false);
		}

		void OnUpdateLookupTable(IBusInputContext*, IBusLookupTable* table, const gboolean visible, gpointer)
		{
			auto& c = C();
			c.table = LookupTable{};
			const guint count = ibus_lookup_table_get_number_of_candidates(table);
			for (guint i = 0; i < count; ++i)
			{
				c.table.candidates.push_back(TextOf(ibus_lookup_table_get_candidate(table, i)));
			}
			c.table.selection = std::min<guint>(ibus_lookup_table_get_cursor_pos(table), count ? count - 1 : 0);
			c.table.pageSize = ibus_lookup_table_get_page_size(table);
			c.table.visible = visible != FALSE;
			Tell(c.listener.lookupTable, c.table);
		}

		void OnShowLookupTable(IBusInputContext*, gpointer)
		{
			auto& c = C();
			c.table.visible = true;
			Tell(c.listener.lookupTable, c.table);
		}

		void OnHideLookupTable(IBusInputContext*, gpointer)
		{
			auto& c = C();
			c.table.visible = false;
			Tell(c.listener.lookupTable, c.table);
		}

		void OnForwardKeyEvent(IBusInputContext*, const guint keyval, guint, const guint state, gpointer)
		{
			if (state & IBUS_RELEASE_MASK)
			{
				return;
			}
			if (const gunichar c = ibus_keyval_to_unicode(keyval))
			{
				Tell(C().listener.forwardedCharacter, static_cast<char32_t>(c));
			}
		}

		void OnGlobalEngineChanged(IBusBus*, gchar*, gpointer)
		{
			Tell(C().listener.engineLanguage, EngineLanguage());
		}

		// The daemon went away: the context is gone with it (keys then reach the window directly).
		void OnDisconnected(IBusBus*, gpointer)
		{
			auto& c = C();
			if (c.input)
			{
				g_object_unref(c.input);
				c.input = nullptr;
			}
			c.focused = false;
		}

		// Whether Fcitx answers on the session bus, or would be started for a request of SDL's. No bus is started.
		bool FcitxOnSessionBus()
		{
			std::string address;
			if (const gchar* given = g_getenv("DBUS_SESSION_BUS_ADDRESS"); given && *given)
			{
				address = given;
			}
			else if (const gchar* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
			{
				const std::string path = std::string{runtime} + "/bus";
				if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
				{
					address = "unix:path=" + path;
				}
			}
			if (address.empty())
			{
				return false;
			}
			GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
			    address.c_str(),
			    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
			                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
			    nullptr, nullptr, nullptr);
			if (!bus)
			{
				return false;
			}
			constexpr const char* Fcitx = "org.freedesktop.portal.Fcitx";
			const auto call = [&](const char* method, GVariant* parameters, const GVariantType* reply)
			{
				return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
				                                   "org.freedesktop.DBus", method, parameters, reply,
				                                   G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
			};
			bool found = false;
			if (GVariant* owned = call("NameHasOwner", g_variant_new("(s)", Fcitx), G_VARIANT_TYPE("(b)")))
			{
				gboolean has = FALSE;
				g_variant_get(owned, "(b)", &has);
				found = has != FALSE;
				g_variant_unref(owned);
			}
			if (GVariant* names = found ? nullptr : call("ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)")))
			{
				GVariantIter* iter = nullptr;
				g_variant_get(names, "(as)", &iter);
				for (const gchar* name = nullptr; !found && g_variant_iter_next(iter, "&s", &name);)
				{
					found = std::string_view{name} == Fcitx;
				}
				g_variant_iter_free(iter);
				g_variant_unref(names);
			}
			g_dbus_connection_close_sync(bus, nullptr, nullptr);
			g_object_unref(bus);
			return found;
		}

		void Release(Client& c)
		{
			if (c.input)
			{
				g_object_unref(c.input);
				c.input = nullptr;
			}
			if (c.bus)
			{
				g_signal_handlers_disconnect_by_data(c.bus, &c);
				g_object_unref(c.bus);
				c.bus = nullptr;
			}
			if (c.context)
			{
				g_main_context_unref(c.context);
				c.context = nullptr;
			}
		}
	} // namespace

	bool Connect(Listener listener)
	{
		auto& c = C();
		if (c.input)
		{
			return true;
		}
		if (c.context)
		{
			// What a connection the daemon dropped left behind.
			Release(c);
		}
		ibus_init();
		// A daemon that runs has left its address (or IBUS_ADDRESS names it); without one there is nothing to wait
		// for, and no bus object watches for one to appear. SDL is kept from its own IBus context by being sent to
		// Fcitx, which must then not be there: with Fcitx on the session bus SDL keeps its input method.
		if (!ibus_get_address() || FcitxOnSessionBus())
		{
			return false;
		}
		c.context = g_main_context_new();
		// Signals are dispatched in the main context that is the thread's default when they are subscribed.
		g_main_context_push_thread_default(c.context);
		c.bus = ibus_bus_new();
		if (c.bus && ibus_bus_is_connected(c.bus))
		{
			ibus_bus_set_watch_ibus_signal(c.bus, TRUE);
			g_signal_connect(c.bus, "global-engine-changed", G_CALLBACK(OnGlobalEngineChanged), &c);
			g_signal_connect(c.bus, "disconnected", G_CALLBACK(OnDisconnected), &c);
			c.input = ibus_bus_create_input_context(c.bus, "Orbak");
		}
		if (c.input)
		{
			// The window thread waits for the answer to each key: a daemon that hangs costs it 300 ms a key, not
			// the library's default of 16 s.
			g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(c.input), 300);
			ibus_input_context_set_capabilities(c.input, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_AUXILIARY_TEXT |
			                                                 IBUS_CAP_LOOKUP_TABLE | IBUS_CAP_FOCUS);
			g_signal_connect(c.input, "commit-text", G_CALLBACK(OnCommit), nullptr);
			g_signal_connect(c.input, "update-preedit-text", G_CALLBACK(OnUpdatePreedit), nullptr);
			g_signal_connect(c.input, "show-preedit-text", G_CALLBACK(OnShowPreedit), nullptr);
			g_signal_connect(c.input, "hide-preedit-text", G_CALLBACK(OnHidePreedit), nullptr);
			g_signal_connect(c.input, "update-auxiliary-text", G_CALLBACK(OnUpdateAuxiliary), nullptr);
			g_signal_connect(c.input, "show-auxiliary-text", G_CALLBACK(OnShowAuxiliary), nullptr);
			g_signal_connect(c.input, "hide-auxiliary-text", G_CALLBACK(OnHideAuxiliary), nullptr);
			g_signal_connect(c.input, "update-lookup-table", G_CALLBACK(OnUpdateLookupTable), nullptr);
			g_signal_connect(c.input, "show-lookup-table", G_CALLBACK(OnShowLookupTable), nullptr);
			g_signal_connect(c.input, "hide-lookup-table", G_CALLBACK(OnHideLookupTable), nullptr);
			g_signal_connect(c.input, "forward-key-event", G_CALLBACK(OnForwardKeyEvent), nullptr);
		}
		g_main_context_pop_thread_default(c.context);
		if (!c.input)
		{
			Release(c);
			return false;
		}
		c.listener = std::move(listener);
		return true;
	}

	std::string EngineLanguage()
	{
		auto& c = C();
		if (!c.bus || !c.input)
		{
			return {};
		}
		IBusEngineDesc* engine = ibus_bus_get_global_engine(c.bus);
		if (!engine)
		{
			return {};
		}
		const gchar* language = ibus_engine_desc_get_language(engine);
		std::string result = language ? language : "";
		g_object_unref(engine);
		return result;
	}

	void Focus(const bool focused)
	{
		auto& c = C();
		if (!c.input || c.focused == focused)
		{
			return;
		}
		c.focused = focused;
		if (focused)
		{
			ibus_input_context_focus_in(c.input);
		}
		else
		{
			ibus_input_context_focus_out(c.input);
		}
	}

	bool ProcessKey(const unsigned keysym, const unsigned inputCode, const unsigned state)
	{
		auto& c = C();
		return c.input && c.focused && ibus_input_context_process_key_event(c.input, keysym, inputCode, state);
	}

	void Reset()
	{
		auto& c = C();
		if (c.input)
		{
			ibus_input_context_reset(c.input);
		}
	}

	void Dispatch()
	{
		auto& c = C();
		if (!c.context)
		{
			return;
		}
		// Work a callback starts (the bus reconnecting) attaches to the thread's default context: the client's own.
		g_main_context_push_thread_default(c.context);
		while (g_main_context_iteration(c.context, FALSE))
		{
		}
		g_main_context_pop_thread_default(c.context);
	}
} // namespace orb::platform::imm32::ibus
